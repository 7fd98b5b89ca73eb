/*
 * Implements the linkage fixtures' helpers. The base fixture logs the administrator in and
 * registers m_oMain for pop-up collection, then offers button lookup by text, the collected pop-up
 * texts and kind, one-statement SQL and a Config.xml snapshot. The device fixture loads a
 * simulated device set, creates group "Hall", adds the recorder and camera to it and the second
 * recorder to no group, then polls the simulation until every expected channel id resolves. Tests
 * read those ids from the members, so they are valid only once SetUp has returned without a fatal
 * failure.
 */
#include "linkage_test_env.h"

#include "api/api_service.h"
#include "db/db_scoped.h"
#include "mc/db/mc_manager.h"
#include "gui/common/pop_msg.h"
#include "gui/linkage/alarm_config_link_cfg.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"
#include "gui/common/txt_err_code.h"

#include <QCoreApplication>
#include <QFile>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

void LinkageTest::SetUp()
{
    GuiTest::SetUp();
    // A fatal failure in GuiTest::SetUp leaves no usable environment; returning here keeps the
    // login from running against it.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMain);
}

int LinkageTest::Sql(const std::string& sql)
{
    // A missing connection and a statement that fails to open both give -1; otherwise the
    // statement's own ExecuteUpdate result is passed back.
    IConnection* connection = CDbDriverManager::GetConnection();
    if (connection == nullptr) {
        return -1;
    }
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    return statement.get() == nullptr ? -1 : statement->ExecuteUpdate();
}

QPushButton* LinkageTest::Button(QWidget* parent, const QString& text)
{
    // findChildren searches recursively and the first button whose text matches exactly wins, so
    // with two equal texts the one Qt lists first is returned.
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    // A missing button is a non-fatal failure returning null; Click then does nothing, and the
    // test goes on to fail at its later checks.
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void LinkageTest::Click(QWidget* parent, const QString& text)
{
    QPushButton* button = Button(parent, text);
    if (button != nullptr) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

QStringList LinkageTest::PopTexts()
{
    QStringList texts;
    // Only each message's text is kept, in the order PopMessages gives.
    for (const PopMsg& msg : PopMessages()) {
        texts.append(msg.text);
    }
    return texts;
}

int LinkageTest::LastKind()
{
    const QList<PopMsg> messages = PopMessages();
    return messages.isEmpty() ? -1 : messages.last().kind;
}

QString LinkageTest::ErrText(int code)
{
    return TxtErrCode::GetInstance()->GetText(code);
}

QByteArray LinkageTest::ConfigFileState() const
{
    const QString path = AppPath(QStringLiteral("Config.xml"));
    QFile file(path);
    QByteArray state;
    if (file.open(QIODevice::ReadOnly)) {
        state = file.readAll();
    }
    // The inode is appended so that a save replacing the file with identical bytes still changes
    // the state; a missing file fails both the open and the stat and gives an empty array.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state += "\ninode " + QByteArray::number(static_cast<qulonglong>(info.st_ino));
    }
    return state;
}

QImage LinkageTest::Grab(QWidget* window, const QString& name)
{
    // Showing and then running the event loop once lets pending layout and title updates land
    // before the picture is taken.
    window->show();
    QCoreApplication::processEvents();
    return GrabShipped(window, name);
}

namespace {

const char kLinkageSimulation[] = R"({"devices": [
  {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "switch_in": ["Door", "Window"], "switch_out": ["Siren"],
   "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 5}]},
                {"number": 2, "name": "Yard", "ptz": true, "presets": [{"id": 5, "name": "Gate"}],
                 "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
  {"key": "nvr2", "address": "127.0.30.5", "port": 8000, "kind": 101, "class": "NVR",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "name": "Back", "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
  {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 2, "class": "IPC",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}], "switch_out": ["Bell", "Horn [2]"],
   "channels": [{"number": 1, "name": "Lobby", "ptz": true,
                 "presets": [{"id": 5, "name": "Gate"}, {"id": 7, "name": "Hall [B]"}],
                 "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
  {"key": "off", "address": "127.0.30.3", "port": 8000, "kind": 1, "online": false,
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
]})";

// A failed add is only a non-fatal expectation naming the device, so SetUp carries on with
// whatever id the record then holds.
int AddSim(CServiceManager* service, const char* name, const char* address, int type, int group)
{
    CDeviceBean record = SimDevice(name, address, type);
    EXPECT_EQ(service->DevAddElement(record, group), 0) << name;
    return record.m_nDevId;
}

}  // namespace

const char LinkageDevicesTest::kPassword[] = "Linkage-pass-1";

void LinkageDevicesTest::SetUp()
{
    LinkageTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    // VSIM_LoadConfigText returns 1 on success; the zero-filled buffer carries its message into
    // the failure report.
    char error[256] = {};
    ASSERT_EQ(VSIM_LoadConfigText(kLinkageSimulation, error, sizeof(error)), 1) << error;
    CGroupBean group;
    group.m_nDevId = -1;
    group.m_strName = "Hall";
    ASSERT_EQ(Service()->GroupAddElement(group), 0);
    // The new group's id is read back from the bean after the add.
    m_nGroup = group.m_nGroupId;
    m_nRecorder = AddSim(Service(), "NVR", "127.0.30.1", 48, m_nGroup);
    m_nCam = AddSim(Service(), "CAM", "127.0.30.2", 0, m_nGroup);
    // Group -1 leaves NVR2 outside "Hall"; the group its channel lands in is found by the second
    // poll.
    m_nRecorder2 = AddSim(Service(), "NVR2", "127.0.30.5", 48, -1);
    // Channels appear only as the simulation advances, so each pass advances it by 40 and retries
    // all three lookups, up to the bound of 15000.
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(40);
            m_nGate = GroupChannelId(m_nGroup, m_nRecorder, 1, true);
            m_nYard = GroupChannelId(m_nGroup, m_nRecorder, 2, true);
            m_nLobby = GroupChannelId(m_nGroup, m_nCam, 1, true);
            return m_nGate != -1 && m_nYard != -1 && m_nLobby != -1;
        },
        15000));
    // Checked once, after the first poll has already waited for the channels.
    ASSERT_TRUE(DeviceOnline(m_nRecorder2));
    ASSERT_TRUE(DeviceOnline(m_nCam));
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(40);
            CGroupBean own;
            // Until NVR2 has a group of its own the lookup fails and the poll tries again.
            if (Service()->GroupGetElementByDevId(m_nRecorder2, own) != 0) {
                return false;
            }
            m_nBackGroup = own.m_nGroupId;
            m_nBack = GroupChannelId(m_nBackGroup, m_nRecorder2, 1, true);
            return m_nBack != -1;
        },
        15000));
}

