/*
 * Keeps a mail flag for each pair of device and alarm type, where the flag is on exactly when
 * tbl_linkmail has a row for the pair. QuerySendMail and ModifySendMail both start with FindRow.
 * ModifySendMail then adds the row through the base's Insert or removes it through DelElement, so
 * both changes are cached and logged like any other. Rows are never edited: ModifyElement returns
 * kUnsupported, and the constructor passes kNoLog as the modify code.
 */
#include "mc/alarm/mc_linkmailmanager.h"

CLinkMailManager::CLinkMailManager()
    : CLinkTableManager<CLinkMailBean>({"tbl_linkmail", "fl_linkmail_id", "mail-link", "CLinkMailManager",
                                        LOGMSG_LINKMAIL_ADD, LOGMSG_LINKMAIL_DELETE, kNoLog})
{}

CLinkMailManager::~CLinkMailManager() = default;

int CLinkMailManager::AddElement(CLinkMailBean& element)
{
    VYM_DEBUG("call CLinkMailManager::AddElement[param:%d,%d]", element.m_nDevId, element.m_nAlarmType);
    const int result = Insert(element, "INSERT INTO tbl_linkmail(fl_dev_id, fl_alarm_type) VALUES($1, $2)",
                              [&](IStatement* statement) {
                                  statement->SetLong(1, element.m_nDevId);
                                  statement->SetLong(2, element.m_nAlarmType);
                              });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("add mail-link(id:%d) succeed", element.m_nId);
    return 0;
}

int CLinkMailManager::ModifyElement(int /*id*/, CLinkMailBean& /*element*/)
{
    return kUnsupported;
}

int CLinkMailManager::GetDevNames(const CLinkMailBean& element, std::string& deviceName) const
{
    return CLinkTableUtil::DeviceName(element.m_nDevId, deviceName);
}

// found is cleared first, so a failed lookup never reports an earlier row. Only the first matching
// row is read.
int CLinkMailManager::FindRow(int devId, int alarmType, bool& found, CLinkMailBean& row) const
{
    found = false;
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection, connection->OpenKeptStatement(
                                              "SELECT * FROM tbl_linkmail WHERE fl_dev_id=$1 AND fl_alarm_type=$2"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, devId);
    statement->SetLong(2, alarmType);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_STATEMENT;
    }
    // A non-zero Next() means a row was fetched.
    if (rows->Next() != 0) {
        found = true;
        row = Read(rows.get());
    }
    return 0;
}

int CLinkMailManager::QuerySendMail(int devId, int alarmType, int& flag)
{
    bool found = false;
    CLinkMailBean row;
    const int result = FindRow(devId, alarmType, found, row);
    if (result != 0) {
        return result;
    }
    // flag is written only after a successful lookup.
    flag = found ? 1 : 0;
    // Caching the same row again leaves the cached copy as it is: AddMemElement returns 7, and
    // that code is ignored here.
    if (found) {
        // Cached after the statement is closed: a later delete can name the device.
        AddMemElement(row);
    }
    return 0;
}

int CLinkMailManager::ModifySendMail(int devId, int alarmType, int flag)
{
    bool found = false;
    CLinkMailBean row;
    const int result = FindRow(devId, alarmType, found, row);
    if (result != 0) {
        return result;
    }
    // The table already agrees with the flag, so nothing is written. For example, flag 5 with a
    // row present returns 0.
    if ((flag != 0) == found) {
        return 0;
    }
    if (flag != 0) {
        CLinkMailBean element;
        element.m_nDevId = devId;
        element.m_nAlarmType = alarmType;
        // The new record's id is set by Insert.
        return AddElement(element);
    }
    // The delete log row is written only if this row was cached, for example by an earlier
    // QuerySendMail.
    return DelElement(row.m_nId);
}

CLinkMailBean CLinkMailManager::Read(IRecordSet* row) const
{
    CLinkMailBean element;
    element.m_nId = row->GetLong("fl_linkmail_id");
    element.m_nDevId = row->GetLong("fl_dev_id");
    element.m_nAlarmType = row->GetLong("fl_alarm_type");
    return element;
}

void CLinkMailManager::LogNames(const CLinkMailBean& element, std::string& deviceName, std::string& parameter) const
{
    // A mail row names one device, so the parameter stays empty. A missing device leaves
    // deviceName as WriteLog passed it in, which is empty.
    parameter.clear();
    GetDevNames(element, deviceName);
}
