// Alarms at the facade: the linkage of an alarm source between its per-camera view and its stored
// rows, the linkage copy as a batch task, alarm records with their acknowledgement, the manual
// alarm, and the rights 800 and 801.

#include "common/common_pooljob.h"
#include "test_facade_copy_env.h"

#include "mc/alarm/mc_alarmrcdmanager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every linkage here is written and read under this alarm type and input; the mail-flag test
// changes each of them in turn to show which one the flag is keyed by.
constexpr int kType = 1;
constexpr const char* kInput = "Input 1";
// The records of the test; the recorder may add its own.
constexpr const char* kSource = "paged";
// Matches only the rows AddRecords writes, as each carries kSource as its source, so the count of
// 3 below is not thrown off by records the recorder adds on its own.
constexpr const char* kOwnRecords = "fl_alarm_src = 'paged'";

// Built on the copy fixture so the batch copy's events (m_oCopies) and the waits for its end are
// at hand.
class AlarmFacadeTest : public CopyFacadeTest
{
protected:
    // Counts every row of the named table; the name is pasted into the SQL as it stands, so only
    // the fixed table names of this file are passed.
    static int Rows(const char* table) { return QueryInt(std::string("SELECT COUNT(*) FROM ") + table); }

    // Reads the linkage of a device, type and input and expects success. m_nMail starts at 9, a
    // value no case expects, so a result of 0 or 1 shows that AlarmGetLink wrote the flag rather
    // than leaving the preset.
    static CAlarmLinkActCfg Read(int devId, int type = kType, const char* input = kInput)
    {
        CAlarmLinkActCfg cfg;
        cfg.m_nMail = 9;
        EXPECT_EQ(CServiceManager::GetInstance()->AlarmGetLink(devId, type, input, cfg), 0);
        return cfg;
    }

    // Alarm records from oldest to newest; their ids.
    static std::vector<int> AddRecords(int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            CAlarmBean record;
            record.m_strSource = kSource;
            record.m_nAlarmType = kType;
            record.m_nAlarmLevel = 1;
            // Record i gets a day of '0' followed by i+1, so record 0 is the oldest and the last
            // one the newest, which the newest-first paging checks rely on; only counts up to 9
            // keep the day two digits long.
            record.m_strTime = "2024-03-0" + std::to_string(i + 1) + " 10:00:00";
            EXPECT_EQ(CAlarmRcdManager::AddAlarmRcd(record), 0);
            // The id is read back from the record after the add; the paging and acknowledgement
            // checks find records by these ids.
            ids.push_back(record.m_nAlarmId);
        }
        return ids;
    }
};

