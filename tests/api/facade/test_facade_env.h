#pragma once

// The started facade over a simulated recorder: the recorder and its four channel cameras stored,
// one group holding them, the stand-in's clock stopped, and helpers to log in operators with
// chosen rights.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/device/test_device_recorder_env.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/groups/test_groups_env.h"
#include "mc/users/mc_session.h"
#include "records/api_data_user.h"

#include <QThreadPool>

#include <map>
#include <vector>

constexpr int kFacadeRec = 1;
constexpr int kFacadeGroup = 1;
// Channel cameras 11 to 14 of the recorder: 1 online with three streams, 2 PTZ, 3 offline, 4 lost.
constexpr int kFacadeCam1 = 11;
constexpr int kFacadeCam2 = 12;
constexpr int kFacadeCam3 = 13;
constexpr int kFacadeCam4 = 14;

inline unsigned long long CamKey(int dev)
{
    return Key(kFacadeGroup, dev);
}

class FacadeTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(InsertRow(RecorderRecord(kFacadeRec)), 0);
        InsertGroup(kFacadeGroup, "Hall");
        int channel = 1;
        for (const int id : {kFacadeCam1, kFacadeCam2, kFacadeCam3, kFacadeCam4}) {
            CDeviceBean camera = MakeDevice(id, 49, kRecAddress, kFacadeRec, kRecPort);
            camera.m_strDevCode = CDevice::MakeCamCode(kFacadeRec, std::to_string(channel++));
            ASSERT_EQ(InsertRow(camera), 0);
            InsertMember(kFacadeGroup, id, "cam" + std::to_string(id));
        }
        TestGroupManager::ClearCache();
        StartService();
        ASSERT_TRUE(Settled());
        LogInAdministrator();
    }

    void TearDown() override
    {
        CSession::ClearCurrentUser();
        EXPECT_TRUE(Settled());
        TestGroupManager::ClearCache();
        StopService();
        RecorderTest::TearDown();
    }

    CServiceManager* Service() const { return CServiceManager::GetInstance(); }

    // The recorder and the first two cameras online, no login thread running, and what their
    // logins posted handled.
    static bool Settled()
    {
        const auto idle = [] {
            for (const int id : {kFacadeRec, kFacadeCam1, kFacadeCam2}) {
                const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
                if (!device || device->GetState() != 0 || device->GetKeepAliveThread().isRunning()) {
                    return false;
                }
            }
            return true;
        };
        for (int round = 0; round < 2; ++round) {
            if (VSIM_WaitIdle(ScaledBound(5000)) != 1 || !WaitUntil(idle) ||
                !WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000))) {
                return false;
            }
            DrainEvents();
        }
        return idle();
    }

    // A level-0 user: every right on everything.
    static void LogInAdministrator()
    {
        CUserBean user;
        user.m_nUserId = 1;
        user.m_strName = "admin";
        user.m_nLevel = 0;
        CSession::SetCurrentUser(user);
    }

    // A level-2 operator holding each listed right on the listed camera keys only.
    static void LogInOperator(const std::map<int, std::vector<unsigned long long>>& rights) { LogInAtLevel(2, rights); }

    // Every camera key of the device: one per group holding it.
    static std::vector<unsigned long long> KeysOf(int devId)
    {
        std::vector<unsigned long long> keys;
        std::list<CGroupBean> groups;
        CGroupManager::GetGroupList(groups);
        for (const CGroupBean& group : groups) {
            for (const CCameraBean& camera : group.m_oCameraList) {
                if (static_cast<int>(camera.m_ullCameraId & 0xFFFFFFFFULL) == devId) {
                    keys.push_back(camera.m_ullCameraId);
                }
            }
        }
        return keys;
    }

    // A level-1 user holding each listed right on every resource except the listed keys.
    static void LogInExcluding(const std::map<int, std::vector<unsigned long long>>& rights)
    {
        LogInAtLevel(1, rights);
    }

    // A user of level 1 ("manager": each right on all but the listed keys) or 2 ("operator": each
    // right on the listed keys only).
    static void LogInAtLevel(int level, const std::map<int, std::vector<unsigned long long>>& rights)
    {
        CUserBean user;
        user.m_nUserId = level == 1 ? 41 : 40;
        user.m_strName = level == 1 ? "manager" : "operator";
        user.m_nLevel = level;
        for (const auto& right : rights) {
            CUserPermissionParam listed(right.first);
            listed.m_oResourceList.assign(right.second.begin(), right.second.end());
            user.m_oPermissionMap[right.first] = listed;
        }
        CSession::SetCurrentUser(user);
    }
};
