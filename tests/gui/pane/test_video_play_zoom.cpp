// 3D positioning and digital zoom of a pane on the stand-in: area zooms of the PTZ camera, the
// double click that cancels, digital zoom into the preview window of a recorder's channel and into
// the pane of a local file, and the modes switching each other off.
#include "gui/pane/video_play_pointer_env.h"

#include "gui/pane/video_play_preview.h"

#include <QFile>
#include <QSignalSpy>

#include <cstdio>
#include <functional>

namespace {

class PaneZoomTest : public PanePointerTest
{
protected:
    // A pane playing the PTZ camera, or the recorder's other channel.
    VideoPlay* LivePane(bool ptz)
    {
        AddDevices();
        VideoPlay* pane = MakePane();
        EXPECT_TRUE(PlayLive(pane, ptz ? m_ullPtz : m_ullGate));
        return pane;
    }

    // Switches the service's mode of the pane to `on` and lets the pane read it back.
    void Set3D(VideoPlay* pane, bool on)
    {
        int mode = 0;
        Service()->AvGetOpticsStatus(pane->GetPlayWnd(), mode);
        if ((mode != 0) != on) {
            ASSERT_EQ(Service()->AvSetOpticsStatus(pane->GetPlayWnd()), 0);
        }
        pane->RefreshPlayStatus();
        ASSERT_EQ(pane->Get3DPositioning(), on ? 1 : 0);
    }
    void SetDigital(VideoPlay* pane, bool on)
    {
        int mode = 0;
        Service()->AvGetDigitalStatus(pane->GetPlayWnd(), mode);
        if ((mode != 0) != on) {
            ASSERT_EQ(Service()->AvSetDigitalStatus(pane->GetPlayWnd()), 0);
        }
        pane->RefreshPlayStatus();
        ASSERT_EQ(pane->GetDigitalZoom(), on ? 1 : 0);
    }

    // A rectangle drawn on the frame widget in 3D mode, and the delayed action run at once.
    static void Draw(VideoPlay* pane, const QPoint& start, const QPoint& end)
    {
        Q_EMIT pane->GetFrameWidget()->do3DZoomSignal(start, end);
        FireDelayedAction(pane);
    }

    static std::vector<std::string> ZoomRects()
    {
        std::vector<std::string> rects;
        for (const std::string& line : Journal("SetDigitalZoom")) {
            const size_t at = line.find("rect=");
            rects.push_back(line.substr(at + 5, line.find(' ', at) - at - 5));
        }
        return rects;
    }
    static std::string Rect(const tagVyRect& r)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
        return text;
    }
    static int CameraZoom()
    {
        VSIM_PtzState state{};
        VSIM_GetPtzState("nvr", 2, &state);
        return state.nZoom;
    }
};

