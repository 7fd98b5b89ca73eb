// Each settings page on the real service: what it shows of the stored record, that it writes only a
// change (once, with its log row), that a code no item carries survives a save, and its "Default".
#include "api/api_service.h"
#include "gui/settings/settings_test_env.h"
#include "gui/settings/sys_config_alarm.h"
#include "gui/settings/sys_config_audio.h"
#include "gui/settings/sys_config_log.h"
#include "gui/settings/sys_config_material.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/sys_config_pic.h"
#include "gui/settings/sys_config_rec.h"
#include "gui/settings/sys_config_service.h"
#include "gui/settings/sys_config_start.h"
#include "gui/settings/sys_config_video.h"
#include "records/api_data_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// One settings page under test: how to make and save it, the record it shows, the change an
// operator makes and what each of the three tests checks on it.
struct PageCase {
    // Label given to SCOPED_TRACE so a failure names the page.
    const char* name;
    // Record id handed to SetSysConfig and Snapshot.
    int id;
    // Code of the log rows the page's writes add, counted with CountLogRows.
    int logCode;
    // Returns a new page on the heap; the tests own it through unique_ptr.
    std::function<QWidget*()> make;
    // Returns the page's Save result, 0 on success.
    std::function<int(QWidget*)> save;
    // Stores a record the page shows, and checks that it does.
    std::function<void(CServiceManager*)> store;
    std::function<void(QWidget*)> shows;
    // What the operator changes, and the stored values afterwards.
    std::function<void(QWidget*)> change;
    // Null when only "differs from the stored record" is checked.
    const char* changed;
    // Stores a code no item carries (null: the page has no such box) and which box then shows none.
    std::function<void(CServiceManager*)> unknown;
    int unknownBox;
    // Whether a save right after "Default" writes again (the page does not take all reset values).
    bool rewritesAfterDefault;
};

template <class Page>
std::function<int(QWidget*)> SaveOf()
{
    // The cast is only valid for a widget made by MakeOf of the same Page, as each case pairs
    // them.
    return [](QWidget* page) { return static_cast<Page*>(page)->Save(); };
}

template <class Page>
std::function<QWidget*()> MakeOf()
{
    return [] { return new Page(); };
}

class SettingsPagesTest : public SettingsTest
{
protected:
    std::vector<PageCase> Cases();
    QString m_strFolder;  // a folder of this run for the path settings
};

