/*
 * Starts the service, either as the real program in its own process or in-process through
 * ServiceRun, and checks the database and scheduled work a start sets up. The tests cover a first
 * start that creates the database and a second start that leaves it unchanged. They also cover the
 * five timers and the simulated device login a start adds and Stop removes, the first delay,
 * period and effect of the backup, health-check and purge timers, and the health check's restore
 * of a database damaged after start. Timer tasks are run by hand through the task thread instead
 * of waiting for their schedule. TearDown stops the service; for tests that used the SDK
 * simulation it also checks that no logins leaked and resets the simulation.
 */
#include "api/api_service.h"
#include "common/common_taskthread.h"
#include "db/db_interfaces.h"
#include "db_test_env.h"
#include "mc/db/mc_manager.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_sysconfig.h"
#include "support/vym_service_env.h"
#include "util/api_util.h"

#include "vodrel_sim.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Milliseconds before each maintenance timer's first run.
constexpr int kFirstRunDelayMs = 10000;
// Seconds in a day, used to age log and alarm rows.
constexpr int kDay = 86400;
// Log texts that are counted before and after the health check runs.
constexpr const char* kCorruptedWarning = "database is corrupted, recovery required";
constexpr const char* kNoBackupError = "no usable backup";

class StartupTest : public DbTest
{
protected:
    // Order: stop the service; then, only for simulated tests, exit the SDK, require no logins
    // leaked at cleanup and reset the simulation; finally the base teardown.
    void TearDown() override
    {
        m_oService.Stop();
        if (m_bSimulation) {
            CVodrelSdkUtil::GetInstance()->ExitInstance();
            EXPECT_EQ(SdkStats().nLeakedAtCleanup, 0);
            VSIM_Reset();
        }
        DbTest::TearDown();
    }

    static VSIM_Stats SdkStats()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats;
    }

    static CServiceManager* Service() { return ServiceRun::Service(); }
    static IConnection* Connection() { return CDbDriverManager::GetConnection(); }

    // The scheduled timer and the delay before its first run; the timer's task is run by hand.
    static CTimerBean Timer(int id, long long& firstDelay)
    {
        CTimerBean bean;
        firstDelay = -2;
        EXPECT_EQ(CTaskThread::GetInstance()->GetTimer(id, bean, firstDelay), 0) << id;
        return bean;
    }
    // Runs a timer's task on the calling thread with the timer's own id and parameter.
    static void RunTask(int id)
    {
        long long delay = 0;
        const CTimerBean bean = Timer(id, delay);
        ASSERT_NE(bean.m_pTask, nullptr) << id;
        bean.m_pTask->Run(bean.m_nTimerId, bean.m_nParam);
    }

    QString BackupPath() const { return DbPath() + ".backup"; }
    // Files the health check has set aside, matched by the damaged-* suffix on the database name.
    QStringList KeptFiles() const { return QDir(m_oAppDir.path()).entryList({"zozo2.vi.damaged-*"}, QDir::Files); }
    // Overwrites a file's header: SQLite no longer sees a database there.
    static void Damage(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites the first 100 bytes, the size of SQLite's file header.
        file.write(QByteArray(100, '\x5A'));
    }
    // How often a text stands in this folder's log, once the queued lines are written.
    int LogCount(const char* text) const
    {
        // count() counts occurrences in the whole log, so callers compare against a count taken
        // earlier.
        DrainEvents();
        return ReadFileBytes(AppPath("log/VYM00.log")).count(text);
    }

    ServiceRun m_oService;
    bool m_bSimulation = false;  // the SDK stand-in runs a simulation of this test
};

// Runs the program until its service has started (it then waits at the login dialog) and ends it:
// 0, or -1 when it ended first or did not start within the bound. Its socket and lock lie in a
// temporary folder of its own, so no other copy on the machine stops it.
int RunProgram(const QString& appDir)
{
    QTemporaryDir temp;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program at the test's app folder, where it creates or opens the database and
    // writes its log.
    environment.insert("VYM_APP_DIR", appDir);
    environment.insert("TMPDIR", temp.path());
    program.setProcessEnvironment(environment);
    const QString log = appDir + "/log/VYM00.log";
    // Counts earlier start lines first, so a line left in the same log by a previous run does not
    // count.
    const int before = ReadFileBytes(log).count("service started");
    program.start(QStringLiteral(VYM_PROGRAM), QStringList());
    // Stops waiting as soon as the program exits or logs a new start, or after 60 seconds.
    const bool started = WaitUntil(
        [&] { return program.state() == QProcess::NotRunning || ReadFileBytes(log).count("service started") > before; },
        60000);
    // Checked before the kill: a program that ended on its own counts as a failure even if it
    // logged the start.
    const bool running = program.state() != QProcess::NotRunning;
    program.kill();
    program.waitForFinished(10000);
    return started && running ? 0 : -1;
}

}  // namespace

