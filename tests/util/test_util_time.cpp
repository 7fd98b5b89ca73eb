/*
 * Checks the time helpers of CCommonUtil: time stamps, conversion of stored UTC texts to local
 * texts and back, second counts, zone offsets and calendar arithmetic. A table of POSIX TZ zones
 * with known conversions, including the European and US daylight-saving changes, drives fixture
 * tests that are skipped unless TZ names one of those zones, so the suite is run once per zone.
 * Other tests set TZ themselves and restore it afterwards. Several compare the helpers with Qt's
 * date handling over long ranges.
 */
#include "util/api_util.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Which way a conversion case is checked: a time in a daylight-saving gap or overlap has no
// round trip.
enum Way { kBoth, kToLocalOnly, kToUtcOnly };

// Two texts of one moment, "yyyy-MM-dd HH:mm:ss", in UTC and in the zone's local time.
struct Conversion {
    const char* utc;
    const char* local;
    Way way;
};

// The daylight-saving rule a zone follows.
enum Summer { kNoSummer, kEuropean, kUnitedStates };

// standardHours is the standard offset truncated to whole hours, so IST-5:30 gives 5 and NST3:30
// gives -3.
struct Zone {
    const char* tz;
    int standardHours;
    Summer summer;
    std::vector<Conversion> conversions;
};

const std::vector<Zone>& Zones()
{
    // POSIX rule strings give the offset with the sign reversed: CST-8 is eight hours ahead, so
    // 00:00 UTC is 08:00 local. In a repeated hour a local text reads as the first, summer pass,
    // so the second-pass case is checked to local only. A skipped local time reads with the winter
    // offset, so it is checked to UTC only.
    static const std::vector<Zone> zones = {
        {"UTC0",
         0,
         kNoSummer,
         {{"2020-01-01 00:00:00", "2020-01-01 00:00:00", kBoth},
          {"2024-07-01 12:34:56", "2024-07-01 12:34:56", kBoth}}},
        {"CST-8",
         8,
         kNoSummer,
         {{"2020-01-01 00:00:00", "2020-01-01 08:00:00", kBoth},
          {"2024-12-31 20:30:00", "2025-01-01 04:30:00", kBoth}}},
        {"IST-5:30",
         5,
         kNoSummer,
         {{"2020-01-01 00:00:00", "2020-01-01 05:30:00", kBoth},
          {"2024-02-28 18:45:00", "2024-02-29 00:15:00", kBoth}}},
        {"NST3:30",
         -3,
         kNoSummer,
         {{"2020-01-01 00:00:00", "2019-12-31 20:30:00", kBoth},
          {"2024-03-01 02:00:00", "2024-02-29 22:30:00", kBoth}}},
        {"CET-1CEST,M3.5.0,M10.5.0/3",
         1,
         kEuropean,
         {
             {"2020-01-01 00:00:00", "2020-01-01 01:00:00", kBoth},
             {"2020-07-01 00:00:00", "2020-07-01 02:00:00", kBoth},
             // Last Sunday of March: 02:00 local becomes 03:00.
             {"2024-03-31 00:59:59", "2024-03-31 01:59:59", kBoth},
             {"2024-03-31 01:00:00", "2024-03-31 03:00:00", kBoth},
             {"2024-03-31 01:30:00", "2024-03-31 02:30:00", kToUtcOnly},  // read with the winter offset
             // Last Sunday of October: 03:00 local becomes 02:00 again.
             {"2024-10-27 00:59:59", "2024-10-27 02:59:59", kBoth},
             {"2024-10-27 01:00:00", "2024-10-27 02:00:00", kToLocalOnly},
             {"2024-10-27 00:30:00", "2024-10-27 02:30:00", kToUtcOnly},  // the first, summer, pass
             {"2024-10-27 02:00:00", "2024-10-27 03:00:00", kBoth},
         }},
        {"EST5EDT4,M3.2.0,M11.1.0",
         -5,
         kUnitedStates,
         {
             {"2020-01-01 00:00:00", "2019-12-31 19:00:00", kBoth},
             {"2020-07-01 00:00:00", "2020-06-30 20:00:00", kBoth},
             // Second Sunday of March: 02:00 local becomes 03:00.
             {"2024-03-10 06:59:59", "2024-03-10 01:59:59", kBoth},
             {"2024-03-10 07:00:00", "2024-03-10 03:00:00", kBoth},
             {"2024-03-10 07:30:00", "2024-03-10 02:30:00", kToUtcOnly},  // read with the winter offset
             // First Sunday of November: 02:00 local becomes 01:00 again.
             {"2024-11-03 05:59:59", "2024-11-03 01:59:59", kBoth},
             {"2024-11-03 06:00:00", "2024-11-03 01:00:00", kToLocalOnly},
             {"2024-11-03 05:30:00", "2024-11-03 01:30:00", kToUtcOnly},  // the first, summer, pass
             {"2024-11-03 07:00:00", "2024-11-03 02:00:00", kBoth},
         }},
    };
    return zones;
}

