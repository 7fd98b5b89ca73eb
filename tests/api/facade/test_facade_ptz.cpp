// The PTZ family through the facade against the stand-in: the look-up's answers, the patrol stop
// before a manual move, the stored speed, the automatic pan, the track state, names cut at a
// character boundary and right 101.

#include "api/api_service_rights.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "test_facade_env.h"
#include "test_facade_patrol_log.h"

#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// PTZ state is read and checked on this channel of the "nvr" device, so every VSIM query and the
// stop log use it.
constexpr int kPtzChannel = 2;  // the channel of kFacadeCam2
// The route id that SetUp stores and that every patrol start in these tests names.
constexpr int kRoute = 5;
constexpr int kPanRight = 0x0502;

// On a failed read this expects, rather than asserts, so it can sit inside expressions; the state
// is then all zero.
VSIM_PtzState Ptz()
{
    VSIM_PtzState state{};
    EXPECT_EQ(VSIM_GetPtzState("nvr", kPtzChannel, &state), 1);
    return state;
}

// Calls of the stand-in that move the head or change what it stores.
long long PtzWrites()
{
    // The four counts are cumulative over the process, so callers compare a value taken before a
    // call with one taken after it.
    long long calls = 0;
    for (const char* function : {"PTZControl_Other", "PTZPreset_Other", "PTZCruise_Other", "PTZTrackCruise"}) {
        calls += VSIM_GetCallCount(function);
    }
    return calls;
}

// Each test starts with route kRoute stored with one track, preset 2 named "Gate", and m_oStops
// attached as an event listener; TearDown detaches the log before the base fixture tears down.
class FacadePtzTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // A fatal failure in the base SetUp leaves no service to store the route on, so the rest
        // is skipped.
        if (HasFatalFailure()) {
            return;
        }
        CCruiseBean route;
        route.m_nCruiseId = kRoute;
        route.m_strName = "round";
        route.m_oTrackList.emplace_back(2, 4, 0, 0);
        ASSERT_EQ(Service()->PtzSetCruise(kFacadeCam2, route), 0);
        ASSERT_EQ(Service()->PtzSetPreset(kFacadeCam2, CResourceBean(2, "Gate")), 0);
        // The log is attached after the route and preset are stored, so only events of the test
        // body reach it.
        ASSERT_EQ(Service()->AttachServiceEvent(&m_oStops), 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(Service()->DetachServiceEvent(&m_oStops), 0);
        FacadeTest::TearDown();
    }

    // Both EXPECT and return, so a failed read still gives a default status that the caller's
    // checks then catch.
    CIpcCruiseStatus Status() const
    {
        CIpcCruiseStatus status;
        EXPECT_EQ(Service()->PtzGetCruiseStatus(kFacadeCam2, status), 0);
        return status;
    }

    // Besides the events, the log keeps a VSIM state snapshot and the preset call count taken at
    // each event, which the stop-order checks compare with values read before the call.
    PatrolStopLog m_oStops{kPtzChannel};
};

// Each row holds the expected result of seven calls for one device id; 99 gets 8 from every call.
TEST_F(FacadePtzTest, LookUpAnswers)
{
    std::list<CResourceBean> list;
    CIpcCruiseStatus status;
    CPtzCmdParam param(kPanRight, 0, 0);
    const struct {
        int devId;
        int command;
        int getStatus;
        int speed;
        int autoRun;
    } cases[] = {
        {99, 8, 8, 8, 8},
        // A recorder: 4, but 1 for the patrol state, 0 for the speed (nothing stored) and 8 for
        // the automatic pan, which asks for a camera object alone.
        {kFacadeRec, 4, 1, 0, 8},
    };
    // Every row runs the same seven calls; SCOPED_TRACE tags a failure with the device id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        EXPECT_EQ(Service()->PtzSetCommand(c.devId, kPanRight), c.command);
        EXPECT_EQ(Service()->PtzSetCommand(c.devId, &param), c.command);
        EXPECT_EQ(Service()->PtzGetPresetList(c.devId, list), c.command);
        EXPECT_EQ(Service()->PtzGotoPreset(c.devId, 2), c.command);
        EXPECT_EQ(Service()->PtzGetCruiseStatus(c.devId, status), c.getStatus);
        EXPECT_EQ(Service()->PtzSetSpeed(c.devId, 3), c.speed);
        EXPECT_EQ(Service()->PtzAutoRun(c.devId), c.autoRun);
    }
    // Null parameters are refused before any look-up.
    int first = 0;
    // The cast picks the pointer overload. Device 99 would give 8, so the 2 here shows the null
    // check runs first.
    EXPECT_EQ(Service()->PtzSetCommand(99, static_cast<CPtzCmdParam*>(nullptr)), 2);
    EXPECT_EQ(Service()->PtzGetGuard(kFacadeCam2, &first, nullptr), 2);
    EXPECT_EQ(Service()->PtzGetCruisePlanStatus(kFacadeCam2, nullptr), 2);
    // The recorder stored no speed: the camera's commands still go at 6.
    ASSERT_EQ(Service()->PtzSetCommand(kFacadeCam2, kPanRight), 0);
    // Speed 6 is what the camera's commands carry when no speed was stored for it.
    EXPECT_EQ(Ptz().nLastSpeed, 6);
    // What this camera kind does not support comes back as its 4; the out value stays.
    int id = 77;
    // The preset 77 shows whether a refused call touched its out value.
    EXPECT_EQ(Service()->PtzGetFreeCruiseID(kFacadeCam2, id), 4);
    EXPECT_EQ(id, 77);
}