TEST_F(StartupTest, ProgramCreatesTheDatabaseOnceAndASecondStartChangesNothing)
{
    ASSERT_EQ(RunProgram(m_oAppDir.path()), 0);
    ASSERT_TRUE(QFile::exists(DbPath()));
    // The created database records version 2.1.11.
    EXPECT_EQ(QueryText("SELECT fl_db_version FROM tbl_version"), "2.1.11");
    const std::string schema = SchemaSignature();
    const std::string content = ContentSignature();
    CDbDriverManager::ReleaseConnection();

    ASSERT_EQ(RunProgram(m_oAppDir.path()), 0);
    // Unchanged schema and content signatures show that the second start neither created nor
    // altered anything.
    EXPECT_EQ(SchemaSignature(), schema);
    EXPECT_EQ(ContentSignature(), content);
    EXPECT_TRUE(ReadFileBytes(AppPath("log/VYM00.log")).contains("service started"));
}

TEST_F(StartupTest, CleanUpEndsTheTimersAndDeviceLoginsOfItsStartAndAnotherStartWorks)
{
    // One simulated camera stored, logged in by the start's device registry.
    const QString simulation = AppPath("vodrelsim.json");
    {
        QFile file(simulation);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"devices": [{"key": "cam", "address": "127.0.0.21", "port": 80, "kind": 1, "class": "IPC",
            "users": [{"name": "admin", "password": "sim-pass"}], "channels": [{"number": 1}]}]})");
    }
    ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    VSIM_Reset();
    m_bSimulation = true;
    char error[256] = {};
    ASSERT_EQ(VSIM_LoadConfigFile(simulation.toUtf8().constData(), error, sizeof(error)), 1) << error;
    ASSERT_EQ(VSIM_SetManualClock(1), 1);
    std::string password;
    // The device row stores the encrypted form of the simulated user's password.
    ASSERT_EQ(CCommonUtil::Encrypt("sim-pass", password), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_device(fl_dev_id, fl_dev_pid, fl_dev_type, fl_dev_name, fl_dev_ip, fl_dev_port, "
                   "fl_dev_loginuser, fl_dev_loginpswd) VALUES(7, -1, 0, 'door', '127.0.0.21', 80, 'admin', '" +
                   password + "')"),
              0);
    // The device time sync on: its timer is one of the start's too.
    CSysConfig::ReleaseInstance();
    ASSERT_EQ(CSysConfig::GetInstance()->SetSysConfigItem("AutoSyncTime", 1), 0);
    ASSERT_EQ(CSysConfig::GetInstance()->SaveSysConfig(), 0);

    CTaskThread* timers = CTaskThread::GetInstance();
    // Timers registered elsewhere are counted first; each start must add exactly five and Stop
    // must remove them.
    const int timersBefore = timers->Count();
    // Two rounds show that the service starts again after its own cleanup.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(m_oService.Start(), 0);
        EXPECT_GT(Service()->GetSyncTimeTimerId(), 0);
        EXPECT_EQ(timers->Count(), timersBefore + 5);
        // Waits for the device registry to log in to the single simulated camera.
        EXPECT_TRUE(WaitUntil([] { return SdkStats().nLoginsOpen == 1; }));

        m_oService.Stop();
        EXPECT_EQ(timers->Count(), timersBefore);
        for (int id : {Service()->GetBackupTimerId(), Service()->GetDbCheckTimerId(), Service()->GetLogTimerId(),
                       Service()->GetAlarmRcdTimerId(), Service()->GetSyncTimeTimerId()}) {
            // Stop resets every timer id to -1.
            EXPECT_EQ(id, -1);
        }
        EXPECT_EQ(SdkStats().nLoginsOpen, 0);
        // After Stop, DevAttachEvent is expected to return 8.
        EXPECT_EQ(Service()->DevAttachEvent(Service()), 8);
    }
}

