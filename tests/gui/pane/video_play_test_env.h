#pragma once

// Video panes over the real service: a recorder with a one-stream channel, a PTZ channel of two
// streams with a patrol and an offline channel, a camera of three streams and an offline camera,
// all in one group and logged in. Panes are made shown and sized, and can be named to a screen.

#include "gui/pane/video_play.h"
#include "support/vym_gui_env.h"

#include <memory>
#include <string>

class QPushButton;

// A button of the pane's control bar by its style name ("Resume1", "Pause1", "Stop", ...).
QPushButton* PaneButton(const VideoPlay& pane, const char* name);

class PaneTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown pane of 400 x 300, named to `screen` at pane `index` unless screen is -1.
    std::unique_ptr<VideoPlay> MakePane(bool live, int index = 0, int screen = 0);
    // Names the pane's handle to the screen at its index (the other 63 entries empty).
    void AttachToScreen(VideoPlay& pane, int screen);

    // Plays the camera live and waits until the pane shows state 2 (false when it did not).
    bool PlayLive(VideoPlay& pane, unsigned long long camera, int stream = 255);
    // Refreshes until the pane shows the state.
    static bool WaitForState(VideoPlay& pane, int state, int boundMs = 5000);
    // Waits until the pane's play task has ended and been handed back.
    static bool WaitTaskDone(VideoPlay& pane);
    // Waits until the pane's instant playback search has answered and the pane has taken the answer.
    static bool WaitInstantSearch(VideoPlay& pane);

    static unsigned long long Camera(int groupId, int deviceId);

    static const char kSimulation[];

    int m_nGroup = -1;
    int m_nRecorder = -1;
    int m_nCameraDevice = -1;
    int m_nOfflineDevice = -1;
    unsigned long long m_ullGate = 0;     // recorder channel 1, one stream
    unsigned long long m_ullYard = 0;     // recorder channel 2, PTZ, two streams, a patrol
    unsigned long long m_ullDark = 0;     // recorder channel 3, no signal
    unsigned long long m_ullLobby = 0;    // the camera, three streams
    unsigned long long m_ullOffline = 0;  // the offline camera
};
