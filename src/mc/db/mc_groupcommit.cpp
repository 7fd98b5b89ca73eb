#include "mc/db/mc_groupcommit.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_manager.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

struct Ticket {
    CDbGroupCommit::Unit* unit = nullptr;
    int result = 0;
    bool done = false;
    // Woken alone: when its unit is written, or when it is first in the queue and nobody commits.
    std::condition_variable cv;
};

// Never destroyed: a pool thread still handing over a unit at process exit finds it intact.
struct Queue {
    std::mutex mutex;  // guards the members below and the tickets' done flags
    std::deque<Ticket*> waiting;
    bool committing = false;
    unsigned long long groups = 0;
    unsigned long long units = 0;
};

Queue& TheQueue()
{
    static Queue* const queue = new Queue;
    return *queue;
}

int Exec(IConnection* connection, const char* sql)
{
    CDbStatementPtr statement(connection, connection->OpenKeptStatement(sql));
    return statement->ExecuteUpdate();
}

// Runs the step under a savepoint: kept when it returns 0, undone otherwise.
int InSavepoint(IConnection* connection, const std::function<int()>& step)
{
    int result = Exec(connection, "SAVEPOINT vym_unit");
    if (result != DB_OK) {
        return result;
    }
    try {
        result = step();
    } catch (const std::exception& error) {
        VYM_ERROR("group commit unit failed: %s", error.what());
        result = DB_ERR_COMMAND;
    } catch (...) {
        VYM_ERROR("group commit unit failed");
        result = DB_ERR_COMMAND;
    }
    if (result != DB_OK) {
        Exec(connection, "ROLLBACK TO vym_unit");
    }
    Exec(connection, "RELEASE vym_unit");
    return result;
}

// One transaction: each unit under its savepoint, then the log rows of the units kept. 0 or the
// commit's code.
int WriteOnce(IConnection* connection, std::vector<Ticket*>& tickets, bool withLogs)
{
    CDbTransaction transaction(connection);
    for (Ticket* ticket : tickets) {
        ticket->result = ticket->unit->write ? InSavepoint(connection, ticket->unit->write) : DB_OK;
    }
    if (withLogs) {
        for (const Ticket* ticket : tickets) {
            if (ticket->result != DB_OK) {
                continue;
            }
            // A row that fails is undone alone (its statement).
            for (const CDbLogRow& row : ticket->unit->logs) {
                CDbManager::WriteLogRow(row);
            }
        }
    }
    return transaction.Commit();
}

void Write(std::vector<Ticket*>& tickets)
{
    // Rows the units log go into the transaction, not to a deferral of the committing thread.
    struct Direct {
        CDbLogDeferral* held = CDbLogDeferral::Suspend();
        ~Direct() { CDbLogDeferral::Resume(held); }
    } direct;
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        for (Ticket* ticket : tickets) {
            ticket->result = DB_ERR_NO_DATABASE;
        }
        return;
    }
    bool anyLogs = false;
    for (const Ticket* ticket : tickets) {
        anyLogs = anyLogs || !ticket->unit->logs.empty();
    }
    int committed = WriteOnce(connection, tickets, true);
    if (committed != DB_OK && anyLogs) {
        // A log row may have ended the transaction: the units once more, without log rows.
        VYM_ERROR("group commit failed(retcode:%d), written again without its operation-log rows", committed);
        committed = WriteOnce(connection, tickets, false);
    }
    if (committed != DB_OK) {
        VYM_ERROR("group commit failed(retcode:%d)", committed);
        for (Ticket* ticket : tickets) {
            if (ticket->result == DB_OK && ticket->unit->write) {
                ticket->result = committed;
            }
        }
    }
}

// True when the calling thread holds the connection inside a transaction of its own.
bool InOwnTransaction(IConnection* connection)
{
    const std::unique_lock lock(*CDbDriverManager::GetMutex(), std::try_to_lock);
    if (!lock.owns_lock()) {
        return false;  // another thread holds it
    }
    return connection->IsAutoCommit() == 0;
}

}  // namespace

int CDbGroupCommit::Run(Unit& unit)
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection != nullptr && InOwnTransaction(connection)) {
        // The committer would wait for this thread's transaction: the unit joins it instead.
        Ticket ticket;
        ticket.unit = &unit;
        CDbLogDeferral* held = CDbLogDeferral::Suspend();
        if (unit.write) {
            ticket.result = InSavepoint(connection, unit.write);
        }
        if (ticket.result == DB_OK) {
            for (const CDbLogRow& row : unit.logs) {
                InSavepoint(connection, [&row] { return CDbManager::WriteLogRow(row); });
            }
        }
        CDbLogDeferral::Resume(held);
        return ticket.result;
    }

    Ticket ticket;
    ticket.unit = &unit;
    Queue& queue = TheQueue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.waiting.push_back(&ticket);
    while (!ticket.done) {
        if (queue.committing) {
            ticket.cv.wait(lock);
            continue;
        }
        // This thread commits what is queued now; later arrivals form the next group.
        queue.committing = true;
        std::vector<Ticket*> group(queue.waiting.begin(), queue.waiting.end());
        queue.waiting.clear();
        ++queue.groups;
        queue.units += group.size();
        lock.unlock();
        try {
            Write(group);
        } catch (...) {
            VYM_ERROR("group commit failed");
            for (Ticket* member : group) {
                member->result = DB_ERR_COMMAND;
            }
        }
        lock.lock();
        for (Ticket* member : group) {
            member->done = true;
            member->cv.notify_one();
        }
        queue.committing = false;
        // The first of those who came meanwhile commits next.
        if (!queue.waiting.empty()) {
            queue.waiting.front()->cv.notify_one();
        }
    }
    return ticket.result;
}

void CDbGroupCommit::Counts(unsigned long long& groups, unsigned long long& units)
{
    Queue& queue = TheQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    groups = queue.groups;
    units = queue.units;
}