// The zone this run was started with; null when TZ names none of the table.
const Zone* CurrentZone()
{
    // An unset TZ gives null and therefore no zone.
    const char* tz = std::getenv("TZ");
    for (const Zone& zone : Zones()) {
        // The comparison is exact, so TZ must be spelled as in the table.
        if (tz != nullptr && std::strcmp(tz, zone.tz) == 0) {
            return &zone;
        }
    }
    return nullptr;
}

int SecondsOfUtc(const char* utc)
{
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(utc), "yyyy-MM-dd HH:mm:ss");
    // fromString gives a local-time value, so its date and time are rebuilt as UTC before counting
    // seconds.
    return static_cast<int>(QDateTime(moment.date(), moment.time(), Qt::UTC).toSecsSinceEpoch());
}

// Prints the fields in the stored-text shape so they compare directly with a Conversion's local
// text.
std::string FieldsText(const tagVyTime& time)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

// Sentinel values in the day-of-week and milliseconds fields, so tests can show a conversion
// leaves those two fields untouched.
tagVyTime Marked()
{
    tagVyTime time{};
    time.wDayOfWeek = 0xBEEF;
    time.wMilliseconds = 0xCAFE;
    return time;
}

// Both European changes happen at 01:00 UTC on the last Sunday. The walk goes back from the
// month's last day.
QDateTime LastSundayAtOneUtc(int year, int month)
{
    QDate day(year, month, QDate(year, month, 1).daysInMonth());
    while (day.dayOfWeek() != Qt::Sunday) {
        day = day.addDays(-1);
    }
    return QDateTime(day, QTime(1, 0), Qt::UTC);
}

// The n-th Sunday (1-based) of a month at the given UTC hour.
QDateTime NthSundayUtc(int year, int month, int n, int hour)
{
    // For n = 2 in March 2024, the first Sunday is 3 March, and seven days on gives 10 March, the
    // change in the table.
    QDate day(year, month, 1);
    while (day.dayOfWeek() != Qt::Sunday) {
        day = day.addDays(1);
    }
    return QDateTime(day.addDays(7 * (n - 1)), QTime(hour, 0), Qt::UTC);
}

// Whether the zone's daylight saving is in force at a moment.
bool SummerAt(Summer rule, const QDateTime& utc)
{
    const int year = utc.date().year();
    switch (rule) {
        case kEuropean:
            // Half-open: summer from the spring change up to, but not including, the autumn
            // change.
            return utc >= LastSundayAtOneUtc(year, 3) && utc < LastSundayAtOneUtc(year, 10);
        case kUnitedStates:
            // 02:00 local: 07:00 UTC in standard time, 06:00 UTC in daylight saving time.
            return utc >= NthSundayUtc(year, 3, 2, 7) && utc < NthSundayUtc(year, 11, 1, 6);
        default:
            // Zones without a rule are never in daylight saving.
            return false;
    }
}

class UtilTimeZone : public testing::Test
{
protected:
    // Every test of the fixture needs a table zone, because its expectations come from that zone's
    // entry.
    void SetUp() override
    {
        m_pZone = CurrentZone();
        if (m_pZone == nullptr) {
            GTEST_SKIP() << "TZ names no zone of the table";
        }
    }

    const Zone* m_pZone = nullptr;
};

}  // namespace

