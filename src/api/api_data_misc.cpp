/*
 * Defaults a custom split layout to id 1 and an 8 by 8 grid of 64 windows.
 */
#include "api/api_data_misc.h"

CCustomSplitInfo::CCustomSplitInfo() : m_nId(1), m_nRows(8), m_nColumns(8), m_nWndCount(64) {}
