/*
 * Drives the real program for screenshot checks: the service is run inside this process to prepare
 * the run's program folder (Prepare, WriteAutoLogin, WriteOpenPage), then the program is started
 * as a child process and watched through its log file and screen grabs. SetUp must come before
 * Start, and Start records the log's size so that log waits only see lines of that start. Every
 * wait goes through WaitFor, which checks a condition and spins a local event loop between checks.
 * Failures print a reason with the whole log and return 1, which the checks pass on as their exit
 * code.
 */
#include "support/vym_program_run.h"

#include "api/api_service.h"
#include "gui/app/page_state_codec.h"
#include "mc/db/mc_manager.h"
#include "gui/common/gui_settings.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_bound.h"
#include "support/vym_picture.h"
#include "util/api_util.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Bounds in milliseconds; WaitFor and ScaledBound stretch them in sanitizer builds, and kPollMs is
// the pause between two checks of a wait's condition.
constexpr int kLoginBoundMs = 60000;
constexpr int kPollMs = 100;
constexpr int kProcessBoundMs = 10000;
// The grabs a still picture is looked for among: a mark blinking at its slowest comes back within them.
constexpr int kStillHistory = 6;

// Copies every file under from into the same relative path under to, e.g. from "/p/res" and
// "/p/res/img/a.png" give to + "/img/a.png". It stops at the first folder or file that cannot be
// made, and QFile::copy does not overwrite, so a target file already there fails too. A missing or
// empty source copies nothing and returns true.
bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The password is "Shot" plus the first 12 hex digits of a fresh UUID. The variables are set in
// this process so that service calls made here, as in Prepare, use this run's folder and password.
ProgramRun::ProgramRun(const char* tool)
    : m_pTool(tool), m_strPassword(QStringLiteral("Shot") + QUuid::createUuid().toString(QUuid::Id128).left(12))
{
    // Everything the run writes lies in folders of its own.
    qputenv("VYM_APP_DIR", m_oAppDir.path().toUtf8());
    qputenv("VYM_ADMIN_PASSWORD", m_strPassword.toUtf8());
}

ProgramRun::~ProgramRun()
{
    // Kills the child if it still runs, so a run never outlives its object.
    End();
}

// Reads start-up record 100 and turns on automatic login as admin with the remembered password.
// The record is written back only when the read and the encryption both returned 0; otherwise the
// first nonzero result is returned.
int ProgramRun::WriteAutoLogin() const
{
    CServiceManager* service = CServiceManager::GetInstance();
    CStartupParam startup;
    int result = service->GetSysConfig(100, &startup);
    startup.m_nAutoLogin = 1;
    startup.m_nRememberPassword = 1;
    startup.m_strLoginUser = "admin";
    if (result == 0) {
        result = CCommonUtil::Encrypt(m_strPassword.toStdString(), startup.m_strLoginPassword);
    }
    return result == 0 ? service->SetSysConfig(100, &startup) : result;
}

int ProgramRun::PrepareSamplesOnPage(int pageId) const
{
    const int result = Prepare(&ProgramRun::AddSampleDevices);
    return result == 0 ? WriteOpenPage(pageId) : result;
}

// Each step runs only while the one before returned 0, so settings is used only once it was
// opened. The admin's user group gets one window state holding just this page, which is also its
// current page, encoded as the two settings values.
int ProgramRun::WriteOpenPage(int pageId) const
{
    QString group;
    std::unique_ptr<QSettings> settings;
    int result = GuiSettings::UserGroup(QStringLiteral("admin"), group);
    if (result == 0) {
        result = GuiSettings::OpenConfig(settings);
    }
    PageWindowState main;
    main.ids << pageId;
    main.current = pageId;
    QString lastOpen;
    QString current;
    if (result == 0) {
        result = PageStateCodec::Encode({main}, lastOpen, current);
    }
    if (result != 0) {
        return result;
    }
    settings->beginGroup(group);
    settings->setValue(QStringLiteral("LastOpenPage"), lastOpen);
    settings->setValue(QStringLiteral("CurrentPage"), current);
    settings->endGroup();
    return GuiSettings::Close(settings);
}

// The shipped folders sit beside the program binary: for "/build/bin/vym", "/build/bin/res" and
// "/build/bin/lang" are copied into the run's folder.
int ProgramRun::CopyShipped(const QString& program)
{
    const QString shipped = QFileInfo(program).path();
    for (const char* folder : {"res", "lang"}) {
        if (!CopyTree(shipped + QLatin1Char('/') + QLatin1String(folder),
                      AppDir() + QLatin1Char('/') + QLatin1String(folder))) {
            return Fail("the shipped folders cannot be copied");
        }
    }
    return 0;
}

