// Alarm handling against plain SQLite on the same database file.
// Intake: stand-in alarms of a camera with a preset link and an alarm-output link, from the raise to
// the alarm observers, against inserting the same rows one autocommit statement each.
// Unnamed alarm inputs: the same links under one of the usual input names, raised by the recorder's
// alarm input without a name, and the two header look-ups on their own. Both kinds are also handed
// straight to the alarm handling, where the stand-in's own pace of raising limits nothing.
// History: the alarm record and operation log pages over 1,000,000 rows (count, first, next,
// previous, last and random far pages), against a plain count and a query by key of 50 rows.

#include "mc/alarm/mc_alarmlinkmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/users/mc_logmanager.h"
#include "mc/users/mc_sysconfig.h"

#include <QDateTime>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAlarms = 3000;   // raised back to back
constexpr int kPaced = 500;     // raised one at a time, each after the previous one arrived
constexpr int kSourceCam = 10;  // channel 1: raises the alarms
constexpr int kPtzCam = 11;     // channel 2: PTZ with preset 5
constexpr int kMotion = 0x40001;
constexpr int kPagedRows = 1000000;
constexpr unsigned kPage = 50;
constexpr int kRepeats = 5;                   // each paging figure is the median of this many runs
constexpr long long kFillStart = 1735689600;  // 2025-01-01 00:00:00 UTC
constexpr auto kBound = std::chrono::seconds(60);

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The median time of a few runs of the call; the runs' results must all be 0.
double MedianSeconds(const std::function<int()>& call)
{
    std::vector<double> runs;
    for (int i = 0; i < kRepeats; ++i) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(call(), 0);
        runs.push_back(Seconds(Clock::now() - start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// "<mean> ms, p99 <99th percentile> ms" of latencies in milliseconds.
std::string Latency(std::vector<double> ms)
{
    double sum = 0;
    for (double value : ms) {
        sum += value;
    }
    std::sort(ms.begin(), ms.end());
    const size_t p99 = (ms.size() * 99 + 99) / 100 - 1;
    char text[96];
    std::snprintf(text, sizeof(text), "%.3f ms, p99 %.3f ms", sum / static_cast<double>(ms.size()), ms[p99]);
    return text;
}

std::string UtcText(long long seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// CPU seconds (user and system) the process used so far.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The machine's load averages over 1, 5 and 15 minutes, as uptime prints them.
std::string LoadAverages()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    double five = 0;
    double fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof(text), "load average: %.2f, %.2f, %.2f", one, five, fifteen);
    return text;
}

// A second connection to the service's database file, set up as the service sets up its own.
class RawDb
{
public:
    explicit RawDb(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            return;
        }
        sqlite3_busy_timeout(m_pDb, 5000);
        Exec("PRAGMA synchronous = OFF");
    }
    ~RawDb() { sqlite3_close(m_pDb); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* Get() const { return m_pDb; }
    int Exec(const char* sql) const { return sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_pDb = nullptr;
};

class RawStatement
{
public:
    RawStatement(const RawDb& db, const char* sql) { sqlite3_prepare_v2(db.Get(), sql, -1, &m_pStmt, nullptr); }
    ~RawStatement() { sqlite3_finalize(m_pStmt); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    sqlite3_stmt* Get() const { return m_pStmt; }

private:
    sqlite3_stmt* m_pStmt = nullptr;
};

// Every column of every row read as the service reads them; the ids in order.
int ReadRows(sqlite3_stmt* statement, std::vector<int>* ids)
{
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            sqlite3_column_text(statement, column);
        }
        if (ids != nullptr) {
            ids->push_back(sqlite3_column_int(statement, 0));
        }
    }
    return rc == SQLITE_DONE ? 0 : rc;
}

// The time of every recorded alarm that reached the observers, and when it did.
class ArrivalLog : public IObserver<CAlarmBean>
{
public:
    void Update(const CAlarmBean& record) override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_oMutex);
        // The recorder's own reports (its online alarm at login) are not among the raised ones.
        if (record.m_nDevId != kSourceCam) {
            return;
        }
        m_oArrivals.emplace_back(record.m_strTime, now);
        if (record.m_nAlarmType != kMotion) {
            ++m_nOtherTypes;
        }
        m_oCv.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        return m_oCv.wait_for(lock, kBound, [&] { return m_oArrivals.size() >= count; });
    }
    Clock::time_point Last()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oArrivals.back().second;
    }
    // Arrival times in the order of the alarms' own times (one second apart, raised in order).
    std::vector<Clock::time_point> InAlarmOrder(int* otherTypes)
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        std::vector<std::pair<qint64, Clock::time_point>> keyed;
        for (const auto& arrival : m_oArrivals) {
            const QDateTime local = QDateTime::fromString(QString::fromStdString(arrival.first), "yyyy-MM-dd HH:mm:ss");
            keyed.emplace_back(local.toSecsSinceEpoch(), arrival.second);
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Clock::time_point> out;
        for (const auto& item : keyed) {
            out.push_back(item.second);
        }
        *otherTypes = m_nOtherTypes;
        return out;
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oCv;
    std::vector<std::pair<std::string, Clock::time_point>> m_oArrivals;
    int m_nOtherTypes = 0;
};

