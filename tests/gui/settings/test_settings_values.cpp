// What the settings pages store for what they show, the folder choice, the export name and the file
// work of the alarm and file management pages, without widgets.
#include "gui/settings/sys_config_files.h"
#include "gui/settings/sys_config_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No current item: each Build keeps the stored field where it gets this.
const ShownCode kNone = std::nullopt;

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and all bytes are written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // "<missing>" stands for a file that cannot be opened, so comparisons fail visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(SettingsValues, ABoxWithoutCurrentItemKeepsTheStoredField)
{
    CVideoParam video;
    video.m_nFluency = 2;  // no item carries it
    video.m_nRenderMode = 0;
    video.m_nVideoProto = 1;
    video.m_nStartIva = 1;
    // With no fluency item shown and the other three values as stored, the built record equals the
    // stored one.
    EXPECT_TRUE(VideoValues::Build(video, kNone, 0, 1, false) == video);
    // The analysis flag passed as false does not clear the stored 1.
    const CVideoParam changed = VideoValues::Build(video, 3, 2, 0, false);
    EXPECT_EQ(changed.m_nFluency, 3);
    EXPECT_EQ(changed.m_nRenderMode, 2);
    EXPECT_EQ(changed.m_nVideoProto, 0);
    EXPECT_EQ(changed.m_nStartIva, 1);

    CLogParam log;
    log.m_nOpLogKeepTime = 7;
    log.m_nAlarmKeepTime = 1;
    const struct {
        ShownCode op, alarm;
        int storedOp, storedAlarm;
    } logCases[] = {{kNone, 1, 7, 1}, {3, kNone, 3, 1}, {kNone, kNone, 7, 1}, {0, 2, 0, 2}};
    for (const auto& c : logCases) {
        const CLogParam built = LogValues::Build(log, c.op, c.alarm);
        EXPECT_EQ(built.m_nOpLogKeepTime, c.storedOp);
        EXPECT_EQ(built.m_nAlarmKeepTime, c.storedAlarm);
    }

    CServiceParam service;
    service.m_nAutoSyncTime = 0;
    service.m_nSyncTime = 100;
    service.m_strReserved1 = "kept";
    // The flag follows the check box, and no interval item keeps 100; other fields such as the
    // reserved string are copied.
    const CServiceParam on = ServiceValues::Build(service, true, kNone);
    EXPECT_EQ(on.m_nAutoSyncTime, 1);
    EXPECT_EQ(on.m_nSyncTime, 100);
    EXPECT_EQ(on.m_strReserved1, "kept");
    // With an item current, its code replaces the interval.
    EXPECT_EQ(ServiceValues::Build(service, false, 5).m_nSyncTime, 5);

    CSnapshotParam snap;
    snap.m_nSnapFmt = 9;
    snap.m_strSnapPath = "/snap/";
    EXPECT_TRUE(PicValues::Build(snap, kNone, QStringLiteral("/snap/")) == snap);
    EXPECT_EQ(PicValues::Build(snap, 0, QStringLiteral("/snap/")).m_nSnapFmt, 0);
    // The shown path is stored as UTF-8 bytes.
    EXPECT_EQ(PicValues::Build(snap, kNone, QStringLiteral("/b\u00e4r/")).m_strSnapPath, "/b\xc3\xa4r/");
}

TEST(SettingsValues, RecordingFormatsGoByPosition)
{
    const struct {
        int code, position;
    } positions[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}, {10, -1}};
    for (const auto& c : positions) {
        EXPECT_EQ(RecValues::PositionOf(c.code), c.position) << c.code;
    }
    EXPECT_EQ(RecValues::CodeAt(0), ShownCode(0));
    EXPECT_EQ(RecValues::CodeAt(1), ShownCode(1));
    EXPECT_EQ(RecValues::CodeAt(-1), kNone);

    CRecordParam stored;
    stored.m_nRecordFmt = 5;
    stored.m_nDownloadFmt = 1;
    stored.m_strRecordPath = "/rec/";
    stored.m_strDownloadPath = "/down/";
    // No record-format item shown keeps the stored 5.
    EXPECT_TRUE(RecValues::Build(stored, kNone, 1, QStringLiteral("/rec/"), QStringLiteral("/down/")) == stored);
    const CRecordParam mp4 = RecValues::Build(stored, 0, 1, QStringLiteral("/rec/"), QStringLiteral("/down/"));
    EXPECT_EQ(mp4.m_nRecordFmt, 0);
    EXPECT_EQ(mp4.m_nDownloadFmt, 1);
}

