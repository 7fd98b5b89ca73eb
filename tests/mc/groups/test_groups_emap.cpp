// E-maps, hot zones and hot spots against the database and the real group manager: names, the
// removal chain (group, map, zones and spots), alarm marks, failing writes and concurrent readers.

#include "test_groups_env.h"

#include "mc/groups/mc_emapmanager.h"
#include "mc/groups/mc_hotspotmanager.h"
#include "mc/groups/mc_hotzonemanager.h"
#include "records/api_data_alarm.h"
#include "support/vym_service_env.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Builds an e-map record with fixed picture, position, scale and display values. Only name, group
// and parent vary, and the id is left unset so that AddElement writes the stored id back into the
// bean.
CEmapBean NewEmap(const std::string& name, int groupId = 1, int parentId = -1)
{
    CEmapBean emap;
    emap.m_strName = name;
    emap.m_nGroupId = groupId;
    emap.m_nParentId = parentId;
    emap.m_strPicSrc = "plan.png";
    emap.m_nXPos = 3;
    emap.m_nYPos = 4;
    emap.m_dScale = 1.5;
    emap.m_nDisplayPicture = 1;
    emap.m_nDisplayColor = 0xff00;
    return emap;
}

// The zone links to linkedEmap (m_nEmapId) and lies on parentEmap (m_nParentEmapId). Deleting
// either map removes the zone, as the removal-chain test checks with "to hall" and "to yard".
CHotzoneBean NewZone(const std::string& name, int linkedEmap, int parentEmap)
{
    CHotzoneBean zone;
    zone.m_strName = name;
    zone.m_nEmapId = linkedEmap;
    zone.m_nParentEmapId = parentEmap;
    zone.m_nXPos = 10;
    zone.m_nYPos = 20;
    return zone;
}

// Callers pass the camera as Key(group, device). The hotspot name rule and camera lookups use both
// halves of that key.
CHotspotBean NewSpot(const std::string& name, int emapId, unsigned long long cameraId)
{
    CHotspotBean spot;
    spot.m_strName = name;
    spot.m_nEmapId = emapId;
    spot.m_ullCameraId = cameraId;
    spot.m_nXPos = 5;
    spot.m_nYPos = 6;
    spot.m_nDisplayPicture = 2;
    spot.m_nDisplayColor = 7;
    return spot;
}

// The seconds of the time text are 10 + n, so n = 5 gives seconds 15. A larger n is therefore
// always a later mark, and the "newest first" checks rely on this.
CAlarmTrapBean Alarm(int devId, int n)
{
    CAlarmTrapBean alarm;
    alarm.m_nDevId = devId;
    alarm.m_nAlarmType = n;
    alarm.m_strTime = "2026-01-01 00:00:" + std::to_string(10 + n);
    return alarm;
}

// The marks as "device:type" texts, newest first.
std::vector<std::string> Marks(const std::list<CAlarmTrapBean>& marks)
{
    // Keeps the order the manager returned, so tests can check both the ordering and the ten-mark
    // limit.
    std::vector<std::string> out;
    for (const CAlarmTrapBean& mark : marks) {
        out.push_back(std::to_string(mark.m_nDevId) + ":" + std::to_string(mark.m_nAlarmType));
    }
    return out;
}

// The list comes straight from the manager's cache, not from the table. Tests compare it with
// vectors in add order, so they depend on the order GetEmapList yields.
std::vector<int> EmapIds()
{
    std::list<CEmapBean> emaps;
    CEmapManager::GetEmapList(emaps);
    std::vector<int> ids;
    for (const CEmapBean& emap : emaps) {
        ids.push_back(emap.m_nEmapId);
    }
    return ids;
}

std::vector<int> ZoneIds()
{
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    std::vector<int> ids;
    for (const CHotzoneBean& zone : zones) {
        ids.push_back(zone.m_nHotzoneId);
    }
    return ids;
}

std::vector<int> SpotIds()
{
    std::list<CHotspotBean> spots;
    CHotspotManager::GetHotspotList(spots);
    std::vector<int> ids;
    for (const CHotspotBean& spot : spots) {
        ids.push_back(spot.m_nHotspotId);
    }
    return ids;
}

// Copies a list into a vector so it can be compared with vector literals and printed on failure.
std::vector<int> Ids(const std::list<int>& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

}  // namespace

