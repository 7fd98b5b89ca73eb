/*
 * Keeps the log page's paging counters consistent: a change of total or page size recomputes the
 * page count and returns to the first page, and each move keeps the current page inside the page
 * range.
 */
#include "gui/users/log_paging.h"

void LogPaging::SetTotal(unsigned total)
{
    m_nTotal = total;
    Recount();
}

void LogPaging::SetPageSize(unsigned size)
{
    m_nPageSize = size;
    Recount();
}

void LogPaging::Recount()
{
    // Ceiling division, for example 25 rows at 10 per page give 2 + 1 = 3 pages; a page size of 0
    // gives 0 pages instead of dividing by zero.
    m_nPageCount = m_nPageSize == 0 ? 0 : m_nTotal / m_nPageSize + (m_nTotal % m_nPageSize != 0 ? 1 : 0);
    m_nCurrent = 0;
}

bool LogPaging::First()
{
    m_nCurrent = 0;
    return true;
}

bool LogPaging::Previous()
{
    if (m_nCurrent == 0) {
        return false;
    }
    --m_nCurrent;
    return true;
}

bool LogPaging::Next()
{
    if (m_nCurrent + 1 >= m_nPageCount) {
        return false;
    }
    ++m_nCurrent;
    return true;
}

bool LogPaging::Last()
{
    if (m_nPageCount == 0) {
        return false;
    }
    m_nCurrent = m_nPageCount - 1;
    return true;
}

QString LogPaging::FromField(const QString& text)
{
    bool ok = false;
    long long n = text.trimmed().toLongLong(&ok);
    QString shown = text;
    if (!ok || n < 1) {
        n = 1;
        shown = QStringLiteral("1");
    } else if (n > static_cast<long long>(m_nPageCount)) {
        n = m_nPageCount;
        shown = QString::number(m_nPageCount);
    }
    // With no page at all the field says 0, and the current page stays the first.
    m_nCurrent = n > 0 ? static_cast<unsigned>(n - 1) : 0;
    return shown;
}
