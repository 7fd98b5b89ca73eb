#pragma once

// The cloud client against the cloud stand-in, whose accounts and devices come from the "cloud"
// section of the same simulation the SDK stand-in runs, so that a listed device's "dp" is the
// password the SDK's cloud-device login takes.

#include "mc/cloud/mc_ddnsclient.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/cloud/mc_ddnsrecvbuff.h"
#include "mc/device/test_device_manager_env.h"
#include "support/vym_cloud_standin.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <string>

// The account every test logs in with; it holds the four listed devices other than VS-NEW-0075.
constexpr const char* kCloudUser = "demo";
constexpr const char* kCloudPassword = "pw-cloud";
constexpr const char* kNvrName = "VS-NVR-0071";  // "nvr", kind 101
constexpr const char* kCamName = "VS-IPC-0072";  // "cam", kind 1
constexpr const char* kOddName = "VS-ODD-0073";  // "odd", kind 7: refused
constexpr const char* kOffName = "VS-OFF-0074";  // listed offline
// The NVR's password in the cloud section, which GetDeviceList hands back as its device password.
constexpr const char* kNvrPassword = "dev-pw71";

// Account other holds no devices, VS-OFF-0074 is listed offline, and VS-NEW-0075 sits under
// account "-" so that registering RC75 has a device to claim.
inline const char* CloudSimulationJson()
{
    return R"({"devices": [
  {"key": "nvr", "address": "127.0.0.71", "port": 8000, "kind": 101,
   "users": [{"name": "admin", "password": "pw-rec", "admin": true}], "channels": [{"number": 1}]},
  {"key": "cam", "address": "127.0.0.72", "port": 80, "kind": 1,
   "users": [{"name": "admin", "password": "pw-rec", "admin": true}]},
  {"key": "odd", "address": "127.0.0.73", "port": 80, "kind": 7,
   "users": [{"name": "admin", "password": "pw-rec", "admin": true}]}],
 "cloud": {"accounts": [{"user": "demo", "password": "pw-cloud"}, {"user": "other", "password": "pw-other"}],
           "devices": [
  {"name": "VS-NVR-0071", "password": "dev-pw71", "device": "nvr", "reg_code": "RC71", "account": "demo",
   "display_name": "Hall", "ip": "127.0.0.71", "type": "VR-3104@4CH", "users": "admin;viewer", "valid_secs": "3600"},
  {"name": "VS-IPC-0072", "password": "dev-pw72", "device": "cam", "reg_code": "RC72", "account": "demo"},
  {"name": "VS-ODD-0073", "password": "dev-pw73", "device": "odd", "reg_code": "RC73", "account": "demo"},
  {"name": "VS-OFF-0074", "password": "dev-pw74", "device": "nvr", "reg_code": "RC74", "account": "demo",
   "online": false},
  {"name": "VS-NEW-0075", "password": "dev-pw75", "device": "cam", "reg_code": "RC75", "account": "-"}]}
})";
}

class CloudTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const QString path = AppPath("cloudsim.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CloudSimulationJson());
        file.close();
        char error[256] = {};
        // An ASSERT here stops the set-up; the error buffer explains a refused file.
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_TRUE(m_oStandIn.Start());
        ASSERT_TRUE(m_oStandIn.LoadSimulation(path));
        ASSERT_EQ(Client()->Initialize(m_oStandIn.CloudHost()), 0);
        // Logout and the cleared handle leave each test without a session until it calls LogIn.
        Client()->Logout();
        Client()->m_hCloud = nullptr;
    }

    void TearDown() override
    {
        Client()->Logout();
        Client()->m_hCloud = nullptr;
        // Resets the test-only time-out and CA overrides and the SDK faults that single tests
        // install.
        CDdnsClient::SetTimeoutsForTest(0, 0);
        CDdnsClient::SetCaFileForTest("");
        VSIM_ClearFaults();
        DeviceTest::TearDown();
    }

    static CDdnsClient* Client() { return CDdnsClient::GetInstance(); }

    // An ASSERT inside a helper only leaves the helper, so a failed LogIn or Answer is reported
    // but the test goes on.
    void LogIn() { ASSERT_EQ(Client()->Login(kCloudUser, kCloudPassword), 0); }

    // The requests that reached the stand-in since the last Clear.
    QJsonArray Requests() { return m_oStandIn.Journal(); }
    QJsonObject LastRequest()
    {
        const QJsonArray all = Requests();
        // An empty object when nothing was recorded, so Body and RawPath then give empty strings.
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }
    static std::string Body(const QJsonObject& request) { return request.value("body").toString().toStdString(); }
    static std::string RawPath(const QJsonObject& request) { return request.value("path").toString().toStdString(); }
    static bool HasAuthorization(const QJsonObject& request)
    {
        return request.value("headers").toObject().contains("Authorization");
    }
    // Answers every request of method and path with status and body from now on.
    void Answer(const char* method, const char* path, int status, const std::string& body)
    {
        ASSERT_TRUE(m_oStandIn.Script(method, path, status, QString::fromStdString(body)));
    }

    // Whole seconds since the epoch, truncated.
    static long long Now() { return QDateTime::currentMSecsSinceEpoch() / 1000; }

    CCloudStandIn m_oStandIn;
};