// Walks one growing cfg through six writes. After each, the read must equal cfg as adjusted by the
// step's expectRead, and the four link tables and the header table tbl_alarmlink must hold the
// listed row counts. The mask is the header's fl_link_type: 15 with all four kinds set, 14 once
// recording is off, so recording is the bit of value 1.
TEST_F(AlarmFacadeTest, LinkageMapsToRowsAndBack)
{
    // Never configured: empty, with the pair's mail flag.
    CAlarmLinkActCfg read = Read(kFacadeRec);
    // Read starts m_nMail at 9, so 0 here shows that an unconfigured pair is answered with the
    // flag cleared as well as no entries.
    EXPECT_TRUE(read.m_oLinkActMap.empty());
    EXPECT_EQ(read.m_nMail, 0);

    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 0;
    // Each step edits cfg through GetLinkAct with a second argument of 1; cfg is never reset, so
    // every step starts from all earlier steps' settings.
    const auto edit = [&cfg](int camera) { return cfg.GetLinkAct(camera, 1); };
    const struct {
        const char* step;
        std::function<void()> change;
        std::function<void(CAlarmLinkActCfg&)> expectRead;  // from what was written
        // Expected row counts of tbl_linkstore, tbl_linklive, tbl_linkpreset and tbl_linkswitch
        // after the step, and the header's fl_link_type, where 0 means the header row must be
        // gone.
        int store, live, preset, alarmOut, mask;
    } steps[] = {
        {"add",
         [&] {
             edit(kFacadeCam1)->m_nRecord = 1;
             edit(kFacadeCam1)->m_nLiveWnd = 1;
             edit(kFacadeCam2)->m_nPresetId = 3;
             edit(kFacadeCam2)->m_strPresetName = "Gate";
             edit(kFacadeCam2)->m_nAlarmOutId = 2;
             edit(kFacadeCam2)->m_strAlarmOutName = "Siren";
             edit(kFacadeCam3)->m_nTvwall = 1;  // not stored
         },
         [](CAlarmLinkActCfg& expected) { expected.m_oLinkActMap.erase(kFacadeCam3); }, 1, 1, 1, 1, 15},
        {"window", [&] { edit(kFacadeCam1)->m_nLiveWnd = 2; },
         [](CAlarmLinkActCfg& expected) { expected.m_oLinkActMap.erase(kFacadeCam3); }, 1, 1, 1, 1, 15},
        {"preset name alone", [&] { edit(kFacadeCam2)->m_strPresetName = "Renamed"; },
         [](CAlarmLinkActCfg& expected) {
             // Renaming a preset without changing its number leaves the stored name, so the read
             // still gives 'Gate' for camera 2 while cfg holds 'Renamed'.
             expected.m_oLinkActMap.erase(kFacadeCam3);
             expected.GetLinkAct(kFacadeCam2, 0)->m_strPresetName = "Gate";
         },
         1, 1, 1, 1, 15},
        {"preset number",
         [&] {
             // A new preset number takes its name with it: the read shows 4 and 'Door', yet the
             // preset row keeps the id it got in the first step.
             edit(kFacadeCam2)->m_nPresetId = 4;
             edit(kFacadeCam2)->m_strPresetName = "Door";
         },
         [](CAlarmLinkActCfg& expected) { expected.m_oLinkActMap.erase(kFacadeCam3); }, 1, 1, 1, 1, 15},
        {"record off",
         [&] {
             edit(kFacadeCam1)->m_nRecord = 0;
             // Camera 3 leaves cfg here, so from this step on cfg itself is the expectation and
             // expectRead does nothing.
             cfg.m_oLinkActMap.erase(kFacadeCam3);
         },
         [](CAlarmLinkActCfg&) {}, 0, 1, 1, 1, 14},
        {"all off", [&] { cfg.m_oLinkActMap.clear(); }, [](CAlarmLinkActCfg&) {}, 0, 0, 0, 0, 0},
    };
    // -1 marks that no row ids have been captured yet; the first step that reaches the id checks
    // stores the ids of its live and preset rows.
    const int liveRow = -1;
    int firstLiveRow = liveRow;
    int firstPresetRow = -1;
    for (const auto& s : steps) {
        s.change();
        // A copy is written, so whatever the write does with its argument leaves cfg, the base of
        // the expectation and of the next step, as the steps built it.
        CAlarmLinkActCfg written = cfg;
        ASSERT_EQ(Service()->AlarmSetLink(kFacadeRec, kType, kInput, written), 0) << s.step;
        CAlarmLinkActCfg expected = cfg;
        s.expectRead(expected);
        EXPECT_EQ(Read(kFacadeRec), expected) << s.step;
        EXPECT_EQ(Rows("tbl_linkstore"), s.store) << s.step;
        EXPECT_EQ(Rows("tbl_linklive"), s.live) << s.step;
        EXPECT_EQ(Rows("tbl_linkpreset"), s.preset) << s.step;
        EXPECT_EQ(Rows("tbl_linkswitch"), s.alarmOut) << s.step;
        // With no link left the header row must go too; the id checks are skipped, as there are no
        // live or preset rows to read.
        if (s.mask == 0) {
            EXPECT_EQ(Rows("tbl_alarmlink"), 0) << s.step;
            continue;
        }
        EXPECT_EQ(QueryInt("SELECT fl_link_type FROM tbl_alarmlink"), s.mask) << s.step;
        // Changed values change their rows in place.
        const int live = QueryInt("SELECT fl_linklive_id FROM tbl_linklive");
        const int preset = QueryInt("SELECT fl_linkpreset_id FROM tbl_linkpreset");
        // Only 'add' captures ids; every later step with rows must show the same live and preset
        // row ids, 'preset number' included, whose values all changed.
        if (firstLiveRow == liveRow) {
            firstLiveRow = live;
            firstPresetRow = preset;
        }
        EXPECT_EQ(live, firstLiveRow) << s.step;
        EXPECT_EQ(preset, firstPresetRow) << s.step;
        // cfg takes the stored name so that later steps, whose expectation is a copy of cfg,
        // compare equal to what is read.
        if (std::string(s.step) == "preset name alone") {
            // The name of the stored preset, wherever the entry came from.
            cfg.GetLinkAct(kFacadeCam2, 0)->m_strPresetName = "Gate";
        }
    }
}