TEST(UtilTimeStamp, AppendsTheFormattedLocalTime)
{
    std::string out = "prefix ";
    // The appended stamp has 23 characters (date, time, three-digit milliseconds) after the 7 of
    // the prefix, which stays.
    CCommonUtil::AppendTimeString("%04d-%02d-%02d %02d:%02d:%02d.%03d", out);
    EXPECT_EQ(out.size(), 7u + 23u);

    std::string stamp;
    // A moment of 0 stands for now here; the 14 digits hold no separators.
    CCommonUtil::AppendTimeString(0, "%04d%02d%02d%02d%02d%02d", stamp);
    EXPECT_EQ(stamp.size(), 14u);

    std::string untouched = "x";
    // A null format appends nothing with either overload.
    CCommonUtil::AppendTimeString(nullptr, untouched);
    CCommonUtil::AppendTimeString(0, nullptr, untouched);
    EXPECT_EQ(untouched, "x");

    std::string longStamp;  // cut at 62 characters
    CCommonUtil::AppendTimeString(std::string(80, 'a').c_str(), longStamp);
    EXPECT_EQ(longStamp.size(), 62u);
}

TEST_F(UtilTimeZone, StoredUtcTextsAndLocalTextsConvertBothWays)
{
    // Each case is checked in the directions its way allows. TimeStringToSecCount reads the local
    // text into the UTC moment's second count.
    for (const Conversion& c : m_pZone->conversions) {
        SCOPED_TRACE(std::string(c.utc) + " / " + c.local);
        if (c.way != kToUtcOnly) {
            EXPECT_EQ(CCommonUtil::AscSysTime2LocalTime(c.utc), c.local);
        }
        if (c.way != kToLocalOnly) {
            EXPECT_EQ(CCommonUtil::AscLocalTime2SysTime(c.local), c.utc);
            EXPECT_EQ(CCommonUtil::TimeStringToSecCount(c.local), SecondsOfUtc(c.utc));
        }
    }
}

TEST_F(UtilTimeZone, ABatchOfStoredUtcTextsConvertsEachAsItWouldAlone)
{
    std::vector<std::string> texts;
    std::vector<std::string> expected;
    for (const Conversion& c : m_pZone->conversions) {
        if (c.way != kToUtcOnly) {
            texts.push_back(c.utc);
            expected.push_back(c.local);
        }
    }
    // Month 13 cannot be read, so the batch empties that text rather than leaving it.
    texts.push_back("2024-13-01 00:00:00");  // unreadable: emptied
    expected.push_back("");
    std::vector<std::string*> batch;
    for (std::string& text : texts) {
        batch.push_back(&text);
    }
    // The null pointer exists only in the batch, so texts and expected stay aligned and the null
    // entry is skipped.
    batch.insert(batch.begin() + 1, nullptr);  // skipped

    CCommonUtil::AscSysTimes2LocalTimes(batch);
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], expected[i]) << i;
    }
}

