/*
 * Keeps plan templates in a static map keyed by template id: a name from tbl_plantemplate with,
 * per weekday, time sections from tbl_plantemplate_schedule and holiday sections from
 * tbl_plantemplate_feast. Every write first brings the template into stored form (StoredForm:
 * empty sections dropped, the rest packed to the front and checked as HH:mm:ss, holidays merged by
 * date in date order). It then writes the row and its sections in one transaction, logs the
 * operation and puts the stored form in the cache. QueryElement reads rows and sections under one
 * transaction and swaps them in as the whole cache. One recursive lock guards the map across each
 * write and is taken before the connection's.
 */
#include "mc/groups/mc_plantemplatemanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/users/mc_session.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Shared by every instance, so any instance's Initialize, QueryElement or destructor changes what
// all of them read.
std::map<int, CPlanTemplateBean> CPlanTemplateManager::sm_oTemplateMap;
std::recursive_mutex CPlanTemplateManager::sm_hCriticalSection;

namespace {

// An empty text and this value both mean an unset time, so an all-zero section counts as empty.
const char* const kZeroTime = "00:00:00";

bool IsEmptyTime(const std::string& text)
{
    return text.empty() || text == kZeroTime;
}

// A section is empty only when both ends are unset; begin "" with end "08:00:00" is kept and
// stored as "00:00:00" to "08:00:00".
bool IsEmptySection(const CTimeSectBean& section)
{
    return IsEmptyTime(section.m_strBegin) && IsEmptyTime(section.m_strEnd);
}

// "HH:mm:ss" on a 24-hour clock.
bool IsTimeText(const std::string& text)
{
    // Only the exact width passes: "7:00:00" has seven characters and fails.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return false;
    }
    for (const std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u}) {
        // The cast keeps isdigit defined for characters with the high bit set.
        if (std::isdigit(static_cast<unsigned char>(text[at])) == 0) {
            return false;
        }
    }
    // Two digits read as a number: "23:59:59" gives 23, 59 and 59 and passes, while "24:00:00"
    // fails on 24.
    const auto field = [&text](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    return field(0) <= 23 && field(3) <= 59 && field(6) <= 59;
}

// A section as the tables hold it: both times well formed ("" reads as "00:00:00").
bool StoredSection(const CTimeSectBean& section, CTimeSectBean& out)
{
    // Reset first so no field of an earlier value survives; out is written even when the check
    // fails, and StoredForm then drops the whole result.
    out = CTimeSectBean();
    out.m_strBegin = section.m_strBegin.empty() ? kZeroTime : section.m_strBegin;
    out.m_strEnd = section.m_strEnd.empty() ? kZeroTime : section.m_strEnd;
    return IsTimeText(out.m_strBegin) && IsTimeText(out.m_strEnd);
}

void WriteOperationLog(MURV_LOGMSG_E message, int result, const std::string& name)
{
    // Logged under the session's current user; the last text argument is left empty.
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_SYSCONFIG, CSession::GetCurrentUserName(), result, message, name,
                      std::string());
}

