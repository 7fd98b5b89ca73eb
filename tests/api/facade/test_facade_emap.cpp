// The facade's e-maps on a three-level map tree: alarm marks up the zone chain and their clearing,
// deletions, zone links that loop, group member changes (event 20), alarms during clears, and the
// map-editing right.

#include "test_facade_env.h"

#include "api/api_service_rights.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/groups/mc_hotzonemanager.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "support/vym_notify_log.h"

#include <functional>
#include <thread>

namespace {

// Marks as "spots | zones" texts of ids in arrival order, e.g. "5,5 | 2,1".
std::string Marks(const CEmapAlarmBean& marks)
{
    // Builds the text that every mark comparison uses: spot ids comma-joined with no lead, then "
    // |", then zone ids with a space before the first and commas after. Spots {5,5} and zones
    // {2,1} give "5,5 | 2,1". No spots and no zones give " |", which is also what Expect({}, {})
    // yields, so an announced empty set matches it. Order and duplicates are kept, so arrival
    // order is part of every comparison.
    std::string out;
    for (const int id : marks.m_oHotspotList) {
        out += (out.empty() ? "" : ",") + std::to_string(id);
    }
    out += " |";
    bool first = true;
    for (const int id : marks.m_oHotzoneList) {
        // The flag, not out.empty(), picks the separator, because out already holds the spot part
        // and the " |".
        out += (first ? " " : ",") + std::to_string(id);
        first = false;
    }
    return out;
}

// Only the device id, the alarm type and the time are set; every other field keeps the bean's
// default. Device 99 has no spot in the fixture, so Alarm(99) produces a notice without adding a
// mark, which the tests use to read the current marks.
CAlarmTrapBean Trap(int devId, int type = 1)
{
    CAlarmTrapBean trap;
    trap.m_nDevId = devId;
    trap.m_nAlarmType = type;
    trap.m_strTime = "2026-01-01 00:00:00";
    return trap;
}

std::vector<int> Ids(const std::list<int>& ids)
{
    // Copies into a vector, keeping the list's order, so EXPECT_EQ can compare against a braced
    // vector.
    return std::vector<int>(ids.begin(), ids.end());
}

// Operation-log rows of the e-map module with that message, result and record name.
int EmapLogRows(int message, int result, const std::string& name)
{
    // Counts rows with the fixed type 2 and module 10. Message, result and name must all match, so
    // a row written with a non-zero result (as the name-in-use zone add does) is counted only
    // under that result.
    return Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_type=2 AND fl_log_module=10 AND fl_log_str=" +
                  std::to_string(message) + " AND fl_log_result=" + std::to_string(result) + " AND fl_log_devname='" +
                  name + "'");
}

}  // namespace

// Site (top) holds the zone "to floor" and the spot of camera 14; Floor holds the zone "to room"
// and the spot of camera 13; Room holds the spots of cameras 11 and 12.
class FacadeEmapTest : public FacadeTest
{
public:
    using FacadeTest::Service;

protected:
    // Builds the tree top-down because each add returns the id the next call needs: maps first,
    // then zones that name an opened map and a drawn-on map, then spots. The fatal-failure check
    // stops these calls when the base setup did not bring the service up. The observers are
    // attached only after the tree exists, so what they hear comes from the test body.
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Parent -1 makes Site the top of the tree.
        site = AddMap("Site", -1);
        floor = AddMap("Floor", site);
        room = AddMap("Room", floor);
        // AddZone takes the map the zone opens, then the map it is drawn on. "to floor" lies on
        // Site and leads to Floor, so an alarm on Floor or below climbs through it.
        toFloor = AddZone("to floor", floor, site);
        toRoom = AddZone("to room", room, floor);
        spot11 = AddSpot("door", room, kFacadeCam1);
        spot12 = AddSpot("window", room, kFacadeCam2);
        spot13 = AddSpot("stairs", floor, kFacadeCam3);
        spot14 = AddSpot("gate", site, kFacadeCam4);
        // alarms receives each full mark set; notices receives spot removal and rename reports.
        ASSERT_EQ(Service()->EmapAlarmAttachEvent(&alarms), 0);
        ASSERT_EQ(Service()->EmapSpotRenameAttachEvent(&notices), 0);
    }

    // Detaching before Settle and before the base teardown keeps late notices out of the member
    // logs.
    void TearDown() override
    {
        Service()->EmapAlarmDetachEvent(&alarms);
        Service()->EmapSpotRenameDetachEvent(&notices);
        alarms.Settle();
        notices.Settle();
        FacadeTest::TearDown();
    }

