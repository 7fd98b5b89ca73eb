// The alarm texts, the CSV line, the history paging and the query condition, without widgets.
#include "gui/alarm/alarm_export_thread.h"
#include "gui/alarm/alarm_history_query.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/csv_line.h"
#include "records/api_data_alarm.h"

#include <QByteArray>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Each row pairs a code with its expected text; the rows for 0x80001, 0x80003, 0x80004, 0 and
// 0x10006 expect an empty text, so a code outside the table yields an empty string rather than a
// fallback. A failing row prints its code in hex.
TEST(AlarmTexts, TypeLevelAndStatusTables)
{
    const struct {
        int code;
        const char* text;
    } types[] = {{0x10001, "High Temperature"},
                 {0x10005, "Device Offline"},
                 {0x20003, "Not Enough Storage Space"},
                 {0x20006, "Stream Storage Failure Cleared"},
                 {0x40002, "Motion Detection Cleared"},
                 {0x40005, "Manual Alarm"},
                 {0x40009, "Tampering Detection Cleared"},
                 {0x80001, ""},
                 {0x80003, ""},
                 {0x80004, ""},
                 {0, ""},
                 {0x10006, ""}};
    for (const auto& row : types) {
        EXPECT_EQ(AlarmTypeToText(row.code), QString::fromLatin1(row.text)) << std::hex << row.code;
    }
    const char* const levels[] = {"Critical", "Major", "Minor", "Warning", "Info"};
    // Levels 0 to 4 index the levels array directly; 5 and -1 sit just outside that range and must
    // give empty text.
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(AlarmLevelToText(level), QString::fromLatin1(levels[level]));
    }
    EXPECT_TRUE(AlarmLevelToText(5).isEmpty());
    EXPECT_TRUE(AlarmLevelToText(-1).isEmpty());
    // Only status 0 reads as not acknowledged; any other value, such as 7, counts as acknowledged.
    EXPECT_EQ(AlarmStatusToText(0), QStringLiteral("Not Acknowledged"));
    EXPECT_EQ(AlarmStatusToText(1), QStringLiteral("Acknowledged"));
    EXPECT_EQ(AlarmStatusToText(7), QStringLiteral("Acknowledged"));
}

TEST(AlarmTexts, TwoCallsInOneExpressionKeepTheirOwnTexts)
{
    // One shared buffer made both sides the text of the last call.
    const QString both = AlarmTypeToText(0x40001) + QLatin1Char('|') + AlarmTypeToText(0x10004);
    // The expected text holds two different names, so it fails if either call's result is altered
    // by the other call.
    EXPECT_EQ(both, QStringLiteral("Motion Detection|Device Online"));
    const QString levels = AlarmLevelToText(0) + QLatin1Char('|') + AlarmLevelToText(4);
    EXPECT_EQ(levels, QStringLiteral("Critical|Info"));
    const QString status = AlarmStatusToText(0) + QLatin1Char('|') + AlarmStatusToText(1);
    EXPECT_EQ(status, QStringLiteral("Not Acknowledged|Acknowledged"));
}

// A description of "-1" counts as absent, while an empty one still counts as present.
// AlarmDescriptionText, however, returns a null QString for an empty description and adds the
// "Switch:" prefix to any other text.
TEST(AlarmTexts, DescriptionRule)
{
    EXPECT_FALSE(AlarmHasDescription("-1"));
    EXPECT_TRUE(AlarmHasDescription(""));
    EXPECT_EQ(AlarmDescriptionText("AlarmRecordForm", ""), QString());
    EXPECT_EQ(AlarmDescriptionText("AlarmRecordForm", "Door"), QStringLiteral("Switch:Door"));
}

