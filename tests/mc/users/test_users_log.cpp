/*
 * Tests of reading the operation log and of a few system settings. Rows are placed with raw SQL
 * through the fixture, then read back either through the facade's LogQueryElement and
 * LogGetElement pair or directly through a CLogManager: Query or QueryElement first, then GetItems
 * or GetAllQueryResult over its result. The checks cover newest-first paging, refusal of
 * conditions that do more than read the log, a failure while the rows are walked, stored times
 * coming back as local text, retention by the OpLogKeepTime code, a fixed processor load, and
 * settings read at start-up.
 */
#include "test_users_env.h"

#include "mc/users/mc_logmanager.h"
#include "mc/users/mc_sysinfo.h"
#include "records/api_data_device.h"
#include "records/api_data_tables.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <future>
#include <utility>

namespace {

// Keeps the page's order, so whole pages can be compared as id sequences.
std::vector<int> Ids(const std::list<CLogBean>& rows)
{
    std::vector<int> ids;
    for (const CLogBean& row : rows) {
        ids.push_back(row.m_nLogId);
    }
    return ids;
}

// Same text form as m_strTime, so an expected local time can be compared directly with a read row.
std::string LocalText(const QDateTime& utc)
{
    return utc.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

// A reader whose time conversion first writes a log row from another thread and waits (bounded)
// for that write to finish.
class WriteWhileConvertingReader : public CLogManager
{
public:
    // Valid once the background write has been started; that test makes only the first conversion
    // start one.
    mutable std::future<int> m_oWrite;
    // True only if the write finished within the bound while this read was still converting, which
    // shows that the read did not hold the writer back.
    mutable bool m_bWrittenMeanwhile = false;

protected:
    // Runs the extra write before the base conversion, so the write happens in the middle of the
    // read.
    void ToLocalTimes(std::list<CLogBean>& rows) const override
    {
        if (!m_oWrite.valid()) {
            // launch::async forces a separate thread, so DbLog runs outside the thread doing the
            // read.
            m_oWrite = std::async(std::launch::async, [] {
                return CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, "meanwhile", 0, LOGMSG_LINKLIVE_ADD,
                                         std::string(), std::string());
            });
            // The wait is bounded: if the write blocks, the flag stays false and the test fails
            // instead of hanging.
            m_bWrittenMeanwhile =
                m_oWrite.wait_for(std::chrono::milliseconds(ScaledBound(10000))) == std::future_status::ready;
        }
        // Delegates afterwards, so the rows still get their real local times.
        CLogManager::ToLocalTimes(rows);
    }
};

}  // namespace

TEST_F(UsersTest, ALogRowIsWrittenWhileALargeReadConvertsItsTimes)
{
    // With the table emptied, the read returns exactly the one row inserted next.
    ASSERT_EQ(Exec("DELETE FROM tbl_log"), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_result, fl_log_time, fl_log_user, "
                   "fl_log_str) VALUES(1, 3, 0, '2024-01-01 00:00:00', 'before', 21)"),
              0);
    WriteWhileConvertingReader reader;
    std::list<CLogBean> rows;
    // This read calls ToLocalTimes, which starts the concurrent write.
    ASSERT_EQ(reader.QueryElement("SELECT * FROM tbl_log", &rows), 0);
    ASSERT_TRUE(reader.m_oWrite.valid());
    // get() gives DbLog's own result; 0 means the write succeeded.
    EXPECT_EQ(reader.m_oWrite.get(), 0);
    EXPECT_TRUE(reader.m_bWrittenMeanwhile);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().m_strTime, "2024-01-01 08:00:00");  // CST-8
    // The "before" row plus the row written during the read, so the concurrent write really
    // reached the table.
    EXPECT_EQ(LogRows().size(), 2u);
}

