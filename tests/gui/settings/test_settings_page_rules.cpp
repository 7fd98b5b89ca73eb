// What single settings pages do beyond the common protocol: the video page's analysis flag, the audio
// rate, the start-up record, the alarm sounds, the time sync, the serial port.
#include "api/api_service.h"
#include "common/common_taskthread.h"
#include "gui/common/txt_err_code.h"
#include "gui/settings/settings_test_env.h"
#include "gui/settings/sys_config_alarm.h"
#include "gui/settings/sys_config_audio.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/sys_config_serial.h"
#include "gui/settings/sys_config_service.h"
#include "gui/settings/sys_config_start.h"
#include "gui/settings/sys_config_video.h"
#include "records/api_data_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class SettingsPageRulesTest : public SettingsTest
{
protected:
    // Config.xml becomes a folder: every later save of the store fails with 6.
    void BreakConfigFile()
    {
        // A Config.xml that is a folder rather than a file is what makes every later save of the
        // store fail with 6; removing the folder again (as the video test does) lets saves
        // succeed.
        ASSERT_TRUE(QFile::remove(AppPath(QStringLiteral("Config.xml"))));
        ASSERT_TRUE(QDir().mkdir(AppPath(QStringLiteral("Config.xml"))));
    }

    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // True only when the file opens and every byte is written; a short write counts as a
        // failure.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as the marker "<missing>", so a comparison with the
        // expected bytes fails and shows why.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The sync timer's period, -1 while the sync is off.
    int SyncPeriod()
    {
        // A negative id means no sync timer is registered.
        const int id = Service()->GetSyncTimeTimerId();
        if (id < 0) {
            return -1;
        }
        CTimerBean timer;
        long long firstDelay = 0;
        // The first delay is fetched only because GetTimer fills it; the period is what the tests
        // compare.
        EXPECT_EQ(CTaskThread::GetInstance()->GetTimer(id, timer, firstDelay), 0);
        // Periods are in milliseconds: a stored interval of 5 runs as 300000, that is 5 × 60 ×
        // 1000.
        return timer.m_nPeriod;
    }
};

}  // namespace

TEST_F(SettingsPageRulesTest, VideoHandsTheAnalysisFlagOnOnlyAfterAWrite)
{
    CVideoParam stored;
    // The stored record asks for analysis at start, while the running state is set to 0, so a 1
    // afterwards can only come from the page's save.
    stored.m_nStartIva = 1;
    ASSERT_EQ(Service()->SetSysConfig(0, &stored), 0);
    Service()->SetIvaState(0);

    SysConfigVideo page;
    Pick(Combo(&page, 1), 0);
    // The render-mode box has just been given item 0, so the page has a change to write when the
    // store is broken.
    BreakConfigFile();
    EXPECT_EQ(page.Save(), 6);
    int state = -1;
    Service()->GetIvaState(state);
    // The failed write must leave the running analysis state as it was.
    EXPECT_EQ(state, 0);

    ASSERT_TRUE(QDir().rmdir(AppPath(QStringLiteral("Config.xml"))));
    EXPECT_EQ(page.Save(), 0);
    Service()->GetIvaState(state);
    EXPECT_EQ(state, 1);
    // After the successful save the running state follows the stored flag, and the stored render
    // mode (second field) reads 0.
    EXPECT_EQ(Snapshot(0), "1|0|1|1");
}

TEST_F(SettingsPageRulesTest, AudioShowsAStoredSixteenKilohertzAsEightAndKeepsIt)
{
    CAudioParam stored;
    stored.m_nEncodeFmt = 2;
    stored.m_nSampleRate = 1;
    // Encoding 2 with rate code 1 is a pair the page cannot show as it is stored.
    ASSERT_EQ(Service()->SetSysConfig(1, &stored), 0);
    const unsigned rows = CountLogRows(103);
    SysConfigAudio page;
    EXPECT_EQ(Combo(&page, 0)->currentText(), QStringLiteral("G.711U"));
    EXPECT_EQ(Combo(&page, 1)->currentText(), QStringLiteral("8"));
    // With this encoding the rate box is disabled, so the operator cannot change the "8" it shows.
    EXPECT_FALSE(Combo(&page, 1)->isEnabled());
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(Snapshot(1), "2|1");
    // No log row: the save found nothing to write, because the shown "8" is not taken over the
    // stored rate.
    EXPECT_EQ(CountLogRows(103), rows);
}

