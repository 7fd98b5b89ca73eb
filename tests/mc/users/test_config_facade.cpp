/*
 * Tests drive the service facade's GetSysConfig, SetSysConfig and ResetSysConfig over numeric
 * configuration ids, with a fresh program folder and database for each test. Before each test the
 * fixture logs in a level-0 user. Afterwards it clears that user, detaches the sound observer and
 * sets auto sync time to 0, because the service comes from GetInstance and is not rebuilt per
 * test. RoundTrip takes one record type through four steps: a read of the defaults, a write, a
 * read after the store is released, and a reset. The log-row helpers check that each successful
 * write or reset leaves exactly the expected entries. Other tests cover result codes, saves that
 * fail because a folder stands where Config.xml should be, observer notifications and the
 * time-sync timer.
 */
#include "test_config_env.h"

#include "api/api_service.h"
#include "common/common_observer.h"
#include "common/common_taskthread.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_logcodes.h"
#include "mc/users/mc_session.h"
#include "records/api_data_config.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <functional>
#include <vector>

namespace {

// Keeps every value the facade pushes, in arrival order, so a test can compare the whole sequence
// of notifications and not just the last one.
class SoundObserver : public IObserver<int>
{
public:
    void Update(const int& value) override { values.push_back(value); }
    std::vector<int> values;
};

// The facade's configuration operations over a fresh program folder with its own database.
class FacadeConfigTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // With the shipped folders in place, the product customisation supplies defaults such as
        // the language and the alarm sound paths that the expected records below rely on.
        CopyShippedFolders();
        // The database has to be valid before any facade call, since every successful write is
        // logged to it.
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        m_pService = CServiceManager::GetInstance();
        // Most writes need the system configuration right: a level-0 user holds every right.
        CUserBean admin;
        admin.m_nUserId = 1;
        admin.m_strName = "admin";
        admin.m_nLevel = 0;
        CSession::SetCurrentUser(admin);
    }

    // Facade state is undone before ConfigTest::TearDown runs, so the base cleanup sees no
    // attached observer and no sync setting left on.
    void TearDown() override
    {
        CSession::ClearCurrentUser();
        m_pService->AlarmSoundDetachEvent(&m_oSound);
        m_pService->SetAutoSyncTime(0);
        ConfigTest::TearDown();
    }

    // Rows of the operation log with this message and result.
    static long long LogRows(int message, int result)
    {
        // Counts only rows of log type 1 and module 5. Parameters bind to $1 and $2 in order.
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement("SELECT COUNT(*) FROM tbl_log WHERE "
                                                                        "fl_log_str=$1 AND fl_log_result=$2 AND "
                                                                        "fl_log_type=1 AND fl_log_module=5"));
        statement->SetLong(1, message);
        statement->SetLong(2, result);
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        // Yields -1 when the query fails or returns no row, a value no expected count matches, so
        // such a failure shows up as a mismatch.
        return rows && rows->Next() != 0 ? rows->GetLong(0) : -1;
    }

    static long long AllLogRows()
    {
        // Counts rows of every type and module, so a check against a snapshot proves an operation
        // wrote no log row at all.
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement("SELECT COUNT(*) FROM tbl_log"));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        return rows && rows->Next() != 0 ? rows->GetLong(0) : -1;
    }

    // A folder in the place of "Config.xml" makes every save fail.
    void BlockSaving() const
    {
        // The file has to be removed before mkdir can take its name. Tests that block saving later
        // remove the folder with rmdir so that saves work again.
        ASSERT_TRUE(QFile::remove(AppPath("Config.xml")));
        ASSERT_TRUE(QDir().mkdir(AppPath("Config.xml")));
    }

    CServiceManager* m_pService = nullptr;
    // TearDown detaches this even when a test never attached it.
    SoundObserver m_oSound;
};

// One configuration id: a record with every kept field changed, written, read back, reset.
struct RecordCase {
    // Fields are used by the loop in EveryRecordRoundTripsAndResets: id is passed again to
    // ResetSysConfig after check, message is the log code counted for that id, and check runs
    // RoundTrip on records captured by reference.
    const char* name;
    int id;
    int message;
    std::function<void(CServiceManager*)> check;
};

