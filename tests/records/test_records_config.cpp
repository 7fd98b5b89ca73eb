/*
 * Tests for the configuration and log records in records/api_data.h: the defaults each record
 * starts with, which fields its operator== and != read, and how copying behaves. ExpectComparisons
 * takes one default-built record, copies it, changes one field on the copy and checks the
 * comparison both ways against the expected result. Fields the comparison leaves out cannot be
 * checked that way, so their copying is checked by reading the fields directly. CCustomizedInfo
 * and CLogBean have no comparison cases here; their tests show that a copy keeps its own map and
 * strings.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

namespace {

// One field changed on a copy of a base record, and whether that makes the two differ.
template <typename T>
struct FieldCase {
    const char* field;
    // Runs on a fresh copy of the base for each case, so every case starts from the same record
    // and no change carries over to the next one.
    std::function<void(T&)> change;
    bool differs;
};

// The base defaults to a value-built T, so each change must move a field away from its default or
// it proves nothing. For example, video fluency starts at 1, so its case sets 0.
template <typename T>
void ExpectComparisons(const std::vector<FieldCase<T>>& cases, const T& base = T())
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        T changed = base;
        c.change(changed);
        // Both operand orders are checked, so an operator== that reads a field from only one side
        // still fails. != must always be the exact negation.
        EXPECT_EQ(base == changed, !c.differs);
        EXPECT_EQ(changed == base, !c.differs);
        EXPECT_EQ(base != changed, c.differs);
        // A copy comparing equal only proves the compared fields are copied. Fields the comparison
        // leaves out are checked by reading them directly, as the startup test does.
        const T copy(changed);
        EXPECT_TRUE(copy == changed);
    }
}

}  // namespace

// Fixes the constructor defaults, most of them non-zero. For example, the serial port starts at -1
// and the baud rate at 9600. The comparison cases below rely on these values to pick a value that
// really differs.
TEST(ConfigRecords, Defaults)
{
    const CVideoParam video;
    EXPECT_EQ(video.m_nFluency, 1);
    EXPECT_EQ(video.m_nRenderMode, 1);
    EXPECT_EQ(video.m_nVideoProto, 1);
    EXPECT_EQ(video.m_nStartGpu, 0);
    EXPECT_EQ(video.m_nStartIva, 0);

    const CAudioParam audio;
    EXPECT_EQ(audio.m_nEncodeFmt, 2);
    EXPECT_EQ(audio.m_nSampleRate, 0);

    const CSnapshotParam snap;
    EXPECT_EQ(snap.m_nSnapFmt, 1);
    EXPECT_TRUE(snap.m_strSnapPath.empty());

    const CRecordParam record;
    EXPECT_EQ(record.m_nRecordFmt, 1);
    EXPECT_EQ(record.m_nDownloadFmt, 1);

    const CStartupParam startup;
    for (int v : {startup.m_nReserved, startup.m_nAutoLogin, startup.m_nRememberPassword, startup.m_nAutoLoginSys}) {
        EXPECT_EQ(v, 0);
    }

    const CCommParam comm;
    EXPECT_EQ(comm.m_nPort, -1);
    EXPECT_EQ(comm.m_nBaudRate, 9600);
    EXPECT_EQ(comm.m_nDataBits, 8);
    EXPECT_EQ(comm.m_nProtocol, 0);

    const CLogParam log;
    EXPECT_EQ(log.m_nOpLogKeepTime, 10);
    EXPECT_EQ(log.m_nAlarmKeepTime, 10);

    const CAlarmParam alarm;
    EXPECT_EQ(alarm.m_nOpenAlarm, 0);
    EXPECT_EQ(alarm.m_nAlarmDuration, 5);
    EXPECT_EQ(alarm.m_nAlarmRecordDur, 60);
    EXPECT_TRUE(alarm.m_strOtherAlarmFile.empty());

    const CServiceParam service;
    EXPECT_EQ(service.m_nAutoSyncTime, 0);
    EXPECT_EQ(service.m_nSyncTime, 480);
    EXPECT_EQ(service.m_nReserved, 0);

    const CEmailParam mail;
    EXPECT_EQ(mail.m_nSmtpPort, 25);
    EXPECT_EQ(mail.m_nEnableSsl, 0);
    EXPECT_EQ(mail.m_nSmtpAuth, 0);
    // Takes the members' addresses so the loop checks the strings inside mail itself, one pointer
    // type for all seven.
    for (const std::string* text :
         {&mail.m_strSmtpServer, &mail.m_strSmtpUser, &mail.m_strSmtpPassword, &mail.m_strSender, &mail.m_strReceiver1,
          &mail.m_strReceiver2, &mail.m_strReceiver3}) {
        EXPECT_TRUE(text->empty());
    }
}

// Changing m_nStartIva leaves the records equal, so == cannot show that the overlay flag was
// switched.
TEST(ConfigRecords, VideoComparisonLeavesOutTheAnalysisOverlay)
{
    ExpectComparisons<CVideoParam>({
        {"fluency", [](CVideoParam& p) { p.m_nFluency = 0; }, true},
        {"render", [](CVideoParam& p) { p.m_nRenderMode = 2; }, true},
        {"transport", [](CVideoParam& p) { p.m_nVideoProto = 0; }, true},
        {"gpu", [](CVideoParam& p) { p.m_nStartGpu = 1; }, true},
        {"overlay", [](CVideoParam& p) { p.m_nStartIva = 1; }, false},
    });
}

// For each of these records, every field that a case changes is read by the comparison.
TEST(ConfigRecords, SmallRecordsCompareEveryField)
{
    ExpectComparisons<CAudioParam>({
        {"format", [](CAudioParam& p) { p.m_nEncodeFmt = 1; }, true},
        {"rate", [](CAudioParam& p) { p.m_nSampleRate = 1; }, true},
    });
    ExpectComparisons<CSnapshotParam>({
        {"format", [](CSnapshotParam& p) { p.m_nSnapFmt = 0; }, true},
        {"folder", [](CSnapshotParam& p) { p.m_strSnapPath = "/snap"; }, true},
    });
    ExpectComparisons<CRecordParam>({
        {"record format", [](CRecordParam& p) { p.m_nRecordFmt = 0; }, true},
        {"download format", [](CRecordParam& p) { p.m_nDownloadFmt = 0; }, true},
        {"record folder", [](CRecordParam& p) { p.m_strRecordPath = "/rec"; }, true},
        {"download folder", [](CRecordParam& p) { p.m_strDownloadPath = "/dl"; }, true},
    });
    ExpectComparisons<CCommParam>({
        {"port", [](CCommParam& p) { p.m_nPort = 0; }, true},
        {"baud", [](CCommParam& p) { p.m_nBaudRate = 4800; }, true},
        {"bits", [](CCommParam& p) { p.m_nDataBits = 7; }, true},
        {"protocol", [](CCommParam& p) { p.m_nProtocol = 1; }, true},
    });
    ExpectComparisons<CLogParam>({
        {"op log", [](CLogParam& p) { p.m_nOpLogKeepTime = 1; }, true},
        {"alarm", [](CLogParam& p) { p.m_nAlarmKeepTime = 2; }, true},
    });
}

// Changes to m_nReserved or m_nRememberPassword leave two startup records equal. Every other field
// listed here is compared.
TEST(ConfigRecords, StartupComparisonLeavesOutTheUnkeptIntAndRememberFlag)
{
    ExpectComparisons<CStartupParam>({
        {"unkept", [](CStartupParam& p) { p.m_nReserved = 1; }, false},
        {"remember", [](CStartupParam& p) { p.m_nRememberPassword = 1; }, false},
        {"auto login", [](CStartupParam& p) { p.m_nAutoLogin = 1; }, true},
        {"user", [](CStartupParam& p) { p.m_strLoginUser = "admin"; }, true},
        {"password", [](CStartupParam& p) { p.m_strLoginPassword = "x"; }, true},
        {"os login", [](CStartupParam& p) { p.m_nAutoLoginSys = 1; }, true},
        {"os user", [](CStartupParam& p) { p.m_strSysUser = "u"; }, true},
        {"os password", [](CStartupParam& p) { p.m_strSysPassword = "p"; }, true},
    });

    // A copy still carries the fields the comparison leaves out.
    CStartupParam remembered;
    // Both values differ from the zero defaults, so a copy that dropped either field would read
    // back 0.
    remembered.m_nRememberPassword = 1;
    remembered.m_nReserved = 3;
    const CStartupParam copy(remembered);
    EXPECT_EQ(copy.m_nRememberPassword, 1);
    EXPECT_EQ(copy.m_nReserved, 3);
}

// Here the field named m_nReserved in CServiceParam is compared, unlike the field of the same name
// in CStartupParam, and so are its four text fields.
TEST(ConfigRecords, AlarmServiceAndMailCompareEveryField)
{
    ExpectComparisons<CAlarmParam>({
        {"on", [](CAlarmParam& p) { p.m_nOpenAlarm = 1; }, true},
        {"duration", [](CAlarmParam& p) { p.m_nAlarmDuration = 6; }, true},
        {"record", [](CAlarmParam& p) { p.m_nAlarmRecordDur = 30; }, true},
        {"sound", [](CAlarmParam& p) { p.m_strAlarmSoundFile = "a.wav"; }, true},
        {"input", [](CAlarmParam& p) { p.m_strAlarmInputFile = "a.wav"; }, true},
        {"offline", [](CAlarmParam& p) { p.m_strDeviceOffLineFile = "a.wav"; }, true},
        {"mask", [](CAlarmParam& p) { p.m_strMaskDetectFile = "a.wav"; }, true},
        {"motion", [](CAlarmParam& p) { p.m_strMotionDetectFile = "a.wav"; }, true},
        {"other", [](CAlarmParam& p) { p.m_strOtherAlarmFile = "a.wav"; }, true},
    });
    ExpectComparisons<CServiceParam>({
        {"auto sync", [](CServiceParam& p) { p.m_nAutoSyncTime = 1; }, true},
        {"interval", [](CServiceParam& p) { p.m_nSyncTime = 60; }, true},
        {"third int", [](CServiceParam& p) { p.m_nReserved = 1; }, true},
        {"text 1", [](CServiceParam& p) { p.m_strReserved1 = "x"; }, true},
        {"text 2", [](CServiceParam& p) { p.m_strReserved2 = "x"; }, true},
        {"text 3", [](CServiceParam& p) { p.m_strReserved3 = "x"; }, true},
        {"text 4", [](CServiceParam& p) { p.m_strReserved4 = "x"; }, true},
    });
    ExpectComparisons<CEmailParam>({
        {"server", [](CEmailParam& p) { p.m_strSmtpServer = "localhost"; }, true},
        {"port", [](CEmailParam& p) { p.m_nSmtpPort = 465; }, true},
        {"ssl", [](CEmailParam& p) { p.m_nEnableSsl = 1; }, true},
        {"auth", [](CEmailParam& p) { p.m_nSmtpAuth = 1; }, true},
        {"user", [](CEmailParam& p) { p.m_strSmtpUser = "u"; }, true},
        {"password", [](CEmailParam& p) { p.m_strSmtpPassword = "p"; }, true},
        {"sender", [](CEmailParam& p) { p.m_strSender = "s@localhost"; }, true},
        {"receiver 1", [](CEmailParam& p) { p.m_strReceiver1 = "r@localhost"; }, true},
        {"receiver 2", [](CEmailParam& p) { p.m_strReceiver2 = "r@localhost"; }, true},
        {"receiver 3", [](CEmailParam& p) { p.m_strReceiver3 = "r@localhost"; }, true},
    });
}

// Only m_nCloudPort starts at -1; the seven int flags start at 0 and the language map and default
// language start empty.
TEST(ConfigRecords, CustomizedInfoDefaultsAndCopy)
{
    const CCustomizedInfo blank;
    EXPECT_EQ(blank.m_nCloudPort, -1);
    for (int v : {blank.m_nExtraTools, blank.m_nCustomized, blank.m_nUserManual, blank.m_nCloud, blank.m_nKeyboard,
                  blank.m_nCfg, blank.m_nShowApp}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_TRUE(blank.m_oLanguageMap.empty());
    EXPECT_TRUE(blank.m_strDefLang.empty());

    CCustomizedInfo info;
    info.m_strStation = "Station";
    info.m_nCustomized = 1;
    info.m_oLanguageMap["Eng"] = "English";
    info.m_strCloudWeb = "127.0.0.1";
    info.m_nKeyboard = 1;
    info.m_nCfg = 1;
    info.m_nCloudPort = 8080;
    info.m_nShowApp = 1;
    CCustomizedInfo copy;
    // Assignment rather than copy construction is exercised here.
    copy = info;
    // Clearing the source after assignment shows the copy holds its own map. If it did not,
    // at("Eng") would throw out_of_range, which gtest reports as a failure.
    info.m_oLanguageMap.clear();
    EXPECT_EQ(copy.m_strStation, "Station");
    EXPECT_EQ(copy.m_nCustomized, 1);
    EXPECT_EQ(copy.m_oLanguageMap.at("Eng"), "English");
    EXPECT_EQ(copy.m_strCloudWeb, "127.0.0.1");
    EXPECT_EQ(copy.m_nKeyboard, 1);
    EXPECT_EQ(copy.m_nCfg, 1);
    EXPECT_EQ(copy.m_nCloudPort, 8080);
    EXPECT_EQ(copy.m_nShowApp, 1);
}

TEST(LogRecords, DefaultsAndCopy)
{
    const CLogBean blank;
    for (int v : {blank.m_nLogId, blank.m_nLogType, blank.m_nLogModule, blank.m_nResult, blank.m_nMsgCode}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_TRUE(blank.m_strTime.empty());
    EXPECT_TRUE(blank.m_strUser.empty());
    EXPECT_TRUE(blank.m_strDevName.empty());
    EXPECT_TRUE(blank.m_strParam.empty());

    // Rows travel to the program by value in a list.
    CLogBean row;
    row.m_nLogId = 12;
    row.m_nMsgCode = 77;
    row.m_strTime = "2024-01-02 03:04:05";
    // Building the list copies row into the list's own element.
    std::list<CLogBean> page{row};
    // Clearing the original afterwards must leave the list element's time text intact.
    row.m_strTime.clear();
    EXPECT_EQ(page.front().m_nLogId, 12);
    EXPECT_EQ(page.front().m_nMsgCode, 77);
    EXPECT_EQ(page.front().m_strTime, "2024-01-02 03:04:05");
}