// Writes the flag 1 through one device, type and input, then reads four combinations: another
// input of the same device and type sees 1, another type or another device sees 0; writing 0
// through the input 'Door' then clears it for kInput too, so device and type alone key the flag.
TEST_F(AlarmFacadeTest, TheMailFlagBelongsToDeviceAndAlarmType)
{
    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 1;
    ASSERT_EQ(Service()->AlarmSetLink(kFacadeRec, kType, kInput, cfg), 0);
    const struct {
        int devId;
        int type;
        const char* input;
        int mail;
    } cases[] = {{kFacadeRec, kType, kInput, 1},
                 {kFacadeRec, kType, "Door", 1},
                 {kFacadeRec, 2, kInput, 0},
                 {kFacadeCam1, kType, kInput, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.devId, c.type, c.input).m_nMail, c.mail) << c.devId << "/" << c.type << "/" << c.input;
    }
    cfg.m_nMail = 0;
    ASSERT_EQ(Service()->AlarmSetLink(kFacadeRec, kType, "Door", cfg), 0);
    EXPECT_EQ(Read(kFacadeRec).m_nMail, 0);
}

TEST_F(AlarmFacadeTest, ARefusedRowStoresNothingAndIsReported)
{
    // A trigger aborts every insert into tbl_linkpreset, so the write fails; the checks after it
    // show that nothing of the write stays, neither link rows nor the header nor the mail flag.
    ASSERT_EQ(Exec("CREATE TRIGGER refuse_preset BEFORE INSERT ON tbl_linkpreset "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              0);
    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 1;
    cfg.GetLinkAct(kFacadeCam1, 1)->m_nRecord = 1;
    cfg.GetLinkAct(kFacadeCam2, 1)->m_nPresetId = 3;
    EXPECT_NE(Service()->AlarmSetLink(kFacadeRec, kType, kInput, cfg), 0);
    const CAlarmLinkActCfg read = Read(kFacadeRec);
    EXPECT_TRUE(read.m_oLinkActMap.empty());
    EXPECT_EQ(read.m_nMail, 0);
    EXPECT_EQ(Rows("tbl_linkstore"), 0);
    EXPECT_EQ(Rows("tbl_alarmlink"), 0);
}

// Copies one linkage to three devices as a batch task and checks the events in order: a start
// (kind 4) with task id 0 and the target list, one report (kind 5) per target with its result, and
// an end (kind 7) whose objectId and p1 are 2 and 1, against two targets written and one refused.
TEST_F(AlarmFacadeTest, CopyReportsEachDeviceThenTheCounts)
{
    // The last target's header row is refused.
    ASSERT_EQ(Exec("CREATE TRIGGER refuse_12 BEFORE INSERT ON tbl_alarmlink WHEN NEW.fl_dev_id = 12 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              0);
    std::list<int> targets{kFacadeRec, kFacadeCam1, kFacadeCam2};
    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 0;
    cfg.GetLinkAct(kFacadeCam4, 1)->m_nLiveWnd = 3;
    ASSERT_EQ(Service()->CopyAlarmCfg(targets, kType, kInput, cfg), 0);
    targets.clear();  // the copy holds its own list
    ASSERT_TRUE(WaitForEnds(1));

    const std::vector<CopyEvent> events = m_oCopies.Of(false);
    // Five events: the start, three reports and the end.
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(events[0].kind, 4);
    EXPECT_EQ(events[0].objectId, 0);
    EXPECT_EQ(events[0].devices, (std::vector<int>{kFacadeRec, kFacadeCam1, kFacadeCam2}));
    const int devices[] = {kFacadeRec, kFacadeCam1, kFacadeCam2};
    for (int i = 0; i < 3; ++i) {
        const CopyEvent& report = events[static_cast<size_t>(i) + 1];
        EXPECT_EQ(report.kind, 5);
        EXPECT_EQ(report.objectId, 0);
        EXPECT_EQ(report.taskId, 0);
        EXPECT_EQ(report.target, static_cast<unsigned long long>(devices[i]));
        EXPECT_EQ(report.result == 0, i < 2) << devices[i];
        // The refused target keeps no linkage at all, the two others the single entry for camera
        // 4.
        EXPECT_EQ(Read(devices[i]).m_oLinkActMap.size(), i < 2 ? 1U : 0U) << devices[i];
    }
    EXPECT_EQ(events[4].kind, 7);
    EXPECT_EQ(events[4].objectId, 2);
    EXPECT_EQ(events[4].p1, 1);
    EXPECT_EQ(events[4].idTakenAtEnd, 1);  // its own id still taken while the end is told

    // An empty copy tells its start and its end.
    std::list<int> none;
    ASSERT_EQ(Service()->CopyAlarmCfg(none, kType, kInput, cfg), 0);
    ASSERT_TRUE(WaitForEnds(2));
    const std::vector<CopyEvent> empty = m_oCopies.Of(false);
    // The earlier five plus this copy's start and end; a copy of no targets ends with both counts
    // at 0.
    ASSERT_EQ(empty.size(), 7U);
    EXPECT_EQ(empty[5].kind, 4);
    EXPECT_EQ(empty[5].objectId, 0);  // the first copy's id came back
    EXPECT_TRUE(empty[5].devices.empty());
    EXPECT_EQ(empty[6].kind, 7);
    EXPECT_EQ(empty[6].objectId, 0);
    EXPECT_EQ(empty[6].p1, 0);

    // A full pool: nothing sent, nothing started.
    unsigned int id = 0;
    // 1024 ids fill the pool, as both copies gave theirs back; a further copy then answers 8 and
    // sends no event, leaving the seven from before.
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    }
    std::list<int> one{kFacadeCam3};
    EXPECT_EQ(Service()->CopyAlarmCfg(one, kType, kInput, cfg), 8);
    EXPECT_EQ(m_oCopies.Events().size(), 7U);
}

TEST_F(AlarmFacadeTest, RecordsArePagedAndAcknowledged)
{
    const std::vector<int> ids = AddRecords(3);
    unsigned int count = 0;
    // The condition selects this test's three records; the AlarmGetElement calls after it page
    // through the result of this query.
    ASSERT_EQ(Service()->AlarmQueryElement(kOwnRecords, &count), 0);
    EXPECT_EQ(count, 3U);
    std::list<CAlarmBean> rows;
    // With both arguments 0 every row comes back, newest first, so the front is ids[2], the record
    // with the latest time.
    ASSERT_EQ(Service()->AlarmGetElement(0, 0, rows), 0);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows.front().m_nAlarmId, ids[2]);  // newest first
    // Asking with 1 and 1 gives a single row, the second of the newest-first order: ids[1].
    ASSERT_EQ(Service()->AlarmGetElement(1, 1, rows), 0);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().m_nAlarmId, ids[1]);

    // A condition may read the alarm records only.
    count = 77;
    // count was set to 77, so it shows that a refused condition, here one reading tbl_user, leaves
    // count as it was; the refused query then leaves no rows to page.
    EXPECT_NE(Service()->AlarmQueryElement("fl_alarm_id IN (SELECT fl_user_id FROM tbl_user)", &count), 0);
    EXPECT_EQ(count, 77U);
    rows.clear();
    EXPECT_NE(Service()->AlarmGetElement(0, 0, rows), 0);
    EXPECT_TRUE(rows.empty());

    std::list<CLinkRecBean> linked;
    // A record added directly has no linked records, and the call still succeeds.
    EXPECT_EQ(Service()->AlarmGetLinkRec(ids[0], linked), 0);
    EXPECT_TRUE(linked.empty());

    // Acknowledged in the session user's name, with right 801 only.
    std::list<int> first{ids[0]};
    // Right 800 alone is refused with 2026 and the record stays unacknowledged; right 801
    // acknowledges it.
    LogInOperator({{800, {}}});
    EXPECT_EQ(Service()->AlarmCheck(first, "seen"), 2026);
    EXPECT_EQ(QueryInt("SELECT fl_alarm_checked FROM tbl_alarm WHERE fl_alarm_id = " + std::to_string(ids[0])), 0);
    LogInOperator({{801, {}}});
    EXPECT_EQ(Service()->AlarmCheck(first, "seen"), 0);
    EXPECT_EQ(QueryInt("SELECT fl_alarm_checked FROM tbl_alarm WHERE fl_alarm_id = " + std::to_string(ids[0])), 1);
    EXPECT_EQ(QueryText("SELECT fl_alarm_checkuser FROM tbl_alarm WHERE fl_alarm_id = " + std::to_string(ids[0])),
              "operator");
}

