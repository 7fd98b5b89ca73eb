// The recorder's record searches over time windows, alone and side by side, and its downloads.

#include "test_device_recorder_env.h"

#include <QFileInfo>

#include <climits>
#include <functional>
#include <string>
#include <thread>

namespace {

// The recorder under test; its id also serves in SearchesNeedACamera as a device that is not a
// camera, which every search refuses with 8.
constexpr int kRecorderId = 5;
constexpr int kCameraId = 6;  // channel 1: the recordings
constexpr int kGroup = 3;

// "begin+offset:type" of each record, begin counted from the first day.
std::vector<std::string> Summary(const std::list<CRecordBean>& records)
{
    std::vector<std::string> out;
    for (const CRecordBean& record : records) {
        // The offset from the first day keeps the expected texts short. For example, the record
        // begun at kDayOne + 86400 + 7200 with event 7 reads "93600:64", since the event number is
        // turned into the tag by ConvertTypeVodRelToVy.
        out.push_back(std::to_string(record.m_nBeginTime - kDayOne) + ":" + std::to_string(record.m_nRecordType));
    }
    return out;
}

int Day(int days, int seconds = 0)
{
    // The product is taken in long long so that large or negative day counts cannot overflow int
    // before the cast; Day(-5) gives a time five days before the recordings.
    return static_cast<int>(kDayOne + days * 86400LL + seconds);
}

}  // namespace

class RecorderSearchTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        // Registration waits for the login thread, so the searcher has its channels before any
        // test runs.
        m_pSearcher = RegisteredRecorder(kRecorderId);
        ASSERT_NE(m_pSearcher, nullptr);
        RegisterCamera(kCameraId, kRecorderId, 1);
    }

    static VSIM_Stats Stats()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats;
    }

    CVodrelDevice* m_pSearcher = nullptr;
};

TEST_F(RecorderSearchTest, EventSearchOverThreeDaysFindsEveryRecordingOnce)
{
    std::list<CRecordBean> records;
    // The call counter is cumulative over the whole run, so the test compares against a baseline
    // taken just before the search.
    const long long searches = VSIM_GetCallCount("FindFileByEvent");
    ASSERT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), 255U, records), 0);
    // Three pieces: [0, 86400], [86401, 172801], [172802, 259200].
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent"), searches + 3);
    // The four recordings come back in begin order, each tagged through the conversion table:
    // events 1, 3, 7 and 2 become 2, 4, 64 and 8.
    EXPECT_EQ(Summary(records), (std::vector<std::string>{"0:2", "3600:4", "93600:64", "172900:8"}));
    const CRecordBean& first = records.front();
    // The group sits in the upper 32 bits and the camera id in the lower 32, here (3 << 32) | 6.
    EXPECT_EQ(first.m_llCameraId, (3LL << 32) | kCameraId);
    EXPECT_EQ(first.m_nSource, 260);
    EXPECT_EQ(first.m_nEndTime, Day(0, 600));
    EXPECT_EQ(first.m_oUrl.m_strDevIp, kRecAddress);
    EXPECT_EQ(first.m_oUrl.m_strFileName,
              "ch01_" + std::to_string(kDayOne) + "_" + std::to_string(kDayOne + 600) + "_e1.vsr");
    // No search may stay open after it returns, on success as on failure.
    EXPECT_EQ(Stats().nSearchOpen, 0);
}

TEST_F(RecorderSearchTest, RequestedTypesChooseTheEvents)
{
    // A type no search asks for is refused: the span search fails with it.
    const struct {
        unsigned int type;
        std::vector<std::string> found;
        int result;
    } cases[] = {{2U, {"0:2"}, 0},
                 {4U, {"3600:4", "172900:4"}, 0},
                 {64U, {"93600:64"}, 0},
                 {255U, {"0:2", "3600:4", "93600:64", "172900:8"}, 0},
                 {7U, {}, 1}};
    for (const auto& c : cases) {
        std::list<CRecordBean> records;
        // Each request filters on the tag. Asking for 4 also returns the last day's recording,
        // tagged 4 in that answer, while the full mask 255 tags it 8.
        EXPECT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), c.type, records), c.result);
        EXPECT_EQ(Summary(records), c.found) << c.type;
    }
    std::list<CRecordBean> records;
    // The single-piece search refuses type 7 with the same result 1 as the span search.
    EXPECT_EQ(m_pSearcher->SearchRecordMaxInterv24Hours(kGroup, kCameraId, Day(0), Day(1), 7U, records), 1);
}