TEST_F(UtilTimeZone, ABatchAgreesWithSingleConversionsAroundEveryChangeOfOffset)
{
    // Every 15 minutes over two years (both changes of each year, to the second around them), the
    // ends of the converted range and texts the batch must hand to the single conversion.
    std::vector<std::string> texts;
    // 96 quarter-hours a day over 2 × 366 days covers 2023 and 2024. Every change of offset falls
    // on a whole UTC hour, so adding the second before each hour brackets every change to the
    // second.
    const QDateTime start(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    for (qint64 step = 0; step < 2 * 366 * 96; ++step) {
        const QDateTime moment = start.addSecs(step * 900);
        texts.push_back(moment.toString("yyyy-MM-dd HH:mm:ss").toStdString());
        if (moment.time().minute() == 0) {
            texts.push_back(moment.addSecs(-1).toString("yyyy-MM-dd HH:mm:ss").toStdString());
        }
    }
    // Edge texts: before 1970, around the 2038 signed limit, beyond it, a real and a false leap
    // day, malformed shapes, blank and the extreme years.
    for (const char* text : {"1969-12-31 23:59:59", "1970-01-01 00:00:00", "1900-06-01 12:00:00", "2037-12-31 23:59:59",
                             "2038-01-19 03:14:08", "2100-07-01 12:00:00", "2024-02-29 12:00:00", "2023-02-29 12:00:00",
                             "2024-1-5 10:00:00", "2024-01-05T10:00:00", "2024-01-05 24:00:00", "2024-01-05 10:00:60",
                             " 2024-01-05 10:00:00", "", "garbage", "0000-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        texts.push_back(text);
    }
    // The batch converts copies in place, while each single conversion reads the untouched
    // original.
    std::vector<std::string> batch = texts;
    std::vector<std::string*> pointers;
    for (std::string& text : batch) {
        pointers.push_back(&text);
    }
    CCommonUtil::AscSysTimes2LocalTimes(pointers);
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(batch[i], CCommonUtil::AscSysTime2LocalTime(texts[i].c_str())) << texts[i];
    }
}

TEST_F(UtilTimeZone, TextsOfAMomentShowItsLocalTime)
{
    for (const Conversion& c : m_pZone->conversions) {
        if (c.way == kToUtcOnly) {
            continue;
        }
        SCOPED_TRACE(c.utc);
        const int t = SecondsOfUtc(c.utc);
        const std::string local = c.local;
        EXPECT_EQ(CCommonUtil::GetSystemTimeString(t), c.utc);
        EXPECT_EQ(CCommonUtil::GetLocalTimeString(t), local);
        // Character 11 on is the time: five characters give HH:mm.
        EXPECT_EQ(CCommonUtil::GetLocalTimeString2(t), local.substr(11, 5));
        EXPECT_EQ(CCommonUtil::GetLocalTimeString3(t), local.substr(11));
        // Month and day of the local text joined by '/' before the time.
        EXPECT_EQ(CCommonUtil::GetLocalTimeString4(t),
                  local.substr(5, 2) + "/" + local.substr(8, 2) + " " + local.substr(11));

        tagVyTime fields = Marked();
        CCommonUtil::ConvertTimeTToSystemTime(0, t, fields);
        EXPECT_EQ(FieldsText(fields), local);
        fields = Marked();
        // With -2 hours and t + 7200, the fields are those of t + 7200 - 2 × 3600 = t.
        CCommonUtil::ConvertTimeTToSystemTime(-2, t + 2 * 3600, fields);  // the hours shift t
        EXPECT_EQ(FieldsText(fields), local);
        // Only date and time fields are written; the sentinels survive.
        EXPECT_EQ(fields.wDayOfWeek, 0xBEEF);
        EXPECT_EQ(fields.wMilliseconds, 0xCAFE);
    }
}

TEST_F(UtilTimeZone, ZoneIsTheStandardOffsetAndDstIsReportedApart)
{
    // GetTimeZone gives the standard offset in whole hours, even in summer.
    EXPECT_EQ(CCommonUtil::GetTimeZone(), m_pZone->standardHours);

    // GetDST is 1 exactly while the table's rule puts the current moment in summer.
    EXPECT_EQ(CCommonUtil::GetDST(), SummerAt(m_pZone->summer, QDateTime::currentDateTimeUtc()) ? 1 : 0);
}

// Whatever the date, one of a northern and a southern rule is in daylight saving time, so the
// standard offset is also found while daylight saving is in force. TZ is put back afterwards.
TEST(UtilTime, StandardOffsetWhileDaylightSavingIsInForce)
{
    const QByteArray saved = qgetenv("TZ");
    // Whether TZ was set is kept apart from its value, since restoring an unset TZ means removing
    // it.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const struct {
        const char* tz;
        int standardHours;
    } zones[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 10},
        {"XXX3YYY,J1/0,J365/25", -3},  // daylight saving all year
    };
    int inForce = 0;
    for (const auto& zone : zones) {
        qputenv("TZ", zone.tz);
        EXPECT_EQ(CCommonUtil::GetTimeZone(), zone.standardHours) << zone.tz;
        inForce += CCommonUtil::GetDST();
    }
    // The all-year zone counts once, and whichever of the northern and southern zones is in summer
    // counts again.
    EXPECT_GE(inForce, 2);
    if (hadTz) {
        qputenv("TZ", saved);
    } else {
        qunsetenv("TZ");
    }
}

