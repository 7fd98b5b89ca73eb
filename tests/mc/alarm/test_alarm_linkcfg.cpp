// The link configuration of alarm sources: headers and kind masks following the entries' change
// states, the unnamed alarm input, and all-or-nothing saves.

#include "mc/alarm/mc_alarmlinkmanager.h"
#include "mc/device/test_device_manager_env.h"
#include "records/api_data_alarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both ids are stored device rows; kLinked is the device the actions act on.
constexpr int kSource = 1;  // "dev1"
constexpr int kLinked = 2;  // "dev2"
constexpr int kMotion = 0x40001;
constexpr int kInput = 0x40003;

// Every entry starts in STATE_ADD so the next save inserts it.
template <class Bean>
Bean Added(int devId)
{
    Bean link;
    link.m_nLinkDevId = devId;
    link.m_nState = CLinkActBean::STATE_ADD;
    return link;
}

// Used to mark every entry of one kind deleted, for example to remove a kind entirely.
template <class Bean>
void MarkAll(std::list<Bean>& list, int state)
{
    for (Bean& link : list) {
        link.m_nState = state;
    }
}

}  // namespace

class AlarmLinkCfgTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        for (const int id : {kSource, kLinked}) {
            // Both devices are inserted as stored rows only.
            ASSERT_EQ(InsertRow(MakeDevice(id, 5, kDevAbsentAddress)), 0);
        }
        Manager();
    }

    // "name:mask" of the source's headers in id order, then the row counts of the four tables
    // and the mail table.
    static std::string State()
    {
        std::string out;
        IConnection* connection = CDbDriverManager::GetConnection();
        {
            CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_inputswitch_name, fl_link_type "
                                                                            "FROM tbl_alarmlink ORDER BY fl_link_id"));
            CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
            while (rows && rows->Next() != 0) {
                out += std::string(rows->GetString(0)) + ":" + rows->GetString(1) + " ";
            }
        }
        out += "|";
        for (const char* table :
             {"tbl_linkstore", "tbl_linkpreset", "tbl_linklive", "tbl_linkswitch", "tbl_linkmail"}) {
            out += " " + QueryText(std::string("SELECT COUNT(*) FROM ") + table);
        }
        return out;
    }

    // Loads the source, lets edit change the loaded configuration, and saves it.
    static int Edit(int type, const std::string& input, const std::function<void(CAlarmLinkCfg&)>& edit)
    {
        CAlarmLinkManager links(kSource);
        CAlarmLinkCfg cfg;
        EXPECT_EQ(links.SetAlarmType(type, input), 0);
        EXPECT_EQ(links.GetAlarmLinkCfg(cfg), 0);
        edit(cfg);
        return links.SetAlarmLinkCfg(cfg);
    }

    static CAlarmLinkCfg Load(int type, const std::string& input)
    {
        CAlarmLinkManager links(kSource);
        CAlarmLinkCfg cfg;
        EXPECT_EQ(links.SetAlarmType(type, input), 0);
        EXPECT_EQ(links.GetAlarmLinkCfg(cfg), 0);
        return cfg;
    }
};

TEST_F(AlarmLinkCfgTest, KindMaskFollowsTheEntriesStepByStep)
{
    struct Step {
        const char* what;
        std::function<void(CAlarmLinkCfg&)> edit;
        const char* state;  // headers | store preset live switch mail
    };
    // The masks give store 1, preset 2, live 4 and switch 8: store alone is 1, adding preset makes
    // 3, dropping store leaves 2, and adding live and switch makes 14. Mail never enters the mask.
    const std::vector<Step> steps = {
        {"the first kind creates the header",
         [](CAlarmLinkCfg& c) { c.m_oStoreList.push_back(Added<CLinkStoreBean>(kLinked)); }, ":1 | 1 0 0 0 0"},
        {"a second kind adds its bit",
         [](CAlarmLinkCfg& c) {
             CLinkPresetBean preset = Added<CLinkPresetBean>(kLinked);
             preset.m_nPresetId = 4;
             c.m_oPresetList.push_back(preset);
         },
         ":3 | 1 1 0 0 0"},
        {"an empty list and loaded entries change nothing", [](CAlarmLinkCfg& c) { c.m_oLiveList.clear(); },
         ":3 | 1 1 0 0 0"},
        {"the mail flag is its own table", [](CAlarmLinkCfg& c) { c.m_nMail = 1; }, ":3 | 1 1 0 0 1"},
        {"a second entry of a kind keeps the bit",
         [](CAlarmLinkCfg& c) { c.m_oStoreList.push_back(Added<CLinkStoreBean>(kSource)); }, ":3 | 2 1 0 0 1"},
        {"one of two entries goes, the bit stays",
         [](CAlarmLinkCfg& c) { c.m_oStoreList.front().m_nState = CLinkActBean::STATE_DELETE; }, ":3 | 1 1 0 0 1"},
        {"the last entry takes the bit", [](CAlarmLinkCfg& c) { MarkAll(c.m_oStoreList, CLinkActBean::STATE_DELETE); },
         ":2 | 0 1 0 0 1"},
        {"two kinds at once",
         [](CAlarmLinkCfg& c) {
             c.m_oLiveList.push_back(Added<CLinkLiveBean>(kLinked));
             CLinkSwitchBean out = Added<CLinkSwitchBean>(kLinked);
             out.m_strSwitchName = "D1_Siren";
             c.m_oSwitchList.push_back(out);
         },
         ":14 | 0 1 1 1 1"},
        {"a modified entry keeps its row",
         [](CAlarmLinkCfg& c) {
             c.m_oPresetList.front().m_nPresetId = 7;
             c.m_oPresetList.front().m_nState = CLinkActBean::STATE_MODIFY;
         },
         ":14 | 0 1 1 1 1"},
        {"the last bit takes the header, mail off",
         [](CAlarmLinkCfg& c) {
             MarkAll(c.m_oPresetList, CLinkActBean::STATE_DELETE);
             MarkAll(c.m_oLiveList, CLinkActBean::STATE_DELETE);
             MarkAll(c.m_oSwitchList, CLinkActBean::STATE_DELETE);
             c.m_nMail = 0;
         },
         "| 0 0 0 0 0"},
    };
    // Each step loads what the previous step saved, so the order of the steps matters.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(Edit(kMotion, "", step.edit), 0);
        EXPECT_EQ(State(), step.state);
    }
}

