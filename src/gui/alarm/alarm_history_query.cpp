/*
 * Turns the History tab's filter settings into a WHERE condition and works out paging.
 * BuildCondition appends one TxtRc clause per active filter, in a fixed order, and stops at the
 * first failure. AlarmPaging derives page size, page count, offset and rows to read from
 * recordCount and the chosen size index.
 */
#include "gui/alarm/alarm_history_query.h"

#include "gui/common/txt_rc.h"

namespace {

const QString kSrcColumn = QStringLiteral("fl_alarm_src");
const QString kLevelColumn = QStringLiteral("fl_alarm_level");
const QString kTypeColumn = QStringLiteral("fl_alarm_type");
const QString kCheckedColumn = QStringLiteral("fl_alarm_checked");
const QString kUserColumn = QStringLiteral("fl_alarm_checkuser");
const QString kRecordedColumn = QStringLiteral("fl_alarm_recorded");
const QString kTimeColumn = QStringLiteral("fl_alarm_time");

constexpr int kEmptyPageRows = 10;

}  // namespace

// Out-of-class definition, so the array has storage when odr-used before C++17.
constexpr int AlarmPaging::kSizes[];

int AlarmHistoryFilter::TypeCodeOfIndex(int index)
{
    // List entries map onto four code ranges: 0-4, 5-10, 11-19, then 20 on. Index 7 gives 0x20001
    // + 2 = 0x20003; index 11 gives 0x40001.
    if (index < 5) {
        return 0x10001 + index;
    }
    if (index < 11) {
        return 0x20001 + (index - 5);
    }
    if (index < 20) {
        return 0x40001 + (index - 11);
    }
    return 0x80001 + (index - 20);
}

int AlarmHistoryFilter::Check() const
{
    return timeOn && !(start < end) ? kErrTimeOrder : kOk;
}

int AlarmHistoryFilter::BuildCondition(QString& condition) const
{
    QString where;
    int result = kOk;
    if (devNameOn) {
        result = TxtRc::AddLikeCondition(kSrcColumn, devName, where);
    }
    if (result == kOk && levelOn && levelIndex >= 0) {
        result = TxtRc::AddIntCondition(kLevelColumn, levelIndex, where);
    }
    if (result == kOk && typeOn && typeIndex >= 0) {
        result = TxtRc::AddIntCondition(kTypeColumn, TypeCodeOfIndex(typeIndex), where);
    }
    if (result == kOk && statusOn && statusIndex >= 0) {
        // Index 1 filters acknowledged rows; any other chosen index filters unacknowledged ones.
        result = TxtRc::AddIntCondition(kCheckedColumn, statusIndex == 1 ? 1 : 0, where);
    }
    if (result == kOk && userOn && userIndex >= 0) {
        result = TxtRc::AddStringCompare(true, kUserColumn, user, where);
    }
    if (result == kOk && recordedOn && recordedIndex >= 0) {
        // The mapping runs the other way here: index 0 selects the value 1, and any other index
        // selects 0.
        result = TxtRc::AddIntCondition(kRecordedColumn, recordedIndex == 0 ? 1 : 0, where);
    }
    if (result == kOk && timeOn) {
        result = TxtRc::AddTimeRange(kTimeColumn, start, end, where);
    }
    // Any builder failure reports kErrParam whatever its own code, and condition is left
    // untouched.
    if (result != kOk) {
        return kErrParam;
    }
    condition = where;
    return kOk;
}

int AlarmPaging::PerPage() const
{
    // Out-of-range indices are clamped, so -1 gives 10 rows per page and 5 gives 30.
    const int index = perPageIndex < 0 ? 0 : (perPageIndex > 2 ? 2 : perPageIndex);
    return kSizes[index];
}

int AlarmPaging::PageCount() const
{
    const unsigned long long perPage = static_cast<unsigned long long>(PerPage());
    // Ceiling division in 64-bit unsigned: 45 records at 20 per page gives (45+19)/20 = 3; 0
    // records gives 0, which is raised to 1.
    const unsigned long long pages = (recordCount + perPage - 1) / perPage;
    return pages == 0 ? 1 : static_cast<int>(pages);
}

int AlarmPaging::ClampPage(const QString& typed) const
{
    bool ok = false;
    const int page = typed.trimmed().toInt(&ok, 10);
    if (!ok || page < 1) {
        return 1;
    }
    return page > PageCount() ? PageCount() : page;
}

int AlarmPaging::Offset(int page) const
{
    return (page - 1) * PerPage();
}

int AlarmPaging::RowsToRead(int page) const
{
    int rows = PerPage();
    if (page == PageCount()) {
        // The last page reads only the remainder: with 45 records at 20 per page, page 3 reads 45
        // - 40 = 5. With no records, page 1 works out 0 and falls back to kEmptyPageRows.
        rows = static_cast<int>(recordCount) - (page - 1) * PerPage();
    }
    return rows <= 0 ? kEmptyPageRows : rows;
}