TEST_F(RecorderSearchTest, SpansAreCutIntoPiecesThatEnd)
{
    const struct {
        const char* name;
        int begin;
        int end;
        // The number of FindFileByEvent calls the span should make, at most one per started day.
        long long pieces;
    } cases[] = {{"one second", Day(0), Day(0), 1},
                 {"exactly a day", Day(0), Day(1), 1},
                 {"a day and a second", Day(0), Day(1, 1), 2},
                 {"a week", Day(0), Day(7), 7},
                 {"begin after end", Day(1), Day(0), 0},
                 {"up to the end of time", INT_MAX - 10, INT_MAX, 1},
                 {"two days up to the end of time", INT_MAX - 2 * 86400, INT_MAX, 2}};
    for (const auto& c : cases) {
        std::list<CRecordBean> records;
        const long long before = VSIM_GetCallCount("FindFileByEvent");
        EXPECT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, c.begin, c.end, 255U, records), 0) << c.name;
        EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent") - before, c.pieces) << c.name;
    }
    // Checked once after all cases, so a piece left open by any of them shows up here.
    EXPECT_EQ(Stats().nSearchOpen, 0);
}

TEST_F(RecorderSearchTest, TypedAndSmartSearches)
{
    std::list<CRecordBean> typed;
    ASSERT_EQ(m_pSearcher->SearchRemoteRecordType(kGroup, kCameraId, Day(0), Day(3), typed), 0);
    // The typed search returns only recordings of its own kinds, here the first-day and third-day
    // ones.
    EXPECT_EQ(Summary(typed), (std::vector<std::string>{"0:2", "172900:8"}));

    // A typed search the device refuses becomes an event search of every type for that piece.
    VSIM_Fault fault{};
    fault.pszFunction = "FindFileByEvent";
    // Only the first FindFileByEvent call fails, with error 8; the search then retries that
    // one-day piece as an event search of every type and finds both first-day recordings.
    fault.nError = 8;
    fault.nCount = 1;
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    std::list<CRecordBean> fallback;
    ASSERT_EQ(m_pSearcher->SearchRemoteRecordType(kGroup, kCameraId, Day(0), Day(1), fallback), 0);
    EXPECT_EQ(Summary(fallback), (std::vector<std::string>{"0:2", "3600:4"}));

    CMacroBlockInfoBean grid;
    std::list<CRecordBean> smart;
    ASSERT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), grid, smart), 0);
    // A grid with no block set matches nothing, yet the search still succeeds.
    EXPECT_TRUE(smart.empty());
    // One block set makes the smart search match the recording at 3600, which comes back tagged
    // 32.
    grid.m_byBlocks[40] = 1;
    ASSERT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), grid, smart), 0);
    EXPECT_EQ(Summary(smart), std::vector<std::string>{"3600:32"});
    EXPECT_EQ(Stats().nSearchOpen, 0);
}

