// Start-up of the real program under a display of its own (Xvfb): the login window on a fresh program
// folder (first start) and again on the same folder, the main frame after an automatic login, and the
// bare two-field dialog program beside it, five times each. Every figure is the program's own log line
// (the bare program prints its own). Prints the medians:
//
//   startup: login first F ms again A ms frame M ms bare B ms ratio R      (R = A / B)
//
//   bench_startup [program [bare program]]     (defaults: VyManager and bench_startup_bare beside it)

#include "api/api_service.h"
#include "support/vym_program_run.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kShownBoundMs = 60000;
constexpr int kDisplayBoundMs = 10000;
constexpr int kProcessBoundMs = 10000;
const char kLoginShown[] = "login window shown (\\d+) ms after the process started";
const char kFrameShown[] = "main frame shown (\\d+) ms after the login";

// A display of our own: Xvfb picks a free number and writes it to its output.
class Display
{
public:
    bool Start()
    {
        m_oServer.setProcessChannelMode(QProcess::SeparateChannels);
        m_oServer.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
             QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_oServer.waitForStarted(kProcessBoundMs)) {
            return false;
        }
        QByteArray number;
        const bool written = ProgramRun::WaitFor(
            [&] {
                number += m_oServer.readAllStandardOutput();
                return number.contains('\n') || m_oServer.state() == QProcess::NotRunning;
            },
            kDisplayBoundMs);
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (!written || !ok) {
            return false;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        return true;
    }

    ~Display()
    {
        if (m_oServer.state() != QProcess::NotRunning) {
            m_oServer.terminate();
            if (!m_oServer.waitForFinished(kProcessBoundMs)) {
                m_oServer.kill();
                m_oServer.waitForFinished(kProcessBoundMs);
            }
        }
    }

private:
    QProcess m_oServer;
};

long long Median(std::vector<long long> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The login window's time of one start on the run's folder; -1 on failure.
long long LoginShown(ProgramRun& run, const QString& program)
{
    if (run.Start(program) != 0) {
        return -1;
    }
    const long long shown = run.WaitForLogNumber(QString::fromLatin1(kLoginShown), kShownBoundMs);
    run.End();
    if (shown < 0) {
        run.Fail("no login window within the bound");
    }
    return shown;
}

// The bare program's own figure; -1 on failure.
long long BareShown(const QString& bare)
{
    QProcess process;
    process.start(bare, QStringList());
    if (!process.waitForStarted(kProcessBoundMs)) {
        return -1;
    }
    const QRegularExpression expression(QString::fromLatin1(kLoginShown));
    QByteArray output;
    long long shown = -1;
    ProgramRun::WaitFor(
        [&] {
            output += process.readAllStandardOutput();
            const QRegularExpressionMatch match = expression.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                shown = match.captured(1).toLongLong();
                return true;
            }
            return process.state() == QProcess::NotRunning;
        },
        kShownBoundMs);
    process.kill();
    process.waitForFinished(kProcessBoundMs);
    return shown;
}

// A folder whose start-up record logs admin in automatically, as the screenshot checks prepare it.
int PrepareAutoLogin(const ProgramRun& run)
{
    qputenv("VYM_APP_DIR", run.AppDir().toUtf8());
    qputenv("VYM_ADMIN_PASSWORD", run.Password().toUtf8());
    return run.Prepare();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString binaries = QCoreApplication::applicationDirPath();
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : binaries + QStringLiteral("/VyManager");
    const QString bare = argc > 2 ? QString::fromLocal8Bit(argv[2]) : binaries + QStringLiteral("/bench_startup_bare");
    if (!QFileInfo(program).isExecutable() || !QFileInfo(bare).isExecutable()) {
        std::cerr << "usage: bench_startup [program [bare program]]" << std::endl;
        return 1;
    }
    Display display;
    if (!display.Start()) {
        std::cerr << "bench_startup: Xvfb does not start" << std::endl;
        return 1;
    }

    std::vector<long long> first;
    std::vector<long long> again;
    std::vector<long long> frame;
    std::vector<long long> floor;
    for (int i = 0; i < kRuns; ++i) {
        ProgramRun run("bench_startup");
        if (!run.Valid() || run.CopyShipped(program) != 0) {
            return 1;
        }
        first.push_back(LoginShown(run, program));
        again.push_back(LoginShown(run, program));
        floor.push_back(BareShown(bare));
    }
    // The main frame: automatic logins on one prepared folder.
    {
        ProgramRun run("bench_startup");
        if (!run.Valid() || run.CopyShipped(program) != 0 || PrepareAutoLogin(run) != 0) {
            return run.Fail("the program folder cannot be prepared");
        }
        for (int i = 0; i < kRuns; ++i) {
            long long shown = -1;
            if (run.Start(program) == 0) {
                shown = run.WaitForLogNumber(QString::fromLatin1(kFrameShown), kShownBoundMs);
                run.End();
            }
            if (shown < 0) {
                run.Fail("no main frame within the bound");
            }
            frame.push_back(shown);
        }
    }
    for (const auto* values : {&first, &again, &frame, &floor}) {
        if (std::find(values->begin(), values->end(), -1) != values->end()) {
            std::cerr << "bench_startup: a run failed" << std::endl;
            return 1;
        }
    }
    const long long a = Median(again);
    const long long b = Median(floor);
    std::printf("startup: login first %lld ms again %lld ms frame %lld ms bare %lld ms ratio %.1f\n", Median(first), a,
                Median(frame), b, b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0);
    return 0;
}
