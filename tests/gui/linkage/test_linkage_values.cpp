// The alarm linkage's rules without widgets: menus, reachable states, offered devices, id merges, rows
// and configurations, and the alarm-input records.
#include "gui/linkage/alarm_input_values.h"
#include "gui/linkage/linkage_values.h"
#include "records/api_data_device.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Renders a menu as space-separated "submenu:code" pairs with the code in lowercase hex, so a
// whole menu compares as one string. For example, submenu 1 with code 0x10004 gives "1:10004", and
// an empty menu gives "".
QString Entries(const LinkageValues::TypeMenu& menu)
{
    QStringList parts;
    for (const LinkageValues::MenuEntry& entry : menu.entries) {
        parts << QStringLiteral("%1:%2").arg(entry.submenu).arg(entry.code, 0, 16);
    }
    return parts.join(QLatin1Char(' '));
}

// Builds a device record that sets only id, type and state, the three fields the offering rules
// below read.
CDeviceBean Device(int id, int type, int state)
{
    CDeviceBean device;
    device.m_nDevId = id;
    device.m_nDevType = type;
    device.m_nState = state;
    return device;
}

// Builds a row for one camera with every other field at its default, so each case sets only what
// it checks.
LinkageValues::Row Row(int camera)
{
    LinkageValues::Row row;
    row.cameraId = camera;
    return row;
}

}  // namespace

TEST(LinkageValues, EachSourceKindOffersItsAlarmTypesAndStartsOnItsDefault)
{
    // The camera flag picks CameraMenu or DeviceMenu, and the input count reaches DeviceMenu only.
    // Expected entries keep menu order rather than numeric order, so 40008 and 40009 come before
    // 40003. In every supported case the default is the first entry's code.
    const struct {
        bool camera;
        int type;
        int inputs;
        bool supported;
        const char* entries;
        int defaultCode;
    } cases[] = {
        {true, 112, 0, true, "1:10004 1:10005 2:40001 2:40002 2:40008 2:40009 2:40003 2:40004 2:40005 2:40006 2:40007",
         0x10004},
        {true, 33, 0, true, "1:10005 2:40001 2:40002 2:40008 2:40009 2:40003 2:40004 2:40005", 0x10005},
        {true, 49, 0, true, "1:10005 2:40001 2:40002 2:40008 2:40009 2:40003 2:40004 2:40005", 0x10005},
        {true, -1, 0, true, "1:10004 1:10005 2:40001 2:40002 2:40008 2:40009 2:40003 2:40004 2:40005 2:40006 2:40007",
         0x10004},
        {false, 0, 0, true, "0:10001 0:10002 0:10003 0:10004 0:10005", 0x10001},
        {false, 16, 0, true, "0:10004 0:10005 0:20004 0:20005", 0x10004},
        {false, 32, 0, true, "0:10004 0:10005", 0x10004},
        {false, 48, 0, true, "0:10004 0:10005", 0x10004},
        {false, 48, 2, true, "0:10004 0:10005 0:40003 0:40004", 0x10004},
        {false, 0, 2, true, "0:10001 0:10002 0:10003 0:10004 0:10005", 0x10001},
        {false, 99, 0, false, "", LinkageValues::kNoType},
        {false, 113, 0, false, "", LinkageValues::kNoType},
        {false, 64, 0, false, "", LinkageValues::kNoType},
    };
    // Type 48 with 2 inputs gains "0:40003 0:40004" over type 48 with none, while type 0 with 2
    // inputs is unchanged. The unsupported kinds 99, 113 and 64 give no entries and kNoType as
    // their default.
    for (const auto& c : cases) {
        const LinkageValues::TypeMenu menu =
            c.camera ? LinkageValues::CameraMenu(c.type) : LinkageValues::DeviceMenu(c.type, c.inputs);
        EXPECT_EQ(menu.supported, c.supported) << c.camera << " " << c.type;
        EXPECT_EQ(Entries(menu).toStdString(), c.entries) << c.camera << " " << c.type << " " << c.inputs;
        EXPECT_EQ(menu.defaultCode, c.defaultCode) << c.camera << " " << c.type;
    }
    // Among the values tried, only 0, 16, 32 and 48 are device menu kinds. The camera types 33, 49
    // and 112, the camera fallback -1 and the unsupported 64 and 99 are not.
    for (int type : {0, 16, 32, 48}) {
        EXPECT_TRUE(LinkageValues::IsDeviceMenuKind(type)) << type;
    }
    for (int type : {-1, 33, 49, 64, 99, 112}) {
        EXPECT_FALSE(LinkageValues::IsDeviceMenuKind(type)) << type;
    }
}

