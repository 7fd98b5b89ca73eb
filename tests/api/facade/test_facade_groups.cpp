// Groups through the facade: the group operations and their rights, camera renames, and the
// channel imports of added recorders of both families, of a cloud recorder and of a recorder
// that reports before anyone logged in.

#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

int Pending(int id)
{
    int group = -100;
    return CServiceManager::GetInstance()->GetPendingImport(id, group) == 0 ? group : -100;
}

int DeviceCount()
{
    std::list<int> ids;
    CServiceManager::GetInstance()->DevQueryElement(-1, ids);
    return static_cast<int>(ids.size());
}

int GroupNamed(const std::string& name)
{
    std::list<CGroupBean> groups;
    CServiceManager::GetInstance()->GroupQueryElement(groups, 0);
    for (const CGroupBean& group : groups) {
        if (group.m_strName == name) {
            return group.m_nGroupId;
        }
    }
    return -1;
}

}  // namespace

class GroupFacadeImportTest : public FacadeTest
{
protected:
    // Adds a recorder and waits until its first channel report was imported.
    int AddRecorder(CDeviceBean record, int groupId)
    {
        EXPECT_EQ(Service()->DevAddElement(record, groupId), 0);
        const int id = record.m_nDevId;
        EXPECT_TRUE(WaitUntil([id] { return Pending(id) == -100; })) << id;
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        return id;
    }
};

TEST_F(GroupFacadeImportTest, AddedRecordersImportTheirChannelsByFamily)
{
    CGroupBean chosen;
    chosen.m_strName = "Chosen";
    ASSERT_EQ(Service()->GroupAddElement(chosen), 0);

    // recorder type, group chosen at the add, the group its channel lands in ("" = the chosen one)
    const struct {
        int type;
        int group;
        const char* landsIn;
    } cases[] = {{0, chosen.m_nGroupId, ""}, {0, -1, "default"}, {48, chosen.m_nGroupId, ""}, {48, -1, "Gate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + c.landsIn);
        CDeviceBean record = RecorderRecord(-1, c.type, kBareAddress);
        record.m_strName = "Gate";
        const int id = AddRecorder(record, c.group);
        const CRefAutoPtr<CDevice> channel = CDevManager::GetDevice(CDevice::MakeCamCode(id, "1").c_str());
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->GetParentId(), id);
        const std::string target = c.landsIn;
        const int groupId = target.empty() ? chosen.m_nGroupId : target == "default" ? 0 : GroupNamed(target);
        int found = -1;
        EXPECT_EQ(Service()->GroupFindDeviceGroup(channel->GetDevId(), found), 0);
        EXPECT_EQ(found, groupId);
        // Not pending any more: a later report imports a second-family recorder into a group of its
        // own, bound to it, and leaves a first-family recorder alone.
        EXPECT_EQ(ImportGroupCameraEntry(new CEventBean(25, id, 0, -1, -1)), 0U);
        CGroupBean bound;
        EXPECT_EQ(Service()->GroupGetElementByDevId(id, bound) == 0, c.type == 48);
        EXPECT_EQ(Service()->DevDelElement(id), 0);
    }
}

// A single-channel camera joins a group through its channel once its own channel import has run,
// and through itself before that; the import runs on the pool after its login, so an import right
// after the login may find either. Whichever it is, a rename of the camera reaches the member.
TEST_F(GroupFacadeImportTest, ARenamedSingleChannelCameraRenamesItsMemberWhicheverDeviceStandsForIt)
{
    NotifyLog<CEventBean> groupEvents;
    ASSERT_EQ(Service()->GroupAttachEvent(&groupEvents), 0);
    CGroupBean chosen;
    chosen.m_strName = "Chosen";
    ASSERT_EQ(Service()->GroupAddElement(chosen), 0);
    for (const bool channelFirst : {false, true}) {
        SCOPED_TRACE(channelFirst ? "imported after the channel import" : "imported as soon as online");
        CDeviceBean record = RecorderRecord(-1, 0, kBareAddress);
        record.m_strName = "Cam";
        ASSERT_EQ(Service()->DevAddElement(record, -1), 0);
        const int id = record.m_nDevId;
        const auto online = [id] {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
            return device && device->GetState() == 0 && !device->GetDevCode().empty();
        };
        ASSERT_TRUE(WaitUntil(online));
        if (channelFirst) {
            ASSERT_TRUE(WaitUntil([id] { return Pending(id) == -100; }));
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        }
        std::list<CCameraInfo> cameras{ImportEntry(CDevManager::GetDevice(id)->GetDevCode(), "Cam")};
        ASSERT_EQ(Service()->GroupImportCamera(chosen.m_nGroupId, cameras), 0);
        std::list<CCameraBean> members;
        ASSERT_EQ(Service()->GroupGetCameraList(chosen.m_nGroupId, members, 0), 0);
        ASSERT_EQ(members.size(), 1U);
        const int member = static_cast<int>(members.front().m_ullCameraId & 0xFFFFFFFFULL);

        CDeviceBean renamed;
        ASSERT_EQ(Service()->DevGetElement(id, renamed), 0);
        renamed.m_strName = "Cam renamed";
        groupEvents.TakeItems();
        ASSERT_EQ(Service()->DevModifyElement(renamed), 0);
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        DrainEvents();

        CGroupBean read;
        ASSERT_EQ(Service()->GroupGetElement(chosen.m_nGroupId, read), 0);
        ASSERT_EQ(read.m_oCameraList.size(), 1U);
        EXPECT_EQ(read.m_oCameraList.front().m_strName, "Cam renamed") << "member device " << member;
        // What the member is named after the next start.
        EXPECT_EQ(QueryText("SELECT fl_dev_name FROM tbl_device WHERE fl_dev_id=" + std::to_string(member)),
                  "Cam renamed");
        const std::vector<CEventBean> heard = groupEvents.TakeItems();
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                [&](const CEventBean& event) {
                                    return event.m_nType == 20 && event.m_llObjectId == member &&
                                           event.m_llParam1 == 1 && event.m_llParam2 == chosen.m_nGroupId;
                                }))
            << "member device " << member;
        EXPECT_EQ(Service()->DevDelElement(id), 0);
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    }
    EXPECT_EQ(Service()->GroupDetachEvent(&groupEvents), 0);
    groupEvents.Settle();
}

