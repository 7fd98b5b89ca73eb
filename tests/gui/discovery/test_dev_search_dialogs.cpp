// The discovery range dialog and the login dialog for found devices, with widgets, on the program's
// own settings file.
#include "discovery_test_env.h"

#include "gui/common/vy_edit.h"
#include "gui/common/vy_ip_address.h"
#include "gui/discovery/dev_add_encode_info.h"
#include "gui/discovery/dev_search_config.h"
#include "gui/discovery/dev_search_settings.h"
#include "support/vym_picture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Messages() records each text with this prefix, so the refusal is compared with the full string.
const QString kRangeHint = QStringLiteral("1:Start IP should be less than end IP.");

// Runs on the program's own config.ini through DevSearchSettings; mode 0 reads the "DevSearch"
// group and mode 80 the "DevDcSearch" group, as the tests below write them.
class DevSearchConfigTest : public DiscoveryTest
{
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        // Writing defaults makes no sense if the base setup already failed.
        if (HasFatalFailure()) {
            return;
        }
        // What the discovery panel writes when its mode is set.
        ASSERT_EQ(DevSearchSettings::WriteDefaults(0), DevSearchSettings::kOk);
        // Both modes get their defaults first, so each test starts from the file the discovery
        // panel would leave.
        ASSERT_EQ(DevSearchSettings::WriteDefaults(80), DevSearchSettings::kOk);
    }

    static QRadioButton* Radio(QWidget& dialog, const char* name)
    {
        return dialog.findChild<QRadioButton*>(QLatin1String(name));
    }
    static VyIpAddress* Address(QWidget& dialog, const char* name)
    {
        return dialog.findChild<VyIpAddress*>(QLatin1String(name));
    }
    // QSettings writes the keys to disk when the object is destroyed at the end of this function,
    // so the next dialog reads them.
    void WriteKeys(const QString& group, const QVariantMap& keys)
    {
        QSettings file(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        file.beginGroup(group);
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            file.setValue(it.key(), it.value());
        }
    }
    // A failed load is reported, and the test goes on with a default-built settings object.
    static DevSearchSettings Stored(int mode)
    {
        DevSearchSettings settings;
        EXPECT_EQ(DevSearchSettings::Load(mode, settings), DevSearchSettings::kOk);
        return settings;
    }
};

