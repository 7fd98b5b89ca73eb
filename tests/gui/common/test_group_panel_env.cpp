/*
 * Builds the shared fixture for the group panel tests. SetUp loads the simulated recorder and
 * camera and logs in as admin. It creates two groups, adds one device to each, and waits until the
 * service lists their channels as group members and the global pool is idle. It then imports the
 * camera into the first group and the offline channel into the second, names both entries, and
 * waits for every login to settle. The helpers find tree nodes by the value in their bean, press
 * row buttons, trigger menu entries by text, count successful time sets in the simulator journal,
 * and log in an operator with chosen rights.
 */
#include "test_group_panel_env.h"
#include "tree_row_button.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_keepalivethread.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <list>

// The shared set with a camera of two streams (H.264 and MJPEG) and a recorder of four channels,
// the last one without signal: five cameras for one group, an offline one among them.
const char GroupPanelTest::kSimulation[] = R"({"devices": [
  {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                {"number": 2, "name": "Yard", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                {"number": 3, "name": "Dock", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                {"number": 4, "name": "Dark", "status": 0, "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
  {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 1, "class": "IPC",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 10, "fmt": 1},
                                          {"w": 176, "h": 144, "fps": 10, "fmt": 0}]}]}
]})";

namespace {

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

int AddGroup(const char* name)
{
    // The id is read back from the bean after GroupAddElement; a failed add is only recorded with
    // EXPECT, because a helper that returns a value cannot use ASSERT.
    CGroupBean group;
    group.m_strName = name;
    EXPECT_EQ(Svc()->GroupAddElement(group), 0) << name;
    return group.m_nGroupId;
}

size_t MemberCount(int groupId)
{
    // SetUp's wait polls this until the devices' channels have been reported into the groups.
    std::list<CCameraBean> members;
    Svc()->GroupGetCameraList(groupId, members, 0);
    return members.size();
}

// A device that logs in like a recorder; its channels join the group once reported.
int AddDevice(const char* name, const char* address, int groupId)
{
    CDeviceBean record = SimDevice(name, address);
    // As in AddGroup, EXPECT rather than ASSERT because of the return value, and the id is taken
    // from the record after the add.
    EXPECT_EQ(Svc()->DevAddElement(record, groupId), 0) << name;
    return record.m_nDevId;
}

// The channel device among the groups' members.
int ChannelId(int recorder, int channel)
{
    // Channel devices are matched by a code built as parent id, '#', channel number; for example
    // recorder 7, channel 4 gives "7#4". Every group's cameras are resolved to their devices and
    // compared against that code.
    const std::string code = std::to_string(recorder) + "#" + std::to_string(channel);
    std::list<CGroupBean> groups;
    Svc()->GroupQueryElement(groups, 0);
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            CDeviceBean device;
            if (Svc()->DevGetElement(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId), device) == 0 &&
                device.m_strDevCode == code) {
                return device.m_nDevId;
            }
        }
    }
    // -1 when no member resolves to the code, for example before the channel has been reported.
    return -1;
}

}  // namespace

void GroupPanelTest::SetUp()
{
    GuiTest::SetUp();
    // ASSERT inside the base SetUp only returns from that function, so a fatal failure there must
    // be checked here before the simulation is used.
    if (HasFatalFailure()) {
        return;
    }
    char error[256] = {};
    // The simulation is loaded before any device is added, so that the logins started by
    // DevAddElement find it. The buffer receives the simulator's error text when loading fails.
    ASSERT_EQ(VSIM_LoadConfigText(kSimulation, error, sizeof(error)), 1) << error;
    ASSERT_EQ(LoginAdmin(), 0);
    m_nFront = AddGroup("Front");
    m_nBack = AddGroup("Back");
    // The recorder goes into Front and the camera into Back. Their channels join those groups only
    // after the devices have logged in and reported, which is why the wait below is needed.
    m_nRecorder = AddDevice("NVR", "127.0.30.1", m_nFront);
    m_nCamera = AddDevice("IPC", "127.0.30.2", m_nBack);
    // Four recorder channels are expected in Front and the camera's single channel in Back.
    ASSERT_TRUE(WaitUntil([this] { return MemberCount(m_nFront) == 4 && MemberCount(m_nBack) == 1; }, 10000));
    // Lets the pool jobs started by the logins finish, so that the lookups and imports below do
    // not race them.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    // m_oChannels[i] holds channel i + 1, so m_oChannels[3] is the offline channel.
    for (int channel = 1; channel <= 4; ++channel) {
        m_oChannels.push_back(ChannelId(m_nRecorder, channel));
    }
    m_nLobby = ChannelId(m_nCamera, 1);
    ASSERT_NE(m_nLobby, -1);

    // The camera in both groups, named by its import; the offline channel in the second one.
    CCameraInfo lobby;
    // The import names the channel by the same parent#channel code that ChannelId matches.
    lobby.m_strCode = std::to_string(m_nCamera) + "#1";
    lobby.m_strName = "Lobby";
    std::list<CCameraInfo> front{lobby};
    ASSERT_EQ(Svc()->GroupImportCamera(m_nFront, front), 0);
    CCameraInfo dark;
    dark.m_strCode = std::to_string(m_nRecorder) + "#4";
    dark.m_strName = "Dark";
    std::list<CCameraInfo> back{dark};
    ASSERT_EQ(Svc()->GroupImportCamera(m_nBack, back), 0);
    // Waits again, this time for the jobs started by the imports.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    // Both names are set on the Front entries. Each camera id pairs the group with the channel
    // device, as Camera() builds it.
    for (const auto& name : {std::make_pair(m_nLobby, "Lobby"), std::make_pair(m_oChannels[3], "Dark")}) {
        CCameraBean camera;
        camera.m_strName = name.second;
        ASSERT_EQ(Svc()->GroupSetCamera(Camera(m_nFront, name.first), camera), 0);
    }
    // Front holds 5 members, the four recorder channels plus the imported camera. Back holds 2,
    // the camera plus the imported offline channel.
    ASSERT_EQ(MemberCount(m_nFront), 5U);
    ASSERT_EQ(MemberCount(m_nBack), 2U);
    // Every login done and reported, so that no late device event reaches the panels of a test.
    std::vector<int> devices = m_oChannels;
    devices.insert(devices.end(), {m_nRecorder, m_nCamera, m_nLobby});
    SettleLogins(devices);
}