// Inserts the sections and holidays of a template in stored form. The caller's transaction holds
// the connection.
int WriteSections(IConnection* connection, int id, const CPlanBean& plan)
{
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement("INSERT INTO tbl_plantemplate_schedule(fl_template_id, "
                                                  "fl_schedule_weekday, fl_schedule_begintime, fl_schedule_endtime) "
                                                  "VALUES($1, $2, $3, $4)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement faild");
            return DB_ERR_STATEMENT;
        }
        // One insert statement is bound again for each row; days are stored as their index, 0 to
        // WEEKDAY_COUNT - 1.
        for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
            for (const CTimeSectBean& section : plan.m_oWeek[day].m_oSect) {
                // Relies on StoredForm's packing: in a plan that is not packed, every section
                // after the first empty one would be left out.
                if (IsEmptySection(section)) {
                    break;  // packed: the rest of the day is empty too
                }
                statement->SetLong(1, id);
                statement->SetLong(2, day);
                statement->SetString(3, section.m_strBegin);
                statement->SetString(4, section.m_strEnd);
                const int result = statement->ExecuteUpdate();
                // The first failing row ends the write, and the caller then skips Commit.
                if (result != DB_OK) {
                    VYM_ERROR("ExecuteUpdate failed");
                    return result;
                }
            }
        }
    }
    // One row per holiday section, so a date with several sections gives several rows of that
    // date, which ReadSections groups again.
    CDbStatementPtr statement(
        connection, connection->OpenStatement("INSERT INTO tbl_plantemplate_feast(fl_template_id, fl_feast_date, "
                                              "fl_feast_begintime, fl_feast_endtime) VALUES($1, $2, $3, $4)"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement faild");
        return DB_ERR_STATEMENT;
    }
    for (const CExPlanBean& holiday : plan.m_oExPlanList) {
        for (const CTimeSectBean& section : holiday.m_oSect) {
            if (IsEmptySection(section)) {
                break;
            }
            statement->SetLong(1, id);
            statement->SetString(2, holiday.m_strDate);
            statement->SetString(3, section.m_strBegin);
            statement->SetString(4, section.m_strEnd);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    return DB_OK;
}

// Whether tbl_plantemplate has a row of the id: 0 with the answer, or the query's code.
int TemplateRowExists(IConnection* connection, int id, bool& exists)
{
    CDbStatementPtr statement(connection,
                              connection->OpenStatement("SELECT 1 FROM tbl_plantemplate WHERE fl_template_id=$1"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement faild");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, id);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    // A Next() of 0 means either no row or a failure; GetError tells the two apart.
    exists = rows->Next() != 0;
    if (rows->GetError() != DB_OK) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    return DB_OK;
}

// Reads the sections and holidays of one template. The caller holds the connection.
int ReadSections(IConnection* connection, CPlanTemplateBean& t)
{
    // A statement for each weekday: a query's statement cannot be bound again once it ran.
    for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
        // Writes into the template's fixed week array; the weekday comes from the loop index, not
        // from the rows.
        CWeekPlanBean& week = t.m_oPlan.m_oWeek[day];
        week.m_nWeekday = day;
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("SELECT fl_schedule_begintime, fl_schedule_endtime FROM "
                                                            "tbl_plantemplate_schedule WHERE fl_template_id=$1 AND "
                                                            "fl_schedule_weekday=$2 ORDER BY fl_templateschedule_id"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        statement->SetLong(1, t.m_nTemplateId);
        statement->SetLong(2, day);
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        // Ordering by the schedule id returns sections in insert order, which is the packed order;
        // rows past SECT_COUNT are not read.
        for (int slot = 0; slot < CWeekPlanBean::SECT_COUNT && rows->Next() != 0; ++slot) {
            week.m_oSect[slot].m_strBegin = rows->GetString(0);
            week.m_oSect[slot].m_strEnd = rows->GetString(1);
        }
        if (rows->GetError() != DB_OK) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
    }
    CDbStatementPtr statement(
        connection, connection->OpenStatement("SELECT fl_feast_date, fl_feast_begintime, fl_feast_endtime FROM "
                                              "tbl_plantemplate_feast WHERE fl_template_id=$1 ORDER BY fl_feast_date, "
                                              "fl_templatefeast_id"));
    if (statement.get() == nullptr) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    statement->SetLong(1, t.m_nTemplateId);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    std::list<CExPlanBean>& holidays = t.m_oPlan.m_oExPlanList;
    int used = 0;  // sections filled in the last holiday
    // Rows come ordered by date, so rows of one date are adjacent: (D1,a), (D1,b), (D2,c) give D1
    // with a and b, then D2 with c.
    while (rows->Next() != 0) {
        const std::string date = rows->GetString(0);
        if (holidays.empty() || holidays.back().m_strDate != date) {
            holidays.emplace_back();
            holidays.back().m_strDate = date;
            used = 0;
        }
        // Sections of a date beyond SECT_COUNT are read and skipped.
        if (used < CExPlanBean::SECT_COUNT) {
            holidays.back().m_oSect[used].m_strBegin = rows->GetString(1);
            holidays.back().m_oSect[used].m_strEnd = rows->GetString(2);
            ++used;
        }
    }
    if (rows->GetError() != DB_OK) {
        VYM_ERROR("ExecuteQuery faild");
        return DB_ERR_COMMAND;
    }
    return DB_OK;
}

}  // namespace

// Loads the cache when built; the code of the load is not kept.
CPlanTemplateManager::CPlanTemplateManager()
{
    Initialize();
}

CPlanTemplateManager::~CPlanTemplateManager()
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    sm_oTemplateMap.clear();
}

// Returns the code of the load; after a failed load the cache stays empty, since QueryElement
// swaps only after a full read.
int CPlanTemplateManager::Initialize()
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // Each manager starts from the tables of the database open now.
    sm_oTemplateMap.clear();
    return QueryElement(nullptr, nullptr);
}

// Builds the stored form in a local copy and assigns out only at the end, so on kInvalidParam out
// is unchanged.
int CPlanTemplateManager::StoredForm(const CPlanTemplateBean& t, CPlanTemplateBean& out)
{
    CPlanTemplateBean stored;
    stored.m_nTemplateId = t.m_nTemplateId;
    stored.m_strName = t.m_strName;
    for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
        int slot = 0;
        // An empty section is skipped; the ones after it move up.
        for (const CTimeSectBean& section : t.m_oPlan.m_oWeek[day].m_oSect) {
            // Example: a day of [empty, 08:00:00 to 12:00:00, empty, 13:00:00 to 17:00:00] is
            // stored in slots 0 and 1.
            if (IsEmptySection(section)) {
                continue;
            }
            if (!StoredSection(section, stored.m_oPlan.m_oWeek[day].m_oSect[slot])) {
                return kInvalidParam;
            }
            ++slot;
        }
    }
    // Holidays in date order (those of one date in list order), one per date.
    std::vector<CExPlanBean> holidays;
    for (const CExPlanBean& holiday : t.m_oPlan.m_oExPlanList) {
        CExPlanBean packed;
        packed.m_strDate = holiday.m_strDate;
        int slot = 0;
        for (const CTimeSectBean& section : holiday.m_oSect) {
            if (IsEmptySection(section)) {
                continue;
            }
            if (!StoredSection(section, packed.m_oSect[slot])) {
                return kInvalidParam;
            }
            ++slot;
        }
        // A holiday with no non-empty section is dropped before the date check, so its date may be
        // empty; one with sections and no date is invalid.
        if (slot == 0) {
            continue;  // nothing of it would be stored
        }
        if (holiday.m_strDate.empty()) {
            return kInvalidParam;
        }
        holidays.push_back(packed);
    }
    // Dates are compared as strings; stable_sort keeps list order among holidays of one date,
    // which decides whose sections come first when merged.
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const CExPlanBean& a, const CExPlanBean& b) { return a.m_strDate < b.m_strDate; });
    std::list<CExPlanBean>& merged = stored.m_oPlan.m_oExPlanList;
    for (const CExPlanBean& holiday : holidays) {
        if (merged.empty() || merged.back().m_strDate != holiday.m_strDate) {
            merged.push_back(holiday);
            continue;
        }
        CExPlanBean& target = merged.back();
        int used = 0;
        // Finds the first free slot of the earlier holiday of this date: entries for D holding a,
        // b and then c become one D with a, b, c if SECT_COUNT allows three; sections that do not
        // fit are dropped.
        while (used < CExPlanBean::SECT_COUNT && !IsEmptySection(target.m_oSect[used])) {
            ++used;
        }
        for (const CTimeSectBean& section : holiday.m_oSect) {
            if (used == CExPlanBean::SECT_COUNT || IsEmptySection(section)) {
                break;
            }
            target.m_oSect[used++] = section;
        }
    }
    out = stored;
    return 0;
}

