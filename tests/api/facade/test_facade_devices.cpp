// Device records through the facade: adds with their pending channel imports, deletes with the
// cloud account and the bound groups, the channel refresh, a camera leaving its last group, the
// small queries, the discovery observer and the device rights.

#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_unknowdevice.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_notify_log.h"
#include "test_facade_live_env.h"
#include "mc/users/mc_sysconfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace {

// Addresses nobody answers: added devices there never report channels.
std::string Absent(int n)
{
    return "127.0.0." + std::to_string(200 + n);
}

CDeviceBean NewDevice(int type, const std::string& address, int parent = -1)
{
    CDeviceBean record = MakeDevice(-1, type, address, parent, kRecPort);
    record.m_strName = "new-" + address;
    return record;
}

bool Exists(int id)
{
    return static_cast<bool>(CDevManager::GetDevice(id));
}

// A device object put straight into the started registry, which owns it from here on; it never
// logs in.
int PlantIdleDevice(int id, int type)
{
    CDeviceBean record = MakeDevice(id, type, Absent(id), -1, kRecPort);
    auto* device = new CUnknowDevice();
    device->SetDevInfo(record);
    std::unique_lock<std::shared_mutex> lock(CDevManager::sm_oRwLock);
    CDevManager::sm_oDevMap[id] = device;
    return id;
}

int Pending(int id)
{
    int group = -100;
    return CServiceManager::GetInstance()->GetPendingImport(id, group) == 0 ? group : -100;
}

// Ends the process when it is not dismissed within its bound (stretched in sanitizer builds):
// two threads waiting for each other would otherwise hang the whole run.
class Watchdog
{
public:
    Watchdog(int boundMs, const char* what)
        : m_oThread([this, bound = ScaledBound(boundMs), what] {
              std::unique_lock<std::mutex> lock(m_oMutex);
              if (!m_oDismissed.wait_for(lock, std::chrono::milliseconds(bound), [this] { return m_bDone; })) {
                  std::fprintf(stderr, "%s: not done after %d ms\n", what, bound);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_oMutex);
            m_bDone = true;
        }
        m_oDismissed.notify_all();
        m_oThread.join();
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oDismissed;
    bool m_bDone = false;
    std::thread m_oThread;
};

}  // namespace

using DeviceFacadeTest = FacadeTest;

