/*
 * Builds, copies and compares the row record: a new record holds the int value -1, and two records
 * are equal only when all seven fields match.
 */
#include "gui/common/tree_item_bean.h"

CTreeItemBean::CTreeItemBean() : m_oValue(-1) {}

CTreeItemBean::CTreeItemBean(const CTreeItemBean& other) = default;

CTreeItemBean& CTreeItemBean::operator=(const CTreeItemBean& other) = default;

CTreeItemBean::~CTreeItemBean() = default;

bool CTreeItemBean::operator==(const CTreeItemBean& other) const
{
    return m_oValue == other.m_oValue && m_strText == other.m_strText && m_nOwnerDevice == other.m_nOwnerDevice &&
           m_nDeviceState == other.m_nDeviceState && m_nSpare == other.m_nSpare && m_oCaptions == other.m_oCaptions &&
           m_nKind == other.m_nKind;
}