TEST_F(UsersTest, OperationLogPagesAreNewestFirstAndNeverRepeatRowsOfTheSameSecond)
{
    ASSERT_EQ(Exec("DELETE FROM tbl_log"), 0);
    // 25 rows on three seconds, ids not in time order.
    std::vector<std::pair<std::string, int>> expected;
    for (int id = 1; id <= 25; ++id) {
        // Ids go round the three days: id 1 on the 2nd, id 2 on the 3rd, id 3 on the 1st, so id
        // order is not time order.
        const std::string time = "2024-03-0" + std::to_string(1 + id % 3) + " 10:00:00";
        ASSERT_EQ(
            Exec("INSERT INTO tbl_log(fl_log_id, fl_log_type, fl_log_module, fl_log_time, fl_log_user, "
                 "fl_log_result, fl_log_str, fl_log_devname, fl_log_param) VALUES(" +
                 std::to_string(id) + ", 2, 1, '" + time + "', 'u" + std::to_string(id % 2) + "', 0, 3, 'dev', 'p')"),
            0);
        expected.emplace_back(time, id);
    }
    // A reverse sort of (time, id) pairs puts the newest second first and, within a second, the
    // larger id first, which is the order the pages must have.
    std::sort(expected.rbegin(), expected.rend());
    std::vector<int> newestFirst;
    for (const auto& row : expected) {
        newestFirst.push_back(row.second);
    }

    unsigned count = 0;
    ASSERT_EQ(m_pService->LogQueryElement("", &count), 0);
    EXPECT_EQ(count, 25u);
    std::vector<int> paged;
    std::list<CLogBean> page;
    // Offsets 0, 10 and 20: the third page holds only the last 5 rows.
    for (int offset = 0; offset < 30; offset += 10) {
        ASSERT_EQ(m_pService->LogGetElement(offset, 10, page), 0);
        const std::vector<int> ids = Ids(page);
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(paged, newestFirst);
    ASSERT_EQ(m_pService->LogGetElement(20, 10, page), 0);
    EXPECT_EQ(Ids(page), std::vector<int>(newestFirst.begin() + 20, newestFirst.end()));
    // With count 0 the offset of 7 is not applied either: all 25 rows come back.
    ASSERT_EQ(m_pService->LogGetElement(7, 0, page), 0);  // count 0: every row
    EXPECT_EQ(Ids(page), newestFirst);

    // Stored UTC texts come out in local time.
    const CLogBean& oldest = page.back();
    EXPECT_EQ(oldest.m_strTime, LocalText(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC)));
    // The earliest day holds ids 3, 6, …, 24 and larger ids come first within a second, so the
    // last row is id 3, which is odd and therefore u1.
    EXPECT_EQ(oldest.m_strUser, "u1");
    EXPECT_EQ(oldest.m_nLogType, 2);
    EXPECT_EQ(oldest.m_nLogModule, 1);
    EXPECT_EQ(oldest.m_nMsgCode, 3);
    EXPECT_EQ(oldest.m_strDevName, "dev");
    EXPECT_EQ(oldest.m_strParam, "p");

    ASSERT_EQ(m_pService->LogQueryElement("fl_log_user = 'u0'", &count), 0);
    // The even ids 2 to 24 are twelve rows.
    EXPECT_EQ(count, 12u);
    ASSERT_EQ(m_pService->LogGetElement(0, 5, page), 0);
    EXPECT_EQ(page.size(), 5u);
    // A condition matching nothing still succeeds; count is 0 and the next page is empty with
    // result 0.
    ASSERT_EQ(m_pService->LogQueryElement("fl_log_id > 100", &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_pService->LogGetElement(0, 10, page), 0);
    EXPECT_TRUE(page.empty());
}

TEST_F(UsersTest, OperationLogConditionsMayOnlyReadTheLog)
{
    const struct {
        const char* condition;
        int countResult;
    } cases[] = {
        {"fl_log_id >", 1001},
        {"fl_log_user IN (SELECT fl_user_password FROM tbl_user)", 1001},
        {"1=1; DELETE FROM tbl_log", 1001},
    };
    const long long rows = static_cast<long long>(LogRows().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // 77 is a marker: a refused query must leave the caller's count untouched.
        unsigned count = 77;
        EXPECT_EQ(m_pService->LogQueryElement(c.condition, &count), c.countResult);
        EXPECT_EQ(count, 77u);
        // Starts with one element, so the check below shows that a failed page clears the list.
        std::list<CLogBean> page(1);
        EXPECT_EQ(m_pService->LogGetElement(0, 10, page), 1003);
        EXPECT_TRUE(page.empty());
    }
    // An unchanged row count shows that the DELETE in the third case did not run.
    EXPECT_EQ(static_cast<long long>(LogRows().size()), rows);
    EXPECT_EQ(m_pService->LogQueryElement(nullptr, nullptr), 2);
    CLogManager manager;
    EXPECT_EQ(manager.QueryElement("SELECT * FROM tbl_log", nullptr), 2);
    std::list<CLogBean> all;
    ASSERT_EQ(manager.Query("fl_log_id < 0", nullptr), 2);
    unsigned count = 0;
    ASSERT_EQ(manager.Query("fl_log_id < 0", &count), 0);
    // Query succeeded but matched no rows; collecting its whole result then answers 8.
    EXPECT_EQ(manager.GetAllQueryResult(all), 8);

    // A condition ending in a line comment keeps the pages' order and size.
    for (const char* time : {"2024-01-01 00:00:00", "2024-01-02 00:00:00"}) {
        ASSERT_EQ(Exec(std::string("INSERT INTO tbl_log(fl_log_type, fl_log_time, fl_log_user) VALUES(1, '") + time +
                       "', 'commented')"),
                  0);
    }
    // The condition ends in a line comment. It still counts the 2 rows, and the pages below keep
    // newest-first order and one row each, so nothing that follows the condition in the query was
    // cut off.
    ASSERT_EQ(manager.Query("fl_log_user = 'commented' --", &count), 0);
    EXPECT_EQ(count, 2u);
    for (int offset : {0, 1}) {
        std::list<CLogBean> page;
        ASSERT_EQ(manager.GetItems(offset, 1, page), 0);
        ASSERT_EQ(page.size(), 1u);
        // Offset 0 is the newer day's row.
        EXPECT_EQ(page.front().m_strTime, offset == 0 ? "2024-01-02 08:00:00" : "2024-01-01 08:00:00");
    }
}

TEST_F(UsersTest, AFailedLogReadIsReportedInsteadOfACutPage)
{
    ASSERT_EQ(Exec("DELETE FROM tbl_log"), 0);
    for (int id = 1; id <= 5; ++id) {
        ASSERT_EQ(Exec("INSERT INTO tbl_log(fl_log_id, fl_log_type, fl_log_module, fl_log_time) VALUES(" +
                       std::to_string(id) + ", 1, 6, '2024-03-01 10:00:00')"),
                  0);
    }
    // abs() of the smallest integer fails while the rows are read: the walk stops at the third.
    const std::string failsFromThird = "CASE WHEN fl_log_id > 2 THEN abs(-9223372036854775807 - 1) ELSE 1 END";
    CLogManager manager;
    std::list<CLogBean> rows(1);
    EXPECT_EQ(
        manager.QueryElement(("SELECT * FROM tbl_log WHERE " + failsFromThird + " ORDER BY fl_log_id").c_str(), &rows),
        1003);
    EXPECT_TRUE(rows.empty());

    unsigned count = 77;
    EXPECT_EQ(m_pService->LogQueryElement(failsFromThird.c_str(), &count), 1003);
    // The same expression given as a condition through the facade fails in counting, and the
    // marker count is kept.
    EXPECT_EQ(count, 77u);
    rows.resize(1);
    EXPECT_EQ(m_pService->LogGetElement(0, 10, rows), 1003);
    EXPECT_TRUE(rows.empty());
}

TEST_F(UsersTest, ALoggedLoginReadsBackInLocalTime)
{
    // The second of slack on each side covers whole-second rounding in the stored text.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_EQ(LoginAdmin(), 0);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    unsigned count = 0;
    // Message code 0 matches exactly one row here: the one the login wrote.
    ASSERT_EQ(m_pService->LogQueryElement("fl_log_str = 0", &count), 0);
    ASSERT_EQ(count, 1u);
    std::list<CLogBean> rows;
    ASSERT_EQ(m_pService->LogGetElement(0, 1, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The yyyy-MM-dd HH:mm:ss form sorts as text in time order, so string comparisons act as time
    // comparisons.
    EXPECT_GE(rows.front().m_strTime, LocalText(before));
    EXPECT_LE(rows.front().m_strTime, LocalText(after));
    EXPECT_EQ(rows.front().m_strUser, "admin");
}

TEST_F(UsersTest, RetentionKeepsRowsByTheConfiguredCodeAgainstUtcTimes)
{
    constexpr int kDay = 86400;
    constexpr int kHour = 3600;
    // Ages around each boundary, an hour either side: a local-time boundary would be off by the
    // zone's eight hours and misjudge them.
    const int ages[] = {5 * kDay,          10 * kDay - kHour, 10 * kDay + kHour, 30 * kDay - kHour,
                        30 * kDay + kHour, 60 * kDay - kHour, 60 * kDay + kHour};
    const struct {
        int code;
        std::size_t kept;
    } cases[] = {{0, 2}, {1, 4}, {2, 6}, {3, 7}, {4, 7}, {-1, 7}};

    CLogManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(Exec("DELETE FROM tbl_log"), 0);
        // The current time is read again for each case, so the ages stay right however long
        // earlier cases took.
        const int now = static_cast<int>(QDateTime::currentSecsSinceEpoch());
        for (int age : ages) {
            ASSERT_EQ(Exec("INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_time) VALUES(1, 6, '" +
                           CCommonUtil::GetSystemTimeString(now - age) + "')"),
                      0);
        }
        CSysConfig::GetInstance()->SetSysConfigItem("OpLogKeepTime", c.code);
        // One pass of the manager; afterwards only the rows inside the limit for the code may
        // remain.
        manager.Run(0, 0);
        EXPECT_EQ(LogRows().size(), c.kept);
    }
}

TEST_F(UsersTest, AFixedProcessorLoadIsWhatTheServiceAnswers)
{
    // The program refuses a local recording above 85: both sides of the limit, whatever the
    // machine's own load.
    for (int load : {85, 86, 0, 100}) {
        // A fixed load overrides the measured one until it is reset.
        CSystemInfo::SetFixedLoad(load);
        int cpu = -1;
        EXPECT_EQ(m_pService->QueryCpuUtilization(&cpu), 0);
        EXPECT_EQ(cpu, load);
    }
    // -1 returns to the measured load, which must lie in 0..100.
    CSystemInfo::SetFixedLoad(-1);
    int cpu = -1;
    EXPECT_EQ(m_pService->QueryCpuUtilization(&cpu), 0);
    EXPECT_GE(cpu, 0);
    EXPECT_LE(cpu, 100);
}

TEST_F(UsersTest, SystemInformationAndSmallSettings)
{
    ASSERT_NO_FATAL_FAILURE(RestartService());
    CSystemInfo info;
    EXPECT_EQ(info.Init(), 0);  // Linux reports its processor times
    const int load = info.QueryCpuUtilization();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    int cpu = -1;
    EXPECT_EQ(m_pService->QueryCpuUtilization(&cpu), 0);
    EXPECT_GE(cpu, 0);
    EXPECT_LE(cpu, 100);
    // A null output pointer is refused with 2.
    EXPECT_EQ(m_pService->QueryCpuUtilization(nullptr), 2);

    CSoftwareParam software;
    m_pService->GetSoftwareParam(software);
    EXPECT_EQ(software.m_nMaxDirectChannels, 256);
    EXPECT_EQ(software.m_nMaxCloudChannels, 128);
    // These three setters answer 4 in this environment, while ClearAutoLockCnt succeeds.
    EXPECT_EQ(m_pService->SetAutoRun(1), 4);
    EXPECT_EQ(m_pService->SetAutoWinLogon(1, "u", "p"), 4);
    EXPECT_EQ(m_pService->SetGpuMode(1), 4);
    EXPECT_EQ(m_pService->ClearAutoLockCnt(), 0);

    // Start-up takes both from the stored video settings: no "StartIVA" yet, "Fluency" 1.
    int value = -1;
    m_pService->GetIvaState(value);
    EXPECT_EQ(value, 0);
    m_pService->GetPriorityMode(value);
    EXPECT_EQ(value, 1);
    // Values set through the facade are what the getters report next.
    m_pService->SetIvaState(1);
    m_pService->SetPriorityMode(3);
    m_pService->GetIvaState(value);
    EXPECT_EQ(value, 1);
    m_pService->GetPriorityMode(value);
    EXPECT_EQ(value, 3);
}

TEST_F(UsersTest, LogPagesAreTheRowsOfTheOffsetQueryNearAndFar)
{
    // More rows than two remembered strides, many on a second, ids not in time order.
    ASSERT_EQ(Exec("DELETE FROM tbl_log"), 0);
    // Inserts 45000 rows whose times fall on at most 15000 distinct seconds via (i * 7919) %
    // 15000, so many rows share a second and insertion order differs from time order; users cycle
    // u0, u1, u2.
    ASSERT_EQ(Exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 44999) "
                   "INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_time, fl_log_user) SELECT 1, i % 7, "
                   "datetime(1704067200 + (i * 7919) % 15000, 'unixepoch'), 'u' || (i % 3) FROM n"),
              0);
    // The reference page is a plain LIMIT/OFFSET query in the expected order. The condition is
    // wrapped in brackets on lines of its own, so a trailing line comment in it cannot swallow the
    // ORDER BY.
    const auto offsetPage = [](const std::string& condition, long long offset, unsigned count) {
        std::vector<int> ids;
        for (const std::string& id : Rows("SELECT fl_log_id FROM tbl_log WHERE (\n" + condition +
                                              "\n) ORDER BY fl_log_time DESC, fl_log_id DESC LIMIT " +
                                              std::to_string(count) + " OFFSET " + std::to_string(offset),
                                          1)) {
            ids.push_back(std::stoi(id));
        }
        return ids;
    };
    CLogManager manager;
    for (const std::string condition : {"1", "fl_log_user <> 'u1'"}) {
        SCOPED_TRACE(condition);
        unsigned count = 0;
        ASSERT_EQ(manager.Query(condition.c_str(), &count), 0);
        // The manager's count must equal COUNT(*) for the same condition.
        ASSERT_EQ(std::to_string(count), Text("SELECT COUNT(*) FROM tbl_log WHERE " + condition));
        // First, next, last, the one before the last, far, across a remembered key; then a new row.
        const long long offsets[] = {0, 20, count - 20LL, count - 40LL, 23456, 19995, 0, 23456, count - 20LL};
        int step = 0;
        for (const long long offset : offsets) {
            SCOPED_TRACE(step);
            // Before the seventh read a new row is logged, so later pages are read over a changed
            // table; step is already 7 during that read.
            if (step++ == 6) {
                ASSERT_EQ(CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, "late", 0, LOGMSG_LINKLIVE_ADD,
                                            std::string(), std::string()),
                          0);
            }
            // After the new row the final last-page read moves one row further on, and the
            // reference query uses the same offset, so both are judged over the same rows.
            const long long at = offset == count - 20LL && step > 6 ? offset + 1 : offset;
            std::list<CLogBean> page;
            ASSERT_EQ(manager.GetItems(static_cast<int>(at), 20, page), 0);
            // Each page must be exactly the rows of the offset query, whether near the start, near
            // the end or far in.
            EXPECT_EQ(Ids(page), offsetPage(condition, at, 20));
        }
    }
}