TEST(UtilTime, CurrentTimeForZeroAndUnsignedSecondsOtherwise)
{
    const struct {
        int t;
        const char* utc;
    } cases[] = {
        {1, "1970-01-01 00:00:01"},         {86400, "1970-01-02 00:00:00"}, {INT32_MAX, "2038-01-19 03:14:07"},
        {INT32_MIN, "2038-01-19 03:14:08"}, {-2, "2106-02-07 06:28:14"},
    };
    // The int is read as unsigned: INT32_MIN is 2^31 seconds, 2038-01-19 03:14:08, and -2 is 2^32
    // - 2, 2106-02-07 06:28:14.
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::GetSystemTimeString(c.t), c.utc) << c.t;
    }

    const QString pattern = "yyyy-MM-dd HH:mm:ss";
    const QDateTime local = QDateTime::fromString(QString::fromStdString(CCommonUtil::GetLocalTimeString(0)), pattern);
    // An argument of 0 means now; five seconds allow for a slow run.
    EXPECT_LE(std::abs(local.secsTo(QDateTime::currentDateTime())), 5);
    QDateTime utc = QDateTime::fromString(QString::fromStdString(CCommonUtil::GetSystemTimeString(0)), pattern);
    // fromString gives local time, so the UTC text is marked as UTC before comparing with the UTC
    // clock.
    utc.setTimeSpec(Qt::UTC);
    EXPECT_LE(std::abs(utc.secsTo(QDateTime::currentDateTimeUtc())), 5);

    tagVyTime fields = Marked();
    CCommonUtil::ConvertTimeTToSystemTime(0, 0, fields);
    // A zero moment gives the current date.
    EXPECT_GE(fields.wYear, 2024);
}

TEST(UtilTime, UnreadableTextsGiveEmptyTextsOrMinusOne)
{
    const char* texts[] = {nullptr,
                           "",
                           "yesterday",
                           "2024-02-30 00:00:00",
                           "2024-01-01 24:00:00",
                           "2024-01-01T00:00:00",
                           "2024-01-01",
                           "2024-01-01 00:00:00 x",
                           "2024-13-01 00:00:00"};
    for (const char* text : texts) {
        SCOPED_TRACE(text != nullptr ? text : "(null)");
        EXPECT_EQ(CCommonUtil::AscLocalTime2SysTime(text), "");
        EXPECT_EQ(CCommonUtil::AscSysTime2LocalTime(text), "");
        EXPECT_EQ(CCommonUtil::TimeStringToSecCount(text), -1);
    }
    // Moments outside the unsigned 32-bit count, whatever the zone.
    EXPECT_EQ(CCommonUtil::TimeStringToSecCount("1969-12-31 0:0:0"), -1);
    // The unsigned count ends at 2^32 - 1, 2106-02-07 06:28:15, so the next day is out of range.
    EXPECT_EQ(CCommonUtil::TimeStringToSecCount("2106-02-08 0:0:0"), -1);
    // One-digit fields are read like two-digit ones.
    EXPECT_EQ(CCommonUtil::TimeStringToSecCount("2024-3-5 7:8:9"),
              CCommonUtil::TimeStringToSecCount("2024-03-05 07:08:09"));
    EXPECT_NE(CCommonUtil::TimeStringToSecCount("2024-3-5 7:8:9"), -1);
}

