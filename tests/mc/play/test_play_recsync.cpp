// Record playback started in several panes at once: each pane is started or moved on its own pool
// task and reports its outcome as event 36 under its slot.

#include "common/common_pooljob.h"
#include "mc/device/mc_device.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_session.h"

#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 1;
constexpr int kCamA = 10;             // channel 1
constexpr int kCamB = 11;             // channel 2
constexpr int kDeviceWhole = 0x0104;  // on the device, one stream over every section
constexpr int kPoolWaitMs = 10000;
constexpr int kOtherWindowSlot = 16;

// A recording of the channel, from begin to end seconds before now, that the stand-in plays.
CRecordBean Section(int channel, long long begin, long long end)
{
    const long long now = VSIM_Now() / 1000;
    char name[64];
    std::snprintf(name, sizeof(name), "ch%02d_%lld_%lld_e1.vsr", channel, now - begin, now - end);
    CRecordBean record;
    record.m_oUrl.m_strFileName = name;
    record.m_nBeginTime = static_cast<int>(now - begin);
    record.m_nEndTime = static_cast<int>(now - end);
    return record;
}

CVideoRecordParam Request(int start, const CRecordBean& section)
{
    CVideoRecordParam param;
    param.m_nRecordKind = kDeviceWhole;
    param.m_nStartTime = start;
    param.m_oRecordList = {section};
    return param;
}

VSIM_HandleInfo HandleInfo(long long handle)
{
    VSIM_HandleInfo info{};
    EXPECT_EQ(VSIM_GetHandleInfo(handle, &info), 1);
    return info;
}

class RecordSyncTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        LogInViewer({{kGroup, kCamB}});
        CDevice::RegPlayerEvent(&m_oPlayerEvents);
    }

    void TearDown() override
    {
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
        for (void* window : m_oWindows) {
            CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
            if (pane != nullptr) {
                pane->StopPlay(1);
            }
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CDevice::UnRegPlayerEvent(&m_oPlayerEvents);
        CSession::ClearCurrentUser();
        CameraTest::TearDown();
    }

    void* UsedWindow(int n)
    {
        m_oWindows.push_back(Window(n));
        return Window(n);
    }

    CPlayCtrl* Pane(int n) { return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(UsedWindow(n)); }

    // Runs one task over the entries and waits for every pane it started.
    struct Entry {
        int devId;
        int slot;
        int window;
        CVideoRecordParam param;
    };
    void RunTask(const std::vector<Entry>& entries)
    {
        auto* task = new CMTRecordTaskThread();
        for (const Entry& e : entries) {
            task->SetStartList(kGroup, e.devId, e.slot, UsedWindow(e.window), e.param);
        }
        task->StartTask();
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
    }

    std::vector<std::string> SortedEvents(int type) const
    {
        std::vector<std::string> events = m_oPlayerEvents.OfType(type);
        std::sort(events.begin(), events.end());
        return events;
    }

    std::vector<void*> m_oWindows;
    EventLog m_oPlayerEvents;
};

}  // namespace

TEST(RecordPlayParamTest, CopiesCarryEveryFieldWithTheSections)
{
    CVideoRecordParam record;
    record.m_nStartTime = 1234;
    CRecordBean section;
    section.m_nBeginTime = 1000;
    section.m_nEndTime = 2000;
    record.m_oRecordList = {section, section};
    const CRecordPlayParam source(3, 7, 16, reinterpret_cast<void*>(0x42), record);

    CRecordPlayParam copy;
    EXPECT_EQ(copy.m_nGroupId, -1);
    EXPECT_EQ(copy.m_nDevId, -1);
    EXPECT_EQ(copy.m_nSlot, -1);
    EXPECT_EQ(copy.m_hWnd, nullptr);
    copy = source;
    EXPECT_EQ(copy.m_nGroupId, 3);
    EXPECT_EQ(copy.m_nDevId, 7);
    EXPECT_EQ(copy.m_nSlot, 16);
    EXPECT_EQ(copy.m_hWnd, reinterpret_cast<void*>(0x42));
    EXPECT_EQ(copy.m_oParam.m_nStartTime, 1234);
    EXPECT_EQ(copy.m_oParam.m_oRecordList.size(), 2u);
}

