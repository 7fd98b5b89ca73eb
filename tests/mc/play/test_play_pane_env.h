#pragma once

// Panes of one camera (channel 1 of the simulated recorder, in group 1) for the stream
// information and zoom tests.

#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"

#include <QFile>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class PaneTest : public CameraTest
{
protected:
    static constexpr int kGroup = 1;
    static constexpr int kCamId = 10;

    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(InsertRow(MakeDevice(kCamId, 49, kCamNvrAddress, kCamNvrId)), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCamId, "cam");
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        GrantRights({100});
    }

    void TearDown() override
    {
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        VSIM_ClearFaults();
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    // An operator (level 2) holding the rights for the camera and nothing else.
    static void GrantRights(std::initializer_list<int> rights)
    {
        CUserBean user;
        user.m_nUserId = 40;
        user.m_strName = "viewer";
        user.m_nLevel = 2;
        for (int right : rights) {
            CUserPermissionParam permission(right);
            permission.m_oResourceList.push_back(Key(kGroup, kCamId));
            user.m_oPermissionMap[right] = permission;
        }
        CSession::SetCurrentUser(user);
    }

    CPlayCtrl* Pane(int n)
    {
        m_oWindows.push_back(Window(n));
        return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
    }

    // A pane showing the camera live; its window is Window(n).
    CPlayCtrl* LivePane(int n)
    {
        CPlayCtrl* pane = Pane(n);
        EXPECT_EQ(pane->StartMonitor(kGroup, kCamId, Window(n), MURV_PLAY_LIVE, 0, 1), 0);
        return pane;
    }

    // A file the stand-in does not know the format of: it plays as a 60-second clip.
    std::string MediaFile(const char* name)
    {
        const QString path = AppPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a known media file");
        return path.toStdString();
    }

    static VSIM_HandleInfo HandleInfo(long long handle)
    {
        VSIM_HandleInfo info{};
        EXPECT_EQ(VSIM_GetHandleInfo(handle, &info), 1);
        return info;
    }

    // Makes the next count calls of the SDK function fail.
    static void FailSdk(const char* function, int count)
    {
        VSIM_Fault fault{};
        fault.pszFunction = function;
        fault.pszDevice = "*";
        fault.nError = 17;
        fault.nCount = count;
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
    }

    std::unique_ptr<TestGroupManager> m_pGroups;
    std::vector<void*> m_oWindows;
};