// Quoting applies only when a field holds a comma, a double quote, LF or CR; inner quotes are then
// doubled. A leading =, +, -, @ or tab gets a single quote in front. A tab alone does not force
// quoting, as in "\tx". The two rules combine, prefix first: "\rx" and "=a,b" get the apostrophe
// inside the surrounding quotes. A formula sign that does not start the field, as in "a=1", is
// left alone.
TEST(CsvLine, QuotesOnlyWhatNeedsItAndNeutralisesFormulas)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=a,b", "\"'=a,b\""},
        {"a=1", "a=1"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(CsvLine::Field(QString::fromLatin1(row.in)), QString::fromLatin1(row.out)) << row.in;
    }
    // Join passes each field through Field and separates them with commas. A null last field
    // leaves a trailing comma before the closing newline.
    EXPECT_EQ(CsvLine::Join({QStringLiteral("a"), QStringLiteral("b,c"), QString()}), QStringLiteral("a,\"b,c\",\n"));
}

// The nine columns come out in table order: type text, source, level text, time, status text,
// check user, check time, description and check description. Here type 0x40003 becomes "Alarm
// Input", level 1 becomes "Major" and checked 1 becomes "Acknowledged". A description of "-1"
// becomes an empty column 7.
TEST(AlarmExportFields, MinusOneIsWrittenEmptyAndTheRestAsTheTableShowsIt)
{
    CAlarmBean alarm;
    alarm.m_nAlarmType = 0x40003;
    alarm.m_strSource = "Gate";
    alarm.m_nAlarmLevel = 1;
    alarm.m_strTime = "2026-03-01 09:00:00";
    alarm.m_strDesc = "-1";
    alarm.m_nChecked = 1;
    alarm.m_strCheckUser = "admin";
    alarm.m_strCheckTime = "2026-03-01 09:05:00";
    alarm.m_strCheckDesc = "seen";
    EXPECT_EQ(AlarmExportThread::RecordFields(alarm),
              (QStringList{"Alarm Input", "Gate", "Major", "2026-03-01 09:00:00", "Acknowledged", "admin",
                           "2026-03-01 09:05:00", "", "seen"}));
    // Column 7 follows AlarmDescriptionText: a plain text gets "Switch:" in front, and an empty
    // one stays a null string.
    alarm.m_strDesc = "Door";
    EXPECT_EQ(AlarmExportThread::RecordFields(alarm).at(7), QStringLiteral("Switch:Door"));
    alarm.m_strDesc.clear();
    EXPECT_EQ(AlarmExportThread::RecordFields(alarm).at(7), QString());
}

// Columns are: records, page-size index, typed page text, then expected page count, clamped page,
// zero-based offset and rows to read. The rows show index 0 as 10 per page, 1 as 20 and 2 as 30.
// Worked: 45 records at 20 per page give 3 pages, and page 3 starts at offset 40 and reads 45 - 40
// = 5 rows. Empty, unreadable, zero or negative text falls to page 1, and any page past the last
// clamps to the last. With no records there is still one page, and the full page size is asked
// from offset 0.
TEST(AlarmPaging, PagesRowsAndTypedPages)
{
    const struct {
        unsigned int records;
        int perPageIndex;
        const char* typed;
        int pages;
        int page;
        int offset;
        int rows;
    } cases[] = {
        {0, 0, "1", 1, 1, 0, 10},    // no records: one page, ten rows asked from 0
        {45, 1, "3", 3, 3, 40, 5},   // the last page holds what is left
        {45, 1, "1", 3, 1, 0, 20},   //
        {45, 1, "0", 3, 1, 0, 20},   // typed 0
        {45, 1, "-1", 3, 1, 0, 20},  // typed -1
        {45, 1, "", 3, 1, 0, 20},    // an empty edit
        {45, 1, "99", 3, 3, 40, 5},  // beyond the last page
        {45, 1, "x", 3, 1, 0, 20},   // unreadable
        {60, 2, "2", 2, 2, 30, 30},  // 30 per page, exactly full
        {40, 0, "4", 4, 4, 30, 10},  //
        {30, 1, "4", 2, 2, 20, 10},  // a page from before a smaller result
    };
    for (const auto& row : cases) {
        AlarmPaging paging;
        paging.recordCount = row.records;
        paging.perPageIndex = row.perPageIndex;
        // Offset and RowsToRead are checked with the clamped page, not with the typed text.
        const int page = paging.ClampPage(QString::fromLatin1(row.typed));
        EXPECT_EQ(paging.PageCount(), row.pages) << row.records << " " << row.typed;
        EXPECT_EQ(page, row.page) << row.records << " " << row.typed;
        EXPECT_EQ(paging.Offset(page), row.offset) << row.records << " " << row.typed;
        EXPECT_EQ(paging.RowsToRead(page), row.rows) << row.records << " " << row.typed;
    }
}