TEST_F(RecordSyncTest, PanesResumeAndSeekOrSwitchAndEachSlotReportsOnce)
{
    LoggedInCamera(1, kCamA);
    LoggedInCamera(2, kCamB);
    const CRecordBean oldA = Section(1, 3600, 1800);
    const CRecordBean newA = Section(1, 7200, 1800);
    const CRecordBean newB = Section(2, 5400, 1800);

    // Window 0: camera A's recordings, paused.
    CPlayCtrl* pausedPane = Pane(0);
    ASSERT_EQ(pausedPane->StartPlay(kGroup, kCamA, Window(0), Request(oldA.m_nBeginTime + 100, oldA)), 0);
    ASSERT_EQ(pausedPane->PausePlay(), 0);
    const long long pausedHandle = pausedPane->GetCurrentStreamHandle();
    // Window 1: live view of camera B.
    CPlayCtrl* livePane = Pane(1);
    ASSERT_EQ(livePane->StartMonitor(kGroup, kCamB, Window(1), MURV_PLAY_LIVE, 0, 1), 0);
    // Window 3: camera B's recordings, about to show camera A's.
    CPlayCtrl* otherPane = Pane(3);
    ASSERT_EQ(otherPane->StartPlay(kGroup, kCamB, Window(3), Request(newB.m_nBeginTime + 10, newB)), 0);
    const long long otherHandle = otherPane->GetCurrentStreamHandle();
    const int opensBefore = VSIM_GetCallCount("PlayBackByName");

    const int start = oldA.m_nBeginTime + 600;
    const int past = newA.m_nEndTime + 600;  // after every section: nothing to play
    RunTask({
        {kCamA, 0, 0, Request(start, newA)},                 // moves within its own sections
        {kCamB, 1, 1, Request(start, newB)},                 // live view switches to playback
        {kCamA, kOtherWindowSlot, 2, Request(start, newA)},  // no pane yet, not a playback window
        {kCamA, 3, 3, Request(start, newA)},                 // another camera's recordings are replaced
        {kCamA, 4, 4, Request(past, newA)},                  // no section holds the time
    });

    // Each slot reports once, slot 16 included; the failed start reports its code.
    EXPECT_EQ(SortedEvents(36), (std::vector<std::string>{"0:0", "16:0", "1:0", "3:0", "4:8"}));

    struct Case {
        int window;
        int devId;
        long long begin;  // first second the pane's stream covers
        bool sameStream;
    };
    const Case cases[] = {
        {0, kCamA, oldA.m_nBeginTime, true},   // keeps its sections and its stream
        {1, kCamB, newB.m_nBeginTime, false},  // the new sections
        {2, kCamA, newA.m_nBeginTime, false},
        {3, kCamA, newA.m_nBeginTime, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window);
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(Window(c.window));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
        EXPECT_EQ(pane->GetCurrentDevId(), c.devId);
        int paused = -1;
        pane->GetPauseStatus(&paused);
        EXPECT_EQ(paused, 0);
        const long long handle = pane->GetCurrentStreamHandle();
        ASSERT_NE(handle, -1);
        EXPECT_EQ(handle == pausedHandle, c.sameStream);
        const VSIM_HandleInfo info = HandleInfo(handle);
        EXPECT_EQ(info.nKind, VSIM_KIND_PLAYBACK);
        EXPECT_EQ(info.llBegin, c.begin);
        EXPECT_EQ(info.llPosition, start);
    }
    EXPECT_EQ(pausedPane->GetLastPlayedTime(), start);
    EXPECT_EQ(HandleInfo(otherHandle).nOpen, 0);
    // Windows 1, 2 and 3 opened a stream each; the paused pane only sought.
    EXPECT_EQ(VSIM_GetCallCount("PlayBackByName"), opensBefore + 3);
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
}

TEST_F(RecordSyncTest, AnEmptyTaskOrANullWindowStartsNothing)
{
    LoggedInCamera(1, kCamA);
    const CRecordBean section = Section(1, 3600, 1800);
    RunTask({});
    EXPECT_TRUE(m_oPlayerEvents.OfType(36).empty());

    auto* task = new CMTRecordTaskThread();
    task->SetStartList(kGroup, kCamA, 5, nullptr, Request(section.m_nBeginTime + 10, section));
    task->StartTask();
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
    EXPECT_EQ(m_oPlayerEvents.OfType(36), std::vector<std::string>{"5:2"});
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(static_cast<void*>(nullptr)), nullptr);
    EXPECT_EQ(VSIM_GetCallCount("PlayBackByName"), 0);
}

TEST_F(RecordSyncTest, AFailedStartOrMoveSendsItsCodeUnderItsSlot)
{
    LoggedInCamera(2, kCamB);
    const CRecordBean held = Section(2, 5400, 1800);
    CRecordBean unknown = held;
    unknown.m_oUrl.m_strFileName = "unknown.vsr";  // the device has no such recording

    // The code the device's refusal gives a pane of its own.
    const int refused = Pane(9)->StartPlay(kGroup, kCamB, Window(9), Request(held.m_nBeginTime + 10, unknown));
    ASSERT_NE(refused, 0);

    CPlayCtrl* recordPane = Pane(0);
    ASSERT_EQ(recordPane->StartPlay(kGroup, kCamB, Window(0), Request(held.m_nBeginTime + 10, held)), 0);
    const long long handle = recordPane->GetCurrentStreamHandle();
    const long long position = HandleInfo(handle).llPosition;
    ASSERT_EQ(Pane(1)->StartMonitor(kGroup, kCamB, Window(1), MURV_PLAY_LIVE, 0, 1), 0);

    RunTask({
        {kCamB, 0, 0, Request(held.m_nEndTime + 600, held)},      // no section holds the time
        {kCamB, 1, 1, Request(held.m_nBeginTime + 10, unknown)},  // the device refuses
    });

    EXPECT_EQ(SortedEvents(36), (std::vector<std::string>{"0:8", "1:" + std::to_string(refused)}));
    // The pane that could not move plays on where it was.
    EXPECT_EQ(recordPane->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
    EXPECT_EQ(recordPane->GetCurrentStreamHandle(), handle);
    EXPECT_EQ(HandleInfo(handle).llPosition, position);
    EXPECT_EQ(recordPane->GetLastPlayedTime(), -1);
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
}
