/*
 * Stores, acknowledges, pages through and expires the alarm records of tbl_alarm. The two static
 * writers (insert and mark-recorded) hand their statement to CDbGroupCommit as a unit, while the
 * bare static statements serve callers that commit together with other rows. Reads go through
 * CPagedCondition, the member holding the current query's condition, or through ReadQuery. They
 * keep times as stored in UTC and convert them to local time in ToLocalTimes only after the read
 * has released the connection. Run is the timer task that deletes records older than the
 * configured keep time.
 */
#include "mc/alarm/mc_alarmrcdmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_groupcommit.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <QDateTime>

#include <vector>

namespace {

constexpr int kKeepSeconds[] = {
    864000,   // 0: ten days
    2592000,  // 1: thirty days
    5184000,  // 2: sixty days
};
constexpr int kKeepForever = 3;
constexpr std::size_t kCheckBatch = 50;

// One row of tbl_alarm as stored (times in UTC).
void ReadAlarmRow(IRecordSet* rows, CAlarmBean& row)
{
    row.m_nAlarmId = rows->GetLong("fl_alarm_id");
    row.m_strSource = rows->GetString("fl_alarm_src");
    row.m_nAlarmType = rows->GetLong("fl_alarm_type");
    row.m_nAlarmLevel = rows->GetLong("fl_alarm_level");
    row.m_strTime = rows->GetString("fl_alarm_time");
    row.m_strDesc = rows->GetString("fl_alarm_desc");
    row.m_nChecked = rows->GetBoolean("fl_alarm_checked");
    row.m_strCheckUser = rows->GetString("fl_alarm_checkuser");
    row.m_strCheckTime = rows->GetString("fl_alarm_checktime");
    row.m_strCheckDesc = rows->GetString("fl_alarm_checkdesc");
    row.m_nRecorded = rows->GetBoolean("fl_alarm_recorded");
}

// The time to store: the bean's, or the moment of storing when the bean's cannot be read. An
// alarm is never refused for its time, and an unreadable one would leave the row undated for good.
std::string StoredTime(const CAlarmBean& bean)
{
    if (CCommonUtil::IsUtcTimeText(bean.m_strTime)) {
        return bean.m_strTime;
    }
    std::string now = CCommonUtil::GetSystemTimeString(0);
    VYM_WARN("alarm from %s (type %d) came with an unreadable time (%zu bytes): stored at %s UTC",
             bean.m_strSource.c_str(), bean.m_nAlarmType, bean.m_strTime.size(), now.c_str());
    return now;
}

}  // namespace

CAlarmRcdManager::CAlarmRcdManager() = default;

CAlarmRcdManager::~CAlarmRcdManager() = default;

int CAlarmRcdManager::AddAlarmRcd(CAlarmBean& bean)
{
    // The caller's bean carries the time that is stored.
    bean.m_strTime = StoredTime(bean);
    // newId is written by the unit's lambda inside CDbGroupCommit::Run. The bean's id takes it
    // only when Run reports DB_OK, so a unit whose commit fails leaves the id as it was even if
    // the insert itself ran.
    int newId = 0;
    CDbGroupCommit::Unit unit;
    unit.write = [&bean, &newId] { return InsertAlarmRcd(bean, newId); };
    const int result = CDbGroupCommit::Run(unit);
    if (result != DB_OK) {
        return result;
    }
    bean.m_nAlarmId = newId;
    return DB_OK;
}

int CAlarmRcdManager::InsertAlarmRcd(const CAlarmBean& bean, int& newId)
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // The open statement holds the connection's lock, so the last row id read below is this
    // insert's even when other handlers insert at the same time.
    CDbStatementPtr insert(connection,
                           connection->OpenKeptStatement("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_type, "
                                                         "fl_alarm_level, fl_alarm_time, fl_alarm_desc,    "
                                                         "fl_alarm_checked, fl_alarm_recorded) VALUES($1, $2, $3, "
                                                         "$4, $5, 0, 0)"));
    if (insert.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    insert->SetString(1, bean.m_strSource);
    insert->SetLong(2, bean.m_nAlarmType);
    insert->SetLong(3, bean.m_nAlarmLevel);
    // StoredTime is applied again, so a caller of InsertAlarmRcd alone gets the same replacement
    // for an unreadable time as AddAlarmRcd.
    insert->SetString(4, StoredTime(bean));
    insert->SetString(5, bean.m_strDesc);
    const int result = insert->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed(err:%d)", result);
        return result;
    }
    newId = insert->GetLastInsertRowId();
    return DB_OK;
}

int CAlarmRcdManager::AddAlarmLinkRec(int id)
{
    CDbGroupCommit::Unit unit;
    unit.write = [id] { return MarkRecorded(id); };
    return CDbGroupCommit::Run(unit);
}

int CAlarmRcdManager::MarkRecorded(int id)
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr update(
        connection, connection->OpenKeptStatement("UPDATE tbl_alarm SET fl_alarm_recorded=1 WHERE fl_alarm_id=$1"));
    if (update.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    update->SetLong(1, id);
    const int result = update->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed(err:%d)", result);
    }
    return result;
}

