// Camera groups: loading, the name rule, add, rename, delete with their events and operation-log
// rows, device binding and lookups.

#include "test_groups_env.h"

#include "api/api_service.h"
#include "support/vym_service_env.h"

#include <atomic>
#include <thread>

namespace {

std::vector<int> GroupIds(const std::list<CGroupBean>& groups)
{
    std::vector<int> ids;
    for (const CGroupBean& group : groups) {
        ids.push_back(group.m_nGroupId);
    }
    return ids;
}

CGroupBean NewGroup(const std::string& name, int devId = -1)
{
    CGroupBean group;
    group.m_strName = name;
    group.m_nDevId = devId;
    return group;
}

}  // namespace

// Groups 7 and 2 are inserted out of order after the seeded group 0, so the list must come back
// sorted by id. Members read back with their device's name ("Yard", "Door") rather than the alias
// stored with them, and group 7 keeps the order its members were inserted in (4 before 3).
TEST_F(GroupTest, LoadsEveryGroupInIdOrderWithMembersNamedAfterTheirDevices)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    InsertGroup(7, "Back", 12);
    InsertGroup(2, "Front");
    InsertMember(7, 4, "alias-yard", 5);
    InsertMember(7, 3, "alias-door");
    InsertMember(2, 3, "front-door");

    std::list<CGroupBean> groups;
    Groups().GetGroupList(groups);
    ASSERT_EQ(GroupIds(groups), (std::vector<int>{0, 2, 7}));
    // The seeded group 0 has a NULL name.
    EXPECT_EQ(groups.front().m_strName, "");
    EXPECT_EQ(groups.back().m_nDevId, 12);
    EXPECT_EQ(Members(7), (std::vector<std::string>{"4:Yard", "3:Door"}));
    EXPECT_EQ(Members(2), (std::vector<std::string>{"3:Door"}));
    // The fourth argument given to InsertMember is what QuerySmsDevice answers; a member inserted
    // without it answers -1.
    EXPECT_EQ(CGroupManager::QuerySmsDevice(7, 4), 5);
    EXPECT_EQ(CGroupManager::QuerySmsDevice(7, 3), -1);

    // A second manager starts from the tables again instead of adding to what is cached.
    Restart();
    // Still two members, not four, so reloading replaces the cached members of group 7 rather than
    // appending a second copy.
    EXPECT_EQ(Members(7), (std::vector<std::string>{"4:Yard", "3:Door"}));
}

// ClearCache empties the manager's cache, so each QueryElement call refills it from the rows its
// condition selects. The cached ids grow from {4} to {0, 4} across the cases: results accumulate
// rather than replace. Conditions that reach another table or add a statement are refused with
// 1001.
TEST_F(GroupTest, QueryElementRunsCallerConditionsReadOnlyOnTheGroupTable)
{
    InsertGroup(4, "Hall");
    Groups();
    TestGroupManager::ClearCache();
    const CGroupBean sentinel = NewGroup("untouched");

    struct Case {
        const char* where;
        int result;
        std::vector<int> cached;
    };
    const Case cases[] = {
        {"fl_group_name = 'Hall'", 0, {4}},
        {"fl_group_id IN (SELECT fl_user_id FROM tbl_user)", 1001, {4}},  // another table
        {"1=1; DELETE FROM tbl_group", 1001, {4}},                        // a second statement
        {"fl_group_id >= 0", 0, {0, 4}},
    };
    for (const Case& c : cases) {
        // The output list starts with one sentinel whose id reads back as -1, so a list the call
        // left untouched compares equal to {-1}.
        std::list<CGroupBean> out{sentinel};
        EXPECT_EQ(Groups().QueryElement(c.where, &out), c.result) << c.where;
        std::list<CGroupBean> cached;
        Groups().GetGroupList(cached);
        EXPECT_EQ(GroupIds(cached), c.cached) << c.where;
        // On success the output holds exactly the cached groups, with the sentinel gone; on
        // failure it still holds only the sentinel.
        EXPECT_EQ(c.result == 0 ? GroupIds(cached) : std::vector<int>{-1}, GroupIds(out)) << c.where;
    }
    // Two rows (the seeded group 0 and group 4) show that the DELETE in the third case never ran.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group"), 2);
}