// Runs with groups 1 "Site" and 2 "Annex" in place, an observer on e-map events, and fresh map,
// zone and spot managers.
class EmapTest : public GroupTest
{
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // Stops here if the base setup hit a fatal assertion, so nothing is inserted into a
        // half-built database.
        if (HasFatalFailure()) {
            return;
        }
        InsertGroup(1, "Site");
        InsertGroup(2, "Annex");
        // Groups() is touched once, after both group rows exist and before the e-map managers are
        // made.
        Groups();
        // The observer is attached before any manager exists, so every removal event from the
        // managers below is recorded.
        ASSERT_EQ(CEmapManager::AttachObserver(&m_oEmapEvents), 0);
        m_pEmaps = std::make_unique<CEmapManager>();
        m_pZones = std::make_unique<CHotzoneManager>();
        m_pSpots = std::make_unique<CHotspotManager>();
    }

    void TearDown() override
    {
        // Managers are released in the reverse order of creation before the observer is detached.
        m_pSpots.reset();
        m_pZones.reset();
        m_pEmaps.reset();
        CEmapManager::DetachObserver(&m_oEmapEvents);
        GroupTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT so a failed add still returns whatever id the bean holds, and
    // the test keeps running with the name in the message.
    int AddEmap(const std::string& name, int groupId = 1)
    {
        CEmapBean emap = NewEmap(name, groupId);
        EXPECT_EQ(m_pEmaps->AddElement(emap), 0) << name;
        return emap.m_nEmapId;
    }

    int AddZone(const std::string& name, int linkedEmap, int parentEmap)
    {
        CHotzoneBean zone = NewZone(name, linkedEmap, parentEmap);
        EXPECT_EQ(m_pZones->AddElement(zone), 0) << name;
        return zone.m_nHotzoneId;
    }

    int AddSpot(const std::string& name, int emapId, unsigned long long cameraId)
    {
        CHotspotBean spot = NewSpot(name, emapId, cameraId);
        EXPECT_EQ(m_pSpots->AddElement(spot), 0) << name;
        return spot.m_nHotspotId;
    }

    // Events 21 as e-map ids, checking their fixed parameters.
    std::vector<int> RemovedEmaps() const
    {
        // Events are never cleared, so the result is cumulative over the whole test. For example,
        // after hall and then group 2 are removed it reads {hall, yard, annex}.
        std::vector<int> ids;
        for (const CEventBean& event : m_oEmapEvents.Events()) {
            EXPECT_EQ(event.m_nType, 21);
            EXPECT_EQ(event.m_llParam1, 2);
            EXPECT_EQ(event.m_llParam2, -1);
            EXPECT_EQ(event.m_llParam3, -1);
            ids.push_back(static_cast<int>(event.m_llObjectId));
        }
        return ids;
    }

    // Records every event from attach in SetUp until detach in TearDown.
    EventLog m_oEmapEvents;
    std::unique_ptr<CEmapManager> m_pEmaps;
    std::unique_ptr<CHotzoneManager> m_pZones;
    std::unique_ptr<CHotspotManager> m_pSpots;
};