TEST_F(RecorderSearchTest, ASpanSearchFailsWhenAnyPieceFails)
{
    // Three pieces over three days; the recorder's search of a piece times out as told.
    constexpr int kTimedOut = 5023;
    const std::vector<std::string> all{"0:2", "3600:4", "93600:64", "172900:8"};
    const struct {
        const char* name;
        int begin;
        int end;
        // For example, failAfter 2 with one failure lets the first two pieces answer and times out
        // the third.
        int failAfter;  // pieces answered before the failures; -1: none fails
        int failures;   // -1: every piece from then on
        int result;
        std::vector<std::string> found;
    } cases[] = {
        {"every piece answered", Day(0), Day(3), -1, 0, 0, all},
        {"every piece answered with nothing", Day(-5), Day(-2), -1, 0, 0, {}},
        {"the last piece failed", Day(0), Day(3), 2, 1, kTimedOut, {}},
        {"the first piece failed", Day(0), Day(3), 0, 1, kTimedOut, {}},
        {"every piece failed", Day(0), Day(3), 0, -1, kTimedOut, {}},
    };
    // The caller's list keeps what it held: a failed span adds nothing to it.
    CRecordBean held;
    // Beginning 100 seconds before the first day, the held entry cannot be mistaken for a found
    // record; it must still lead the list and is popped before the comparison.
    held.m_nBeginTime = static_cast<int>(kDayOne) - 100;
    for (const auto& c : cases) {
        VSIM_ClearFaults();
        if (c.failAfter >= 0) {
            // The fault is keyed to the "nvr" device and returns VODREL_ERR_TIMEOUT, which the
            // recorder reports to its callers as 5023.
            VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, c.failures, 0, c.failAfter};
            ASSERT_EQ(VSIM_AddFault(&fault), 1);
        }
        // A fresh list per case, each starting with only the held entry.
        std::list<CRecordBean> records{held};
        EXPECT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, c.begin, c.end, 255U, records), c.result)
            << c.name;
        records.pop_front();
        EXPECT_EQ(Summary(records), c.found) << c.name;
    }
    // The typed search (whose refused pieces fall back to the event search) and the smart search
    // fail alike when their recorder does not answer.
    const std::pair<const char*, std::function<int(std::list<CRecordBean>&)>> others[] = {
        {"FindFileByEvent",
         [this](std::list<CRecordBean>& out) {
             return m_pSearcher->SearchRemoteRecordType(kGroup, kCameraId, Day(0), Day(3), out);
         }},
        {"FindFileBySmart",
         [this](std::list<CRecordBean>& out) {
             CMacroBlockInfoBean grid;
             grid.m_byBlocks[40] = 1;
             return m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), grid, out);
         }},
    };
    for (const auto& other : others) {
        VSIM_ClearFaults();
        // The first call is answered and every later one times out, so each search fails after it
        // has already begun.
        VSIM_Fault fault{other.first, "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 1};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
        std::list<CRecordBean> records;
        EXPECT_EQ(other.second(records), kTimedOut) << other.first;
        EXPECT_TRUE(records.empty()) << other.first;
    }
    VSIM_ClearFaults();
    EXPECT_EQ(Stats().nSearchOpen, 0);

    // A recorder that is not logged in is offline for its callers; an empty span asks nothing.
    CVodrelDevice& loggedOut = Recorder(RecorderRecord(7));
    std::list<CRecordBean> records;
    CMacroBlockInfoBean grid;
    EXPECT_EQ(loggedOut.SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(1), 255U, records), 2005);
    EXPECT_EQ(loggedOut.SearchRemoteRecordType(kGroup, kCameraId, Day(0), Day(1), records), 2005);
    EXPECT_EQ(loggedOut.SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(1), grid, records), 2005);
    // A span whose begin lies after its end returns 0 before the login is checked, and leaves the
    // list empty.
    EXPECT_EQ(loggedOut.SearchRemoteRecord(kGroup, kCameraId, Day(1), Day(0), 255U, records), 0);
    EXPECT_TRUE(records.empty());
}

TEST_F(RecorderSearchTest, ASearchEndsAtTheEndOfItsListAndFailsWhenAnEntryCannotBeFetched)
{
    // Each search of one piece over the first day: the recorder's end of the list after the
    // entries keeps them; a fetch that fails after some entries fails the search with its code and
    // leaves the caller's list as it was, as a failed piece does.
    constexpr int kTimedOut = 5023;
    using Search = std::function<int(std::list<CRecordBean>&)>;
    const struct {
        const char* name;
        Search search;
        std::vector<std::string> found;
    } searches[] = {
        {"event",
         [this](std::list<CRecordBean>& out) {
             return m_pSearcher->SearchRecordMaxInterv24Hours(kGroup, kCameraId, Day(0), Day(1), 255U, out);
         },
         {"0:2", "3600:4"}},
        {"typed",
         [this](std::list<CRecordBean>& out) {
             return m_pSearcher->SearchRecordMaxInterv24HoursType(kGroup, kCameraId, Day(0), Day(1), out);
         },
         {"0:2"}},
        {"smart",
         [this](std::list<CRecordBean>& out) {
             CMacroBlockInfoBean grid;
             grid.m_byBlocks[40] = 1;
             return m_pSearcher->SearchRecordMaxInterv24Hours(kGroup, kCameraId, Day(0), Day(1), grid, out);
         },
         {"3600:32"}},
    };
    CRecordBean held;
    held.m_nBeginTime = static_cast<int>(kDayOne) - 100;
    for (const auto& s : searches) {
        // The value -1 injects no fault. With 0 the first fetch of an entry fails, and with 1 the
        // fetch after one entry fails, so a partly read list must also be thrown away.
        for (const int fetchedBefore : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(s.name) + ", fetches before the failure " + std::to_string(fetchedBefore));
            VSIM_ClearFaults();
            if (fetchedBefore >= 0) {
                // The fault hits the per-entry fetch, which is shared by the event, typed and
                // smart searches.
                VSIM_Fault fault{"FindNextFileByEventOrSmart", "nvr", 0, VODREL_ERR_TIMEOUT, 1, 0, fetchedBefore};
                ASSERT_EQ(VSIM_AddFault(&fault), 1);
            }
            std::list<CRecordBean> records{held};
            // A failed fetch hands its own code up instead of ending the list quietly.
            EXPECT_EQ(s.search(records), fetchedBefore < 0 ? 0 : kTimedOut);
            records.pop_front();
            EXPECT_EQ(Summary(records), fetchedBefore < 0 ? s.found : std::vector<std::string>{});
        }
    }
    // The span search hands the failure up.
    VSIM_Fault fault{"FindNextFileByEventOrSmart", "nvr", 0, VODREL_ERR_TIMEOUT, 1, 0, 3};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    std::list<CRecordBean> records;
    EXPECT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), 255U, records), kTimedOut);
    EXPECT_TRUE(records.empty());
    VSIM_ClearFaults();
    EXPECT_EQ(Stats().nSearchOpen, 0);
}

