// The program as a process: one copy per program and user, the stale socket of a copy that ended
// abnormally, the owner-only socket, and a service that cannot start.

#include "gui/app/single_application.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kStartBoundMs = 60000;
constexpr int kEndBoundMs = 30000;

// One started copy of the program; killed when the test leaves it running.
class ProgramCopy
{
public:
    ProgramCopy(const QProcessEnvironment& env, const QString& outputFile)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(outputFile, QIODevice::Append);
        m_process.start(QStringLiteral(VYM_PROGRAM_FILE), QStringList());
    }
    ~ProgramCopy() { Kill(); }

    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }

    // The exit code of a normal end within the bound, else -1.
    int Finish(int boundMs = kEndBoundMs)
    {
        if (!m_process.waitForFinished(boundMs) || m_process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return m_process.exitCode();
    }

    void Kill()
    {
        if (IsRunning()) {
            m_process.kill();
            m_process.waitForFinished(kEndBoundMs);
        }
    }

private:
    QProcess m_process;
};

// Leaves a socket file that nobody listens on, as a copy that crashed does.
bool MakeUnboundSocket(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.size() >= static_cast<int>(sizeof(address.sun_path))) {
        return false;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

bool IsOwnerOnlySocket(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           (info.st_mode & 0777) == 0700;
}

bool Answers(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(200);
}

class EntryProcessTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_TRUE(m_oTemp.isValid());
        CopyShippedFolders();
        m_oEnv = QProcessEnvironment::systemEnvironment();
        m_oEnv.insert(QStringLiteral("VYM_APP_DIR"), m_oAppDir.path());
        m_oEnv.insert(QStringLiteral("TMPDIR"), m_oTemp.path());
        m_oEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_oEnv.insert(QStringLiteral("VYM_ADMIN_PASSWORD"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            std::cout << "program output:\n" << ReadFileBytes(Output()).constData() << "\nlog:\n" << Log().constData();
        }
        AppDirTest::TearDown();
    }

    std::unique_ptr<ProgramCopy> Start() { return std::make_unique<ProgramCopy>(m_oEnv, Output()); }

    QString Output() const { return m_oTemp.filePath(QStringLiteral("output.txt")); }
    QByteArray Log() const { return ReadFileBytes(AppPath(QStringLiteral("log/VYM00.log"))); }
    int Count(const QByteArray& text) const { return Log().count(text); }

    QString ServerName() const { return SingleApplication::ServerNameOf(QStringLiteral(VYM_PROGRAM_FILE)); }
    QString SocketPath() const { return m_oTemp.filePath(ServerName()); }
    QString LockPath() const { return m_oTemp.filePath(SingleApplication::LockFileNameOf(ServerName())); }

    // A first copy up to its login dialog: the service started and the socket answering.
    std::unique_ptr<ProgramCopy> StartFirst()
    {
        const int before = Count("service started");
        auto copy = Start();
        const bool up =
            WaitUntil([&] { return Count("service started") == before + 1 && Answers(SocketPath()); }, kStartBoundMs);
        EXPECT_TRUE(up) << "the first copy did not come up";
        EXPECT_TRUE(copy->IsRunning());
        return copy;
    }

    QTemporaryDir m_oTemp;
    QProcessEnvironment m_oEnv;
};

TEST_F(EntryProcessTest, SecondCopyEndsAtOnceWithoutStartingTheService)
{
    auto first = StartFirst();
    auto second = Start();
    EXPECT_EQ(second->Finish(), 0);
    EXPECT_EQ(Count("service started"), 1);
    EXPECT_TRUE(first->IsRunning());
}

TEST_F(EntryProcessTest, CopyEndsWhileAnotherHoldsTheLock)
{
    // A copy that has taken the lock but not yet listened.
    QLockFile lock(LockPath());
    ASSERT_TRUE(lock.tryLock(0));
    auto copy = Start();
    EXPECT_EQ(copy->Finish(), 0);
    EXPECT_EQ(Count("service started"), 0);
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
}

TEST_F(EntryProcessTest, LeftoverSocketIsReplacedByAnOwnerOnlyOne)
{
    const struct {
        const char* name;
        std::function<bool()> leave;
    } cases[] = {
        {"nothing", [] { return true; }},
        {"a plain file",
         [this] {
             QFile file(SocketPath());
             return file.open(QIODevice::WriteOnly) && file.write("stale") == 5;
         }},
        {"an unbound socket", [this] { return MakeUnboundSocket(SocketPath()); }},
        {"a killed copy with its lock",
         [this] {
             auto copy = StartFirst();
             copy->Kill();
             QFileInfo lock(LockPath());
             return lock.exists() && QFileInfo::exists(SocketPath()) && !Answers(SocketPath());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_oTemp.path()).removeRecursively();
        QDir().mkpath(m_oTemp.path());
        ASSERT_TRUE(c.leave());
        const int before = Count("service started");

        auto copy = Start();
        EXPECT_TRUE(
            WaitUntil([&] { return Count("service started") == before + 1 && Answers(SocketPath()); }, kStartBoundMs));
        EXPECT_TRUE(copy->IsRunning());
        EXPECT_TRUE(IsOwnerOnlySocket(SocketPath()));
        copy->Kill();
    }
}

TEST_F(EntryProcessTest, ServiceThatCannotStartEndsWithItsResultAndTheFatalLine)
{
    // No database can be opened where a folder takes its name.
    ASSERT_TRUE(QDir().mkpath(AppPath(QStringLiteral("zozo2.vi"))));
    auto copy = Start();
    EXPECT_EQ(copy->Finish(kStartBoundMs), 1);
    // The FATAL line reached the file, and the clean-up ran after it.
    const QByteArray log = Log();
    const int fatal = log.indexOf("[FATAL]");
    ASSERT_GE(fatal, 0);
    EXPECT_TRUE(log.mid(fatal, log.indexOf('\n', fatal) - fatal).contains("service starup failed"));
    EXPECT_GT(log.indexOf("call CServiceManager::CleanupService", fatal), fatal);
    EXPECT_EQ(Count("service started"), 0);
}

}  // namespace
