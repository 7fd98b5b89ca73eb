#pragma once

// Panes on the real service with a recorder whose second channel is a PTZ camera with a patrol: what
// the pointer tests of the pane share.
#include "api/api_service.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class PanePointerTest : public GuiTest
{
protected:
    static constexpr const char* kSimulation = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                  {"number": 2, "name": "Yard", "ptz": true, "presets": [{"id": 1, "name": "Door"}],
                   "cruises": [{"id": 1, "name": "Round", "points": [{"preset": 1, "dwell": 5, "speed": 2}]}],
                   "streams": [{"w": 176, "h": 144, "fps": 10}]}]}
  ]
})";
    static constexpr int kPaneWidth = 400;
    static constexpr int kPaneHeight = 300;

    void TearDown() override
    {
        m_oPanes.clear();
        VideoPlay::SetMsecClock(nullptr);
        GuiTest::TearDown();
    }

    // The recorder (type 48, its channels 33) in the group "Hall", as the administrator, who stays
    // logged in.
    void AddDevices()
    {
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigText(kSimulation, error, sizeof(error)), 1) << error;
        ASSERT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Hall";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        m_nGroup = group.m_nGroupId;
        CDeviceBean recorder = SimDevice("Recorder", "127.0.30.1");
        ASSERT_EQ(Service()->DevAddElement(recorder, m_nGroup), 0);
        std::list<CCameraBean> cameras;
        ASSERT_TRUE(WaitUntil([&] {
            VSIM_Advance(100);
            cameras.clear();
            return Service()->GroupGetCameraList(m_nGroup, cameras, 0) == 0 && cameras.size() == 2;
        })) <<
            [&] {
                std::string names;
                for (const CCameraBean& camera : cameras) {
                    names += camera.m_strName + ";";
                }
                return names;
            }();
        // Channel 2 ("... Camera 02") is the PTZ camera; its capability is known once its
        // configuration was read.
        for (const CCameraBean& camera : cameras) {
            const bool second =
                camera.m_strName.size() >= 2 && camera.m_strName.compare(camera.m_strName.size() - 2, 2, "02") == 0;
            (second ? m_ullPtz : m_ullGate) = camera.m_ullCameraId;
        }
        ASSERT_TRUE(WaitUntil([&] {
            VSIM_Advance(100);
            return Service()->DevGetPtzCap(DeviceOf(m_ullPtz)) != 0;
        }));
        ASSERT_NE(m_ullPtz, 0U);
        ASSERT_NE(m_ullGate, 0U);
    }

    static int DeviceOf(unsigned long long camera) { return static_cast<int>(camera & 0xFFFFFFFFULL); }

    VideoPlay* MakePane(bool live = true, int index = 3, int screen = 2)
    {
        m_oPanes.push_back(std::make_unique<VideoPlay>(live, index, screen));
        VideoPlay* pane = m_oPanes.back().get();
        pane->resize(kPaneWidth, kPaneHeight);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane));
        // A live page hands its handles to the service: a pane on no screen is restricted.
        if (live && screen >= 0) {
            void* windows[64] = {};
            for (const auto& other : m_oPanes) {
                if (other->IsLive() && other->GetScreen() == screen) {
                    windows[other->GetIndex()] = other->GetPlayWnd();
                }
            }
            Service()->AvSetScreenWnd(screen, windows);
        }
        return pane;
    }

    // Plays the camera live into the pane through the service and lets the pane read it back.
    bool PlayLive(VideoPlay* pane, unsigned long long camera)
    {
        int started = -1;
        EXPECT_TRUE(WaitUntil([&] {
            VSIM_Advance(40);
            started = Service()->AvRealPlay(camera, pane->GetPlayWnd(), 0);
            return started == 0;
        })) << "AvRealPlay "
            << started;
        return WaitForState(pane, VideoPlay::kStateLive);
    }

    bool WaitForState(VideoPlay* pane, int state)
    {
        const bool reached = WaitUntil([&] {
            VSIM_Advance(40);
            pane->RefreshPlayStatus();
            return pane->GetLastPlayState() == state;
        });
        EXPECT_TRUE(reached) << "play state " << pane->GetLastPlayState() << ", wanted " << state;
        return reached;
    }

    // Mouse events as the frame widget gets them (the pane's filter sees them there).
    static void Mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static void Press(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(target, QEvent::MouseButtonPress, pos, button, button);
    }
    static void Release(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    static void Move(QWidget* target, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
    {
        Mouse(target, QEvent::MouseMove, pos, Qt::NoButton, buttons);
    }

    // Runs the pending delayed action now instead of after its 200 ms.
    static void FireDelayedAction(VideoPlay* pane)
    {
        QTimer* timer = pane->GetDelayedActionTimer();
        ASSERT_TRUE(timer->isActive());
        timer->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    }

    // The stand-in's journal lines of one function since the last clear.
    static std::vector<std::string> Journal(const std::string& function)
    {
        std::string text(1 << 20, '\0');
        const int length = VSIM_GetJournal(&text[0], static_cast<int>(text.size()));
        text.resize(static_cast<size_t>(std::max(0, std::min(length, static_cast<int>(text.size())))));
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, function.size() + 1, function + " ") == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // PTZ commands the devices took (hex codes as "0x0702").
    static std::vector<std::string> PtzCommands()
    {
        std::vector<std::string> commands;
        for (const std::string& line : Journal("PTZControl_Other")) {
            const size_t at = line.find("cmd=");
            if (at != std::string::npos) {
                commands.push_back(line.substr(at + 4, 6));
            }
        }
        return commands;
    }

    int m_nGroup = -1;
    unsigned long long m_ullPtz = 0;
    unsigned long long m_ullGate = 0;
    std::vector<std::unique_ptr<VideoPlay>> m_oPanes;
};