// A stored time is exactly "yyyy-MM-dd HH:mm:ss" of a moment that exists; the UTC text of a count
// of seconds takes 0 as 1970, not as now.
TEST(UtilTime, StoredTimeTextsHaveOneShape)
{
    // IsUtcTimeText accepts only two-digit fields, a space separator and a date and time that
    // exist: no 24:00, no minute 60, nothing before or after.
    const struct {
        const char* text;
        bool stored;
    } cases[] = {
        {"2024-02-29 23:59:59", true},
        {"1970-01-01 00:00:00", true},
        {"2023-02-29 00:00:00", false},
        {"2024-04-31 00:00:00", false},
        {"2024-01-01 24:00:00", false},
        {"2024-01-01 23:60:00", false},
        {"2024-1-1 0:0:0", false},
        {"2024-01-01T00:00:00", false},
        {" 2024-01-01 00:00:00", false},
        {"2024-01-01 00:00:00.000", false},
        {"", false},
        {"garbage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::IsUtcTimeText(c.text), c.stored) << c.text;
    }
    EXPECT_EQ(CCommonUtil::UtcTimeText(0), "1970-01-01 00:00:00");
    // 4102444800 seconds is 2100-01-01, past both the signed and the unsigned 32-bit range. Here 0
    // gives the epoch, unlike GetSystemTimeString.
    EXPECT_EQ(CCommonUtil::UtcTimeText(4102444800LL), "2100-01-01 00:00:00");
}

TEST(UtilTime, ClockTextsAndSecondCounts)
{
    // Fields are hours, minutes and seconds in that order, not range-checked: "30:90:90" is 108000
    // + 5400 + 90 = 113490. "5" is five hours, reading stops at an unreadable field ("1:x:3" gives
    // 3600), and text after the seconds is ignored.
    const struct {
        const char* text;
        int seconds;
    } toSeconds[] = {
        {"01:02:03", 3723}, {"5", 18000},   {"", 0},    {"30:90:90", 113490}, {"1:2", 3720},
        {"1:x:3", 3600},    {"0:0:-1", -1}, {"abc", 0}, {"2:30:00 PM", 9000},
    };
    for (const auto& c : toSeconds) {
        EXPECT_EQ(CCommonUtil::TimeStringToSecCount2(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(CCommonUtil::TimeStringToSecCount2(nullptr), 0);

    // SecCountToString2 returns 1 and does not wrap hours at 24: 360000 seconds is "100:00:00".
    const struct {
        int seconds;
        const char* text;
    } toText[] = {{3723, "01:02:03"}, {360000, "100:00:00"}, {0, "00:00:00"}, {86399, "23:59:59"}};
    for (const auto& c : toText) {
        std::string out = "old";
        EXPECT_EQ(CCommonUtil::SecCountToString2(c.seconds, out), 1);
        EXPECT_EQ(out, c.text);
    }
}

TEST(UtilTime, DeviceZoneValuesInMinutes)
{
    // Values from -12 to 13 are hours times 60. Others are divided by 100 as fractional hours and
    // truncated toward zero: 530 gives 5.30 × 60 = 318, and -13 gives -7.
    const struct {
        int zone;
        int minutes;
    } cases[] = {{-12, -720}, {13, 780}, {0, 0}, {8, 480}, {14, 8}, {-13, -7}, {800, 480}, {530, 318}, {-330, -198}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::GetTimeZoneBias(c.zone), c.minutes) << c.zone;
    }
}

TEST(UtilTime, ZoneTimeIsUtcNowShifted)
{
    for (const int hours : {0, 8, -5, 13}) {
        SCOPED_TRACE(hours);
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(hours * 3600);
        tagVyTime fields = Marked();
        CCommonUtil::GetTimeZoneTime(hours, &fields);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(hours * 3600);
        const QDateTime got(QDate(fields.wYear, fields.wMonth, fields.wDay),
                            QTime(fields.wHour, fields.wMinute, fields.wSecond), Qt::UTC);
        // The fields hold whole seconds, so the lower bound drops the milliseconds of the earlier
        // reading.
        EXPECT_GE(got, before.addMSecs(-before.time().msec()));
        EXPECT_LE(got, after);
        EXPECT_EQ(fields.wDayOfWeek, 0xBEEF);
        EXPECT_EQ(fields.wMilliseconds, 0xCAFE);
    }
    // A null output is accepted without writing anything.
    CCommonUtil::GetTimeZoneTime(0, nullptr);
}

TEST(UtilCalendar, WeekdaysAndMonthLengths)
{
    const struct {
        // The weekday counts from Sunday as 0: 2024-01-01 is a Monday, 1.
        int year, month, day, weekday;
    } weekdays[] = {{2024, 1, 1, 1}, {1970, 1, 1, 4}, {2000, 2, 29, 2}, {2024, 3, 31, 0}, {2023, 12, 30, 6}};
    for (const auto& c : weekdays) {
        EXPECT_EQ(CCommonUtil::KimLarsson(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
    }
    const struct {
        // Months outside 1 to 12 give 30. The Gregorian leap rule makes 2000 a leap year and 1900
        // not.
        int year, month, days;
    } lengths[] = {{2000, 2, 29}, {1900, 2, 28},  {2024, 2, 29}, {2023, 2, 28},  {2023, 13, 30},
                   {2023, 0, 30}, {2023, -1, 30}, {2023, 4, 30}, {2023, 12, 31}, {2023, 8, 31}};
    for (const auto& c : lengths) {
        EXPECT_EQ(CCommonUtil::GetDaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }

    // Every day of two centuries against the framework's calendar.
    for (QDate day(1900, 1, 1); day.year() < 2100; day = day.addDays(1)) {
        // Qt numbers Monday 1 to Sunday 7, so % 7 maps Sunday onto 0.
        ASSERT_EQ(CCommonUtil::KimLarsson(day.year(), day.month(), day.day()), day.dayOfWeek() % 7)
            << day.toString(Qt::ISODate).toStdString();
        if (day.day() == 1) {
            ASSERT_EQ(CCommonUtil::GetDaysOfMonth(day.year(), day.month()), day.daysInMonth())
                << day.toString(Qt::ISODate).toStdString();
        }
    }
}

// The zone is read once and kept: a change of TZ between two conversions must still be followed at
// once, both by stored times (daylight-saving changes included) and by the current time's stamp.
// Every zone of the table in turn, then the zone the run was started with again.
TEST(UtilTime, ConversionsFollowAChangeOfZone)
{
    const QByteArray saved = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // Checks single conversions, a batch and a fresh stamp against one zone, all read right after
    // TZ changed.
    const auto check = [](const Zone& zone) {
        std::vector<std::string> texts;
        for (const Conversion& c : zone.conversions) {
            if (c.way != kToUtcOnly) {
                EXPECT_EQ(CCommonUtil::AscSysTime2LocalTime(c.utc), c.local) << zone.tz << " " << c.utc;
                texts.push_back(c.utc);
            }
        }
        std::vector<std::string*> batch;
        for (std::string& text : texts) {
            batch.push_back(&text);
        }
        CCommonUtil::AscSysTimes2LocalTimes(batch);
        size_t n = 0;
        for (const Conversion& c : zone.conversions) {
            if (c.way != kToUtcOnly) {
                EXPECT_EQ(texts[n++], c.local) << zone.tz << " " << c.utc;
            }
        }
        // The stamp of now against Qt's own reading of the zone, a second apart at most.
        std::string stamp;
        // A stamp of now in the zone just set, compared with Qt's local reading below.
        CCommonUtil::AppendTimeString("%04d-%02d-%02d %02d:%02d:%02d", stamp);
        const QDateTime local = QDateTime::fromString(QString::fromStdString(stamp), "yyyy-MM-dd HH:mm:ss");
        EXPECT_LE(std::abs(local.secsTo(QDateTime::currentDateTime())), 1) << zone.tz << " " << stamp;
    };
    for (const Zone& zone : Zones()) {
        qputenv("TZ", zone.tz);
        check(zone);
    }
    if (hadTz) {
        qputenv("TZ", saved);
    } else {
        qunsetenv("TZ");
    }
    // Back in the starting zone, which is checked only when it is in the table.
    if (const Zone* zone = CurrentZone()) {
        check(*zone);
    }
}

// The texts are written from the moment's fields: the same as Qt's formatting of that moment, in
// this run's zone, over the whole unsigned range (Qt's rules of 2037 for later local times).
TEST(UtilTime, TextsOfMomentsReadAsQtFormatsThem)
{
    // 3 days, 37 minutes and 11 seconds is no multiple of an hour or a day, so the roughly 16,400
    // samples fall at varied times of day.
    const qint64 step = 3 * 86400 + 37 * 60 + 11;
    for (qint64 seconds = 1; seconds <= 0xFFFFFFFFLL; seconds += step) {
        // Counts above INT32_MAX arrive as negative ints, which the helpers read as unsigned.
        const int t = static_cast<int>(static_cast<unsigned int>(seconds));
        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
        ASSERT_EQ(CCommonUtil::GetSystemTimeString(t),
                  QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString("yyyy-MM-dd HH:mm:ss").toStdString());
        ASSERT_EQ(CCommonUtil::GetLocalTimeString(t), local.toString("yyyy-MM-dd HH:mm:ss").toStdString());
        ASSERT_EQ(CCommonUtil::GetLocalTimeString2(t), local.toString("HH:mm").toStdString());
        ASSERT_EQ(CCommonUtil::GetLocalTimeString3(t), local.toString("HH:mm:ss").toStdString());
        ASSERT_EQ(CCommonUtil::GetLocalTimeString4(t), local.toString("MM/dd HH:mm:ss").toStdString());
    }
}
