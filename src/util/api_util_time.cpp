#include "util/api_util.h"

#include "common/api_log.h"
#include "util/api_util_zone.h"

#include <QCalendar>
#include <QDateTime>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kLastTimeT = 0xFFFFFFFELL;    // 0xFFFFFFFF would read as the failure value -1
constexpr qint64 kLastLocalRule = 2145916799;  // 2037-12-31 23:59:59 UTC

// Qt 5 makes the calendar behind its date parsers and date texts on first use without a lock:
// threads that get there together may get an empty text or a calendar being torn down. It is made
// once here: when the library is loaded, before any thread runs, and again (the same once) for a
// caller that reaches the parsers below first. Texts are written without Qt's formatting.
void PrepareCalendar()
{
    static const bool prepared = [] {
        const QCalendar gregorian;
        return gregorian.isValid();
    }();
    Q_UNUSED(prepared)
}

[[maybe_unused]] const bool kCalendarAtLoad = (PrepareCalendar(), true);

// The shapes of the time texts, written from the fields of a moment.
enum class Shape { kFull, kHourMinute, kClock, kMonthDayClock };

std::string TextOf(const std::tm& fields, Shape shape)
{
    char buffer[64] = {};
    const int year = fields.tm_year + 1900;
    const int month = fields.tm_mon + 1;
    switch (shape) {
        case Shape::kFull:  // yyyy-MM-dd HH:mm:ss
            std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", year, month, fields.tm_mday,
                          fields.tm_hour, fields.tm_min, fields.tm_sec);
            break;
        case Shape::kHourMinute:  // HH:mm
            std::snprintf(buffer, sizeof(buffer), "%02d:%02d", fields.tm_hour, fields.tm_min);
            break;
        case Shape::kClock:  // HH:mm:ss
            std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
            break;
        case Shape::kMonthDayClock:  // MM/dd HH:mm:ss
            std::snprintf(buffer, sizeof(buffer), "%02d/%02d %02d:%02d:%02d", month, fields.tm_mday, fields.tm_hour,
                          fields.tm_min, fields.tm_sec);
            break;
    }
    return buffer;
}

// A date and time as the C library's fields; Qt's date and time fields never reach the calendar
// object.
std::tm FieldsOf(const QDate& date, const QTime& time)
{
    std::tm fields{};
    fields.tm_year = date.year() - 1900;
    fields.tm_mon = date.month() - 1;
    fields.tm_mday = date.day();
    fields.tm_hour = time.hour();
    fields.tm_min = time.minute();
    fields.tm_sec = time.second();
    return fields;
}

std::tm FieldsOf(const QDateTime& moment)
{
    return FieldsOf(moment.date(), moment.time());
}

std::tm UtcFields(qint64 seconds)
{
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // Before year 1 the C library counts a year 0 that Qt's calendar skips.
    if (gmtime_r(&moment, &fields) == nullptr || fields.tm_year + 1900 < 1) {
        return FieldsOf(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    }
    return fields;
}

// Local fields by Qt's conversion, as these texts have always had them: it reads the zone for each
// call (a change of TZ shows at once) and applies the rules of 2037 to later years.
std::tm LocalFields(qint64 seconds)
{
    return FieldsOf(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime));
}

// t = 0 is now; any other t is an unsigned count of seconds, so times after 2038 still work.
qint64 SecondsOf(int t)
{
    return t == 0 ? QDateTime::currentSecsSinceEpoch() : static_cast<qint64>(static_cast<unsigned int>(t));
}

// Date and time are read apart: a wall-clock time inside a daylight-saving gap is no valid local
// QDateTime, yet it is a readable text that must still convert.
bool ParseFields(const char* text, const QString& datePattern, const QString& timePattern, QDate& date, QTime& time)
{
    if (text == nullptr) {
        return false;
    }
    PrepareCalendar();
    const QString whole = QString::fromUtf8(text);
    const int space = whole.indexOf(QLatin1Char(' '));
    if (space < 0) {
        return false;
    }
    date = QDate::fromString(whole.left(space), datePattern);
    time = QTime::fromString(whole.mid(space + 1), timePattern);
    return date.isValid() && time.isValid();
}

