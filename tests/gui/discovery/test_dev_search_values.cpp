// The discovery panel's value types: the reconciliation of shown and found devices, the class filter,
// the check column's header, the found device's web page and mask, and the stored probe settings.
#include "discovery_test_env.h"

#include "gui/discovery/dev_search_lists.h"
#include "gui/discovery/dev_search_settings.h"
#include "gui/discovery/found_dev_address.h"
#include "util/api_util.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

CDiscoveryBean Found(const std::string& address, const std::string& version = "V1", int port = 80)
{
    CDiscoveryBean device;
    device.m_strIp = address;
    device.m_strModel = "VC-220";
    device.m_strDevConfig = "IPC";
    device.m_strSerialNo = "SN-" + address;
    device.m_strVersion = version;
    device.m_strDevKind = "IPC";
    device.m_nPort = port;
    return device;
}

QStringList Rows(const QList<OnLineDevInfo>& rows)
{
    QStringList out;
    for (const OnLineDevInfo& row : rows) {
        out << QString::fromStdString(row.m_oDevice.m_strIp + "/" + row.m_oDevice.m_strVersion) +
                   (row.m_bChecked ? QStringLiteral("*") : QString());
    }
    return out;
}

}  // namespace

// Until the first Tick, Intake returns true and the row shows at once. An answer identical to one
// already taken returns false and adds no row, so Found holds the two distinct answers.
TEST(DevSearchListsTest, AfterARefreshAnswersShowAtOnceAndOnlyOnce)
{
    DevSearchLists lists;
    lists.Refresh();
    EXPECT_TRUE(lists.IsLiveAdd());
    EXPECT_TRUE(lists.Intake(Found("10.0.0.1")));
    EXPECT_FALSE(lists.Intake(Found("10.0.0.1")));
    EXPECT_TRUE(lists.Intake(Found("10.0.0.2")));
    EXPECT_EQ(Rows(lists.Shown()), (QStringList{"10.0.0.1/V1", "10.0.0.2/V1"}));
    EXPECT_EQ(lists.Found().size(), 2);
}

// Only the first Tick ends live adding and empties Found. Every later Intake returns false and
// leaves Shown as it is until the next Tick rebuilds it from that interval's answers.
TEST(DevSearchListsTest, FromTheFirstTickTheRowsChangeOnlyAtTicks)
{
    DevSearchLists lists;
    lists.Refresh();
    lists.Intake(Found("10.0.0.1"));
    lists.Intake(Found("10.0.0.2"));
    lists.Intake(Found("10.0.0.3"));
    lists.Tick();
    EXPECT_FALSE(lists.IsLiveAdd());
    EXPECT_TRUE(lists.Found().isEmpty());
    // These checks are set through Shown's writable rows. Only the unchanged .3 keeps its check
    // after the next Tick; .1 comes back with V2 unchecked.
    lists.Shown()[0].m_bChecked = true;
    lists.Shown()[2].m_bChecked = true;

    // Next interval: .2 is silent, .1 answers with another version, .3 twice, .4 is new.
    EXPECT_FALSE(lists.Intake(Found("10.0.0.3")));
    EXPECT_FALSE(lists.Intake(Found("10.0.0.1", "V2")));
    EXPECT_FALSE(lists.Intake(Found("10.0.0.4")));
    EXPECT_FALSE(lists.Intake(Found("10.0.0.3")));
    EXPECT_EQ(Rows(lists.Shown()), (QStringList{"10.0.0.1/V1*", "10.0.0.2/V1", "10.0.0.3/V1*"}));
    lists.Tick();
    // Expected after the tick: the unchanged .3 first, then .1 with its new version and the new
    // .4. The silent .2 is gone, and the second .3 answer made no second row.
    EXPECT_EQ(Rows(lists.Shown()), (QStringList{"10.0.0.3/V1*", "10.0.0.1/V2", "10.0.0.4/V1"}));

    // An interval without answers empties the table.
    lists.Tick();
    // No Intake came since the previous Tick, so the rebuilt table has no rows.
    EXPECT_TRUE(lists.Shown().isEmpty());
}

