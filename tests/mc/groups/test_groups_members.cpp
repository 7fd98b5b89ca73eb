// Group members: import (also of a recorder's channels) and removal with their events and the
// schema's cascades, cache-only members, camera lookups, device events, and readers running while
// another thread imports.

#include "test_groups_env.h"

#include "mc/device/mc_devcamerabean.h"
#include "mc/device/mc_vodreldevice.h"

#include <atomic>
#include <thread>

// Exercises the group manager's member operations against a seeded database and the group cache:
// ImportGroupDevice, DeleteGroupDevice and SetCameraInfo are checked against the stored
// tbl_devgroup rows (StoredMembers), the cached members (Members) and the captured events
// (GroupEvents), whose strings join a device id, a kind and the group id. Fixture helpers seed
// devices, groups and members before Groups() loads the cache, so seeding has to come first, and
// Restart reloads the cache from the tables. The failing cases use SQLite triggers to abort a
// statement partway through and then check that nothing stayed behind. The last test runs readers
// while another thread imports and removes members.
TEST_F(GroupTest, ImportStoresNewMembersOnceAndAnnouncesThemInOrder)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 112, "Yard");
    AddDevice(5, 49, "Gate");
    InsertGroup(2, "Hall");
    InsertMember(2, 5, "gate");
    // Groups() loads the cache from the rows seeded so far; a group inserted after this call is
    // unknown to the cache, which the next test relies on.
    Groups();

    // 5 is a member already, 9 is no device, the second 3 is a member by then.
    std::list<CResourceBean> devices = Resources({{3, "door"}, {5, "new gate"}, {9, "none"}, {4, "yard"}, {3, "x"}});
    // Of the five entries only 3 and 4 are stored: 5 is already a member, 9 is not a device, and
    // the second 3 comes after the first 3 was added.
    EXPECT_EQ(Groups().ImportGroupDevice(2, devices), 0);
    // The member already present keeps first place and its cached device name, even though its
    // stored alias is "gate"; new members follow in input order under the aliases they were given.
    EXPECT_EQ(Members(2), (std::vector<std::string>{"5:Gate", "3:door", "4:yard"}));
    // StoredMembers comes back sorted by device id, unlike the cache order above.
    EXPECT_EQ(StoredMembers(2), (std::vector<int>{3, 4, 5}));
    // The row for 3 carries the first alias given, "door", not the later "x".
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_devgroup WHERE fl_group_id=2 AND fl_dev_id=3 AND fl_dev_alias='door'"),
              1);
    // There is one event per member actually added, in the order they were added; the skipped
    // entries send none.
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"3:0:2", "4:0:2"}));

    // At the next start the members carry their devices' names.
    Restart();
    // After the reload the cache shows device names instead of the stored aliases, so "door"
    // becomes "Door".
    EXPECT_EQ(Members(2), (std::vector<std::string>{"5:Gate", "3:Door", "4:Yard"}));

    // Nothing new: 0 and no event.
    devices = Resources({{3, "again"}});
    EXPECT_EQ(Groups().ImportGroupDevice(2, devices), 0);
    EXPECT_EQ(GroupEvents().size(), 2U);
}

TEST_F(GroupTest, ImportIntoAGroupThatIsNotCachedChangesNothing)
{
    AddDevice(3, 49, "Door");
    Groups();
    // Group 6 exists in the table but was inserted after the cache loaded, so the import answers
    // 8, the same as for the absent group 77.
    InsertGroup(6, "Late");
    std::list<CResourceBean> devices = Resources({{3, "door"}});
    EXPECT_EQ(Groups().ImportGroupDevice(6, devices), 8);
    EXPECT_EQ(Groups().ImportGroupDevice(77, devices), 8);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_devgroup"), 0);
    EXPECT_TRUE(GroupEvents().empty());
}