// With the member table dropped, the group rows can still be read but their members cannot, so the
// query fails part-way with 1001.
TEST_F(GroupTest, FailedMemberQueryLeavesTheOutputListUntouched)
{
    InsertGroup(4, "Hall");
    Groups();
    TestGroupManager::ClearCache();
    Exec("DROP TABLE tbl_devgroup");
    std::list<CGroupBean> out{NewGroup("untouched")};
    EXPECT_EQ(Groups().QueryElement(nullptr, &out), 1001);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out.front().m_strName, "untouched");
    // The groups read before the failure stay cached.
    CGroupBean group;
    // Group 0 was read before the member query failed and stays cached.
    EXPECT_EQ(Groups().GetGroup(0, group), 0);
}

// Each case runs in order against the names added by the earlier ones. The empty name clashes with
// group 0's NULL name. "Lobby" and "lobby" are both accepted, so the comparison keeps letter case.
// The repeated "Lobby" is refused, while "Lobby " with a trailing space is accepted.
TEST_F(GroupTest, AddAppliesTheNameRuleAndReportsTheNewGroup)
{
    struct Case {
        const char* name;
        int result;
    };
    const Case cases[] = {
        {"", 2033},                     // group 0's NULL name reads as the empty name
        {"Lobby", 0},    {"lobby", 0},  // names differ by letter case
        {"Lobby", 2033}, {"Lobby ", 0},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        CGroupBean group = NewGroup(c.name);
        EXPECT_EQ(Groups().AddElement(group), c.result) << c.name;
        if (c.result != 0) {
            // A refused add leaves the record's id at -1.
            EXPECT_EQ(group.m_nGroupId, -1) << c.name;
            continue;
        }
        // The new id is the row's id, in the record, the cache and the event.
        EXPECT_EQ(Scalar("SELECT fl_group_id FROM tbl_group WHERE fl_group_name='" + std::string(c.name) + "'"),
                  group.m_nGroupId);
        CGroupBean cached;
        ASSERT_EQ(Groups().GetGroup(c.name, cached), 0);
        EXPECT_EQ(cached.m_nGroupId, group.m_nGroupId);
        // Only accepted adds are expected as "0:<id>" events, so the final comparison also proves
        // that refused adds sent none.
        expected.push_back("0:" + std::to_string(group.m_nGroupId));
        EXPECT_EQ(LogRows(LOGMSG_GROUP_ADD, c.name), 1) << c.name;
    }
    EXPECT_EQ(GroupEvents(), expected);
}

TEST_F(GroupTest, AddCachesNoMembersTheTableDoesNotHold)
{
    CGroupBean group = NewGroup("Lobby");
    CCameraBean camera;
    // The camera id is built from device -1 and 3; whatever it names, the add keeps no member for
    // it.
    camera.m_ullCameraId = CGroupManager::MakeCameraId(-1, 3);
    group.m_oCameraList.push_back(camera);
    ASSERT_EQ(Groups().AddElement(group), 0);
    EXPECT_TRUE(Members(group.m_nGroupId).empty());
    EXPECT_TRUE(StoredMembers(group.m_nGroupId).empty());
}

