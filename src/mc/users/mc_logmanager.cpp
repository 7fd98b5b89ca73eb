#include "mc/users/mc_logmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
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

// One row of tbl_log as stored (time in UTC).
void ReadLogRow(IRecordSet* rows, CLogBean& row)
{
    row.m_nLogId = rows->GetLong("fl_log_id");
    row.m_nLogType = rows->GetLong("fl_log_type");
    row.m_nLogModule = rows->GetLong("fl_log_module");
    row.m_nResult = rows->GetLong("fl_log_result");
    row.m_strTime = rows->GetString("fl_log_time");
    row.m_strUser = rows->GetString("fl_log_user");
    row.m_nMsgCode = rows->GetLong("fl_log_str");
    row.m_strDevName = rows->GetString("fl_log_devname");
    row.m_strParam = rows->GetString("fl_log_param");
}

}  // namespace

CLogManager::CLogManager() = default;

CLogManager::~CLogManager() = default;

int CLogManager::Query(const char* condition, unsigned* count)
{
    if (condition == nullptr || count == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    unsigned rows = 0;
    const int result = m_oCondition.Query(condition, rows);
    if (result != 0) {
        VYM_ERROR("GetTableCount fail!");
        return result;
    }
    *count = rows;
    return 0;
}

int CLogManager::GetItems(int offset, unsigned count, std::list<CLogBean>& result)
{
    const int code = m_oCondition.ReadList(offset, count, result, ReadLogRow);
    if (code != 0) {
        VYM_ERROR("QueryElement fail! ret = %ld", static_cast<long>(code));
        return code;
    }
    // After the read has let the connection go.
    ToLocalTimes(result);
    return 0;
}

int CLogManager::GetAllQueryResult(std::list<CLogBean>& result) const
{
    const int code = QueryElement(m_oCondition.SelectText(false, 0, 0).c_str(), &result);
    if (code != 0) {
        return code;
    }
    if (result.empty()) {
        VYM_WARN("logExport query fail!");
        return 8;
    }
    return 0;
}

int CLogManager::QueryElement(const char* sql, std::list<CLogBean>* result) const
{
    if (result == nullptr) {
        VYM_ERROR("QueryElement == NULL");
        return 2;
    }
    result->clear();
    if (sql == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The text may carry a caller's condition: it may only read tbl_log. Times are copied as
    // stored (UTC) and converted once the statement is closed.
    const int read = ReadQuery(sql, "tbl_log", [&](IRecordSet* rows) {
        result->emplace_back();
        ReadLogRow(rows, result->back());
    });
    if (read != DB_OK) {
        result->clear();
        return read;
    }
    // After the read has let the connection go: a large export does not hold up other users.
    ToLocalTimes(*result);
    return 0;
}

void CLogManager::ToLocalTimes(std::list<CLogBean>& rows) const
{
    std::vector<std::string*> texts;
    texts.reserve(rows.size());
    for (CLogBean& row : rows) {
        texts.push_back(&row.m_strTime);
    }
    CCommonUtil::AscSysTimes2LocalTimes(texts);
}

void CLogManager::Run(int /*timerId*/, int /*param*/)
{
    VYM_DEBUG("call CLogManager::Run");
    const long long now = QDateTime::currentSecsSinceEpoch();
    CSysConfig* config = CSysConfig::GetInstance();
    if (config == nullptr) {
        VYM_ERROR("op log keep time error! %ld", -1L);
        return;
    }
    const int keep = config->GetSysConfigItem("OpLogKeepTime");
    if (keep < 0 || keep > kKeepForever) {
        VYM_ERROR("op log keep time error! %ld", static_cast<long>(keep));
        return;
    }
    if (keep == kKeepForever) {
        return;
    }
    // Rows hold UTC texts; the database layer compares with the UTC text of the boundary.
    DeleteBeforeTime("tbl_log", "fl_log_time", static_cast<int>(now - kKeepSeconds[keep]));
}
