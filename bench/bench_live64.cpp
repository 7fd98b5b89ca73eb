// The live page with 64 panes: one LiveForm (screen 0) offscreen at 1920 x 1080 plays a group of 64
// stand-in cameras at 25 fps (real clock) in mode 17. For D1 and then 1080p, three phases of N
// seconds each (argument, default 20), counted from the moment every pane has painted (phase a:
// taken) a frame of that size:
//   a  delivery: frame widgets stopped; every 40 ms each pane's frame is taken and dropped;
//   b  floor:    as a, and each frame is converted by libswscale (the widget's flags and format) to
//                its pane's frame-widget size and drawn by QPainter into an offscreen image;
//   c  widget:   the frame widgets render, painting offscreen.
// One line per size:
//   live64 WxH: delivered D shown S (P%) queued Q latency p50 L50 ms p99 L99 ms stale Z cpu/frame:
//   delivery Cd us, floor Cf us, widget Cw us, ratio R, goal met|missed
// P counts only frames delivered during phase c and painted in it: frames still queued at its end are
// lost. L50 and L99 are the median and 99th percentile, over every pane, of the time from a frame's
// arrival in its pane's queue to its paint in phase c; Z counts the live frames passed over for a newer
// one in phase c (stale, apart from frames lost to a full queue). Cd is the process's CPU time per
// frame delivered in phase a (the stand-in's delivery and the queue's copy of the picture). Cf and Cw
// are taken on the GUI thread alone, around the work they name: Cf the thread CPU time of the floor's
// conversion and drawing per frame drawn in phase b, Cw that of the frame widgets' paint events per
// frame painted in phase c; the delivery, whose copy of a 1080p picture outweighs a pane's conversion,
// is in neither. R = Cw / Cf. Goal at both sizes: L99 at most 80 ms (two frame intervals), P plus the
// stale share at least 99, R at most 1.5. A run whose numbers cannot give R (nothing delivered or shown
// in a phase, no conversion or paint time taken) prints "invalid: <why>" in place of R. Exits non-zero
// on an invalid run or a missed goal. Run by hand: bench_live64 [seconds]

#include "api/api_service.h"
#include "gui/live/live_form.h"
#include "gui/live/split_grid.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kPanes = 64;
constexpr int kTickMs = 40;
constexpr int kMode64 = 17;
constexpr int kRecorderType = 48;
constexpr int kStartBoundMs = 120000;
// The goal at both sizes: at least 99 % of the frames shown or passed over as stale, a frame painted
// at most two frame intervals after its arrival (99th percentile), and the widgets' paint at most 1.5
// times the floor's conversion and drawing, per frame.
constexpr double kGoalAccountedPercent = 99.0;
constexpr double kGoalLatencyP99Ms = 2.0 * kTickMs;
constexpr double kGoalRatio = 1.5;

int g_nSeconds = 20;

struct Shape {
    int width;
    int height;
};
const Shape kShapes[] = {{704, 576}, {1920, 1080}};

std::string SimulationJson()
{
    std::string channels;
    for (int n = 1; n <= kPanes; ++n) {
        channels += (n > 1 ? "," : "") + std::string("{\"number\": ") + std::to_string(n) +
                    ", \"streams\": [{\"w\": 704, \"h\": 576, \"fps\": 25}]}";
    }
    return std::string(R"({"devices": [{"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101,)"
                       R"( "max_streams": 128, "max_logins": 64,)"
                       R"( "users": [{"name": "admin", "password": "sim-pass", "admin": true}], "channels": [)") +
           channels + "]}]}";
}

// Process CPU time, user and system, in microseconds.
double CpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// CPU time of the calling thread, in microseconds.
double ThreadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The application, which times the paint events of the frame widgets it is given (GUI thread only).
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_oTimed.count(receiver) == 0) {
            return QApplication::notify(receiver, event);
        }
        const double start = ThreadCpuUs();
        const bool handled = QApplication::notify(receiver, event);
        m_dPaintUs += ThreadCpuUs() - start;
        return handled;
    }

    // Starts timing the paints of these widgets from zero.
    void TimePaints(std::unordered_set<const QObject*> widgets)
    {
        m_oTimed = std::move(widgets);
        m_dPaintUs = 0;
    }
    // Thread CPU time spent in their paint events since TimePaints.
    double PaintUs() const { return m_dPaintUs; }

private:
    std::unordered_set<const QObject*> m_oTimed;
    double m_dPaintUs = 0;
};