TEST_F(RecorderSearchTest, ConcurrentSearchesKeepTheirOwnSearch)
{
    // Counters are compared with their values before the threads start, since setup and earlier
    // calls may already have raised them.
    const VSIM_Stats before = Stats();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t, &wrong] {
            for (int round = 0; round < 10; ++round) {
                std::list<CRecordBean> records;
                // Even threads run typed searches and odd ones event searches on the same
                // recorder, so each search's results must stay with its own caller.
                if (t % 2 == 0) {
                    m_pSearcher->SearchRemoteRecordType(kGroup, kCameraId, Day(0), Day(3), records);
                    wrong += Summary(records) != std::vector<std::string>{"0:2", "172900:8"} ? 1 : 0;
                } else {
                    m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(3), 255U, records);
                    // Only the count of the event results is checked: four recordings each time.
                    wrong += Summary(records).size() != 4U ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    const VSIM_Stats after = Stats();
    EXPECT_EQ(after.nSearchOpen, 0);
    EXPECT_EQ(after.nBadHandleCalls, before.nBadHandleCalls);
    EXPECT_EQ(after.nDoubleStops, before.nDoubleStops);
}

TEST_F(RecorderSearchTest, SearchesNeedACamera)
{
    std::list<CRecordBean> records;
    CMacroBlockInfoBean grid;
    grid.m_byBlocks[0] = 1;
    // Both the recorder's own id and an unknown id, 999, are refused with 8 before anything
    // reaches the device.
    for (const int id : {kRecorderId, 999}) {
        EXPECT_EQ(m_pSearcher->SearchRecordMaxInterv24Hours(kGroup, id, Day(0), Day(1), 255U, records), 8);
        EXPECT_EQ(m_pSearcher->SearchRecordMaxInterv24HoursType(kGroup, id, Day(0), Day(1), records), 8);
        EXPECT_EQ(m_pSearcher->SearchRecordMaxInterv24Hours(kGroup, id, Day(0), Day(1), grid, records), 8);
        EXPECT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, id, Day(0), Day(1), 255U, records), 8);
        long long handle = 0;
        EXPECT_EQ(m_pSearcher->StartMultiSectionDownload(id, 0, Day(0), Day(0, 60), "x.vsr", &handle), 8);
    }
    // Refused searches add nothing to the shared list.
    EXPECT_TRUE(records.empty());
    CRecordMonthStatus month;
    month.m_byStatus[3] = 7;
    // The month query of a real camera returns 4 here and must leave the caller's status bytes as
    // they were, so the preset 7 survives.
    EXPECT_EQ(m_pSearcher->QueryRemoteRecordByMonth(kGroup, kCameraId, 2024, 3, month), 4);
    EXPECT_EQ(month.m_byStatus[3], 7);
}