// What a read gives back of a written record: the mail password stays in the service.
template <class T>
T AsRead(const T& record)
{
    // For most records a read returns exactly what was written.
    return record;
}

template <>
CEmailParam AsRead(const CEmailParam& record)
{
    // Reads of mail settings come back with the SMTP password cleared. The password is still kept
    // by the store, as ATooLongMailPasswordChangesNothing shows by reading SMTPPsw directly.
    CEmailParam read = record;
    read.m_strSmtpPassword.clear();
    return read;
}

template <class T>
void RoundTrip(CServiceManager* service, int id, const T& changed, const T& defaults)
{
    // The first read must equal the defaults. That holds only because each id is written once in
    // the test that calls this.
    T stored;
    ASSERT_EQ(service->GetSysConfig(id, &stored), 0);
    EXPECT_TRUE(stored == defaults) << "first start, id " << id;

    // SetSysConfig takes a non-const pointer, so a copy is written and changed stays intact for
    // the comparisons.
    T written = changed;
    ASSERT_EQ(service->SetSysConfig(id, &written), 0);
    T read;
    ASSERT_EQ(service->GetSysConfig(id, &read), 0);
    EXPECT_TRUE(read == AsRead(changed)) << "after writing, id " << id;

    // The file holds it: a new store reads the same.
    CSysConfig::ReleaseInstance();
    T reloaded;
    ASSERT_EQ(service->GetSysConfig(id, &reloaded), 0);
    EXPECT_TRUE(reloaded == AsRead(changed)) << "after a restart, id " << id;

    // This reset and the earlier write are the two log rows the calling loop expects for the id.
    EXPECT_EQ(service->ResetSysConfig(id), 0);
    T reset;
    ASSERT_EQ(service->GetSysConfig(id, &reset), 0);
    EXPECT_TRUE(reset == defaults) << "after a reset, id " << id;
}

}  // namespace