class AlarmBench : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // No sound task per alarm: only the handling is measured.
        ASSERT_EQ(CSysConfig::GetInstance()->SetSysConfigItem("OpenAlarm", 0), 0);
    }

    void TearDown() override
    {
        CAlarmHandleThread::DetachObserver(&m_oArrivals);
        QThreadPool::globalInstance()->waitForDone();
        CSysConfig::ReleaseInstance();
        CameraTest::TearDown();
    }

    QString DbPath() const { return AppPath("zozo2.vi"); }

    // Unnamed alarm-input alarms of the recorder with the preset and alarm-output links; the
    // intake in alarms/s.
    double UnnamedInputPhase();
    // kAlarms alarms of the source handed straight to the alarm handling (as the device layer
    // hands them over) back to back, without the stand-in's pace: alarms/s from the first
    // hand-over to the last arrival, and in cpuMicros the process's CPU time per alarm meanwhile.
    double HandOver(int devId, int type, double* cpuMicros);

    ArrivalLog m_oArrivals;
};

// The recorded alarms of one source and alarm type, and when the last one arrived.
class SourceArrivals : public IObserver<CAlarmBean>
{
public:
    SourceArrivals(int devId, int type) : m_nDevId(devId), m_nType(type) {}
    void Update(const CAlarmBean& record) override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_oMutex);
        if (record.m_nDevId != m_nDevId || record.m_nAlarmType != m_nType) {
            return;
        }
        ++m_nCount;
        m_oLast = now;
        // The waiting thread is woken once, not by every alarm.
        if (m_nCount >= m_nWanted) {
            m_oCv.notify_all();
        }
    }
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        m_nWanted = count;
        return m_oCv.wait_for(lock, kBound, [&] { return m_nCount >= count; });
    }
    Clock::time_point Last()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oLast;
    }

private:
    const int m_nDevId;
    const int m_nType;
    std::mutex m_oMutex;
    std::condition_variable m_oCv;
    int m_nCount = 0;
    int m_nWanted = 0;
    Clock::time_point m_oLast;
};

constexpr int kAlarmInput = 0x40003;

// The links every intake phase measures: preset 5 of the PTZ camera and the recorder's first output.
int LinkPresetAndOutput(int devId, int alarmType, const std::string& inputName)
{
    CAlarmLinkManager links(devId);
    CAlarmLinkCfg config;
    int result = links.SetAlarmType(alarmType, inputName);
    if (result == 0) {
        result = links.GetAlarmLinkCfg(config);
    }
    if (result != 0) {
        return result;
    }
    CLinkPresetBean preset;
    preset.m_nState = CLinkActBean::STATE_ADD;
    preset.m_nLinkDevId = kPtzCam;
    preset.m_nPresetId = 5;
    preset.m_strPresetName = "Five";
    config.m_oPresetList.push_back(preset);
    CLinkSwitchBean output;
    output.m_nState = CLinkActBean::STATE_ADD;
    output.m_nLinkDevId = kCamNvrId;
    output.m_nSwitchId = 0;
    output.m_strSwitchName = "D1_Siren";
    config.m_oSwitchList.push_back(output);
    return links.SetAlarmLinkCfg(config);
}