TEST_F(GroupTest, FailedAddKeepsTheRecordsIdAndChangesNothing)
{
    Groups();
    // The trigger makes every insert into tbl_group fail, so the add reaches the database and is
    // refused there.
    Exec("CREATE TRIGGER refuse_group BEFORE INSERT ON tbl_group BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CGroupBean group = NewGroup("Lobby");
    group.m_nGroupId = 77;
    // 1003 is the database failure. The record's preset id 77 is kept, not reset to -1, and
    // nothing is cached, logged or reported.
    EXPECT_EQ(Groups().AddElement(group), 1003);
    EXPECT_EQ(group.m_nGroupId, 77);
    CGroupBean cached;
    EXPECT_EQ(Groups().GetGroup("Lobby", cached), 8);
    EXPECT_TRUE(GroupEvents().empty());
    EXPECT_EQ(LogRows(LOGMSG_GROUP_ADD, "Lobby"), 0);
}

// Four threads each add 25 differently named groups at once. Each record's returned id must lead,
// in both the cache and the table, to that record's own name, so ids are never crossed between
// concurrent adds.
TEST_F(GroupTest, ConcurrentAddsEachGetTheirOwnRowsId)
{
    Groups();
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<std::vector<CGroupBean>> added(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &added] {
            for (int n = 0; n < kEach; ++n) {
                CGroupBean group = NewGroup("g" + std::to_string(t) + "-" + std::to_string(n));
                if (Groups().AddElement(group) == 0) {
                    added[t].push_back(group);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& list : added) {
        ASSERT_EQ(list.size(), static_cast<size_t>(kEach));
        for (const CGroupBean& group : list) {
            CGroupBean cached;
            ASSERT_EQ(Groups().GetGroup(group.m_nGroupId, cached), 0);
            EXPECT_EQ(cached.m_strName, group.m_strName);
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group WHERE fl_group_id=" + std::to_string(group.m_nGroupId) +
                             " AND fl_group_name='" + group.m_strName + "'"),
                      1);
        }
    }
}

// A name clash with a device id still answers 2033 and creates no row. The existing group of that
// name (6) is bound to device 5 instead, and no event is sent for it.
TEST_F(GroupTest, AddOfATakenNameWithADeviceBindsTheExistingGroup)
{
    InsertGroup(6, "NVR");
    Groups();
    CGroupBean group = NewGroup("NVR", 5);
    EXPECT_EQ(Groups().AddElement(group), 2033);
    EXPECT_EQ(group.m_nGroupId, -1);
    EXPECT_EQ(Scalar("SELECT fl_dev_id FROM tbl_group WHERE fl_group_id=6"), 5);
    int found = -1;
    EXPECT_EQ(CGroupManager::FindGroup(5, found), 0);
    EXPECT_EQ(found, 6);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group"), 2);
    EXPECT_TRUE(GroupEvents().empty());
}

TEST_F(GroupTest, RenameChangesTheNameOnly)
{
    AddDevice(3, 49, "Door");
    InsertGroup(4, "Hall");
    InsertGroup(5, "Yard", 9);
    InsertMember(4, 3, "door");
    Groups();

    CGroupBean group;
    ASSERT_EQ(Groups().GetGroup(4, group), 0);
    // Group 4 is still cached under the name "Hall", so passing its unchanged record is accepted.
    EXPECT_EQ(Groups().ModifyElement(4, group), 0);  // its own name is no clash
    group.m_strName = "Yard";
    EXPECT_EQ(Groups().ModifyElement(4, group), 2033);
    // 2 answers a record whose id (4) differs from the id being modified (5).
    EXPECT_EQ(Groups().ModifyElement(5, group), 2);  // not the record's id

    // A camera list in the record does not replace the members.
    group.m_strName = "Entrance";
    group.m_oCameraList.clear();
    CCameraBean other;
    other.m_ullCameraId = CGroupManager::MakeCameraId(4, 8);
    group.m_oCameraList.push_back(other);
    group.m_nDevId = 33;
    // Only the name is applied: the replaced camera list and the device id 33 are both ignored, as
    // the checks below show.
    EXPECT_EQ(Groups().ModifyElement(4, group), 0);

    CGroupBean cached;
    ASSERT_EQ(Groups().GetGroup(4, cached), 0);
    EXPECT_EQ(cached.m_strName, "Entrance");
    EXPECT_EQ(cached.m_nDevId, -1);
    EXPECT_EQ(Members(4), (std::vector<std::string>{"3:Door"}));
    EXPECT_EQ(StoredMembers(4), (std::vector<int>{3}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group WHERE fl_group_id=4 AND fl_group_name='Entrance'"), 1);
    EXPECT_EQ(LogRows(LOGMSG_GROUP_MODIFY, "Entrance"), 1);
    // Two "1:4" events, from the unchanged rename and from "Entrance"; the two refused calls sent
    // nothing.
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"1:4", "1:4"}));
}