public:
    // Adds with flag 1, which the log test shows is the flag that writes a map-add row. The new id
    // is read back from the bean that the add fills in.
    int AddMap(const std::string& name, int parent)
    {
        CEmapBean emap;
        emap.m_strName = name;
        emap.m_nGroupId = kFacadeGroup;
        emap.m_nParentId = parent;
        emap.m_strPicSrc = "plan.png";
        EXPECT_EQ(Service()->EmapAddElement(emap, 1), 0);
        return emap.m_nEmapId;
    }

    int AddZone(const std::string& name, int opens, int drawnOn)
    {
        CHotzoneBean zone;
        zone.m_strName = name;
        zone.m_nEmapId = opens;
        zone.m_nParentEmapId = drawnOn;
        EXPECT_EQ(Service()->HotzoneAddElement(zone), 0);
        return zone.m_nHotzoneId;
    }

    // The spot is tied to a camera by its CamKey, so a trap that names that camera's device id
    // marks this spot.
    int AddSpot(const std::string& name, int emapId, int dev)
    {
        CHotspotBean spot;
        spot.m_strName = name;
        spot.m_nEmapId = emapId;
        spot.m_ullCameraId = CamKey(dev);
        EXPECT_EQ(Service()->HotspotAddElement(spot), 0);
        return spot.m_nHotspotId;
    }

    // An alarm as the alarm handler passes it on to its trap observers.
    static void Alarm(int devId) { CAlarmHandleThread::sm_oAlarmTrapSubject.Notify(Trap(devId)); }

    // The marks of the last notice, and how many notices came since the last look.
    std::string LastMarks(int* count = nullptr)
    {
        // TakeItems hands back everything heard since the previous take, so a bare LastMarks()
        // call also drains notices before the next step. Each notice carries the whole current
        // mark set, so only the last one is compared.
        const std::vector<CEmapAlarmBean> heard = alarms.TakeItems();
        if (count != nullptr) {
            *count = static_cast<int>(heard.size());
        }
        // "none" means no notice came at all, which differs from Expect({}, {}), an announced
        // empty set.
        return heard.empty() ? "none" : Marks(heard.back());
    }

    // Runs the wanted ids through Marks itself, so expected and heard texts share one format. Ids
    // must be listed in the order the service reports them.
    std::string Expect(std::vector<int> spots, std::vector<int> zones) const
    {
        CEmapAlarmBean marks;
        marks.m_oHotspotList.assign(spots.begin(), spots.end());
        marks.m_oHotzoneList.assign(zones.begin(), zones.end());
        return Marks(marks);
    }

    // These stay -1 until SetUp stores the ids the adds returned.
    int site = -1, floor = -1, room = -1;
    int toFloor = -1, toRoom = -1;
    int spot11 = -1, spot12 = -1, spot13 = -1, spot14 = -1;
    NotifyLog<CEmapAlarmBean> alarms;
    NotifyLog<CEmapSpotBean> notices;
};

TEST_F(FacadeEmapTest, AlarmsMarkTheSpotAndEveryZoneUpTheChainAndOneClearTakesThemAll)
{
    // One alarm on the Room spot walks upward. toRoom opens Room and lies on Floor. toFloor opens
    // Floor and lies on Site. No zone opens Site, so the chain ends with two zones.
    Alarm(kFacadeCam1);
    int count = 0;
    EXPECT_EQ(LastMarks(&count), Expect({spot11}, {toRoom, toFloor}));
    EXPECT_EQ(count, 1);
    // A second alarm appends rather than merging: the spot twice and the two-zone chain twice.
    Alarm(kFacadeCam1);
    EXPECT_EQ(LastMarks(), Expect({spot11, spot11}, {toRoom, toFloor, toRoom, toFloor}));

    std::list<CAlarmTrapBean> pending;
    // Both traps stay pending on the spot, one per alarm.
    EXPECT_EQ(Service()->EmapQueryHotsoptAlarmMess(spot11, pending), 0);
    EXPECT_EQ(pending.size(), 2u);

    // One clear removes both pending traps, both spot entries and all four zone entries, in a
    // single notice.
    EXPECT_EQ(Service()->EmapClearHotspotAlarmMess(spot11), 0);
    EXPECT_EQ(LastMarks(&count), Expect({}, {}));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTSPOT_ALARM_CLEAR, 0, "door"), 1);
    pending.clear();
    EXPECT_EQ(Service()->EmapQueryHotsoptAlarmMess(spot11, pending), 0);
    EXPECT_TRUE(pending.empty());

    // Nothing pending any more: refused, marks untouched and not announced.
    Alarm(kFacadeCam2);
    // The cam2 notice is drained so the refused clear can be shown to send nothing. The refusal
    // returns 8, the same code a read of a missing row returns in these tests.
    LastMarks();
    EXPECT_EQ(Service()->EmapClearHotspotAlarmMess(spot11), 8);
    EXPECT_EQ(LastMarks(), "none");
}

