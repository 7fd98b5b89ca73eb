/*
 * Keeps tbl_view and a process-wide map of views in step. Writers take the recursive cache lock,
 * check the name, run the statement through WriteRow and update the map; only after releasing the
 * lock do they notify observers. Reads copy out of the map under the same lock. QueryElement reads
 * rows with no cache lock held and merges them afterwards, which keeps the order of locks. The
 * column texts go through ReadText and WriteText, with ParseField reading each number; the four
 * public codec methods only forward to them.
 */
#include "mc/play/mc_viewmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"

#include <algorithm>
#include <climits>
#include <string>

// Shared by every CViewManager instance; each new instance's Initialize empties it before loading.
std::map<int, CViewBean> CViewManager::sm_oViewMap;
std::recursive_mutex CViewManager::sm_hCriticalSection;

namespace {

constexpr int kChangeAdded = 2;
constexpr int kChangeModified = 1;
constexpr int kChangeDeleted = 2;
// Ids 1 to this are the default views; CheckViewExist lets them repeat a name.
constexpr int kLastDefaultView = 5;

// One field of a text: an optional "-" and decimal digits, read as a signed 64-bit value and
// kept as its bit pattern (the writer prints values signed). Anything else, or a value that does
// not fit, reads as 0.
unsigned long long ParseField(const std::string& field)
{
    size_t pos = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative) {
        pos = 1;
    }
    if (pos >= field.size() || field[pos] < '0' || field[pos] > '9') {
        return 0;
    }
    unsigned long long value = 0;
    // The largest magnitude allowed is 2^63 for a negative field, so -9223372036854775808 still
    // fits, and ULLONG_MAX otherwise.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL : ULLONG_MAX;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
        const unsigned digit = static_cast<unsigned>(field[pos] - '0');
        // Tests value*10+digit > limit without overflowing: for a positive field at
        // 1844674407370955161, digit 6 gives (18446744073709551615-6)/10 = 1844674407370955160,
        // which is smaller, so the field reads 0; digit 5 gives 1844674407370955161 and is
        // accepted.
        if (value > (limit - digit) / 10ULL) {
            return 0;
        }
        value = value * 10ULL + digit;
    }
    // Negation wraps modulo 2^64 into the two's complement pattern: -1 becomes ULLONG_MAX, which
    // WriteText prints back as -1.
    return negative ? 0ULL - value : value;
}

}  // namespace

CViewManager::CViewManager()
{
    Initialize();
}

CViewManager::~CViewManager() = default;

int CViewManager::Initialize()
{
    {
        // Each manager starts from the tables of the database open now: a service started again
        // in the same process must not keep the views of the database it had before.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oViewMap.clear();
    }
    // With both arguments null, every row goes into the cache and no list is built.
    const int result = QueryElement(nullptr, nullptr);
    if (result != 0) {
        VYM_ERROR("loading the views failed(retcode:%d)", result);
    }
    return 0;
}

int CViewManager::AttachEvent(IObserver<CEventBean>* observer)
{
    return m_oEventSubject.Attach(observer);
}

int CViewManager::DetachEvent(IObserver<CEventBean>* observer)
{
    return m_oEventSubject.Detach(observer);
}

void CViewManager::Notify(int id, int change)
{
    // The last two fields are -1 for every view event.
    m_oEventSubject.Notify(CEventBean(kEventType, id, change, -1, -1));
}

int CViewManager::WriteRow(CViewBean& view, bool insert, int& rowId) const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CViewManager::%s", insert ? "AddElement" : "ModifyElement");
        return DB_ERR_NO_DATABASE;
    }
    std::string cameras;
    std::string streams;
    // The writers fill the windows missing below the highest with 0 in the record's own maps,
    // which is why view is not const.
    MakeupViewCamerasByWndIdDevIdMap(view.m_oCameraMap, cameras);
    MakeupViewStreamByWndIdStreamTypeMap(view.m_oStreamMap, streams);
    CDbStatementPtr statement(
        connection,
        connection->OpenStatement(insert ? "INSERT INTO tbl_view(fl_view_name, fl_view_type, fl_view_layout, "
                                           "fl_view_cameras, fl_view_stream) VALUES($1, $2, $3, $4, $5)"
                                         : "UPDATE tbl_view SET fl_view_name=$1, fl_view_type=$2, "
                                           "fl_view_layout=$3, fl_view_cameras=$4, fl_view_stream=$5 "
                                           "WHERE fl_view_id=$6"));
    if (statement.get() == nullptr) {
        return DB_ERR_STATEMENT;
    }
    statement->SetString(1, view.m_strName);
    statement->SetLong(2, view.m_nViewType);
    statement->SetLong(3, view.m_nLayout);
    statement->SetString(4, cameras);
    statement->SetString(5, streams);
    // Only the update binds $6; the insert leaves the id to the database, whose new row id is read
    // back below.
    if (!insert) {
        statement->SetLong(6, view.m_nViewId);
    }
    const int result = statement->ExecuteUpdate();
    if (result == DB_OK && insert) {
        // The open statement holds the connection: no other insert comes in between.
        rowId = statement->GetLastInsertRowId();
    }
    return result;
}

