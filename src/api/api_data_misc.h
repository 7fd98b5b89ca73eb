/*
 * Declares one custom split layout: its id, name, rows, columns and window count, all public.
 */
#pragma once

#include "common/common_export.h"

#include <string>

// A custom split layout (tbl_customsplit_param).
class VYM_SVC_EXPORT CCustomSplitInfo
{
public:
    CCustomSplitInfo();

    int m_nId;
    std::string m_strName;
    int m_nRows;
    int m_nColumns;
    int m_nWndCount;
};
