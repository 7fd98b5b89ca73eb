#include "gui/app/single_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long a new copy waits for a running one to answer, and how long the running one waits for the
// new copy's (empty) message.
constexpr int kConnectWaitMs = 500;
constexpr int kReadWaitMs = 1000;

// A real folder (no link) of this user that nobody else may enter or change.
bool IsPrivateFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
}  // namespace

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    CheckInstance();
}

SingleApplication::~SingleApplication()
{
    // The socket goes before the lock: once the lock is free a new copy may put its own socket there.
    delete m_server;
    m_server = nullptr;
    m_lock.reset();
}

void SingleApplication::SetMainWindow(QWidget* window)
{
    m_mainWindow = window;
}

QString SingleApplication::ServerNameOf(const QString& programFile)
{
    // Two users, and two programs of different file names, never meet.
    return QStringLiteral("%1-%2").arg(QFileInfo(programFile).fileName()).arg(static_cast<qulonglong>(::getuid()));
}

QString SingleApplication::LockFileNameOf(const QString& serverName)
{
    return serverName + QStringLiteral(".lock");
}

QString SingleApplication::InstanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime)) {
        return QDir::cleanPath(runtime);
    }
    const QString own = QDir::tempPath() + QStringLiteral("/vymanager-%1").arg(static_cast<qulonglong>(::getuid()));
    // One found there is taken only when it passes the same check as one made here.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

void SingleApplication::CheckInstance()
{
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) {
        qWarning("no private folder for the instance socket; running without the single-instance guard");
        return;
    }
    m_serverName = folder + QLatin1Char('/') + ServerNameOf(QCoreApplication::applicationFilePath());

    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName, QIODevice::ReadWrite);
        if (probe.waitForConnected(kConnectWaitMs)) {
            // The connection itself is the message.
            m_running = true;
            return;
        }
    }

    // The lock, not the socket, decides who runs: a socket found in use may belong to a copy that
    // started a moment ago and has not listened yet.
    m_lock = std::make_unique<QLockFile>(LockFileNameOf(m_serverName));
    m_lock->setStaleLockTime(0);  // held for the whole run; only a dead holder's lock is stale
    bool holder = m_lock->tryLock(0);
    if (!holder) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_running = true;
            m_lock.reset();
            return;
        }
        // The folder refuses the lock: run without it, and leave any socket found alone.
        m_lock.reset();
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::newLocalConnection);
    if (!m_server->listen(m_serverName) && holder) {
        // Left behind by a copy that ended abnormally: no live copy holds the lock.
        QLocalServer::removeServer(m_serverName);
        m_server->listen(m_serverName);
    }
}

void SingleApplication::newLocalConnection()
{
    QLocalSocket* socket = m_server != nullptr ? m_server->nextPendingConnection() : nullptr;
    if (socket == nullptr) {
        return;
    }
    // A new copy sends nothing and disconnects, which ends the wait.
    socket->waitForReadyRead(kReadWaitMs);
    delete socket;
    if (m_mainWindow != nullptr) {
        m_mainWindow->showMinimized();
        m_mainWindow->showMaximized();
        m_mainWindow->activateWindow();
    }
    Q_EMIT anotherCopyStarted();
}