// Local wall-clock fields to seconds since 1970 UTC by the C library, which honours any TZ rule and
// reads a time in a spring-forward gap with the offset in force before the change.
bool LocalToEpoch(const QDate& date, const QTime& time, qint64& seconds)
{
    std::tm fields = FieldsOf(date, time);
    fields.tm_isdst = -1;
    fields.tm_wday = -1;  // set by a successful mktime; -1 is also a valid result time
    const std::time_t result = std::mktime(&fields);
    if (result == static_cast<std::time_t>(-1) && fields.tm_wday == -1) {
        return false;
    }
    seconds = static_cast<qint64>(result);
    return true;
}

void FillTime(const QDateTime& moment, tagVyTime& out)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    out.wYear = static_cast<std::uint16_t>(date.year());
    out.wMonth = static_cast<std::uint16_t>(date.month());
    out.wDay = static_cast<std::uint16_t>(date.day());
    out.wHour = static_cast<std::uint16_t>(time.hour());
    out.wMinute = static_cast<std::uint16_t>(time.minute());
    out.wSecond = static_cast<std::uint16_t>(time.second());
}

// The zone's standard offset while daylight saving is in force: the offset of the nearest day
// without it. A zone that keeps daylight saving all year is taken as one hour ahead of standard.
int StandardOffsetNear(qint64 now, int daylightOffset)
{
    for (qint64 day = 1; day <= 366; ++day) {
        for (const qint64 probe : {now - day * kSecondsPerDay, now + day * kSecondsPerDay}) {
            const QDateTime moment = QDateTime::fromSecsSinceEpoch(probe, Qt::LocalTime);
            if (!moment.isDaylightTime()) {
                return moment.offsetFromUtc();
            }
        }
    }
    return daylightOffset - 3600;
}

// One decimal field as sscanf's "%d" reads it (leading white space, a sign), clamped to int.
bool ReadField(const char*& cursor, long long& value)
{
    char* end = nullptr;
    const long long read = std::strtoll(cursor, &end, 10);
    if (end == cursor) {
        return false;
    }
    value = read < INT_MIN ? INT_MIN : (read > INT_MAX ? INT_MAX : read);
    cursor = end;
    return true;
}

// The fields of a text written exactly "yyyy-MM-dd HH:mm:ss" as seconds since 1970 UTC; false for
// any other text or an impossible date or time.
bool ReadStoredUtc(const std::string& text, qint64& seconds)
{
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof(kShape) - 1) {
        return false;
    }
    for (std::size_t n = 0; n < text.size(); ++n) {
        const bool digit = text[n] >= '0' && text[n] <= '9';
        if (kShape[n] == 'd' ? !digit : text[n] != kShape[n]) {
            return false;
        }
    }
    const auto field = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t n = at; n < at + length; ++n) {
            value = value * 10 + (text[n] - '0');
        }
        return value;
    };
    const int year = field(0, 4);
    const int month = field(5, 2);
    const int day = field(8, 2);
    const int hour = field(11, 2);
    const int minute = field(14, 2);
    const int second = field(17, 2);
    if (month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth() || hour > 23 || minute > 59 ||
        second > 59) {
        return false;
    }
    seconds = (QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kSecondsPerDay + hour * 3600 +
              minute * 60 + second;
    return true;
}

// A stored UTC text "yyyy-MM-dd HH:mm:ss" as local time, the zone read as CLocalZone reads it. False
// for texts of another shape and for moments outside the range the C library converts the same way
// as the Qt conversion (1970 to 2037): those take the Qt conversion.
bool StoredUtcToLocal(const std::string& text, std::string& out)
{
    qint64 seconds = 0;
    if (!ReadStoredUtc(text, seconds) || seconds < 0 || seconds > kLastLocalRule) {
        return false;
    }
    std::tm local{};
    if (!CLocalZone::ToLocal(static_cast<std::time_t>(seconds), local) || local.tm_year + 1900 < 1000 ||
        local.tm_year + 1900 > 9999) {
        return false;
    }
    out = TextOf(local, Shape::kFull);
    return true;
}

}  // namespace

std::string CCommonUtil::GetLocalTimeString(int t)
{
    return TextOf(LocalFields(SecondsOf(t)), Shape::kFull);
}

std::string CCommonUtil::GetLocalTimeString2(int t)
{
    return TextOf(LocalFields(SecondsOf(t)), Shape::kHourMinute);
}

std::string CCommonUtil::GetLocalTimeString3(int t)
{
    return TextOf(LocalFields(SecondsOf(t)), Shape::kClock);
}

std::string CCommonUtil::GetLocalTimeString4(int t)
{
    return TextOf(LocalFields(SecondsOf(t)), Shape::kMonthDayClock);
}

std::string CCommonUtil::GetSystemTimeString(int t)
{
    return UtcTimeText(SecondsOf(t));
}