int CPlanTemplateManager::QueryElement(const char* where, std::list<CPlanTemplateBean>* result)
{
    VYM_DEBUG("call CPlanTemplateManager::QueryElement");
    // Held across the load, so that no change of another thread falls between the tables and
    // the cache; taken before the connection's lock.
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // A missing connection returns before the cache changes.
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // Filled in full before the cache sees any of it, so every early return below leaves the cache
    // as it was.
    std::map<int, CPlanTemplateBean> loaded;
    {
        // One hold of the connection: the templates and their sections read as one state.
        CDbTransaction snapshot(connection);
        {
            // Columns are read by position, matching the column list passed last: 0 is the id, 1
            // the name; a repeated id keeps its first row.
            const int read = ReadRows(
                "tbl_plantemplate", where,
                [&](IRecordSet* rows) {
                    CPlanTemplateBean t;
                    t.m_nTemplateId = rows->GetLong(0);
                    t.m_strName = rows->GetString(1);
                    loaded.emplace(t.m_nTemplateId, t);
                },
                "fl_template_id, fl_template_name");
            if (read != DB_OK) {
                return read;
            }
        }
        // Each template's sections are read inside the same snapshot; the first failing read ends
        // the whole load.
        for (auto& entry : loaded) {
            const int code = ReadSections(connection, entry.second);
            if (code != DB_OK) {
                return code;
            }
        }
        snapshot.Commit();
    }
    // Replaces the whole cache with what was read: with a condition, templates that do not match
    // leave the cache.
    sm_oTemplateMap.swap(loaded);
    if (result != nullptr) {
        // The caller's list gets the whole cache, not only the matching rows; GetPlanTemplateList
        // empties it first.
        GetPlanTemplateList(*result);
    }
    return DB_OK;
}