TEST_F(FacadeConfigTest, EveryRecordRoundTripsAndResets)
{
    // Dir() is used as a prefix with a trailing slash; default paths depend on the program folder,
    // so they are built from it here.
    const std::string d = Dir();
    CVideoParam video;
    video.m_nFluency = 3;
    video.m_nRenderMode = 0;
    video.m_nVideoProto = 2;
    video.m_nStartIva = 1;
    CVideoParam videoDefaults;

    CAudioParam audio;
    audio.m_nEncodeFmt = 1;
    audio.m_nSampleRate = 1;

    CSnapshotParam snapshot;
    snapshot.m_nSnapFmt = 0;
    snapshot.m_strSnapPath = d + "Pictures/";
    CSnapshotParam snapshotDefaults;
    // Path defaults are filled in per folder, so the default-constructed records get them set by
    // hand.
    snapshotDefaults.m_strSnapPath = d + "Snap/";

    CRecordParam record;
    record.m_nRecordFmt = 0;
    record.m_nDownloadFmt = 0;
    record.m_strRecordPath = d + "Rec/";
    record.m_strDownloadPath = d + "Down/";
    CRecordParam recordDefaults;
    recordDefaults.m_strRecordPath = d + "Record/";
    recordDefaults.m_strDownloadPath = d + "Record/";

    CStartupParam startup;
    startup.m_nAutoLogin = 1;
    startup.m_nRememberPassword = 1;
    startup.m_strLoginUser = "operator";
    ASSERT_EQ(CCommonUtil::Encrypt("remembered", startup.m_strLoginPassword), 0);

    CLogParam log;
    log.m_nOpLogKeepTime = 2;
    log.m_nAlarmKeepTime = 3;
    CLogParam logDefaults;
    // Both keep times default to 0 on first start, as the store test also expects.
    logDefaults.m_nOpLogKeepTime = 0;
    logDefaults.m_nAlarmKeepTime = 0;

    CAlarmParam alarm;
    alarm.m_nOpenAlarm = 1;
    alarm.m_nAlarmDuration = 9;
    alarm.m_nAlarmRecordDur = 30;
    alarm.m_strAlarmSoundFile = d + "mine/a.wav";
    alarm.m_strAlarmInputFile = d + "mine/b.wav";
    alarm.m_strDeviceOffLineFile = d + "mine/c.wav";
    alarm.m_strMaskDetectFile = d + "mine/d.wav";
    alarm.m_strMotionDetectFile = d + "mine/e.wav";
    alarm.m_strOtherAlarmFile = d + "mine/f.wav";
    CAlarmParam alarmDefaults;
    alarmDefaults.m_strAlarmSoundFile = d + "AlarmSound/alarm_sound.wav";
    alarmDefaults.m_strAlarmInputFile = d + "AlarmSound/alarm_input.wav";
    alarmDefaults.m_strDeviceOffLineFile = d + "AlarmSound/device_offline.wav";
    alarmDefaults.m_strMaskDetectFile = d + "AlarmSound/mask_detect.wav";
    alarmDefaults.m_strMotionDetectFile = d + "AlarmSound/motion_detect.wav";
    alarmDefaults.m_strOtherAlarmFile = d + "AlarmSound/other_alarm.wav";

    CServiceParam service;
    service.m_nAutoSyncTime = 1;
    service.m_nSyncTime = 15;

    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_nSmtpPort = 2525;
    mail.m_nEnableSsl = 1;
    mail.m_nSmtpAuth = 1;
    mail.m_strSmtpUser = "sender";
    // 127 characters is accepted; 128 is refused with result 2 in the mail and store tests.
    mail.m_strSmtpPassword = std::string(127, 'k');
    mail.m_strSender = "vym@localhost";
    mail.m_strReceiver1 = "a@localhost";
    mail.m_strReceiver2 = "b@localhost";
    mail.m_strReceiver3 = "c@localhost";

    // The "file" case passes std::string values, so RoundTrip runs with T = std::string for id
    // 300, with d + "File/" as the default (the FileSavePath default).
    const std::vector<RecordCase> cases = {
        {"video", 0, LOGMSG_CFG_VIDEO, [&](CServiceManager* s) { RoundTrip(s, 0, video, videoDefaults); }},
        {"audio", 1, LOGMSG_CFG_AUDIO, [&](CServiceManager* s) { RoundTrip(s, 1, audio, CAudioParam()); }},
        {"snapshot", 2, LOGMSG_CFG_PICTURE, [&](CServiceManager* s) { RoundTrip(s, 2, snapshot, snapshotDefaults); }},
        {"record", 3, LOGMSG_CFG_RECORD, [&](CServiceManager* s) { RoundTrip(s, 3, record, recordDefaults); }},
        {"startup", 100, LOGMSG_CFG_STARTUP, [&](CServiceManager* s) { RoundTrip(s, 100, startup, CStartupParam()); }},
        {"log", 102, LOGMSG_CFG_LOG, [&](CServiceManager* s) { RoundTrip(s, 102, log, logDefaults); }},
        {"alarm", 200, LOGMSG_CFG_ALARM, [&](CServiceManager* s) { RoundTrip(s, 200, alarm, alarmDefaults); }},
        {"service", 201, LOGMSG_CFG_SERVICE, [&](CServiceManager* s) { RoundTrip(s, 201, service, CServiceParam()); }},
        {"mail", 202, LOGMSG_CFG_MAIL, [&](CServiceManager* s) { RoundTrip(s, 202, mail, CEmailParam()); }},
        {"file", 300, LOGMSG_CFG_FILE, [&](CServiceManager* s) { RoundTrip(s, 300, d + "Material/", d + "File/"); }},
    };
    for (const RecordCase& c : cases) {
        // Names the case in any failure message raised inside check, including those from
        // RoundTrip.
        SCOPED_TRACE(c.name);
        c.check(m_pService);
        // One row for the write and one for the reset, each with result 0; a second reset
        // finds the defaults and writes nothing.
        EXPECT_EQ(LogRows(c.message, 0), 2);
        // After check the values are the defaults again, so this reset finds nothing to change. If
        // it added a row, the total would differ from the snapshot; for "video" the counts stay at
        // 2 rows for LOGMSG_CFG_VIDEO.
        const long long rows = AllLogRows();
        EXPECT_EQ(m_pService->ResetSysConfig(c.id), 0);
        EXPECT_EQ(AllLogRows(), rows);
    }

    // The language is written but never reset.
    std::string language = "Fra";
    // Id 901 is settable and readable, but the next test shows ResetSysConfig(901) returns 1, so
    // only one row is expected.
    EXPECT_EQ(m_pService->SetSysConfig(901, &language), 0);
    std::string read;
    EXPECT_EQ(m_pService->GetSysConfig(901, &read), 0);
    EXPECT_EQ(read, "Fra");
    EXPECT_EQ(LogRows(LOGMSG_CFG_LANGUAGE, 0), 1);
}