// The child gets this run's folders and password explicitly, since the process-wide values may
// belong to a later run. TMPDIR points at the run's own temporary folder, the platform is forced
// to xcb, and the child's output goes to this process's own output.
int ProgramRun::Start(const QString& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This run's folders, even while another run was made after it.
    env.insert(QStringLiteral("VYM_APP_DIR"), AppDir());
    env.insert(QStringLiteral("VYM_ADMIN_PASSWORD"), m_strPassword);
    env.insert(QStringLiteral("TMPDIR"), m_oTempDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_oRun.setProcessEnvironment(env);
    m_oRun.setProcessChannelMode(QProcess::ForwardedChannels);
    // Taken before the start, so lines from earlier starts are skipped by WaitForLogNumber.
    m_nLogStart = ReadLog().size();
    m_oRun.start(program, QStringList());
    if (!m_oRun.waitForStarted(ScaledBound(kProcessBoundMs))) {
        return Fail("the program does not start");
    }
    return 0;
}

// The pattern is matched against all the text logged since the start, and capture group 1 is
// parsed; a capture that is not a number still ends the wait but gives -1.
long long ProgramRun::WaitForLogNumber(const QString& pattern, int boundMs) const
{
    const QRegularExpression expression(pattern);
    long long number = -1;
    WaitFor(
        [&] {
            const QByteArray log = ReadLog();
            // A log started afresh holds only this run's lines.
            const QByteArray since = log.size() >= m_nLogStart ? log.mid(m_nLogStart) : log;
            const QRegularExpressionMatch match = expression.match(QString::fromUtf8(since));
            if (match.hasMatch()) {
                bool ok = false;
                number = match.captured(1).toLongLong(&ok);
                if (!ok) {
                    number = -1;
                }
                return true;
            }
            // The wait also ends once the program is gone, with number still -1.
            return !Running();
        },
        boundMs);
    return number;
}

// Fails when the login line did not show within the bound or the program stopped; the exit code is
// printed only in the second case, and the program is ended either way before the failure line.
int ProgramRun::StartLoggedIn(const QString& program)
{
    if (const int started = Start(program); started != 0) {
        return started;
    }
    const QByteArray loggedIn = "user(admin) login success";
    if (!WaitFor([&] { return !Running() || ReadLog().contains(loggedIn); }, kLoginBoundMs) || !Running()) {
        if (!Running()) {
            std::cerr << "program exit code " << m_oRun.exitCode() << ": " << m_oRun.errorString().toStdString()
                      << std::endl;
        }
        End();
        return Fail("the program ended or did not log in within the bound");
    }
    return 0;
}

void ProgramRun::End()
{
    if (Running()) {
        m_oRun.kill();
        m_oRun.waitForFinished(ScaledBound(kProcessBoundMs));
    }
}

// The service is started here, admin logged in with relogin 1, the work run only when given and
// only after the login, and the automatic login written last. The service is cleaned up and the
// database connection released whatever the result.
int ProgramRun::Prepare(const std::function<int(CServiceManager*)>& work) const
{
    CServiceManager* service = CServiceManager::GetInstance();
    int result = service->StartupService();
    if (result == 0) {
        result = service->SessionLogin("admin", m_strPassword.toStdString().c_str(), 1);
    }
    if (result == 0 && work) {
        result = work(service);
    }
    if (result == 0) {
        result = WriteAutoLogin();
    }
    service->CleanupService();
    CDbDriverManager::ReleaseConnection();
    return result;
}

// The whole JSON must be written and flushed; only then is VYM_VODREL_SIM set in this process, and
// Start passes it on because it copies the system environment.
int ProgramRun::WriteSimulation(const QString& name, const QByteArray& json) const
{
    const QString simulation = AppDir() + QLatin1Char('/') + name;
    QFile file(simulation);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.flush()) {
        return Fail("the simulation file cannot be written");
    }
    qputenv("VYM_VODREL_SIM", simulation.toLocal8Bit());
    return 0;
}

// "unknown" covers a value outside the enum.
const char* ProgramRun::Describe(Seen seen)
{
    switch (seen) {
        case Seen::Ready:
            return "ready";
        case Seen::Ended:
            return "the program ended";
        case Seen::OneColour:
            return "one colour";
        case Seen::NeverStill:
            return "never still";
        case Seen::NotWanted:
            return "still, but not showing what was looked for";
        case Seen::NotPlaying:
            return "not playing";
    }
    return "unknown";
}