TEST_F(FacadeEmapTest, ClearingKeepsTheZonesThatAnotherMarkOnTheirMapStillNeeds)
{
    struct Case {
        const char* name;
        std::vector<int> devices;  // alarms, in order
        int cleared;               // the spot the operator clears
        // This is a function of the fixture because the ids exist only after SetUp.
        std::function<std::string(const FacadeEmapTest&)> after;
    };
    // Worked case: alarms on cam1 and cam3 give spot11 with toRoom and toFloor, then spot13 with
    // toFloor. Clearing spot11 drops spot11 and toRoom, since Room then holds no mark. Both
    // toFloor entries stay because Floor still holds spot13.
    const std::vector<Case> cases = {
        {"no spot: one empty notice", {99}, -1, [](const FacadeEmapTest& t) { return t.Expect({}, {}); }},
        {"top-level spot marks no zone",
         {kFacadeCam4},
         -1,
         [](const FacadeEmapTest& t) { return t.Expect({t.spot14}, {}); }},
        {"top-level spot cleared alone",
         {kFacadeCam4, kFacadeCam1},
         14,
         [](const FacadeEmapTest& t) {
             return t.Expect({t.spot11}, {t.toRoom, t.toFloor});
         }},
        {"second spot on the map keeps the chain",
         {kFacadeCam1, kFacadeCam2},
         11,
         [](const FacadeEmapTest& t) {
             return t.Expect({t.spot12}, {t.toRoom, t.toFloor, t.toRoom, t.toFloor});
         }},
        {"a spot on the floor keeps the floor's zone",
         {kFacadeCam1, kFacadeCam3},
         11,
         [](const FacadeEmapTest& t) {
             return t.Expect({t.spot13}, {t.toFloor, t.toFloor});
         }},
        {"the last spot of the floor frees it",
         {kFacadeCam3},
         13,
         [](const FacadeEmapTest& t) { return t.Expect({}, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int dev : c.devices) {
            Alarm(dev);
        }
        if (c.cleared != -1) {
            // Maps the case's short number to the fixture's spot: 11 is the door, 13 the stairs,
            // and anything else the Site spot.
            const int spot = c.cleared == 11 ? spot11 : c.cleared == 13 ? spot13 : spot14;
            ASSERT_EQ(Service()->EmapClearHotspotAlarmMess(spot), 0);
        }
        int count = 0;
        EXPECT_EQ(LastMarks(&count), c.after(*this));
        EXPECT_EQ(count, static_cast<int>(c.devices.size()) + (c.cleared != -1 ? 1 : 0));
        // Back to no marks for the next case.
        for (const int spot : {spot11, spot12, spot13, spot14}) {
            // Results are ignored because clearing a spot with nothing pending is refused.
            Service()->EmapClearHotspotAlarmMess(spot);
        }
        const std::string rest = LastMarks();
        // The text is "none" when every cleanup clear was refused, and otherwise the empty set
        // from the last accepted one.
        EXPECT_TRUE(rest == "none" || rest == Expect({}, {})) << rest;
    }
}

TEST_F(FacadeEmapTest, DeletingAZoneOrAMapUnmarksWhatLiesBeneathAndAboveAndLogsIt)
{
    // A zone delete clears the zone, every spot and zone beneath it, and logs after the notice.
    Alarm(kFacadeCam1);
    // cam1 marks spot11, toRoom and toFloor. cam4 marks spot14 on Site with no zone, because no
    // zone opens Site.
    Alarm(kFacadeCam4);
    LastMarks();
    // Deleting toFloor drops its own mark and everything it led to below, toRoom and spot11, which
    // leaves only the Site spot.
    EXPECT_EQ(Service()->HotzoneDelElement(toFloor), 0);
    EXPECT_EQ(LastMarks(), Expect({spot14}, {}));
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTZONE_DELETE, 0, "to floor"), 1);
    CHotzoneBean zone;
    // The zone row is gone as well.
    EXPECT_EQ(Service()->HotzoneGetElement(toFloor, zone), 8);

    // A spot delete clears its mark and the zones no other mark keeps.
    EXPECT_EQ(Service()->HotspotDelElement(spot14), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {}));
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTSPOT_DELETE, 0, "gate"), 1);
}

TEST_F(FacadeEmapTest, DeletingMapsUnmarksTheZoneThatOpensThemAndLogsOnlyWithFlagZero)
{
    const int annex = AddMap("Annex", site);
    Alarm(kFacadeCam1);
    LastMarks();
    std::list<int> ids{annex};
    // Annex is opened by no zone and holds no spot, yet a notice still comes with the unchanged
    // marks. Flag 1 writes no delete row.
    EXPECT_EQ(Service()->EmapDelElements(ids, 1), 0);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom, toFloor})) << "a map no zone opens changes no mark";
    EXPECT_EQ(EmapLogRows(LOGMSG_EMAP_DELETE, 0, "Annex"), 0);

    ids = {floor};
    // With flag 0 one delete row is written. Every mark goes: toFloor opened Floor, and toRoom and
    // spot11 lay beneath it.
    EXPECT_EQ(Service()->EmapDelElements(ids, 0), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {}));
    EXPECT_EQ(EmapLogRows(LOGMSG_EMAP_DELETE, 0, "Floor"), 1);
    CHotspotBean spot;
    EXPECT_EQ(Service()->HotspotGetElement(spot13, spot), 8) << "the map's spots went with it";
    // spot14 lies on Site, which survives.
    EXPECT_EQ(Service()->HotspotGetElement(spot14, spot), 0);
}