TEST_F(DevSearchConfigTest, TheDefaultsShowTheWholeNetworkAndTheRangeDisabled)
{
    DevSearchConfig dialog(&m_oMain);
    ASSERT_EQ(dialog.SetDevMode(0), DevSearchSettings::kOk);
    // An unknown mode is refused with kErrMode and leaves the current mode at 0.
    EXPECT_EQ(dialog.SetDevMode(7), DevSearchSettings::kErrMode);
    EXPECT_EQ(dialog.GetDevMode(), 0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Discovery Configuration"));
    EXPECT_TRUE(Radio(dialog, "EnableAuto")->isChecked());
    EXPECT_FALSE(Radio(dialog, "EnableSection")->isChecked());
    for (const char* name : {"oStartAddress", "oEndAddress"}) {
        VyIpAddress* editor = Address(dialog, name);
        EXPECT_FALSE(editor->isEnabled()) << name;
        EXPECT_EQ(editor->width(), 160) << name;
    }
    // The default range covers the whole 192.168.0 network, from .1 to .255.
    EXPECT_EQ(Address(dialog, "oStartAddress")->GetText(), QStringLiteral("192.168.0.1"));
    EXPECT_EQ(Address(dialog, "oEndAddress")->GetText(), QStringLiteral("192.168.0.255"));

    // The range button enables both ends, the other one disables them again; OK writes the flags.
    QTest::mouseClick(Radio(dialog, "EnableSection"), Qt::LeftButton);
    EXPECT_TRUE(Address(dialog, "oStartAddress")->isEnabled());
    EXPECT_TRUE(Address(dialog, "oEndAddress")->isEnabled());
    QTest::mouseClick(Radio(dialog, "EnableAuto"), Qt::LeftButton);
    EXPECT_FALSE(Address(dialog, "oStartAddress")->isEnabled());
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const DevSearchSettings stored = Stored(0);
    // OK with the automatic button chosen stores that choice and keeps the default ends.
    EXPECT_TRUE(stored.enableAuto);
    EXPECT_FALSE(stored.enableSection);
    EXPECT_EQ(stored.startAddress, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(stored.endAddress, QStringLiteral("192.168.0.255"));
}

// Any edit to one end copies that end's first three numbers to the other; the last number stays
// with each end.
TEST_F(DevSearchConfigTest, TheTwoEndsShareTheirFirstThreeNumbers)
{
    DevSearchConfig dialog(&m_oMain);
    dialog.SetDevMode(0);
    dialog.show();
    QTest::mouseClick(Radio(dialog, "EnableSection"), Qt::LeftButton);
    VyIpAddress* start = Address(dialog, "oStartAddress");
    VyIpAddress* end = Address(dialog, "oEndAddress");
    const struct {
        VyIpAddress* edited;
        int part;
        const char* text;
        const char* start;
        const char* end;
    } steps[] = {
        {start, 0, "10", "10.168.0.1", "10.168.0.255"}, {start, 3, "20", "10.168.0.20", "10.168.0.255"},
        {end, 2, "7", "10.168.7.20", "10.168.7.255"},   {end, 3, "30", "10.168.7.20", "10.168.7.30"},
        {start, 1, "", "10.0.7.20", "10.0.7.30"},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(step.edited->SetPartText(QString::fromLatin1(step.text), step.part), 0);
        EXPECT_EQ(start->GetText(), QString::fromLatin1(step.start)) << step.text;
        EXPECT_EQ(end->GetText(), QString::fromLatin1(step.end)) << step.text;
    }
    // Typed, as the operator does.
    auto* firstPart = start->findChildren<QLineEdit*>().value(0);
    ASSERT_NE(firstPart, nullptr);
    // Selecting first makes the typed "172" replace "10" instead of adding to it.
    firstPart->selectAll();
    QTest::keyClicks(firstPart, QStringLiteral("172"));
    // Typing through the keyboard copies the change to the other end just as SetPartText does.
    EXPECT_EQ(end->GetText(), QStringLiteral("172.0.7.30"));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const DevSearchSettings stored = Stored(0);
    EXPECT_FALSE(stored.enableAuto);
    EXPECT_TRUE(stored.enableSection);
    EXPECT_EQ(stored.startAddress, QStringLiteral("172.0.7.20"));
    EXPECT_EQ(stored.endAddress, QStringLiteral("172.0.7.30"));
}

TEST_F(DevSearchConfigTest, AStartAboveTheEndIsRefusedAndEqualEndsPass)
{
    // A start of .200 above an end of .100, written straight to the file as the dialog would never
    // store it.
    WriteKeys(QStringLiteral("DevSearch"), {{QStringLiteral("EnableAuto"), false},
                                            {QStringLiteral("EnableSection"), true},
                                            {QStringLiteral("StartAddress"), QStringLiteral("192.168.0.200")},
                                            {QStringLiteral("EndAddress"), QStringLiteral("192.168.0.100")}});
    // Kept to prove a refused OK leaves the file byte for byte as it was.
    const QByteArray before = ConfigBytes();
    DevSearchConfig dialog(&m_oMain);
    dialog.SetDevMode(0);
    dialog.show();
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages(), QStringList{kRangeHint});
    EXPECT_EQ(ConfigBytes(), before);

    // Also with the range switched off: the ends are checked whatever is chosen.
    QTest::mouseClick(Radio(dialog, "EnableAuto"), Qt::LeftButton);
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages().size(), 2);

    // Moving the end to .200 makes both ends equal, which the check accepts, and OK then stores
    // the new end.
    Address(dialog, "oEndAddress")->SetPartText(QStringLiteral("200"), 3);
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(0).endAddress, QStringLiteral("192.168.0.200"));
}

