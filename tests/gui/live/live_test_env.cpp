/*
 * Builds the state the live tests run against: SetUp empties the view cache that survives service
 * restarts and checks that a fresh view query succeeds, and AddRecorderGroup loads the two-channel
 * simulation, logs in, puts the recorder in a new group and polls with simulated time until the
 * cameras are online. The other helpers feed the service made-up pane tables, write custom-layout
 * settings and store rows directly, and read back pane and window states for assertions.
 */
#include "live_test_env.h"

#include "api/api_service.h"
#include "db/db_scoped.h"
#include "gui/common/gui_settings.h"
#include "mc/db/mc_manager.h"
#include "mc/play/mc_viewmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QSettings>

#include <list>
#include <memory>

namespace {

// The fixture's recorder with a second stream per channel, so the service can switch streams.
const char kLiveSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate",
                   "streams": [{"w": 176, "h": 144, "fps": 10}, {"w": 88, "h": 72, "fps": 10}]},
                  {"number": 2, "name": "Yard",
                   "streams": [{"w": 176, "h": 144, "fps": 10}, {"w": 88, "h": 72, "fps": 10}]}]}
  ]
})";

// Reaches the view cache, which keeps its records across service restarts.
class ViewCache : public CViewManager
{
public:
    static void Clear()
    {
        // Takes the base class's recursive lock before emptying the shared view map, so the clear
        // is done under the same lock the map is guarded with.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oViewMap.clear();
    }
};

}  // namespace

void LiveTest::SetUp()
{
    GuiTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    ViewCache::Clear();
    std::list<CViewBean> stored;
    // The test stops here unless one view query after the clear returns 0.
    ASSERT_EQ(CViewManager().QueryElement(nullptr, &stored), 0);
}

std::vector<unsigned long long> LiveTest::AddRecorderGroup(const std::string& name)
{
    char error[256] = {};
    // The loader returns 1 on success; on failure its message, at most 256 bytes with the
    // terminator, is printed with the expectation.
    EXPECT_EQ(VSIM_LoadConfigText(kLiveSimulation, error, sizeof(error)), 1) << error;
    EXPECT_EQ(LoginAdmin(), 0);
    CGroupBean group;
    group.m_strName = name;
    EXPECT_EQ(Service()->GroupAddElement(group), 0);
    m_nGroupId = group.m_nGroupId;
    CDeviceBean recorder = SimDevice("Recorder", "127.0.30.1");
    EXPECT_EQ(Service()->DevAddElement(recorder, group.m_nGroupId), 0);

    std::vector<unsigned long long> ids;
    // Each poll moves simulated time on by 100 ms. It succeeds only once the group lists at least
    // two cameras and every camera's device reports state 0.
    const bool online = WaitUntil([&] {
        VSIM_Advance(100);
        std::list<CCameraBean> cameras;
        if (Service()->GroupGetCameraList(group.m_nGroupId, cameras, 0) != 0 || cameras.size() < 2) {
            return false;
        }
        // The list is rebuilt on every poll, so cameras collected by a poll that then failed are
        // not counted twice.
        ids.clear();
        for (const CCameraBean& camera : cameras) {
            CDeviceBean device;
            if (Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId), device) != 0 ||
                device.m_nState != 0) {
                return false;
            }
            ids.push_back(camera.m_ullCameraId);
        }
        return true;
    });
    EXPECT_TRUE(online) << "the recorder's cameras did not come online";
    // Returns an empty vector when the wait timed out, so callers can tell "not online" from a
    // result.
    return online ? ids : std::vector<unsigned long long>();
}

int LiveTest::AddEmptyGroup(const std::string& name)
{
    CGroupBean group;
    group.m_strName = name;
    return Service()->GroupAddElement(group) == 0 ? group.m_nGroupId : -1;
}

std::vector<void*> LiveTest::FakeRow(int screen)
{
    std::vector<void*> row(64);
    for (int i = 0; i < 64; ++i) {
        // Handles come from 0x7A0000 + 0x1000 * screen + 16 * i. For example, screen 1 and i 2
        // give 0x7A1020. A screen's 64 handles span 16 * 63 = 1008 bytes, which is less than the
        // 0x1000 step between screens, so the ranges never overlap.
        row[static_cast<size_t>(i)] =
            reinterpret_cast<void*>(static_cast<quintptr>(0x7A0000 + 0x1000 * screen + 16 * i));
    }
    return row;
}

void LiveTest::UseFakeRow(int screen)
{
    std::vector<void*> row = FakeRow(screen);
    Service()->AvSetScreenWnd(screen, row.data());
}

void LiveTest::UseCustomSlot(int slot, int id)
{
    std::unique_ptr<QSettings> config;
    ASSERT_EQ(GuiSettings::OpenConfig(config), GuiSettings::kOk);
    // Slots are zero-based here and one-based in the key: slot 0 writes
    // CustomSplit/CustomSplitId1.
    config->setValue(QStringLiteral("CustomSplit/CustomSplitId%1").arg(slot + 1), id);
    ASSERT_EQ(GuiSettings::Close(config), GuiSettings::kOk);
}

int LiveTest::SetStoredWindowCount(int id, int count)
{
    IConnection* connection = CDbDriverManager::GetConnection();
    if (connection == nullptr) {
        return -1;
    }
    CDbStatementPtr statement(
        connection,
        connection->OpenStatement("UPDATE tbl_customsplit_param SET fl_splitnum=$1 WHERE fl_customsplit_id=$2"));
    // $1 takes the window count and $2 the layout id. A missing connection, a statement that did
    // not open or a failed bind all give -1.
    if (statement.get() == nullptr || statement->SetLong(1, count) != 0 || statement->SetLong(2, id) != 0) {
        return -1;
    }
    return statement->ExecuteUpdate();
}

std::vector<CLiveStatus> LiveTest::LiveStatus(int screen) const
{
    // The service fills 64 entries, one per possible pane on the screen.
    std::vector<CLiveStatus> entries(64);
    EXPECT_EQ(Service()->GetLiveStatus(screen, entries.data()), 0);
    return entries;
}

int LiveTest::PlayState(void* window) const
{
    CPlayStatusBean status;
    // Returns m_nPlayStatus as the status call leaves it in a default-constructed bean.
    Service()->AvPlayGetStatus(window, status);
    return status.m_nPlayStatus;
}