bool CPlanTemplateManager::NameTaken(const std::string& name, const int* ownId)
{
    // An empty name is never taken, so any number of templates may share it.
    if (name.empty()) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oTemplateMap) {
        // With ownId null every cached template counts; otherwise the entry of that id is skipped.
        if ((ownId == nullptr || entry.first != *ownId) && entry.second.m_strName == name) {
            VYM_WARN("name exist");
            return true;
        }
    }
    return false;
}

int CPlanTemplateManager::CheckElementExist(const CPlanTemplateBean& t) const
{
    // Passes the record's own id, so a template saved under its current name passes.
    return NameTaken(t.m_strName, &t.m_nTemplateId) ? kNameExist : 0;
}

int CPlanTemplateManager::AddElement(CPlanTemplateBean& t)
{
    VYM_DEBUG("call CPlanTemplateManager::AddElement[name:%s]", t.m_strName.c_str());
    // The name rule, the insert and the cache under one hold: two callers never both get a name.
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // A new template is no cached one, whatever id the record carries in.
    if (NameTaken(t.m_strName, nullptr)) {
        VYM_ERROR("CheckElementExist failed");
        return kNameExist;
    }
    // Checked before any use of the connection: a bad time, or a holiday with sections but no
    // date, returns without touching the tables.
    CPlanTemplateBean stored;
    if (StoredForm(t, stored) != 0) {
        VYM_ERROR("invalid template(%s)", t.m_strName.c_str());
        return kInvalidParam;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    int newId = -1;
    int result = DB_OK;
    {
        // The row and its sections are committed together or not at all: Commit runs only when
        // every step returned DB_OK.
        CDbTransaction transaction(connection);
        {
            // This statement's scope closes before WriteSections opens its own statements.
            CDbStatementPtr statement(
                connection, connection->OpenStatement("INSERT INTO tbl_plantemplate(fl_template_name) VALUES($1)"));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement faild");
                result = DB_ERR_STATEMENT;
            } else {
                statement->SetString(1, t.m_strName);
                result = statement->ExecuteUpdate();
                if (result != DB_OK) {
                    VYM_ERROR("ExecuteUpdate failed");
                } else {
                    // The open statement holds the connection: no other insert comes in between.
                    newId = statement->GetLastInsertRowId();
                }
            }
        }
        if (result == DB_OK) {
            result = WriteSections(connection, newId, stored.m_oPlan);
        }
        if (result == DB_OK) {
            result = transaction.Commit();
            if (result != DB_OK) {
                VYM_ERROR("Commit failed");
            }
        }
    }
    // After the transaction's end, so that a rollback does not take the log row with it.
    WriteOperationLog(LOGMSG_TEMPLATE_ADD, result, t.m_strName);
    // The log row is written for failures too; only success goes on to the cache.
    if (result != DB_OK) {
        return result;
    }
    // The caller's record gets only the new id and keeps its sections as given, while the cache
    // holds the stored form.
    t.m_nTemplateId = newId;
    stored.m_nTemplateId = newId;
    AddMemElement(stored);
    VYM_DEBUG("add template(id:%d) succeed", newId);
    return 0;
}