TEST_F(FacadePtzTest, ManualMovesStopARunningPatrolFirst)
{
    // Only the plain command form and the preset call stop a running patrol; the wiper, light and
    // heater codes and the parameter form leave it running.
    const struct {
        const char* name;
        bool patrol;  // a patrol runs before the call
        std::function<int()> call;
        bool stopped;  // stop and event 12 came first
    } cases[] = {
        {"pan right", true, [this] { return Service()->PtzSetCommand(kFacadeCam2, kPanRight); }, true},
        {"stop on release", true, [this] { return Service()->PtzSetCommand(kFacadeCam2, 0x0901); }, true},
        {"preset call", true, [this] { return Service()->PtzGotoPreset(kFacadeCam2, 2); }, true},
        {"wiper on", true, [this] { return Service()->PtzSetCommand(kFacadeCam2, 0x0A01); }, false},
        {"light off", true, [this] { return Service()->PtzSetCommand(kFacadeCam2, 0x0B02); }, false},
        {"heater on", true, [this] { return Service()->PtzSetCommand(kFacadeCam2, 0x0C01); }, false},
        {"parameter form", true,
         [this] {
             CPtzCmdParam param(kPanRight, 0, 0);
             return Service()->PtzSetCommand(kFacadeCam2, &param);
         },
         false},
        {"preset call without patrol", false, [this] { return Service()->PtzGotoPreset(kFacadeCam2, 2); }, false},
        {"pan without patrol", false, [this] { return Service()->PtzSetCommand(kFacadeCam2, kPanRight); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flag 1 starts the patrol and 0 stops it, so each case begins from a known state whatever
        // the case before it did.
        ASSERT_EQ(Service()->PtzGotoCruise(kFacadeCam2, kRoute, c.patrol ? 1 : 0), 0);
        // The log is cleared and both counters are read just before the call, so the snapshots
        // taken at the event can be compared with them.
        m_oStops.Clear();
        const int commandsBefore = Ptz().nCommands;
        const long long presetsBefore = VSIM_GetCallCount("PTZPreset_Other");

        EXPECT_EQ(c.call(), 0);
        const std::vector<CEventBean> events = m_oStops.Events();
        if (!c.stopped) {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(Status().m_nRunning, c.patrol ? 1 : 0);
            continue;
        }
        // Exactly one stop event for the camera, with parameters 4, -1 and -1.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].m_llObjectId, kFacadeCam2);
        EXPECT_EQ(events[0].m_llParam1, 4);
        EXPECT_EQ(events[0].m_llParam2, -1);
        EXPECT_EQ(events[0].m_llParam3, -1);
        // Announced with the patrol stopped and the move not sent yet.
        const VSIM_PtzState atEvent = m_oStops.AtEvent()[0];
        EXPECT_EQ(atEvent.nRunningCruise, 0);
        EXPECT_EQ(atEvent.nCommands, commandsBefore);
        EXPECT_EQ(m_oStops.PresetCallsAtEvent()[0], presetsBefore);
        // The stop clears the running flag but keeps the route id.
        const CIpcCruiseStatus status = Status();
        EXPECT_EQ(status.m_nRunning, 0);
        EXPECT_EQ(status.m_nCruiseId, kRoute);
    }
}

TEST_F(FacadePtzTest, StoredSpeedAndAutomaticPan)
{
    // The stored speed replaces the default 6 for later commands.
    ASSERT_EQ(Service()->PtzSetSpeed(kFacadeCam2, 3), 0);
    ASSERT_EQ(Service()->PtzSetCommand(kFacadeCam2, kPanRight), 0);
    EXPECT_EQ(Ptz().nLastSpeed, 3);

    // A failed step sends its code again next time.
    const struct {
        bool fail;
        int code;
    } steps[] = {
        {false, 0x0504}, {false, 0x0901}, {true, 0x0502}, {false, 0x0502}, {false, 0x0901}, {false, 0x0504},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        if (s.fail) {
            // The fault targets PTZControl_Other on "nvr" with VODREL_ERR_PTZ.
            const VSIM_Fault fault{"PTZControl_Other", "nvr", 0, VODREL_ERR_PTZ, 1, 0, 0};
            ASSERT_EQ(VSIM_AddFault(&fault), 1);
        }
        const int commandsBefore = Ptz().nCommands;
        const int result = Service()->PtzAutoRun(kFacadeCam2);
        // Faults are cleared right after the call, before Ptz() or the next step can hit them.
        VSIM_ClearFaults();
        if (s.fail) {
            EXPECT_NE(result, 0);
            // The failed step adds no command to the device's count.
            EXPECT_EQ(Ptz().nCommands, commandsBefore);
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(Ptz().nLastCommand, s.code);
        EXPECT_EQ(Ptz().nLastSpeed, 3);
    }
    EXPECT_TRUE(m_oStops.Events().empty()) << "the automatic pan stops no patrol";
}

TEST_F(FacadePtzTest, StateOfOneCameraFromSeveralThreads)
{
    // Two threads step the automatic pan while a third changes the speed and the patrol: every
    // code of the sequence goes out exactly as often as a single caller would send it.
    constexpr int kStepsPerThread = 4;
    // Clearing the journal makes the counts below cover only this test's calls.
    VSIM_ClearJournal();
    // Two steppers make 8 steps in all. Two full cycles of the four-code sequence send 0x0504
    // twice, 0x0502 twice and 0x0901 four times.
    const auto stepper = [this] {
        for (int i = 0; i < kStepsPerThread; ++i) {
            EXPECT_EQ(Service()->PtzAutoRun(kFacadeCam2), 0);
        }
    };
    std::thread first(stepper);
    std::thread second(stepper);
    std::thread third([this] {
        for (int i = 0; i < kStepsPerThread; ++i) {
            EXPECT_EQ(Service()->PtzSetSpeed(kFacadeCam2, 4 + i % 2), 0);
            EXPECT_EQ(Service()->PtzGotoCruise(kFacadeCam2, kRoute, i % 2 == 0 ? 1 : 0), 0);
            CIpcCruiseStatus status;
            EXPECT_EQ(Service()->PtzGetCruiseStatus(kFacadeCam2, status), 0);
        }
    });
    first.join();
    second.join();
    third.join();

    // A call with a null buffer returns the journal length; one more byte holds the terminator.
    std::vector<char> text(static_cast<size_t>(VSIM_GetJournal(nullptr, 0)) + 1);
    VSIM_GetJournal(text.data(), static_cast<int>(text.size()));
    const std::string journal(text.data());
    const auto sent = [&journal](const char* code) {
        int count = 0;
        // Searching again from one past each match counts every occurrence, overlapping ones
        // included.
        for (size_t at = journal.find(code); at != std::string::npos; at = journal.find(code, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(sent("cmd=0x0504"), 2) << journal;
    EXPECT_EQ(sent("cmd=0x0502"), 2);
    EXPECT_EQ(sent("cmd=0x0901"), 4);
    EXPECT_EQ(Status().m_nRunning, 0);
    EXPECT_EQ(Status().m_nCruiseId, kRoute);
}

TEST_F(FacadePtzTest, TrackRecordingState)
{
    // A patrol runs before the steps, so the second step can show that recording clears it.
    ASSERT_EQ(Service()->PtzGotoCruise(kFacadeCam2, kRoute, 1), 0);
    const struct {
        bool fail;  // the device refuses the command
        int command;
        int recording;
        int running;
        int trackId;
    } steps[] = {
        {true, 1, 0, 1, -1},  // a refusal leaves the state as it was
        {false, 1, 1, 0, 1},  // recording ends the patrol flag too
        {false, 0, 0, 0, 1},  // a stop keeps the track id
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.command) + (s.fail ? " refused" : ""));
        if (s.fail) {
            // The fault makes the PTZTrackCruise call on "nvr" fail with VODREL_ERR_PTZ.
            const VSIM_Fault fault{"PTZTrackCruise", "nvr", 0, VODREL_ERR_PTZ, -1, 0, 0};
            ASSERT_EQ(VSIM_AddFault(&fault), 1);
        }
        const int result = Service()->PtzRecordCruiseTrack(kFacadeCam2, 1, s.command);
        VSIM_ClearFaults();
        // Only the refused step returns non-zero.
        EXPECT_EQ(result != 0, s.fail);
        const CIpcCruiseStatus status = Status();
        EXPECT_EQ(status.m_nTrackRecording, s.recording);
        EXPECT_EQ(status.m_nRunning, s.running);
        EXPECT_EQ(status.m_nRecordTrackId, s.trackId);
        // The facade's recording flag and the VSIM device's flag must agree after every step.
        EXPECT_EQ(Ptz().nTrackRecording, s.recording);
    }
    std::list<CResourceBean> cruises;
    ASSERT_EQ(Service()->PtzGetCruiseList(kFacadeCam2, cruises), 0);
    ASSERT_FALSE(cruises.empty());
    // After the recording, the cruise list puts id 0 at its head.
    EXPECT_EQ(cruises.front().m_nId, 0) << "the recorded track lists first";
}

TEST_F(FacadePtzTest, CjkNamesArriveCutAtACharacter)
{
    // Twenty three-byte characters: ten fit in the device's 31 bytes.
    std::string name;
    std::string arrives;
    for (int i = 0; i < 20; ++i) {
        // Each append adds three bytes. Ten characters take 30 bytes, within the 31 bytes; an
        // eleventh would need 33, so the name is cut at 30 rather than inside a character.
        name += "\xE5\xB7\xA1";
        if (i < 10) {
            arrives += "\xE5\xB7\xA1";
        }
    }
    // Preset 7 and route 8 both get the full 60-byte name.
    ASSERT_EQ(Service()->PtzSetPreset(kFacadeCam2, CResourceBean(7, name)), 0);
    CCruiseBean route;
    route.m_nCruiseId = 8;
    route.m_strName = name;
    route.m_oTrackList.emplace_back(7, 3, 0, 0);
    ASSERT_EQ(Service()->PtzSetCruise(kFacadeCam2, route), 0);

    std::list<CResourceBean> presets;
    ASSERT_EQ(Service()->PtzGetPresetList(kFacadeCam2, presets), 0);
    std::list<CResourceBean> cruises;
    ASSERT_EQ(Service()->PtzGetPresetCruiseList(kFacadeCam2, cruises), 0);
    // An absent id yields "(missing)", so a lost entry fails the comparison visibly.
    const auto nameOf = [](const std::list<CResourceBean>& list, int id) {
        for (const CResourceBean& item : list) {
            if (item.m_nId == id) {
                return item.m_strName;
            }
        }
        return std::string("(missing)");
    };
    EXPECT_EQ(nameOf(presets, 7), arrives);
    EXPECT_EQ(nameOf(cruises, 8), arrives);
    CCruiseBean read;
    read.m_nCruiseId = 8;
    // The route is read back by its id, set just before the call.
    ASSERT_EQ(Service()->PtzGetCruise(kFacadeCam2, read), 0);
    EXPECT_EQ(read.m_strName, arrives);
}

TEST_F(FacadePtzTest, Right101OnSomeCameraKeyOfTheDevice)
{
    // checked marks operations that right 101 guards. result is what an allowed call must return,
    // 0 unless set.
    struct Operation {
        const char* name;
        bool checked;
        std::function<int(CServiceManager*)> call;
        int result = 0;  // when allowed
    };
    // The stand-in's camera has no guard position and no patrol plan.
    constexpr int kUnsupported = 4;
    const CPlanBean plan;
    const std::vector<Operation> operations = {
        {"PtzSetPreset", true,
         [](CServiceManager* s) { return s->PtzSetPreset(kFacadeCam2, CResourceBean(3, "Yard")); }},
        {"PtzDelPreset", true, [](CServiceManager* s) { return s->PtzDelPreset(kFacadeCam2, 3); }},
        {"PtzGotoPreset", true, [](CServiceManager* s) { return s->PtzGotoPreset(kFacadeCam2, 2); }},
        {"PtzSetGuard", true, [](CServiceManager* s) { return s->PtzSetGuard(kFacadeCam2, 1, 2); }, kUnsupported},
        {"PtzSetCommand", true, [](CServiceManager* s) { return s->PtzSetCommand(kFacadeCam2, kPanRight); }},
        {"PtzSetCommand(param)", true,
         [](CServiceManager* s) {
             CPtzCmdParam param(0xFE00, 4, 0);
             return s->PtzSetCommand(kFacadeCam2, &param);
         }},
        {"PtzSetCruise", true,
         [](CServiceManager* s) {
             CCruiseBean route;
             route.m_nCruiseId = 6;
             route.m_strName = "six";
             return s->PtzSetCruise(kFacadeCam2, route);
         }},
        {"PtzDelCruise", true, [](CServiceManager* s) { return s->PtzDelCruise(kFacadeCam2, 6); }},
        {"PtzAutoRun", true, [](CServiceManager* s) { return s->PtzAutoRun(kFacadeCam2); }},
        {"PtzRecordCruiseTrack", true, [](CServiceManager* s) { return s->PtzRecordCruiseTrack(kFacadeCam2, 1, 1); }},
        {"PtzSetCruisePlan", true, [&plan](CServiceManager* s) { return s->PtzSetCruisePlan(kFacadeCam2, plan); },
         kUnsupported},
        {"PtzSetCruisePlanStatus", true, [](CServiceManager* s) { return s->PtzSetCruisePlanStatus(kFacadeCam2, 1); },
         kUnsupported},
        {"PtzSetSpeed", false, [](CServiceManager* s) { return s->PtzSetSpeed(kFacadeCam2, 5); }},
        {"PtzGetPresetList", false,
         [](CServiceManager* s) {
             std::list<CResourceBean> list;
             return s->PtzGetPresetList(kFacadeCam2, list);
         }},
        {"PtzGetCruiseList", false,
         [](CServiceManager* s) {
             std::list<CResourceBean> list;
             return s->PtzGetCruiseList(kFacadeCam2, list);
         }},
        {"PtzGetGuard", false,
         [](CServiceManager* s) {
             int first = 0;
             int second = 0;
             return s->PtzGetGuard(kFacadeCam2, &first, &second);
         },
         kUnsupported},
        {"PtzGetCruisePlan", false,
         [](CServiceManager* s) {
             CPlanBean read;
             return s->PtzGetCruisePlan(kFacadeCam2, read);
         },
         kUnsupported},
    };
    // Every key of the device, used to exclude a level-1 user from all of them.
    const std::vector<unsigned long long> cam2 = KeysOf(kFacadeCam2);
    // Level 2 logs in as an operator granted the listed keys; level 1 logs in excluded from them.
    // Only the camera key grants; a bare device id, another camera or another right does not.
    const struct {
        const char* name;
        int level;
        std::map<int, std::vector<unsigned long long>> rights;
        bool granted;
    } grants[] = {
        {"through the membership", 2, {{101, {CamKey(kFacadeCam2)}}}, true},
        {"through the bare id of a device in a group",
         2,
         {{101, {static_cast<unsigned long long>(kFacadeCam2)}}},
         false},
        {"on another camera only",
         2,
         {{101, {CamKey(kFacadeCam1), static_cast<unsigned long long>(kFacadeCam1)}}},
         false},
        {"another right on the camera", 2, {{100, {CamKey(kFacadeCam2)}}}, false},
        {"level 1, excluded from another camera", 1, {{101, {CamKey(kFacadeCam1)}}}, true},
        {"level 1, excluded from every key of the device", 1, {{101, cam2}}, false},
        {"level 1, without the right", 1, {{100, {}}}, false},
    };
    // Every grant row is tried with every operation.
    for (const auto& g : grants) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(g.name) + " / " + op.name);
            // Each refusal starts with a patrol running: a refused preset call must not stop it.
            LogInAdministrator();
            ASSERT_EQ(Service()->PtzGotoCruise(kFacadeCam2, kRoute, 1), 0);
            if (g.level == 1) {
                LogInExcluding(g.rights);
            } else {
                LogInOperator(g.rights);
            }
            m_oStops.Clear();
            const long long writesBefore = PtzWrites();
            const int result = op.call(Service());
            // A refused checked call returns kNoRight and sends no write, emits no stop event and
            // leaves the patrol running. Unchecked or granted calls return their usual result.
            if (op.checked && !g.granted) {
                EXPECT_EQ(result, CFacadeRights::kNoRight);
                EXPECT_EQ(PtzWrites(), writesBefore);
                EXPECT_TRUE(m_oStops.Events().empty());
                EXPECT_EQ(Status().m_nRunning, 1);
            } else {
                EXPECT_EQ(result, op.result);
            }
        }
    }
}

}  // namespace