// The port counts as part of a device's identity: the same address and version on 8080 is taken as
// a new answer and gets its own row.
TEST(DevSearchListsTest, APortChangeMakesAnotherDevice)
{
    DevSearchLists lists;
    lists.Refresh();
    lists.Intake(Found("10.0.0.1", "V1", 80));
    EXPECT_TRUE(lists.Intake(Found("10.0.0.1", "V1", 8080)));
    EXPECT_EQ(lists.Shown().size(), 2);
}

// In the cases shown, mode 0 takes every class but "DC" (an empty class included), mode 80 takes
// only "DC", and mode 1 takes none of them.
TEST(DevSearchListsTest, TheModeTakesDecodersOrEverythingElse)
{
    const struct {
        int mode;
        const char* deviceClass;
        bool accepted;
    } cases[] = {{0, "IPC", true}, {0, "NVR", true},   {0, "", true},   {0, "DC", false},
                 {80, "DC", true}, {80, "IPC", false}, {80, "", false}, {1, "IPC", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DevSearchLists::Accepts(c.mode, c.deviceClass), c.accepted) << c.mode << " " << c.deviceClass;
    }
}

// In every case, hidden rows end unchecked. Visible rows become checked unless all of them are
// already checked, in which case they are unchecked. With no row visible, "all visible checked"
// holds vacuously, so everything ends unchecked.
TEST(DevSearchListsTest, TheCheckHeaderCountsTheVisibleRows)
{
    const struct {
        const char* name;
        std::vector<bool> checked;
        std::vector<bool> visible;
        std::vector<bool> after;
    } cases[] = {
        {"none checked", {false, false, false}, {true, true, true}, {true, true, true}},
        {"some checked", {true, false, true}, {true, true, true}, {true, true, true}},
        {"all checked", {true, true, true}, {true, true, true}, {false, false, false}},
        {"filtered, a hidden row checked", {true, false, false}, {false, true, true}, {false, true, true}},
        // Every visible row checked counts as all: the press unchecks them, so presses alternate.
        {"filtered, the visible rows checked", {false, true, true}, {false, true, true}, {false, false, false}},
        {"filtered, nothing visible", {true, false, false}, {false, false, false}, {false, false, false}},
    };
    for (const auto& c : cases) {
        QList<OnLineDevInfo> rows;
        QList<bool> visible;
        for (size_t i = 0; i < c.checked.size(); ++i) {
            OnLineDevInfo row(Found("10.0.0." + std::to_string(i + 1)));
            row.m_bChecked = c.checked[i];
            rows.append(row);
            visible.append(c.visible[i]);
        }
        DevSearchLists::ToggleCheckAll(rows, visible);
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(rows.at(static_cast<int>(i)).m_bChecked, c.after[i]) << c.name << ", row " << i;
        }
    }
    QList<OnLineDevInfo> none;
    // An empty list with an empty mask must not fail and stays empty.
    DevSearchLists::ToggleCheckAll(none, {});
    EXPECT_TRUE(none.isEmpty());
}

// Uncheck finds rows by device, not by index. The devices are taken at indices 1 and 2. After the
// second Tick they stand at 0 and 1, and Uncheck still clears both.
TEST(DevSearchListsTest, UncheckFindsTheTakenDevicesWhereverTheyStand)
{
    DevSearchLists lists;
    lists.Refresh();
    lists.Intake(Found("10.0.0.1"));
    lists.Intake(Found("10.0.0.2"));
    lists.Intake(Found("10.0.0.3"));
    lists.Shown()[1].m_bChecked = true;
    lists.Shown()[2].m_bChecked = true;
    // The devices are copied here, while they still stand at indices 1 and 2.
    const QList<CDiscoveryBean> taken{lists.Shown().at(1).m_oDevice, lists.Shown().at(2).m_oDevice};
    // A tick drops the first row: the taken devices move up by one.
    lists.Tick();
    lists.Intake(Found("10.0.0.2"));
    lists.Intake(Found("10.0.0.3"));
    lists.Tick();
    // Row 0 is now .2, one of the taken devices, so Uncheck must clear a check set after the
    // devices were taken.
    lists.Shown()[0].m_bChecked = true;
    lists.Uncheck(taken);
    EXPECT_EQ(Rows(lists.Shown()), (QStringList{"10.0.0.2/V1", "10.0.0.3/V1"}));
}