TEST_F(SettingsPageRulesTest, StartupWritesOnlyAutoLoginAndDefaultForgetsTheLogin)
{
    CStartupParam stored;
    stored.m_nRememberPassword = 1;
    stored.m_strLoginUser = "admin";
    stored.m_strLoginPassword = "scrambled";
    // Remember-password, user and password are set so the test can see that the page leaves them
    // alone.
    ASSERT_EQ(Service()->SetSysConfig(100, &stored), 0);

    SetProduct({{"manager", "Acme Station"}});
    SysConfigStart page;
    // The check box text ends with the product's manager name.
    EXPECT_EQ(Check(&page, 0)->text(), QStringLiteral("Enable Auto Login to Acme Station"));
    // The second check box and the first edit stay hidden on this page.
    EXPECT_FALSE(Check(&page, 1)->isVisibleTo(&page));
    EXPECT_FALSE(Edit(&page, 0)->isVisibleTo(&page));
    Check(&page, 0)->click();
    EXPECT_EQ(page.Save(), 0);
    // Only auto-login turned on; remember-password, user and password are written back as stored.
    EXPECT_EQ(Snapshot(100), "1|1|admin|scrambled");

    AnswerQuestion(true);
    ButtonText(&page, QStringLiteral("Default"))->click();
    // Confirmed "Default" resets the record at once, auto-login and the remembered login alike,
    // and the check box follows.
    EXPECT_EQ(Snapshot(100), "0|0||");
    EXPECT_FALSE(Check(&page, 0)->isChecked());

    SetProduct({{"manager", ""}});
    SysConfigStart unnamed;
    // An empty manager name leaves the text ending in the space before it.
    EXPECT_EQ(Check(&unnamed, 0)->text(), QStringLiteral("Enable Auto Login to "));
}

TEST_F(SettingsPageRulesTest, AlarmDurationIsRequiredAndClampedWhenSaved)
{
    SysConfigAlarm page;
    const unsigned rows = CountLogRows(109);
    Check(&page, 0)->click();
    // Turning the sound on enables the duration edit.
    EXPECT_TRUE(Edit(&page, 0)->isEnabled());
    Edit(&page, 0)->clear();
    // An empty duration is refused with 1, the message is shown and no log row is written.
    EXPECT_EQ(page.Save(), 1);
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("The alarm duration cannot be empty.")});
    EXPECT_EQ(CountLogRows(109), rows);

    // Typed and saved without leaving the edit: the edit has not clamped it.
    Edit(&page, 0)->setText(QStringLiteral("99"));
    EXPECT_EQ(page.Save(), 0);
    CAlarmParam stored;
    Service()->GetSysConfig(200, &stored);
    EXPECT_EQ(stored.m_nOpenAlarm, 1);
    // 99 is clamped to 20 when the record is built.
    EXPECT_EQ(stored.m_nAlarmDuration, 20);
    // The general alarm sound is written as a copy of the other-alarm row.
    EXPECT_EQ(stored.m_strAlarmSoundFile, stored.m_strOtherAlarmFile);
    // The page shows the clamped value after the save.
    EXPECT_EQ(Edit(&page, 0)->text(), QStringLiteral("20"));
    EXPECT_EQ(CountLogRows(109), rows + 1);
}