TEST_F(FacadeConfigTest, ResultCodesOfEachOperation)
{
    CVideoParam video;
    CCommParam comm;
    std::string text;
    // Expected codes: 2 for a null record, 1 for an id the operation does not support, 0 for the
    // serial port id 101.
    const struct {
        const char* name;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"get null", [&] { return m_pService->GetSysConfig(0, nullptr); }, 2},
        {"get unknown id", [&] { return m_pService->GetSysConfig(5, &video); }, 1},
        {"get serial port", [&] { return m_pService->GetSysConfig(101, &comm); }, 0},
        {"set null", [&] { return m_pService->SetSysConfig(202, nullptr); }, 2},
        {"set customisation", [&] { return m_pService->SetSysConfig(900, &text); }, 1},
        {"set unknown id", [&] { return m_pService->SetSysConfig(-1, &text); }, 1},
        {"set serial port", [&] { return m_pService->SetSysConfig(101, &comm); }, 0},
        {"reset customisation", [&] { return m_pService->ResetSysConfig(900); }, 1},
        {"reset language", [&] { return m_pService->ResetSysConfig(901); }, 1},
        {"reset unknown id", [&] { return m_pService->ResetSysConfig(7); }, 1},
        {"reset serial port", [&] { return m_pService->ResetSysConfig(101); }, 0},
    };
    // Getting the store first makes it write the first-start file before the snapshot below, so
    // only the calls in the loop can account for a change.
    ASSERT_NE(CSysConfig::GetInstance(), nullptr);
    const QByteArray file = ReadFileBytes(AppPath("Config.xml"));
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
    // None of them changed the file or wrote a log row.
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), file);
    // Even the serial port set and reset, which return 0, are expected to leave the file and the
    // log unchanged.
    EXPECT_EQ(AllLogRows(), 0);

    CCustomizedInfo product;
    // Id 900 can be read although set and reset refuse it. These values come from the shipped
    // product customisation.
    EXPECT_EQ(m_pService->GetSysConfig(900, &product), 0);
    EXPECT_EQ(product.m_strDefLang, "Eng");
    EXPECT_EQ(product.m_strManager, "VyManager");
}

TEST_F(FacadeConfigTest, VideoReadsReportGpuOffAndAResetRestoresTheOverlay)
{
    CVideoParam video;
    // The GPU flag is stored as 1 in the store, but a read through the facade reports it as 0.
    video.m_nStartGpu = 1;
    video.m_nStartIva = 1;
    ASSERT_EQ(m_pService->SetSysConfig(0, &video), 0);
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("StartGPU"), 1);
    CVideoParam read;
    ASSERT_EQ(m_pService->GetSysConfig(0, &read), 0);
    EXPECT_EQ(read.m_nStartGpu, 0);
    EXPECT_EQ(read.m_nStartIva, 1);
    int mode = -1;
    // The priority mode follows the Fluency of the last video record written, here the
    // default-constructed value.
    m_pService->GetPriorityMode(mode);
    EXPECT_EQ(mode, video.m_nFluency);

    // A reset compares every key it writes: the overlay and the GPU flag go back too.
    EXPECT_EQ(m_pService->ResetSysConfig(0), 0);
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("StartIVA"), 0);
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("StartGPU"), 0);
    EXPECT_EQ(LogRows(LOGMSG_CFG_VIDEO, 0), 2);
}