TEST_F(GroupTest, FailedImportLeavesCacheAndTableAsBefore)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    AddDevice(5, 49, "Gate");
    AddDevice(kCloudId, 99, "Cloud", false);
    InsertGroup(2, "Hall");
    InsertMember(2, 5, "gate");
    Groups();
    // The trigger aborts only the row for device 4, which comes after 3 and the cloud entry in the
    // import list.
    Exec(
        "CREATE TRIGGER refuse_member BEFORE INSERT ON tbl_devgroup WHEN NEW.fl_dev_id = 4 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");

    std::list<CResourceBean> devices = Resources({{3, "door"}, {kCloudId, "cloud"}, {4, "yard"}});
    // The import fails with 1003 and nothing stays behind: the row for 3 is gone, the cloud entry
    // is not cached, and no event is sent.
    EXPECT_EQ(Groups().ImportGroupDevice(2, devices), 1003);
    EXPECT_EQ(Members(2), (std::vector<std::string>{"5:Gate"}));
    EXPECT_EQ(StoredMembers(2), (std::vector<int>{5}));
    EXPECT_TRUE(GroupEvents().empty());

    // The connection is usable again, in auto-commit mode.
    Exec("DROP TRIGGER refuse_member");
    // The same list now imports. The cloud entry gets no row, so the stored members are 3, 4 and
    // 5.
    EXPECT_EQ(Groups().ImportGroupDevice(2, devices), 0);
    EXPECT_EQ(StoredMembers(2), (std::vector<int>{3, 4, 5}));
    // This checks that the failed import did not leave the connection in an open transaction.
    EXPECT_EQ(CDbDriverManager::GetConnection()->IsAutoCommit(), 1);
}

TEST_F(GroupTest, CloudCameraMembersLiveInTheCacheOnly)
{
    AddDevice(3, 49, "Door");
    AddDevice(kCloudId, 99, "Cloud channel", false);
    AddDevice(kCloudId + 1, 113, "Cloud camera", false);
    Groups();
    std::list<CResourceBean> devices =
        Resources({{kCloudId, "channel"}, {3, "door"}, {kCloudId + 1, "camera"}, {kCloudId, "twice"}});
    // Group 0 gets no InsertGroup here, yet the import into it succeeds, so the cache already has
    // group 0 when it loads.
    EXPECT_EQ(Groups().ImportGroupDevice(0, devices), 0);
    const std::string channel = std::to_string(kCloudId);
    const std::string camera = std::to_string(kCloudId + 1);
    // The second kCloudId entry is dropped as a duplicate. The cloud members keep their input
    // positions and aliases and get events like stored members do.
    EXPECT_EQ(Members(0), (std::vector<std::string>{channel + ":channel", "3:door", camera + ":camera"}));
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{channel + ":0:0", "3:0:0", camera + ":0:0"}));
    // Only device 3 gets a row; the two cloud members exist in the cache alone.
    EXPECT_EQ(StoredMembers(0), (std::vector<int>{3}));

    Restart();
    // The cache is rebuilt from the tables, so the cloud members are gone after the restart.
    EXPECT_EQ(Members(0), (std::vector<std::string>{"3:Door"}));
}

TEST_F(GroupTest, RemovalDeletesRowsWithTheirRightsAndHotSpots)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    InsertGroup(2, "Hall");
    InsertGroup(5, "Other");
    // Every pair of group and device gets a member row, a permission row and a hot spot, so the
    // cascades can be checked one pair at a time.
    for (int group : {2, 5}) {
        for (int dev : {3, 4}) {
            InsertMember(group, dev, "m");
            Exec("INSERT INTO tbl_userpermission VALUES(1, 7, " + std::to_string(group) + ", " + std::to_string(dev) +
                 ")");
            Exec(
                "INSERT INTO tbl_emap_hotspot(fl_hotspot_name, fl_emap_id, fl_group_id, fl_dev_id, fl_hotspot_xpos, "
                "fl_hotspot_ypos, fl_display_picture, fl_display_color) VALUES('spot', 1, " +
                std::to_string(group) + ", " + std::to_string(dev) + ", 0, 0, 0, 0)");
        }
    }
    Groups();

    // Device 9 is not a member and is ignored. Only the pair (2, 4) is removed, with a single
    // event.
    EXPECT_EQ(Groups().DeleteGroupDevice(2, {4, 9}), 0);
    EXPECT_EQ(Members(2), (std::vector<std::string>{"3:Door"}));
    EXPECT_EQ(StoredMembers(2), (std::vector<int>{3}));
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"4:2:2"}));
    const auto count = [](const char* table, int group, int dev) {
        return Scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE fl_group_id=" + std::to_string(group) +
                      " AND fl_dev_id=" + std::to_string(dev));
    };
    // The schema's cascades remove the permission and hot-spot rows of the removed pair.
    EXPECT_EQ(count("tbl_userpermission", 2, 4), 0);
    EXPECT_EQ(count("tbl_emap_hotspot", 2, 4), 0);
    // The same device in group 5 and the other member of group 2 keep both of their rows.
    for (const auto& kept : {std::make_pair(2, 3), std::make_pair(5, 4), std::make_pair(5, 3)}) {
        EXPECT_EQ(count("tbl_userpermission", kept.first, kept.second), 1);
        EXPECT_EQ(count("tbl_emap_hotspot", kept.first, kept.second), 1);
    }

    // An empty list and a group nobody has: 0, nothing sent.
    EXPECT_EQ(Groups().DeleteGroupDevice(2, {}), 0);
    // Removal from an absent group answers 0, unlike import, which answers 8.
    EXPECT_EQ(Groups().DeleteGroupDevice(44, {3}), 0);
    EXPECT_EQ(GroupEvents().size(), 1U);
}