TEST_F(SettingsPageRulesTest, ChosenSoundsAreCopiedBesideTheRowsSound)
{
    const QString sounds = AppPath(QStringLiteral("AlarmSound"));
    const QString elsewhere = AppPath(QStringLiteral("Picked"));
    ASSERT_TRUE(QDir().mkpath(sounds));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(WriteFile(sounds + QStringLiteral("/motion_detect.wav"), "original"));
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/motion_detect.wav"), "picked"));

    // Counted so the test can see that choosing the folder's own file copies nothing.
    const int soundFiles = QDir(sounds).entryList(QDir::Files).size();
    SysConfigAlarm page;
    QLineEdit* motion = Edit(&page, 2);
    // The third edit is the motion-detection row, filled with the file in the sound folder.
    ASSERT_EQ(motion->text(), sounds + QStringLiteral("/motion_detect.wav"));
    QString chosen;
    QString startedIn;
    // The file chooser is replaced so each click returns whatever "chosen" holds at that moment;
    // the lambda also checks caption and filter and records where the chooser started.
    SysConfigSeams::SetOpenFileChooser(
        [&](QWidget*, const QString& caption, const QString& start, const QString& filter) {
            EXPECT_EQ(caption, QStringLiteral("Select Audio File"));
            EXPECT_EQ(filter, QStringLiteral("Audio Files(*.wav)"));
            startedIn = start;
            return chosen;
        });
    // The first "Browse..." button belongs to the motion row.
    QPushButton* browse = ButtonText(&page, QStringLiteral("Browse..."), 0);

    // The folder's own file: the row keeps it, nothing copied.
    chosen = sounds + QStringLiteral("/motion_detect.wav");
    browse->click();
    // The chooser starts in the folder of the row's current file.
    EXPECT_EQ(startedIn, sounds);
    EXPECT_EQ(motion->text(), chosen);
    EXPECT_EQ(QDir(sounds).entryList(QDir::Files).size(), soundFiles);

    // Another file of that name: copied under a new name, the row's sound untouched.
    chosen = elsewhere + QStringLiteral("/motion_detect.wav");
    browse->click();
    // A different file with the same name is copied under the first free name, "(1)" before the
    // extension.
    EXPECT_EQ(motion->text(), sounds + QStringLiteral("/motion_detect(1).wav"));
    EXPECT_EQ(ReadFile(motion->text()), QByteArray("picked"));
    EXPECT_EQ(ReadFile(sounds + QStringLiteral("/motion_detect.wav")), QByteArray("original"));

    // The row's folder is gone: nothing to show, and the failure is told.
    motion->setText(AppPath(QStringLiteral("Gone/motion.wav")));
    browse->click();
    EXPECT_EQ(motion->text(), AppPath(QStringLiteral("Gone/motion.wav")));
    // The row keeps its text and the text for code 6 is shown.
    EXPECT_EQ(TakeMessages(), QStringList{TxtErrCode::GetInstance()->GetText(6)});

    // An empty row starts in the program folder's sound folder; cancelling keeps the row.
    motion->clear();
    chosen.clear();
    browse->click();
    // Compared through cleanPath because the start folder for an empty row ends in a slash.
    EXPECT_EQ(QDir::cleanPath(startedIn), QDir::cleanPath(sounds));
    // An empty choice (cancel) leaves the row empty.
    EXPECT_TRUE(motion->text().isEmpty());

    // The test button plays what the row shows, saved or not.
    QStringList played;
    // The sound player is replaced so each test button only records the path it would play.
    SysConfigSeams::SetSoundPlayer([&](const QString& path) { played.append(path); });
    Edit(&page, 6)->setText(QStringLiteral("/x/other.wav"));
    const QList<QPushButton*> tests = page.findChildren<QPushButton*>(QStringLiteral("btnTest"));
    // Exactly five test buttons share the object name "btnTest".
    ASSERT_EQ(tests.size(), 5);
    tests.at(4)->click();
    tests.at(0)->click();
    // The fifth button plays the seventh edit's unsaved text; the first plays an empty path here.
    EXPECT_EQ(played, (QStringList{QStringLiteral("/x/other.wav"), QString()}));
}