TEST_F(DeviceFacadeTest, AddsRememberTheChosenGroupForKindsWithChannels)
{
    const struct {
        int type;
        bool pending;
    } cases[] = {{48, true}, {0, true}, {32, true}, {-1, true}, {49, false}, {16, false}, {64, false}, {80, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CDeviceBean record = NewDevice(c.type, Absent(n++));
        ASSERT_EQ(Service()->DevAddElement(record, 5), 0);
        ASSERT_NE(record.m_nDevId, -1);
        EXPECT_TRUE(Exists(record.m_nDevId));
        EXPECT_EQ(Pending(record.m_nDevId), c.pending ? 5 : -100);
    }

    // The same device again: 7, nothing stored, the first entry as it was.
    CDeviceBean first = NewDevice(48, Absent(0));
    std::list<int> before;
    Service()->DevQueryElement(-1, before);
    EXPECT_EQ(Service()->DevAddElement(first, 9), 7);
    std::list<int> after;
    Service()->DevQueryElement(-1, after);
    EXPECT_EQ(after, before);
    std::list<int> recorders;
    Service()->DevQueryElement(48, recorders);
    ASSERT_EQ(recorders.size(), 2U);
    EXPECT_EQ(Pending(recorders.back()), 5);

    // A delete forgets the entry.
    EXPECT_EQ(Service()->DevDelElement(recorders.back()), 0);
    EXPECT_EQ(Pending(recorders.back()), -100);
    EXPECT_EQ(Service()->DevDelElement(recorders.back()), 8);
}

TEST_F(DeviceFacadeTest, ListsByKindAndReadsBySerialNumber)
{
    // Beside the recorder and its four channels: an encoding device, two cloud recorders known by
    // their serial numbers (the second shared with this account), and a storage device, a media
    // server and a decoder.
    CDeviceBean encoder = NewDevice(32, Absent(1));
    CDeviceBean owned = NewDevice(98, Absent(5));
    owned.m_strRegCode = "RC-OWNED";
    owned.m_strDevCode = "VS-OWNED";
    CDeviceBean shared = NewDevice(98, Absent(6));
    shared.m_strRegCode = "RC-SHARED";
    shared.m_strDevCode = "VS-SHARED";
    shared.m_nShareFlag = 1;
    for (CDeviceBean* record : {&encoder, &owned, &shared}) {
        ASSERT_EQ(Service()->DevAddElement(*record, -1), 0) << record->m_nDevType;
    }
    // A device of a kind the service does not manage takes kind -1 at its first failed login: these
    // are put into the registry without a login, so they keep their kinds.
    const int storage = PlantIdleDevice(40, 16);
    const int mediaServer = PlantIdleDevice(41, 64);
    const int decoder = PlantIdleDevice(42, 80);

    const struct {
        const char* name;
        int (CServiceManager::*list)(std::list<int>&) const;
        std::list<int> ids;
    } cases[] = {
        {"cameras", &CServiceManager::DevGetCamDeviceList, {kFacadeCam1, kFacadeCam2, kFacadeCam3, kFacadeCam4}},
        {"encoders", &CServiceManager::DevGetEncodeDeviceList, {kFacadeRec, encoder.m_nDevId}},
        {"storage", &CServiceManager::DevGetStorageDeviceList, {storage}},
        {"media servers", &CServiceManager::DevGetSMSDeviceList, {mediaServer}},
        {"decoders", &CServiceManager::DevGetDCDeviceList, {decoder}},
    };
    for (const auto& c : cases) {
        std::list<int> ids{777};
        EXPECT_EQ((Service()->*c.list)(ids), 0) << c.name;
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    std::list<int> recorders;
    EXPECT_EQ(Service()->DevQueryElement(48, recorders), 0);
    EXPECT_EQ(recorders, (std::list<int>{kFacadeRec}));

    // Cloud devices as records: the account's own first, the shared ones second.
    std::list<CDeviceBean> own(1);
    std::list<CDeviceBean> others(2);
    EXPECT_EQ(Service()->DevGetCloudDeviceList(own, others), 0);
    ASSERT_EQ(own.size(), 1U);
    EXPECT_EQ(own.front().m_nDevId, owned.m_nDevId);
    ASSERT_EQ(others.size(), 1U);
    EXPECT_EQ(others.front().m_nDevId, shared.m_nDevId);

    // The online recorder offers its cameras.
    std::map<int, std::list<CCameraInfo>> cameras;
    EXPECT_EQ(Service()->DevGetAllDevAndCameraMap(cameras), 0);
    ASSERT_EQ(cameras.count(kFacadeRec), 1U);
    EXPECT_EQ(cameras.at(kFacadeRec).size(), 4U);

    // By serial number: the live record of the device that carries it.
    for (const CDeviceBean* record : {&owned, &shared}) {
        std::string serial = record->m_strRegCode;
        CDeviceBean found;
        EXPECT_EQ(Service()->DevGetElement(serial, found), 0) << serial;
        EXPECT_EQ(found.m_nDevId, record->m_nDevId) << serial;
        EXPECT_EQ(found.m_strName, record->m_strName) << serial;
        EXPECT_EQ(found.m_strRegCode, serial);
    }
    CDeviceBean found;
    for (std::string unknown : {"RC-none", ""}) {
        EXPECT_EQ(Service()->DevGetElement(unknown, found), 8) << unknown;
    }

    // Small queries: bits, the PTZ capability of a camera, the guard flag of any device.
    const struct {
        int position;
        int value;
    } bits[] = {{0, 1}, {3, 8}, {7, 128}, {8, 0}, {-1, 0}};
    for (const auto& b : bits) {
        EXPECT_EQ(Service()->GetBitFlag(b.position), b.value) << b.position;
    }
    EXPECT_EQ(Service()->DevGetPtzCap(kFacadeCam2), 1);
    EXPECT_EQ(Service()->DevGetPtzCap(kFacadeRec), 0);
    EXPECT_EQ(Service()->DevGetPtzCap(999), 0);
    for (const int id : {kFacadeCam1, kFacadeRec, 999}) {
        EXPECT_EQ(Service()->IsNewGuardDev(id), 0);
    }
}

TEST_F(DeviceFacadeTest, CloudRecorderStaysWhenTheAccountKeepsIt)
{
    LogInCloudAccount();
    // Registered nowhere on the account: leaving it fails.
    CDeviceBean cloud = NewDevice(98, "cloud.host");
    cloud.m_strRegCode = "RC99";
    cloud.m_strDevCode = "VS-NONE";
    cloud.m_nConnMode = 1;
    ASSERT_EQ(Service()->DevAddElement(cloud, 4), 0);
    CDeviceBean plain = NewDevice(49, Absent(1));
    ASSERT_EQ(Service()->DevAddElement(plain, -1), 0);

    const int refused = Service()->DevDelElement(cloud.m_nDevId);
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, 8);
    EXPECT_TRUE(Exists(cloud.m_nDevId));
    EXPECT_EQ(Pending(cloud.m_nDevId), 4);

    // Every id is tried; the unknown one counts as done, the failure is reported.
    std::list<int> ids{cloud.m_nDevId, 999, plain.m_nDevId};
    EXPECT_EQ(Service()->DevDelElements(ids), refused);
    EXPECT_TRUE(Exists(cloud.m_nDevId));
    EXPECT_FALSE(Exists(plain.m_nDevId));

    std::list<int> none;
    EXPECT_EQ(Service()->DevDelElements(none), 0);
    std::list<int> unknown{998, 999};
    EXPECT_EQ(Service()->DevDelElements(unknown), 0);

    // One the account knows leaves it and the table.
    CDeviceBean known = NewDevice(98, "cloud.host");
    known.m_strRegCode = "RC62";
    known.m_strDevCode = kCloudOfflineName;
    known.m_nConnMode = 1;
    ASSERT_EQ(Service()->DevAddElement(known, -1), 0);
    std::list<int> both{known.m_nDevId, 999};
    EXPECT_EQ(Service()->DevDelElements(both), 0);
    EXPECT_FALSE(Exists(known.m_nDevId));
}

TEST_F(DeviceFacadeTest, DeletingARecorderSettlesItsBoundGroup)
{
    // type, whether the bound group keeps a camera of another device, what becomes of the group
    const struct {
        int type;
        bool keepsCamera;
        int groupsLeft;  // groups of that name afterwards
        int boundAfter;  // -2: the recorder's id
    } cases[] = {{48, true, 1, -1}, {48, false, 0, 0}, {32, false, 0, 0}, {0, false, 1, -2}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Bound" + std::to_string(n);
        SCOPED_TRACE(name);
        CDeviceBean recorder = NewDevice(c.type, Absent(n++));
        ASSERT_EQ(Service()->DevAddElement(recorder, -1), 0);
        CGroupBean group;
        group.m_strName = name;
        group.m_nDevId = recorder.m_nDevId;
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        if (c.keepsCamera) {
            std::list<CCameraInfo> cameras(1);
            cameras.front().m_strCode = CDevManager::GetDevice(kFacadeCam1)->GetDevCode();
            cameras.front().m_strName = "kept";
            ASSERT_EQ(Service()->GroupImportCamera(group.m_nGroupId, cameras), 0);
        }

        EXPECT_EQ(Service()->DevDelElement(recorder.m_nDevId), 0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group WHERE fl_group_name='" + name + "'"), c.groupsLeft);
        CGroupBean after;
        if (c.groupsLeft == 1) {
            ASSERT_EQ(Service()->GroupGetElement(group.m_nGroupId, after), 0);
            EXPECT_EQ(after.m_nDevId, c.boundAfter == -2 ? recorder.m_nDevId : c.boundAfter);
        } else {
            EXPECT_EQ(Service()->GroupGetElement(group.m_nGroupId, after), 8);
        }
    }
}

TEST_F(DeviceFacadeTest, RefreshDeletesTheChannelsTheRecorderNoLongerReports)
{
    // A fifth channel device the recorder does not have, and one of another recorder.
    CDeviceBean vanished = NewDevice(49, kRecAddress, kFacadeRec);
    vanished.m_strDevCode = CDevice::MakeCamCode(kFacadeRec, "5");
    ASSERT_EQ(Service()->DevAddElement(vanished, -1), 0);
    CDeviceBean other = NewDevice(0, Absent(1));
    ASSERT_EQ(Service()->DevAddElement(other, -1), 0);
    CDeviceBean camera = NewDevice(49, Absent(2));
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);

    const struct {
        int id;
        int result;
    } cases[] = {{other.m_nDevId, 4}, {camera.m_nDevId, 4}, {999, 8}, {kFacadeRec, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Service()->DevRefreshElements(c.id), c.result) << c.id;
    }
    EXPECT_FALSE(Exists(vanished.m_nDevId));
    for (const int id : {kFacadeCam1, kFacadeCam2, kFacadeCam3, kFacadeCam4}) {
        EXPECT_TRUE(Exists(id)) << id;
    }
    // The refresh re-announced the channels; the import it started ends before the fixture does.
    EXPECT_TRUE(Settled());
}

using CameraLeavesGroupTest = LiveTest;

TEST_F(CameraLeavesGroupTest, LastGroupStopsPanesDropsTheSearchResultAndDeletesTheChannel)
{
    // The recorder's own group, made by its start-up import, holds its channels too; camera 20
    // has no recorder.
    CGroupBean own;
    ASSERT_EQ(Service()->GroupGetElementByDevId(kFacadeRec, own), 0);
    CDeviceBean lone = NewDevice(49, Absent(1));
    lone.m_strDevCode = "IPC-LONE";
    ASSERT_EQ(Service()->DevAddElement(lone, -1), 0);
    std::list<CCameraInfo> cameras(1);
    cameras.front().m_strCode = "IPC-LONE";
    cameras.front().m_strName = "lone";
    ASSERT_EQ(Service()->GroupImportCamera(kFacadeGroup, cameras), 0);

    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    ASSERT_EQ(Play(kFacadeCam1, Wnd(2, 5)), 0);
    ASSERT_EQ(Play(kFacadeCam2, Wnd(0, 1)), 0);
    ASSERT_TRUE(Settled());
    CSearchResult found;
    ASSERT_EQ(Service()->AvSearchRecord(1, {CamKey(kFacadeCam1), CamKey(kFacadeCam2)}, 1, static_cast<int>(kDayOne),
                                        static_cast<int>(kDayOne + 3 * 86400), found),
              0);
    ASSERT_EQ(found.m_oRecordMap.count(CamKey(kFacadeCam1)), 1U);
    NotifyLog<CSearchResult> told;
    ASSERT_EQ(Service()->SearchResultAttachEvent(&told), 0);

    // Camera 13 leaves both its groups, the others only group 1.
    std::list<unsigned long long> leaving{CamKey(kFacadeCam1), CamKey(kFacadeCam2), CamKey(kFacadeCam3),
                                          Key(own.m_nGroupId, kFacadeCam3), CamKey(lone.m_nDevId)};
    EXPECT_EQ(Service()->GroupDeleteCamera(leaving), 0);
    DrainEvents();

    int status = -1;
    for (void* window : {Wnd(0, 0), Wnd(2, 5), Wnd(0, 1)}) {
        ASSERT_NE(PaneOf(window), nullptr);
        PaneOf(window)->GetPlayStatus(&status);
        EXPECT_EQ(status, 0) << window;
    }
    const std::vector<CSearchResult> results = told.Items();
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].m_oRecordMap.count(CamKey(kFacadeCam1)), 0U);
    EXPECT_EQ(results[0].m_oRecordMap.count(CamKey(kFacadeCam2)), 1U);
    EXPECT_TRUE(results[1].m_oRecordMap.empty());
    EXPECT_EQ(Service()->SearchResultDetachEvent(&told), 0);
    told.Settle();

    // The channel in no group is gone; channels still in a group and the camera without recorder
    // stay.
    EXPECT_FALSE(Exists(kFacadeCam3));
    EXPECT_TRUE(Exists(kFacadeCam1));
    EXPECT_TRUE(Exists(kFacadeCam2));
    EXPECT_TRUE(Exists(lone.m_nDevId));
    int group = -1;
    EXPECT_EQ(Service()->GroupFindDeviceGroup(kFacadeCam2, group), 0);
    EXPECT_EQ(group, own.m_nGroupId);
}