std::vector<PageCase> SettingsPagesTest::Cases()
{
    // Made on every call, so each test that builds the cases has the folder before a page shows
    // it.
    m_strFolder = AppPath(QStringLiteral("Chosen"));
    QDir().mkpath(m_strFolder);
    // Path settings are stored with a trailing slash, so the stored and shown folders end in "/".
    const std::string folder = m_strFolder.toStdString() + "/";
    std::vector<PageCase> cases;
    cases.push_back({"video", 0, 102, MakeOf<SysConfigVideo>(), SaveOf<SysConfigVideo>(),
                     [](CServiceManager* s) {
                         CVideoParam r;
                         r.m_nFluency = 0;
                         r.m_nRenderMode = 2;
                         r.m_nVideoProto = 0;
                         // The analysis flag is set but its check box stays hidden, as shows
                         // checks.
                         r.m_nStartIva = 1;
                         ASSERT_EQ(s->SetSysConfig(0, &r), 0);
                     },
                     [](QWidget* p) {
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("Short Delay"));
                         EXPECT_EQ(Combo(p, 1)->currentText(), QStringLiteral("Auto"));
                         EXPECT_EQ(Combo(p, 2)->currentText(), QStringLiteral("UDP"));
                         EXPECT_FALSE(Check(p, 0)->isVisibleTo(p));
                     },
                     [](QWidget* p) { Pick(Combo(p, 0), 2); }, "3|2|0|1",
                     [](CServiceManager* s) {
                         CVideoParam r;
                         // Fluency 2 is a code no item of box 0 carries.
                         r.m_nFluency = 2;
                         r.m_nStartIva = 0;
                         ASSERT_EQ(s->SetSysConfig(0, &r), 0);
                     },
                     0, false});
    cases.push_back({"audio", 1, 103, MakeOf<SysConfigAudio>(), SaveOf<SysConfigAudio>(),
                     [](CServiceManager* s) {
                         CAudioParam r;
                         r.m_nEncodeFmt = 1;
                         ASSERT_EQ(s->SetSysConfig(1, &r), 0);
                     },
                     [](QWidget* p) {
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("G.711A"));
                         EXPECT_EQ(Combo(p, 1)->currentText(), QStringLiteral("8"));
                         EXPECT_FALSE(Combo(p, 1)->isEnabled());
                     },
                     [](QWidget* p) { Pick(Combo(p, 0), 0); }, "2|0",
                     [](CServiceManager* s) {
                         CAudioParam r;
                         // Encoding 6 with rate 1: a code no item of box 0 carries.
                         r.m_nEncodeFmt = 6;
                         r.m_nSampleRate = 1;
                         ASSERT_EQ(s->SetSysConfig(1, &r), 0);
                     },
                     0, false});
    cases.push_back({"picture", 2, 104, MakeOf<SysConfigPic>(), SaveOf<SysConfigPic>(),
                     [folder](CServiceManager* s) {
                         CSnapshotParam r;
                         r.m_nSnapFmt = 0;
                         r.m_strSnapPath = folder;
                         ASSERT_EQ(s->SetSysConfig(2, &r), 0);
                     },
                     [folder](QWidget* p) {
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("BMP"));
                         EXPECT_EQ(Edit(p, 0)->text().toStdString(), folder);
                     },
                     [](QWidget* p) { Pick(Combo(p, 0), 1); }, nullptr,
                     [](CServiceManager* s) {
                         CSnapshotParam r;
                         // Format 7 is not offered by box 0.
                         r.m_nSnapFmt = 7;
                         r.m_strSnapPath = "/snap/";
                         ASSERT_EQ(s->SetSysConfig(2, &r), 0);
                     },
                     0, false});
    cases.push_back({"recording", 3, 105, MakeOf<SysConfigRec>(), SaveOf<SysConfigRec>(),
                     [folder](CServiceManager* s) {
                         CRecordParam r;
                         r.m_nRecordFmt = 0;
                         r.m_nDownloadFmt = 1;
                         r.m_strRecordPath = folder;
                         r.m_strDownloadPath = "/down/";
                         ASSERT_EQ(s->SetSysConfig(3, &r), 0);
                     },
                     [folder](QWidget* p) {
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("MP4"));
                         EXPECT_EQ(Combo(p, 1)->currentText(), QStringLiteral("TS"));
                         EXPECT_EQ(Edit(p, 0)->text().toStdString(), folder);
                         EXPECT_EQ(Edit(p, 1)->text(), QStringLiteral("/down/"));
                     },
                     [](QWidget* p) { Pick(Combo(p, 1), 0); }, nullptr,
                     [](CServiceManager* s) {
                         CRecordParam r;
                         // Record format 5 has no position in box 0 (only codes 0 and 1 do).
                         r.m_nRecordFmt = 5;
                         ASSERT_EQ(s->SetSysConfig(3, &r), 0);
                     },
                     0, false});
    cases.push_back({"startup", 100, 106, MakeOf<SysConfigStart>(), SaveOf<SysConfigStart>(),
                     [](CServiceManager* s) {
                         CStartupParam r;
                         // The stored record is read first, so auto-login is its only field that
                         // differs from the factory values.
                         s->GetSysConfig(100, &r);
                         r.m_nAutoLogin = 1;
                         ASSERT_EQ(s->SetSysConfig(100, &r), 0);
                     },
                     [](QWidget* p) { EXPECT_TRUE(Check(p, 0)->isChecked()); },
                     [](QWidget* p) { Check(p, 0)->click(); }, nullptr, nullptr, -1, false});
    cases.push_back({"log", 102, 108, MakeOf<SysConfigLog>(), SaveOf<SysConfigLog>(),
                     [](CServiceManager* s) {
                         CLogParam r;
                         r.m_nOpLogKeepTime = 1;
                         r.m_nAlarmKeepTime = 2;
                         ASSERT_EQ(s->SetSysConfig(102, &r), 0);
                     },
                     [](QWidget* p) {
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("30 Days"));
                         EXPECT_EQ(Combo(p, 1)->currentText(), QStringLiteral("60 Days"));
                     },
                     [](QWidget* p) { Pick(Combo(p, 0), 3); }, "3|2",
                     [](CServiceManager* s) {
                         CLogParam r;
                         // Keep time 9 is carried by no item of box 0.
                         r.m_nOpLogKeepTime = 9;
                         r.m_nAlarmKeepTime = 1;
                         ASSERT_EQ(s->SetSysConfig(102, &r), 0);
                     },
                     0, false});
    cases.push_back({"alarm", 200, 109, MakeOf<SysConfigAlarm>(), SaveOf<SysConfigAlarm>(),
                     [folder](CServiceManager* s) {
                         CAlarmParam r;
                         r.m_nOpenAlarm = 1;
                         r.m_nAlarmDuration = 12;
                         // Both general and other sound share one file, as the page writes them.
                         r.m_strOtherAlarmFile = r.m_strAlarmSoundFile = folder + "other.wav";
                         r.m_strMotionDetectFile = folder + "motion.wav";
                         ASSERT_EQ(s->SetSysConfig(200, &r), 0);
                     },
                     [folder](QWidget* p) {
                         EXPECT_TRUE(Check(p, 0)->isChecked());
                         EXPECT_TRUE(Edit(p, 0)->isEnabled());
                         EXPECT_EQ(Edit(p, 0)->text(), QStringLiteral("12"));
                         EXPECT_EQ(Edit(p, 2)->text().toStdString(), folder + "motion.wav");
                         EXPECT_EQ(Edit(p, 6)->text().toStdString(), folder + "other.wav");
                         // The second edit is hidden on this page.
                         EXPECT_FALSE(Edit(p, 1)->isVisibleTo(p));
                     },
                     [](QWidget* p) { Edit(p, 0)->setText(QStringLiteral("7")); }, nullptr, nullptr, -1, false});
    cases.push_back({"service", 201, 110, MakeOf<SysConfigService>(), SaveOf<SysConfigService>(),
                     [](CServiceManager* s) {
                         CServiceParam r;
                         r.m_nAutoSyncTime = 0;
                         r.m_nSyncTime = 60;
                         ASSERT_EQ(s->SetSysConfig(201, &r), 0);
                     },
                     [](QWidget* p) {
                         EXPECT_FALSE(Check(p, 0)->isChecked());
                         EXPECT_FALSE(Combo(p, 0)->isEnabled());
                         EXPECT_EQ(Combo(p, 0)->currentText(), QStringLiteral("1 Hour"));
                     },
                     [](QWidget* p) { Pick(Combo(p, 0), 8); }, "0|1440",
                     [](CServiceManager* s) {
                         CServiceParam r;
                         // Interval 100 is carried by no item of box 0.
                         r.m_nSyncTime = 100;
                         ASSERT_EQ(s->SetSysConfig(201, &r), 0);
                     },
                     0, false});
    cases.push_back({"file management", 300, 112, MakeOf<SysConfigMaterial>(), SaveOf<SysConfigMaterial>(),
                     [folder](CServiceManager* s) {
                         std::string path = folder;
                         // This page's record is a plain string holding the folder.
                         ASSERT_EQ(s->SetSysConfig(300, &path), 0);
                     },
                     [folder](QWidget* p) { EXPECT_EQ(Edit(p, 0)->text().toStdString(), folder); },
                     [this](QWidget* p) {
                         const QString other = AppPath(QStringLiteral("Other"));
                         QDir().mkpath(other);
                         // The folder chooser is replaced so "Browse..." picks the "Other" folder
                         // without a dialog.
                         SysConfigSeams::SetFolderChooser(
                             [other](QWidget*, const QString&, const QString&) { return other; });
                         ButtonText(p, QStringLiteral("Browse..."))->click();
                     },
                     nullptr, nullptr, -1, true});
    return cases;
}

}  // namespace

