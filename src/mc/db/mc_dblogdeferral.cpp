/*
 * Keeps a per-thread stack of deferrals linked through m_pOuter, with t_pCurrent at the innermost.
 * The constructor pushes; the destructor pops and hands leftover rows to the new current deferral
 * or to CDbManager::WriteLogRow.
 */
#include "mc/db/mc_dblogdeferral.h"

#include "mc/db/mc_dbmanager.h"

namespace {

thread_local CDbLogDeferral* t_pCurrent = nullptr;

}  // namespace

CDbLogDeferral::CDbLogDeferral() : m_pOuter(t_pCurrent)
{
    t_pCurrent = this;
}

CDbLogDeferral::~CDbLogDeferral()
{
    // Popped before the rows are handed on, so Capture places them in the outer deferral and not
    // back into this one.
    t_pCurrent = m_pOuter;
    // Written where the rows would have gone without the deferral: the outer one, or the table.
    for (const CDbLogRow& row : m_oRows) {
        if (!Capture(row)) {
            CDbManager::WriteLogRow(row);
        }
    }
}

std::vector<CDbLogRow> CDbLogDeferral::Take()
{
    std::vector<CDbLogRow> rows;
    rows.swap(m_oRows);
    return rows;
}

bool CDbLogDeferral::Capture(const CDbLogRow& row)
{
    if (t_pCurrent == nullptr) {
        return false;
    }
    t_pCurrent->m_oRows.push_back(row);
    return true;
}

CDbLogDeferral* CDbLogDeferral::Suspend()
{
    CDbLogDeferral* current = t_pCurrent;
    t_pCurrent = nullptr;
    return current;
}

void CDbLogDeferral::Resume(CDbLogDeferral* current)
{
    t_pCurrent = current;
}