TEST_F(PaneZoomTest, RectanglesIn3DZoomTheCameraAndUpwardsOut)
{
    VideoPlay* pane = LivePane(true);
    Set3D(pane, true);
    VSIM_ClearJournal();

    // With the PTZ pop-up closed the rectangle makes no area zoom.
    const int before = CameraZoom();
    Draw(pane, {100, 100}, {200, 200});
    EXPECT_TRUE(Journal("PTZSelZoomIn_Other").empty());
    EXPECT_EQ(CameraZoom(), before);

    pane->ptzOpenedSlot();
    const struct {
        const char* name;
        QPoint start, end;
        int zoomStep;  // +1 in, -1 out
    } cases[] = {
        {"drawn down", {100, 100}, {200, 200}, 1},
        {"drawn up", {200, 200}, {100, 100}, -1},
        {"drawn up and right", {100, 200}, {200, 100}, -1},
        {"level", {100, 150}, {200, 150}, 1},
        {"a click", {150, 150}, {150, 150}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSIM_ClearJournal();
        const int was = CameraZoom();
        Draw(pane, c.start, c.end);
        EXPECT_EQ(Journal("PTZSelZoomIn_Other").size(), 1U);
        EXPECT_EQ(CameraZoom() - was, c.zoomStep);
    }

    // Drawn with the mouse: the frame widget handles it in 3D mode and hands the rectangle over.
    VSIM_ClearJournal();
    const int was = CameraZoom();
    QWidget* frame = pane->GetFrameWidget();
    Press(frame, {300, 250});
    Release(frame, {100, 50});
    FireDelayedAction(pane);
    EXPECT_EQ(Journal("PTZSelZoomIn_Other").size(), 1U);
    EXPECT_EQ(CameraZoom() - was, -1);
}

TEST_F(PaneZoomTest, ADoubleClickWithinTheDelayCancelsTheZoom)
{
    VideoPlay* pane = LivePane(true);
    Set3D(pane, true);
    pane->ptzOpenedSlot();
    VideoPlayWidget* frame = pane->GetFrameWidget();
    QSignalSpy doubleClicks(pane, &VideoPlay::double_click_pane);
    VSIM_ClearJournal();

    Q_EMIT frame->do3DZoomSignal({100, 100}, {200, 200});
    Mouse(frame, QEvent::MouseButtonDblClick, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count(), 1);
    FireDelayedAction(pane);
    EXPECT_TRUE(Journal("PTZSelZoomIn_Other").empty());

    // The next press clears it again.
    Press(frame, {100, 100});
    EXPECT_FALSE(pane->IsDoubleClicked());
    Draw(pane, {100, 100}, {200, 200});
    EXPECT_EQ(Journal("PTZSelZoomIn_Other").size(), 1U);
}

TEST_F(PaneZoomTest, DigitalZoomOnTurns3DOffAndTellsThePtzPopUp)
{
    VideoPlay* pane = LivePane(true);
    pane->ptzOpenedSlot();
    Set3D(pane, true);
    EXPECT_FALSE(pane->IsSmartPtz());
    QSignalSpy off3D(pane, &VideoPlay::set3DOffSig);

    pane->onClickZoom();
    EXPECT_EQ(pane->GetDigitalZoom(), 1);
    EXPECT_EQ(pane->Get3DPositioning(), 0);
    int optics = -1;
    Service()->AvGetOpticsStatus(pane->GetPlayWnd(), optics);
    EXPECT_EQ(optics, 0);
    ASSERT_EQ(off3D.count(), 1);
    EXPECT_EQ(off3D.at(0).at(0).toInt(), 3);
    EXPECT_FALSE(pane->IsSmartPtz());
    EXPECT_EQ(Rect(pane->GetZoomRect()), "0,0,100,100");

    // Off again: smart PTZ comes back with the PTZ pop-up open.
    pane->onClickStopZoom();
    EXPECT_EQ(pane->GetDigitalZoom(), 0);
    EXPECT_TRUE(pane->IsSmartPtz());
    EXPECT_EQ(off3D.count(), 1);
}

TEST_F(PaneZoomTest, ExitOtherModesTurnsOffWhatItsTableNames)
{
    VideoPlay* pane = LivePane(true);
    enum Mode { kSmart, kDigital, k3D };
    const struct {
        int which;
        bool off[3];  // smart PTZ, digital zoom, 3D positioning
    } cases[] = {
        {0, {false, true, true}}, {1, {true, true, false}},   {2, {true, false, true}},
        {3, {true, true, true}},  {4, {false, false, false}},
    };
    for (const auto& c : cases) {
        for (int mode : {kSmart, kDigital, k3D}) {
            SCOPED_TRACE(testing::Message() << "which " << c.which << ", mode " << mode);
            SetDigital(pane, mode == kDigital);
            Set3D(pane, mode == k3D);
            pane->ptzOpenedSlot();
            ASSERT_EQ(pane->IsSmartPtz(), mode == kSmart);
            QSignalSpy off3D(pane, &VideoPlay::set3DOffSig);

            pane->ExitOtherModes(c.which);
            const bool turnedOff = c.off[mode];
            switch (mode) {
                case kSmart:
                    EXPECT_EQ(pane->IsSmartPtz(), !turnedOff);
                    break;
                case kDigital: {
                    EXPECT_EQ(pane->GetDigitalZoom(), turnedOff ? 0 : 1);
                    int on = -1;
                    Service()->AvGetDigitalStatus(pane->GetPlayWnd(), on);
                    EXPECT_EQ(on, turnedOff ? 0 : 1);
                    break;
                }
                default:
                    EXPECT_EQ(pane->Get3DPositioning(), turnedOff ? 0 : 1);
                    EXPECT_EQ(off3D.count(), turnedOff ? 1 : 0);
                    break;
            }
            pane->ptzClosedSlot();
            pane->onSmartPtzOff();
        }
    }
}

TEST_F(PaneZoomTest, RecorderChannelsZoomIntoThePreviewOncePerSwitchingOn)
{
    VideoPlay* pane = LivePane(false);
    pane->onClickZoom();
    ASSERT_EQ(pane->GetDigitalZoom(), 1);
    const auto preview = reinterpret_cast<unsigned long long>(pane->GetPreview()->GetPlayWnd());
    char window[32];
    std::snprintf(window, sizeof(window), "window=%p", reinterpret_cast<void*>(preview));

    // The pane is 400 x 300: a quarter of it drawn in its own ratio.
    const struct {
        const char* name;
        QPoint start, end;
        std::vector<std::string> sent;
        const char* zoomRect;
    } steps[] = {
        {"a click shows the whole picture", {150, 150}, {150, 150}, {"0,0,10000,10000"}, "0,0,100,100"},
        {"drawn upwards: the whole picture", {200, 150}, {100, 75}, {"0,0,10000,10000"}, "0,0,100,100"},
        {"no height: no call", {100, 100}, {200, 100}, {}, "0,0,100,100"},
        {"a quarter in the pane's ratio", {100, 75}, {200, 150}, {"2500,2500,5000,5000"}, "25,25,50,50"},
        {"after one zoom nothing more", {0, 0}, {399, 299}, {}, "25,25,50,50"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        VSIM_ClearJournal();
        Draw(pane, s.start, s.end);
        EXPECT_EQ(ZoomRects(), s.sent);
        for (const std::string& line : Journal("SetDigitalZoom")) {
            EXPECT_NE(line.find(window), std::string::npos) << line;
        }
        EXPECT_EQ(Rect(pane->GetZoomRect()), s.zoomRect);
    }

    // Off and on again starts from the whole picture.
    pane->onClickStopZoom();
    pane->onClickZoom();
    VSIM_ClearJournal();
    Draw(pane, {100, 75}, {300, 225});
    EXPECT_EQ(ZoomRects(), std::vector<std::string>{"2500,2500,7500,7500"});
}

TEST_F(PaneZoomTest, ALocalFileZoomsThePaneItselfAndUpwardsOut)
{
    AddDevices();
    VideoPlay* pane = MakePane();
    const QString clip = AppPath("clip.ts");
    {
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a clip");
    }
    ASSERT_EQ(Service()->AvFilePlay(pane->GetPlayWnd(), clip.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(WaitForState(pane, VideoPlay::kStateFile));
    pane->onClickZoom();
    ASSERT_EQ(pane->GetDigitalZoom(), 1);
    VSIM_ClearJournal();

    // A drawing starts on the pane with the client rectangle it stored; drawn upwards it zooms out
    // to the whole picture and stores the client rectangle again.
    Press(pane, {100, 200});
    Release(pane, {200, 100});
    FireDelayedAction(pane);
    EXPECT_EQ(ZoomRects(), std::vector<std::string>{"0,0,10000,10000"});
    // One zoom per drawing: a second release without a press zooms nothing.
    VSIM_ClearJournal();
    Release(pane, {200, 100});
    FireDelayedAction(pane);
    EXPECT_TRUE(ZoomRects().empty());
    // The right button schedules nothing.
    Press(pane, {100, 200});
    Release(pane, {200, 100}, Qt::RightButton);
    EXPECT_FALSE(pane->GetDelayedActionTimer()->isActive());
}

}  // namespace