// Floor opens from Site and, through a second zone, from Wing (itself opened from Site), which
// also shows camera 14.
TEST_F(FacadeEmapTest, AMapOpenedByTwoZonesLosesBothMarksWhenItsAlarmsAreCleared)
{
    // Wing and its two zones give Floor a second opener. An alarm on the door now walks toRoom,
    // then both zones that open Floor (toFloor and wingToFloor), then toWing, which opens Wing.
    const int wing = AddMap("Wing", site);
    const int toWing = AddZone("to wing", wing, site);
    const int wingToFloor = AddZone("wing to floor", floor, wing);
    // The Wing spot shares camera 14 with spot14, so a cam4 alarm marks both spots.
    const int spotWing = AddSpot("wing gate", wing, kFacadeCam4);
    struct Case {
        const char* name;
        std::vector<int> devices;  // alarms after the door's
        std::vector<int> cleared;  // the spots the operator clears, in order
        std::vector<int> spots;    // the marks after the clears
        std::vector<int> zones;
    };
    // In the second case toWing appears twice. One entry is kept from the door's chain because
    // Wing still holds a marked spot; the other comes from the Wing spot's own alarm.
    const Case cases[] = {
        {"the door's clear takes both zones and what only they led to", {}, {spot11}, {}, {}},
        {"a marked spot on Wing keeps its zone", {kFacadeCam4}, {spot11}, {spot14, spotWing}, {toWing, toWing}},
        {"a marked spot on Floor keeps both",
         {kFacadeCam3},
         {spot11},
         {spot13},
         {toFloor, wingToFloor, toWing, toFloor}},
        {"then the stairs' clear takes both", {kFacadeCam3}, {spot11, spot13}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alarm(kFacadeCam1);
        EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom, toFloor, wingToFloor, toWing}));
        for (const int dev : c.devices) {
            Alarm(dev);
        }
        for (const int spot : c.cleared) {
            ASSERT_EQ(Service()->EmapClearHotspotAlarmMess(spot), 0);
        }
        EXPECT_EQ(LastMarks(), Expect(c.spots, c.zones));
        // The rest cleared, none is left behind.
        for (const int spot : {spot11, spot13, spot14}) {
            // Results are ignored because some of these spots have nothing pending.
            Service()->EmapClearHotspotAlarmMess(spot);
        }
        // Device 99 has no spot, so its alarm only produces a fresh notice to read the marks from.
        Alarm(99);
        ASSERT_EQ(LastMarks(), Expect({}, {}));
    }
}

TEST_F(FacadeEmapTest, DeletedSpotsAndZonesLeaveNoMarksAndAReusedIdStartsWithout)
{
    // A top-level map: its spot and its zone go with it, and so do their marks; the maps beneath
    // keep theirs.
    Alarm(kFacadeCam1);
    Alarm(kFacadeCam4);
    LastMarks();
    std::list<int> ids{site};
    // Deleting the top map takes spot14 and toFloor, which lies on Site. Room's spot11 and toRoom
    // keep their marks, since toRoom lies on Floor.
    ASSERT_EQ(Service()->EmapDelElements(ids, 0), 0);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom}));

    // The freed spot id is given again (the highest row): the new spot shows no alarm.
    CHotspotBean spot;
    spot.m_strName = "new gate";
    spot.m_nEmapId = floor;
    spot.m_ullCameraId = CamKey(kFacadeCam4);
    // The new spot takes the freed highest id, so a stale mark under that id would show in the
    // next notice.
    ASSERT_EQ(Service()->HotspotAddElement(spot), 0);
    ASSERT_EQ(spot.m_nHotspotId, spot14);
    Alarm(99);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom}));
}

