/*
 * Shared setup for the storage page tests. SetUp runs the base setup, loads a JSON device
 * simulation into the simulator and hands the fixture's main widget to RegisterPopInfo; TearDown
 * clears injected faults before the base teardown. The simulation holds one recorder with two
 * channels, nine storage devices and four media servers. Devices are added through the service
 * with the simulation's admin account: AddStorage and AddMedia pick the type and port, and
 * AddOnline can wait until the device is online. The button helpers search a widget's QPushButton
 * children by caption or object name.
 */
#include "storage_test_env.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"

#include "vodrel_sim.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests address a simulated device through its key, as in VSIM_SetDeviceOnline("st1", ...). st3 is
// marked offline. Storage devices use kind 16 on port 28000 and media servers kind 64 on port
// 29000, the same type and port pairs that AddStorage and AddMedia pass.
const char kStorageSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                  {"number": 2, "name": "Yard", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "st1", "address": "127.0.40.1", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st2", "address": "127.0.40.2", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st3", "address": "127.0.40.3", "port": 28000, "kind": 16, "class": "SS", "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st4", "address": "127.0.40.4", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st5", "address": "127.0.40.5", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st6", "address": "127.0.40.6", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st7", "address": "127.0.40.7", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st8", "address": "127.0.40.8", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "st9", "address": "127.0.40.10", "port": 28000, "kind": 16, "class": "SS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "ms1", "address": "127.0.50.1", "port": 29000, "kind": 64, "class": "SMS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "ms2", "address": "127.0.50.2", "port": 29000, "kind": 64, "class": "SMS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "ms3", "address": "127.0.50.3", "port": 29000, "kind": 64, "class": "SMS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "ms4", "address": "127.0.50.4", "port": 29000, "kind": 64, "class": "SMS",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

// Returns the id the service wrote into device.m_nDevId when DevAddElement returns 0, and -1
// otherwise. The id is read only after success.
int AddOfType(CServiceManager* service, int type, const std::string& name, const std::string& address, int port)
{
    CDeviceBean device;
    device.m_nDevType = type;
    device.m_strName = name;
    device.m_strIp = address;
    device.m_nPort = port;
    // These are the user name and password that every simulated device declares for its admin
    // user.
    device.m_strUser = "admin";
    device.m_strPswd = "sim-pass";
    return service->DevAddElement(device, -1) == 0 ? device.m_nDevId : -1;
}

}  // namespace

// Values are stored as given, without checking them against each other.
CDiskBean MakeDisk(const std::string& name, int total, int freeSpace, int allocated)
{
    CDiskBean disk;
    disk.m_strName = name;
    disk.m_nTotal = total;
    disk.m_nFree = freeSpace;
    disk.m_nAllocated = allocated;
    return disk;
}

void StorageTest::SetUp()
{
    GuiTest::SetUp();
    char error[256] = {};
    // VSIM_LoadConfigText must return 1; otherwise the buffer is streamed into the failure
    // message. ASSERT_EQ then returns from SetUp, so RegisterPopInfo is skipped.
    ASSERT_EQ(VSIM_LoadConfigText(kStorageSimulation, error, sizeof(error)), 1) << error;
    // m_oMain is a fixture member, so it outlives every page a test builds.
    RegisterPopInfo(&m_oMain);
}

void StorageTest::TearDown()
{
    // Faults are cleared before the base teardown so that none of them carry into the next test.
    VSIM_ClearFaults();
    GuiTest::TearDown();
}

int StorageTest::AddOnline(int type, const std::string& name, const std::string& address, int port, bool waitOnline)
{
    // A -1 from the service is returned at once, without waiting. With waitOnline, a device that
    // never comes online also gives -1, even though it stays added in the service.
    const int id = AddOfType(Service(), type, name, address, port);
    if (id >= 0 && waitOnline && !DeviceOnline(id)) {
        return -1;
    }
    return id;
}

int StorageTest::AddStorage(const std::string& name, const std::string& address, bool waitOnline)
{
    return AddOnline(16, name, address, kStoragePort, waitOnline);
}

int StorageTest::AddMedia(const std::string& name, const std::string& address, bool waitOnline)
{
    return AddOnline(64, name, address, kMediaPort, waitOnline);
}

// Gives the text a pop-up shows for an error code, used to build expected messages.
QString StorageTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QPushButton* StorageTest::Button(QWidget* parent, const QString& objectOrText)
{
    // Matches either the caption or the object name and returns the first match in findChildren
    // order, or nullptr when none matches. Unlike ClickCaption, it does not check whether the
    // button is enabled.
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == objectOrText || button->objectName() == objectOrText) {
            return button;
        }
    }
    return nullptr;
}

void StorageTest::ClickCaption(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Only an enabled button with exactly this caption is clicked, so a caption that only a
        // disabled button shows counts as missing.
        if (button->text() == caption && button->isEnabled()) {
            button->click();
            return;
        }
    }
    // ADD_FAILURE records a non-fatal failure, so the test keeps running after it.
    ADD_FAILURE() << "no button " << caption.toStdString();
}