unsigned long long LinkageDevicesTest::CameraId(int group, int device)
{
    return CCommonUtil::MakeCameraId(group, device);
}

int LinkageDevicesTest::AddUserWithCameras(const std::string& name, int level,
                                           const std::vector<unsigned long long>& cameras)
{
    CUserBean user;
    user.m_strName = name;
    user.m_nLevel = level;
    CUserPermissionParam right(800);
    right.m_oResourceList.assign(cameras.begin(), cameras.end());
    user.m_oPermissionMap[800] = right;
    // Each step runs only after the previous one returned 0, so the first non-zero code is the
    // result; the logout runs in every case.
    int result = CCommonUtil::Encrypt(kPassword, user.m_strPassword);
    if (result == 0) {
        result = LoginAdmin();
    }
    if (result == 0) {
        result = Service()->UserAddElement(user);
    }
    Service()->SessionLogout();
    return result;
}

QStringList LinkageDevicesTest::MenuEntries(const QMenu* menu)
{
    QStringList entries;
    if (menu == nullptr) {
        return entries;
    }
    // One level of submenus is flattened as "Parent>Child"; a submenu inside a submenu shows only
    // as its own action's text.
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            for (QAction* inner : action->menu()->actions()) {
                entries << action->text() + QStringLiteral(">") + inner->text();
            }
        } else {
            entries << action->text();
        }
    }
    return entries;
}

void LinkageDevicesTest::ChooseType(AlarmConfigLinkCfg& editor, int code)
{
    // ASSERT_NE returns from this void helper, so an unknown type code skips the trigger.
    QAction* action = editor.ActionOfType(code);
    ASSERT_NE(action, nullptr) << code;
    action->trigger();
}

void LinkageDevicesTest::SendEvent(AlarmConfigLinkCfg& editor, int type, long long objectId)
{
    editor.Update(CEventBean(type, objectId, 0, 0, 0));
    // The copy travels queued to the GUI thread; one pass of the loop delivers it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