TEST_F(AlarmLinkCfgTest, LoadedEntriesCarryTheirRowsAndTheMailIsSharedByInputNames)
{
    // A named input of the alarm-input type with a named preset, a store link and mail.
    ASSERT_EQ(Edit(kInput, "Gate",
                   [](CAlarmLinkCfg& c) {
                       CLinkPresetBean preset = Added<CLinkPresetBean>(kLinked);
                       preset.m_nPresetId = 3;
                       preset.m_strPresetName = "door";
                       c.m_oPresetList.push_back(preset);
                       c.m_oStoreList.push_back(Added<CLinkStoreBean>(kLinked));
                       c.m_nMail = 1;
                   }),
              0);
    const CAlarmLinkCfg gate = Load(kInput, "Gate");
    ASSERT_EQ(gate.m_oPresetList.size(), 1u);
    const CLinkPresetBean& preset = gate.m_oPresetList.front();
    // Loaded entries come back unchanged and carry the id of the header they hang under.
    EXPECT_EQ(preset.m_nState, CLinkActBean::STATE_UNCHANGED);
    EXPECT_EQ(preset.m_nPresetId, 3);
    EXPECT_EQ(preset.m_strPresetName, "door");
    EXPECT_EQ(preset.m_nLinkId, DeviceTest::QueryInt("SELECT fl_link_id FROM tbl_alarmlink"));
    EXPECT_EQ(gate.m_oStoreList.size(), 1u);
    EXPECT_EQ(gate.m_nMail, 1);

    // Another input of the same device and type: its own (empty) actions, the same mail flag.
    const CAlarmLinkCfg yard = Load(kInput, "Yard");
    EXPECT_TRUE(yard.m_oPresetList.empty());
    EXPECT_TRUE(yard.m_oStoreList.empty());
    // Mail follows device and type, not the input name: "Yard" sees Gate's flag, while motion
    // under "Gate" does not.
    EXPECT_EQ(yard.m_nMail, 1);
    EXPECT_EQ(Load(kMotion, "Gate").m_nMail, 0);
}

TEST_F(AlarmLinkCfgTest, UnnamedAlarmInputUsesTheFirstUsualInputNameAndKeepsIt)
{
    const auto header = [](const char* name, int mask) {
        // An ASSERT inside the lambda returns from the lambda only.
        ASSERT_EQ(DeviceTest::Exec("INSERT INTO tbl_alarmlink(fl_dev_id, fl_alarm_type, fl_link_type, "
                                   "fl_inputswitch_name) VALUES(1, " +
                                   std::to_string(kInput) + ", " + std::to_string(mask) + ", '" + name + "')"),
                  0);
        const int linkId = DeviceTest::QueryInt("SELECT MAX(fl_link_id) FROM tbl_alarmlink");
        // Each header gets one store row whose device id is the mask value, so every store entry
        // here acts on device 1.
        ASSERT_EQ(DeviceTest::Exec("INSERT INTO tbl_linkstore(fl_link_id, fl_dev_id) VALUES(" + std::to_string(linkId) +
                                   ", " + std::to_string(mask) + ")"),
                  0);
    };
    // The link ids follow insertion order, 1 to 3.
    header("AlarmInput_D0_1", 1);
    header("AlarmInput_17", 1);
    header("AlarmInput_2", 1);

    const CAlarmLinkCfg unnamed = Load(kInput, "");
    ASSERT_EQ(unnamed.m_oStoreList.size(), 1u);
    EXPECT_EQ(unnamed.m_oStoreList.front().m_nLinkDevId, 1);
    // The empty name resolves to link 3, "AlarmInput_2", and not to either earlier header.
    EXPECT_EQ(unnamed.m_oStoreList.front().m_nLinkId, 3);
    // A name outside the usual ones is found under its exact name only; other types look up
    // the empty name alone.
    EXPECT_EQ(Load(kInput, "AlarmInput_17").m_oStoreList.front().m_nLinkId, 2);
    EXPECT_TRUE(Load(kMotion, "").m_oStoreList.empty());

    // An edit under the empty name works on the header found, under its name.
    ASSERT_EQ(Edit(kInput, "", [](CAlarmLinkCfg& c) { c.m_oLiveList.push_back(Added<CLinkLiveBean>(kLinked)); }), 0);
    // Only AlarmInput_2 changes: mask 1+4=5, with one live row added.
    EXPECT_EQ(State(), "AlarmInput_D0_1:1 AlarmInput_17:1 AlarmInput_2:5 | 3 0 1 0 0");
    ASSERT_EQ(Edit(kInput, "", [](CAlarmLinkCfg& c) { MarkAll(c.m_oLiveList, CLinkActBean::STATE_DELETE); }), 0);
    // Removing the live link clears its bit, but the store link keeps the header.
    EXPECT_EQ(State(), "AlarmInput_D0_1:1 AlarmInput_17:1 AlarmInput_2:1 | 3 0 0 0 0");
}

