// An alarm storm against the alarm pages, offscreen: the service and the device stand-in in a
// temporary program folder, logged in; the camera's motion alarm is linked to live view of itself
// (10 s) and to mail (configuration 202 names a closed loopback port). A bench thread raises `rate`
// alarms a second for `seconds` seconds, twice: once with no page (bare), once with the alarm record
// page on its latest tab, the alarm pop-up on its latest-alarm list and the alarm video window. Run
// by hand:
//
//   bench_alarm_storm [rate] [seconds]        (defaults 1000 and 10)
//
// Prints, per phase and then their ratios:
//   alarmstorm bare: raised N1 recorded M1 A/s stall S1 ms
//   alarmstorm pages: raised N2 recorded M2 B/s table T/s popup P/s stall S2 ms
//   alarmstorm ratio R stall Z
// raised: the stand-in's alarms sent; recorded: new alarm rows (polled with a bound); A, B: recorded
// over the time from the first raise until the last was stored; stall: the largest lateness of a
// 10 ms timer on the GUI thread; T, P: the most model resets in one second of the latest table and
// of the pop-up list; R = B / A, Z = S2 / S1.

#include "api/api_service.h"
#include "common/common_observer.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/alarm_view_widget.h"
#include "gui/alarm/frame_pop.h"
#include "gui/alarm/pop_alarm_list.h"
#include "gui/common/pop_info.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "support/vym_service_env.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

constexpr int kMotion = 0x40001;
constexpr int kLiveViewSeconds = 10;
constexpr int kTickMs = 10;
constexpr int kStoreBoundMs = 120000;

const char kSimulation[] = R"({
  "devices": [
    {"key": "cam", "address": "127.0.60.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 5}]}]}
  ]
})";

// Runs the event loop until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The device id of the alarms the service stores.
class AlarmDevice : public IObserver<CAlarmBean>
{
public:
    void Update(const CAlarmBean& alarm) override { m_nDevId.store(alarm.m_nDevId); }
    int Get() const { return m_nDevId.load(); }

private:
    std::atomic<int> m_nDevId{-1};
};

// The largest lateness of a 10 ms timer on the GUI thread.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_oTimer.setTimerType(Qt::PreciseTimer);
        m_oTimer.setInterval(kTickMs);
        QObject::connect(&m_oTimer, &QTimer::timeout, this, [this] {
            const qint64 now = m_oClock.elapsed();
            m_llWorst = std::max(m_llWorst, now - m_llLast - kTickMs);
            m_llLast = now;
        });
    }
    void Start()
    {
        m_oClock.start();
        m_llLast = 0;
        m_llWorst = 0;
        m_oTimer.start();
    }
    qint64 Stop()
    {
        m_oTimer.stop();
        return m_llWorst;
    }

private:
    QTimer m_oTimer;
    QElapsedTimer m_oClock;
    qint64 m_llLast = 0;
    qint64 m_llWorst = 0;
};

// Model resets counted per second since the start.
class ResetCounter
{
public:
    ResetCounter(QAbstractItemModel* model, const QElapsedTimer& clock)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset,
                         [this, &clock] { ++m_oPerSecond[clock.elapsed() / 1000]; });
    }
    int Most() const
    {
        int most = 0;
        for (const int count : m_oPerSecond) {
            most = std::max(most, count);
        }
        return most;
    }

private:
    QMap<qint64, int> m_oPerSecond;
};

unsigned StoredCount(CServiceManager* facade)
{
    unsigned count = 0;
    facade->AlarmQueryElement("", &count);
    return count;
}

struct Phase {
    int raised = 0;
    unsigned recorded = 0;
    double rate = 0;
    qint64 stall = 0;
};