double AlarmBench::HandOver(int devId, int type, double* cpuMicros)
{
    constexpr long long kHandOverStart = 1893456000;  // 2030-01-01 00:00:00 UTC, one alarm a second
    const int storedBefore = QueryInt("SELECT COUNT(*) FROM tbl_alarm");
    const int loggedBefore = QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3");
    SourceArrivals arrivals(devId, type);
    EXPECT_EQ(CAlarmHandleThread::AttachObserver(&arrivals), 0);
    const double cpuStart = CpuSeconds();
    const Clock::time_point first = Clock::now();
    for (int i = 0; i < kAlarms; ++i) {
        CAlarmTrapBean trap;
        trap.m_nDevId = devId;
        trap.m_nAlarmType = type;
        trap.m_nAlarmLevel = 1;
        trap.m_strTime = UtcText(kHandOverStart + i);
        CDevice::HandleAlarm(trap);
    }
    const bool arrived = arrivals.WaitFor(kAlarms);
    EXPECT_TRUE(arrived);
    QThreadPool::globalInstance()->waitForDone();
    *cpuMicros = (CpuSeconds() - cpuStart) * 1e6 / kAlarms;
    CAlarmHandleThread::DetachObserver(&arrivals);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm") - storedBefore, kAlarms);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3") - loggedBefore, 2 * kAlarms);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3 AND fl_log_result<>0"), 0);
    return arrived ? kAlarms / Seconds(arrivals.Last() - first) : 0;
}

double AlarmBench::UnnamedInputPhase()
{
    constexpr const char* kInputName = "AlarmInput_D3_1";
    constexpr int kLookups = 2000;
    EXPECT_EQ(LinkPresetAndOutput(kCamNvrId, kAlarmInput, kInputName), 0);

    // The header look-ups alone: an unnamed input against its name given.
    CAlarmLinkManager lookup(kCamNvrId);
    int kindMask = 0;
    int namedLink = -1;
    int unnamedLink = -2;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kLookups; ++i) {
        EXPECT_EQ(lookup.QueryLinkId(kCamNvrId, kAlarmInput, kInputName, kindMask, namedLink), 0);
    }
    const double named = Seconds(Clock::now() - start) * 1e6 / kLookups;
    start = Clock::now();
    for (int i = 0; i < kLookups; ++i) {
        EXPECT_EQ(lookup.QuerySwitchLinkId(kCamNvrId, kAlarmInput, kindMask, unnamedLink), 0);
    }
    const double unnamed = Seconds(Clock::now() - start) * 1e6 / kLookups;
    EXPECT_EQ(unnamedLink, namedLink);

    const int storedBefore = QueryInt("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_type=262147");
    const int loggedBefore = QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3");
    SourceArrivals arrivals(kCamNvrId, kAlarmInput);
    EXPECT_EQ(CAlarmHandleThread::AttachObserver(&arrivals), 0);
    const Clock::time_point first = Clock::now();
    for (int i = 0; i < kAlarms; ++i) {
        EXPECT_EQ(VSIM_RaiseAlarm("nvr", 0, VODREL_ALARM_SWITCH_IN, ""), 1);
        EXPECT_EQ(VSIM_Advance(1000), 1);
    }
    const bool arrived = arrivals.WaitFor(kAlarms);
    EXPECT_TRUE(arrived);
    QThreadPool::globalInstance()->waitForDone();
    CAlarmHandleThread::DetachObserver(&arrivals);
    if (!arrived) {
        return 0;
    }
    const double wall = Seconds(arrivals.Last() - first);
    // Every alarm stored under its empty name, and its two links ran and succeeded.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_type=262147") - storedBefore, kAlarms);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3") - loggedBefore, 2 * kAlarms);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3 AND fl_log_result<>0"), 0);
    const double rate = kAlarms / wall;
    std::printf(
        "bench_alarm: intake, %d unnamed alarm-input alarms raised back to back (same links under %s): "
        "%.3f s wall, %.0f alarms/s\n",
        kAlarms, kInputName, wall, rate);
    std::printf("bench_alarm: header look-up of an unnamed input %.1f us, of a named one %.1f us\n", unnamed, named);
    return rate;
}

}  // namespace