void GroupPanelTest::TearDown()
{
    // Clears the faults so that a held or failing simulated call cannot carry over into the next
    // test.
    VSIM_ClearFaults();
    GuiTest::TearDown();
}

std::unique_ptr<GroupPanel> GroupPanelTest::MakePanel(int mode, bool checkable, GroupPanel::NodeFilter filter)
{
    // InitPanel's result is only expected, not asserted. The panel is shown, exposed and fully
    // expanded so that camera rows under their groups have visible rectangles for mouse presses.
    auto panel = std::make_unique<GroupPanel>();
    panel->resize(300, 600);
    EXPECT_EQ(panel->InitPanel(checkable, mode, filter), 0);
    panel->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->GetTreeView()->expandAll();
    return panel;
}

unsigned long long GroupPanelTest::Camera(int groupId, int deviceId)
{
    // A camera id combines a group and a device, so the same device in two groups has two ids. The
    // lobby camera in Front and in Back is such a case.
    return CCommonUtil::MakeCameraId(groupId, deviceId);
}

TreeNode* GroupPanelTest::Node(GroupPanel& panel, const QVariant& value)
{
    QList<TreeNode*> nodes;
    panel.GetModel()->GetAllNodes(nullptr, &nodes);
    for (TreeNode* node : nodes) {
        const QVariant& own = node->GetBean().m_oValue;
        // The type check comes first because QVariant compares numbers across types. Without it,
        // an int group id could match a camera id of equal value held as unsigned long long.
        if (own.userType() == value.userType() && own == value) {
            return node;
        }
    }
    return nullptr;
}

QModelIndex GroupPanelTest::Index(GroupPanel& panel, const QVariant& value)
{
    TreeNode* node = Node(panel, value);
    return node != nullptr ? panel.GetModel()->FindIndex(node) : QModelIndex();
}

QStringList GroupPanelTest::GroupTexts(GroupPanel& panel)
{
    QStringList texts;
    TreeModel* model = panel.GetModel();
    // Reads only the top-level rows, which are the group rows.
    for (int row = 0; row < model->rowCount(); ++row) {
        texts.append(model->index(row, 0).data().toString());
    }
    return texts;
}

void GroupPanelTest::PressButton(GroupPanel& panel, const QVariant& value, int buttonId,
                                 const std::function<void(QMenu*, const QStringList&)>& onMenu)
{
    PressRowButton(panel.GetTreeView(), Index(panel, value), Node(panel, value), buttonId, onMenu);
}

void GroupPanelTest::Trigger(QMenu* menu, const QString& text)
{
    // Matches on the exact text, so a stream entry needs its codec suffix. A missing entry fails
    // without aborting, so the menu callback still returns and the menu is closed.
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

int GroupPanelTest::TimeSets(const char* key)
{
    // 1 MiB buffer. The reported length is clamped to the buffer size before the text is read, so
    // it can never read past the buffer.
    std::vector<char> journal(1 << 20);
    const int length = VSIM_GetJournal(journal.data(), static_cast<int>(journal.size()));
    const QString text = QString::fromUtf8(journal.data(), std::min(length, static_cast<int>(journal.size())));
    // The spaces around the key keep "nvr" from matching another key that shares its prefix.
    const QString device = QStringLiteral(" dev=%1 ").arg(QLatin1String(key));
    int count = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Counts only lines that end in "-> 1", the calls that returned 1. Held or failed calls
        // are not counted.
        if (line.startsWith(QLatin1String("SetSystemTimeCfg ")) && line.contains(device) &&
            line.endsWith(QLatin1String("-> 1"))) {
            ++count;
        }
    }
    return count;
}

void GroupPanelTest::LoginOperator(const std::vector<int>& rights, const std::vector<int>& deviceIds)
{
    CUserBean user;
    user.m_strName = "panelop";
    user.m_nLevel = 2;
    for (const int right : rights) {
        // Every right gets the same list of device ids as its resources.
        CUserPermissionParam permission(right);
        for (const int id : deviceIds) {
            permission.m_oResourceList.push_back(static_cast<unsigned long long>(id));
        }
        user.m_oPermissionMap[right] = permission;
    }
    const std::string password = "Panel-op-7";
    ASSERT_EQ(CCommonUtil::Encrypt(password, user.m_strPassword), 0);
    // The user is added under an admin session, and only then does the session switch to the new
    // user.
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_EQ(Service()->UserAddElement(user), 0);
    ASSERT_EQ(LoginAs(user.m_strName, password), 0);
}