// Each poll grabs the whole screen. A one-colour part just polls again, leaving the history and
// seen alone. A grab is still when it equals one of the last kStillHistory grabs, checked before
// it is added: blinking frames A, B, A settle at the third grab, while the first grab never does.
// Once NotWanted was seen, a later grab that is not still keeps it, so the result reports the
// furthest state reached.
ProgramRun::Seen ProgramRun::WaitForStillPicture(const std::function<QImage(const QImage&)>& part, int boundMs,
                                                 QImage& shot, const std::function<bool(const QImage&)>& wanted) const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    Seen seen = Seen::OneColour;
    std::deque<QImage> recent;
    WaitFor(
        [&] {
            if (!Running() || screen == nullptr) {
                seen = Seen::Ended;
                return true;
            }
            shot = screen->grabWindow(0).toImage();
            if (OneColour(part(shot))) {
                return false;
            }
            const bool still = std::find(recent.begin(), recent.end(), shot) != recent.end();
            recent.push_back(shot);
            if (recent.size() > kStillHistory) {
                recent.pop_front();
            }
            if (!still) {
                seen = seen == Seen::NotWanted ? Seen::NotWanted : Seen::NeverStill;
                return false;
            }
            if (wanted && !wanted(shot)) {
                seen = Seen::NotWanted;
                return false;
            }
            seen = Seen::Ready;
            return true;
        },
        boundMs);
    return seen;
}

// Each poll takes two grabs apartMs apart and counts consecutive pairs that differ in the part; a
// one-colour grab or an equal pair resets the count. For pairs differ, same, differ, differ the
// count runs 1, 0, 1, 2 and the fourth poll is Ready.
ProgramRun::Seen ProgramRun::WaitForPlayingPicture(const std::function<QImage(const QImage&)>& part, int boundMs,
                                                   int apartMs, QImage& shot) const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    Seen seen = Seen::OneColour;
    int movingPairs = 0;
    WaitFor(
        [&] {
            if (!Running() || screen == nullptr) {
                seen = Seen::Ended;
                return true;
            }
            const QImage first = part(screen->grabWindow(0).toImage());
            RunFor(apartMs);
            shot = screen->grabWindow(0).toImage();
            const QImage second = part(shot);
            if (OneColour(first) || OneColour(second)) {
                movingPairs = 0;
                return false;
            }
            movingPairs = first != second ? movingPairs + 1 : 0;
            seen = movingPairs == 2 ? Seen::Ready : Seen::NotPlaying;
            return seen == Seen::Ready;
        },
        boundMs);
    return seen;
}