TEST(FoundDevAddressTest, OnlyAPlainIpv4AddressAndARealPortMakeAWebPage)
{
    const struct {
        const char* address;
        int port;
        int result;
        const char* url;
    } cases[] = {
        {"127.0.10.10", 80, FoundDevAddress::kOk, "http://127.0.10.10:80"},
        {"127.0.10.10", 8000, FoundDevAddress::kOk, "http://127.0.10.10:8000"},
        {"192.168.1.64", 65535, FoundDevAddress::kOk, "http://192.168.1.64:65535"},
        {"192.168.1.64", 1, FoundDevAddress::kOk, "http://192.168.1.64:1"},
        {"1.2.3", 80, FoundDevAddress::kErrAddress, ""},
        {"010.1.1.1", 80, FoundDevAddress::kErrAddress, ""},
        {"1.2.3.4.5", 80, FoundDevAddress::kErrAddress, ""},
        {"256.1.1.1", 80, FoundDevAddress::kErrAddress, ""},
        {"0x7f.0.0.1", 80, FoundDevAddress::kErrAddress, ""},
        {" 10.0.0.1", 80, FoundDevAddress::kErrAddress, ""},
        {"10.0.0.1/evil", 80, FoundDevAddress::kErrAddress, ""},
        {"10.0.0.1@host", 80, FoundDevAddress::kErrAddress, ""},
        {"10.0.0.1:81", 80, FoundDevAddress::kErrAddress, ""},
        {"::1", 80, FoundDevAddress::kErrAddress, ""},
        {"device.example", 80, FoundDevAddress::kErrAddress, ""},
        {"", 80, FoundDevAddress::kErrAddress, ""},
        {"10.0.0.1", 0, FoundDevAddress::kErrPort, ""},
        {"10.0.0.1", -80, FoundDevAddress::kErrPort, ""},
        {"10.0.0.1", 65536, FoundDevAddress::kErrPort, ""},
    };
    for (const auto& c : cases) {
        // The URL starts non-empty, so the test sees that failures empty it and successes
        // overwrite it, rather than leaving the old value.
        QUrl url(QStringLiteral("http://left.over"));
        EXPECT_EQ(FoundDevAddress::WebPageUrl(QString::fromLatin1(c.address), c.port, url), c.result) << c.address;
        EXPECT_EQ(url.toString(), QString::fromLatin1(c.url)) << c.address;
    }
}