TEST_F(GroupFacadeImportTest, UnknownRecorderAddsNothing)
{
    CGroupBean group;
    group.m_strName = "Import";
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    const int devices = DeviceCount();
    // The recorder lacks channel 9; recorder 999 does not exist: 8 before anything is added.
    const std::string first = CDevManager::GetDevice(kFacadeCam1)->GetDevCode();
    std::list<CCameraInfo> cameras{ImportEntry(first, "one"), ImportEntry("1#9", "none"),
                                   ImportEntry("999#1", "ghost")};
    EXPECT_EQ(Service()->GroupImportCamera(group.m_nGroupId, cameras), 8);
    EXPECT_EQ(DeviceCount(), devices);
    std::list<CCameraBean> members;
    EXPECT_EQ(Service()->GroupGetCameraList(group.m_nGroupId, members, 0), 0);
    EXPECT_TRUE(members.empty());

    // Without the unknown one: the known camera joins, the missing channel adds nothing.
    cameras.pop_back();
    EXPECT_EQ(Service()->GroupImportCamera(group.m_nGroupId, cameras), 0);
    EXPECT_EQ(DeviceCount(), devices);
    EXPECT_EQ(Service()->GroupGetCameraList(group.m_nGroupId, members, 0), 0);
    ASSERT_EQ(members.size(), 1U);
    EXPECT_EQ(members.front().m_ullCameraId, Key(group.m_nGroupId, kFacadeCam1));
}

TEST_F(GroupFacadeImportTest, CloudRecorderChannelsCarryItsRegistrationCode)
{
    LogInCloudAccount();
    CDeviceBean record = RecorderRecord(-1, 98, "cloud.host");
    record.m_strName = "Hall98";
    record.m_strDevCode = kCloudName;
    record.m_strRegCode = "RC61";
    record.m_nConnMode = 1;
    const int id = AddRecorder(record, -1);
    const CRefAutoPtr<CDevice> channel = CDevManager::GetDevice(CDevice::MakeCamCode(id, "3").c_str());
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->GetDevType(), 99);
    EXPECT_EQ(channel->GetRegCode(), "RC61#3");
    EXPECT_EQ(channel->GetName(), "Hall98_Camera 03");
    int found = -1;
    EXPECT_EQ(Service()->GroupFindDeviceGroup(channel->GetDevId(), found), 0);
    EXPECT_EQ(found, GroupNamed("Hall98"));
}

TEST_F(GroupFacadeImportTest, RecorderReportingBeforeAnyLoginImportsItsChannels)
{
    // The start-up import of the fixture's recorder ran without a user: its own group holds its
    // channels.
    const int own = GroupNamed("dev1");
    ASSERT_NE(own, -1);
    std::list<CCameraBean> members;
    EXPECT_EQ(Service()->GroupGetCameraList(own, members, 0), 0);
    EXPECT_EQ(members.size(), 4U);

    // And again with a chosen group, nobody logged in.
    CGroupBean chosen;
    chosen.m_strName = "Later";
    ASSERT_EQ(Service()->GroupAddElement(chosen), 0);
    CSession::ClearCurrentUser();
    Service()->SetPendingImport(kFacadeRec, chosen.m_nGroupId);
    EXPECT_EQ(ImportGroupCameraEntry(new CEventBean(25, kFacadeRec, 0, -1, -1)), 0U);
    EXPECT_EQ(Service()->GroupGetCameraList(chosen.m_nGroupId, members, 0), 0);
    EXPECT_EQ(members.size(), 4U);
    EXPECT_EQ(Pending(kFacadeRec), -100);
}

using GroupFacadeTest = FacadeTest;

