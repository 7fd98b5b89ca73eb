#include "mc/db/mc_groupcommit.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_manager.h"

#include <QRecursiveMutex>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

struct Ticket {
    CDbGroupCommit::Unit* unit = nullptr;
    int result = 0;
    bool done = false;
};

std::mutex g_oQueueMutex;  // guards the three below
std::condition_variable g_oQueueCv;
std::deque<Ticket*> g_oQueue;
bool g_bCommitting = false;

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

void WriteLogs(IConnection* connection, const std::vector<Ticket*>& tickets)
{
    bool any = false;
    for (const Ticket* ticket : tickets) {
        any = any || (ticket->result == DB_OK && !ticket->unit->logs.empty());
    }
    if (!any) {
        return;
    }
    CDbTransaction transaction(connection);
    for (const Ticket* ticket : tickets) {
        if (ticket->result != DB_OK) {
            continue;
        }
        for (const CDbLogRow& row : ticket->unit->logs) {
            InSavepoint(connection, [&row] { return CDbManager::WriteLogRow(row); });
        }
    }
    const int committed = transaction.Commit();
    if (committed != DB_OK) {
        VYM_ERROR("operation-log rows not stored(retcode:%d)", committed);
    }
}

void Write(std::vector<Ticket*>& tickets)
{
    // Rows the units log go into their own savepoints, not to a deferral of the committing thread.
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
    bool anyRows = false;
    for (const Ticket* ticket : tickets) {
        anyRows = anyRows || static_cast<bool>(ticket->unit->write);
    }
    if (anyRows) {
        CDbTransaction transaction(connection);
        for (Ticket* ticket : tickets) {
            if (ticket->unit->write) {
                ticket->result = InSavepoint(connection, ticket->unit->write);
            }
        }
        const int committed = transaction.Commit();
        if (committed != DB_OK) {
            VYM_ERROR("group commit failed(retcode:%d)", committed);
            for (Ticket* ticket : tickets) {
                if (ticket->result == DB_OK && ticket->unit->write) {
                    ticket->result = committed;
                }
            }
        }
    }
    WriteLogs(connection, tickets);
}

// True when the calling thread holds the connection inside a transaction of its own.
bool InOwnTransaction(IConnection* connection)
{
    QRecursiveMutex* lock = CDbDriverManager::GetMutex();
    if (!lock->tryLock()) {
        return false;  // another thread holds it
    }
    const bool inside = connection->IsAutoCommit() == 0;
    lock->unlock();
    return inside;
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
    std::unique_lock<std::mutex> lock(g_oQueueMutex);
    g_oQueue.push_back(&ticket);
    while (!ticket.done) {
        if (g_bCommitting) {
            g_oQueueCv.wait(lock);
            continue;
        }
        // This thread commits what is queued now; later arrivals form the next group.
        g_bCommitting = true;
        std::vector<Ticket*> group(g_oQueue.begin(), g_oQueue.end());
        g_oQueue.clear();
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
        }
        g_bCommitting = false;
        g_oQueueCv.notify_all();
    }
    return ticket.result;
}