TEST_F(FacadeConfigTest, StartupRemembersThePasswordOnlyWhenAsked)
{
    CSysConfig* store = CSysConfig::GetInstance();
    // The system credentials are written straight into the store and saved, bypassing the facade,
    // so the loop can check that startup writes leave them alone.
    store->SetSysConfigItem("SysUserName", "system");
    store->SetSysConfigItem("SysPassWord", "system-secret");
    store->SetSysConfigItem("AutoLoginSys", 1);
    ASSERT_EQ(store->SaveSysConfig(), 0);

    const struct {
        int remember;
        const char* stored;
    } cases[] = {{1, "ABCDEF"}, {0, ""}, {2, ""}};
    for (const auto& c : cases) {
        CStartupParam startup;
        startup.m_nRememberPassword = c.remember;
        startup.m_strLoginUser = "admin";
        startup.m_strLoginPassword = "ABCDEF";
        ASSERT_EQ(m_pService->SetSysConfig(100, &startup), 0);
        CStartupParam read;
        ASSERT_EQ(m_pService->GetSysConfig(100, &read), 0);
        EXPECT_EQ(read.m_strLoginPassword, c.stored) << c.remember;
        EXPECT_EQ(read.m_nRememberPassword, c.remember);
        // The second set of credentials is read, never written.
        EXPECT_EQ(read.m_strSysUser, "system");
        EXPECT_EQ(read.m_strSysPassword, "system-secret");
        EXPECT_EQ(read.m_nAutoLoginSys, 1);
    }
    // SysPassWord is stored scrambled, so its plain text never appears in the file.
    EXPECT_FALSE(ReadFileBytes(AppPath("Config.xml")).contains("system-secret"));
}

TEST_F(FacadeConfigTest, ATooLongMailPasswordChangesNothing)
{
    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_strSmtpPassword = "first";
    ASSERT_EQ(m_pService->SetSysConfig(202, &mail), 0);
    // These snapshots come from after the accepted write, so the refused one is measured against
    // them.
    const QByteArray file = ReadFileBytes(AppPath("Config.xml"));
    const long long rows = AllLogRows();

    CEmailParam tooLong = mail;
    // The server and port change as well, so a partly applied write would show in the read below.
    tooLong.m_strSmtpServer = "other.localhost";
    tooLong.m_nSmtpPort = 587;
    tooLong.m_strSmtpPassword = std::string(128, 'x');
    EXPECT_EQ(m_pService->SetSysConfig(202, &tooLong), 2);

    CEmailParam read;
    ASSERT_EQ(m_pService->GetSysConfig(202, &read), 0);
    EXPECT_TRUE(read == AsRead(mail));
    std::string password;
    // The store returns the plain text of the scrambled item, so "first" proves the old password
    // was kept.
    CSysConfig::GetInstance()->GetSysConfigItem("SMTPPsw", password);
    EXPECT_EQ(password, "first");
    EXPECT_EQ(ReadFileBytes(AppPath("Config.xml")), file);
    EXPECT_EQ(AllLogRows(), rows);
}