TEST_F(EmapTest, EmapsRoundTripAndKeepTheirNamesUnique)
{
    CEmapBean first = NewEmap("Floor 1");
    ASSERT_EQ(m_pEmaps->AddElement(first), 0);
    // The id written back into the bean is the largest id in the table.
    EXPECT_EQ(first.m_nEmapId, Scalar("SELECT MAX(fl_emap_id) FROM tbl_emap"));
    CEmapBean cached;
    ASSERT_EQ(CEmapManager::GetEmap(first.m_nEmapId, cached), 0);
    // The cached copy equals the bean that was added, field for field.
    EXPECT_EQ(cached, first);
    const int second = AddEmap("Floor 2", 2);

    // The same name in another group or under another parent, or only the case differing.
    CEmapBean clash = NewEmap("Floor 1", 2, second);
    // The id is preset to 55 to show that a refused add leaves the bean's id unchanged.
    clash.m_nEmapId = 55;
    // The name is refused even in group 2 and under another parent, so e-map names are unique
    // across all groups and parents.
    EXPECT_EQ(m_pEmaps->AddElement(clash), CEmapManager::NAME_IN_USE);
    EXPECT_EQ(clash.m_nEmapId, 55);
    CEmapBean other = NewEmap("floor 1");
    // "floor 1" differs only in case and is accepted, so the name comparison is case-sensitive.
    // The three rows are "Floor 1", "Floor 2" and "floor 1".
    EXPECT_EQ(m_pEmaps->AddElement(other), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap"), 3);

    CEmapBean renamed = first;
    renamed.m_strName = "Floor 2";
    // Renaming a map to another map's name is refused.
    EXPECT_EQ(m_pEmaps->ModifyElement(renamed.m_nEmapId, renamed), CEmapManager::NAME_IN_USE);
    // Keeping one's own name is no clash; the id must be the record's own.
    renamed.m_strName = "Floor 1";
    renamed.m_nXPos = 99;
    // Passing the id of "Floor 2" with the bean of "Floor 1" gives 2, so the id argument must
    // match the bean's own id.
    EXPECT_EQ(m_pEmaps->ModifyElement(second, renamed), 2);
    ASSERT_EQ(m_pEmaps->ModifyElement(renamed.m_nEmapId, renamed), 0);
    EXPECT_EQ(Scalar("SELECT fl_emap_xpos FROM tbl_emap WHERE fl_emap_name='Floor 1'"), 99);
    ASSERT_EQ(CEmapManager::GetEmap(renamed.m_nEmapId, cached), 0);
    EXPECT_EQ(cached.m_nXPos, 99);

    // A miss leaves the record; the list appends.
    CEmapBean untouched = NewEmap("untouched");
    // An unknown id answers 8 and leaves the output bean as it was.
    EXPECT_EQ(CEmapManager::GetEmap(4242, untouched), 8);
    EXPECT_EQ(untouched.m_strName, "untouched");
    std::list<CEmapBean> list{untouched};
    CEmapManager::GetEmapList(list);
    // The list held one record before the call and holds four after it. GetEmapList appends the
    // three cached maps instead of clearing the list.
    EXPECT_EQ(list.size(), 4u);

    // A new manager loads what was stored.
    m_pSpots.reset();
    m_pZones.reset();
    m_pEmaps = std::make_unique<CEmapManager>();
    ASSERT_EQ(CEmapManager::GetEmap(renamed.m_nEmapId, cached), 0);
    EXPECT_EQ(cached, renamed);
    // Adds, renames and refusals send no removal event.
    EXPECT_EQ(RemovedEmaps(), std::vector<int>{});
}

TEST_F(EmapTest, RemovedMapsTakeTheirZonesAndSpotsAlong)
{
    const int top = AddEmap("Top");
    const int hall = AddEmap("Hall");
    const int yard = AddEmap("Yard", 2);
    const int annex = AddEmap("Annex", 2);
    AddZone("to hall", hall, top);                             // links to hall
    AddZone("to yard", yard, hall);                            // lies on hall
    const int elsewhere = AddZone("to annex", annex, top);     // untouched by hall
    AddSpot("door", hall, Key(1, 3));                          // on hall
    const int spotTop = AddSpot("gate", top, Key(1, 4));       // stays
    const int spotYard = AddSpot("shed", yard, Key(2, 5));     // goes with group 2
    const int spotAnnex = AddSpot("porch", annex, Key(2, 6));  // goes with group 2

    // One event for a cached map; a row-less id gives 0 and no event.
    ASSERT_EQ(m_pEmaps->DelElement(hall), 0);
    // An id without a row still answers 0, but sends no event.
    EXPECT_EQ(m_pEmaps->DelElement(4242), 0);
    EXPECT_EQ(RemovedEmaps(), std::vector<int>{hall});
    EXPECT_EQ(EmapIds(), (std::vector<int>{top, yard, annex}));
    // "to hall" links to hall and "to yard" lies on it, so both go. "to annex" touches neither and
    // stays.
    EXPECT_EQ(ZoneIds(), std::vector<int>{elsewhere});
    EXPECT_EQ(SpotIds(), (std::vector<int>{spotTop, spotYard, spotAnnex}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotzone"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot"), 3);

    // Deleting group 2 removes its maps by trigger; the group event drives the caches.
    ASSERT_EQ(Groups().DelElement(2), 0);
    EXPECT_EQ(RemovedEmaps(), (std::vector<int>{hall, yard, annex}));
    EXPECT_EQ(EmapIds(), std::vector<int>{top});
    EXPECT_EQ(ZoneIds(), std::vector<int>{});
    EXPECT_EQ(SpotIds(), std::vector<int>{spotTop});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot"), 1);

    // A list delete: events in list order, only for cached maps; an empty list does nothing.
    const int a = AddEmap("A");
    const int b = AddEmap("B");
    // An empty list answers 0 and adds no event.
    EXPECT_EQ(m_pEmaps->DelElements({}), 0);
    // The unknown id 4242 inside the list does not fail the call. Events come in list order (b
    // before a), not id order.
    ASSERT_EQ(m_pEmaps->DelElements({b, 4242, a}), 0);
    EXPECT_EQ(RemovedEmaps(), (std::vector<int>{hall, yard, annex, b, a}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap"), 1);
}

TEST_F(EmapTest, ZonesFindTheirLinksAndNamesStayUnique)
{
    // Map 7 has no e-map row; zones are added against it anyway.
    const int map = 7;
    const int first = AddZone("North", map, 1);
    const int second = AddZone("South", map, 2);
    AddZone("East", 8, 1);

    int zone = -5;
    // This overload searches by linked map and returns the first zone linking to 7. North comes
    // before South, which links to 7 as well.
    EXPECT_EQ(CHotzoneManager::GetHotzone(map, zone), 0);
    EXPECT_EQ(zone, first);
    zone = -5;
    // No zone links to 99, so the call answers 8 and zone keeps -5.
    EXPECT_EQ(CHotzoneManager::GetHotzone(99, zone), 8);
    EXPECT_EQ(zone, -5);

    CHotzoneBean clash = NewZone("North", 9, 9);
    // North is refused although it would link to and lie on different maps, so zone names are
    // unique across all maps.
    EXPECT_EQ(m_pZones->AddElement(clash), CHotzoneManager::NAME_IN_USE);
    CHotzoneBean south;
    ASSERT_EQ(CHotzoneManager::GetHotzone(second, south), 0);
    south.m_strName = "North";
    EXPECT_EQ(m_pZones->ModifyElement(second, south), CHotzoneManager::NAME_IN_USE);
    south.m_strName = "South side";
    ASSERT_EQ(m_pZones->ModifyElement(second, south), 0);

    std::list<int> ids{42};
    // The list's 42 is gone afterwards, so this filter replaces the list. "th" matches North and
    // "South side" but not East.
    m_pZones->GetHotzoneList("th", ids);
    EXPECT_EQ(Ids(ids), (std::vector<int>{first, second}));
    // "north" matches nothing, so the text filter is case-sensitive. The empty text matches all
    // three zones.
    m_pZones->GetHotzoneList("north", ids);
    EXPECT_EQ(Ids(ids), std::vector<int>{});
    m_pZones->GetHotzoneList("", ids);
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(EmapTest, AlarmMarksKeepTheTenNewestAndFollowTheirSpots)
{
    const int hall = AddEmap("Hall");
    const int top = AddEmap("Top");
    const int zone = AddZone("to hall", hall, top);
    // Device 3 placed from two groups, and device 4.
    const int door = AddSpot("door", hall, Key(1, 3));
    const int doorAgain = AddSpot("door again", hall, Key(2, 3));
    const int gate = AddSpot("gate", hall, Key(1, 4));

    // Eleven marks on a zone and on a spot: the ten newest, newest first.
    std::vector<std::string> expected;
    for (int n = 0; n < 11; ++n) {
        // The zone gets device 3 for n = 0 to 9 and device 4 for n = 10. The spot gets device 4
        // every time.
        m_pZones->SetHotzoneAlarmMess(zone, Alarm(n == 10 ? 4 : 3, n));
        m_pSpots->SetHotspotAlarmMess(gate, Alarm(4, n));
    }
    // n = 0 is the eleventh and oldest mark and is dropped, leaving "4:10", "3:9" down to "3:1".
    for (int n = 10; n > 0; --n) {
        expected.push_back(std::to_string(n == 10 ? 4 : 3) + ":" + std::to_string(n));
    }
    std::list<CAlarmTrapBean> marks;
    CHotzoneManager::GetHotzoneAlarmMess(zone, marks);
    EXPECT_EQ(Marks(marks), expected);
    m_pSpots->GetHotspotAlarmMess(gate, marks);
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_EQ(marks.front().m_nAlarmType, 10);

    // Clearing a spot's device from the zone matches the device half only; unknown spots and
    // zones change nothing.
    CHotzoneManager::ClearHotzonetAlarmMess(zone, 4242);
    CHotzoneManager::ClearHotzonetAlarmMess(-1, door);
    CHotzoneManager::GetHotzoneAlarmMess(zone, marks);
    EXPECT_EQ(marks.size(), 10u);
    // doorAgain has camera Key(2, 3), yet all nine device-3 marks go. Only the device half of the
    // spot's camera is matched against the marks, so "4:10" is left.
    CHotzoneManager::ClearHotzonetAlarmMess(zone, doorAgain);
    CHotzoneManager::GetHotzoneAlarmMess(zone, marks);
    EXPECT_EQ(Marks(marks), std::vector<std::string>{"4:10"});

    // A spot without marks leaves the caller's list; clearing it answers 8.
    std::list<CAlarmTrapBean> kept{Alarm(9, 9)};
    // door has no marks, so the caller's list keeps "9:9" instead of being emptied.
    m_pSpots->GetHotspotAlarmMess(door, kept);
    EXPECT_EQ(Marks(kept), std::vector<std::string>{"9:9"});
    EXPECT_EQ(m_pSpots->ClearHotspotAlarmMess(door), 8);

    // Deleting a spot drops its marks and its device's marks in the zone linking to its map.
    ASSERT_EQ(m_pSpots->DelElement(gate), 0);
    m_pSpots->GetHotspotAlarmMess(gate, kept);
    EXPECT_EQ(Marks(kept), std::vector<std::string>{"9:9"});
    CHotzoneManager::GetHotzoneAlarmMess(zone, marks);
    EXPECT_EQ(Marks(marks), std::vector<std::string>{});

    // Marks outlive a spot taken out of the cache for its camera, until they are cleared.
    m_pSpots->SetHotspotAlarmMess(door, Alarm(3, 1));
    // DeleteSpot removes door from the cache by its camera key, so GetHotspot answers 8. The marks
    // set just before are still readable, and clearing them answers 0.
    ASSERT_EQ(m_pSpots->DeleteSpot(Key(1, 3)), 0);
    CHotspotBean spot;
    EXPECT_EQ(CHotspotManager::GetHotspot(door, spot), 8);
    m_pSpots->GetHotspotAlarmMess(door, marks);
    EXPECT_EQ(Marks(marks), std::vector<std::string>{"3:1"});
    EXPECT_EQ(m_pSpots->ClearHotspotAlarmMess(door), 0);

    // Deleting a zone drops its marks.
    m_pZones->SetHotzoneAlarmMess(zone, Alarm(3, 2));
    // Deleting the zone drops its marks, so the caller's list stays as it was.
    ASSERT_EQ(m_pZones->DelElement(zone), 0);
    std::list<CAlarmTrapBean> none{Alarm(8, 8)};
    CHotzoneManager::GetHotzoneAlarmMess(zone, none);
    EXPECT_EQ(Marks(none), std::vector<std::string>{"8:8"});
}

TEST_F(EmapTest, AnIdGivenAgainStartsWithoutTheMarksOfTheRemovedOne)
{
    const int top = AddEmap("Top");
    const int hall = AddEmap("Hall");
    const int zone = AddZone("to hall", hall, top);
    const int spot = AddSpot("door", hall, Key(1, 3));
    m_pZones->SetHotzoneAlarmMess(zone, Alarm(3, 1));
    m_pSpots->SetHotspotAlarmMess(spot, Alarm(3, 1));
    // Deleting hall removes the zone linking to it and the spot lying on it.
    ASSERT_EQ(m_pEmaps->DelElement(hall), 0);

    // The removed spot's marks stay until cleared; the removed zone's go with it.
    std::list<CAlarmTrapBean> marks;
    m_pSpots->GetHotspotAlarmMess(spot, marks);
    EXPECT_EQ(Marks(marks), std::vector<std::string>{"3:1"});
    std::list<CAlarmTrapBean> untouched{Alarm(8, 8)};
    CHotzoneManager::GetHotzoneAlarmMess(zone, untouched);
    EXPECT_EQ(Marks(untouched), std::vector<std::string>{"8:8"});

    // The database gives the largest ids again; the new spot starts without marks.
    m_pZones->SetHotzoneAlarmMess(zone, Alarm(3, 2));
    // The removed rows held the largest ids, so the next inserts get the same ids again. Neither
    // new record inherits the marks kept for the old spot or the one set above.
    EXPECT_EQ(AddZone("again", top, top), zone);
    EXPECT_EQ(AddSpot("again", top, Key(1, 4)), spot);
    CHotzoneManager::GetHotzoneAlarmMess(zone, untouched);
    EXPECT_EQ(Marks(untouched), std::vector<std::string>{"8:8"});
    m_pSpots->GetHotspotAlarmMess(spot, untouched);
    EXPECT_EQ(Marks(untouched), std::vector<std::string>{"8:8"});
}

TEST_F(EmapTest, SpotsFollowTheirCameras)
{
    const int hall = AddEmap("Hall");
    const int top = AddEmap("Top");
    const int a = AddSpot("cam", hall, Key(1, 3));
    const int b = AddSpot("cam second", top, Key(1, 3));
    const int c = AddSpot("other group", top, Key(2, 3));
    const int d = AddSpot("cam third", top, Key(1, 3));

    std::list<int> ids{77};
    // Ids come in add order and replace the 77 that was there. c belongs to group 2 and is not
    // listed.
    ASSERT_EQ(m_pSpots->GetHotspotIds(Key(1, 3), ids), 0);
    EXPECT_EQ(Ids(ids), (std::vector<int>{a, b, d}));
    // No spot has this key, so the call answers 8 and empties the list.
    EXPECT_EQ(m_pSpots->GetHotspotIds(~0ull, ids), 8);
    EXPECT_TRUE(ids.empty());
    std::list<CHotspotBean> spots;
    // Lookup by plain device id 3 finds spots of both groups, four in all.
    m_pSpots->GetHotspot(3, spots);
    EXPECT_EQ(spots.size(), 4u);

    // A rename reaches every spot of the camera on every map, rows and cache.
    ids = {77};
    // Unlike GetHotspotIds, this call appends: 77 stays at the front, followed by the renamed ids.
    ASSERT_EQ(m_pSpots->ModifyHotSpotName(Key(1, 3), "Lobby", ids), 0);
    EXPECT_EQ(Ids(ids), (std::vector<int>{77, a, b, d}));
    // Only the three group-1 rows change; c keeps "other group" in both the row and the cache.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot WHERE fl_hotspot_name='Lobby'"), 3);
    CHotspotBean spot;
    ASSERT_EQ(CHotspotManager::GetHotspot(c, spot), 0);
    EXPECT_EQ(spot.m_strName, "other group");
    ASSERT_EQ(CHotspotManager::GetHotspot(b, spot), 0);
    EXPECT_EQ(spot.m_strName, "Lobby");
    EXPECT_EQ(spot.m_ullCameraId, Key(1, 3));

    // The name rule is kept per group.
    CHotspotBean probe = NewSpot("Lobby", hall, Key(2, 9));
    // The same name for a group-2 camera is accepted. For a group-1 camera it is in use, so the
    // group comes from the camera key.
    EXPECT_EQ(m_pSpots->CheckHotspotExist(probe), 0);
    probe.m_ullCameraId = Key(1, 9);
    EXPECT_EQ(m_pSpots->CheckHotspotExist(probe), CHotspotManager::NAME_IN_USE);

    // A new manager reads the camera back from its two columns.
    m_pSpots = std::make_unique<CHotspotManager>();
    ASSERT_EQ(CHotspotManager::GetHotspot(c, spot), 0);
    CHotspotBean expected = NewSpot("other group", top, Key(2, 3));
    expected.m_nHotspotId = c;
    // The reloaded bean equals a freshly built one with c's id, so the camera key is put back
    // together from the two stored columns.
    EXPECT_EQ(spot, expected);
}

// Adds, lists and list-deletes of the three managers, chosen by index, for the failure cases.
class EmapFailureTest : public EmapTest
{
public:
    // The id passed in is preset into the bean and written back from it. This lets the failure
    // test check that a refused add keeps 4711. Zones link to map 100 + n and spots use camera
    // Key(1, n), so each item is unique.
    int AddN(int which, int n, int& id)
    {
        const std::string name = "item " + std::to_string(n);
        switch (which) {
            case 0: {
                CEmapBean emap = NewEmap(name);
                emap.m_nEmapId = id;
                const int result = m_pEmaps->AddElement(emap);
                id = emap.m_nEmapId;
                return result;
            }
            case 1: {
                CHotzoneBean zone = NewZone(name, 100 + n, 1);
                zone.m_nHotzoneId = id;
                const int result = m_pZones->AddElement(zone);
                id = zone.m_nHotzoneId;
                return result;
            }
            default: {
                CHotspotBean spot = NewSpot(name, 1, Key(1, n));
                spot.m_nHotspotId = id;
                const int result = m_pSpots->AddElement(spot);
                id = spot.m_nHotspotId;
                return result;
            }
        }
    }
    // 0 selects the maps, 1 the zones, and anything else the spots; Add and Del use the same
    // choice.
    std::vector<int> Cached(int which) { return which == 0 ? EmapIds() : which == 1 ? ZoneIds() : SpotIds(); }
    int Del(int which, const std::list<int>& ids)
    {
        return which == 0   ? m_pEmaps->DelElements(ids)
               : which == 1 ? m_pZones->DelElements(ids)
                            : m_pSpots->DelElements(ids);
    }
};

TEST_F(EmapFailureTest, FailingWritesLeaveRecordsTablesAndCachesAsTheyWere)
{
    // Pairs each table with its id column for the delete trigger that refuses one id.
    struct Table {
        const char* name;
        const char* idColumn;
    };
    const Table tables[] = {
        {"tbl_emap", "fl_emap_id"}, {"tbl_emap_hotzone", "fl_hotzone_id"}, {"tbl_emap_hotspot", "fl_hotspot_id"}};
    for (int which = 0; which < 3; ++which) {
        const std::string table = tables[which].name;
        SCOPED_TRACE(table);
        std::list<int> ids;
        for (int n = 0; n < 60; ++n) {
            int id = 0;
            ASSERT_EQ(AddN(which, n, id), 0);
            ids.push_back(id);
        }
        const std::vector<int> before = Cached(which);
        ASSERT_EQ(before.size(), 60u);
        const std::vector<int> stored(ids.begin(), ids.end());
        EXPECT_EQ(before, stored);

        // An insert the database refuses.
        Exec("CREATE TRIGGER test_refuse_insert BEFORE INSERT ON " + table +
             " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // 4711 stands for a caller's value that a refused insert must not overwrite.
        int id = 4711;
        EXPECT_NE(AddN(which, 99, id), 0);
        EXPECT_EQ(id, 4711);
        EXPECT_EQ(Cached(which), before);
        Exec("DROP TRIGGER test_refuse_insert");

        // A delete of 60 ids whose second batch (ids 51 to 60) fails.
        Exec("CREATE TRIGGER test_refuse_delete BEFORE DELETE ON " + table + " WHEN OLD." + tables[which].idColumn +
             "=" + std::to_string(stored[55]) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // The refused id is stored[55], the 56th. The row count stays 60, so the first batch that
        // did succeed is undone as well, and the cache is unchanged.
        EXPECT_NE(Del(which, ids), 0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + table), 60);
        EXPECT_EQ(Cached(which), before);
        Exec("DROP TRIGGER test_refuse_delete");

        // Without the trigger the same list removes every row and empties the cache.
        ASSERT_EQ(Del(which, ids), 0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + table), 0);
        EXPECT_EQ(Cached(which), std::vector<int>{});
    }
    // Only the successful list delete of the maps sent events.
    EXPECT_EQ(RemovedEmaps().size(), 60u);
}

TEST_F(EmapTest, CallerConditionsReadOnlyTheirOwnTable)
{
    AddEmap("Hall");
    AddZone("Zone", 1, 1);
    AddSpot("Spot", 1, Key(1, 3));
    struct Case {
        const char* where;
        int result;
        std::size_t rows;
    };
    // A null condition reads every row. A condition touching another table, or carrying a second
    // statement, is refused with 1001 and yields no rows.
    const Case cases[] = {
        {nullptr, 0, 1},
        {"fl_display_color >= 0", 0, 1},
        {"fl_emap_id IN (SELECT fl_user_id FROM tbl_user)", 1001, 0},  // another table
        {"1=1; DELETE FROM tbl_emap", 1001, 0},                        // a second statement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where != nullptr ? c.where : "(null)");
        // The preset record is never kept: it is replaced on success and the list is empty on
        // refusal.
        std::list<CEmapBean> emaps{NewEmap("old")};
        EXPECT_EQ(m_pEmaps->QueryElement(c.where, &emaps), c.result);
        EXPECT_EQ(emaps.size(), c.rows);
        std::list<CHotzoneBean> zones{CHotzoneBean()};
        EXPECT_EQ(m_pZones->QueryElement(c.where, &zones), c.result);
        EXPECT_EQ(zones.size(), c.rows);
        std::list<CHotspotBean> spots{CHotspotBean()};
        EXPECT_EQ(m_pSpots->QueryElement(c.where, &spots), c.result);
        EXPECT_EQ(spots.size(), c.rows);
    }
    // The appended DELETE did not run, in either the table or the cache.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap"), 1);
    EXPECT_EQ(EmapIds().size(), 1u);
}

TEST_F(EmapTest, ReadersOnSeveralThreadsSeeWholeRecordsWhileOthersWrite)
{
    const int hall = AddEmap("Hall");
    const int zone = AddZone("on hall", 99, hall);
    // Readers count any inconsistent view in torn. This covers a lookup returning another id, a
    // device-3 spot not in group 1, a zone not lying on hall, or more than ten marks.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                std::list<CEmapBean> emaps;
                CEmapManager::GetEmapList(emaps);
                for (const CEmapBean& emap : emaps) {
                    CEmapBean one;
                    if (CEmapManager::GetEmap(emap.m_nEmapId, one) == 0 && one.m_nEmapId != emap.m_nEmapId) {
                        ++torn;
                    }
                }
                std::list<CHotspotBean> spots;
                m_pSpots->GetHotspot(3, spots);
                for (const CHotspotBean& spot : spots) {
                    if (spot.m_ullCameraId != Key(1, 3)) {
                        ++torn;
                    }
                }
                std::list<CHotzoneBean> zones;
                CHotzoneManager::GetHotzoneList(zones);
                for (const CHotzoneBean& one : zones) {
                    if (one.m_nParentEmapId != hall) {
                        ++torn;
                    }
                }
                std::list<CAlarmTrapBean> marks;
                CHotzoneManager::GetHotzoneAlarmMess(zone, marks);
                if (marks.size() > 10) {
                    ++torn;
                }
            }
        });
    }
    // Each round adds a map with a spot and a zone lying on hall, then deletes the map. That takes
    // the zone and any spot left by the even-round spot delete along with it.
    for (int n = 0; n < 40; ++n) {
        const int emap = AddEmap("map " + std::to_string(n));
        const int spot = AddSpot("spot", emap, Key(1, 3));
        AddZone("zone " + std::to_string(n), emap, hall);
        m_pZones->SetHotzoneAlarmMess(zone, Alarm(3, n));
        m_pSpots->SetHotspotAlarmMess(spot, Alarm(3, n));
        if (n % 2 == 0) {
            EXPECT_EQ(m_pSpots->DelElement(spot), 0);
        }
        EXPECT_EQ(m_pEmaps->DelElement(emap), 0);
    }
    // The flag is set only after all writes, so the readers run for the whole writing loop.
    done.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    // Only hall, no spots, and the first zone (linking to 99) remain.
    EXPECT_EQ(EmapIds(), std::vector<int>{hall});
    EXPECT_EQ(SpotIds(), std::vector<int>{});
    EXPECT_EQ(ZoneIds(), std::vector<int>{zone});
}

