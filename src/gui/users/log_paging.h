#pragma once

#include <QString>

// The operation log page's counters: the total of the last count, rows per page, the page count and
// the current page (from 0). Each move says whether it moved; the page shown is then fetched again.
// The current page never leaves [0, page count - 1], and stays 0 while there is no page.
class LogPaging
{
public:
    // A new count: the page count follows, back to the first page.
    void SetTotal(unsigned total);
    // A count that failed: no rows known, while the pages and the current page stay as they were.
    void ClearTotal() { m_nTotal = 0; }
    // A new page size (0 makes no pages): the page count follows, back to the first page.
    void SetPageSize(unsigned size);

    // Always moves.
    bool First();
    bool Previous();
    bool Next();
    bool Last();
    // The page field's text: below 1 (or no number) goes to page 1, above the page count to the last
    // page. Returns the text the field shows afterwards when it must change, else the text unchanged.
    QString FromField(const QString& text);

    // The row offset and count of the current page's fetch.
    unsigned Offset() const { return m_nCurrent * m_nPageSize; }
    unsigned PageSize() const { return m_nPageSize; }
    unsigned PageCount() const { return m_nPageCount; }
    unsigned CurrentPage() const { return m_nCurrent; }
    unsigned Total() const { return m_nTotal; }

private:
    void Recount();

    unsigned m_nPageCount = 0;
    unsigned m_nCurrent = 0;
    unsigned m_nTotal = 0;
    unsigned m_nPageSize = 0;
};