TEST_F(FacadeConfigTest, AlarmSoundObserversHearEverySuccessfulSave)
{
    m_pService->AlarmSoundAttachEvent(&m_oSound);
    CAlarmParam alarm;
    alarm.m_nOpenAlarm = 1;
    // Each successful alarm save notifies the observer with the saved OpenAlarm value: 1, then 0.
    ASSERT_EQ(m_pService->SetSysConfig(200, &alarm), 0);
    alarm.m_nOpenAlarm = 0;
    ASSERT_EQ(m_pService->SetSysConfig(200, &alarm), 0);
    EXPECT_EQ(m_oSound.values, (std::vector<int>{1, 0}));

    // A failed save tells nobody; the store's row (40) and the facade's row carry result 6.
    BlockSaving();
    alarm.m_nOpenAlarm = 1;
    EXPECT_EQ(m_pService->SetSysConfig(200, &alarm), 6);
    // The failed save notified nobody, so still only the two earlier values.
    EXPECT_EQ(m_oSound.values.size(), 2u);
    EXPECT_EQ(LogRows(LOGMSG_SYSCONFIG_SAVE, 6), 1);
    EXPECT_EQ(LogRows(LOGMSG_CFG_ALARM, 6), 1);
    // Memory keeps the value for the next save.
    EXPECT_EQ(CSysConfig::GetInstance()->GetSysConfigItem("OpenAlarm"), 1);

    // The observer is detached before saving works again, so this successful save must not reach
    // it. TearDown's detach then repeats on an observer that is already detached.
    ASSERT_TRUE(QDir().rmdir(AppPath("Config.xml")));
    m_pService->AlarmSoundDetachEvent(&m_oSound);
    ASSERT_EQ(m_pService->SetSysConfig(200, &alarm), 0);
    EXPECT_EQ(m_oSound.values.size(), 2u);
}

TEST_F(FacadeConfigTest, TimeSyncFollowsTheSavedServiceSettings)
{
    CTaskThread* timers = CTaskThread::GetInstance();
    const int before = timers->Count();
    // -1 means no sync timer exists yet.
    EXPECT_EQ(m_pService->GetSyncTimeTimerId(), -1);

    CServiceParam service;
    service.m_nAutoSyncTime = 1;
    service.m_nSyncTime = 3;
    ASSERT_EQ(m_pService->SetSysConfig(201, &service), 0);
    const int id = m_pService->GetSyncTimeTimerId();
    // Switching auto sync on adds exactly one timer to the shared task thread.
    EXPECT_GT(id, 0);
    EXPECT_EQ(timers->Count(), before + 1);

    // Switching on again keeps the one timer; its task runs without a device manager.
    ASSERT_EQ(m_pService->SetSysConfig(201, &service), 0);
    EXPECT_EQ(m_pService->GetSyncTimeTimerId(), id);
    EXPECT_EQ(timers->Count(), before + 1);
    // Running the task directly by timer id is expected to return without a device manager being
    // present.
    m_pService->Run(id, 0);

    // A new interval saved while it runs is its period from the save on, still one timer.
    const auto period = [&] {
        CTimerBean timer;
        long long firstDelay = 0;
        EXPECT_EQ(timers->GetTimer(m_pService->GetSyncTimeTimerId(), timer, firstDelay), 0);
        return timer.m_nPeriod;
    };
    // The expected periods are 300000 for a SyncTime of 3 and 600000 for 10.
    EXPECT_EQ(period(), 300000);
    service.m_nSyncTime = 10;
    ASSERT_EQ(m_pService->SetSysConfig(201, &service), 0);
    EXPECT_EQ(period(), 600000);
    EXPECT_EQ(timers->Count(), before + 1);
    // Recorded after the interval change, since the id may differ from the first one.
    const int changed = m_pService->GetSyncTimeTimerId();

    // A failed save does not switch it off.
    BlockSaving();
    service.m_nAutoSyncTime = 0;
    // The save fails with 6, so auto sync stays on and the same timer remains.
    EXPECT_EQ(m_pService->SetSysConfig(201, &service), 6);
    EXPECT_EQ(m_pService->GetSyncTimeTimerId(), changed);

    ASSERT_TRUE(QDir().rmdir(AppPath("Config.xml")));
    // Once saving works again, the same record with auto sync off removes the timer: the id goes
    // back to -1 and the count to its starting value.
    ASSERT_EQ(m_pService->SetSysConfig(201, &service), 0);
    EXPECT_EQ(m_pService->GetSyncTimeTimerId(), -1);
    EXPECT_EQ(timers->Count(), before);
}
