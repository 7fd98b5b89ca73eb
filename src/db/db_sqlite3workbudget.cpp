#include "db/db_sqlite3workbudget.h"

#include "common/api_log.h"

#include <sqlite3.h>

namespace {

constexpr int kPeriod = 1000;  // instructions between two calls of the handler

}  // namespace

CSqlite3WorkBudget::CSqlite3WorkBudget(sqlite3* db) : m_pDb(db)
{
    Reset();
}

void CSqlite3WorkBudget::Reset()
{
    m_nPeriodsLeft = kInstructions / kPeriod;
    m_bSpent = false;
}

int CSqlite3WorkBudget::Step(sqlite3_stmt* statement)
{
    if (m_bSpent) {
        return SQLITE_INTERRUPT;
    }
    // The handle's lock is held by this statement's thread, so no other step sees the handler.
    sqlite3_progress_handler(m_pDb, kPeriod, &CSqlite3WorkBudget::OnProgress, this);
    const int result = sqlite3_step(statement);
    sqlite3_progress_handler(m_pDb, 0, nullptr, nullptr);
    if (m_bSpent) {
        VYM_ERROR("query stopped: it took more than %lld instructions", kInstructions);
    }
    return result;
}

int CSqlite3WorkBudget::OnProgress(void* data)
{
    auto* budget = static_cast<CSqlite3WorkBudget*>(data);
    if (--budget->m_nPeriodsLeft > 0) {
        return 0;
    }
    budget->m_bSpent = true;
    return 1;
}