TEST_F(DeviceFacadeTest, ChannelLeavingItsLastGroupWhileAnotherThreadDeletesAMemberEndsOnBothThreads)
{
    // Channel 3 in group 1 alone: each removal from it deletes the channel device.
    const std::string code = CDevice::MakeCamCode(kFacadeRec, "3");
    CGroupBean own;
    ASSERT_EQ(Service()->GroupGetElementByDevId(kFacadeRec, own), 0);
    std::list<unsigned long long> fromOwn{Key(own.m_nGroupId, kFacadeCam3)};
    ASSERT_EQ(Service()->GroupDeleteCamera(fromOwn), 0);
    ASSERT_TRUE(Exists(kFacadeCam3));

    constexpr int kRounds = 150;
    std::atomic<int> channelFailures{0};
    std::atomic<int> loneFailures{0};
    // The channel's delete may free the newest id before its object leaves the registry: a camera
    // added just then would take that id. No add of a lone camera overlaps it.
    std::mutex notDuringTheChannelsDelete;
    {
        const Watchdog watchdog(60000, "channel and lone-camera rounds");
        // One thread: the channel leaves its last group (deleted as a device) and is imported again.
        std::thread channel([&] {
            for (int round = 0; round < kRounds; ++round) {
                int id = -1;
                {
                    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(code.c_str());
                    if (!device) {
                        ++channelFailures;
                        return;
                    }
                    id = device->GetDevId();
                }
                std::list<unsigned long long> leaving{Key(kFacadeGroup, id)};
                {
                    const std::lock_guard<std::mutex> apart(notDuringTheChannelsDelete);
                    Service()->GroupDeleteCamera(leaving);
                }
                std::list<CCameraInfo> back{ImportEntry(code, "cam3")};
                if (Service()->GroupImportCamera(kFacadeGroup, back) != 0) {
                    ++channelFailures;
                }
            }
        });
        // The other: cameras without recorder are added and grouped, and each round deletes the
        // one of the round before. Never the newest device: its id is never taken again, so no
        // follow-up of a deleted camera meets a new device under its id.
        std::thread lone([&] {
            int previous = -1;
            for (int round = 0; round <= kRounds; ++round) {
                int added = -1;
                if (round < kRounds) {
                    CDeviceBean record = NewDevice(49, Absent(round % 2));
                    record.m_strDevCode = "IPC-ROUND-" + std::to_string(round);
                    std::list<CCameraInfo> join{ImportEntry(record.m_strDevCode, "lone")};
                    int result = 0;
                    {
                        const std::lock_guard<std::mutex> apart(notDuringTheChannelsDelete);
                        result = Service()->DevAddElement(record, -1);
                    }
                    if (result != 0 || Service()->GroupImportCamera(kFacadeGroup, join) != 0) {
                        ++loneFailures;
                    }
                    added = record.m_nDevId;
                }
                if (previous != -1 && Service()->DevDelElement(previous) != 0) {
                    ++loneFailures;
                }
                previous = added;
            }
        });
        channel.join();
        lone.join();
    }
    EXPECT_EQ(channelFailures.load(), 0);
    EXPECT_EQ(loneFailures.load(), 0);

    // The channel is back in group 1 as a device of the recorder; no lone camera is left.
    const CRefAutoPtr<CDevice> back = CDevManager::GetDevice(code.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetParentId(), kFacadeRec);
    int group = -1;
    EXPECT_EQ(Service()->GroupFindDeviceGroup(back->GetDevId(), group), 0);
    EXPECT_EQ(group, kFacadeGroup);
    std::list<CCameraBean> members;
    EXPECT_EQ(Service()->GroupGetCameraList(kFacadeGroup, members, 0), 0);
    EXPECT_EQ(members.size(), 4U);
}

