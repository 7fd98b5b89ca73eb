#pragma once

struct sqlite3;
struct sqlite3_stmt;

// A bound on the work of one run of a statement: SQLite's progress handler interrupts a step once
// the budget is spent. Texts that carry a caller's condition get one, as a read-only query can
// still cost without bound (self-joins) while it holds the connection's lock.
class CSqlite3WorkBudget
{
public:
    // Virtual-machine instructions one run may take: far above a filtered scan of a large log.
    static constexpr long long kInstructions = 50000000;

    explicit CSqlite3WorkBudget(sqlite3* db);

    // The whole budget again, for a new run of the statement.
    void Reset();
    // One sqlite3_step within what is left; SQLite's result (SQLITE_INTERRUPT once spent).
    int Step(sqlite3_stmt* statement);

private:
    static int OnProgress(void* data);

    sqlite3* m_pDb;
    long long m_nPeriodsLeft = 0;
    bool m_bSpent = false;
};