TEST_F(GroupTest, FailedRemovalOfSeveralDevicesRemovesNone)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    InsertGroup(2, "Hall");
    InsertMember(2, 3, "m");
    InsertMember(2, 4, "m");
    Groups();
    Exec(
        "CREATE TRIGGER keep_member BEFORE DELETE ON tbl_devgroup WHEN OLD.fl_dev_id = 4 BEGIN "
        "SELECT RAISE(ABORT, 'kept'); END");
    // The trigger stops the delete of 4 after 3 could already have gone. Both rows remain, so the
    // removal succeeds or fails as a whole, and the cache and events are left alone too.
    EXPECT_NE(Groups().DeleteGroupDevice(2, {3, 4}), 0);
    EXPECT_EQ(StoredMembers(2), (std::vector<int>{3, 4}));
    EXPECT_EQ(Members(2), (std::vector<std::string>{"3:Door", "4:Yard"}));
    EXPECT_TRUE(GroupEvents().empty());
}

TEST_F(GroupTest, CameraLookups)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    InsertGroup(5, "Five");
    InsertGroup(2, "Two");
    // The extra 7 is the value QuerySmsDevice reports for (5, 3); members seeded without it report
    // -1.
    InsertMember(5, 3, "m", 7);
    InsertMember(5, 4, "m");
    InsertMember(2, 4, "m");
    Groups();

    struct Case {
        int group;
        int dev;
        int inGroup;
        int sms;
    };
    // The four cases are a member with that value, a member without it, a device that is only in
    // another group, and an absent group.
    const Case cases[] = {{5, 3, 1, 7}, {5, 4, 1, -1}, {2, 3, 0, -1}, {9, 3, 0, -1}};
    for (const Case& c : cases) {
        int flag = -1;
        EXPECT_EQ(CGroupManager::CameraInGroup(c.group, c.dev, flag), 0);
        EXPECT_EQ(flag, c.inGroup) << c.group << "/" << c.dev;
        EXPECT_EQ(CGroupManager::QuerySmsDevice(c.group, c.dev), c.sms) << c.group << "/" << c.dev;
        CCameraBean camera;
        // GetCameraInfo answers 8 exactly where CameraInGroup reports no membership.
        EXPECT_EQ(CGroupManager::GetCameraInfo(c.group, c.dev, camera), c.inGroup != 0 ? 0 : 8);
    }

    int group = 0;
    // Device 4 is in groups 5 and 2, and the answer is 2. A device in no group gives -1 with
    // result 0.
    EXPECT_EQ(CGroupManager::FindDeviceGroup(4, group), 0);
    EXPECT_EQ(group, 2);
    EXPECT_EQ(CGroupManager::FindDeviceGroup(8, group), 0);
    EXPECT_EQ(group, -1);

    // The stale key 1 does not survive, so the call replaces the list rather than appending to it.
    std::list<unsigned long long> keys{1};
    EXPECT_EQ(Groups().GetSmsCameraList(-1, keys), 0);
    // -1 selects the members that have no value: (2, 4) and (5, 4), listed in that order.
    EXPECT_EQ(keys,
              (std::list<unsigned long long>{CGroupManager::MakeCameraId(2, 4), CGroupManager::MakeCameraId(5, 4)}));
    EXPECT_EQ(Groups().GetSmsCameraList(7, keys), 0);
    EXPECT_EQ(keys, (std::list<unsigned long long>{CGroupManager::MakeCameraId(5, 3)}));
    EXPECT_EQ(Groups().SetSmsCameraList(7, keys), 4);

    // A failed query leaves the caller's list as it was, still with one element.
    std::list<CCameraBean> cameras(1);
    EXPECT_EQ(CGroupManager::QueryGroupDeviceList(9, cameras), 8);
    EXPECT_EQ(cameras.size(), 1U);

    // Replacing a member: a name another member has is refused.
    CCameraBean renamed;
    renamed.m_ullCameraId = CGroupManager::MakeCameraId(5, 3);
    renamed.m_strName = "Yard";
    // "Yard" is already the name of member 4 in group 5, so the rename is refused with 2033.
    EXPECT_EQ(Groups().SetCameraInfo(5, 3, renamed), 2033);
    renamed.m_strName = "Porch";
    EXPECT_EQ(Groups().SetCameraInfo(5, 3, renamed), 0);
    EXPECT_EQ(Groups().SetCameraInfo(9, 3, renamed), 8);
    EXPECT_EQ(Members(5), (std::vector<std::string>{"3:Porch", "4:Yard"}));
    // Only the accepted rename sends an event; the refused one and the one for absent group 9 send
    // none.
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"3:1:5"}));
}

