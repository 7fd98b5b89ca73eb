// The program as a process: one copy per program and user, the stale socket of a copy that ended
// abnormally, the owner-only socket, names taken by others in shared folders, and a service that
// cannot start.

#include "gui/app/single_application.h"
#include "support/vym_test_env.h"

#include <QDir>
#include <QLocalServer>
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
        if (!m_process.waitForFinished(ScaledBound(boundMs)) || m_process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return m_process.exitCode();
    }

    void Kill()
    {
        if (IsRunning()) {
            m_process.kill();
            m_process.waitForFinished(ScaledBound(kEndBoundMs));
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

bool MakeFolder(const QString& path, mode_t mode)
{
    const QByteArray encoded = QFile::encodeName(path);
    return ::mkdir(encoded.constData(), 0700) == 0 && ::chmod(encoded.constData(), mode) == 0;
}

// Sets one environment variable, or removes it when the value is null, until the end of the scope.
class EnvOverride
{
public:
    EnvOverride(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        Set(value.isNull() ? QByteArray() : QFile::encodeName(value), !value.isNull());
    }
    ~EnvOverride() { Set(m_previous, m_had); }

private:
    void Set(const QByteArray& value, bool set)
    {
        if (set) {
            qputenv(m_name, value);
        } else {
            qunsetenv(m_name);
        }
    }

    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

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
        m_oEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), RunDir());
        ASSERT_TRUE(MakeFolder(RunDir(), 0700));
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
    // The user's own runtime folder, where the socket and the lock lie.
    QString RunDir() const { return m_oTemp.filePath(QStringLiteral("run")); }
    // The temporary folder emptied, with a private run folder in it.
    void FreshRunDir()
    {
        QDir(m_oTemp.path()).removeRecursively();
        QDir().mkpath(m_oTemp.path());
        ASSERT_TRUE(MakeFolder(RunDir(), 0700));
    }
    QString SocketPath() const { return RunDir() + QLatin1Char('/') + ServerName(); }
    QString LockPath() const { return RunDir() + QLatin1Char('/') + SingleApplication::LockFileNameOf(ServerName()); }

    // Up to the login dialog with the service started, whatever else answers.
    bool ComesUp(ProgramCopy& copy, int before) const
    {
        const bool started =
            WaitUntil([&] { return Count("service started") == before + 1 || !copy.IsRunning(); }, kStartBoundMs);
        return started && Count("service started") == before + 1 && copy.IsRunning();
    }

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

// Which folder the socket and the lock go to, by what the runtime and temporary folders hold.
TEST(InstanceFolderTest, OnlyAFolderOfTheUsersOwnThatOthersCannotEnter)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const bool root = ::getuid() == 0;
    const QString runtime = temp.filePath(QStringLiteral("runtime"));
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    auto chown = [](const QString& path) { return ::chown(QFile::encodeName(path).constData(), 4242, 4242) == 0; };

    // The folder made in the temporary folder when the runtime folder is not taken.
    QString own;
    {
        ASSERT_TRUE(MakeFolder(tmp, 0777));
        EnvOverride t("TMPDIR", tmp);
        EnvOverride r("XDG_RUNTIME_DIR", QString());
        own = SingleApplication::InstanceFolder();
        ASSERT_FALSE(own.isEmpty());
        EXPECT_EQ(QFileInfo(own).absolutePath(), tmp);
        EXPECT_EQ(FileMode(own), 0700);
        // Found again as it is.
        EXPECT_EQ(SingleApplication::InstanceFolder(), own);
    }

    const struct {
        const char* name;
        QString runtimeValue;
        std::function<bool()> prepare;
        QString expected;  // the runtime folder, the own folder or none
    } cases[] = {
        {"a private runtime folder", runtime, [&] { return MakeFolder(runtime, 0700); }, runtime},
        {"no runtime folder", QString(), [] { return true; }, own},
        {"a relative runtime folder", QStringLiteral("runtime"), [] { return true; }, own},
        {"a missing runtime folder", runtime, [] { return true; }, own},
        {"a runtime folder everyone may enter", runtime, [&] { return MakeFolder(runtime, 0777); }, own},
        {"a runtime folder the group may enter", runtime, [&] { return MakeFolder(runtime, 0750); }, own},
        {"a runtime folder of another user", runtime,
         [&] { return !root || (MakeFolder(runtime, 0700) && chown(runtime)); }, own},
        {"a link to a private runtime folder", runtime,
         [&] {
             return MakeFolder(runtime + QStringLiteral("-real"), 0700) &&
                    QFile::link(runtime + QStringLiteral("-real"), runtime);
         },
         own},
        // Made by someone else before this user's first start.
        {"an own folder everyone may enter", QString(), [&] { return MakeFolder(own, 0777); }, QString()},
        {"an own folder of another user", QString(), [&] { return !root || (MakeFolder(own, 0700) && chown(own)); },
         root ? QString() : own},
        {"an own folder that is a link to a private one", QString(),
         [&] {
             return MakeFolder(tmp + QStringLiteral("/real"), 0700) && QFile::link(tmp + QStringLiteral("/real"), own);
         },
         QString()},
        {"an own folder that is a file", QString(),
         [&] {
             QFile file(own);
             return file.open(QIODevice::WriteOnly);
         },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(tmp).removeRecursively();
        QFile::remove(runtime);
        QDir(runtime).removeRecursively();
        QDir(runtime + QStringLiteral("-real")).removeRecursively();
        ASSERT_TRUE(MakeFolder(tmp, 0777));
        ASSERT_TRUE(c.prepare());
        EnvOverride t("TMPDIR", tmp);
        EnvOverride r("XDG_RUNTIME_DIR", c.runtimeValue);
        EXPECT_EQ(SingleApplication::InstanceFolder(), c.expected);
    }
}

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
        ASSERT_NO_FATAL_FAILURE(FreshRunDir());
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

TEST_F(EntryProcessTest, NamesTakenInFoldersOthersMayEnterDoNotStopTheProgram)
{
    // What a local user who came first leaves: a listening socket and a held lock under the program's
    // names, in a folder that is not the user's own.
    QLocalServer server;
    std::unique_ptr<QLockFile> lock;
    auto takeNamesIn = [&](const QString& folder) {
        lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + SingleApplication::LockFileNameOf(ServerName()));
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        return lock->tryLock(0) && server.listen(folder + QLatin1Char('/') + ServerName());
    };
    const QString open = m_oTemp.filePath(QStringLiteral("open"));
    const bool root = ::getuid() == 0;
    const struct {
        const char* name;
        std::function<bool()> leave;
    } cases[] = {
        {"the shared temporary folder, no runtime folder",
         [&] {
             m_oEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
             return takeNamesIn(m_oTemp.path());
         }},
        {"a runtime folder everyone may enter",
         [&] {
             m_oEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), open);
             return MakeFolder(open, 0777) && takeNamesIn(open);
         }},
        {"a runtime folder of another user",
         [&] {
             m_oEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), open);
             return !root || (MakeFolder(open, 0700) && ::chown(QFile::encodeName(open).constData(), 4242, 4242) == 0 &&
                              takeNamesIn(open));
         }},
        {"the program's own folder in the shared temporary folder, open to everyone",
         [&] {
             m_oEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
             // The folder a copy of this user makes there, made by another first.
             EnvOverride tmp("TMPDIR", m_oTemp.path());
             EnvOverride runtime("XDG_RUNTIME_DIR", QString());
             const QString own = SingleApplication::InstanceFolder();
             return !own.isEmpty() && ::chmod(QFile::encodeName(own).constData(), 0777) == 0 && takeNamesIn(own);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.close();
        lock.reset();
        ASSERT_NO_FATAL_FAILURE(FreshRunDir());
        ASSERT_TRUE(c.leave());
        const int before = Count("service started");

        auto copy = Start();
        EXPECT_TRUE(ComesUp(*copy, before));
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
