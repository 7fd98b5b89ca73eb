// Record search through the facade: recorder and local searches with their per-camera codes and
// rights, the remote search's events 37, snapshots and the month status.

#include "common/common_pooljob.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A three-day span (3 * 86400 seconds) starting at kDayOne, used by every search below.
constexpr int kBegin = static_cast<int>(kDayOne);
constexpr int kEnd = static_cast<int>(kDayOne + 3 * 86400);

// Copies what an event 37 points to while it is delivered; the service frees it afterwards.
class RemoteSearchLog : public FencedObserver<CEventBean>
{
public:
    // The part of one event 37 that a test inspects: device, group, found sections and the search
    // notice.
    struct Heard {
        int devId;
        int groupId;
        std::list<CRecordBean> records;
        CSearchRecResultBean notice;
    };

    // Events of every other type are ignored. The list and the notice are copied before the lock
    // is taken; the lock guards only the push.
    void OnUpdate(const CEventBean& bean) override
    {
        if (bean.m_nType != 37) {
            return;
        }
        Heard heard;
        heard.devId = static_cast<int>(bean.m_llObjectId);
        heard.groupId = static_cast<int>(bean.m_llParam2);
        heard.records = *reinterpret_cast<const std::list<CRecordBean>*>(static_cast<intptr_t>(bean.m_llParam1));
        heard.notice = *reinterpret_cast<const CSearchRecResultBean*>(static_cast<intptr_t>(bean.m_llParam3));
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oHeard.push_back(heard);
    }
    // Swapping empties the log, so each call returns only what arrived since the previous one.
    std::vector<Heard> Take()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        std::vector<Heard> out;
        out.swap(m_oHeard);
        return out;
    }
    // Count is const, so the mutex is declared mutable to be lockable here.
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oHeard.size();
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<Heard> m_oHeard;
};

// Attaches two logs so that tests can check one event 37 reaches each observer.
class SearchFacadeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // Nothing is attached if the base setup already failed fatally.
        if (!HasFatalFailure()) {
            ASSERT_EQ(Service()->AttachServiceEvent(&m_oFirst), 0);
            ASSERT_EQ(Service()->AttachServiceEvent(&m_oSecond), 0);
        }
    }
    void TearDown() override
    {
        // Pool jobs from asynchronous searches finish first, so none delivers to a log after it
        // has been detached and settled.
        WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
        Service()->DetachServiceEvent(&m_oFirst);
        Service()->DetachServiceEvent(&m_oSecond);
        m_oFirst.Settle();
        m_oSecond.Settle();
        FacadeTest::TearDown();
    }

    // Searches the fixed span and expects the call itself to return 0 even when cameras fail;
    // per-camera codes are filed in m_oResultMap.
    CSearchResult Search(int mode, const std::list<unsigned long long>& cameras, int source = 1)
    {
        CSearchResult result;
        EXPECT_EQ(Service()->AvSearchRecord(mode, cameras, source, kBegin, kEnd, result), 0);
        return result;
    }

    RemoteSearchLog m_oFirst;
    RemoteSearchLog m_oSecond;
};

TEST_F(SearchFacadeTest, RecorderSearchFilesEachCameraWithItsCode)
{
    // Device 99 does not exist, so it gets no entry. A request with source 1 reports m_nSource
    // 260.
    const CSearchResult result = Search(1, {CamKey(kFacadeCam1), CamKey(kFacadeCam2), CamKey(99)});
    EXPECT_EQ(result.m_nSearchMode, 1);
    EXPECT_EQ(result.m_nSource, 260);
    ASSERT_EQ(result.m_oResultMap.size(), 2U);  // no device 99: no entry
    EXPECT_EQ(result.m_oResultMap.at(CamKey(kFacadeCam1)), 0);
    EXPECT_EQ(result.m_oResultMap.at(CamKey(kFacadeCam2)), 0);
    const std::list<CRecordBean>& sections = result.m_oRecordMap.at(CamKey(kFacadeCam1));
    EXPECT_EQ(sections.size(), 2U);  // general and manual recordings
    for (const CRecordBean& section : sections) {
        EXPECT_NE(section.m_nBeginTime, -1);
        EXPECT_NE(section.m_nEndTime, -1);
    }

    // An empty list: mode kept, no source, both maps empty.
    const CSearchResult empty = Search(7, {});
    EXPECT_EQ(empty.m_nSearchMode, 7);
    EXPECT_EQ(empty.m_nSource, -1);
    EXPECT_TRUE(empty.m_oRecordMap.empty());
    EXPECT_TRUE(empty.m_oResultMap.empty());
}

