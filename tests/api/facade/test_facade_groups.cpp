// Groups through the facade: the group operations and their rights, camera renames, and the
// channel imports of added recorders of both families, of a cloud recorder and of a recorder
// that reports before anyone logged in.

#include "common/common_pooljob.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
        EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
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
            ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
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
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        DrainEvents();

        // The camera itself, or its channel, which carries the name with its number in front.
        const std::string expected = member == id ? "Cam renamed" : "001_Cam renamed";
        CGroupBean read;
        ASSERT_EQ(Service()->GroupGetElement(chosen.m_nGroupId, read), 0);
        ASSERT_EQ(read.m_oCameraList.size(), 1U);
        EXPECT_EQ(read.m_oCameraList.front().m_strName, expected) << "member device " << member;
        // What the member is named after the next start.
        EXPECT_EQ(QueryText("SELECT fl_dev_name FROM tbl_device WHERE fl_dev_id=" + std::to_string(member)), expected);
        const std::vector<CEventBean> heard = groupEvents.TakeItems();
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                [&](const CEventBean& event) {
                                    return event.m_nType == 20 && event.m_llObjectId == member &&
                                           event.m_llParam1 == 1 && event.m_llParam2 == chosen.m_nGroupId;
                                }))
            << "member device " << member;
        EXPECT_EQ(Service()->DevDelElement(id), 0);
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    }
    EXPECT_EQ(Service()->GroupDetachEvent(&groupEvents), 0);
    groupEvents.Settle();
}

// A camera of the first family names its channels after itself when they are added ("001_Gate").
// Its renames reach the channels that still carry that name, never one the operator named, and an
// edit that keeps its name touches none; a restart reads back what was stored.
class CameraChannelNameTest : public GroupFacadeImportTest
{
protected:
    // The fixture's devices and a camera of two channels.
    std::string SimulationJson() const override
    {
        std::string json = RecorderSimulationJson();
        const std::string list = R"({"devices": [)";
        EXPECT_EQ(json.compare(0, list.size(), list), 0);
        json.insert(list.size(), R"({"key": "pair", "address": "127.0.0.63", "port": 8000, "kind": 1,
   "users": [{"name": "admin", "password": "pw-rec", "admin": true}], "channels": [{"number": 1}, {"number": 2}]},
  )");
        return json;
    }

    // Each channel's name where all three places agree on it, else what each of them holds.
    static std::vector<std::string> Names(const std::vector<int>& channels, int groupId)
    {
        CGroupBean group;
        EXPECT_EQ(CServiceManager::GetInstance()->GroupGetElement(groupId, group), 0);
        std::vector<std::string> names;
        for (const int channel : channels) {
            const std::string row =
                QueryText("SELECT fl_dev_name FROM tbl_device WHERE fl_dev_id=" + std::to_string(channel));
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(channel);
            const std::string registered = device ? device->GetName() : "(none)";
            std::string member = "(none)";
            for (const CCameraBean& camera : group.m_oCameraList) {
                if (camera.m_ullCameraId == Key(groupId, channel)) {
                    member = camera.m_strName;
                }
            }
            names.push_back(row == registered && row == member
                                ? row
                                : "row " + row + ", registry " + registered + ", member " + member);
        }
        return names;
    }
};

TEST_F(CameraChannelNameTest, RenamesReachOnlyTheChannelsStillNamedAfterTheCamera)
{
    NotifyLog<CEventBean> deviceEvents;
    ASSERT_EQ(Service()->DevAttachEvent(&deviceEvents), 0);
    CGroupBean chosen;
    chosen.m_strName = "Chosen";
    ASSERT_EQ(Service()->GroupAddElement(chosen), 0);
    const int groupId = chosen.m_nGroupId;

    for (const auto& camera : {std::make_pair(kBareAddress, 1), std::make_pair("127.0.0.63", 2)}) {
        SCOPED_TRACE(std::to_string(camera.second) + " channel(s)");
        CDeviceBean record = RecorderRecord(-1, 0, camera.first);
        record.m_strName = "Gate_jy";
        const int id = AddRecorder(record, groupId);
        std::vector<int> channels;
        for (int number = 1; number <= camera.second; ++number) {
            const CRefAutoPtr<CDevice> channel =
                CDevManager::GetDevice(CDevice::MakeCamCode(id, std::to_string(number)).c_str());
            ASSERT_TRUE(channel) << number;
            channels.push_back(channel->GetDevId());
        }
        const int named = channels.back();

        const auto edit = [this, id](const std::string& name) {
            CDeviceBean stored;
            EXPECT_EQ(Service()->DevGetElement(id, stored), 0);
            stored.m_strName = name;
            stored.m_strPswd = kRecPassword;  // typed again
            return Service()->DevModifyElement(stored);
        };
        const auto restart = [&] {
            StopService();
            TestGroupManager::ClearCache();
            StartService();
            EXPECT_TRUE(Settled());
            LogInAdministrator();
            // The new start's registry announces on a subject of its own.
            return Service()->DevAttachEvent(&deviceEvents);
        };
        // what happens, the camera's name after it, whether the last channel carries the name the
        // operator gave it
        const struct {
            const char* what;
            std::function<int()> act;
            const char* camera;
            bool ownName;
        } steps[] = {
            {"added", [] { return 0; }, "Gate_jy", false},
            {"edited, its name kept", [&] { return edit("Gate_jy"); }, "Gate_jy", false},
            {"renamed", [&] { return edit("Lobby_pq"); }, "Lobby_pq", false},
            {"its last channel named by the operator",
             [&] {
                 CCameraBean member;
                 member.m_strName = "Back door_y";
                 return Service()->GroupSetCamera(Key(groupId, named), member);
             },
             "Lobby_pq", true},
            {"edited again, its name kept", [&] { return edit("Lobby_pq"); }, "Lobby_pq", true},
            {"renamed again", [&] { return edit("Yard_g"); }, "Yard_g", true},
            {"after a restart", restart, "Yard_g", true},
        };
        std::vector<std::string> before = Names(channels, groupId);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            deviceEvents.TakeItems();
            ASSERT_EQ(step.act(), 0);
            ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
            DrainEvents();

            std::vector<std::string> expected;
            for (std::size_t i = 0; i < channels.size(); ++i) {
                char number[16];
                std::snprintf(number, sizeof(number), "%03d_", static_cast<int>(i) + 1);
                expected.push_back(step.ownName && channels[i] == named ? std::string("Back door_y")
                                                                        : number + std::string(step.camera));
            }
            const std::vector<std::string> names = Names(channels, groupId);
            EXPECT_EQ(names, expected);
            // A modification is announced for exactly the channels whose name changed.
            std::vector<int> changed;
            for (std::size_t i = 0; i < channels.size(); ++i) {
                if (names[i] != before[i]) {
                    changed.push_back(channels[i]);
                }
            }
            std::vector<int> heard;
            for (const CEventBean& event : deviceEvents.TakeItems()) {
                if (event.m_nType == 17 && event.m_llParam1 == 1 && event.m_llObjectId != id) {
                    heard.push_back(static_cast<int>(event.m_llObjectId));
                }
            }
            EXPECT_EQ(heard, changed);
            before = names;
        }
        EXPECT_EQ(Service()->DevDelElement(id), 0);
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    }
    EXPECT_EQ(Service()->DevDetachEvent(&deviceEvents), 0);
    deviceEvents.Settle();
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