TEST_F(FacadeEmapTest, DeletingAMapOpenedByTwoZonesUnmarksBothAndWhatOnlyTheyLedTo)
{
    const int wing = AddMap("Wing", site);
    const int toWing = AddZone("to wing", wing, site);
    const int wingToFloor = AddZone("wing to floor", floor, wing);
    const int spotWing = AddSpot("wing gate", wing, kFacadeCam4);
    Alarm(kFacadeCam1);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom, toFloor, wingToFloor, toWing}));
    std::list<int> ids{floor};
    // Floor is opened by both toFloor and wingToFloor; deleting it drops both zones' marks and
    // toWing, which led only into that chain.
    ASSERT_EQ(Service()->EmapDelElements(ids, 1), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {}));

    // With another alarm on Wing, Wing's zone keeps its mark.
    Alarm(kFacadeCam4);
    // The cam4 alarm has marked spot14 and spotWing with toWing. Stairs now gets one opener drawn
    // on Wing and one drawn on Site.
    const int stairs = AddMap("Stairs", wing);
    const int wingToStairs = AddZone("wing to stairs", stairs, wing);
    const int siteToStairs = AddZone("site to stairs", stairs, site);
    const int step = AddSpot("step", stairs, kFacadeCam3);
    Alarm(kFacadeCam3);
    EXPECT_EQ(LastMarks(), Expect({spot14, spotWing, step}, {toWing, wingToStairs, toWing}));
    // Deleting Stairs drops the step and wingToStairs. Both toWing entries stay because Wing still
    // holds marked spots.
    ASSERT_EQ(Service()->EmapDelElement(stairs), 0);
    EXPECT_EQ(LastMarks(), Expect({spot14, spotWing}, {toWing, toWing}));
    CHotzoneBean gone;
    // The Site zone that opened Stairs went with the map.
    EXPECT_EQ(Service()->HotzoneGetElement(siteToStairs, gone), 8);
}

TEST_F(FacadeEmapTest, DeletingSeveralSpotsOrZonesDropsTheirMarksAndFreedIdsStartWithout)
{
    // The delete-several forms drop the marks of what they delete, as the one-by-one forms do.
    Alarm(kFacadeCam4);
    Alarm(kFacadeCam1);
    LastMarks();
    std::list<int> spots{spot14};
    // The list form drops spot14's mark as the single delete does; the Room chain from cam1 is
    // untouched.
    ASSERT_EQ(Service()->HotspotDelElements(spots), 0);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom, toFloor}));
    // A zone's deletion clears its alarms, up and down, as HotzoneDelElement does.
    std::list<int> zones{toRoom};
    // Deleting toRoom clears spot11 beneath it and toFloor above it.
    ASSERT_EQ(Service()->HotzoneDelElements(zones), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {}));

    // The freed ids are given again: the new spot and zone show no alarm.
    const int spot = AddSpot("new gate", site, kFacadeCam3);
    // The add reuses the freed spot id, and the next check shows it starts with no mark.
    ASSERT_EQ(spot, spot14);
    const int zone = AddZone("to room again", room, floor);
    ASSERT_EQ(zone, toRoom);
    Alarm(99);
    EXPECT_EQ(LastMarks(), Expect({}, {}));
    std::list<CAlarmTrapBean> pending;
    // No pending trap carries over to the reused spot id.
    EXPECT_EQ(Service()->EmapQueryHotsoptAlarmMess(spot, pending), 0);
    EXPECT_TRUE(pending.empty());
}

TEST_F(FacadeEmapTest, ZoneLinksThatLoopEndEveryWalk)
{
    // Room links back to Site: Site -> Floor -> Room -> Site.
    const int toSite = AddZone("to site", site, room);
    Alarm(kFacadeCam1);
    EXPECT_EQ(LastMarks(), Expect({spot11}, {toRoom, toFloor, toSite}));
    EXPECT_EQ(Service()->EmapClearHotspotAlarmMess(spot11), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {toRoom, toFloor, toSite})) << "the loop's zones keep each other";

    Alarm(kFacadeCam4);
    // From Site the walk adds toSite (which opens Site), then toRoom and toFloor, and ends there.
    EXPECT_EQ(LastMarks(), Expect({spot14}, {toRoom, toFloor, toSite, toSite, toRoom, toFloor}));
    EXPECT_EQ(Service()->HotzoneDelElement(toRoom), 0);
    EXPECT_EQ(LastMarks(), Expect({}, {})) << "beneath the loop lies everything";
    std::list<int> ids{site};
    // The delete of Site must still return 0 with the cycle in place.
    EXPECT_EQ(Service()->EmapDelElements(ids, 0), 0);
}