TEST_F(AlarmLinkCfgTest, FailureMidwayLeavesEveryTableAsItWas)
{
    // One store link, saved before the fault is armed.
    ASSERT_EQ(Edit(kMotion, "", [](CAlarmLinkCfg& c) { c.m_oStoreList.push_back(Added<CLinkStoreBean>(kLinked)); }), 0);
    const std::string before = State();
    const std::string logBefore = QueryText("SELECT COUNT(*) FROM tbl_log");
    // Kept as text, so it can be joined into the query below.
    const std::string lastLogBefore = QueryText("SELECT IFNULL(MAX(fl_log_id), 0) FROM tbl_log");
    // Presets are written after recordings, outputs and live views.
    ASSERT_EQ(Exec("CREATE TEMP TRIGGER fail_preset BEFORE INSERT ON tbl_linkpreset "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);

    CAlarmLinkManager links(kSource);
    CAlarmLinkCfg cfg;
    ASSERT_EQ(links.SetAlarmType(kMotion, ""), 0);
    ASSERT_EQ(links.GetAlarmLinkCfg(cfg), 0);
    // The save mixes one delete, four adds and mail. The delete and the earlier inserts must all
    // be rolled back when the preset insert fails.
    MarkAll(cfg.m_oStoreList, CLinkActBean::STATE_DELETE);
    cfg.m_oSwitchList.push_back(Added<CLinkSwitchBean>(kLinked));
    cfg.m_oLiveList.push_back(Added<CLinkLiveBean>(kLinked));
    cfg.m_oPresetList.push_back(Added<CLinkPresetBean>(kLinked));
    cfg.m_nMail = 1;
    const int result = links.SetAlarmLinkCfg(cfg);
    EXPECT_NE(result, 0);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(QueryText("SELECT COUNT(*) FROM tbl_log"), logBefore);
    // The entries come back as they were given.
    EXPECT_EQ(cfg.m_oSwitchList.front().m_nLinkId, -1);
    // Ids given to entries during the failed save are put back to -1, so the same cfg can be saved
    // again.
    EXPECT_EQ(cfg.m_oSwitchList.front().m_nId, -1);

    // Without the fault the same save goes through.
    ASSERT_EQ(Exec("DROP TRIGGER fail_preset"), 0);
    // The retried save reuses the same cfg, which relies on the ids having been reset.
    EXPECT_EQ(links.SetAlarmLinkCfg(cfg), 0);
    // Store removed, preset 2 + live 4 + switch 8 = 14, and mail on.
    EXPECT_EQ(State(), ":14 | 0 1 1 1 1");
    // The retry logs every change once: the recording link's delete, the four adds.
    EXPECT_EQ(QueryText("SELECT group_concat(fl_log_str) FROM (SELECT fl_log_str FROM tbl_log WHERE fl_log_id > " +
                        lastLogBefore + " ORDER BY 1)"),
              "21,24,28,30,33");
}

TEST_F(AlarmLinkCfgTest, TvwallEntriesAreNeverStored)
{
    // The save of two tvwall entries reports success.
    ASSERT_EQ(Edit(kMotion, "",
                   [](CAlarmLinkCfg& c) {
                       c.m_oTvwallList.push_back(Added<CLinkTvwallBean>(kLinked));
                       c.m_oTvwallList.push_back(Added<CLinkTvwallBean>(kSource));
                   }),
              0);
    // No header and no rows are written.
    EXPECT_EQ(State(), "| 0 0 0 0 0");
    // Loading returns no tvwall entries either.
    EXPECT_TRUE(Load(kMotion, "").m_oTvwallList.empty());
}
