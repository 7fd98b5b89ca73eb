#pragma once

// Device objects and the device registry against the SDK stand-in: a fresh program folder with its
// own database, a simulation written by the fixture, and at the end the shutdown the service
// relies on: the registry destroyed, its collector done, the SDK cleaned up with nothing open.

#include "common/common_log.h"
#include "common/common_observer.h"
#include "common/common_pooljob.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_manager.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_unknowdevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_notify_log.h"
#include "support/vym_test_env.h"
#include "util/api_util.h"

#include "vodrel_sim.h"

#include <QFile>
#include <QThreadPool>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The simulated devices: one of each SDK kind the service knows, and one of a kind it does not.
constexpr const char* kDevIpcAddress = "127.0.0.41";     // kind 1
constexpr const char* kDevPtzAddress = "127.0.0.42";     // kind 2
constexpr const char* kDevNvrAddress = "127.0.0.43";     // kind 101, port 8000
constexpr const char* kDevOddAddress = "127.0.0.44";     // kind 7
constexpr const char* kDevAbsentAddress = "127.0.0.99";  // nothing answers there
constexpr const char* kDevUser = "admin";
constexpr const char* kDevPassword = "pw-dev";

inline const char* DeviceSimulationJson()
{
    return R"({"devices": [
  {"key": "ipc1", "address": "127.0.0.41", "port": 80, "kind": 1, "users": [{"name": "admin", "password": "pw-dev"}]},
  {"key": "ptz1", "address": "127.0.0.42", "port": 80, "kind": 2, "users": [{"name": "admin", "password": "pw-dev"}]},
  {"key": "nvr1", "address": "127.0.0.43", "port": 8000, "kind": 101,
   "users": [{"name": "admin", "password": "pw-dev"}], "channels": [{"number": 1}, {"number": 2}]},
  {"key": "odd1", "address": "127.0.0.44", "port": 80, "kind": 7, "users": [{"name": "admin", "password": "pw-dev"}]}
]})";
}

// Collects the events of a subject; safe from any thread.
class EventLog : public NotifyLog<CEventBean>
{
public:
    std::vector<CEventBean> Events() const { return Items(); }
    // The events of one type, as "id:p1" texts in arrival order.
    std::vector<std::string> OfType(int type) const
    {
        std::vector<std::string> out;
        for (const CEventBean& event : Events()) {
            if (event.m_nType == type) {
                out.push_back(std::to_string(event.m_llObjectId) + ":" + std::to_string(event.m_llParam1));
            }
        }
        return out;
    }
};

// The registry with its collector in view.
class TestDevManager : public CDevManager
{
public:
    int CollectorPending() const { return m_oGc.Pending(); }
};

inline CDeviceBean MakeDevice(int id, int type, const std::string& address, int parent = -1, int port = 80)
{
    CDeviceBean record;
    record.m_nDevId = id;
    record.m_nParentId = parent;
    record.m_nDevType = type;
    record.m_strName = "dev" + std::to_string(id);
    record.m_strIp = address;
    record.m_nPort = port;
    record.m_strUser = kDevUser;
    record.m_strPswd = kDevPassword;
    return record;
}

class DeviceTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The log thread starts once per process: its start holds the caller for a second.
        if (!CLogThread::GetInstance()->isRunning()) {
            CLogThread::GetInstance()->StartLogThread();
        }
        CDbDriverManager::ReleaseConnection();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        VSIM_Reset();
        const QString path = AppPath("devicesim.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DeviceSimulationJson());
        file.close();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(CVodrelSdkUtil::GetInstance()->InitInstance(), 0);
    }

    void TearDown() override
    {
        m_pManager.reset();
        // The collector deletes on the global pool; the deleted devices give their logins back.
        DrainEvents();
        WaitForPool(QThreadPool::globalInstance());
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        EXPECT_EQ(stats.nLoginsOpen, 0);
        CVodrelSdkUtil::GetInstance()->ExitInstance();
        VSIM_GetStats(&stats);
        EXPECT_EQ(stats.nLeakedAtCleanup, 0);
        VSIM_Reset();
        CDbDriverManager::ReleaseConnection();
        AppDirTest::TearDown();
    }

    TestDevManager& Manager()
    {
        if (!m_pManager) {
            m_pManager = CDevManager::Create<TestDevManager>();
        }
        return *m_pManager;
    }

    static int InsertRow(const CDeviceBean& record)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(
            connection, connection->OpenStatement("INSERT INTO tbl_device(fl_dev_id, fl_dev_pid, fl_dev_type, "
                                                  "fl_dev_name, fl_dev_ip, fl_dev_port, fl_dev_code, "
                                                  "fl_dev_loginuser, fl_dev_loginpswd) "
                                                  "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)"));
        statement->SetLong(1, record.m_nDevId);
        statement->SetLong(2, record.m_nParentId);
        statement->SetLong(3, record.m_nDevType);
        statement->SetString(4, record.m_strName);
        statement->SetString(5, record.m_strIp);
        statement->SetLong(6, record.m_nPort);
        statement->SetString(7, record.m_strDevCode);
        statement->SetString(8, record.m_strUser);
        // Stored as the service stores it: scrambled.
        std::string scrambled;
        CCommonUtil::Encrypt(record.m_strPswd, scrambled);
        statement->SetString(9, scrambled);
        return statement->ExecuteUpdate();
    }

    static int Exec(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement->ExecuteUpdate();
    }

    // The first column of the first row, "<none>" when there is none.
    static std::string QueryText(const std::string& sql)
    {
        IConnection* connection = CDbDriverManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        return rows && rows->Next() != 0 ? std::string(rows->GetString(0)) : std::string("<none>");
    }

    static int QueryInt(const std::string& sql) { return std::atoi(QueryText(sql).c_str()); }

    static long long LoginCalls() { return VSIM_GetCallCount("Login_All"); }

    static int OpenLogins()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats.nLoginsOpen;
    }

    CDevManager::Owner<TestDevManager> m_pManager;
};