// Group 4 holds devices 5, 3 and 4 in that order, and group 6 shares device 3. Each group also
// gets one permission row and one map row, so the checks can tell group 4's rows from group 6's.
TEST_F(GroupTest, DeleteRemovesMembersRightsAndMapsThenReportsTheGroup)
{
    AddDevice(3, 49, "A");
    AddDevice(4, 49, "B");
    AddDevice(5, 49, "C");
    InsertGroup(4, "Hall");
    InsertGroup(6, "Other");
    for (int dev : {5, 3, 4}) {
        InsertMember(4, dev, "m");
    }
    InsertMember(6, 3, "m");
    for (int group : {4, 6}) {
        Exec("INSERT INTO tbl_userpermission VALUES(1, 7, " + std::to_string(group) + ", 3)");
        Exec(
            "INSERT INTO tbl_emap(fl_emap_name, fl_group_id, fl_emap_pid, fl_emap_src, fl_emap_xpos, fl_emap_ypos, "
            "fl_emap_scale, fl_display_picture, fl_display_color) VALUES('map', " +
            std::to_string(group) + ", -1, 'a.png', 0, 0, 1, 0, 0)");
    }
    Groups();

    EXPECT_EQ(Groups().DelElement(4), 0);
    // One "<dev>:2:4" event for each member, in member order, comes before the group's own "2:4".
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"5:2:4", "3:2:4", "4:2:4", "2:4"}));
    EXPECT_EQ(LogRows(LOGMSG_GROUP_DELETE, "Hall"), 1);
    CGroupBean cached;
    EXPECT_EQ(Groups().GetGroup(4, cached), 8);
    EXPECT_TRUE(StoredMembers(4).empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_userpermission WHERE fl_group_id=4"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap WHERE fl_group_id=4"), 0);
    // The other group keeps all of its own.
    EXPECT_EQ(StoredMembers(6), (std::vector<int>{3}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_userpermission WHERE fl_group_id=6"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap WHERE fl_group_id=6"), 1);

    // An id nobody has: 0, the event, no log row.
    EXPECT_EQ(Groups().DelElement(40), 0);
    EXPECT_EQ(GroupEvents().back(), "2:40");
    // The count of 1 is the row written for "Hall" alone, so deleting the unknown id 40 wrote no
    // log row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str=8"), 1);
}

// 60 groups plus the seeded group 0 make 61 rows. The trigger refuses id 58, which lies in the
// last batch.
TEST_F(GroupTest, DeleteOfAListIsAllOrNothing)
{
    // More groups than one delete batch holds, the refused one in the last batch.
    std::list<int> ids;
    for (int id = 1; id <= 60; ++id) {
        InsertGroup(id, "g" + std::to_string(id));
        ids.push_back(id);
    }
    Groups();
    // An empty list succeeds with no event.
    EXPECT_EQ(Groups().DelElements({}), 0);
    EXPECT_TRUE(GroupEvents().empty());

    Exec(
        "CREATE TRIGGER keep_group BEFORE DELETE ON tbl_group WHEN OLD.fl_group_id = 58 BEGIN "
        "SELECT RAISE(ABORT, 'kept'); END");
    EXPECT_NE(Groups().DelElements(ids), 0);
    // The earlier batches were not kept either: all 61 rows, every cached group, and no events.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group"), 61);
    std::list<CGroupBean> groups;
    Groups().GetGroupList(groups);
    EXPECT_EQ(groups.size(), 61U);
    EXPECT_TRUE(GroupEvents().empty());

    Exec("DROP TRIGGER keep_group");
    EXPECT_EQ(Groups().DelElements({3, 1}), 0);
    // Events follow the order of the given list, not the id order.
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"2:3", "2:1"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group"), 59);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str=8"), 2);
}