TEST_F(StartupTest, BackupHealthCheckAndPurgesFirstRunTenSecondsAfterStart)
{
    ASSERT_EQ(m_oService.Start(), 0);
    // Periods are in milliseconds: backup every hour (3600000), health check every 30 s, and both
    // purges every ten days (864000000).
    const struct {
        const char* name;
        int id;
        int period;
    } timers[] = {{"backup", Service()->GetBackupTimerId(), 3600000},
                  {"health check", Service()->GetDbCheckTimerId(), 30000},
                  {"log purge", Service()->GetLogTimerId(), 864000000},
                  {"alarm purge", Service()->GetAlarmRcdTimerId(), 864000000}};
    for (const auto& timer : timers) {
        SCOPED_TRACE(timer.name);
        long long firstDelay = 0;
        const CTimerBean bean = Timer(timer.id, firstDelay);
        EXPECT_EQ(firstDelay, kFirstRunDelayMs);
        EXPECT_EQ(bean.m_nPeriod, timer.period);
        EXPECT_NE(bean.m_pTask, nullptr);
    }

    // An operation-log row past the ten days kept by default, and a fresh one.
    const int now = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    // Inserts one row 11 days old, past the ten days kept, and one a day old, into both the log
    // table and the alarm table.
    for (int age : {11 * kDay, kDay}) {
        ASSERT_EQ(Exec("INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_time) VALUES(1, 6, '" +
                       CCommonUtil::GetSystemTimeString(now - age) + "')"),
                  0);
        ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('cam', '" +
                       CCommonUtil::GetSystemTimeString(now - age) + "')"),
                  0);
    }
    const std::string content = ContentSignature();
    for (const auto& timer : timers) {
        // Runs each task directly instead of waiting the ten seconds.
        RunTask(timer.id);
    }
    // The backup opens as a database holding the version table, and its mode 0600 gives read and
    // write to the owner alone.
    EXPECT_TRUE(ExecOnFile(BackupPath(), "SELECT fl_db_version FROM tbl_version"));
    EXPECT_EQ(FileMode(BackupPath()), 0600);
    // Nothing older than ten days before now is left; only the fresh row remains.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_time < '" +
                       CCommonUtil::GetSystemTimeString(now - 10 * kDay) + "'"),
              0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log"), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm"), 1);
    // A sound database is left as it is.
    EXPECT_EQ(Connection()->GetStatus(), DB_OK);
    EXPECT_TRUE(KeptFiles().isEmpty());
}

TEST_F(StartupTest, HealthCheckRestoresADatabaseDamagedAfterStartOnlyFromAUsableBackup)
{
    enum class Backup { Good, None, Damaged, Folder };
    const struct {
        const char* name;
        Backup backup;
    } cases[] = {{"good backup", Backup::Good},
                 {"no backup", Backup::None},
                 {"damaged backup", Backup::Damaged},
                 {"a folder where the backup belongs", Backup::Folder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a new database; the log goes on.
        CDbDriverManager::ReleaseConnection();
        // Removes the database, its backup and any set-aside files, and also a folder left at the
        // backup path by the previous case.
        for (const QString& name : QDir(m_oAppDir.path()).entryList({"zozo2.vi*"}, QDir::AllEntries)) {
            ASSERT_TRUE(QFileInfo(AppPath(name)).isDir() ? QDir(AppPath(name)).removeRecursively()
                                                         : QFile::remove(AppPath(name)));
        }
        ASSERT_EQ(m_oService.Start(), 0);
        ASSERT_EQ(Exec("INSERT INTO tbl_device(fl_dev_name, fl_dev_ip) VALUES('kept cam', '127.0.0.1')"), 0);
        switch (c.backup) {
            case Backup::Good:
                RunTask(Service()->GetBackupTimerId());
                ASSERT_TRUE(QFile::exists(BackupPath()));
                break;
            case Backup::None:
                break;
            case Backup::Damaged:
                RunTask(Service()->GetBackupTimerId());
                Damage(BackupPath());
                break;
            case Backup::Folder:
                // A directory sits at the backup path, where no backup file can be read.
                ASSERT_TRUE(QDir().mkpath(BackupPath()));
                break;
        }

        // Damaged while open: the next statement fails and the status says why.
        Damage(DbPath());
        // Kept to compare with the set-aside copy or with the untouched file afterward.
        const QByteArray damaged = ReadFileBytes(DbPath());
        const int warnedBefore = LogCount(kCorruptedWarning);
        const int failedBefore = LogCount(kNoBackupError);
        // QueryInt returns -1 because the query fails on the damaged file.
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), -1);
        EXPECT_EQ(Connection()->GetStatus(), DB_ERR_CORRUPTED);

        // Two runs of the check: a failure is logged once, not every 30 seconds.
        const int healthCheck = Service()->GetDbCheckTimerId();
        RunTask(healthCheck);
        RunTask(healthCheck);
        if (c.backup == Backup::Good) {
            EXPECT_EQ(Connection()->GetStatus(), DB_OK);
            EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_name='kept cam'"), 1);
            EXPECT_EQ(FileMode(DbPath()), 0600);
            ASSERT_EQ(KeptFiles().size(), 1);
            // The damaged file is set aside byte for byte rather than deleted.
            EXPECT_EQ(ReadFileBytes(AppPath(KeptFiles().front())), damaged);
            EXPECT_EQ(LogCount(kCorruptedWarning), warnedBefore + 1);
        } else {
            // Without a usable backup, the damaged file stays in place unchanged.
            EXPECT_EQ(ReadFileBytes(DbPath()), damaged);
            EXPECT_TRUE(KeptFiles().isEmpty());
            EXPECT_EQ(Connection()->GetStatus(), DB_ERR_CORRUPTED);
            EXPECT_EQ(LogCount(kCorruptedWarning), warnedBefore + 1);
            EXPECT_EQ(LogCount(kNoBackupError), failedBefore + 1);
        }
        m_oService.Stop();
    }
}