// Running is read before End kills the program. The picture is saved even when no still picture
// came, and the page-area check looks at the last grab whatever part the wait used.
int ProgramRun::ShootStill(const std::function<QImage(const QImage&)>& part, int boundMs, const QString& picture,
                           const char* notDrawn)
{
    QImage shot;
    const Seen seen = WaitForStillPicture(part, boundMs, shot);
    const bool stillRunning = Running();
    End();
    if (!stillRunning) {
        return Fail("the program ended before the page showed");
    }
    if (const int saved = SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (seen != Seen::Ready) {
        return Fail(notDrawn, seen);
    }
    if (OneColour(PageArea(shot))) {
        return Fail("the page area shows one colour");
    }
    return 0;
}

int ProgramRun::StartAndShootLeft(const QString& program, int boundMs, const QString& picture, const char* notDrawn)
{
    if (const int started = StartLoggedIn(program); started != 0) {
        return started;
    }
    return ShootStill(LeftStrip, boundMs, picture, notDrawn);
}

int ProgramRun::ShootSamplesOnPage(const QString& program, const QString& simulationName, const QByteArray& simulation,
                                   int pageId, int boundMs, const QString& picture)
{
    if (const int ready = SetUp(program, simulationName, simulation, [&] { return PrepareSamplesOnPage(pageId); });
        ready != 0) {
        return ready;
    }
    return StartAndShootLeft(program, boundMs, picture, "the main window was not drawn still within the bound");
}

int ProgramRun::WaitForAlarmHandled(int boundMs)
{
    // Only the first number of the "[n:m]" prefix is captured; any such line since the start
    // counts as handled.
    if (WaitForLogNumber(QStringLiteral("\\[(\\d+):\\d+\\] \\[INFO\\] \\[[^\\]]*\\] alarm handle thread quit normally"),
                         boundMs) < 0) {
        End();
        return Fail("no alarm was handled");
    }
    return 0;
}

int ProgramRun::SavePicture(const QImage& shot, const QString& picture) const
{
    // The folder's result is not checked; a failure shows up through the save or the existence
    // check.
    QDir().mkpath(QFileInfo(picture).path());
    if (!shot.save(picture) || !QFileInfo::exists(picture)) {
        return Fail("the picture cannot be saved");
    }
    return 0;
}

bool ProgramRun::ReadArguments(int argc, char** argv, const char* usage, QString& program, QString& picture)
{
    // Exactly two arguments after the check's own name.
    if (argc != 3) {
        std::cerr << "usage: " << usage << std::endl;
        return false;
    }
    program = QString::fromLocal8Bit(argv[1]);
    picture = QString::fromLocal8Bit(argv[2]);
    return true;
}

int ProgramRun::RunCheck(
    int argc, char** argv, const char* tool, const char* usage,
    const std::function<int(ProgramRun& run, const QString& program, const QString& picture)>& body)
{
    QString program;
    QString picture;
    if (!ReadArguments(argc, argv, usage, program, picture)) {
        return 1;
    }
    // The application first: the run and its process object go before it.
    QGuiApplication app(argc, argv);
    ProgramRun run(tool);
    if (!run.Valid()) {
        return 1;
    }
    return body(run, program, picture);
}

// Port and credentials are fixed for every device; the default groupId of -1 adds it in no group.
int ProgramRun::AddDevice(CServiceManager* service, const char* name, const char* address, int type, int groupId)
{
    CDeviceBean device;
    device.m_nDevType = type;
    device.m_strName = name;
    device.m_strIp = address;
    device.m_nPort = 8000;
    device.m_strUser = "admin";
    device.m_strPswd = "sim-pass";
    return service->DevAddElement(device, groupId);
}

int ProgramRun::AddRecorderInGroup(CServiceManager* service, const char* group, const char* name, const char* address,
                                   int& groupId)
{
    constexpr int kRecorderType = 48;
    CGroupBean bean;
    bean.m_strName = group;
    if (const int added = service->GroupAddElement(bean); added != 0) {
        return added;
    }
    // Read back from the bean after the group was added; the recorder is added only then.
    groupId = bean.m_nGroupId;
    return AddDevice(service, name, address, kRecorderType, groupId);
}

// Stops at the first failure, leaving the devices added before it.
int ProgramRun::AddSampleDevices(CServiceManager* service)
{
    constexpr int kCameraType = 0;
    constexpr int kRecorderType = 48;
    int added = AddDevice(service, "Gate camera", "127.0.50.2", kCameraType);
    if (added == 0) {
        added = AddDevice(service, "Hall recorder", "127.0.50.1", kRecorderType);
    }
    if (added == 0) {
        added = AddDevice(service, "Store room", "127.0.50.3", kCameraType);
    }
    return added;
}

// For 1920×1080 this is the rectangle at (192, 216), 1536×648: a tenth off each side, a fifth off
// top and bottom.
QImage ProgramRun::PageArea(const QImage& screen)
{
    return screen.copy(screen.width() / 10, screen.height() / 5, screen.width() * 4 / 5, screen.height() * 3 / 5);
}

// For 1920×1080 this is the rectangle at (10, 270), 384×540: a fifth of the width, the middle half
// of the height.
QImage ProgramRun::LeftStrip(const QImage& screen)
{
    return screen.copy(10, screen.height() / 4, screen.width() / 5, screen.height() / 2);
}

int ProgramRun::SetUp(const QString& program, const QString& simulationName, const QByteArray& simulation,
                      const std::function<int()>& prepare)
{
    if (!simulationName.isEmpty()) {
        if (const int written = WriteSimulation(simulationName, simulation); written != 0) {
            return written;
        }
    }
    if (const int copied = CopyShipped(program); copied != 0) {
        return copied;
    }
    // The preparation's own result is replaced by this failure line's 1.
    if (prepare() != 0) {
        return Fail("the program folder cannot be prepared");
    }
    return 0;
}

// Prints the tool's name, the reason and the whole log, and always returns 1.
int ProgramRun::Fail(const char* why) const
{
    std::cerr << m_pTool << ": " << why << "\n--- log ---\n" << ReadLog().constData() << std::endl;
    return 1;
}

int ProgramRun::Fail(const char* why, Seen seen) const
{
    // The temporary string lives until the inner call returns, so its c_str stays valid for it.
    return Fail((std::string(why) + ": " + Describe(seen)).c_str());
}

// The condition is checked again after each pause and before the deadline, so a condition that
// comes true during the last pause still counts, and one true at once passes even with a bound of
// zero.
bool ProgramRun::WaitFor(const std::function<bool()>& condition, int boundMs)
{
    QDeadlineTimer deadline(ScaledBound(boundMs));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        RunFor(kPollMs);
    }
    return true;
}

// A local loop quit by a single shot tied to it, so timers, signals of the child process and
// posted events run meanwhile.
void ProgramRun::RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A missing log gives an empty array, so waits on the log just keep polling.
QByteArray ProgramRun::ReadLog() const
{
    QFile file(AppDir() + QStringLiteral("/log/VYM00.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