TEST_F(SettingsPageRulesTest, TimeSyncFollowsWritesAndAnIntervalChangedWhileItRunsAppliesAtTheSave)
{
    SysConfigService page;
    EXPECT_FALSE(Check(&page, 0)->isChecked());
    EXPECT_FALSE(Combo(&page, 0)->isEnabled());
    EXPECT_EQ(Combo(&page, 0)->currentText(), QStringLiteral("8 Hours"));
    // The default input passes the page's check.
    EXPECT_TRUE(page.CheckInput());
    EXPECT_EQ(SyncPeriod(), -1);

    Check(&page, 0)->click();
    EXPECT_TRUE(Combo(&page, 0)->isEnabled());
    // Item 0 of the interval box is stored as 5, running as 300000 ms.
    Pick(Combo(&page, 0), 0);
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(Snapshot(201), "1|5");
    EXPECT_EQ(SyncPeriod(), 300000);

    // Changed while it runs: stored and running with it at once.
    Pick(Combo(&page, 0), 1);
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(Snapshot(201), "1|15");
    // Item 1 is stored as 15: the running timer takes 900000 ms at this save, not on the pick.
    EXPECT_EQ(SyncPeriod(), 900000);

    Check(&page, 0)->click();
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(Snapshot(201), "0|15");
    // Switching off stores the flag but keeps the interval 15, and the timer is removed.
    EXPECT_EQ(SyncPeriod(), -1);

    // Switched on again, it runs with the stored interval.
    Check(&page, 0)->click();
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(SyncPeriod(), 900000);

    // A failed write switches nothing.
    Check(&page, 0)->click();
    BreakConfigFile();
    // The save returns 6 and the timer keeps running with its period, though the page now has sync
    // switched off.
    EXPECT_EQ(page.Save(), 6);
    EXPECT_EQ(SyncPeriod(), 900000);
}

TEST_F(SettingsPageRulesTest, SerialPortPageKeepsNothingBeyondItself)
{
    SysConfigSerial page;
    const struct {
        int box;
        const char* text;
    } shown[] = {{0, "None"}, {1, "9600"}, {2, "8"}, {3, "Pelco-P"}};
    for (const auto& s : shown) {
        EXPECT_EQ(Combo(&page, s.box)->currentText(), QString::fromLatin1(s.text));
        // While the port is "None" only the port box is enabled.
        EXPECT_EQ(Combo(&page, s.box)->isEnabled(), s.box == 0);
    }
    Pick(Combo(&page, 0), 2);
    // Item 2 of the port box reads "COM2".
    EXPECT_EQ(Combo(&page, 0)->currentText(), QStringLiteral("COM2"));
    for (int box = 1; box <= 3; ++box) {
        EXPECT_TRUE(Combo(&page, box)->isEnabled());
    }
    // Item 4 of the baud box is 19200, as the disabled box later shows.
    Pick(Combo(&page, 1), 4);
    EXPECT_EQ(page.Save(), 0);
    Pick(Combo(&page, 0), 0);
    EXPECT_FALSE(Combo(&page, 1)->isEnabled());
    // Going back to "None" disables the baud box but does not reset its text.
    EXPECT_EQ(Combo(&page, 1)->currentText(), QStringLiteral("19200"));

    SysConfigSerial again;
    EXPECT_EQ(Combo(&again, 0)->currentText(), QStringLiteral("None"));
    // A new page shows the defaults, not what the first page saved.
    EXPECT_EQ(Combo(&again, 1)->currentText(), QStringLiteral("9600"));
    AnswerQuestion(true);
    ButtonText(&page, QStringLiteral("Default"))->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("System configurations saved successfully.")});
    // Confirmed "Default" reports success and puts the first page's baud box back to 9600.
    EXPECT_EQ(Combo(&page, 1)->currentText(), QStringLiteral("9600"));
}