// The period runs from 10:00 on 2026-03-01 to 10:00 the next day. The other fields keep their
// defaults, which the tests below expect to add no part to the condition.
AlarmHistoryFilter Filter()
{
    AlarmHistoryFilter filter;
    filter.start = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    filter.end = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    return filter;
}

// The output is seeded with "unchanged", so a filter with no active part shows whether
// BuildCondition really overwrote it with an empty text. A result other than kOk is recorded as a
// failure, but the text is still returned.
QString Condition(const AlarmHistoryFilter& filter)
{
    QString condition = QStringLiteral("unchanged");
    EXPECT_EQ(filter.BuildCondition(condition), AlarmHistoryFilter::kOk);
    return condition;
}

TEST(AlarmHistoryFilter, EachFilterAndTwoTogether)
{
    AlarmHistoryFilter none = Filter();
    none.levelIndex = 3;  // off: no part
    EXPECT_EQ(Condition(none), QString());

    AlarmHistoryFilter name = Filter();
    name.devNameOn = true;
    name.devName = QStringLiteral("Gate");
    EXPECT_EQ(Condition(name), QStringLiteral("fl_alarm_src LIKE '%Gate%'"));

    AlarmHistoryFilter level = Filter();
    level.levelOn = true;
    level.levelIndex = 1;
    EXPECT_EQ(Condition(level), QStringLiteral("fl_alarm_level= 1 "));
    level.levelIndex = -1;  // on without a choice: no part
    EXPECT_EQ(Condition(level), QString());

    AlarmHistoryFilter type = Filter();
    type.typeOn = true;
    // TypeCodeOfIndex numbers the codes consecutively within each group: indexes 0 to 4 give
    // 0x10001 to 0x10005, 5 to 10 give 0x20001 to 0x20006, 11 to 19 give 0x40001 to 0x40009, and
    // 20 to 22 give 0x80001 to 0x80003. So 12 is 0x40002 and 21 is 0x80002. The condition writes
    // the code in decimal.
    type.typeIndex = 12;
    EXPECT_EQ(Condition(type), QStringLiteral("fl_alarm_type= %1 ").arg(0x40002));
    type.typeIndex = 21;
    EXPECT_EQ(Condition(type), QStringLiteral("fl_alarm_type= %1 ").arg(0x80002));
    const int expected[] = {0x10001, 0x10005, 0x20001, 0x20006, 0x40001, 0x40009, 0x80001, 0x80003};
    const int indexes[] = {0, 4, 5, 10, 11, 19, 20, 22};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(AlarmHistoryFilter::TypeCodeOfIndex(indexes[i]), expected[i]);
    }

    AlarmHistoryFilter status = Filter();
    status.statusOn = true;
    status.statusIndex = 1;
    EXPECT_EQ(Condition(status), QStringLiteral("fl_alarm_checked= 1 "));
    // The status index is written directly as the checked value, so index 0 still produces a part,
    // unlike level -1.
    status.statusIndex = 0;
    EXPECT_EQ(Condition(status), QStringLiteral("fl_alarm_checked= 0 "));

    AlarmHistoryFilter user = Filter();
    user.userOn = true;
    user.userIndex = 2;
    user.user = QStringLiteral("operator");
    // The condition compares against the user text, not the index. Index -1 with an empty text
    // produces no part.
    EXPECT_EQ(Condition(user), QStringLiteral("fl_alarm_checkuser = 'operator' "));
    user.userIndex = -1;  // on without a choice: no part
    user.user.clear();
    EXPECT_EQ(Condition(user), QString());

    AlarmHistoryFilter recorded = Filter();
    recorded.recordedOn = true;
    recorded.recordedIndex = 0;
    // The recorded index is inverted: index 0 asks for fl_alarm_recorded 1, and index 1 asks for
    // 0.
    EXPECT_EQ(Condition(recorded), QStringLiteral("fl_alarm_recorded= 1 "));
    recorded.recordedIndex = 1;
    EXPECT_EQ(Condition(recorded), QStringLiteral("fl_alarm_recorded= 0 "));

    AlarmHistoryFilter two = Filter();
    two.devNameOn = true;
    two.devName = QStringLiteral("Gate");
    two.levelOn = true;
    two.levelIndex = 0;
    // The LIKE part has no trailing space, unlike the other parts, so the joined text reads
    // "'%Gate%'AND" with nothing before AND.
    EXPECT_EQ(Condition(two), QStringLiteral("fl_alarm_src LIKE '%Gate%'AND fl_alarm_level= 0 "));
}