TEST(SettingsValues, AudioKeepsAnUnofferedCompressionAndItsRate)
{
    const struct {
        int storedEncode, storedRate;
        ShownCode encode, rate;
        int encodeOut, rateOut;
        bool rateEnabled;
    } cases[] = {
        {6, 1, kNone, 0, 6, 1, false},  // not offered: nothing the page set is taken
        {2, 1, 2, 0, 2, 1, false},      // the "8" the page set is not taken
        {2, 0, 1, 0, 1, 0, false},     {6, 0, 6, 1, 6, 1, true}, {1, 0, 6, 1, 6, 1, true},
    };
    for (const auto& c : cases) {
        CAudioParam stored;
        stored.m_nEncodeFmt = c.storedEncode;
        stored.m_nSampleRate = c.storedRate;
        const CAudioParam built = AudioValues::Build(stored, c.encode, c.rate);
        EXPECT_EQ(built.m_nEncodeFmt, c.encodeOut);
        EXPECT_EQ(built.m_nSampleRate, c.rateOut);
        EXPECT_EQ(AudioValues::RateEnabled(c.encode), c.rateEnabled);
    }
    CAudioParam stored;
    stored.m_nEncodeFmt = 2;
    stored.m_nSampleRate = 1;
    // Encoding 2 as stored with shown rate 0 rebuilds the stored record, rate 1 included.
    EXPECT_TRUE(AudioValues::Build(stored, 2, 0) == stored);
}

TEST(SettingsValues, StartupChangesOnlyAutoLogin)
{
    CStartupParam stored;
    stored.m_nAutoLogin = 7;
    stored.m_nRememberPassword = 1;
    stored.m_strLoginUser = "admin";
    stored.m_strLoginPassword = "scrambled";
    stored.m_nAutoLoginSys = 1;
    stored.m_strSysUser = "sys";
    const CStartupParam built = StartValues::Build(stored, true);
    // Any stored nonzero value becomes 1; the other login fields are copied unchanged.
    EXPECT_EQ(built.m_nAutoLogin, 1);
    EXPECT_EQ(built.m_nRememberPassword, 1);
    EXPECT_EQ(built.m_strLoginUser, "admin");
    EXPECT_EQ(built.m_strLoginPassword, "scrambled");
    EXPECT_EQ(built.m_nAutoLoginSys, 1);
    EXPECT_EQ(built.m_strSysUser, "sys");
    EXPECT_EQ(StartValues::Build(stored, false).m_nAutoLogin, 0);
}

TEST(SettingsValues, AlarmDurationIsCheckedAndClampedAndTheOtherAlarmPathMirrored)
{
    CAlarmParam stored;
    stored.m_nOpenAlarm = 1;
    stored.m_nAlarmDuration = 5;
    stored.m_nAlarmRecordDur = 60;
    stored.m_strAlarmSoundFile = "/s/alarm_sound.wav";
    const struct {
        bool on;
        const char* text;
        int rc, duration;
    } cases[] = {{true, "", 1, 5},  {true, "  ", 1, 5},  {true, "99", 0, 20}, {true, "1", 0, 2},
                 {true, "x", 0, 2}, {true, "12", 0, 12}, {false, "", 0, 5},   {false, "99", 0, 5}};
    for (const auto& c : cases) {
        AlarmValues::Shown shown;
        shown.soundOn = c.on;
        shown.duration = QString::fromLatin1(c.text);
        shown.otherAlarm = QStringLiteral("/s/other.wav");
        shown.motion = QStringLiteral("/s/motion.wav");
        // Built is only checked when Build returns 0.
        CAlarmParam built;
        EXPECT_EQ(AlarmValues::Build(stored, shown, built), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(built.m_nAlarmDuration, c.duration) << c.text;
            EXPECT_EQ(built.m_nOpenAlarm, c.on ? 1 : 0);
            EXPECT_EQ(built.m_nAlarmRecordDur, 60);
            EXPECT_EQ(built.m_strOtherAlarmFile, "/s/other.wav");
            // The general sound follows the other-alarm row, not the stored "/s/alarm_sound.wav".
            EXPECT_EQ(built.m_strAlarmSoundFile, "/s/other.wav");
            EXPECT_EQ(built.m_strMotionDetectFile, "/s/motion.wav");
        }
    }
}