int CAlarmRcdManager::CheckAlarmRcd(std::list<int>& ids, const char* user, const char* remark) const
{
    auto it = ids.begin();
    while (it != ids.end()) {
        // The ids are bound after the user ($1) and the remark ($2).
        std::vector<int> batch;
        std::string marks;
        // Fills at most kCheckBatch ids, with placeholders starting at $3. For 120 ids the first
        // batch builds "$3,$4,...,$52", and the batches hold 50, 50 and 20 ids.
        for (; it != ids.end() && batch.size() < kCheckBatch; ++it) {
            batch.push_back(*it);
            marks += (batch.size() == 1 ? "$" : ",$") + std::to_string(batch.size() + 2);
        }
        // The connection is fetched anew for each batch; a missing database stops the loop after
        // the batches before it have already been executed.
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        int result = DB_OK;
        {
            // Only the placeholders are spliced into the text; user, remark and ids are bound.
            // DATETIME('NOW') stores the acknowledgement time in UTC, which ToLocalTimes later
            // converts along with the alarm time.
            CDbStatementPtr update(
                connection, connection->OpenStatement("UPDATE tbl_alarm SET fl_alarm_checked=1, "
                                                      "fl_alarm_checktime=DATETIME('NOW'),    fl_alarm_checkuser=$1, "
                                                      "fl_alarm_checkdesc=$2 WHERE fl_alarm_id IN (" +
                                                      marks + ")"));
            if (update.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            // A null user or remark is stored as an empty text.
            update->SetString(1, user != nullptr ? user : "");
            update->SetString(2, remark != nullptr ? remark : "");
            // Bind index n+3 matches the placeholder numbers built above.
            for (std::size_t n = 0; n < batch.size(); ++n) {
                update->SetLong(static_cast<int>(n) + 3, batch[n]);
            }
            result = update->ExecuteUpdate();
        }
        // Logged per batch before the check, so a failed batch has its log row too.
        DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, CSession::GetCurrentUserName(), result, LOGMSG_ALARM_ACK,
              std::string(), std::string());
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(err:%d)", result);
            return result;
        }
    }
    return DB_OK;
}

int CAlarmRcdManager::Query(const char* condition, unsigned* count)
{
    if (count == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The count reaches the caller only on success, so a failing count leaves *count as it was.
    unsigned rows = 0;
    const int result = m_oCondition.Query(condition, rows);
    if (result != DB_OK) {
        VYM_ERROR("GetTableCount fail!");
        return result;
    }
    *count = rows;
    return DB_OK;
}

int CAlarmRcdManager::GetItems(int offset, unsigned count, std::list<CAlarmBean>& result)
{
    // ReadAlarmRow is handed in as the row reader, so paged rows are filled the same way as
    // QueryElement's.
    const int code = m_oCondition.ReadList(offset, count, result, ReadAlarmRow);
    if (code != DB_OK) {
        VYM_ERROR("QueryElement fail! ret = %ld", static_cast<long>(code));
        return code;
    }
    // After the read has let the connection go.
    ToLocalTimes(result);
    return DB_OK;
}

int CAlarmRcdManager::GetAllQueryResult(std::list<CAlarmBean>& result) const
{
    // Reads the whole current query with no paging. A read error returns its code; a successful
    // read with no rows returns 8.
    const int code = QueryElement(m_oCondition.SelectText(false, 0, 0).c_str(), &result);
    if (code != DB_OK) {
        return code;
    }
    if (result.empty()) {
        VYM_WARN("GetAllQueryResult query fail!");
        return 8;
    }
    return DB_OK;
}

int CAlarmRcdManager::QueryElement(const char* sql, std::list<CAlarmBean>* result) const
{
    if (result == nullptr) {
        VYM_ERROR("QueryElement == NULL");
        return 2;
    }
    result->clear();
    // The list is cleared before the sql check, so even a null sql leaves it empty.
    if (sql == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The text may carry a caller's condition: it may only read tbl_alarm. Times are copied as
    // stored (UTC) and converted once the statement is closed.
    const int read = ReadQuery(sql, "tbl_alarm", [&](IRecordSet* rows) {
        result->emplace_back();
        ReadAlarmRow(rows, result->back());
    });
    if (read != DB_OK) {
        // Rows read before a failure are dropped, so the list is empty on any failure.
        result->clear();
        return read;
    }
    // After the read has let the connection go: a large export does not hold up other users.
    ToLocalTimes(*result);
    return DB_OK;
}

void CAlarmRcdManager::ToLocalTimes(std::list<CAlarmBean>& rows) const
{
    std::vector<std::string*> texts;
    // Two texts per row. The pointers stay valid because list elements never move, and all of them
    // are converted in a single call.
    texts.reserve(rows.size() * 2);
    for (CAlarmBean& row : rows) {
        texts.push_back(&row.m_strTime);
        texts.push_back(&row.m_strCheckTime);
    }
    CCommonUtil::AscSysTimes2LocalTimes(texts);
}

void CAlarmRcdManager::Run(int /*timerId*/, int /*param*/)
{
    // Now is taken before the configuration is read; the cutoff is counted in seconds since the
    // epoch.
    const long long now = QDateTime::currentSecsSinceEpoch();
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        VYM_ERROR("alarm keep time error! %ld", -1L);
        return;
    }
    const int keep = config->GetSysConfigItem("AlarmKeepTime");
    // Checked before indexing kKeepSeconds: only 0 to 2 index it, 3 keeps everything, and any
    // other value is logged with nothing deleted.
    if (keep < 0 || keep > kKeepForever) {
        VYM_ERROR("alarm keep time error! %ld", static_cast<long>(keep));
        return;
    }
    // Keep 3 returns here. Otherwise, with keep 1 the cutoff is now minus 2592000, so records
    // dated more than thirty days before this run are deleted.
    if (keep == kKeepForever) {
        return;
    }
    // Records hold UTC texts; a delete trigger takes their link records with them.
    DeleteBeforeTime("tbl_alarm", "fl_alarm_time", static_cast<int>(now - kKeepSeconds[keep]));
}
