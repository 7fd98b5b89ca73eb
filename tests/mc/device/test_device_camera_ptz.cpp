// PTZ of channel cameras against the stand-in: commands with the camera's speed, presets and
// cruises there and back, the recorded track, the operation-log rows and the limits.

#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "test_device_camera_env.h"

#include <algorithm>

namespace {

// Adds readers for the checks: the operation-log rows the PTZ calls write, preset and cruise lists
// flattened to "id=name" strings, and the simulator's PTZ state of a channel of the "nvr" device.
class CameraPtzTest : public CameraTest
{
protected:
    // Operation-log rows of the PTZ module as "message:parameter:result", oldest first.
    static std::vector<std::string> PtzLogRows()
    {
        // Only rows whose type is 2 and module is 8 are read, ordered by fl_log_id, so a test
        // compares them to a whole vector in that order.
        std::vector<std::string> rows;
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(
            connection, connection->OpenStatement("SELECT fl_log_str, fl_log_param, fl_log_result FROM tbl_log "
                                                  "WHERE fl_log_type = 2 AND fl_log_module = 8 ORDER BY fl_log_id"));
        CDbRecordSetPtr set(statement.get(), statement->ExecuteQuery());
        // A null record set yields no rows, so a failed query shows up as a mismatched vector
        // rather than a crash.
        while (set && set->Next() != 0) {
            // Each row becomes "message:parameter:result"; for example message 61, parameter
            // "7[7]" and result 0 give "61:7[7]:0" in PresetsRoundTrip.
            rows.push_back(std::to_string(set->GetLong("fl_log_str")) + ":" + set->GetString("fl_log_param") + ":" +
                           std::to_string(set->GetLong("fl_log_result")));
        }
        return rows;
    }