TEST_F(AlarmFacadeTest, AManualAlarmEntersTheAlarmHandling)
{
    EXPECT_EQ(Service()->AlarmTriggerEmergency(kFacadeCam1), 0);
    // The manual alarm arrives as a trap; polling waits until one for camera 1 shows up with level
    // 0, stream handle 0 and a set time.
    ASSERT_TRUE(WaitUntil([this] {
        for (const CAlarmTrapBean& trap : m_oTraps.Traps()) {
            if (trap.m_nDevId == kFacadeCam1 && trap.m_nAlarmType == 0x40005 && trap.m_nAlarmLevel == 0 &&
                trap.m_llStreamHandle == 0 && !trap.m_strTime.empty()) {
                return true;
            }
        }
        return false;
    }));
    // A device id of -1 is dropped by the handling.
    EXPECT_EQ(Service()->AlarmTriggerEmergency(-1), 0);
}

// Each case logs in afresh at its level with its rights. At level 2 the keys grant right 800: a
// camera key of the device or the recorder's own id allows the write, a bare device id or another
// camera's key does not. At level 1 the keys exclude: excluding another camera allows, excluding
// every key of the target refuses. A copy with one refused target is refused whole.
TEST_F(AlarmFacadeTest, LinkageWritesNeedRight800OnACameraOfTheDevice)
{
    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 0;
    cfg.GetLinkAct(kFacadeCam2, 1)->m_nRecord = 1;
    const unsigned long long deviceAlone = static_cast<unsigned long long>(kFacadeCam1);
    const std::vector<unsigned long long> cam1 = KeysOf(kFacadeCam1);
    const std::vector<unsigned long long> cam3 = KeysOf(kFacadeCam3);
    const struct {
        const char* name;
        int level;
        std::map<int, std::vector<unsigned long long>> rights;
        std::function<int()> call;
        int result;
    } cases[] = {
        {"membership",
         2,
         {{800, {CamKey(kFacadeCam1)}}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         0},
        {"bare id of a device in a group",
         2,
         {{800, {deviceAlone}}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         2026},
        {"recorder id",
         2,
         {{800, {static_cast<unsigned long long>(kFacadeRec)}}},
         [&] { return Service()->AlarmSetLink(kFacadeRec, kType, kInput, cfg); },
         0},
        {"other camera",
         2,
         {{800, {CamKey(kFacadeCam2)}}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         2026},
        {"other right",
         2,
         {{801, {}}, {900, {CamKey(kFacadeCam1)}}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         2026},
        {"copy, one target refused",
         2,
         {{800, {CamKey(kFacadeCam1)}}},
         [&] {
             std::list<int> targets{kFacadeCam1, kFacadeCam3};
             return Service()->CopyAlarmCfg(targets, kType, kInput, cfg);
         },
         2026},
        {"copy, every target",
         2,
         {{800, {CamKey(kFacadeCam1), CamKey(kFacadeCam3)}}},
         [&] {
             std::list<int> targets{kFacadeCam1, kFacadeCam3};
             return Service()->CopyAlarmCfg(targets, kType, kInput, cfg);
         },
         0},
        {"level 1, excluded from another camera",
         1,
         {{800, {CamKey(kFacadeCam2)}}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         0},
        {"level 1, excluded from every key of the device",
         1,
         {{800, cam1}},
         [&] { return Service()->AlarmSetLink(kFacadeCam1, kType, kInput, cfg); },
         2026},
        {"level 1, recorder excluded",
         1,
         {{800, {static_cast<unsigned long long>(kFacadeRec)}}},
         [&] { return Service()->AlarmSetLink(kFacadeRec, kType, kInput, cfg); },
         2026},
        {"level 1, copy, excluded from every key of one target",
         1,
         {{800, cam3}},
         [&] {
             std::list<int> targets{kFacadeCam1, kFacadeCam3};
             return Service()->CopyAlarmCfg(targets, kType, kInput, cfg);
         },
         2026},
    };
    for (const auto& c : cases) {
        // Emptying the store and header rows makes the row check below see only this case's write.
        ASSERT_EQ(Exec("DELETE FROM tbl_linkstore"), 0);
        ASSERT_EQ(Exec("DELETE FROM tbl_alarmlink"), 0);
        LogInAtLevel(c.level, c.rights);
        EXPECT_EQ(c.call(), c.result) << c.name;
        // Copies run on the global thread pool, so their rows appear only after it is idle.
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
        // Rows exist exactly when the call succeeded, so a refused copy writes nothing, not even
        // to its allowed target.
        EXPECT_EQ(Rows("tbl_linkstore") != 0, c.result == 0) << c.name;
    }
    // Only the allowed copy started.
    size_t starts = 0;
    // Only 'copy, every target' may send a start event; a refused copy starts no task.
    for (const CopyEvent& event : m_oCopies.Events()) {
        starts += event.kind == 4 ? 1 : 0;
    }
    EXPECT_EQ(starts, 1U);

    // Reading stays open.
    LogInOperator({});
    // With no rights at all the linkage can still be read.
    CAlarmLinkActCfg read;
    EXPECT_EQ(Service()->AlarmGetLink(kFacadeCam1, kType, kInput, read), 0);
}

}  // namespace