TEST_F(SettingsPagesTest, StoredValuesShowAndOnlyAChangeIsWrittenOnce)
{
    // Per page: store and show, save unchanged (no row), change and save (one row), save again (no
    // row), then a fresh page (no row).
    for (const PageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Stops this page's case if storing its record failed.
        ASSERT_NO_FATAL_FAILURE(c.store(Service()));
        const unsigned rows = CountLogRows(c.logCode);
        const std::string stored = Snapshot(c.id);
        std::unique_ptr<QWidget> page(c.make());
        c.shows(page.get());

        EXPECT_EQ(c.save(page.get()), 0);
        // A save without a change must neither log nor alter the record.
        EXPECT_EQ(CountLogRows(c.logCode), rows);
        EXPECT_EQ(Snapshot(c.id), stored);

        c.change(page.get());
        EXPECT_EQ(c.save(page.get()), 0);
        EXPECT_EQ(CountLogRows(c.logCode), rows + 1);
        const std::string changed = Snapshot(c.id);
        EXPECT_NE(changed, stored);
        if (c.changed != nullptr) {
            EXPECT_EQ(changed, c.changed);
        }
        EXPECT_EQ(c.save(page.get()), 0);
        EXPECT_EQ(CountLogRows(c.logCode), rows + 1);
        // A new page shows what was written and finds nothing to write.
        std::unique_ptr<QWidget> again(c.make());
        // A fresh page builds the just-written record, so it finds nothing to write.
        EXPECT_EQ(c.save(again.get()), 0);
        EXPECT_EQ(CountLogRows(c.logCode), rows + 1);
    }
}