BenchApplication* App()
{
    return static_cast<BenchApplication*>(QCoreApplication::instance());
}

long long Delivered()
{
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    return stats.llFramesDelivered;
}

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()>& done, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs) {
            return false;
        }
        RunFor(kTickMs);
    }
    return true;
}

// The floor's conversion and drawing of one pane, as the widget does it (one context per pane).
class FloorPainter
{
public:
    ~FloorPainter() { sws_freeContext(m_pSws); }

    bool Paint(const VideoData& frame, const QSize& target)
    {
        const int w = frame.nWidth & ~1;
        const int h = frame.nHeight & ~1;
        if (w < 2 || h < 2 || target.isEmpty()) {
            return false;
        }
        // Made once per size pair: sws_getCachedContext would make a new one for every frame of a pane
        // of odd width (swscale rewrites the flags it compares), a cost that is no floor's.
        if (m_pSws == nullptr || m_oSource != QSize(w, h) || m_oConverted.size() != target) {
            sws_freeContext(m_pSws);
            m_pSws = sws_getContext(w, h, AV_PIX_FMT_YUV420P, target.width(), target.height(), AV_PIX_FMT_RGB32,
                                    SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
            if (m_pSws == nullptr) {
                m_oSource = QSize();
                return false;
            }
            const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
            sws_setColorspaceDetails(m_pSws, coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
            m_oSource = QSize(w, h);
            m_oConverted = QImage(target, QImage::Format_RGB32);
            m_oCanvas = QImage(target, QImage::Format_RGB32);
        }
        const int chromaStride = frame.nWidth / 2;
        const uint8_t* const src[4] = {reinterpret_cast<const uint8_t*>(frame.oY.constData()),
                                       reinterpret_cast<const uint8_t*>(frame.oU.constData()),
                                       reinterpret_cast<const uint8_t*>(frame.oV.constData()), nullptr};
        const int srcStride[4] = {frame.nWidth, chromaStride, chromaStride, 0};
        uint8_t* const dst[4] = {m_oConverted.bits(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {static_cast<int>(m_oConverted.bytesPerLine()), 0, 0, 0};
        sws_scale(m_pSws, src, srcStride, 0, h, dst, dstStride);
        QPainter painter(&m_oCanvas);
        painter.drawImage(0, 0, m_oConverted);
        return true;
    }

private:
    SwsContext* m_pSws = nullptr;
    QSize m_oSource;
    QImage m_oConverted;
    QImage m_oCanvas;
};

struct Counts {
    double cpu = 0;
    double workUs = 0;  // GUI thread CPU time of the floor's conversions or the widgets' paints
    long long delivered = 0;
    long long shown = 0;
    long long stale = 0;
    long long queuedStart = 0;
    long long queuedEnd = 0;
    double latencyP50Ms = 0;
    double latencyP99Ms = 0;
};

double PercentileMs(std::vector<qint64>& samplesUs, double share)
{
    if (samplesUs.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(share * static_cast<double>(samplesUs.size() - 1));
    std::nth_element(samplesUs.begin(), samplesUs.begin() + static_cast<std::ptrdiff_t>(at), samplesUs.end());
    return static_cast<double>(samplesUs[at]) / 1000.0;
}

class Live64Bench : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigText(SimulationJson().c_str(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(0), 1);
        ASSERT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Sixty-four";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        m_nGroupId = group.m_nGroupId;
        CDeviceBean recorder;
        recorder.m_nDevType = kRecorderType;
        recorder.m_strName = "Recorder";
        recorder.m_strIp = "127.0.50.1";
        recorder.m_nPort = 8000;
        recorder.m_strUser = "admin";
        recorder.m_strPswd = "sim-pass";
        ASSERT_EQ(Service()->DevAddElement(recorder, m_nGroupId), 0);
        ASSERT_TRUE(RunUntil(
            [&] {
                std::list<CCameraBean> cameras;
                return Service()->GroupGetCameraList(m_nGroupId, cameras, 0) == 0 &&
                       static_cast<int>(cameras.size()) == kPanes;
            },
            kStartBoundMs));
    }

    void TearDown() override
    {
        if (m_pForm) {
            Service()->AvStopPlay(0);
            m_pForm.reset();
        }
        GuiTest::TearDown();
    }

    VideoPlayWidget* Widget(int i) const { return m_pForm->GetPane(i)->GetFrameWidget(); }
    void* Window(int i) const { return m_pForm->GetPane(i)->GetPlayWnd(); }

    long long Queued() const
    {
        long long queued = 0;
        for (int i = 0; i < kPanes; ++i) {
            if (CPlayCtrl* control = CPlayManager::GetInstance()->GetPlayCtrl(Window(i))) {
                queued += control->QueuedFrameCount();
            }
            if (Widget(i)->HasUnpaintedFrame()) {
                ++queued;
            }
        }
        return queued;
    }

    long long Stale() const
    {
        long long stale = 0;
        for (int i = 0; i < kPanes; ++i) {
            if (CPlayCtrl* control = CPlayManager::GetInstance()->GetPlayCtrl(Window(i))) {
                stale += control->StaleFrameCount();
            }
        }
        return stale;
    }

    long long Painted() const
    {
        long long painted = 0;
        for (int i = 0; i < kPanes; ++i) {
            painted += Widget(i)->FramesPainted();
        }
        return painted;
    }

    // Phases a and b: every 40 ms each pane's frame is taken; with `floor` it is also converted and
    // drawn. Counting starts once every pane has taken a frame of the shape.
    Counts TakePhase(const Shape& shape, bool floor)
    {
        std::vector<FloorPainter> painters(kPanes);
        std::vector<bool> seen(kPanes, false);
        int seenCount = 0;
        long long shown = 0;
        double floorUs = 0;
        bool counting = false;
        QTimer tick;
        tick.setInterval(kTickMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            for (int i = 0; i < kPanes; ++i) {
                VideoData frame;
                Service()->AvGetVideoData(Window(i), frame);
                if (frame.nValid == 0) {
                    continue;
                }
                if (!seen[i] && frame.nWidth == shape.width && frame.nHeight == shape.height) {
                    seen[i] = true;
                    ++seenCount;
                }
                if (!floor) {
                    continue;
                }
                const double start = ThreadCpuUs();
                const bool painted = painters[i].Paint(frame, Widget(i)->size());
                if (counting) {
                    floorUs += ThreadCpuUs() - start;
                    if (painted) {
                        ++shown;
                    }
                }
            }
        });
        tick.start();
        EXPECT_TRUE(RunUntil([&] { return seenCount == kPanes; }, kStartBoundMs));
        Counts counts;
        counting = true;
        shown = 0;
        floorUs = 0;
        const double cpu = CpuUs();
        const long long delivered = Delivered();
        RunFor(g_nSeconds * 1000);
        counts.cpu = CpuUs() - cpu;
        counts.delivered = Delivered() - delivered;
        counts.shown = shown;
        counts.workUs = floorUs;
        tick.stop();
        return counts;
    }

    Counts WidgetPhase(const Shape& shape)
    {
        for (int i = 0; i < kPanes; ++i) {
            Widget(i)->StartRender();
        }
        EXPECT_TRUE(RunUntil(
            [&] {
                for (int i = 0; i < kPanes; ++i) {
                    if (Widget(i)->FrameSize() != QSize(shape.width, shape.height) || Widget(i)->FramesPainted() == 0) {
                        return false;
                    }
                }
                return true;
            },
            kStartBoundMs));
        std::vector<qint64> latencyUs;
        latencyUs.reserve(static_cast<std::size_t>(kPanes) * 25 * static_cast<std::size_t>(g_nSeconds + 1));
        for (int i = 0; i < kPanes; ++i) {
            Widget(i)->SetPaintLatencySink([&latencyUs](qint64 us) { latencyUs.push_back(us); });
        }
        std::unordered_set<const QObject*> widgets;
        for (int i = 0; i < kPanes; ++i) {
            widgets.insert(Widget(i));
        }
        Counts counts;
        counts.queuedStart = Queued();
        App()->TimePaints(std::move(widgets));
        const long long painted = Painted();
        const long long stale = Stale();
        const double cpu = CpuUs();
        const long long delivered = Delivered();
        RunFor(g_nSeconds * 1000);
        counts.cpu = CpuUs() - cpu;
        counts.delivered = Delivered() - delivered;
        counts.shown = Painted() - painted;
        counts.workUs = App()->PaintUs();
        App()->TimePaints({});
        counts.stale = Stale() - stale;
        counts.queuedEnd = Queued();
        for (int i = 0; i < kPanes; ++i) {
            Widget(i)->SetPaintLatencySink(nullptr);
        }
        counts.latencyP50Ms = PercentileMs(latencyUs, 0.50);
        counts.latencyP99Ms = PercentileMs(latencyUs, 0.99);
        return counts;
    }

    void StopWidgets()
    {
        for (int i = 0; i < kPanes; ++i) {
            Widget(i)->StopRender();
        }
    }

    std::unique_ptr<LiveForm> m_pForm;
    int m_nGroupId = -1;
};

TEST_F(Live64Bench, SixtyFourPanes)
{
    m_pForm = std::make_unique<LiveForm>(0);
    m_pForm->resize(1920, 1080);
    m_pForm->show();
    m_pForm->OnPlayGroup(m_nGroupId, kPanes);
    ASSERT_EQ(m_pForm->GetSplitGrid()->GetSplitMode(), kMode64);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (m_pForm->IsBusy()) {
                return false;
            }
            for (int i = 0; i < kPanes; ++i) {
                CPlayStatusBean status;
                if (Service()->AvPlayGetStatus(Window(i), status) != 0 ||
                    status.m_nPlayStatus != VideoPlay::kStateLive) {
                    return false;
                }
            }
            return true;
        },
        kStartBoundMs))
        << "the 64 panes did not all go live";