TEST(LinkageValues, ReachableStatesAndOfferedDevices)
{
    const struct {
        int state;
        bool reachable;
    } states[] = {{0, true}, {2014, true}, {2004, false}, {1, false}, {-1, false}, {5000, false}};
    for (const auto& s : states) {
        EXPECT_EQ(LinkageValues::IsReachable(s.state), s.reachable) << s.state;
    }
    const struct {
        CDeviceBean device;
        QList<int> excluded;
        bool offered;
    } cases[] = {
        {Device(4, 112, 0), {}, true},    {Device(4, 49, 2014), {}, true}, {Device(4, 112, 2004), {}, false},
        {Device(4, 99, 0), {}, false},    {Device(4, 113, 0), {}, false},  {Device(4, 48, 0), {3, 4}, false},
        {Device(5, 48, 0), {3, 4}, true}, {Device(5, 0, 1), {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkageValues::IsOffered(c.device, c.excluded), c.offered)
            << c.device.m_nDevId << " " << c.device.m_nDevType << " " << c.device.m_nState;
    }
    // 99 and 113, which IsOffered refuses above, are also not listed camera kinds, while 49 is.
    EXPECT_FALSE(LinkageValues::IsListedCameraKind(99));
    EXPECT_FALSE(LinkageValues::IsListedCameraKind(113));
    EXPECT_TRUE(LinkageValues::IsListedCameraKind(49));
}

TEST(LinkageValues, ChosenIdsMergeToDistinctDevicesCamerasFirst)
{
    // Camera ids carry a group in the upper 32 bits. Merging keeps the lower value, so group3|7
    // and group5|7 both become 7. Camera ids come first and then the device ids, keeping only
    // first occurrences: {7, 7, 9} then {12, 7, 9, 12} yields 7, 9, 12.
    const unsigned long long group3 = 3ULL << 32;
    const unsigned long long group5 = 5ULL << 32;
    EXPECT_EQ(LinkageValues::MergeIds({group3 | 7, group5 | 7, group3 | 9}, {12, 7, 9, 12}), (QList<int>{7, 9, 12}));
    // With no cameras the device ids pass through in their own order, not sorted.
    EXPECT_EQ(LinkageValues::MergeIds({}, {12, 4}), (QList<int>{12, 4}));
    EXPECT_TRUE(LinkageValues::MergeIds({}, {}).isEmpty());
}

TEST(LinkageValues, NumberAndNameTexts)
{
    EXPECT_EQ(LinkageValues::FormatNumberName(QStringLiteral("5"), QStringLiteral("Gate")), QStringLiteral("5[Gate]"));
    const struct {
        const char* text;
        bool split;
        const char* number;
        const char* name;
    } cases[] = {
        {"5[Gate]", true, "5", "Gate"}, {"7[Hall [B]]", true, "7", "Hall [B]"},
        {"8[a]b]", true, "8", "a]b"},   {"9[open", true, "9", "open"},
        {" ", false, "", ""},
    };
    for (const auto& c : cases) {
        QString number;
        QString name;
        EXPECT_EQ(LinkageValues::ParseNumberName(QString::fromUtf8(c.text), number, name), c.split) << c.text;
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.text;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
    }
    // Each choice pairs a text with seconds. The first is a blank text with -1, followed by fixed
    // durations from 10 to 3600 seconds.
    const auto choices = LinkageValues::DurationChoices();
    QList<int> seconds;
    for (const auto& choice : choices) {
        seconds << choice.second;
    }
    EXPECT_EQ(seconds, (QList<int>{-1, 10, 30, 60, 300, 900, 1800, 3600}));
    EXPECT_EQ(choices.first().first, QStringLiteral(" "));
    // A value outside the choices, here 45, still yields a seconds text.
    EXPECT_EQ(LinkageValues::DurationText(45), QStringLiteral("45 Second(s)"));
}

TEST(LinkageValues, RowsBecomeAConfigurationAndRowsWithoutActionCount)
{
    // The duration lands in m_nLiveWnd of the camera's entry.
    LinkageValues::Row live = Row(12);
    live.duration = 45;
    LinkageValues::Row preset = Row(14);
    preset.presetNumber = 7;
    preset.presetName = "Hall [B]";
    LinkageValues::Row recorder = Row(15);
    recorder.hasPresetBox = false;
    recorder.presetNumber = 3;  // no box on a recorder: never collected
    recorder.outputNumber = 1;
    recorder.outputName = "Siren";
    // A default row carries no action, so with the third argument false Collect leaves it out:
    // four rows give three entries keyed by camera id.
    LinkageValues::Row empty = Row(16);
    LinkageValues::Row noneChosen = Row(17);
    noneChosen.duration = 0;  // a box without current item: an action nobody chose

    CAlarmLinkActCfg config;
    // -1 marks that no failing index has been reported yet.
    int failed = -1;
    ASSERT_TRUE(LinkageValues::Collect(1, {live, preset, recorder, empty}, false, config, failed));
    EXPECT_EQ(config.m_nMail, 1);
    ASSERT_EQ(config.m_oLinkActMap.size(), 3U);
    EXPECT_EQ(config.m_oLinkActMap.at(12).m_nLiveWnd, 45);
    EXPECT_EQ(config.m_oLinkActMap.at(12).m_nLinkDevId, 12);
    EXPECT_EQ(config.m_oLinkActMap.at(14).m_nPresetId, 7);
    EXPECT_EQ(config.m_oLinkActMap.at(14).m_strPresetName, "Hall [B]");
    // The recorder's preset 3 is not collected, and the entry holds -1 instead.
    EXPECT_EQ(config.m_oLinkActMap.at(15).m_nPresetId, -1);
    EXPECT_EQ(config.m_oLinkActMap.at(15).m_nAlarmOutId, 1);
    EXPECT_EQ(config.m_oLinkActMap.at(15).m_strAlarmOutName, "Siren");

    // With the third argument true, the same action-less row makes Collect fail and report its
    // position in the list, 1 here.
    EXPECT_FALSE(LinkageValues::Collect(0, {live, empty, preset}, true, config, failed));
    EXPECT_EQ(failed, 1);
    // A duration of 0 counts as an action, while a default row does not.
    EXPECT_TRUE(LinkageValues::HasAction(noneChosen));
    EXPECT_FALSE(LinkageValues::HasAction(empty));

    // The first row of a camera wins.
    LinkageValues::Row again = Row(12);
    again.record = true;
    // config still holds entries from the first call, so a size of 1 shows Collect replaces the
    // map rather than adding to it. The later row's record flag is ignored.
    ASSERT_TRUE(LinkageValues::Collect(0, {live, again}, true, config, failed));
    ASSERT_EQ(config.m_oLinkActMap.size(), 1U);
    EXPECT_EQ(config.m_oLinkActMap.at(12).m_nRecord, 0);
}

TEST(AlarmInputValues, RecordsReadBackAndInputsMatchById)
{
    AlarmInputConfig config;
    config.enable = 1;
    config.reserved = 77;
    config.status = 2;
    config.name = "Back door";
    config.id = "ID-7";
    config.inputId = 7;
    // Encoding then decoding reproduces every field, including reserved and status.
    EXPECT_EQ(AlarmInputValues::Decode(AlarmInputValues::Encode(config)), config);

    // A text longer than its field is cut at a whole character; an unterminated field ends with it.
    config.name = std::string(46, 'a') + "\xC3\xA9\xC3\xA9";
    // The name is 46 ASCII bytes followed by two two-byte characters. The cut drops both
    // characters whole rather than keep a partial byte sequence.
    const AlarmInputConfig cut = AlarmInputValues::Decode(AlarmInputValues::Encode(config));
    EXPECT_EQ(cut.name, std::string(46, 'a') + "");
    tagWux_AlarmInputParam raw;
    // Every byte of the field is 'x' with no terminator, so the decoded name runs to exactly
    // kTextSize characters.
    std::memset(raw.byData, 'x', sizeof raw.byData);
    EXPECT_EQ(AlarmInputValues::Decode(raw).name.size(), static_cast<size_t>(AlarmInputValues::kTextSize));

    std::list<AlarmInputConfig> loaded;
    // The ids include 0 and skip 3 to 6, so the lookup must match by inputId rather than by
    // position in the list.
    for (int id : {0, 1, 2, 7}) {
        AlarmInputConfig entry;
        entry.inputId = id;
        entry.name = "in" + std::to_string(id);
        loaded.push_back(entry);
    }
    for (int id : {0, 1, 2, 7}) {
        const AlarmInputConfig* found = AlarmInputValues::Find(loaded, id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->name, "in" + std::to_string(id));
    }
    EXPECT_EQ(AlarmInputValues::Find(loaded, 3), nullptr);
    // Inputs are numbered from 1 in their text, so id 0 reads "Alarm Input 1".
    EXPECT_EQ(AlarmInputValues::InputText(0), QStringLiteral("Alarm Input 1"));
    EXPECT_EQ(AlarmInputValues::InputText(7), QStringLiteral("Alarm Input 8"));
}