TEST_F(GroupFacadeTest, GroupOperationsAndCameraRenames)
{
    CGroupBean group;
    group.m_strName = "Yard";
    group.m_nDevId = kFacadeCam3;
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    CGroupBean read;
    EXPECT_EQ(Service()->GroupGetElement(group.m_nGroupId, read), 0);
    EXPECT_EQ(read.m_strName, "Yard");
    EXPECT_EQ(Service()->GroupGetElementByDevId(kFacadeCam3, read), 0);
    EXPECT_EQ(read.m_nGroupId, group.m_nGroupId);
    EXPECT_EQ(Service()->GroupGetElement(999, read), 8);
    group.m_strName = "Court";
    EXPECT_EQ(Service()->GroupModifyElement(group), 0);
    EXPECT_EQ(Service()->GroupGetElement(group.m_nGroupId, read), 0);
    EXPECT_EQ(read.m_strName, "Court");

    // The rename goes to the device, whichever group the key names.
    CCameraBean camera;
    camera.m_strName = "Entrance";
    EXPECT_EQ(Service()->GroupSetCamera(Key(77, kFacadeCam3), camera), 0);
    EXPECT_EQ(CDevManager::GetDevice(kFacadeCam3)->GetName(), "Entrance");
    EXPECT_EQ(Service()->GroupSetCamera(Key(kFacadeGroup, 999), camera), 8);

    int found = -1;
    EXPECT_EQ(Service()->GroupFindDeviceGroup(kFacadeCam3, found), 0);
    EXPECT_EQ(found, kFacadeGroup);
    EXPECT_EQ(Service()->GroupFindDeviceGroup(999, found), 0);
    EXPECT_EQ(found, -1);

    std::list<unsigned long long> sms{CamKey(kFacadeCam1)};
    EXPECT_EQ(Service()->GroupSetSmsDevice(3, sms), 4);
    std::list<unsigned long long> assigned;
    EXPECT_EQ(Service()->GroupGetSmsDevice(3, assigned), 0);
    EXPECT_TRUE(assigned.empty());

    // A camera of an unknown group is logged and passed over.
    std::list<unsigned long long> leaving{Key(999, kFacadeCam1)};
    EXPECT_EQ(Service()->GroupDeleteCamera(leaving), 0);
    EXPECT_TRUE(CDevManager::GetDevice(kFacadeCam1));

    std::list<int> ids{group.m_nGroupId};
    EXPECT_EQ(Service()->GroupDelElements(ids), 0);
    EXPECT_EQ(Service()->GroupGetElement(group.m_nGroupId, read), 8);
}

TEST_F(GroupFacadeTest, GroupChangesNeedRight600RenamesAreOpen)
{
    CGroupBean kept;
    kept.m_strName = "Kept";
    ASSERT_EQ(Service()->GroupAddElement(kept), 0);
    CServiceManager* service = Service();
    const int keptId = kept.m_nGroupId;
    const struct {
        const char* what;
        std::function<int()> call;
        int withoutRight;
    } cases[] = {
        {"add",
         [service] {
             CGroupBean g;
             g.m_strName = "New";
             return service->GroupAddElement(g);
         },
         2026},
        {"delete", [service] { return service->GroupDelElement(999); }, 2026},
        {"delete list",
         [service] {
             std::list<int> ids{999};
             return service->GroupDelElements(ids);
         },
         2026},
        {"remove camera",
         [service] {
             std::list<unsigned long long> k{Key(999, 1)};
             return service->GroupDeleteCamera(k);
         },
         2026},
        {"import",
         [service, keptId] {
             std::list<CCameraInfo> c;
             return service->GroupImportCamera(keptId, c);
         },
         2026},
        {"rename group",
         [service, keptId] {
             CGroupBean g;
             g.m_nGroupId = keptId;
             g.m_strName = "Renamed";
             return service->GroupModifyElement(g);
         },
         0},
        {"rename camera",
         [service] {
             CCameraBean c;
             c.m_strName = "Cam";
             return service->GroupSetCamera(CamKey(kFacadeCam4), c);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogInOperator({{100, {CamKey(kFacadeCam1)}}, {601, {}}});
        EXPECT_EQ(c.call(), c.withoutRight);
        // A level-1 user's exclusions do not stand in for the right it lacks.
        LogInExcluding({{100, {CamKey(kFacadeCam1)}}, {601, {}}});
        EXPECT_EQ(c.call(), c.withoutRight);
    }
    // Nothing refused changed anything; with 600 the same calls go through.
    CGroupBean read;
    EXPECT_EQ(GroupNamed("New"), -1);
    EXPECT_TRUE(CDevManager::GetDevice(kFacadeCam1));
    // Also for a level-1 user excluded from a camera: 600 is not a camera's right. Unknown ids
    // and an empty import change nothing and answer 0.
    LogInExcluding({{600, {CamKey(kFacadeCam1)}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 0);
    }
    EXPECT_NE(GroupNamed("New"), -1);
}