TEST(RecorderRecordTypes, ConversionTables)
{
    // Pairs of device event and tag. Values outside the known groups, here -1, 0, 12 and 255, fall
    // to 2.
    const std::pair<int, int> events[] = {{-1, 2}, {0, 2},  {1, 2},   {2, 8},  {3, 4},  {5, 4},
                                          {6, 64}, {9, 64}, {11, 64}, {12, 2}, {255, 2}};
    for (const auto& c : events) {
        EXPECT_EQ(CVodrelDevice::ConvertTypeVodRelToVy(c.first), c.second) << c.first;
    }
    // The typed table maps the device's record-type byte; only 4 gives tag 1.
    const std::pair<int, int> typed[] = {{0, 2}, {1, 2}, {2, 8}, {3, 4}, {4, 1}, {5, 4}, {6, 4}, {7, 2}, {255, 2}};
    for (const auto& c : typed) {
        EXPECT_EQ(CVodrelDevice::ConvertRecordType(static_cast<unsigned char>(c.first)), c.second) << c.first;
    }
}

TEST_F(RecorderSearchTest, DownloadOfATimeSpanWritesItsFileAndEnds)
{
    const QString path = AppPath("Download/span.vsr");
    long long handle = 0;
    ASSERT_EQ(
        m_pSearcher->StartMultiSectionDownload(kCameraId, 0, Day(0), Day(0, 600), path.toUtf8().constData(), &handle),
        0);
    EXPECT_NE(Journal().find("connect=3"), std::string::npos);
    EXPECT_EQ(Stats().nDownloadOpen, 1);
    // 600 seconds at 16 times real time.
    ASSERT_EQ(VSIM_Advance(40000), 1);
    int position = 0;
    ASSERT_EQ(m_pSearcher->QueryDownloadTime(handle, &position), 0);
    EXPECT_EQ(position, Day(0, 600));
    EXPECT_EQ(QFileInfo(path).size(), 256 + 600 * 1024);
    EXPECT_TRUE(ReadFileBytes(path).startsWith("VSIM1"));
    EXPECT_EQ(m_pSearcher->StopMultiSectionDownload(handle), 0);
    EXPECT_EQ(Stats().nDownloadOpen, 0);
    // A handle that has been stopped is no longer known: a second stop and a later query both
    // fail.
    EXPECT_NE(m_pSearcher->StopMultiSectionDownload(handle), 0);
    EXPECT_NE(m_pSearcher->QueryDownloadTime(handle, &position), 0);
    // A null position pointer is refused with 2, whatever the handle.
    EXPECT_EQ(m_pSearcher->QueryDownloadTime(handle, nullptr), 2);
}

TEST_F(RecorderSearchTest, DownloadOfARecordingByName)
{
    std::list<CRecordBean> records;
    // The first hour holds only the recording that begins at day one with tag 2; the one at 3600
    // has tag 4 and is not asked for.
    ASSERT_EQ(m_pSearcher->SearchRemoteRecord(kGroup, kCameraId, Day(0), Day(0, 3600), 2U, records), 0);
    ASSERT_EQ(records.size(), 1U);
    const QString path = AppPath("Download/named.vsr");
    long long handle = 0;
    // The download is chosen by the file name of the found record, not by a time span.
    ASSERT_EQ(m_pSearcher->StartDownload(0, records.front(), path.toUtf8().constData(), &handle), 0);
    ASSERT_EQ(VSIM_Advance(40000), 1);
    int position = 0;
    ASSERT_EQ(m_pSearcher->QueryDownloadTime(handle, &position), 0);
    EXPECT_EQ(position, Day(0, 600));
    EXPECT_EQ(QFileInfo(path).size(), 256 + 600 * 1024);
    EXPECT_EQ(m_pSearcher->StopDownload(handle), 0);
    EXPECT_EQ(Stats().nDownloadOpen, 0);
    // A null target path is refused with 2, as a null position pointer is.
    EXPECT_EQ(m_pSearcher->StartDownload(0, records.front(), nullptr, &handle), 2);
}

TEST_F(RecorderSearchTest, ARecorderThatIsNotLoggedInStartsNoDownload)
{
    // Its callers hear that it is offline, as its searches tell them, not of a bad parameter.
    CVodrelDevice& loggedOut = Recorder(RecorderRecord(7));
    const QString path = AppPath("Download/offline.vsr");
    long long handle = 0;
    EXPECT_EQ(
        loggedOut.StartMultiSectionDownload(kCameraId, 0, Day(0), Day(0, 600), path.toUtf8().constData(), &handle),
        2005);
    CRecordBean record;
    record.m_oUrl.m_strFileName = "ch01_1_2_e1.vsr";
    EXPECT_EQ(loggedOut.StartDownload(0, record, path.toUtf8().constData(), &handle), 2005);
    EXPECT_EQ(Stats().nDownloadOpen, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
}