TEST_F(GroupTest, DeviceEventsRemoveAndRenameMembers)
{
    AddDevice(3, 49, "Door");
    AddDevice(4, 49, "Yard");
    InsertGroup(5, "Five");
    InsertGroup(2, "Two");
    InsertMember(5, 3, "m");
    InsertMember(2, 3, "m");
    InsertMember(2, 4, "m");
    // A stored member whose device object is gone from the registry.
    CDeviceBean gone = MakeDevice(8, 49, kDevAbsentAddress);
    gone.m_strName = "Gone";
    ASSERT_EQ(InsertRow(gone), 0);
    InsertMember(2, 8, "m");
    Groups();
    // The way the service wires it: the group manager follows the registry's subject.
    ASSERT_EQ(Manager().AttachEvent(&Groups()), 0);

    // The registry's device object is renamed before the event, and the cache takes its name from
    // that object.
    CDevManager::GetDevice(4)->UpdateDevInfo([](CDeviceBean& record) { record.m_strName = "Garden"; });
    Manager().OnEvent(CEventBean(17, 4, 1, -1, -1));
    // Only group 2 holds device 4, so only that member is renamed.
    EXPECT_EQ(Members(2), (std::vector<std::string>{"3:Door", "4:Garden", "8:Gone"}));
    // A modified device whose object is gone: nothing.
    Manager().OnEvent(CEventBean(17, 8, 1, -1, -1));
    // Added devices and other types: nothing.
    Manager().OnEvent(CEventBean(17, 3, 0, -1, -1));
    Manager().OnEvent(CEventBean(19, 3, 2, -1, -1));
    // The removal of device 3 drops it from both groups, with one event per group: 2 first, then
    // 5.
    Manager().OnEvent(CEventBean(17, 3, 2, -1, -1));
    EXPECT_EQ(Members(5), std::vector<std::string>{});
    EXPECT_EQ(Members(2), (std::vector<std::string>{"4:Garden", "8:Gone"}));
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"4:1:2", "3:2:2", "3:2:5"}));
    // The fixture detaches the group manager so the registry keeps no pointer to it after the
    // test.
    Manager().DetachEvent(&Groups());
}