std::string CCommonUtil::UtcTimeText(long long seconds)
{
    return TextOf(UtcFields(seconds), Shape::kFull);
}

bool CCommonUtil::IsUtcTimeText(const std::string& text)
{
    qint64 seconds = 0;
    return ReadStoredUtc(text, seconds);
}

std::string CCommonUtil::AscLocalTime2SysTime(const char* local)
{
    QDate date;
    QTime time;
    qint64 seconds = 0;
    if (!ParseFields(local, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"), date, time) ||
        !LocalToEpoch(date, time, seconds)) {
        return std::string();
    }
    return UtcTimeText(seconds);
}

std::string CCommonUtil::AscSysTime2LocalTime(const char* utc)
{
    std::string local;
    if (utc != nullptr && StoredUtcToLocal(utc, local)) {
        return local;
    }
    QDate date;
    QTime time;
    if (!ParseFields(utc, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"), date, time)) {
        return std::string();
    }
    return TextOf(FieldsOf(QDateTime(date, time, Qt::UTC).toLocalTime()), Shape::kFull);
}

void CCommonUtil::AscSysTimes2LocalTimes(const std::vector<std::string*>& texts)
{
    for (std::string* text : texts) {
        // No time (an alarm not acknowledged) stays empty.
        if (text == nullptr || text->empty()) {
            continue;
        }
        std::string local;
        *text = StoredUtcToLocal(*text, local) ? local : AscSysTime2LocalTime(text->c_str());
    }
}

int CCommonUtil::TimeStringToSecCount(const char* text)
{
    QDate date;
    QTime time;
    qint64 seconds = 0;
    // Only moments that fit the unsigned 32-bit time count are valid times.
    if (!ParseFields(text, QStringLiteral("yyyy-M-d"), QStringLiteral("H:m:s"), date, time) ||
        !LocalToEpoch(date, time, seconds) || seconds < 0 || seconds > kLastTimeT) {
        VYM_ERROR("TimeString to Sec failed!");
        return -1;
    }
    return static_cast<int>(static_cast<unsigned int>(seconds));
}

int CCommonUtil::TimeStringToSecCount2(const char* text)
{
    if (text == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    long long fields[3] = {0, 0, 0};
    const char* cursor = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*cursor != ':') {
                break;
            }
            ++cursor;
        }
        if (!ReadField(cursor, fields[i])) {
            break;
        }
    }
    long long sum = fields[0] * 3600 + fields[1] * 60 + fields[2];
    sum = sum < INT_MIN ? INT_MIN : (sum > INT_MAX ? INT_MAX : sum);
    if (sum == -1) {
        VYM_ERROR("TimeString to Sec failed!");
    }
    return static_cast<int>(sum);
}

int CCommonUtil::SecCountToString2(int seconds, std::string& out)
{
    char buffer[64] = {};
    std::snprintf(buffer, 63, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    out = buffer;
    return 1;
}

int CCommonUtil::GetTimeZone()
{
    const QDateTime now = QDateTime::currentDateTime();
    int offset = now.offsetFromUtc();
    if (now.isDaylightTime()) {
        offset = StandardOffsetNear(now.toSecsSinceEpoch(), offset);
    }
    return offset / 3600;
}

int CCommonUtil::GetDST()
{
    return QDateTime::currentDateTime().isDaylightTime() ? 1 : 0;
}

int CCommonUtil::GetTimeZoneBias(int zone)
{
    if (zone >= -12 && zone <= 13) {
        return zone * 60;
    }
    return static_cast<int>((zone / 100.0) * 60.0);
}

void CCommonUtil::GetTimeZoneTime(int hours, tagVyTime* out)
{
    if (out == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + static_cast<qint64>(hours) * 3600000;
    FillTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), *out);
}

void CCommonUtil::ConvertTimeTToSystemTime(int hours, int t, tagVyTime& out)
{
    const qint64 base = SecondsOf(t);
    const qint64 ms = (static_cast<qint64>(hours) * 3600 + base) * 1000;
    FillTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime), out);
}

int CCommonUtil::KimLarsson(int year, int month, int day)
{
    if (month == 1 || month == 2) {
        month += 12;
        --year;
    }
    const int w = (day + 2 * month + 3 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400 + 1) % 7;
    return w < 0 ? w + 7 : w;
}

int CCommonUtil::GetDaysOfMonth(int year, int month)
{
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 2:
            return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
        default:
            return 30;
    }
}
