#pragma once

// Camera groups against the database and the SDK stand-in: a fresh program folder and database
// per test, a device registry whose devices never log in (unless a test adds a real recorder), a
// group manager built when the test first asks for it, and a log of the group events.

#include "mc/device/test_device_manager_env.h"

#include "mc/db/mc_logcodes.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_session.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A camera as rights and group plays name it: (group id << 32) | device id.
// One entry of a camera import: a device or channel code and the name it is to get.
inline CCameraInfo ImportEntry(const std::string& code, const std::string& text)
{
    CCameraInfo camera;
    camera.m_strCode = code;
    camera.m_strName = text;
    return camera;
}

inline unsigned long long Key(int group, int dev)
{
    return (static_cast<unsigned long long>(group) << 32) | static_cast<unsigned>(dev);
}

// Logs in an operator of level 2 who may view the listed cameras, (group, device) each, live.
inline void LogInViewer(const std::vector<std::pair<int, int>>& cameras)
{
    CUserBean user;
    user.m_nUserId = 40;
    user.m_strName = "viewer";
    user.m_nLevel = 2;
    CUserPermissionParam live(100);
    for (const auto& camera : cameras) {
        live.m_oResourceList.push_back(Key(camera.first, camera.second));
    }
    user.m_oPermissionMap[100] = live;
    CSession::SetCurrentUser(user);
}

// Runs a statement of the test's own; fails the test when it does not run.
inline void Exec(const std::string& sql)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    ASSERT_EQ(statement->ExecuteUpdate(), 0) << sql;
}

// The first column of the first row of a query, as an int (-1 without a row).
inline int Scalar(const std::string& sql)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    return rows && rows->Next() != 0 ? rows->GetLong(0) : -1;
}

// A group stored directly, for tests that load it.
inline void InsertGroup(int id, const std::string& name, int devId = -1)
{
    Exec("INSERT INTO tbl_group(fl_group_id, fl_group_name, fl_dev_id) VALUES(" + std::to_string(id) + ", '" + name +
         "', " + std::to_string(devId) + ")");
}

inline void InsertMember(int groupId, int devId, const std::string& alias, int smsId = -1)
{
    Exec("INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id, fl_dev_alias, fl_sms_id) VALUES(" + std::to_string(groupId) +
         ", " + std::to_string(devId) + ", '" + alias + "', " + std::to_string(smsId) + ")");
}

// The member rows of a group, as device ids in ascending order.
inline std::vector<int> StoredMembers(int groupId)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_dev_id FROM tbl_devgroup WHERE "
                                                                    "fl_group_id=$1 ORDER BY fl_dev_id"));
    statement->SetLong(1, groupId);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    std::vector<int> ids;
    while (rows && rows->Next() != 0) {
        ids.push_back(rows->GetLong(0));
    }
    return ids;
}

// Operation-log rows of the group changes with that message code and group name.
inline int LogRows(MURV_LOGMSG_E message, const std::string& name)
{
    return Scalar(
        "SELECT COUNT(*) FROM tbl_log WHERE fl_log_type=1 AND fl_log_module=1 AND fl_log_result=0 AND "
        "fl_log_str=" +
        std::to_string(message) + " AND fl_log_devname='" + name + "'");
}

// The cached members of a group as "device id:name" texts in cache order; empty when the
// group is not cached.
inline std::vector<std::string> Members(int groupId)
{
    std::list<CCameraBean> cameras;
    CGroupManager::QueryGroupDeviceList(groupId, cameras);
    std::vector<std::string> out;
    for (const CCameraBean& camera : cameras) {
        EXPECT_EQ(static_cast<int>(camera.m_ullCameraId >> 32), groupId);
        out.push_back(std::to_string(static_cast<int>(camera.m_ullCameraId & 0xFFFFFFFFull)) + ":" + camera.m_strName);
    }
    return out;
}

inline std::list<CResourceBean> Resources(std::initializer_list<std::pair<int, const char*>> devices)
{
    std::list<CResourceBean> out;
    for (const auto& device : devices) {
        out.emplace_back(device.first, device.second);
    }
    return out;
}

// A group manager whose cache a test may empty, to load it through QueryElement again.
class TestGroupManager : public CGroupManager
{
public:
    static void ClearCache()
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oGroupMap.clear();
    }
};

class GroupTest : public DeviceTest
{
protected:
    // A parent id no device has: a device naming it ends its login thread before any login.
    static constexpr int kNoParent = 999999;
    // A device id of this run only, as cloud devices get them.
    static constexpr int kCloudId = CDevManager::kFirstMemoryId + 1;

    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The registry exists before any device row, so that it loads none of them itself.
        Manager();
        ASSERT_EQ(CGroupManager::AttachObserver(&m_oEvents), 0);
    }

    void TearDown() override
    {
        CGroupManager::DetachObserver(&m_oEvents);
        m_pGroups.reset();
        DeviceTest::TearDown();
    }

    TestGroupManager& Groups()
    {
        if (!m_pGroups) {
            m_pGroups = std::make_unique<TestGroupManager>();
        }
        return *m_pGroups;
    }

    // The next start of the service: a new manager loads the tables again.
    TestGroupManager& Restart()
    {
        m_pGroups.reset();
        return Groups();
    }

    // Registers a device that never logs in, with the type and name given; stored devices also
    // get their row in tbl_device.
    void AddDevice(int id, int type, const std::string& name, bool stored = true)
    {
        if (stored) {
            CDeviceBean row = MakeDevice(id, type, kDevAbsentAddress, kNoParent);
            row.m_strName = name;
            ASSERT_EQ(InsertRow(row), 0);
        }
        // An unknown kind registers whatever the factory makes of the real type.
        CDeviceBean record = MakeDevice(id, 5, kDevAbsentAddress, kNoParent);
        record.m_strName = name;
        ASSERT_EQ(Manager().AddMemElement(record), 0);
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        device->GetKeepAliveThread().wait();
        device->SetDevType(type);
    }

    // Group events as "p1:p2" texts, member events as "device:p1:p2" texts, in arrival order.
    std::vector<std::string> GroupEvents() const
    {
        std::vector<std::string> out;
        for (const CEventBean& event : m_oEvents.Events()) {
            if (event.m_nType == 19) {
                EXPECT_EQ(event.m_llObjectId, -1);
                out.push_back(std::to_string(event.m_llParam1) + ":" + std::to_string(event.m_llParam2));
            } else if (event.m_nType == 20) {
                out.push_back(std::to_string(event.m_llObjectId) + ":" + std::to_string(event.m_llParam1) + ":" +
                              std::to_string(event.m_llParam2));
            }
            EXPECT_EQ(event.m_llParam3, -1);
        }
        return out;
    }

    EventLog m_oEvents;
    std::unique_ptr<TestGroupManager> m_pGroups;
};