// By first number in the cases shown: 1 gives /24, 2 to 125 give /8, 126 to 128 give /24, 129 to
// 190 give /16, and 191 and above give /24. An empty address also gives /24.
TEST(FoundDevAddressTest, TheMaskFollowsTheFirstNumber)
{
    const struct {
        const char* address;
        const char* mask;
    } cases[] = {
        {"1.0.0.9", "255.255.255.0"},   {"2.0.0.9", "255.0.0.0"},       {"10.1.2.3", "255.0.0.0"},
        {"125.9.9.9", "255.0.0.0"},     {"126.0.0.1", "255.255.255.0"}, {"127.0.10.10", "255.255.255.0"},
        {"128.1.1.1", "255.255.255.0"}, {"129.1.1.1", "255.255.0.0"},   {"172.16.0.5", "255.255.0.0"},
        {"190.1.1.1", "255.255.0.0"},   {"191.1.1.1", "255.255.255.0"}, {"192.168.0.64", "255.255.255.0"},
        {"230.1.1.1", "255.255.255.0"}, {"", "255.255.255.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoundDevAddress::DefaultMask(QString::fromLatin1(c.address)), QString::fromLatin1(c.mask))
            << c.address;
    }
}

class DevSearchSettingsTest : public DiscoveryTest
{};

TEST_F(DevSearchSettingsTest, DefaultsAreWrittenOncePerModeGroupAndKeepWhatIsStored)
{
    EXPECT_EQ(DevSearchSettings::GroupName(0), QStringLiteral("DevSearch"));
    EXPECT_EQ(DevSearchSettings::GroupName(80), QStringLiteral("DevDcSearch"));
    // Modes other than 0 and 80 have no group, so nothing is written.
    EXPECT_EQ(DevSearchSettings::WriteDefaults(1), DevSearchSettings::kErrMode);

    {
        // The block scope makes QSettings write the key to disk when it is destroyed, before
        // WriteDefaults reads the file.
        QSettings file(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("DevDcSearch/StartAddress"), QStringLiteral("10.0.0.5"));
    }
    ASSERT_EQ(DevSearchSettings::WriteDefaults(0), DevSearchSettings::kOk);
    // Defaults fill only missing keys. The stored DevDcSearch start address survives, while its
    // missing end address gets the default. The written file must be readable and writable by the
    // owner only.
    ASSERT_EQ(DevSearchSettings::WriteDefaults(80), DevSearchSettings::kOk);
    QSettings file(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("DevSearch/EnableAuto")).toString(), QStringLiteral("true"));
    EXPECT_EQ(file.value(QStringLiteral("DevSearch/EnableSection")).toString(), QStringLiteral("false"));
    EXPECT_EQ(file.value(QStringLiteral("DevSearch/StartAddress")).toString(), QStringLiteral("192.168.0.1"));
    EXPECT_EQ(file.value(QStringLiteral("DevSearch/EndAddress")).toString(), QStringLiteral("192.168.0.255"));
    EXPECT_EQ(file.value(QStringLiteral("DevDcSearch/StartAddress")).toString(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(file.value(QStringLiteral("DevDcSearch/EndAddress")).toString(), QStringLiteral("192.168.0.255"));
    EXPECT_EQ(FileMode(AppPath(QStringLiteral("config.ini"))), 0600);

    // A complete group is not written again: the file is not replaced.
    const auto inode = [this] {
        // The lambda returns 0 when stat fails, which is why the first inode is asserted non-zero
        // before comparing. A changed inode shows the file was replaced; unchanged content would
        // not show that.
        struct stat info {};
        return ::stat(AppPath(QStringLiteral("config.ini")).toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_NE(before, 0U);
    ASSERT_EQ(DevSearchSettings::WriteDefaults(0), DevSearchSettings::kOk);
    EXPECT_EQ(inode(), before);
    // A missing key is: the file is written anew.
    {
        QSettings edit(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        // Removing one key leaves the DevSearch group incomplete, which makes the next
        // WriteDefaults rewrite the file.
        edit.remove(QStringLiteral("DevSearch/EndAddress"));
    }
    const auto edited = inode();
    ASSERT_EQ(DevSearchSettings::WriteDefaults(0), DevSearchSettings::kOk);
    EXPECT_NE(inode(), edited);
}

// Load on a settings file with no keys succeeds and reads false for the flags and empty addresses;
// an unknown mode such as 79 gives kErrMode.
TEST_F(DevSearchSettingsTest, LoadingWithoutKeysReadsFalseAndEmpty)
{
    DevSearchSettings settings;
    ASSERT_EQ(DevSearchSettings::Load(0, settings), DevSearchSettings::kOk);
    EXPECT_FALSE(settings.enableAuto);
    EXPECT_FALSE(settings.enableSection);
    EXPECT_TRUE(settings.startAddress.isEmpty());
    EXPECT_TRUE(settings.endAddress.isEmpty());
    EXPECT_EQ(DevSearchSettings::Load(79, settings), DevSearchSettings::kErrMode);
}

TEST(DevSearchRangeTest, TheStartMayNotLieAboveTheEnd)
{
    const struct {
        const char* start;
        const char* end;
        int result;
    } cases[] = {
        {"192.168.0.200", "192.168.0.100", DevSearchSettings::kErrStartAfterEnd},
        {"192.168.0.100", "192.168.0.200", DevSearchSettings::kOk},
        {"192.168.0.100", "192.168.0.100", DevSearchSettings::kOk},
        {"192.168.1.1", "192.168.0.255", DevSearchSettings::kErrStartAfterEnd},
        // Compared as unsigned numbers: the high half is not negative.
        {"10.0.0.1", "200.0.0.1", DevSearchSettings::kOk},
        {"200.0.0.1", "10.0.0.1", DevSearchSettings::kErrStartAfterEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DevSearchSettings::CheckRange(CCommonUtil::ToULongIp(c.start), CCommonUtil::ToULongIp(c.end)),
                  c.result)
            << c.start << " " << c.end;
    }
}
