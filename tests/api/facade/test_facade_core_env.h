#pragma once

// The started facade with helpers for panes in its window table: live panes of camera 1 on the
// main screen and playback windows of its recordings on the recorder.

#include "test_facade_env.h"

#include "db/db_interfaces.h"
#include "mc/device/mc_devmanager.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr int kDeviceWhole = 0x0104;  // recordings on the device, one stream over every section
inline constexpr int kLocalFiles = 0x0000;   // recordings on this computer, one file per section
inline constexpr int kStreamLost = 2005;     // the device dropped the stream

inline void* CoreWindow(int n)
{
    return reinterpret_cast<void*>(static_cast<quintptr>(0x70000 + 16 * n));
}

// A recording of channel 1 of "nvr", which the stand-in plays by its name.
inline CRecordBean Section(long long begin, long long end)
{
    char name[64];
    std::snprintf(name, sizeof(name), "ch01_%lld_%lld_e1.vsr", begin, end);
    CRecordBean record;
    record.m_oUrl.m_strFileName = name;
    record.m_nBeginTime = static_cast<int>(begin);
    record.m_nEndTime = static_cast<int>(end);
    return record;
}

inline VSIM_Stats Stats()
{
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    return stats;
}

inline bool StreamOpen(long long handle)
{
    VSIM_HandleInfo info{};
    return VSIM_GetHandleInfo(handle, &info) == 1 && info.nOpen == 1;
}

class FacadeCoreTest : public FacadeTest
{
protected:
    void TearDown() override
    {
        for (void* window : m_oWindows) {
            if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window)) {
                pane->StopPlay(1);
            }
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        Service()->DetachServiceEvent(&m_oEvents);
        VSIM_ClearFaults();
        // The fixture ends a started service.
        if (!m_oService.IsStarted()) {
            StartService();
        }
        FacadeTest::TearDown();
    }

    // The window as slot of the screen's registered row, with its play control.
    CPlayCtrl* Pane(int screen, int slot, void* window)
    {
        m_oRows[static_cast<size_t>(screen)][static_cast<size_t>(slot)] = window;
        Service()->AvSetScreenWnd(screen, m_oRows[static_cast<size_t>(screen)].data());
        m_oWindows.push_back(window);
        return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(window);
    }

    // A live pane of camera 1 on the main screen.
    CPlayCtrl* LivePane(int slot, int stream = 0)
    {
        CPlayCtrl* pane = Pane(0, slot, CoreWindow(slot));
        EXPECT_EQ(pane->StartPlay(kFacadeGroup, kFacadeCam1, CoreWindow(slot), stream), 0);
        EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE);
        return pane;
    }

    // A playback window playing camera 1's recordings on the recorder.
    CPlayCtrl* PlaybackPane(int slot, const std::list<CRecordBean>& sections, int kind = kDeviceWhole)
    {
        CPlayCtrl* pane = Pane(1, slot, CoreWindow(100 + slot));
        CVideoRecordParam param;
        param.m_nRecordKind = kind;
        param.m_nStartTime = sections.front().m_nBeginTime + 10;
        param.m_oRecordList = sections;
        EXPECT_EQ(pane->StartPlay(kFacadeGroup, kFacadeCam1, CoreWindow(100 + slot), param), 0);
        EXPECT_EQ(pane->GetPlayType(), kind == kLocalFiles ? MURV_PLAY_LOCAL_RECORD : MURV_PLAY_REMOTE_RECORD);
        return pane;
    }

    // A file the stand-in does not know the format of: it plays as a 60-second clip.
    CRecordBean LocalSection(const char* name, int begin)
    {
        QFile file(AppPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a known media file");
        CRecordBean record;
        record.m_oUrl.m_strFileName = AppPath(name).toStdString();
        record.m_nBeginTime = begin;
        record.m_nEndTime = begin + 60;
        return record;
    }

    void AttachEvents() { ASSERT_EQ(Service()->AttachServiceEvent(&m_oEvents), 0); }

    // What a start that failed leaves: no device registry, no workers.
    void ExpectNothingStarted()
    {
        EventLog devices;
        EXPECT_EQ(Service()->DevAttachEvent(&devices), 8);
        EXPECT_TRUE(!CDevManager::GetDevice(kFacadeRec));
        EXPECT_FALSE(Service()->IsReplayRunning());
        EXPECT_EQ(Service()->StartGetPlayTime(), 1);
    }

    QByteArray Log() const { return ReadFileBytes(AppPath("log/VYM00.log")); }

    std::array<std::vector<void*>, 6> m_oRows{{std::vector<void*>(64), std::vector<void*>(64), std::vector<void*>(64),
                                               std::vector<void*>(64), std::vector<void*>(64), std::vector<void*>(64)}};
    std::vector<void*> m_oWindows;
    EventLog m_oEvents;
};