TEST_F(SettingsPagesTest, ACodeNoItemCarriesSurvivesASave)
{
    for (const PageCase& c : Cases()) {
        // Pages without a box for unknown codes are skipped.
        if (!c.unknown) {
            continue;
        }
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.unknown(Service()));
        const unsigned rows = CountLogRows(c.logCode);
        const std::string stored = Snapshot(c.id);
        std::unique_ptr<QWidget> page(c.make());
        // No item is current when the stored code has no matching item.
        EXPECT_EQ(Combo(page.get(), c.unknownBox)->currentIndex(), -1);
        EXPECT_EQ(c.save(page.get()), 0);
        // The save keeps the unknown code and, having no change, writes no row.
        EXPECT_EQ(Snapshot(c.id), stored);
        EXPECT_EQ(CountLogRows(c.logCode), rows);
    }
}

TEST_F(SettingsPagesTest, DefaultAsksThenResetsAtOnce)
{
    std::map<int, std::string> factory;
    // Factory values are taken before any case stores its record.
    for (const PageCase& c : Cases()) {
        factory[c.id] = Snapshot(c.id);
    }
    for (const PageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.store(Service()));
        const std::string stored = Snapshot(c.id);
        // The stored record must differ from the factory one, or the reset would prove nothing.
        ASSERT_NE(stored, factory[c.id]);
        std::unique_ptr<QWidget> page(c.make());
        // An unsaved change is made first, so the test can see "Default" discard it.
        c.change(page.get());

        // Declining the question leaves the record and shows no message.
        AnswerQuestion(false);
        ButtonText(page.get(), QStringLiteral("Default"))->click();
        EXPECT_EQ(Snapshot(c.id), stored);
        EXPECT_TRUE(TakeMessages().isEmpty());

        AnswerQuestion(true);
        ButtonText(page.get(), QStringLiteral("Default"))->click();
        EXPECT_EQ(Snapshot(c.id), factory[c.id]);
        EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("System configurations saved successfully.")});
        // The page shows the factory values: the unsaved change is gone.
        const unsigned rows = CountLogRows(c.logCode);
        EXPECT_EQ(c.save(page.get()), 0);
        // One more row only for pages whose shown values differ from the reset record.
        EXPECT_EQ(CountLogRows(c.logCode), c.rewritesAfterDefault ? rows + 1 : rows);
    }
}