// Raises the storm from a bench thread while the GUI thread runs its loop; waits until every raised
// alarm is stored (bounded).
Phase Storm(CServiceManager* facade, int rate, int seconds)
{
    Phase phase;
    VSIM_Stats before{};
    VSIM_GetStats(&before);
    const unsigned storedBefore = StoredCount(facade);
    StallMeter stall;
    stall.Start();
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::thread raiser([&] {
        const auto start = std::chrono::steady_clock::now();
        const int total = rate * seconds;
        for (int i = 0; i < total; ++i) {
            // Evenly spread: alarm i is due at i / rate seconds.
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(static_cast<long long>(i) * 1000000 / rate));
            VSIM_RaiseAlarm("cam", 1, 1, "");
        }
        done.store(true);
    });
    WaitFor([&] { return done.load(); }, seconds * 1000 + kStoreBoundMs);
    raiser.join();
    VSIM_Stats after{};
    VSIM_GetStats(&after);
    phase.raised = after.nAlarmsSent - before.nAlarmsSent;
    WaitFor([&] { return StoredCount(facade) - storedBefore >= static_cast<unsigned>(phase.raised); }, kStoreBoundMs);
    const qint64 elapsedMs = std::max<qint64>(1, clock.elapsed());
    phase.recorded = StoredCount(facade) - storedBefore;
    phase.rate = phase.recorded * 1000.0 / static_cast<double>(elapsedMs);
    phase.stall = stall.Stop();
    return phase;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rate = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "bench_alarm_storm: no temporary folder\n");
        return 1;
    }
    qputenv("VYM_APP_DIR", folder.path().toUtf8());
    qputenv("VYM_ADMIN_PASSWORD", "bench-admin-pass-1");
    char error[256] = {};
    if (VSIM_LoadConfigText(kSimulation, error, sizeof(error)) != 1) {
        std::fprintf(stderr, "bench_alarm_storm: simulation: %s\n", error);
        return 1;
    }
    ServiceRun service;
    if (service.Start() != 0) {
        std::fprintf(stderr, "bench_alarm_storm: the service did not start\n");
        return 1;
    }
    CServiceManager* facade = ServiceRun::Service();
    if (facade->SessionLogin("admin", "bench-admin-pass-1", 1) != 0) {
        std::fprintf(stderr, "bench_alarm_storm: no login\n");
        return 1;
    }

    // Mail to a loopback port nobody listens on.
    int closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_nSmtpPort = closedPort;
    mail.m_strSender = "vm@localhost";
    mail.m_strReceiver1 = "ops@localhost";
    facade->SetSysConfig(202, &mail);

    CDeviceBean camera;
    camera.m_nDevType = 0;
    camera.m_strName = "Storm camera";
    camera.m_strIp = "127.0.60.2";
    camera.m_nPort = 8000;
    camera.m_strUser = "admin";
    camera.m_strPswd = "sim-pass";
    if (facade->DevAddElement(camera, -1) != 0) {
        std::fprintf(stderr, "bench_alarm_storm: the camera was not added\n");
        return 1;
    }
    // The alarm's device (the camera's channel) is known once an alarm came through.
    AlarmDevice seen;
    facade->AlarmAttachEvent(&seen);
    const bool heard = WaitFor(
        [&] {
            VSIM_RaiseAlarm("cam", 1, 1, "");
            return seen.Get() >= 0;
        },
        60000);
    facade->AlarmDetachEvent(&seen);
    if (!heard) {
        std::fprintf(stderr, "bench_alarm_storm: no alarm came through\n");
        return 1;
    }
    CAlarmLinkActCfg link;
    link.m_nMail = 1;
    link.GetLinkAct(seen.Get(), 1)->m_nLiveWnd = kLiveViewSeconds;
    if (facade->AlarmSetLink(seen.Get(), kMotion, "", link) != 0) {
        std::fprintf(stderr, "bench_alarm_storm: the link was not stored\n");
        return 1;
    }
    // The links reach the alarm handling with the next alarms.
    WaitFor([] { return false; }, 1000);

    const Phase bare = Storm(facade, rate, seconds);
    std::printf("alarmstorm bare: raised %d recorded %u %.0f/s stall %lld ms\n", bare.raised, bare.recorded, bare.rate,
                static_cast<long long>(bare.stall));
    std::fflush(stdout);

    QWidget mainWindow;
    PopInfo::GetInstance()->SetMainWindow(&mainWindow, 1920);
    auto records = std::make_unique<AlarmRecordForm>();
    records->resize(1400, 800);
    records->show();
    auto pop = std::make_unique<FramePop>();
    pop->SetMainWindow(&mainWindow);
    pop->showAlarmWin_slot();
    auto view = std::make_unique<AlarmViewWidget>(5);
    view->show();
    WaitFor([] { return false; }, 500);

    QElapsedTimer clock;
    clock.start();
    ResetCounter table(records->GetLatestModel(), clock);
    ResetCounter popup(pop->GetAlarmList()->GetModel(), clock);
    const Phase pages = Storm(facade, rate, seconds);
    std::printf("alarmstorm pages: raised %d recorded %u %.0f/s table %d/s popup %d/s stall %lld ms\n", pages.raised,
                pages.recorded, pages.rate, table.Most(), popup.Most(), static_cast<long long>(pages.stall));
    std::printf("alarmstorm ratio %.2f stall %.2f\n", bare.rate > 0 ? pages.rate / bare.rate : 0.0,
                bare.stall > 0 ? static_cast<double>(pages.stall) / static_cast<double>(bare.stall) : 0.0);
    std::printf("alarmstorm lists: latest %d popup %d\n", static_cast<int>(records->GetLatestList().size()),
                pop->GetAlarmList()->GetAlarms().size());

    view.reset();
    pop.reset();
    records.reset();
    PopInfo::GetInstance()->SetMainWindow(nullptr, 0);
    facade->SessionLogout();
    return 0;
}