TEST(SettingsValues, SerialLineFollowsThePort)
{
    EXPECT_FALSE(SerialValues::LineEnabled(-1));
    EXPECT_TRUE(SerialValues::LineEnabled(0));
    EXPECT_TRUE(SerialValues::LineEnabled(2));
    // Only a port of -1 disables the line settings; no current item leaves them enabled.
    EXPECT_TRUE(SerialValues::LineEnabled(kNone));
    // The four values are taken as given, whatever the base record held.
    const CCommParam built = SerialValues::Build(CCommParam(), 1, 19200, 7, 1);
    EXPECT_EQ(built.m_nPort, 1);
    EXPECT_EQ(built.m_nBaudRate, 19200);
    EXPECT_EQ(built.m_nDataBits, 7);
    EXPECT_EQ(built.m_nProtocol, 1);
}

TEST(SettingsValues, FolderChoice)
{
    // 128 characters is the longest path accepted.
    const QString longest = QStringLiteral("/") + QString(127, QLatin1Char('a'));
    ASSERT_EQ(longest.size(), 128);
    const struct {
        QString returned, current;
        FolderChoice::Result result;
        QString field;
    } cases[] = {
        {longest, QStringLiteral("/old/"), FolderChoice::Accepted, longest + QStringLiteral("/")},
        {longest + QStringLiteral("b"), QStringLiteral("/old/"), FolderChoice::TooLong, QStringLiteral("/old/")},
        {QStringLiteral("/tmp/50%"), QStringLiteral("/old/"), FolderChoice::HasPercent, QStringLiteral("/old/")},
        {QString(), QStringLiteral("/old"), FolderChoice::Accepted, QStringLiteral("/old/")},
        {QString(), QStringLiteral("/old/"), FolderChoice::Accepted, QStringLiteral("/old/")},
        {QStringLiteral("/"), QStringLiteral("/old/"), FolderChoice::Accepted, QStringLiteral("/")},
        {QStringLiteral("/new"), QStringLiteral("/old/"), FolderChoice::Accepted, QStringLiteral("/new/")},
    };
    for (const auto& c : cases) {
        QString field = c.current;
        EXPECT_EQ(FolderChoice::Apply(c.returned, c.current, field), c.result) << qPrintable(c.returned);
        EXPECT_EQ(field, c.field) << qPrintable(c.returned);
    }
}

TEST(SettingsValues, ExportNameEndsInZipOnce)
{
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/t/b", "/t/b.zip"},
                 {"/t/b.zip", "/t/b.zip"},
                 {"/t/B.ZIP", "/t/B.ZIP"},
                 {"/t/b.Zip", "/t/b.Zip"},
                 {"/t/b.zip.bak", "/t/b.zip.bak.zip"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExportZipName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.written));
    }
}