// Source 0 needs right 200 and source 1 needs 201. At level 2, source 0 refuses the first camera
// (granted only 201) and allows the second (granted 200). The level-1 exclusions are mirrored to
// give the same outcome.
TEST_F(SearchFacadeTest, RefusedCamerasKeepTheirKeyWith2026)
{
    // The same refusals from a level-2 user's grants and from a level-1 user's exclusions.
    for (const int level : {2, 1}) {
        if (level == 2) {
            LogInOperator({{201, {CamKey(kFacadeCam1)}}, {200, {CamKey(kFacadeCam2)}}});
        } else {
            LogInExcluding({{201, {CamKey(kFacadeCam2)}}, {200, {CamKey(kFacadeCam1)}}});
        }
        for (const int source : {0, 1}) {
            const CSearchResult result = Search(100, {CamKey(kFacadeCam1), CamKey(kFacadeCam2)}, source);
            const unsigned long long refused = source == 0 ? CamKey(kFacadeCam1) : CamKey(kFacadeCam2);
            const unsigned long long allowed = source == 0 ? CamKey(kFacadeCam2) : CamKey(kFacadeCam1);
            EXPECT_EQ(result.m_oResultMap.at(refused), 2026) << level << " " << source;
            // A refused camera still has a key in both maps, with an empty section list.
            EXPECT_TRUE(result.m_oRecordMap.at(refused).empty()) << level << " " << source;
            EXPECT_EQ(result.m_oResultMap.at(allowed), 0) << level << " " << source;
        }
    }
    // The smart search and the month status ask for 201 too.
    bool area[CMacroBlockInfoBean::BLOCK_COUNT] = {};
    area[0] = true;
    CSearchResult smart;
    EXPECT_EQ(Service()->AvSearchRecord(100, {CamKey(kFacadeCam2)}, 1, kBegin, kEnd, area, 3, smart), 0);
    EXPECT_EQ(smart.m_oResultMap.at(CamKey(kFacadeCam2)), 2026);
    CRecordMonthStatus status;
    EXPECT_EQ(Service()->AvQureryRecordMonthStatus(CamKey(kFacadeCam2), 2024, 3, status), 2026);
    EXPECT_EQ(Service()->AvSearchRecordRemote(CamKey(kFacadeCam2), kBegin, kEnd, 255), 2026);
    // A refused remote search sends no event.
    EXPECT_EQ(m_oFirst.Count(), 0U);
}

TEST_F(SearchFacadeTest, RecorderSearchTakesSixteenCamerasAndTheFirstOfTwins)
{
    // Sixteen copies of a missing device fill the count, so the seventeenth entry, the first
    // camera, is never searched and the map stays empty.
    std::list<unsigned long long> cameras(16, CamKey(500));  // no such device, still counted
    cameras.push_back(CamKey(kFacadeCam1));
    EXPECT_TRUE(Search(100, cameras).m_oResultMap.empty());

    LogInOperator({{201, {CamKey(kFacadeCam1)}}});
    // The duplicate key is searched once. With 201 only on the first camera, the second camera is
    // refused.
    CSearchResult twice = Search(100, {CamKey(kFacadeCam2), CamKey(kFacadeCam2)});
    EXPECT_EQ(twice.m_oResultMap.size(), 1U);
    EXPECT_EQ(twice.m_oResultMap.at(CamKey(kFacadeCam2)), 2026);
}

TEST_F(SearchFacadeTest, ModesReturnTheFoundResult)
{
    for (const int mode : {1, 100, 3}) {
        const CSearchResult result = Search(mode, {CamKey(kFacadeCam1)});
        EXPECT_EQ(result.m_nSearchMode, mode);
        EXPECT_EQ(result.m_oRecordMap.at(CamKey(kFacadeCam1)).size(), 2U) << mode;
    }
    CSearchResult out;
    out.m_nSearchMode = 55;
    // Searching with an empty input result overwrites the mode with -1; the earlier 55 shows that
    // nothing is kept.
    Service()->ProcessSearchRecord(100, CSearchResult(), out);
    EXPECT_EQ(out.m_nSearchMode, -1);
}

