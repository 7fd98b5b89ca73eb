// The stream information window: its value texts, an idle or unknown pane, the refresh cycle and its end, and a camera
// of the stand-in playing into a pane.
#include "gui/pane/video_camera_info.h"

#include "api/api_service.h"
#include "gui/pane/widget_title.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "vodrel_sim.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fixture's recorder with 25 fps streams; channel 1 loses one packet for every one it delivers.
const char kPlayingSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "loss_per_10000": 10000,
                   "streams": [{"w": 352, "h": 288, "fps": 25, "kbps": 2048}]}]}
  ]
})";

class VideoCameraInfoTest : public GuiTest
{
protected:
    QString Value(const VideoCameraInfo& info, const char* label) const
    {
        const QLabel* value = info.findChild<QLabel*>(QLatin1String(label));
        return value == nullptr ? QStringLiteral("<no label>") : value->text();
    }
    std::vector<QString> Values(const VideoCameraInfo& info) const
    {
        return {Value(info, "labFrameRate"), Value(info, "labResolution"), Value(info, "labBitRate"),
                Value(info, "labEncForm"), Value(info, "labPLR")};
    }
    static QString Title(const VideoCameraInfo& info) { return info.findChild<WidgetTitle*>()->GetTitle(); }
    static QTimer* Timer(const VideoCameraInfo& info) { return info.findChild<QTimer*>(); }

    // Adds the simulated recorder in a group of its own; the group's record of its first channel's camera, id 0 when
    // the channels did not arrive.
    CCameraBean AddRecorderCamera()
    {
        char error[256] = {};
        EXPECT_EQ(VSIM_LoadConfigText(kPlayingSimulation, error, sizeof(error)), 1) << error;
        EXPECT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Hall";
        EXPECT_EQ(Service()->GroupAddElement(group), 0);
        CDeviceBean recorder = SimDevice("Recorder", "127.0.30.1");
        EXPECT_EQ(Service()->DevAddElement(recorder, group.m_nGroupId), 0);
        std::list<CCameraBean> cameras;
        const bool arrived = WaitUntil([&] {
            VSIM_Advance(100);
            cameras.clear();
            return Service()->GroupGetCameraList(group.m_nGroupId, cameras, 0) == 0 && !cameras.empty();
        });
        return arrived ? cameras.front() : CCameraBean();
    }

    // Plays the camera into the window and waits until the pane reports live video.
    bool PlayLive(unsigned long long cameraId, void* window)
    {
        // The channel has no stream address until its recorder's login finished.
        int started = -1;
        EXPECT_TRUE(WaitUntil([&] {
            VSIM_Advance(40);
            started = Service()->AvRealPlay(cameraId, window, 0);
            return started == 0;
        })) << "AvRealPlay "
            << started;
        int seen = -1;
        const bool live = started == 0 && WaitUntil([&] {
                              VSIM_Advance(40);
                              CPlayStatusBean status;
                              Service()->AvPlayGetStatus(window, status);
                              seen = status.m_nPlayStatus;
                              return seen == 2;
                          });
        EXPECT_TRUE(live) << "play state " << seen;
        return live;
    }
};

}  // namespace