class EmapFacadeTest : public DeviceTest
{
protected:
    // The service is stopped before the base teardown, also when a test ended with it running.
    void TearDown() override
    {
        m_oService.Stop();
        DeviceTest::TearDown();
    }

    ServiceRun m_oService;
};

TEST_F(EmapFacadeTest, EachStartLoadsTheMapsZonesAndSpotsOfItsDatabase)
{
    InsertGroup(5, "Hall");
    // Rows are inserted raw before Start, so the managers can only know them by loading at start.
    Exec("INSERT INTO tbl_emap VALUES(4, 'Plan', 5, -1, 'plan.png', 0, 0, 1.0, 0, 0)");
    Exec("INSERT INTO tbl_emap_hotzone VALUES(8, 'Wing', 4, 3, 1, 2, 0, 0)");
    Exec("INSERT INTO tbl_emap_hotspot VALUES(9, 'Door', 4, 5, 3, 1, 2, 0, 0)");
    ASSERT_EQ(m_oService.Start(), 0);
    CEmapBean emap;
    CHotzoneBean zone;
    CHotspotBean spot;
    EXPECT_EQ(CEmapManager::GetEmap(4, emap), 0);
    EXPECT_EQ(CHotzoneManager::GetHotzone(8, zone), 0);
    ASSERT_EQ(CHotspotManager::GetHotspot(9, spot), 0);
    // Spot row columns 5 and 3 come back as camera Key(5, 3).
    EXPECT_EQ(spot.m_ullCameraId, Key(5, 3));

    // Rows changed while stopped: the next start forgets what the last one cached.
    m_oService.Stop();
    Exec("DELETE FROM tbl_emap_hotspot");
    Exec("INSERT INTO tbl_emap VALUES(6, 'Roof', 5, 4, 'roof.png', 0, 0, 1.0, 0, 0)");
    ASSERT_EQ(m_oService.Start(), 0);
    EXPECT_EQ(EmapIds(), (std::vector<int>{4, 6}));
    EXPECT_EQ(SpotIds(), std::vector<int>{});

    // The started managers follow a group's deletion down to the zones.
    EventLog log;
    ASSERT_EQ(CEmapManager::AttachObserver(&log), 0);
    CGroupManager groups;
    // A separate group manager deletes group 5, and the started managers still drop both maps and
    // the zone.
    ASSERT_EQ(groups.DelElement(5), 0);
    EXPECT_EQ(log.OfType(21), (std::vector<std::string>{"4:2", "6:2"}));
    EXPECT_EQ(EmapIds(), std::vector<int>{});
    EXPECT_EQ(ZoneIds(), std::vector<int>{});
    EXPECT_EQ(CEmapManager::DetachObserver(&log), 0);
}