TEST_F(DeviceFacadeTest, DiscoveryObserverAddsTheFoundDeviceWithTheSetPassword)
{
    // The observer acts for the service: no user's rights are asked.
    LogInOperator({});
    CDiscoveryBean found;
    found.m_strIp = Absent(7);
    found.m_strModel = "VR-9";
    IObserver<CDiscoveryBean>& observer = *Service();
    observer.Update(found);
    std::list<int> ids;
    Service()->DevQueryElement(-1, ids);
    ASSERT_FALSE(ids.empty());
    const CDeviceBean added = CDevManager::GetDevice(ids.back())->GetDevInfo();
    EXPECT_EQ(added.m_strIp, Absent(7));
    EXPECT_EQ(added.m_strName, "VR-9_" + Absent(7));
    EXPECT_EQ(added.m_nDevType, -1);
    EXPECT_EQ(added.m_strUser, CSysConfig::kDefaultDevUser);
    EXPECT_EQ(added.m_strPswd, CSysConfig::kDefaultDevUser);
    EXPECT_EQ(Pending(ids.back()), -1);

    // Found again: refused as a duplicate, nothing added.
    observer.Update(found);
    std::list<int> again;
    Service()->DevQueryElement(-1, again);
    EXPECT_EQ(again, ids);
}