TEST_F(SearchFacadeTest, SmartSearchNeedsAnAreaAndARecorderSource)
{
    CSearchResult result;
    result.m_nSearchMode = 42;
    // A null area returns 2 and leaves the result untouched, so its mode stays 42.
    EXPECT_EQ(Service()->AvSearchRecord(1, {CamKey(kFacadeCam1)}, 1, kBegin, kEnd, nullptr, 3, result), 2);
    EXPECT_EQ(result.m_nSearchMode, 42);

    bool area[CMacroBlockInfoBean::BLOCK_COUNT] = {};
    area[5] = true;
    // With source 0 the smart search files no camera at all.
    EXPECT_EQ(Service()->AvSearchRecord(100, {CamKey(kFacadeCam1)}, 0, kBegin, kEnd, area, 3, result), 0);
    EXPECT_TRUE(result.m_oResultMap.empty());
    EXPECT_EQ(Service()->AvSearchRecord(100, {CamKey(kFacadeCam1)}, 1, kBegin, kEnd, area, 3, result), 0);
    EXPECT_EQ(result.m_oResultMap.at(CamKey(kFacadeCam1)), 0);
    EXPECT_EQ(result.m_nSource, 260);
    for (const CRecordBean& section : result.m_oRecordMap.at(CamKey(kFacadeCam1))) {
        EXPECT_EQ(section.m_nBeginTime, kBegin + 3600);  // the one motion recording
    }
}

TEST_F(SearchFacadeTest, RemoteSearchFiltersByTypeAndBothObserversReadOneEvent)
{
    struct Case {
        unsigned mask;
        size_t sections;
    };
    // Each mask selects record types. 255 finds all four sections, 2 and 64 find one each, and 4
    // finds two.
    const Case cases[] = {{255, 4}, {2, 1}, {64, 1}, {4, 2}};
    for (const Case& c : cases) {
        // The event is delivered before the call returns, so Take right after it sees it in both
        // logs.
        ASSERT_EQ(Service()->AvSearchRecordRemote(CamKey(kFacadeCam1), kBegin, kEnd, c.mask), 0);
        const auto first = m_oFirst.Take();
        const auto second = m_oSecond.Take();
        ASSERT_EQ(first.size(), 1U) << c.mask;
        ASSERT_EQ(second.size(), 1U) << c.mask;
        EXPECT_EQ(first[0].devId, kFacadeCam1);
        EXPECT_EQ(first[0].groupId, kFacadeGroup);
        EXPECT_EQ(first[0].records.size(), c.sections) << c.mask;
        EXPECT_EQ(second[0].records.size(), c.sections) << c.mask;
        EXPECT_EQ(first[0].notice.m_uRecordType, c.mask);
        EXPECT_EQ(first[0].notice.m_nBeginTime, kBegin);
        EXPECT_EQ(first[0].notice.m_uResult, 0U);
    }
    // Unknown camera 600 returns 8 and sends no event.
    EXPECT_EQ(Service()->AvSearchRecordRemote(CamKey(600), kBegin, kEnd, 255), 8);
    EXPECT_EQ(m_oFirst.Count(), 0U);
}

TEST_F(SearchFacadeTest, ASearchTheRecorderDoesNotAnswerIsToldAsFailed)
{
    // The recorder's search of the second day times out.
    VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 1};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    // The failed day makes the remote search return 1 and still send one event, carrying the
    // recorder's code.
    EXPECT_EQ(Service()->AvSearchRecordRemote(CamKey(kFacadeCam1), kBegin, kEnd, 255), 1);
    auto heard = m_oFirst.Take();
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].devId, kFacadeCam1);
    EXPECT_EQ(heard[0].notice.m_uResult, 5023U) << "the recorder's code, not an empty success";
    EXPECT_EQ(heard[0].notice.m_nBeginTime, kBegin);
    EXPECT_TRUE(heard[0].records.empty()) << "the first day's recordings are no answer for the span";
    // The filed search gives the camera the recorder's code, so its caller can say why, and no
    // sections; the smart search the same.
    for (const char* function : {"FindFileByEvent", "FindFileBySmart"}) {
        VSIM_ClearFaults();
        VSIM_Fault failing{function, "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 1};
        ASSERT_EQ(VSIM_AddFault(&failing), 1);
        // Every block is set, so the smart search is not refused for lack of an area.
        bool area[CMacroBlockInfoBean::BLOCK_COUNT];
        std::fill(std::begin(area), std::end(area), true);
        CSearchResult filed;
        // The event filing goes through Search; the smart filing goes through the overload that
        // takes an area.
        if (std::string(function) == "FindFileByEvent") {
            filed = Search(100, {CamKey(kFacadeCam1)});
        } else {
            ASSERT_EQ(Service()->AvSearchRecord(100, {CamKey(kFacadeCam1)}, 1, kBegin, kEnd, area, 3, filed), 0);
        }
        EXPECT_EQ(filed.m_oResultMap.at(CamKey(kFacadeCam1)), 5023) << function;
        EXPECT_TRUE(filed.m_oRecordMap.at(CamKey(kFacadeCam1)).empty()) << function;
    }

    // Once it answers again, so does the search.
    VSIM_ClearFaults();
    EXPECT_EQ(Service()->AvSearchRecordRemote(CamKey(kFacadeCam1), kBegin, kEnd, 255), 0);
    heard = m_oFirst.Take();
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].notice.m_uResult, 0U);
    EXPECT_EQ(heard[0].records.size(), 4U);
}