TEST_F(AlarmBench, Intake)
{
    std::printf("bench_alarm: intake starts, %s\n", LoadAverages().c_str());
    LoggedInCamera(1, kSourceCam);
    LoggedInCamera(2, kPtzCam);
    ASSERT_EQ(LinkPresetAndOutput(kSourceCam, kMotion, ""), 0);
    // The logins' own reports handled before the clock starts.
    ASSERT_EQ(VSIM_WaitIdle(5000), 1);
    QThreadPool::globalInstance()->waitForDone();
    const int storedBefore = QueryInt("SELECT COUNT(*) FROM tbl_alarm");
    const int loggedBefore = QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3");
    ASSERT_EQ(CAlarmHandleThread::AttachObserver(&m_oArrivals), 0);

    std::vector<Clock::time_point> raised;
    raised.reserve(kAlarms);
    for (int i = 0; i < kAlarms; ++i) {
        raised.push_back(Clock::now());
        ASSERT_EQ(VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_MOTION, ""), 1);
        // One alarm a second of the stand-in's clock: each has its own time.
        ASSERT_EQ(VSIM_Advance(1000), 1);
    }
    const double raising = Seconds(Clock::now() - raised.front());
    ASSERT_TRUE(m_oArrivals.WaitFor(kAlarms));
    const double wall = Seconds(m_oArrivals.Last() - raised.front());
    int otherTypes = 0;
    const std::vector<Clock::time_point> arrived = m_oArrivals.InAlarmOrder(&otherTypes);
    ASSERT_EQ(arrived.size(), static_cast<size_t>(kAlarms));
    std::vector<double> burst;
    for (size_t i = 0; i < arrived.size(); ++i) {
        burst.push_back(Seconds(arrived[i] - raised[i]) * 1000.0);
    }

    // Without a queue before it: each alarm raised once the previous one arrived.
    std::vector<double> paced;
    for (int i = 0; i < kPaced; ++i) {
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_MOTION, ""), 1);
        ASSERT_EQ(VSIM_Advance(1000), 1);
        ASSERT_TRUE(m_oArrivals.WaitFor(static_cast<size_t>(kAlarms + i + 1)));
        paced.push_back(Seconds(m_oArrivals.Last() - start) * 1000.0);
    }
    QThreadPool::globalInstance()->waitForDone();

    constexpr int kRaised = kAlarms + kPaced;
    EXPECT_EQ(m_oArrivals.InAlarmOrder(&otherTypes).size(), static_cast<size_t>(kRaised));
    EXPECT_EQ(otherTypes, 0);
    // Every alarm stored, and its two linked actions ran and succeeded.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm") - storedBefore, kRaised);
    EXPECT_EQ(QueryInt("SELECT COUNT(DISTINCT fl_alarm_time) FROM tbl_alarm WHERE fl_alarm_type=262145"), kRaised);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3") - loggedBefore, 2 * kRaised);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=3 AND fl_log_result<>0"), 0);
    const double alarmsPerSecond = kAlarms / wall;

    // Floor: the same rows again, one autocommit insert each.
    RawDb raw(DbPath());
    ASSERT_NE(raw.Get(), nullptr);
    struct Row {
        int type;
        int level;
        std::string time;
        std::string source;
        std::string desc;
    };
    std::vector<Row> rows;
    {
        RawStatement read(raw,
                          "SELECT fl_alarm_type, fl_alarm_level, fl_alarm_time, fl_alarm_src, fl_alarm_desc "
                          "FROM tbl_alarm WHERE fl_alarm_type=262145 ORDER BY fl_alarm_id");
        ASSERT_NE(read.Get(), nullptr);
        while (sqlite3_step(read.Get()) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const unsigned char* value = sqlite3_column_text(read.Get(), column);
                return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            rows.push_back(
                {sqlite3_column_int(read.Get(), 0), sqlite3_column_int(read.Get(), 1), text(2), text(3), text(4)});
        }
    }
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRaised));
    RawStatement insert(raw,
                        "INSERT INTO tbl_alarm(fl_alarm_type, fl_alarm_level, fl_alarm_time, fl_alarm_src, "
                        "fl_alarm_desc, fl_alarm_checked, fl_alarm_recorded) VALUES(?, ?, ?, ?, ?, 0, 0)");
    ASSERT_NE(insert.Get(), nullptr);
    const Clock::time_point floorStart = Clock::now();
    for (const Row& row : rows) {
        sqlite3_stmt* s = insert.Get();
        sqlite3_bind_int(s, 1, row.type);
        sqlite3_bind_int(s, 2, row.level);
        sqlite3_bind_text(s, 3, row.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, row.source.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, row.desc.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
    }
    const double floorRate = static_cast<double>(rows.size()) / Seconds(Clock::now() - floorStart);

    std::printf(
        "bench_alarm: intake, %d alarms raised back to back (preset and alarm-output links): %.3f s wall, "
        "%.0f alarms/s; raise to observer mean %s\n",
        kAlarms, wall, alarmsPerSecond, Latency(burst).c_str());
    std::printf("bench_alarm: intake, %d alarms raised one at a time: raise to observer mean %s\n", kPaced,
                Latency(paced).c_str());
    std::printf(
        "bench_alarm: intake floor, raw SQLite autocommit inserts of the same %zu rows: %.0f rows/s; "
        "intake/floor %.3f\n",
        rows.size(), floorRate, alarmsPerSecond / floorRate);

    std::printf("bench_alarm: intake, raising the %d alarms through the stand-in took %.3f s\n", kAlarms, raising);
    const double unnamedRate = UnnamedInputPhase();
    std::printf("bench_alarm: intake, unnamed alarm inputs/motion %.3f\n", unnamedRate / alarmsPerSecond);

    double motionCpu = 0;
    double unnamedCpu = 0;
    const double motionHanded = HandOver(kSourceCam, kMotion, &motionCpu);
    const double unnamedHanded = HandOver(kCamNvrId, kAlarmInput, &unnamedCpu);
    std::printf(
        "bench_alarm: intake, %d alarms handed over back to back: motion %.0f alarms/s (CPU %.0f us each), "
        "intake/floor %.3f; unnamed alarm input %.0f alarms/s (CPU %.0f us each), unnamed/motion %.3f; %s\n",
        kAlarms, motionHanded, motionCpu, motionHanded / floorRate, unnamedHanded, unnamedCpu,
        unnamedHanded / motionHanded, LoadAverages().c_str());
}