int CViewManager::AddElement(CViewBean& view)
{
    VYM_DEBUG("call CViewManager::AddElement[viewname:%s]", view.m_strName.c_str());
    int newId = -1;
    {
        // The name check, the insert and the cache form one step against other writers.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // Runs before the insert, so a clash costs no row; a view with id -1 is compared against
        // every cached name.
        const int exists = CheckViewExist(view);
        if (exists != 0) {
            VYM_ERROR("View exist(viewname:%s)", view.m_strName.c_str());
            return exists;
        }
        const int result = WriteRow(view, true, newId);
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CViewManager::AddElement", result);
            return result;
        }
        // The caller's record gets the new id, and the cache stores a copy that carries it.
        view.m_nViewId = newId;
        AddMemView(view);
    }
    Notify(newId, kChangeAdded);
    VYM_DEBUG("add view(viewid:%d, viewname:%s) succeed", newId, view.m_strName.c_str());
    return 0;
}

int CViewManager::ModifyElement(int id, CViewBean& view)
{
    VYM_DEBUG("call CViewManager::ModifyElement[viewid:%d]", id);
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // The check skips the entry with the record's own id, so keeping the same name is allowed.
        const int exists = CheckViewExist(view);
        if (exists != 0) {
            VYM_ERROR("View exist(viewname:%s)", view.m_strName.c_str());
            return exists;
        }
        int unused = -1;
        const int result = WriteRow(view, false, unused);
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CViewManager::ModifyElement", result);
            return result;
        }
        // Its result is not checked: a view absent from the cache stays absent until a query loads
        // it, and observers are notified regardless.
        ModifyMemView(view);
    }
    Notify(view.m_nViewId, kChangeModified);
    VYM_DEBUG("modify view(viewid:%d, viewname:%s) succeed", view.m_nViewId, view.m_strName.c_str());
    return 0;
}

int CViewManager::DelElement(int id)
{
    VYM_DEBUG("call CViewManager::DelElement[viewid:%d]", id);
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const int result = DeleteFromTable("tbl_view", "fl_view_id", id);
        if (result != 0) {
            VYM_ERROR("DeleteFromTable(viewid:%d) failed(retcode:%d) in CViewManager::DelElement", id, result);
            return result;
        }
        // Removed from the cache only after the table delete succeeded, so a failed delete leaves
        // both untouched.
        DelMemView(id);
    }
    Notify(id, kChangeDeleted);
    VYM_DEBUG("del view(id:%d) succeed", id);
    return 0;
}

int CViewManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CViewManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    // An empty list returns before locking, touches nothing and sends no event.
    if (ids.empty()) {
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // One transaction: a failure part-way leaves every row, and so the cache, as it was.
        const int result = DeleteFromTable("tbl_view", "fl_view_id", ids);
        if (result != 0) {
            VYM_ERROR("DeleteFromTable failed(retcode:%d) in CViewManager::DelElements", result);
            return result;
        }
        for (int id : ids) {
            DelMemView(id);
        }
    }
    // One event per listed id, including duplicates and ids that had no row.
    for (int id : ids) {
        Notify(id, kChangeDeleted);
    }
    VYM_DEBUG("del views(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

int CViewManager::QueryElement(const char* where, std::list<CViewBean>* result)
{
    VYM_DEBUG("call CViewManager::QueryElement");
    // Cleared up front, so a failed read leaves the caller an empty list.
    if (result != nullptr) {
        result->clear();
    }
    // Rows are gathered without the cache lock, which is taken only once the database read is
    // over, so it is never waited for inside the read.
    std::list<CViewBean> rows;
    // The condition runs under the authorizer and may read tbl_view alone.
    const int read = ReadRows("tbl_view", where, [&rows](IRecordSet* record) {
        CViewBean view;
        view.m_nViewId = record->GetLong("fl_view_id");
        const char* name = record->GetString("fl_view_name");
        // Null text columns read as empty strings, which give an empty name and empty maps.
        view.m_strName = name != nullptr ? name : "";
        view.m_nViewType = record->GetLong("fl_view_type");
        view.m_nLayout = record->GetLong("fl_view_layout");
        const char* cameras = record->GetString("fl_view_cameras");
        const char* streams = record->GetString("fl_view_stream");
        GetWndIdDevIdMapByViewCameras(cameras != nullptr ? cameras : "", view.m_oCameraMap);
        GetStreamTypeMapByViewStream(streams != nullptr ? streams : "", view.m_oStreamMap);
        rows.push_back(std::move(view));
    });
    if (read != DB_OK) {
        VYM_ERROR("ExecuteQuery faild in CViewManager::QueryElement");
        return read;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // AddMemView does not replace: an id already cached keeps its cached record even if the row
    // now differs, while result still receives the row as read.
    for (CViewBean& view : rows) {
        AddMemView(view);
    }
    if (result != nullptr) {
        // swap hands over the freshly read rows without copying them.
        result->swap(rows);
    }
    return 0;
}

int CViewManager::GetView(int id, CViewBean& view)
{
    VYM_DEBUG("call CViewManager::GetView[lViewId:%d]", id);
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oViewMap.find(id);
    if (it == sm_oViewMap.end()) {
        return kNotFound;
    }
    view = it->second;
    return 0;
}

int CViewManager::GetViewList(std::list<CViewBean>& views)
{
    VYM_DEBUG("call CViewManager::GetViewList");
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oViewMap) {
        views.push_back(entry.second);
    }
    return 0;
}

int CViewManager::GetUserDefinedViewList(std::list<CViewBean>& views)
{
    VYM_DEBUG("call CViewManager::GetViewList");
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oViewMap) {
        if (entry.second.m_nViewType == 1) {
            views.push_back(entry.second);
        }
    }
    return 0;
}