TEST_F(EmapTest, ACameraRenameKeepsAMoveMadeWhileItRuns)
{
    const int hall = AddEmap("Hall");
    AddSpot("cam", hall, Key(1, 3));
    const int moved = AddSpot("cam second", hall, Key(1, 3));

    // While the rename stores its first spot, another thread moves the second one (the move may
    // have to wait for the rename to be done).
    class MoveDuringRename : public CHotspotManager
    {
    public:
        // m_nMoved is the spot the helper thread moves.
        explicit MoveDuringRename(int id) : m_nMoved(id) {}
        int ModifyElement(int id, CHotspotBean& spot) override
        {
            // Runs once, on the first store of a spot with the new name. It starts the move of the
            // other spot and waits at most 300 ms, since the move may block until the rename is
            // done.
            if (!m_oMove.valid() && spot.m_strName == "Lobby") {
                m_oMove = std::async(std::launch::async, [this] {
                    CHotspotBean other;
                    CHotspotManager::GetHotspot(m_nMoved, other);
                    other.m_nXPos = 70;
                    other.m_nYPos = 80;
                    return CHotspotManager::ModifyElement(m_nMoved, other);
                });
                m_oMove.wait_for(std::chrono::milliseconds(300));
            }
            return CHotspotManager::ModifyElement(id, spot);
        }
        int m_nMoved;
        std::future<int> m_oMove;
    } spots(moved);

    std::list<int> ids;
    // The rename goes through the overridden ModifyElement, so valid() shows that the move was
    // started.
    ASSERT_EQ(spots.ModifyHotSpotName(Key(1, 3), "Lobby", ids), 0);
    ASSERT_TRUE(spots.m_oMove.valid());
    // get() waits for the move and checks that it succeeded.
    ASSERT_EQ(spots.m_oMove.get(), 0);
    CHotspotBean spot;
    ASSERT_EQ(CHotspotManager::GetHotspot(moved, spot), 0);
    // The moved spot ends with both the new name and the new position, in the cache and in its
    // row, so neither write wiped out the other.
    EXPECT_EQ(spot.m_strName, "Lobby");
    EXPECT_EQ(spot.m_nXPos, 70);
    EXPECT_EQ(spot.m_nYPos, 80);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot WHERE fl_hotspot_xpos=70 AND fl_hotspot_ypos=80 AND "
                     "fl_hotspot_name='Lobby' AND fl_hotspot_id=" +
                     std::to_string(moved)),
              1);
}
