/*
 * Orders groups, cameras and views by name for the facade's lists: each comparator returns
 * NameLess of the two names for order 1 and its negation for any other order.
 */
#include "api/api_greater.h"

// Example: "ab" goes before "abc", and "Z" (0x5A) before "a" (0x61), so upper case goes first.
bool NameLess(const std::string& a, const std::string& b)
{
    // std::string compares through char_traits<char>, which compares bytes as unsigned.
    return a.compare(b) < 0;
}

CGroupGreater::CGroupGreater(int order) : m_nOrder(order) {}

CGroupGreater::~CGroupGreater() = default;

bool CGroupGreater::operator()(const CGroupBean& a, const CGroupBean& b) const
{
    const bool less = NameLess(a.m_strName, b.m_strName);
    return m_nOrder == 1 ? less : !less;
}

CCameraGreater::CCameraGreater(int order) : m_nOrder(order) {}

CCameraGreater::~CCameraGreater() = default;

bool CCameraGreater::operator()(const CCameraBean& a, const CCameraBean& b) const
{
    const bool less = NameLess(a.m_strName, b.m_strName);
    return m_nOrder == 1 ? less : !less;
}

CViewGreater::CViewGreater(int order) : m_nOrder(order) {}

bool CViewGreater::operator()(const CViewBean& a, const CViewBean& b) const
{
    const bool less = NameLess(a.m_strName, b.m_strName);
    return m_nOrder == 1 ? less : !less;
}