TEST_F(FacadeEmapTest, ACameraLeavingItsGroupTakesItsSpotsAndMarksAndAChangedCameraRenamesThem)
{
    // A second service-event log counts the type 20 events that are passed on.
    NotifyLog<CEventBean> events;
    ASSERT_EQ(Service()->AttachServiceEvent(&events), 0);
    Alarm(kFacadeCam1);
    Alarm(kFacadeCam2);
    LastMarks();

    // Kind 2: marks cleared and announced, the spots dropped and announced, the event passed on.
    Service()->Update(CEventBean(20, kFacadeCam1, 2, kFacadeGroup, -1));
    EXPECT_EQ(LastMarks(), Expect({spot12}, {toRoom, toFloor, toRoom, toFloor}));
    std::vector<CEmapSpotBean> heard = notices.TakeItems();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].m_nKind, 0);
    EXPECT_EQ(Ids(heard[0].m_oHotspotList), std::vector<int>{spot11});
    CHotspotBean spot;
    EXPECT_EQ(Service()->HotspotGetElement(spot11, spot), 8);

    // A camera without spots: an empty marks copy and an empty removal notice.
    Service()->Update(CEventBean(20, 77, 2, kFacadeGroup, -1));
    EXPECT_EQ(LastMarks(), Expect({spot12}, {toRoom, toFloor, toRoom, toFloor}));
    heard = notices.TakeItems();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].m_oHotspotList.empty());

    // Kind 1: the camera's spots take its name; marks stay.
    CCameraBean camera;
    ASSERT_EQ(Service()->GroupGetCamera(CamKey(kFacadeCam2), camera), 0);
    // Guards the rename check: with equal names, the later name comparison would pass without any
    // rename.
    ASSERT_NE(camera.m_strName, "window");
    Service()->Update(CEventBean(20, kFacadeCam2, 1, kFacadeGroup, -1));
    heard = notices.TakeItems();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].m_nKind, 1);
    EXPECT_EQ(Ids(heard[0].m_oHotspotList), std::vector<int>{spot12});
    ASSERT_EQ(Service()->HotspotGetElement(spot12, spot), 0);
    EXPECT_EQ(spot.m_strName, camera.m_strName);
    // A rename sends no marks notice.
    EXPECT_EQ(LastMarks(), "none");

    // A camera no group holds renames nothing rather than blank the names.
    Service()->Update(CEventBean(20, kFacadeCam3, 1, 55, -1));
    heard = notices.TakeItems();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].m_oHotspotList.empty());
    ASSERT_EQ(Service()->HotspotGetElement(spot13, spot), 0);
    EXPECT_EQ(spot.m_strName, "stairs");

    // Other kinds only pass on.
    Service()->Update(CEventBean(20, kFacadeCam3, 0, kFacadeGroup, -1));
    EXPECT_TRUE(notices.TakeItems().empty());
    // Five type 20 events went in, with kinds 2, 2, 1, 1 and 0; each one is passed on.
    int passed = 0;
    for (const CEventBean& event : events.TakeItems()) {
        passed += event.m_nType == 20 ? 1 : 0;
    }
    EXPECT_EQ(passed, 5);
    Service()->DetachServiceEvent(&events);
    events.Settle();
}