namespace {

// The history figures of one paged reader over kPagedRows rows, each against a keyed query of the
// same run: the raw SQLite read of 50 rows after a known key, every column read as text.
template <class Bean>
void PrintHistory(const char* what, const RawDb& raw, const char* table, const char* timeColumn,
                  const std::function<int(unsigned*)>& query,
                  const std::function<int(int, unsigned, std::list<Bean>&)>& page,
                  const std::function<int(const Bean&)>& idOf)
{
    unsigned count = 0;
    const double queryTime = MedianSeconds([&] { return query(&count); });
    ASSERT_EQ(count, static_cast<unsigned>(kPagedRows));
    const std::string countSql = std::string("SELECT COUNT(*) FROM ") + table;
    RawStatement counter(raw, countSql.c_str());
    ASSERT_NE(counter.Get(), nullptr);
    const double countFloor = MedianSeconds([&] {
        const int rc =
            sqlite3_step(counter.Get()) == SQLITE_ROW && sqlite3_column_int(counter.Get(), 0) == kPagedRows ? 0 : 1;
        sqlite3_reset(counter.Get());
        return rc;
    });

    // The keyed floor: the 50 rows after the middle row's key.
    const std::string idColumn = table == std::string("tbl_log") ? "fl_log_id" : "fl_alarm_id";
    const std::string order = std::string(" ORDER BY ") + timeColumn + " DESC, " + idColumn + " DESC";
    const std::string keySql = std::string("SELECT ") + timeColumn + ", " + idColumn + " FROM " + table + order +
                               " LIMIT 1 OFFSET " + std::to_string(kPagedRows / 2 - 1);
    RawStatement before(raw, keySql.c_str());
    ASSERT_NE(before.Get(), nullptr);
    ASSERT_EQ(sqlite3_step(before.Get()), SQLITE_ROW);
    const std::string keyTime = reinterpret_cast<const char*>(sqlite3_column_text(before.Get(), 0));
    const int keyId = sqlite3_column_int(before.Get(), 1);
    const std::string keyedSql = std::string("SELECT * FROM ") + table + " WHERE (" + timeColumn + ", " + idColumn +
                                 ") < (?, ?)" + order + " LIMIT " + std::to_string(kPage);
    RawStatement keyed(raw, keyedSql.c_str());
    ASSERT_NE(keyed.Get(), nullptr);
    sqlite3_bind_text(keyed.Get(), 1, keyTime.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(keyed.Get(), 2, keyId);
    std::vector<int> keyedIds;
    const double keyFloor = MedianSeconds([&] {
        keyedIds.clear();
        const int rc = ReadRows(keyed.Get(), &keyedIds);
        sqlite3_reset(keyed.Get());
        return rc;
    });
    std::list<Bean> rows;
    ASSERT_EQ(page(kPagedRows / 2, kPage, rows), 0);
    std::vector<int> pageIds;
    for (const Bean& row : rows) {
        pageIds.push_back(idOf(row));
    }
    EXPECT_EQ(pageIds, keyedIds);

    const auto timed = [&](int offset) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(page(offset, kPage, rows), 0);
        EXPECT_EQ(rows.size(), kPage);
        return Seconds(Clock::now() - start);
    };
    const auto median = [](std::vector<double> runs) {
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    // First and last as an operator opens them; next and previous from a page just read (each run
    // at another place of the middle, so no run finds the page it reads remembered).
    std::vector<double> first;
    std::vector<double> last;
    std::vector<double> next;
    std::vector<double> previous;
    for (int run = 0; run < kRepeats; ++run) {
        ASSERT_EQ(query(&count), 0);
        first.push_back(timed(0));
        last.push_back(timed(static_cast<int>(count - kPage)));
        const int middle = kPagedRows / 3 + run * 7919;
        timed(middle);
        next.push_back(timed(middle + static_cast<int>(kPage)));
        timed(middle + 10 * kPage);
        previous.push_back(timed(middle + 9 * static_cast<int>(kPage)));
    }
    // Far pages anywhere, each read once after the query.
    constexpr int kFarPages = 21;
    std::vector<double> far;
    unsigned seed = 49;
    ASSERT_EQ(query(&count), 0);
    for (int n = 0; n < kFarPages; ++n) {
        seed = seed * 1103515245u + 12345u;
        far.push_back(timed(static_cast<int>((seed >> 8) % (count - kPage))));
    }
    std::sort(far.begin(), far.end());

    std::printf("bench_alarm: history, %s: keyed query of %u rows %.3f ms\n", what, kPage, keyFloor * 1000);
    const struct {
        const char* name;
        double seconds;
    } figures[] = {
        {"first page", median(first)},
        {"next page", median(next)},
        {"previous page", median(previous)},
        {"last page", median(last)},
        {"random far page (median of 21)", far[far.size() / 2]},
        {"random far page (slowest of 21)", far.back()},
    };
    for (const auto& figure : figures) {
        std::printf("bench_alarm: history, %s: %s %.3f ms; ratio to keyed %.1f\n", what, figure.name,
                    figure.seconds * 1000, figure.seconds / keyFloor);
    }
    std::printf("bench_alarm: history, %s: Query(count of %u rows) %.3f ms; raw COUNT(*) %.3f ms; ratio %.2f\n", what,
                count, queryTime * 1000, countFloor * 1000, queryTime / countFloor);
}

}  // namespace

TEST_F(AlarmBench, History)
{
    RawDb raw(DbPath());
    ASSERT_NE(raw.Get(), nullptr);
    ASSERT_EQ(raw.Exec("DELETE FROM tbl_alarm"), SQLITE_OK);
    ASSERT_EQ(raw.Exec("DELETE FROM tbl_log"), SQLITE_OK);
    {
        const Clock::time_point fillStart = Clock::now();
        ASSERT_EQ(raw.Exec("BEGIN"), SQLITE_OK);
        RawStatement insert(raw,
                            "INSERT INTO tbl_alarm(fl_alarm_type, fl_alarm_level, fl_alarm_time, fl_alarm_src, "
                            "fl_alarm_desc, fl_alarm_checked, fl_alarm_recorded) VALUES(?, ?, ?, ?, ?, 0, 0)");
        RawStatement log(raw,
                         "INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_time, fl_log_user, fl_log_result, "
                         "fl_log_str, fl_log_devname, fl_log_param) VALUES(1, 3, ?, 'admin', 0, 20, ?, '')");
        ASSERT_NE(insert.Get(), nullptr);
        ASSERT_NE(log.Get(), nullptr);
        const int types[] = {0x40001, 0x40003, 0x40004, 0x40007};
        for (int i = 0; i < kPagedRows; ++i) {
            sqlite3_stmt* s = insert.Get();
            // About one alarm every 3.25 s over five weeks; up to four share a second.
            const std::string time = UtcText(kFillStart + i * 13LL / 4);
            const std::string source = "cam" + std::to_string(i % 16 + 1);
            sqlite3_bind_int(s, 1, types[i % 4]);
            sqlite3_bind_int(s, 2, 1);
            sqlite3_bind_text(s, 3, time.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 4, source.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, i % 4 == 1 ? "D1_1" : "", -1, SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
            sqlite3_bind_text(log.Get(), 1, time.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(log.Get(), 2, source.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(log.Get()), SQLITE_DONE);
            sqlite3_reset(log.Get());
        }
        ASSERT_EQ(raw.Exec("COMMIT"), SQLITE_OK);
        std::printf("bench_alarm: history, %d alarm and %d log rows filled in one transaction in %.3f s\n", kPagedRows,
                    kPagedRows, Seconds(Clock::now() - fillStart));
    }

    CAlarmRcdManager alarms;
    PrintHistory<CAlarmBean>(
        "alarm records", raw, "tbl_alarm", "fl_alarm_time",
        [&](unsigned* count) { return alarms.Query(nullptr, count); },
        [&](int offset, unsigned count, std::list<CAlarmBean>& rows) { return alarms.GetItems(offset, count, rows); },
        [](const CAlarmBean& row) { return row.m_nAlarmId; });
    // Under a condition (a quarter of the rows): the count, the first far page, which finds the
    // stride keys on its way, and far pages after it.
    {
        constexpr const char* kCondition = "fl_alarm_type = 262145";
        unsigned count = 0;
        const double queryTime = MedianSeconds([&] { return alarms.Query(kCondition, &count); });
        RawStatement counter(raw, "SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_type = 262145");
        ASSERT_NE(counter.Get(), nullptr);
        const double countFloor = MedianSeconds([&] {
            const int rc = sqlite3_step(counter.Get()) == SQLITE_ROW &&
                                   sqlite3_column_int(counter.Get(), 0) == static_cast<int>(count)
                               ? 0
                               : 1;
            sqlite3_reset(counter.Get());
            return rc;
        });
        std::list<CAlarmBean> rows;
        const auto timed = [&](int offset) {
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(alarms.GetItems(offset, kPage, rows), 0);
            EXPECT_EQ(rows.size(), kPage);
            return Seconds(Clock::now() - start);
        };
        const double firstFar = timed(static_cast<int>(count / 2));
        std::vector<double> far;
        for (int n = 1; n <= 9; ++n) {
            far.push_back(timed(static_cast<int>(count / 10 * n + 1234)));
        }
        std::sort(far.begin(), far.end());
        std::printf(
            "bench_alarm: history, alarm records under \"%s\": Query(count of %u rows) %.3f ms; raw "
            "COUNT(*) %.3f ms; ratio %.2f; first far page %.3f ms; later far pages median %.3f ms\n",
            kCondition, count, queryTime * 1000, countFloor * 1000, queryTime / countFloor, firstFar * 1000,
            far[far.size() / 2] * 1000);
    }

    CLogManager log;
    PrintHistory<CLogBean>(
        "operation log", raw, "tbl_log", "fl_log_time", [&](unsigned* count) { return log.Query("", count); },
        [&](int offset, unsigned count, std::list<CLogBean>& rows) { return log.GetItems(offset, count, rows); },
        [](const CLogBean& row) { return row.m_nLogId; });
}