    // Keeps the list's order, so the expected vectors also check the order the camera returns:
    // presets configured as 5, 2, 9 come back as 2, 5, 9.
    static std::vector<std::string> Names(const std::list<CResourceBean>& list)
    {
        std::vector<std::string> out;
        for (const CResourceBean& item : list) {
            out.push_back(std::to_string(item.m_nId) + "=" + item.m_strName);
        }
        return out;
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; on failure the
    // zeroed state is returned.
    static VSIM_PtzState PtzState(int channel)
    {
        VSIM_PtzState state{};
        EXPECT_EQ(VSIM_GetPtzState("nvr", channel, &state), 1);
        return state;
    }
};

TEST_F(CameraPtzTest, CommandsReachTheDeviceWithTheCamerasSpeed)
{
    struct Case {
        int speed;  // 0: the speed the camera starts with
        int command;
        const char* journal;
    };
    // The cases run in order on one camera, so a speed set in one case stays for the next: the
    // stop case still sends speed 9 from the zoom case.
    const Case cases[] = {
        {0, VODREL_PTZ_TILT_UP, "cmd=0x0402 speed=6 -> 1"},
        {3, VODREL_PTZ_PAN_LEFT, "cmd=0x0504 speed=3 -> 1"},
        {9, VODREL_PTZ_ZOOM_IN, "cmd=0x0302 speed=9 -> 1"},
        {9, VODREL_PTZ_STOP, "cmd=0x0901 speed=9 -> 1"},
    };
    CVodrelCamera* camera = LoggedInCamera(2);
    for (const Case& c : cases) {
        // Speed 0 skips the setter, so the first case sends the speed the camera starts with,
        // which the journal shows as 6.
        if (c.speed != 0) {
            camera->SetPtzSpeed(c.speed);
        }
        // Clearing before each command leaves only this command's line in the journal.
        VSIM_ClearJournal();
        // The third argument of a plain command is not used.
        EXPECT_EQ(camera->SendPtzCommand(c.command, 0, 1234), 0);
        EXPECT_NE(Journal().find(c.journal), std::string::npos) << Journal();
        EXPECT_EQ(PtzState(2).nLastCommand, c.command);
    }
    EXPECT_TRUE(PtzLogRows().empty()) << "plain commands write no operation-log row";
    // A speed the device refuses comes back as the converted PTZ error.
    camera->SetPtzSpeed(12);
    // The refused speed is set after the loop so it cannot affect the cases above.
    EXPECT_EQ(camera->SetPtzCommand(VODREL_PTZ_TILT_UP), 5069);
}

TEST_F(CameraPtzTest, PresetsRoundTrip)
{
    CVodrelCamera* camera = LoggedInCamera(2);
    std::list<CResourceBean> presets;
    ASSERT_EQ(camera->GetPtzPresetList(presets), 0);
    // The presets come back sorted by id.
    EXPECT_EQ(Names(presets), (std::vector<std::string>{"2=Two", "5=Five", "9=Nine"}));

    // The pseudo-command sets a preset named after its number; its third argument is not used.
    EXPECT_EQ(camera->SendPtzCommand(CVodrelCamera::kPtzSetPreset, 7, 99), 0);
    // SetPtzPreset keeps the name it is given, while the pseudo-command above named preset 7 "7";
    // both appear in the list in id order.
    EXPECT_EQ(camera->SetPtzPreset(CResourceBean(3, "Door")), 0);
    ASSERT_EQ(camera->GetPtzPresetList(presets), 0);
    EXPECT_EQ(Names(presets), (std::vector<std::string>{"2=Two", "3=Door", "5=Five", "7=7", "9=Nine"}));

    EXPECT_EQ(camera->SendPtzCommand(CVodrelCamera::kPtzGotoPreset, 5, 0), 0);
    EXPECT_EQ(PtzState(2).nLastPreset, 5);
    EXPECT_EQ(camera->SendPtzCommand(CVodrelCamera::kPtzDelPreset, 7, 0), 0);
    // The pseudo-command already removed 7, so this delete fails with 5066, and the failure still
    // writes a row.
    EXPECT_EQ(camera->DelPtzPreset(7), 5066) << "gone already";
    ASSERT_EQ(camera->GetPtzPresetList(presets), 0);
    // The five listed presets minus 7 leave four.
    EXPECT_EQ(presets.size(), 4u);
    // There is one row per set, goto and delete, in call order; only the set rows carry the name
    // in brackets, and the failed delete carries its error as the result.
    EXPECT_EQ(PtzLogRows(), (std::vector<std::string>{"61:7[7]:0", "61:3[Door]:0", "63:5:0", "62:7:0", "62:7:5066"}));

    // A PTZ channel without presets answers an empty list.
    CVodrelCamera* bare = LoggedInCamera(4, 11);
    // A stale entry checks that the call empties the output instead of appending to it.
    presets.assign(1, CResourceBean(1, "stale"));
    EXPECT_EQ(bare->GetPtzPresetList(presets), 0);
    EXPECT_TRUE(presets.empty());
}

TEST_F(CameraPtzTest, CruisesRoundTrip)
{
    CVodrelCamera* camera = LoggedInCamera(2);
    CCruiseBean probe;
    probe.m_nCruiseId = 3;
    // Before any listing the lookup of cruise 3 fails with 1; after GetPtzCruiseList the same
    // probe succeeds.
    EXPECT_EQ(camera->GetPtzCruise(probe), 1) << "nothing listed yet";

    std::list<CResourceBean> cruises;
    ASSERT_EQ(camera->GetPtzCruiseList(cruises), 0);
    // The listing puts an entry 0 with a blank name ahead of the configured cruises 1 and 3.
    EXPECT_EQ(Names(cruises), (std::vector<std::string>{"0= ", "1=One", "3=Three"}));
    ASSERT_EQ(camera->GetPtzCruise(probe), 0);
    EXPECT_EQ(probe.m_strName, "Three");
    ASSERT_EQ(probe.m_oTrackList.size(), 2u);
    // A point's preset lands in m_nAction and its dwell in m_nPause: cruise 3 is preset 2 (dwell
    // 5, speed 2), then preset 5.
    EXPECT_EQ(probe.m_oTrackList.front().m_nAction, 2);
    EXPECT_EQ(probe.m_oTrackList.front().m_nPause, 5);
    EXPECT_EQ(probe.m_oTrackList.front().m_nSpeed, 2);
    EXPECT_EQ(probe.m_oTrackList.back().m_nAction, 5);
    CCruiseBean missing;
    missing.m_nCruiseId = 42;
    missing.m_strName = "kept";
    // A failed lookup leaves the bean's fields as they were.
    EXPECT_EQ(camera->GetPtzCruise(missing), 1);
    EXPECT_EQ(missing.m_strName, "kept");

    // A new cruise: the modify fails and the add takes it, its name cut to 31 characters and its
    // route to the 32 points the device accepts.
    CCruiseBean route;
    route.m_nCruiseId = 6;
    route.m_strName = std::string(40, 'R');
    // Forty points cycle through presets 1 to 9 with pause 4; only the first 32 reach the device.
    for (int i = 0; i < 40; ++i) {
        route.m_oTrackList.emplace_back(1 + i % 9, 4, 0, 0);
    }
    VSIM_ClearJournal();
    EXPECT_EQ(camera->SetPtzCruise(route), 0);
    // Both journal lines carry 32 points; the first one returns 0 and the second returns 1.
    EXPECT_NE(Journal().find("cmd=1 id=6 points=32 -> 0"), std::string::npos) << Journal();
    EXPECT_NE(Journal().find("cmd=0 id=6 points=32 name=" + std::string(31, 'R') + " -> 1"), std::string::npos);
    cruises.clear();
    // Unlike GetPtzCruiseList, this listing has no blank entry 0.
    ASSERT_EQ(camera->GetPtzPresetCruiseList(cruises), 0);
    EXPECT_EQ(Names(cruises), (std::vector<std::string>{"1=One", "3=Three", "6=" + std::string(31, 'R')}));
    CCruiseBean reread;
    reread.m_nCruiseId = 6;
    ASSERT_EQ(camera->GetPtzCruise(reread), 0);
    EXPECT_EQ(reread.m_oTrackList.size(), 32u);

    // The second argument starts (1) or stops (0) the cruise; the pseudo-command that starts
    // cruise 1 replaces 3 as the running cruise, and stopping 1 leaves none running.
    EXPECT_EQ(camera->GotoPtzCruise(3, 1), 0);
    EXPECT_EQ(PtzState(2).nRunningCruise, 3);
    EXPECT_EQ(camera->SendPtzCommand(CVodrelCamera::kPtzStartCruise, 1, 0), 0);
    EXPECT_EQ(PtzState(2).nRunningCruise, 1);
    EXPECT_EQ(camera->GotoPtzCruise(1, 0), 0);
    EXPECT_EQ(PtzState(2).nRunningCruise, 0);
    // kTrackCruiseId sends the same start and stop to the recorded track; their rows show 100
    // where a cruise id would be.
    EXPECT_EQ(camera->GotoPtzCruise(CVodrelCamera::kTrackCruiseId, 1), 0);
    EXPECT_EQ(PtzState(2).nTrackRunning, 1);
    EXPECT_EQ(camera->GotoPtzCruise(CVodrelCamera::kTrackCruiseId, 0), 0);
    EXPECT_EQ(PtzState(2).nTrackRunning, 0);
    EXPECT_EQ(camera->DelPtzCruise(6), 0);
    // Cruise 6 is already gone, so the second delete fails with 5040.
    EXPECT_EQ(camera->DelPtzCruise(6), 5040);
    // The row of the added cruise keeps the full 40-character name, although the device got only
    // 31 characters.
    EXPECT_EQ(PtzLogRows(), (std::vector<std::string>{"66:6[" + std::string(40, 'R') + "]:0", "70:3:0", "70:1:0",
                                                      "71:1:0", "70:100:0", "71:100:0", "67:6:0", "67:6:5040"}));
}

TEST_F(CameraPtzTest, NamesAreCutAtACharacterBoundary)
{
    // The device's name fields hold 31 bytes: a longer name loses its last whole characters, never
    // part of one. "\xE4\xB8\xAD" is one three-byte character.
    const auto repeat = [](const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += part;
        }
        return out;
    };
    const std::string wide = "\xE4\xB8\xAD";
    struct Case {
        std::string name;
        std::string arrives;
    };
    // For example, twenty three-byte characters make 60 bytes; 30 bytes hold ten whole characters,
    // so the 31st byte stays empty.
    const Case cases[] = {
        {repeat(wide, 20), repeat(wide, 10)},               // 60 bytes: 10 characters fit in 30
        {"a" + repeat(wide, 20), "a" + repeat(wide, 10)},   // 1 + 30 bytes fill the field exactly
        {"ab" + repeat(wide, 10), "ab" + repeat(wide, 9)},  // 32 bytes: the last character goes whole
        {std::string(31, 'P'), std::string(31, 'P')},
        {"Gate", "Gate"},
    };
    CVodrelCamera* camera = LoggedInCamera(2);
    // Each case takes a new id from 21 up, so its preset and cruise are new and can be found by
    // that id.
    int id = 20;
    for (const Case& c : cases) {
        ++id;
        // Labels a failure with the name's length in bytes.
        SCOPED_TRACE(c.name.size());
        ASSERT_EQ(camera->SetPtzPreset(CResourceBean(id, c.name)), 0);
        CCruiseBean route;
        route.m_nCruiseId = id;
        route.m_strName = c.name;
        route.m_oTrackList.emplace_back(2, 4, 0, 0);
        ASSERT_EQ(camera->SetPtzCruise(route), 0);

        std::list<CResourceBean> presets;
        ASSERT_EQ(camera->GetPtzPresetList(presets), 0);
        std::list<CResourceBean> cruises;
        ASSERT_EQ(camera->GetPtzPresetCruiseList(cruises), 0);
        // The same cut has to show in the preset list and in the cruise list.
        for (const std::list<CResourceBean>* list : {&presets, &cruises}) {
            const auto found =
                std::find_if(list->begin(), list->end(), [id](const CResourceBean& item) { return item.m_nId == id; });
            ASSERT_NE(found, list->end());
            EXPECT_EQ(found->m_strName, c.arrives);
        }
    }
}

TEST_F(CameraPtzTest, TrackRecording)
{
    // Channel 4 supports a track but has none: recording creates it named "1" first.
    CVodrelCamera* camera = LoggedInCamera(4);
    VSIM_ClearJournal();
    EXPECT_EQ(camera->RecordPtzCruiseTrack(1, 1), 0);
    const std::string journal = Journal();
    const size_t create = journal.find("cmd=4101 name=1 -> 1");
    const size_t start = journal.find("cmd=4099 name=1 -> 1");
    ASSERT_NE(create, std::string::npos) << journal;
    ASSERT_NE(start, std::string::npos);
    // The positions in the journal show that the track is created before recording starts.
    EXPECT_LT(create, start);
    EXPECT_EQ(PtzState(4).nTrackRecording, 1);
    EXPECT_EQ(camera->RecordPtzCruiseTrack(1, 0), 0);
    EXPECT_EQ(PtzState(4).nTrackRecording, 0);
    std::list<CResourceBean> cruises;
    ASSERT_EQ(camera->GetPtzCruiseList(cruises), 0);
    // After recording, the listing still holds only the blank entry 0; the track is not listed as
    // a cruise.
    EXPECT_EQ(Names(cruises), (std::vector<std::string>{"0= "}));

    // A channel without PTZ answers "not supported" for the track, and the row says so.
    CVodrelCamera* plain = LoggedInCamera(1, 11);
    EXPECT_EQ(plain->RecordPtzCruiseTrack(1, 1), 4);
    cruises.clear();
    // The failed listing writes no row, as the expected rows below show.
    EXPECT_EQ(plain->GetPtzCruiseList(cruises), 4) << "the track query failed, the cruise listing too";
    // The rows are the start and the stop on channel 4, then the failed start on channel 1 with 4
    // as its result.
    EXPECT_EQ(PtzLogRows(), (std::vector<std::string>{"68:1:0", "69:1:0", "68:1:4"}));
}

TEST_F(CameraPtzTest, UnsupportedAndNotLoggedIn)
{
    // The camera is registered but never logged in, and no recorder is made for it.
    CVodrelCamera* camera = AddCamera(10, 2);
    int value = 0;
    unsigned int status = 0;
    EXPECT_EQ(camera->GetPtzGuard(&value, &value), 4);
    EXPECT_EQ(camera->SetPtzGuard(1, 1), 4);
    EXPECT_EQ(camera->GetIdleTrackId(value), 4);
    EXPECT_EQ(camera->GetPtzCruisePlanStatus(&status), 4);
    EXPECT_EQ(camera->SetPtzCruisePlanStatus(1), 4);

    // Not logged in: cruises and the track 1, presets and commands the wrapper's 2, with their row.
    std::list<CResourceBean> list;
    CCruiseBean cruise;
    cruise.m_nCruiseId = 1;
    EXPECT_EQ(camera->GetPtzCruiseList(list), 1);
    EXPECT_EQ(camera->SetPtzCruise(cruise), 1);
    EXPECT_EQ(camera->DelPtzCruise(1), 1);
    EXPECT_EQ(camera->RecordPtzCruiseTrack(1, 1), 1);
    EXPECT_EQ(camera->GetPtzPresetList(list), 2);
    EXPECT_EQ(camera->GotoPtzPreset(2), 2);
    EXPECT_EQ(camera->SetPtzCommand(VODREL_PTZ_STOP), 2);
    // Of all these calls, only the preset goto writes a row, with its error 2 as the result.
    EXPECT_EQ(PtzLogRows(), (std::vector<std::string>{"63:2:2"}));
    // None of the calls reached the simulator's PTZ_Other entry point.
    EXPECT_EQ(VSIM_GetCallCount("PTZControl_Other"), 0);
}

}  // namespace