TEST_F(GroupTest, ImportsTheChannelsOfARecorder)
{
    constexpr int kRecorder = 10;
    CDeviceBean recorder = MakeDevice(kRecorder, 48, kDevNvrAddress, -1, 8000);
    recorder.m_strName = "NVR";
    ASSERT_EQ(InsertRow(recorder), 0);
    // The recorder joins the registry, and the test waits until it is online before asking for its
    // channels.
    ASSERT_EQ(Manager().AddMemElement(recorder), 0);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(kRecorder);
    auto* nvr = dynamic_cast<CVodrelDevice*>(device.Get());
    ASSERT_NE(nvr, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return device->GetState() == DEV_STATE_ONLINE; }));

    std::list<CDevCameraBean> channels;
    ASSERT_EQ(nvr->QueryCameraList(channels, 0), 0);
    ASSERT_EQ(channels.size(), 2U);

    // The channels become devices, then members of the recorder's group under their names.
    CGroupBean group;
    group.m_strName = "NVR";
    group.m_nDevId = kRecorder;
    // AddElement assigns the new group's id in m_nGroupId, which the rest of the test uses.
    ASSERT_EQ(Groups().AddElement(group), 0);
    std::list<CResourceBean> members;
    std::vector<std::string> expected;
    int id = kRecorder + 1;
    for (const CDevCameraBean& channel : channels) {
        EXPECT_EQ(channel.m_nDevType, 49);
        // Each channel becomes a row whose parent is the recorder, numbered 11 and 12 and named
        // "NVR_" plus the channel name.
        CDeviceBean row = MakeDevice(id, channel.m_nDevType, channel.m_strIp, kRecorder);
        row.m_strDevCode = channel.m_strCamCode;
        row.m_strName = "NVR_" + channel.m_strCamName;
        ASSERT_EQ(InsertRow(row), 0);
        AddDevice(id, channel.m_nDevType, row.m_strName, false);
        members.emplace_back(id, "NVR_" + channel.m_strCamName);
        expected.push_back(std::to_string(id) + ":NVR_" + channel.m_strCamName);
        ++id;
    }
    EXPECT_EQ(Groups().ImportGroupDevice(group.m_nGroupId, members), 0);
    EXPECT_EQ(Members(group.m_nGroupId), expected);
    EXPECT_EQ(StoredMembers(group.m_nGroupId), (std::vector<int>{kRecorder + 1, kRecorder + 2}));
    int bound = -1;
    // FindGroup maps the recorder to the group created for it.
    EXPECT_EQ(CGroupManager::FindGroup(kRecorder, bound), 0);
    EXPECT_EQ(bound, group.m_nGroupId);
    const std::string g = std::to_string(group.m_nGroupId);
    // The first event, with no device id, is the creation of the group; one event per imported
    // channel follows.
    EXPECT_EQ(GroupEvents(), (std::vector<std::string>{"0:" + g, std::to_string(kRecorder + 1) + ":0:" + g,
                                                       std::to_string(kRecorder + 2) + ":0:" + g}));
}

TEST_F(GroupTest, ReadersSeeWholeImportsWhileAnotherThreadImports)
{
    constexpr int kDevices = 40;
    constexpr int kRounds = 15;
    std::list<CResourceBean> devices;
    std::list<int> ids;
    for (int id = 100; id < 100 + kDevices; ++id) {
        AddDevice(id, 49, "cam" + std::to_string(id));
        devices.emplace_back(id, "cam" + std::to_string(id));
        ids.push_back(id);
    }
    InsertGroup(3, "Busy");
    Groups();

    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // Each round imports all 40 devices and then removes them all; any nonzero result counts as a
    // failure.
    std::thread importer([&] {
        for (int round = 0; round < kRounds; ++round) {
            if (Groups().ImportGroupDevice(3, devices) != 0 || Groups().DeleteGroupDevice(3, ids) != 0) {
                ++failures;
            }
        }
        done = true;
    });
    int reads = 0;
    std::atomic<int> torn{0};
    // The reader runs at least once and keeps going until the importer finishes.
    while (!done || reads == 0) {
        std::list<CCameraBean> cameras;
        ASSERT_EQ(CGroupManager::QueryGroupDeviceList(3, cameras), 0);
        // A non-empty read must show all 40 members, so a reader never sees an import or removal
        // half done.
        if (!cameras.empty() && cameras.size() != static_cast<size_t>(kDevices)) {
            ++torn;
        }
        std::list<CGroupBean> groups;
        Groups().GetGroupList(groups);
        int flag = 0;
        CGroupManager::CameraInGroup(3, 100, flag);
        ++reads;
    }
    importer.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(Members(3).empty());
    EXPECT_TRUE(StoredMembers(3).empty());
    // Each round sends one import event and one removal event per device: 2 × 40 × 15 = 1200.
    EXPECT_EQ(GroupEvents().size(), static_cast<size_t>(2 * kDevices * kRounds));
}