TEST_F(GroupTest, BindingAndLookupsByDevice)
{
    InsertGroup(3, "A", 9);
    InsertGroup(2, "B", 9);
    Groups();

    int found = 0;
    EXPECT_EQ(CGroupManager::FindGroup(9, found), 0);
    // Both groups are bound to device 9; the lowest id wins.
    EXPECT_EQ(found, 2);  // first in id order
    // An unbound device answers 8 and resets the output to -1.
    EXPECT_EQ(CGroupManager::FindGroup(10, found), 8);
    EXPECT_EQ(found, -1);
    CGroupBean group;
    // Device -1 matches the seeded group 0, the first unbound group.
    EXPECT_EQ(Groups().GetGroupByDevId(-1, group), 0);
    EXPECT_EQ(group.m_nGroupId, 0);

    EXPECT_EQ(Groups().UpdateGroupDevId(2, -1), 0);
    EXPECT_EQ(Scalar("SELECT fl_dev_id FROM tbl_group WHERE fl_group_id=2"), -1);
    EXPECT_EQ(Groups().GetGroupByDevId(9, group), 0);
    EXPECT_EQ(group.m_nGroupId, 3);
    // A group that is not cached: its row (when there is one) changes, the answer is 8.
    InsertGroup(8, "Late");
    // Group 8 was inserted after loading, so it is not cached. Its row is still updated, but the
    // call answers 8 and the cache still lacks it.
    EXPECT_EQ(Groups().UpdateGroupDevId(8, 4), 8);
    EXPECT_EQ(Scalar("SELECT fl_dev_id FROM tbl_group WHERE fl_group_id=8"), 4);
    EXPECT_EQ(Groups().GetGroup(8, group), 8);
    // Binding sends nothing and writes no log row.
    EXPECT_TRUE(GroupEvents().empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_log"), 0);
}

TEST_F(GroupTest, ObserverRegistrationCodes)
{
    EventLog other;
    EXPECT_EQ(CGroupManager::AttachObserver(nullptr), 2);
    // The fixture's own log is already attached, hence 7.
    EXPECT_EQ(CGroupManager::AttachObserver(&m_oEvents), 7);
    EXPECT_EQ(CGroupManager::DetachObserver(&other), 8);
    EXPECT_EQ(CGroupManager::DetachObserver(nullptr), 2);
    EXPECT_EQ(CGroupManager::AttachObserver(&other), 0);
    EXPECT_EQ(CGroupManager::DetachObserver(&other), 0);
}

// The facade builds the group manager at start-up, after the registry, and makes it follow the
// registry's device events.
class GroupFacadeTest : public DeviceTest
{
protected:
    // Device 3, named "Door", is a member of group 5 before the service starts, so the start-up
    // load must see both rows.
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CDeviceBean device = MakeDevice(3, 5, kDevAbsentAddress, 999999);
        device.m_strName = "Door";
        ASSERT_EQ(InsertRow(device), 0);
        InsertGroup(5, "Hall");
        InsertMember(5, 3, "door");
        ASSERT_EQ(m_oService.Start(), 0);
    }

    void TearDown() override
    {
        // The clean-up hands this database's devices to the collector.
        m_oService.Stop();
        DeviceTest::TearDown();
    }

    ServiceRun m_oService;
};

// The facade repeats the manager's registration codes: 0 for a new observer, 7 for one already
// attached, 2 for null.
TEST_F(GroupFacadeTest, StartUpLoadsGroupsThatFollowDeviceEvents)
{
    CServiceManager* service = CServiceManager::GetInstance();
    EventLog log;
    EXPECT_EQ(service->GroupAttachEvent(&log), 0);
    EXPECT_EQ(service->GroupAttachEvent(&log), 7);
    EXPECT_EQ(service->GroupAttachEvent(nullptr), 2);
    EXPECT_EQ(Members(5), (std::vector<std::string>{"3:Door"}));

    // A device deleted: its report travels through the registry to the group manager.
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(3);
    ASSERT_TRUE(device);
    // A type-17 event with parameter 2 from device 3 must reach the group manager, which then
    // removes the member and reports "3:2" as a type-20 event. The check polls with WaitUntil
    // rather than reading the result at once.
    device->GetEventSubject().Notify(CEventBean(17, 3, 2, -1, -1));
    EXPECT_TRUE(WaitUntil([] { return Members(5).empty(); }));
    EXPECT_EQ(log.OfType(20), (std::vector<std::string>{"3:2"}));

    EXPECT_EQ(service->GroupDetachEvent(&log), 0);
    EXPECT_EQ(service->GroupDetachEvent(&log), 8);
}

// Because one observer is attached to both the service events and the group events, the order of
// its log shows that type 17 is delivered before the group manager's resulting type 20.
TEST_F(GroupFacadeTest, TheFacadeHearsADeviceEventBeforeTheGroupManager)
{
    // One observer of the service events and of the group events sees the order of the two.
    CServiceManager* service = CServiceManager::GetInstance();
    EventLog log;
    ASSERT_EQ(service->AttachServiceEvent(&log), 0);
    ASSERT_EQ(service->GroupAttachEvent(&log), 0);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(3);
    ASSERT_TRUE(device);
    device->GetEventSubject().Notify(CEventBean(17, 3, 2, -1, -1));
    EXPECT_TRUE(WaitUntil([&] { return !log.OfType(20).empty(); }));
    std::vector<int> order;
    for (const CEventBean& event : log.Events()) {
        if (event.m_nType == 17 || event.m_nType == 20) {
            order.push_back(event.m_nType);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{17, 20}));
    EXPECT_EQ(service->GroupDetachEvent(&log), 0);
    EXPECT_EQ(service->DetachServiceEvent(&log), 0);
}