    for (const Shape& shape : kShapes) {
        for (int channel = 1; channel <= kPanes; ++channel) {
            ASSERT_EQ(VSIM_SetFrameShape("nvr", channel, 0, shape.width, shape.height, -1), 1);
        }
        StopWidgets();
        const Counts a = TakePhase(shape, false);
        const Counts b = TakePhase(shape, true);
        const Counts c = WidgetPhase(shape);
        StopWidgets();

        const double cd = a.delivered > 0 ? a.cpu / static_cast<double>(a.delivered) : 0;
        const double cf = b.shown > 0 ? b.workUs / static_cast<double>(b.shown) : 0;
        const double cw = c.shown > 0 ? c.workUs / static_cast<double>(c.shown) : 0;
        // Frames queued when phase c began were delivered before it; those queued at its end were never
        // painted in it and count as lost.
        const long long shownOfDelivered = std::max(0LL, c.shown - c.queuedStart);
        const double p =
            c.delivered > 0 ? 100.0 * static_cast<double>(shownOfDelivered) / static_cast<double>(c.delivered) : 0;
        // Frames passed over as stale were delivered and replaced by a newer one: not lost.
        const long long accounted = std::max(0LL, c.shown + c.stale - c.queuedStart);
        const double accountedPercent =
            c.delivered > 0 ? 100.0 * static_cast<double>(accounted) / static_cast<double>(c.delivered) : 0;

        std::string invalid;
        if (a.delivered <= 0 || b.delivered <= 0 || c.delivered <= 0) {
            invalid = "nothing delivered in a phase";
        } else if (b.shown <= 0 || c.shown <= 0) {
            invalid = "nothing shown in a phase";
        } else if (cf <= 0) {
            invalid = "no conversion time taken";
        } else if (cw <= 0) {
            invalid = "no paint time taken";
        }
        const double ratio = invalid.empty() ? cw / cf : 0;
        const bool met = invalid.empty() && accountedPercent >= kGoalAccountedPercent &&
                         c.latencyP99Ms <= kGoalLatencyP99Ms && ratio <= kGoalRatio;
        char verdict[128];
        if (invalid.empty()) {
            std::snprintf(verdict, sizeof(verdict), "ratio %.2f, goal %s", ratio, met ? "met" : "missed");
        } else {
            std::snprintf(verdict, sizeof(verdict), "invalid: %s", invalid.c_str());
        }
        std::printf(
            "live64 %dx%d: delivered %lld shown %lld (%.1f%%) queued %lld latency p50 %.0f ms p99 %.0f ms stale %lld "
            "cpu/frame: delivery %.1f us, floor %.1f us, widget %.1f us, %s\n",
            shape.width, shape.height, c.delivered, c.shown, p, c.queuedEnd, c.latencyP50Ms, c.latencyP99Ms, c.stale,
            cd, cf, cw, verdict);
        std::fflush(stdout);
        EXPECT_TRUE(invalid.empty()) << shape.width << "x" << shape.height << ": invalid run: " << invalid;
        EXPECT_TRUE(!invalid.empty() || met)
            << shape.width << "x" << shape.height << ": goal missed (shown and stale " << accountedPercent
            << "%, latency p99 " << c.latencyP99Ms << " ms, ratio " << ratio << ")";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        g_nSeconds = std::max(1, std::atoi(argv[1]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    BenchApplication app(argc, argv);
    UrlRecorder::Install();
    return RUN_ALL_TESTS();
}