TEST(SettingsValues, ChosenSoundIsPlacedUnderAFreeName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString sounds = root.filePath(QStringLiteral("AlarmSound"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(sounds));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(WriteFile(sounds + QStringLiteral("/ring.wav"), "original"));
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/ring.wav"), "chosen"));
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/bell.wav"), "bell"));

    // The folder's own file: nothing copied.
    EXPECT_EQ(AlarmSoundFiles::Place(sounds + QStringLiteral("/ring.wav"), sounds),
              sounds + QStringLiteral("/ring.wav"));
    // Still one file: the folder's own file is returned as is.
    EXPECT_EQ(QDir(sounds).entryList(QDir::Files).size(), 1);

    // Another file of the same name: a copy beside it, the original untouched.
    const QString copy = AlarmSoundFiles::Place(elsewhere + QStringLiteral("/ring.wav"), sounds);
    // Same name already present: the copy gets "(1)" before the extension.
    EXPECT_EQ(copy, sounds + QStringLiteral("/ring(1).wav"));
    EXPECT_EQ(ReadFile(copy), QByteArray("chosen"));
    EXPECT_EQ(ReadFile(sounds + QStringLiteral("/ring.wav")), QByteArray("original"));

    // A new name: copied under it.
    EXPECT_EQ(AlarmSoundFiles::Place(elsewhere + QStringLiteral("/bell.wav"), sounds),
              sounds + QStringLiteral("/bell.wav"));
    EXPECT_EQ(ReadFile(sounds + QStringLiteral("/bell.wav")), QByteArray("bell"));

    // A folder that is not there: nothing to show.
    EXPECT_EQ(AlarmSoundFiles::Place(elsewhere + QStringLiteral("/bell.wav"), root.filePath(QStringLiteral("gone"))),
              QString());

    // The folder of the given file, without a trailing slash.
    EXPECT_EQ(AlarmSoundFiles::StartFolder(sounds + QStringLiteral("/ring.wav")), sounds);
    // An empty path starts in a sound folder whose path ends with a slash.
    EXPECT_TRUE(AlarmSoundFiles::StartFolder(QString()).endsWith(QStringLiteral("/AlarmSound/")));
}

TEST(SettingsValues, FolderCopiesMergeAndRefuseToRecurseIntoThemselves)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString src = root.filePath(QStringLiteral("src"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/inner")));
    ASSERT_TRUE(WriteFile(src + QStringLiteral("/a.txt"), "new a"));
    ASSERT_TRUE(WriteFile(src + QStringLiteral("/inner/b.txt"), "new b"));
    // A link back to the folder itself: followed, it would never end.
    ASSERT_TRUE(QFile::link(src, src + QStringLiteral("/loop")));

    const QString dst = root.filePath(QStringLiteral("dst"));
    ASSERT_TRUE(QDir().mkpath(dst + QStringLiteral("/src")));
    ASSERT_TRUE(WriteFile(dst + QStringLiteral("/src/a.txt"), "old a"));
    ASSERT_TRUE(WriteFile(dst + QStringLiteral("/src/keep.txt"), "keep"));

    // Copies into an existing folder: a.txt is replaced, inner is copied, keep.txt stays, and the
    // link is not followed or copied.
    EXPECT_TRUE(MaterialFiles::CopyDirectory(src, dst + QStringLiteral("/src"), true));
    EXPECT_EQ(ReadFile(dst + QStringLiteral("/src/a.txt")), QByteArray("new a"));
    EXPECT_EQ(ReadFile(dst + QStringLiteral("/src/inner/b.txt")), QByteArray("new b"));
    EXPECT_EQ(ReadFile(dst + QStringLiteral("/src/keep.txt")), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/src/loop")));

    // Into itself or below itself: refused before anything is made.
    EXPECT_FALSE(MaterialFiles::CopyDirectory(src, src + QStringLiteral("/src"), true));
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/src")));
    EXPECT_FALSE(MaterialFiles::CopyDirectory(src, src + QStringLiteral("/inner/deeper/src"), true));
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/inner/deeper")));
    // A target reached through the link is refused as well.
    EXPECT_FALSE(MaterialFiles::CopyDirectory(src, src + QStringLiteral("/loop/x"), true));
    EXPECT_TRUE(MaterialFiles::TargetInsideSource(src, src));
    // "src2" only shares a name prefix with "src", so it is not inside it.
    EXPECT_FALSE(MaterialFiles::TargetInsideSource(src, root.filePath(QStringLiteral("src2"))));

    // Single files never replace one.
    EXPECT_FALSE(MaterialFiles::CopyFile(src + QStringLiteral("/a.txt"), dst + QStringLiteral("/src/keep.txt")));
    EXPECT_EQ(ReadFile(dst + QStringLiteral("/src/keep.txt")), QByteArray("keep"));
    // Copying a file onto itself counts as success.
    EXPECT_TRUE(MaterialFiles::CopyFile(src + QStringLiteral("/a.txt"), src + QStringLiteral("/a.txt")));
    // A backslash in the target is taken as a separator, so the file lands at "/c.txt".
    EXPECT_TRUE(MaterialFiles::CopyFile(src + QStringLiteral("/a.txt"), dst + QStringLiteral("\\c.txt")));
    EXPECT_EQ(ReadFile(dst + QStringLiteral("/c.txt")), QByteArray("new a"));
    // A missing source fails.
    EXPECT_FALSE(MaterialFiles::CopyFile(src + QStringLiteral("/none.txt"), dst + QStringLiteral("/d.txt")));
}

TEST(SettingsValues, TheGeneralAlarmSoundAloneIsNoChange)
{
    CAlarmParam stored;  // as the factory values have it: two different files
    stored.m_strAlarmSoundFile = "/s/alarm_sound.wav";
    stored.m_strOtherAlarmFile = "/s/other_alarm.wav";
    AlarmValues::Shown shown;
    shown.otherAlarm = QStringLiteral("/s/other_alarm.wav");
    CAlarmParam built;
    ASSERT_EQ(AlarmValues::Build(stored, shown, built), 0);
    // Build always mirrors the other-alarm row into the general sound.
    EXPECT_EQ(built.m_strAlarmSoundFile, "/s/other_alarm.wav");
    // Changed does not count the general sound alone, so the mirroring by itself writes nothing.
    EXPECT_FALSE(AlarmValues::Changed(stored, built));
    // With any change of its own the record is written, the general sound following the other row.
    shown.motion = QStringLiteral("/s/motion.wav");
    ASSERT_EQ(AlarmValues::Build(stored, shown, built), 0);
    EXPECT_TRUE(AlarmValues::Changed(stored, built));
    EXPECT_EQ(built.m_strAlarmSoundFile, "/s/other_alarm.wav");
}