TEST_F(DevSearchConfigTest, WhatTheFileHoldsIsShownAsStored)
{
    // What each pair of stored flags shows: with both set, only the range button is checked; with
    // neither, no button is checked; with the range only, the range button. The address editors
    // are enabled only when the range button is shown checked.
    const struct {
        const char* name;
        bool autoSearch;
        bool section;
        bool autoShown;
        bool sectionShown;
    } cases[] = {
        {"both flags", true, true, false, true},
        {"neither flag", false, false, false, false},
        {"range only", false, true, false, true},
    };
    for (const auto& c : cases) {
        // Two ends that differ before the third number, as a hand-edited file may hold them.
        WriteKeys(QStringLiteral("DevDcSearch"), {{QStringLiteral("EnableAuto"), c.autoSearch},
                                                  {QStringLiteral("EnableSection"), c.section},
                                                  {QStringLiteral("StartAddress"), QStringLiteral("10.1.1.5")},
                                                  {QStringLiteral("EndAddress"), QStringLiteral("10.2.2.9")}});
        DevSearchConfig dialog(&m_oMain);
        ASSERT_EQ(dialog.SetDevMode(80), DevSearchSettings::kOk);
        dialog.show();
        EXPECT_EQ(Radio(dialog, "EnableAuto")->isChecked(), c.autoShown) << c.name;
        EXPECT_EQ(Radio(dialog, "EnableSection")->isChecked(), c.sectionShown) << c.name;
        EXPECT_EQ(Address(dialog, "oStartAddress")->isEnabled(), c.sectionShown) << c.name;
        // The ends load as stored even though their first three numbers differ; loading does not
        // bring them in line.
        EXPECT_EQ(Address(dialog, "oStartAddress")->GetText(), QStringLiteral("10.1.1.5")) << c.name;
        EXPECT_EQ(Address(dialog, "oEndAddress")->GetText(), QStringLiteral("10.2.2.9")) << c.name;
        Click(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        const DevSearchSettings stored = Stored(80);
        // OK stores the flags as shown, not as they were read, so "both flags" comes back with the
        // automatic flag cleared.
        EXPECT_EQ(stored.enableAuto, c.autoShown) << c.name;
        EXPECT_EQ(stored.enableSection, c.sectionShown) << c.name;
        // The encoding devices' group is not touched.
        EXPECT_TRUE(Stored(0).enableAuto) << c.name;
    }
    // The first edit brings the other end in line.
    DevSearchConfig dialog(&m_oMain);
    dialog.SetDevMode(80);
    Address(dialog, "oEndAddress")->SetPartText(QStringLiteral("8"), 3);
    EXPECT_EQ(Address(dialog, "oStartAddress")->GetText(), QStringLiteral("10.2.2.5"));
}

TEST_F(DevSearchConfigTest, CancelWritesNothing)
{
    const QByteArray before = ConfigBytes();
    // The defaults from SetUp mean the file has content to compare against.
    ASSERT_FALSE(before.isEmpty());
    DevSearchConfig dialog(&m_oMain);
    dialog.SetDevMode(0);
    dialog.show();
    QTest::mouseClick(Radio(dialog, "EnableSection"), Qt::LeftButton);
    Address(dialog, "oStartAddress")->SetPartText(QStringLiteral("10"), 0);
    Click(&dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // Cancel drops the range choice and the edited start; the file is unchanged and no message is
    // shown.
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DevSearchConfigTest, TheDialogWithTheShippedLook)
{
    UseShippedLook();
    DevSearchConfig dialog(&m_oMain);
    dialog.SetDevMode(0);
    dialog.show();
    QTest::mouseClick(Radio(dialog, "EnableSection"), Qt::LeftButton);
    const QImage enabled = Grab(&dialog, QStringLiteral("discovery-range-dialog"));
    // The captured picture is not a single flat colour, so the dialog actually drew its content.
    EXPECT_FALSE(OneColour(enabled));
    QTest::mouseClick(Radio(dialog, "EnableAuto"), Qt::LeftButton);
    const QImage disabled = Grab(&dialog, QStringLiteral("discovery-range-dialog-auto"));
    // The disabled ends look different from the enabled ones.
    EXPECT_NE(enabled, disabled);
}

using DevAddEncodeInfoTest = DiscoveryTest;

// Only the username is required; the password is kept across a refusal, and an empty password
// passes.
TEST_F(DevAddEncodeInfoTest, AnEmptyUsernameKeepsTheDialogOpen)
{
    Dev_AddEncodeInfo dialog(&m_oMain);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Info"));
    auto* user = dialog.findChild<VyEdit*>(QStringLiteral("oUserEdit"));
    auto* password = dialog.findChild<VyEdit*>(QStringLiteral("oPasswordEdit"));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    QTest::keyClicks(password, QStringLiteral("kept-pass"));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("1:The username cannot be empty.")});
    EXPECT_EQ(password->text(), QStringLiteral("kept-pass"));
    // A refused OK gives no username to the caller.
    EXPECT_TRUE(dialog.GetUserName().isEmpty());

    // At most 32 characters of the identifier set.
    QTest::keyClicks(user, QString(40, QLatin1Char('a')) + QStringLiteral(" /"));
    EXPECT_EQ(user->text(), QString(32, QLatin1Char('a')));
    user->clear();
    QTest::keyClicks(user, QStringLiteral("op er+1.x_y-z"));
    // The space is dropped while plus, digits, dot, underscore and hyphen are kept.
    EXPECT_EQ(user->text(), QStringLiteral("oper+1.x_y-z"));
    password->clear();
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetUserName(), QStringLiteral("oper+1.x_y-z"));
    // An empty password is allowed.
    EXPECT_TRUE(dialog.GetPassword().isEmpty());
}

TEST_F(DevAddEncodeInfoTest, CancelGivesNothing)
{
    Dev_AddEncodeInfo dialog(&m_oMain);
    dialog.show();
    QTest::keyClicks(dialog.findChild<VyEdit*>(QStringLiteral("oUserEdit")), QStringLiteral("admin"));
    Click(&dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // The typed "admin" is not returned after Cancel.
    EXPECT_TRUE(dialog.GetUserName().isEmpty());
}

TEST_F(DevAddEncodeInfoTest, TheDialogWithTheShippedLook)
{
    UseShippedLook();
    Dev_AddEncodeInfo dialog(&m_oMain);
    dialog.show();
    QTest::keyClicks(dialog.findChild<VyEdit*>(QStringLiteral("oUserEdit")), QStringLiteral("admin"));
    QTest::keyClicks(dialog.findChild<VyEdit*>(QStringLiteral("oPasswordEdit")), QStringLiteral("secret"));
    // Renders the filled login dialog with the shipped style and checks the picture is not blank.
    EXPECT_FALSE(OneColour(Grab(&dialog, QStringLiteral("discovery-login-dialog"))));
}

}  // namespace