TEST_F(DeviceFacadeTest, DeviceRightsFollowTheKindOfDevice)
{
    CDeviceBean decoder = NewDevice(80, Absent(1));
    CDeviceBean storage = NewDevice(16, Absent(2));
    ASSERT_EQ(Service()->DevAddElement(decoder, -1), 0);
    ASSERT_EQ(Service()->DevAddElement(storage, -1), 0);

    const struct {
        const char* what;
        int right;  // the one right the operator holds (any resource)
        std::function<int()> call;
        int result;
        int level = 2;  // 1: a user whose list names an excluded camera
    } cases[] = {
        {"add a decoder without 602", 601,
         [] {
             CDeviceBean r = NewDevice(80, Absent(10));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         2026},
        {"add a decoder with 602", 602,
         [] {
             CDeviceBean r = NewDevice(80, Absent(11));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         0},
        {"add storage with 603", 603,
         [] {
             CDeviceBean r = NewDevice(16, Absent(12));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         0},
        {"add a media server with 603", 603,
         [] {
             CDeviceBean r = NewDevice(64, Absent(13));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         2026},
        {"add a media server with 604", 604,
         [] {
             CDeviceBean r = NewDevice(64, Absent(14));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         0},
        {"add a recorder with 601", 601,
         [] {
             CDeviceBean r = NewDevice(48, Absent(15));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         0},
        {"add a recorder with 602", 602,
         [] {
             CDeviceBean r = NewDevice(48, Absent(16));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         2026},
        // A modify that turns the decoder into storage needs both rights.
        {"modify decoder to storage with 603", 603,
         [&] {
             CDeviceBean r = decoder;
             r.m_nDevType = 16;
             return CServiceManager::GetInstance()->DevModifyElement(r);
         },
         2026},
        {"modify decoder with 601", 601,
         [&] {
             CDeviceBean r = decoder;
             r.m_strName = "x";
             return CServiceManager::GetInstance()->DevModifyElement(r);
         },
         2026},
        {"modify decoder with 602", 602,
         [&] {
             CDeviceBean r = decoder;
             r.m_strName = "Decoder";
             return CServiceManager::GetInstance()->DevModifyElement(r);
         },
         0},
        {"delete storage with 601", 601,
         [&] { return CServiceManager::GetInstance()->DevDelElement(storage.m_nDevId); }, 2026},
        // One refused device refuses the whole list.
        {"delete list with 603", 603,
         [&] {
             std::list<int> ids{storage.m_nDevId, decoder.m_nDevId};
             return CServiceManager::GetInstance()->DevDelElements(ids);
         },
         2026},
        {"refresh with 602", 602, [] { return CServiceManager::GetInstance()->DevRefreshElements(kFacadeRec); }, 2026},
        {"level 1: add a recorder with 601", 601,
         [] {
             CDeviceBean r = NewDevice(48, Absent(17));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         0, 1},
        {"level 1: add a decoder with 601", 601,
         [] {
             CDeviceBean r = NewDevice(80, Absent(18));
             return CServiceManager::GetInstance()->DevAddElement(r, -1);
         },
         2026, 1},
        {"level 1: modify decoder with 602", 602,
         [&] {
             CDeviceBean r = decoder;
             r.m_strName = "Decoder";
             return CServiceManager::GetInstance()->DevModifyElement(r);
         },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.level == 1) {
            LogInExcluding({{c.right, {CamKey(kFacadeCam1)}}});
        } else {
            LogInOperator({{c.right, {}}});
        }
        EXPECT_EQ(c.call(), c.result);
    }
    LogInAdministrator();
    EXPECT_TRUE(Exists(storage.m_nDevId));
    EXPECT_TRUE(Exists(decoder.m_nDevId));
    EXPECT_EQ(CDevManager::GetDevice(decoder.m_nDevId)->GetName(), "Decoder");
    EXPECT_EQ(Scalar("SELECT fl_dev_type FROM tbl_device WHERE fl_dev_id=" + std::to_string(decoder.m_nDevId)), 80);
}