TEST(VideoCameraInfoTexts, BitRateLossAndEncodingFollowTheirRules)
{
    const std::pair<int, const char*> bitRates[] = {
        {0, "0Kbps"},          {999, "0Kbps"},        {512000, "512Kbps"},
        {1000000, "1000Kbps"}, {1000999, "1000Kbps"}, {1001000, "1.00Mbps"},
        {2048000, "2.05Mbps"}, {8000000, "8.00Mbps"}, {2147483647, "2147.48Mbps"},
        {-5000, "-5Kbps"},
    };
    for (const auto& c : bitRates) {
        EXPECT_EQ(VideoCameraInfo::BitRateText(c.first), QLatin1String(c.second)) << c.first;
    }
    const std::pair<int, const char*> losses[] = {{0, "0.00%"},       {3, "0.03%"}, {150, "1.50%"},
                                                  {10000, "100.00%"}, {-1, "--"},   {-150, "--"}};
    for (const auto& c : losses) {
        EXPECT_EQ(VideoCameraInfo::PacketLossText(c.first), QLatin1String(c.second)) << c.first;
    }
    const std::pair<unsigned int, const char*> codes[] = {
        {0, "--"},     {1, "MPEG-2"}, {2, "MPEG-4"}, {3, "MJPEG"}, {4, "--"},           {5, "--"},
        {6, "H.264"},  {7, "--"},     {8, "--"},     {9, "--"},    {10, "--"},          {11, "--"},
        {12, "MJPEG"}, {13, "H.265"}, {14, "--"},    {255, "--"},  {0xFFFFFFFFu, "--"},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(VideoCameraInfo::EncodeTypeText(c.first), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(VideoCameraInfoTest, BuiltHiddenWithoutMaximiseButtonAndIgnoresPanesWhileHidden)
{
    VideoCameraInfo info;
    EXPECT_TRUE(info.isHidden());
    EXPECT_EQ(info.size(), QSize(360, 210));
    EXPECT_TRUE(info.findChild<WidgetTitle*>()->GetMaxButton()->isHidden());
    EXPECT_NE(info.findChild<QWidget*>(QStringLiteral("PanelBackgroud5")), nullptr);
    EXPECT_NE(info.findChild<QPushButton*>(QStringLiteral("CommandLinkBtn")), nullptr);
    EXPECT_NE(info.findChild<QPushButton*>(QStringLiteral("btnPublic")), nullptr);
    const Qt::WindowFlags flags =
        Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint;
    EXPECT_EQ(info.windowFlags() & flags, flags);

    EXPECT_EQ(info.SetPaneInfo(0, nullptr, 4, 0), VideoCameraInfo::kNotShown);
    EXPECT_EQ(Title(info), QString());
    EXPECT_EQ(Values(info), std::vector<QString>(5));
    EXPECT_FALSE(Timer(info)->isActive());
}

TEST_F(VideoCameraInfoTest, IdleOrUnknownPanesShowTheWindowNumberAndDashes)
{
    QWidget pane;
    void* window = reinterpret_cast<void*>(pane.winId());
    const std::vector<QString> dashes(5, QStringLiteral("--"));
    // camera id, pane index, play state, title; play state -1 is not idle, so the camera is looked up.
    const struct {
        unsigned long long camera;
        int index;
        int state;
        const char* title;
    } cases[] = {{0, 0, 0, "Window 1"},
                 {0, 63, 0, "Window 64"},
                 {(7ULL << 32) | 99, 2, 2, "Window 3"},
                 {(7ULL << 32) | 99, 5, -1, "Window 6"}};
    VideoCameraInfo info;
    info.show();
    for (const auto& c : cases) {
        EXPECT_EQ(info.SetPaneInfo(c.camera, window, c.index, c.state), VideoCameraInfo::kOk) << c.title;
        EXPECT_EQ(Title(info), QLatin1String(c.title));
        EXPECT_EQ(Values(info), dashes) << c.title;
        EXPECT_TRUE(Timer(info)->isActive());
        EXPECT_EQ(Timer(info)->interval(), VideoCameraInfo::kRefreshMs);
    }
    // The refresh repeats with the stored pane.
    info.OnUpdateTimeout();
    EXPECT_EQ(Title(info), QStringLiteral("Window 6"));
    EXPECT_TRUE(Timer(info)->isActive());
    // Nothing to reset on an idle pane: the label stays.
    info.findChild<QPushButton*>(QStringLiteral("CommandLinkBtn"))->click();
    EXPECT_EQ(Value(info, "labPLR"), QStringLiteral("--"));
}

TEST_F(VideoCameraInfoTest, ClosingOrHidingEndsTheRefreshCycle)
{
    QWidget pane;
    void* window = reinterpret_cast<void*>(pane.winId());
    VideoCameraInfo info;
    QSignalSpy closed(&info, &VideoCameraInfo::wdtClosed);
    // How the window goes away, and whether it says so: the two close buttons do, a hide does not.
    const std::pair<std::function<void()>, int> closers[] = {
        {[&] { info.findChild<QPushButton*>(QStringLiteral("btnPublic"))->click(); }, 1},
        {[&] { QMetaObject::invokeMethod(info.findChild<WidgetTitle*>(), "closeWdtSig"); }, 1},
        {[&] { info.hide(); }, 0},
    };
    for (const auto& closer : closers) {
        closed.clear();
        info.show();
        ASSERT_EQ(info.SetPaneInfo(0, window, 1, 0), VideoCameraInfo::kOk);
        ASSERT_TRUE(Timer(info)->isActive());
        closer.first();
        EXPECT_TRUE(info.isHidden());
        EXPECT_EQ(closed.count(), closer.second);
        // The pending timeout finds the window hidden: the timer stays stopped.
        info.OnUpdateTimeout();
        EXPECT_FALSE(Timer(info)->isActive());
        EXPECT_EQ(Title(info), QStringLiteral("Window 2"));
    }
}

TEST_F(VideoCameraInfoTest, PlayingCameraShowsItsNameAndStreamFigures)
{
    const CCameraBean record = AddRecorderCamera();
    const unsigned long long camera = record.m_ullCameraId;
    ASSERT_NE(camera, 0ULL);
    const QString name = QString::fromStdString(record.m_strName);
    ASSERT_FALSE(name.isEmpty());
    QWidget pane;
    void* window = reinterpret_cast<void*>(pane.winId());
    ASSERT_TRUE(PlayLive(camera, window));
    // Some frames delivered, so that the loss figure has something to count.
    VSIM_Advance(400);

    VideoCameraInfo info;
    info.show();
    ASSERT_EQ(info.SetPaneInfo(camera, window, 0, 2), VideoCameraInfo::kOk);
    EXPECT_EQ(Title(info), name);
    EXPECT_EQ(Value(info, "labFrameRate"), QStringLiteral("25fps"));
    EXPECT_EQ(Value(info, "labResolution"), QStringLiteral("352x288"));
    EXPECT_EQ(Value(info, "labEncForm"), QStringLiteral("H.264"));
    EXPECT_EQ(Value(info, "labPLR"), QStringLiteral("50.00%"));
    // The stand-in's rate wanders within 5 % of 2048 kbps.
    const QString bitRate = Value(info, "labBitRate");
    ASSERT_TRUE(bitRate.endsWith(QStringLiteral("Mbps"))) << bitRate.toStdString();
    const double mbps = bitRate.chopped(4).toDouble();
    EXPECT_GE(mbps, 1.94);
    EXPECT_LE(mbps, 2.16);

    // The static texts give the same figures without the window.
    QString text = QStringLiteral("kept");
    EXPECT_EQ(VideoCameraInfo::GetResolutionText(window, text), 0);
    EXPECT_EQ(text, QStringLiteral("352x288"));
    EXPECT_EQ(VideoCameraInfo::GetBitRateText(window, text), 0);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Mbps"))) << text.toStdString();

    // A reset shows 0.00% at once.
    info.findChild<QPushButton*>(QStringLiteral("CommandLinkBtn"))->click();
    EXPECT_EQ(Value(info, "labPLR"), QStringLiteral("0.00%"));

    // Stopped: the camera keeps its name, the stream's values go; the static texts keep their text.
    ASSERT_EQ(Service()->AvStopPlay(window), 0);
    info.OnUpdateTimeout();
    EXPECT_EQ(Title(info), name);
    EXPECT_EQ(Values(info), std::vector<QString>(5, QStringLiteral("--")));
    text = QStringLiteral("kept");
    EXPECT_NE(VideoCameraInfo::GetBitRateText(window, text), 0);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(VideoCameraInfoTest, CaptionsAndValuesShowWholeUnderTheShippedStyle)
{
    UseShippedLook();
    VideoCameraInfo info;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    QWidget pane;
    ASSERT_EQ(info.SetPaneInfo(0, reinterpret_cast<void*>(pane.winId()), 0, 0), VideoCameraInfo::kOk);
    // The title bar has a "label" of its own: look in the form.
    const QWidget* form = info.findChild<QLabel*>(QStringLiteral("label_2"))->parentWidget();
    for (const char* name : {"label", "label_2", "label_3", "label_5", "label_7", "labPLR"}) {
        const QLabel* label = form->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        EXPECT_LE(label->mapTo(&info, QPoint(label->width(), 0)).x(), info.width()) << name;
    }
    const int left = form->findChild<QLabel*>(QStringLiteral("label"))->x();
    for (const char* name : {"label_2", "label_3", "label_5", "label_7"}) {
        EXPECT_EQ(form->findChild<QLabel*>(QLatin1String(name))->x(), left) << name;
    }
    const QPushButton* reset = info.findChild<QPushButton*>(QStringLiteral("CommandLinkBtn"));
    EXPECT_GE(reset->width(), reset->sizeHint().width());
    EXPECT_LE(reset->mapTo(&info, QPoint(reset->width(), 0)).x(), info.width());
    GrabShipped(&info, QStringLiteral("video-camera-info"));
}
