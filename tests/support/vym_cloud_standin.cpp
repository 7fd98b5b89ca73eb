#include "support/vym_cloud_standin.h"

#include "support/vym_bound.h"

#include <QJsonDocument>

namespace {

// Bound for starting, for the port line and for each exit wait in the destructor; ScaledBound
// stretches it in slower builds.
constexpr int kStartMs = 10000;
constexpr int kAnswerMs = 10000;

}  // namespace

CCloudStandIn::~CCloudStandIn()
{
    // Closing the write channel gives the script end of input first; kill follows only when it is
    // still running after the bound.
    if (m_oProcess.state() != QProcess::NotRunning) {
        m_oProcess.closeWriteChannel();
        if (!m_oProcess.waitForFinished(ScaledBound(kStartMs))) {
            m_oProcess.kill();
            m_oProcess.waitForFinished(ScaledBound(kStartMs));
        }
    }
}

bool CCloudStandIn::Start()
{
    // libcurl must never hand a loopback request to a configured proxy.
    qputenv("NO_PROXY", "*");
    qputenv("no_proxy", "*");
    m_oProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_oProcess.start(QStringLiteral("python3"), {QStringLiteral(VYM_CLOUD_STANDIN_SCRIPT)});
    if (!m_oProcess.waitForStarted(ScaledBound(kStartMs))) {
        return false;
    }
    // The port line may arrive in pieces, so this waits until a full line is buffered, each wait
    // with its own bound.
    while (!m_oProcess.canReadLine()) {
        if (!m_oProcess.waitForReadyRead(ScaledBound(kStartMs))) {
            return false;
        }
    }
    // Malformed JSON or a missing key gives port 0, which makes Start return false.
    const QJsonObject ports = QJsonDocument::fromJson(m_oProcess.readLine()).object();
    m_nCloudPort = ports.value(QStringLiteral("cloud")).toInt();
    m_nWebPort = ports.value(QStringLiteral("web")).toInt();
    return m_nCloudPort != 0 && m_nWebPort != 0;
}

QJsonObject CCloudStandIn::Command(const QJsonObject& command)
{
    m_oProcess.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + "\n");
    // Blocks the calling thread without running the event loop until a whole answer line is
    // buffered.
    while (!m_oProcess.canReadLine()) {
        if (!m_oProcess.waitForReadyRead(ScaledBound(kAnswerMs))) {
            return QJsonObject{{QStringLiteral("error"), QStringLiteral("no answer")}};
        }
    }
    return QJsonDocument::fromJson(m_oProcess.readLine()).object();
}

std::string CCloudStandIn::CloudHost() const
{
    return "127.0.0.1:" + std::to_string(m_nCloudPort);
}

bool CCloudStandIn::LoadSimulation(const QString& path)
{
    // A missing "ok", as in the "no answer" error object, converts to false.
    return Command({{"op", "load_sim"}, {"path", path}}).value(QStringLiteral("ok")).toBool();
}

bool CCloudStandIn::Script(const QString& method, const QString& path, int status, const QString& body, int times,
                           int delayMs, int size)
{
    return Command({{"op", "script"},
                    {"method", method},
                    {"path", path},
                    {"status", status},
                    {"body", body},
                    {"times", times},
                    {"delay_ms", delayMs},
                    {"size", size}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QJsonArray CCloudStandIn::Journal()
{
    return Command({{"op", "journal"}}).value(QStringLiteral("requests")).toArray();
}

bool CCloudStandIn::Clear()
{
    return Command({{"op", "clear"}}).value(QStringLiteral("ok")).toBool();
}