// Three cameras are asked for, but 201 is held on only two of them, so exactly two events arrive
// and the third camera gets none.
TEST_F(SearchFacadeTest, AsynchronousSearchSendsOneEventPerAllowedCamera)
{
    LogInOperator({{201, {CamKey(kFacadeCam1), CamKey(kFacadeCam2)}}});
    ASSERT_EQ(
        Service()->AvSearchRecord({CamKey(kFacadeCam1), CamKey(kFacadeCam2), CamKey(kFacadeCam3)}, kBegin, kEnd, 255),
        0);
    ASSERT_TRUE(WaitUntil([this] { return m_oFirst.Count() == 2; }));
    // Waiting for the pool lets any late event for the third camera arrive before Take, so the
    // check of ids would catch it.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    std::vector<int> ids;
    for (const auto& heard : m_oFirst.Take()) {
        ids.push_back(heard.devId);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{kFacadeCam1, kFacadeCam2}));

    // Each answer carries the id its caller gave the search; a one-camera search has none.
    ASSERT_EQ(Service()->AvSearchRecord({CamKey(kFacadeCam1)}, kBegin, kEnd, 255, 41), 0);
    ASSERT_TRUE(WaitUntil([this] { return m_oFirst.Count() == 1; }));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_EQ(m_oFirst.Take().at(0).notice.m_uSearchId, 41U);
    ASSERT_EQ(Service()->AvSearchRecordRemote(CamKey(kFacadeCam1), kBegin, kEnd, 255), 0);
    EXPECT_EQ(m_oFirst.Take().at(0).notice.m_uSearchId, 0U);
}

TEST_F(SearchFacadeTest, SnapshotsNeedPlayRightsAndKeepEarlierEntries)
{
    // The first camera holds only 200 and the second only 201, yet both get entries; the third
    // camera, with neither, gets none.
    LogInOperator({{200, {CamKey(kFacadeCam1)}}, {201, {CamKey(kFacadeCam2)}}});
    std::map<unsigned long long, std::list<CSnapBean>> snaps;
    snaps[CamKey(kFacadeCam4)].push_back(CSnapBean());
    EXPECT_EQ(
        Service()->AvSearchSnap({CamKey(kFacadeCam1), CamKey(kFacadeCam2), CamKey(kFacadeCam3), CamKey(kFacadeCam4)},
                                kBegin, kEnd, snaps),
        0);
    EXPECT_EQ(snaps.count(CamKey(kFacadeCam1)), 1U);
    EXPECT_EQ(snaps.count(CamKey(kFacadeCam2)), 1U);
    EXPECT_EQ(snaps.count(CamKey(kFacadeCam3)), 0U);
    // The fourth camera has no rights, and its earlier entry is left as it was, with its one bean.
    EXPECT_EQ(snaps.at(CamKey(kFacadeCam4)).size(), 1U);
}

TEST_F(SearchFacadeTest, MonthStatusIsTheRecordersAnswer)
{
    CRecordMonthStatus status;
    auto* recorder = dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(kFacadeRec).Get());
    ASSERT_NE(recorder, nullptr);
    CRecordMonthStatus direct;
    // The expected value comes from asking the recorder directly for the same group, camera and
    // month; unknown camera 700 returns 8.
    const int expected = recorder->QueryRemoteRecordByMonth(kFacadeGroup, kFacadeCam1, 2024, 3, direct);
    EXPECT_EQ(Service()->AvQureryRecordMonthStatus(CamKey(kFacadeCam1), 2024, 3, status), expected);
    EXPECT_EQ(Service()->AvQureryRecordMonthStatus(CamKey(700), 2024, 3, status), 8);
}

TEST_F(SearchFacadeTest, ConcurrentSearchesOfBothFilings)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Four threads each run five searches, alternating modes 1 and 2 by thread parity. Every
    // result must file exactly the one camera.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t, &failures] {
            for (int round = 0; round < 5; ++round) {
                CSearchResult result;
                Service()->AvSearchRecord(t % 2 == 0 ? 1 : 2, {CamKey(kFacadeCam1)}, 1, kBegin, kEnd, result);
                if (result.m_oRecordMap.size() != 1) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