TEST_F(FacadeEmapTest, AlarmsOnSeveralThreadsWhileTheOperatorClearsLeaveConsistentMarks)
{
    // Three threads raise 40 alarms each while this thread clears the three spots 40 times. Only
    // the end state is asserted, not any interleaving.
    std::vector<std::thread> threads;
    for (const int dev : {kFacadeCam1, kFacadeCam2, kFacadeCam3}) {
        threads.emplace_back([dev] {
            for (int i = 0; i < 40; ++i) {
                Alarm(dev);
            }
        });
    }
    for (int i = 0; i < 40; ++i) {
        for (const int spot : {spot11, spot12, spot13}) {
            Service()->EmapClearHotspotAlarmMess(spot);
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // After the joins no alarm can arrive, so these clears leave nothing pending. Results are
    // ignored since some spots may already be clear.
    for (const int spot : {spot11, spot12, spot13}) {
        Service()->EmapClearHotspotAlarmMess(spot);
    }
    // Old notices are dropped so the device 99 alarm gives the one snapshot read.
    alarms.TakeItems();
    Alarm(99);
    EXPECT_EQ(LastMarks(), Expect({}, {}));
}

TEST_F(FacadeEmapTest, ARestartBeginsWithoutMarks)
{
    // The mark left by this alarm must not survive StopService and StartService.
    Alarm(kFacadeCam1);
    LastMarks();
    StopService();
    StartService();
    ASSERT_TRUE(Settled());
    Alarm(99);
    EXPECT_EQ(LastMarks(), Expect({}, {}));
}

// Map editing needs right 300 for any resource; scale and scroll changes (flag 1) and the
// operator's clear stay open.
TEST_F(FacadeEmapTest, EditingMapsZonesAndSpotsNeedsRight300)
{
    // Raised first so the open clear row finds a pending alarm on spot11; without one the clear
    // would be refused with 8 instead of 0.
    Alarm(kFacadeCam1);
    struct Row {
        const char* operation;
        std::function<int(FacadeEmapTest&)> call;
        bool open;
        // With the right, every row is expected to give 0 when the rows run in list order.
        int result = 0;  // with the right, in this order
    };
    const std::vector<Row> rows = {
        {"EmapAddElement",
         [](FacadeEmapTest& t) {
             CEmapBean emap;
             emap.m_strName = "New";
             emap.m_nParentId = t.site;
             return t.Service()->EmapAddElement(emap, 1);
         },
         false},
        {"EmapModifyElement 0",
         [](FacadeEmapTest& t) {
             CEmapBean emap;
             t.Service()->EmapGetElement(t.room, emap);
             emap.m_dScale = 3.0;
             return t.Service()->EmapModifyElement(emap, 0);
         },
         false},
        {"EmapDelElement", [](FacadeEmapTest& t) { return t.Service()->EmapDelElement(t.room); }, false},
        {"EmapDelElements",
         [](FacadeEmapTest& t) {
             std::list<int> ids{t.room};
             return t.Service()->EmapDelElements(ids, 0);
         },
         false},
        {"HotzoneAddElement",
         [](FacadeEmapTest& t) {
             CHotzoneBean zone;
             zone.m_strName = "new zone";
             zone.m_nEmapId = t.room;
             zone.m_nParentEmapId = t.site;
             return t.Service()->HotzoneAddElement(zone);
         },
         false},
        {"HotzoneModifyElement 0",
         [](FacadeEmapTest& t) {
             CHotzoneBean zone;
             t.Service()->HotzoneGetElement(t.toRoom, zone);
             zone.m_nXPos = 40;
             return t.Service()->HotzoneModifyElement(zone, 0);
         },
         false},
        {"HotzoneDelElement", [](FacadeEmapTest& t) { return t.Service()->HotzoneDelElement(t.toRoom); }, false},
        {"HotzoneDelElements",
         [](FacadeEmapTest& t) {
             std::list<int> ids{t.toRoom};
             return t.Service()->HotzoneDelElements(ids);
         },
         false},
        {"HotspotAddElement",
         [](FacadeEmapTest& t) {
             CHotspotBean spot;
             spot.m_strName = "new spot";
             spot.m_nEmapId = t.room;
             spot.m_ullCameraId = CamKey(kFacadeCam3);
             return t.Service()->HotspotAddElement(spot);
         },
         false},
        {"HotspotModifyElement 0",
         [](FacadeEmapTest& t) {
             CHotspotBean spot;
             t.Service()->HotspotGetElement(t.spot12, spot);
             spot.m_nXPos = 41;
             return t.Service()->HotspotModifyElement(spot, 0);
         },
         false},
        {"HotspotDelElement", [](FacadeEmapTest& t) { return t.Service()->HotspotDelElement(t.spot12); }, false},
        {"HotspotDelElements",
         [](FacadeEmapTest& t) {
             std::list<int> ids{t.spot12};
             return t.Service()->HotspotDelElements(ids);
         },
         false},
        {"EmapModifyElement 1",
         [](FacadeEmapTest& t) {
             CEmapBean emap;
             t.Service()->EmapGetElement(t.room, emap);
             emap.m_dScale = 2.0;
             return t.Service()->EmapModifyElement(emap, 1);
         },
         true},
        {"HotzoneModifyElement 1",
         [](FacadeEmapTest& t) {
             CHotzoneBean zone;
             t.Service()->HotzoneGetElement(t.toFloor, zone);
             zone.m_nXPos = 42;
             return t.Service()->HotzoneModifyElement(zone, 1);
         },
         true},
        {"HotspotModifyElement 1",
         [](FacadeEmapTest& t) {
             CHotspotBean spot;
             t.Service()->HotspotGetElement(t.spot13, spot);
             spot.m_nXPos = 43;
             return t.Service()->HotspotModifyElement(spot, 1);
         },
         true},
        {"EmapClearHotspotAlarmMess",
         [](FacadeEmapTest& t) { return t.Service()->EmapClearHotspotAlarmMess(t.spot11); }, true},
    };
    // Snapshots the counts of maps, zones, spots and module-10 log rows as "a/b/c/d". A refused
    // call that wrote any row or log entry changes the text.
    const auto tables = [] {
        return std::to_string(Scalar("SELECT COUNT(*) FROM tbl_emap")) + "/" +
               std::to_string(Scalar("SELECT COUNT(*) FROM tbl_emap_hotzone")) + "/" +
               std::to_string(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot")) + "/" +
               std::to_string(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_module=10"));
    };
    // Refused without the right, before anything changed; the open ones pass.
    LogInOperator({{100, {CamKey(kFacadeCam1)}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        const std::string before = tables();
        const int result = row.call(*this);
        if (row.open) {
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(result, CFacadeRights::kNoRight);
            EXPECT_EQ(tables(), before);
        }
    }
    // The open rows ran too, and the clear of spot11 emptied the marks.
    EXPECT_EQ(LastMarks(), Expect({}, {})) << "only the open clear changed the marks";
    // A level-1 user whose rights lack 300 is refused the same, whatever its exclusions.
    LogInExcluding({{100, {CamKey(kFacadeCam2)}}, {301, {}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("level 1: ") + row.operation);
        if (!row.open) {
            const std::string before = tables();
            EXPECT_EQ(row.call(*this), CFacadeRights::kNoRight);
            EXPECT_EQ(tables(), before);
        }
    }
    CEmapBean emap;
    ASSERT_EQ(Service()->EmapGetElement(room, emap), 0);
    // 2.0 comes from the open flag 1 modify in the first loop. The refused flag 0 modifies left
    // both the 3.0 scale and the positions 40 and 41 unwritten.
    EXPECT_EQ(emap.m_dScale, 2.0);
    CHotzoneBean zone;
    ASSERT_EQ(Service()->HotzoneGetElement(toRoom, zone), 0);
    EXPECT_NE(zone.m_nXPos, 40);
    CHotspotBean spot;
    ASSERT_EQ(Service()->HotspotGetElement(spot12, spot), 0);
    EXPECT_NE(spot.m_nXPos, 41);

    // With the right for any resource each passes, also for a level-1 user who is excluded from
    // a camera.
    LogInExcluding({{300, {CamKey(kFacadeCam1)}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        if (!row.open) {
            EXPECT_EQ(row.call(*this), row.result);
        }
    }
    // The delete rows ran with the right, so Room no longer exists.
    EXPECT_EQ(Service()->EmapGetElement(room, emap), 8);
}

TEST_F(FacadeEmapTest, ReadsSearchesAndTheLogRowsEachFlagAsksFor)
{
    std::list<CEmapBean> emaps;
    EXPECT_EQ(Service()->EmapQueryElement(emaps), 0);
    std::vector<std::string> names;
    for (const CEmapBean& emap : emaps) {
        names.push_back(emap.m_strName);
    }
    // Maps come back in the order they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"Site", "Floor", "Room"}));
    CEmapBean emap;
    EXPECT_EQ(Service()->EmapGetElement(room + 100, emap), 8);
    std::list<int> ids;
    EXPECT_EQ(Service()->HotspotGetHotspotIDs(CamKey(kFacadeCam2), ids), 0);
    EXPECT_EQ(Ids(ids), std::vector<int>{spot12});

    std::map<int, std::list<int>> found;
    // "oo" matches the zones "to floor" and "to room" under key 1 and the spot "door" under key 0.
    // "window", "stairs" and "gate" do not contain it.
    EXPECT_EQ(Service()->EmapSearchHotzoneHotsopt("oo", found), 0);
    EXPECT_EQ(Ids(found[1]), (std::vector<int>{toFloor, toRoom}));
    EXPECT_EQ(Ids(found[0]), std::vector<int>{spot11});
    // The call resets the map it fills: both keys are present but empty, not the previous hits.
    EXPECT_EQ(Service()->EmapSearchHotzoneHotsopt("nothing like it", found), 0);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].empty() && found[1].empty());
    // A null search text is refused with 2.
    EXPECT_EQ(Service()->EmapSearchHotzoneHotsopt(nullptr, found), 2);

    // Adds of maps log with a non-zero flag; modifies with flag 0 only; zones and spots always.
    emap = CEmapBean();
    emap.m_strName = "Quiet";
    emap.m_nParentId = site;
    // A flag 0 add writes no row. Room was added by AddMap with flag 1 and has one row.
    EXPECT_EQ(Service()->EmapAddElement(emap, 0), 0);
    EXPECT_EQ(EmapLogRows(LOGMSG_EMAP_ADD, 0, "Quiet"), 0);
    EXPECT_EQ(EmapLogRows(LOGMSG_EMAP_ADD, 0, "Room"), 1);
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTZONE_ADD, 0, "to room"), 1);
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTSPOT_ADD, 0, "door"), 1);
    // Flag 1 runs first because the counts are cumulative. A flag 0 pass before it would leave a
    // row that masks the expected zero.
    for (const int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(Service()->EmapGetElement(room, emap), 0);
        EXPECT_EQ(Service()->EmapModifyElement(emap, flag), 0);
        CHotzoneBean zone;
        ASSERT_EQ(Service()->HotzoneGetElement(toRoom, zone), 0);
        EXPECT_EQ(Service()->HotzoneModifyElement(zone, flag), 0);
        CHotspotBean spot;
        ASSERT_EQ(Service()->HotspotGetElement(spot11, spot), 0);
        EXPECT_EQ(Service()->HotspotModifyElement(spot, flag), 0);
        const int rows = flag == 0 ? 1 : 0;
        EXPECT_EQ(EmapLogRows(LOGMSG_EMAP_MODIFY, 0, "Room"), rows);
        EXPECT_EQ(EmapLogRows(LOGMSG_HOTZONE_MODIFY, 0, "to room"), rows);
        EXPECT_EQ(EmapLogRows(LOGMSG_HOTSPOT_MODIFY, 0, "door"), rows);
    }
    // A zone name taken already: the manager's code, logged with it.
    CHotzoneBean twin;
    twin.m_strName = "to room";
    twin.m_nEmapId = room;
    twin.m_nParentEmapId = site;
    // The add is refused with the manager's name-in-use code. The log row carries that code as its
    // result under the requested name.
    EXPECT_EQ(Service()->HotzoneAddElement(twin), CHotzoneManager::NAME_IN_USE);
    EXPECT_EQ(EmapLogRows(LOGMSG_HOTZONE_ADD, CHotzoneManager::NAME_IN_USE, "to room"), 1);
}