int CPlanTemplateManager::ModifyElement(int id, CPlanTemplateBean& t)
{
    VYM_DEBUG("call CPlanTemplateManager::ModifyElement[id:%d name:%s]", id, t.m_strName.c_str());
    if (id != t.m_nTemplateId) {
        // The name rule skips the record's own id; another id would be checked against itself.
        VYM_ERROR("invalid param, id(%d) is not the record's(%d)", id, t.m_nTemplateId);
        return kInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    if (CheckElementExist(t) != 0) {
        VYM_ERROR("CheckElementExist failed");
        return kNameExist;
    }
    CPlanTemplateBean stored;
    if (StoredForm(t, stored) != 0) {
        VYM_ERROR("invalid template(%s)", t.m_strName.c_str());
        return kInvalidParam;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // Only this manager writes the table, and it holds the cache lock: the row stays or goes
    // with what this check sees.
    bool exists = false;
    // Checked before the transaction, so an id without a row returns kNotFound instead of an
    // update that matches nothing.
    const int found = TemplateRowExists(connection, id, exists);
    if (found != DB_OK) {
        return found;
    }
    if (!exists) {
        VYM_ERROR("template(id:%d) not found", id);
        return kNotFound;
    }
    int result = DB_OK;
    {
        CDbTransaction transaction(connection);
        {
            CDbStatementPtr statement(
                connection,
                connection->OpenStatement("UPDATE tbl_plantemplate SET fl_template_name=$1 WHERE fl_template_id=$2"));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement faild");
                result = DB_ERR_STATEMENT;
            } else {
                statement->SetString(1, t.m_strName);
                statement->SetLong(2, id);
                result = statement->ExecuteUpdate();
                if (result != DB_OK) {
                    VYM_ERROR("ExecuteUpdate failed");
                }
            }
        }
        // The old sections of both tables are deleted and written again from the stored form; once
        // a step fails the later ones are skipped and Commit never runs.
        for (const char* table : {"tbl_plantemplate_schedule", "tbl_plantemplate_feast"}) {
            if (result == DB_OK) {
                result = DeleteFromTable(table, "fl_template_id", id);
                if (result != DB_OK) {
                    VYM_ERROR("DeleteFromTable failed");
                }
            }
        }
        if (result == DB_OK) {
            result = WriteSections(connection, id, stored.m_oPlan);
        }
        if (result == DB_OK) {
            result = transaction.Commit();
            if (result != DB_OK) {
                VYM_ERROR("Commit failed");
            }
        }
    }
    WriteOperationLog(LOGMSG_TEMPLATE_MODIFY, result, t.m_strName);
    if (result != DB_OK) {
        return result;
    }
    // The cache gets the stored form, replacing the earlier entry whole.
    ModifyMemElement(id, stored);
    VYM_DEBUG("modify template(id:%d) succeed", id);
    return 0;
}

int CPlanTemplateManager::DelElement(int id)
{
    VYM_DEBUG("call CPlanTemplateManager::DelElement[id:%d]", id);
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // The schema's trigger deletes the sections with the row.
    const int result = DeleteFromTable("tbl_plantemplate", "fl_template_id", id);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable(id = %d) failed", id);
        return result;
    }
    // DelMemElement writes the delete log, and only for an id that was cached.
    DelMemElement(id);
    return 0;
}

int CPlanTemplateManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CPlanTemplateManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    // An empty list returns at once, before the lock.
    if (ids.empty()) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const int result = DeleteFromTable("tbl_plantemplate", "fl_template_id", ids);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable failed");
        return result;
    }
    // Each cached id gets its own delete log row from DelMemElement.
    for (const int id : ids) {
        DelMemElement(id);
    }
    return 0;
}

void CPlanTemplateManager::GetPlanTemplateIdList(std::list<int>& ids) const
{
    // Emptied first; the ids come in ascending order from the map.
    ids.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oTemplateMap) {
        ids.push_back(entry.first);
    }
}

void CPlanTemplateManager::GetPlanTemplateList(std::list<CPlanTemplateBean>& out) const
{
    // Also fills QueryElement's result list, which therefore holds the whole cache.
    out.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oTemplateMap) {
        out.push_back(entry.second);
    }
}

// 0 with a copy, or kNotFound with the record unchanged.
int CPlanTemplateManager::GetPlanTemplate(int id, CPlanTemplateBean& t)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oTemplateMap.find(id);
    if (it == sm_oTemplateMap.end()) {
        return kNotFound;
    }
    t = it->second;
    return 0;
}

int CPlanTemplateManager::AddMemElement(const CPlanTemplateBean& t) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // The id is checked here, not the name: an id already cached keeps its entry and the call
    // returns kNameExist.
    if (sm_oTemplateMap.count(t.m_nTemplateId) != 0) {
        return kNameExist;
    }
    sm_oTemplateMap.emplace(t.m_nTemplateId, t);
    return 0;
}

// kNotFound when the id is not cached; otherwise the entry, name included, is replaced whole.
int CPlanTemplateManager::ModifyMemElement(int id, const CPlanTemplateBean& t) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oTemplateMap.find(id);
    if (it == sm_oTemplateMap.end()) {
        return kNotFound;
    }
    it->second = t;
    return 0;
}

int CPlanTemplateManager::DelMemElement(int id) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oTemplateMap.find(id);
    if (it != sm_oTemplateMap.end()) {
        // The name is read from the entry, so the log is written before the entry is erased.
        WriteOperationLog(LOGMSG_TEMPLATE_DELETE, 0, it->second.m_strName);
        sm_oTemplateMap.erase(it);
    }
    return 0;
}
