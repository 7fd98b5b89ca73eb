// The cloud pages' value types: status texts and colours, the add limit, the share's rights and end,
// the remembered login and the device dialog's check; and the two tables' models over plain records.

#include "cloud_test_env.h"
#include "gui/common/gui_settings.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_palette.h"
#include "gui/discovery/cloud_dev_model_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_login_store.h"
#include "gui/discovery/cloud_share_dev_model_ex.h"
#include "gui/discovery/cloud_share_rules.h"
#include "gui/discovery/dev_cloud_info.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The short inline form of an error code's text, which the status column puts inside
// "Offline(...)".
QString Inline(int code)
{
    return TxtErrCode::GetInstance()->GetInlineText(code);
}

// A plain record with only id, state, address and name set; the address and name have defaults for
// tests that do not care.
CDeviceBean Device(int id, int state, const std::string& ip = "10.0.0.1", const std::string& name = "Cam")
{
    CDeviceBean device;
    device.m_nDevId = id;
    device.m_nState = state;
    device.m_strIp = ip;
    device.m_strName = name;
    return device;
}

using CloudValuesTest = GuiTest;

}  // namespace

TEST(CloudDevStatusTest, TextsAndColoursOfBothTables)
{
    const struct {
        int state;
        bool checked;
        QString own;
        QString shared;
        QColor colour;
    } cases[] = {
        {0, false, "Online", "Online", VyPalette::kDeviceOnlineText},
        {2014, true, "Online(server mode)", "Online(server mode)", VyPalette::kDeviceOnlineText},
        {4, false, "Offline(" + Inline(5023) + ")", "Offline(" + Inline(4) + ")", VyPalette::kDeviceOfflineText},
        {4, true, "Offline(" + Inline(5023) + ")", "Offline(" + Inline(4) + ")", VyPalette::kDeviceOfflineCheckedText},
        {2004, false, "Offline(" + Inline(2004) + ")", "Offline(" + Inline(2004) + ")", VyPalette::kDeviceOfflineText},
    };
    // The two inline texts must differ, or the state-4 cases below could not show that the own
    // table and the shared table use different codes.
    EXPECT_NE(Inline(5023), Inline(4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(CloudDevStatus::Text(c.state, true), c.own);
        EXPECT_EQ(CloudDevStatus::Text(c.state, false), c.shared);
        // The colour depends on the checked flag only for offline states: state 4 gives
        // kDeviceOfflineText when unchecked and kDeviceOfflineCheckedText when checked.
        EXPECT_EQ(CloudDevStatus::Colour(c.state, c.checked), c.colour);
    }
    EXPECT_EQ(VyPalette::kDeviceOnlineText, QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(VyPalette::kDeviceOfflineCheckedText, QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(VyPalette::kDeviceOfflineText, QColor(0xAF, 0xAF, 0xAF));
}

TEST(CloudDevStatusTest, AddLimitAndShareEnds)
{
    // 0 through 1023 may be added and 1024 may not, so the limit lies between 1023 and 1024.
    EXPECT_TRUE(CloudDevStatus::MayAdd(0));
    EXPECT_TRUE(CloudDevStatus::MayAdd(1023));
    EXPECT_FALSE(CloudDevStatus::MayAdd(1024));
    EXPECT_FALSE(CloudDevStatus::MayAdd(1025));
    // 0 is no end: it must not read as "now".
    EXPECT_EQ(CloudDevStatus::ValidUntil(0), QString());
    // Any non-zero end is shown in local time as "yyyy-MM-dd HH:mm:ss".
    const int end = 1700000000;
    EXPECT_EQ(CloudDevStatus::ValidUntil(end),
              QDateTime::fromSecsSinceEpoch(end).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST(CloudShareRulesTest, RightsSplitKeepsEveryEntry)
{
    const struct {
        std::string text;
        QStringList entries;
    } cases[] = {
        {"admin;viewer", {"admin", "viewer"}},
        {"admin;;viewer", {"admin", "", "viewer"}},
        {"", {""}},
        {"admin", {"admin"}},
        {";", {"", ""}},
    };
    // Empty entries are kept: "" gives one empty entry and ";" gives two, so the count is always
    // the number of separators plus one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CloudShareRules::SplitRights(c.text), c.entries);
    }
}

TEST(CloudShareRulesTest, EntriesAreCheckedInOrderAndTheEndLiesAheadWithinTheBound)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime last = CloudShareRules::LastExpiry();
    // The bound is the largest int number of seconds, which is 2038-01-19T03:14:07 UTC.
    EXPECT_EQ(last.toSecsSinceEpoch(), std::numeric_limits<int>::max());
    EXPECT_EQ(last.toUTC().toString(Qt::ISODate), QStringLiteral("2038-01-19T03:14:07Z"));
    const struct {
        const char* what;
        QString user;
        QString rights;
        QDateTime expiry;
        int check;
    } cases[] = {
        {"nothing", "", "", now, CloudShareRules::kNoUser},
        {"no rights", "bob", "", now.addDays(1), CloudShareRules::kNoRights},
        {"blank user passes", " ", "viewer", now.addSecs(60), CloudShareRules::kOk},
        {"now", "bob", "viewer", now, CloudShareRules::kTooEarly},
        {"a minute ago", "bob", "viewer", now.addSecs(-60), CloudShareRules::kTooEarly},
        {"in a minute", "bob", "viewer", now.addSecs(60), CloudShareRules::kOk},
        {"the bound", "bob", "viewer", last, CloudShareRules::kOk},
        {"past the bound", "bob", "viewer", last.addSecs(1), CloudShareRules::kTooLate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks run in order: an empty user wins over empty rights. A user of only blanks
        // passes. The end must lie strictly after now, so "now" itself is kTooEarly, and the bound
        // passes while one second more is kTooLate.
        EXPECT_EQ(CloudShareRules::CheckEntries(c.user, c.rights, c.expiry, now), c.check);
        // Only kOk has no message text.
        EXPECT_EQ(CloudShareRules::Text(c.check).isEmpty(), c.check == CloudShareRules::kOk);
    }
    // ExpirySeconds turns the bound back into exactly the int maximum, with no overflow.
    EXPECT_EQ(CloudShareRules::ExpirySeconds(last), std::numeric_limits<int>::max());
    const QDateTime start = CloudShareRules::DefaultExpiry();
    // The default end is midnight at the start of the same day one month ahead.
    EXPECT_EQ(start, QDateTime(QDate::currentDate().addMonths(1), QTime(0, 0)));
}

TEST(DevCloudInfoCheckTest, TheRegisterCodeIsAskedOnlyWhenAdding)
{
    const struct {
        QString name;
        QString code;
        bool add;
        int check;
    } cases[] = {
        {"", "", true, DevCloudInfo::kNoName},        {"", "RC1", false, DevCloudInfo::kNoName},
        {"Gate", "", true, DevCloudInfo::kNoRegCode}, {"Gate", "", false, DevCloudInfo::kOk},
        {"Gate", "RC1", true, DevCloudInfo::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.code.toStdString() + (c.add ? " add" : " rename"));
        // The name is checked first in both modes. An empty register code fails only when adding,
        // so renaming "Gate" with no code passes.
        EXPECT_EQ(DevCloudInfo::CheckEntries(c.name, c.code, c.add), c.check);
    }
    EXPECT_EQ(DevCloudInfo::Text(DevCloudInfo::kNoName), QStringLiteral("The device name cannot be empty."));
    EXPECT_EQ(DevCloudInfo::Text(DevCloudInfo::kNoRegCode), QStringLiteral("Please enter the register code."));
}

TEST_F(CloudValuesTest, TheRegisterCodeTakesUpToThirtyLettersAndDigits)
{
    DevCloudInfo dialog;
    VyEdit* code = dialog.findChild<VyEdit*>(QStringLiteral("oRegNumEdit"));
    QTest::keyClicks(code, QStringLiteral("ab-12 C_d.3"));
    // Dash, space, underscore and dot are dropped as they are typed, leaving letters and digits:
    // "ab-12 C_d.3" becomes "ab12Cd3".
    EXPECT_EQ(code->text(), QStringLiteral("ab12Cd3"));
    code->clear();
    QTest::keyClicks(code, QString(31, QLatin1Char('7')));
    // The 31st digit is refused, so the field holds at most 30 characters.
    EXPECT_EQ(code->text(), QString(30, QLatin1Char('7')));
}

TEST_F(CloudValuesTest, TheRememberedLoginKeepsItsPasswordScrambledAndOnlyWithAutoLogin)
{
    const struct {
        bool remember;
        QString stored;  // what Load gives back
    } cases[] = {{true, "pw-cloud"}, {false, ""}, {true, "pw-cloud"}};
    // The third case repeats the first after a save with remember off, showing that the password
    // is stored again once remember is back on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remember);
        CloudLoginStore::Login login;
        login.user = "demo";
        login.password = "pw-cloud";
        login.remember = c.remember;
        ASSERT_EQ(CloudLoginStore::Save(login), CloudLoginStore::kOk);
        const QByteArray file = ReadFileBytes(AppPath("config.ini"));
        // The password never appears as plain text in the config file, whether it is remembered or
        // not.
        EXPECT_FALSE(file.contains("pw-cloud")) << file.constData();
        // The config file is left readable and writable by its owner only.
        EXPECT_EQ(FileMode(AppPath("config.ini")), 0600);
        CloudLoginStore::Login read;
        ASSERT_EQ(CloudLoginStore::Load(read), CloudLoginStore::kOk);
        EXPECT_EQ(read.user, QStringLiteral("demo"));
        EXPECT_EQ(read.remember, c.remember);
        EXPECT_EQ(read.password, c.stored);
    }
    // A password the scrambler cannot keep leaves "Auto Login" off: a silent login without it would fail.
    {
        CloudLoginStore::Login login;
        login.user = "demo";
        login.password = QStringLiteral("pw\tcloud");
        login.remember = true;
        // A tab in the password gives kPasswordNotKept, and the load below shows remember off and
        // no password, while the user name is still kept.
        EXPECT_EQ(CloudLoginStore::Save(login), CloudLoginStore::kPasswordNotKept);
        CloudLoginStore::Login read;
        ASSERT_EQ(CloudLoginStore::Load(read), CloudLoginStore::kOk);
        EXPECT_EQ(read.user, QStringLiteral("demo"));
        EXPECT_FALSE(read.remember);
        EXPECT_TRUE(read.password.isEmpty());
    }
    // A plain text someone put there is not a password the store gives back.
    std::unique_ptr<QSettings> settings;
    ASSERT_EQ(GuiSettings::OpenConfig(settings), GuiSettings::kOk);
    // A plain value is written straight into the key the store reads, bypassing Save.
    settings->setValue(QStringLiteral("DevCloudUser/Password"), QStringLiteral("plain"));
    GuiSettings::Close(settings);
    CloudLoginStore::Login read;
    ASSERT_EQ(CloudLoginStore::Load(read), CloudLoginStore::kOk);
    // Load must not hand that plain value back as a password.
    EXPECT_NE(read.password, QStringLiteral("plain"));
}

TEST_F(CloudValuesTest, OwnTableChecksByIdDropUnlistedIdsAndTheHeaderCountsTheVisibleRows)
{
    TableViewEx view;
    QList<CDeviceBean> devices{Device(1, 0, "10.0.0.10", "Alpha"), Device(2, 4, "10.0.0.9", "beta"),
                               Device(3, 0, "10.0.0.100", "Gamma")};
    QHash<int, QString> aliases{{1, "a"}, {2, "b"}, {3, "c"}};
    // The model holds pointers to the device list and the alias table, so later changes to devices
    // are seen at the next RefreshList; both must outlive the model.
    CloudDevModelEx model(&view, &devices, &aliases);
    view.setModel(&model);
    model.RefreshList();

    // A double check counts once; one uncheck clears it.
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(model.Checked().IsEmpty());

    // Numeric address order, case-blind names; checks follow their devices.
    model.Checked().Check(2);
    model.sort(CloudDevModelEx::kAddressColumn, Qt::AscendingOrder);
    QStringList ips;
    for (int row = 0; row < model.rowCount(); ++row) {
        ips << model.data(model.index(row, CloudDevModelEx::kAddressColumn)).toString();
    }
    EXPECT_EQ(ips, (QStringList{"10.0.0.9", "10.0.0.10", "10.0.0.100"}));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(0, CloudDevModelEx::kStatusColumn)).toString(), "Offline(" + Inline(5023) + ")");
    EXPECT_EQ(model.data(model.index(0, CloudDevModelEx::kLocalNameColumn)).toString(), QStringLiteral("b"));
    model.sort(CloudDevModelEx::kCloudNameColumn, Qt::AscendingOrder);
    // The name sort ignores case: "Alpha", "beta", "Gamma" puts "beta" in row 1, where a
    // case-sensitive sort would put it last.
    EXPECT_EQ(model.data(model.index(1, CloudDevModelEx::kCloudNameColumn)).toString(), QStringLiteral("beta"));

    // With a filter hiding a row, repeated header presses keep the visible rows checked.
    model.Checked().Clear();
    model.Filter(QStringLiteral("a"));  // Alpha, beta, Gamma all hold an "a"
    // With "mm" only Gamma, id 3, is visible.
    model.Filter(QStringLiteral("mm"));
    const struct {
        QList<int> before;
        QList<int> after;
    } presses[] = {{{}, {3}}, {{3}, {}}, {{1, 2}, {3}}, {{1, 2, 3}, {}}};
    // Each press looks at the visible rows only. Nothing checked gives {3}, and {3} gives {}.
    // {1,2} are hidden, so the visible row is not checked and the press gives {3}, dropping the
    // hidden ones. {1,2,3} has the visible row checked, so the press clears all of them.
    for (const auto& p : presses) {
        model.Checked().Clear();
        for (const int id : p.before) {
            model.Checked().Check(id);
        }
        model.ToggleCheckAll();
        EXPECT_EQ(model.Checked().Ids(), p.after);
    }

    // A reload that no longer lists a checked device drops its id.
    model.Checked().Clear();
    model.Checked().Check(1);
    model.Checked().Check(3);
    // Id 1 is removed from the backing list itself, which the model reads through its pointer.
    for (int row = 0; row < devices.size(); ++row) {
        if (devices.at(row).m_nDevId == 1) {
            devices.removeAt(row);
            break;
        }
    }
    model.RefreshList();
    // After the reload, checks are kept only for ids the list still holds: {1,3} becomes {3}.
    EXPECT_EQ(model.Checked().Ids(), QList<int>{3});
}

TEST_F(CloudValuesTest, SharedTableShowsOwnerAndEndAndTellsStateFourAsItIs)
{
    TableViewEx view;
    CDeviceBean device = Device(7, 4, "10.0.0.7", "Barn");
    device.m_strShareOwner = "other";
    device.m_nShareEndTime = 0;
    CDeviceBean later = Device(8, 0, "10.0.0.8", "Mill");
    later.m_strShareOwner = "other";
    later.m_nShareEndTime = 1700000000;
    // Each row is built from a device record; ends of 0 and 1700000000 cover a share with no end
    // and one with an end.
    QList<CloudShareDevItem> rows{CloudShareDevItem::FromDevice(device), CloudShareDevItem::FromDevice(later)};
    CloudShareDevModelEx model(&view, &rows);
    view.setModel(&model);
    model.RefreshList();
    // The shared table has eight columns.
    EXPECT_EQ(model.columnCount(), 8);
    // State 4 shows the inline text for 4 here, whereas the own table shows the text for 5023 for
    // the same state.
    EXPECT_EQ(model.data(model.index(0, CloudShareDevModelEx::kStatusColumn)).toString(), "Offline(" + Inline(4) + ")");
    EXPECT_EQ(model.data(model.index(0, CloudShareDevModelEx::kOwnerColumn)).toString(), QStringLiteral("other"));
    // An end of 0 gives an empty cell, and a set end uses the same format as
    // CloudDevStatus::ValidUntil.
    EXPECT_EQ(model.data(model.index(0, CloudShareDevModelEx::kValidUntilColumn)).toString(), QString());
    EXPECT_EQ(model.data(model.index(1, CloudShareDevModelEx::kValidUntilColumn)).toString(),
              CloudDevStatus::ValidUntil(1700000000));
}