// Single quotes are doubled, while a double quote, a semicolon and comment dashes stay as typed
// inside the literal. The LIKE wildcards _ and % get a backslash, and only then is an ESCAPE
// clause added. A name without wildcards gets no ESCAPE clause.
TEST(AlarmHistoryFilter, TypedTextStaysALiteral)
{
    const struct {
        const char* typed;
        const char* condition;
    } cases[] = {
        {"a'b\"; --", "fl_alarm_src LIKE '%a''b\"; --%'"},
        {"IPC_1", "fl_alarm_src LIKE '%IPC\\_1%' ESCAPE '\\'"},
        {"100%", "fl_alarm_src LIKE '%100\\%%' ESCAPE '\\'"},
    };
    for (const auto& row : cases) {
        AlarmHistoryFilter filter = Filter();
        filter.devNameOn = true;
        filter.devName = QString::fromLatin1(row.typed);
        EXPECT_EQ(Condition(filter), QString::fromLatin1(row.condition)) << row.typed;
    }
    AlarmHistoryFilter user = Filter();
    user.userOn = true;
    user.userIndex = 0;
    user.user = QStringLiteral("o'hara");
    // The user part uses = rather than LIKE, so only quote doubling applies.
    EXPECT_EQ(Condition(user), QStringLiteral("fl_alarm_checkuser = 'o''hara' "));
}

// The period's local times go out as UTC texts, here in a zone five hours behind UTC.
TEST(AlarmHistoryFilter, PeriodInAZoneAwayFromUtc)
{
    // EST5 is a POSIX zone fixed five hours behind UTC with no summer time; tzset makes the C
    // runtime read the new TZ.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "EST5");
    tzset();
    AlarmHistoryFilter filter = Filter();
    filter.timeOn = true;
    const QString condition = Condition(filter);
    // TZ is restored before the check so later tests run in the previous zone. A null saved value
    // means TZ was unset, so it is removed rather than set empty.
    if (before.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", before);
    }
    tzset();
    // 10:00 local in EST5 is 15:00 UTC, and both ends of BETWEEN shift the same way.
    EXPECT_EQ(condition, QStringLiteral("fl_alarm_time BETWEEN '2026-03-01 15:00:00' AND '2026-03-02 15:00:00' "));
}

// Check rejects an end equal to or before the start only while timeOn is set; turning the period
// off makes the same times acceptable.
TEST(AlarmHistoryFilter, PeriodMustStartBeforeItEnds)
{
    AlarmHistoryFilter filter = Filter();
    filter.timeOn = true;
    EXPECT_EQ(filter.Check(), AlarmHistoryFilter::kOk);
    filter.end = filter.start;
    EXPECT_EQ(filter.Check(), AlarmHistoryFilter::kErrTimeOrder);
    filter.end = filter.start.addSecs(-60);
    EXPECT_EQ(filter.Check(), AlarmHistoryFilter::kErrTimeOrder);
    filter.timeOn = false;
    EXPECT_EQ(filter.Check(), AlarmHistoryFilter::kOk);
}

}  // namespace