int CViewManager::AddDefaultView()
{
    // Each pair is a cache id, checked below, and the layout value handed to the new record.
    static const int kLayouts[][2] = {{1, 0}, {2, 2}, {3, 8}, {4, 12}, {5, 14}};
    for (const auto& entry : kLayouts) {
        {
            // The lock is released before AddElement, which takes the recursive lock on its own.
            std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
            if (sm_oViewMap.count(entry[0]) != 0) {
                continue;
            }
        }
        CViewBean view(entry[0], 0, static_cast<unsigned>(entry[1]));
        const int result = AddElement(view);
        // A failure is logged and the remaining layouts are still tried; the method returns 0
        // either way.
        if (result != 0) {
            VYM_ERROR("Add default view(viewid:%d) failed(retcode:%d)", entry[0], result);
        }
    }
    return 0;
}

int CViewManager::CheckViewExist(const CViewBean& view) const
{
    // The default views may share a name with any view.
    if (view.m_nViewId != -1 && view.m_nViewId <= kLastDefaultView) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oViewMap) {
        // Skipping the view's own id lets a modify keep its name: view 7 named A gives 0 against a
        // cache holding 7:A, and 2027 against 9:A.
        if (entry.first != view.m_nViewId && entry.second.m_strName == view.m_strName) {
            return kNameExist;
        }
    }
    return 0;
}

int CViewManager::AddMemView(CViewBean& view) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // emplace leaves an existing entry alone, so a cached id keeps its record and 7 is returned.
    return sm_oViewMap.emplace(view.m_nViewId, view).second ? 0 : kAlreadyCached;
}

int CViewManager::DelMemView(int id) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // erase on a missing key does nothing, hence always 0.
    sm_oViewMap.erase(id);
    return 0;
}

int CViewManager::ModifyMemView(const CViewBean& view) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oViewMap.find(view.m_nViewId);
    if (it == sm_oViewMap.end()) {
        return kNotFound;
    }
    it->second = view;
    return 0;
}

void CViewManager::ReadText(const std::string& text, std::map<int, unsigned long long>& out)
{
    int window = 0;
    size_t begin = 0;
    // begin may equal the size, so a last field after the final comma is still read; fields beyond
    // kMaxTextWindows are ignored. Example: 5,-1,7 gives {0:5, 2:7}, since -1 still takes window 1
    // but stores nothing.
    while (begin <= text.size() && window < kMaxTextWindows) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > begin) {
            const std::string field = text.substr(begin, end - begin);
            if (field != "-1") {
                // Assignment overwrites any value the caller's map already had for this window;
                // the other windows are kept.
                out[window] = ParseField(field);
            }
            ++window;
        }
        begin = end + 1;
    }
}

void CViewManager::WriteText(std::map<int, unsigned long long>& values, std::string& text)
{
    text.clear();
    // An empty map gives an empty text.
    if (values.empty()) {
        return;
    }
    // Negative windows and those past the text's limit stay in the map but are not stored.
    const int highest = std::min(values.rbegin()->first, kMaxTextWindows - 1);
    // When every key is negative, highest is below 0, the loop does not run and the text stays
    // empty.
    for (int window = 0; window <= highest; ++window) {
        // emplace inserts 0 only for a missing window and otherwise returns the stored value:
        // {0:5, 2:7} becomes 5,0,7, and the map gains 1:0.
        const unsigned long long value = values.emplace(window, 0ULL).first->second;
        // Printed signed: ULLONG_MAX comes out as -1, which ReadText then treats as an empty
        // window.
        text += std::to_string(static_cast<long long>(value));
        if (window != highest) {
            text += ',';
        }
    }
}

// These four codec methods forward to ReadText or WriteText and only add the 0 return.
int CViewManager::GetWndIdDevIdMapByViewCameras(const std::string& text, std::map<int, unsigned long long>& cameras)
{
    ReadText(text, cameras);
    return 0;
}

int CViewManager::GetStreamTypeMapByViewStream(const std::string& text, std::map<int, unsigned long long>& streams)
{
    ReadText(text, streams);
    return 0;
}

int CViewManager::MakeupViewCamerasByWndIdDevIdMap(std::map<int, unsigned long long>& cameras, std::string& text)
{
    WriteText(cameras, text);
    return 0;
}

int CViewManager::MakeupViewStreamByWndIdStreamTypeMap(std::map<int, unsigned long long>& streams, std::string& text)
{
    WriteText(streams, text);
    return 0;
}
