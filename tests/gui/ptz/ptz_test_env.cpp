/*
 * The PtzTest fixture over the real service and a two-device simulation. The devices are a
 * recorder whose channel 2 is a PTZ camera with two presets, two cruises and a track, and a dome
 * camera with one preset and one cruise. SetUp loads the simulation and logs in. It then adds both
 * devices to one group and waits until both PTZ channels exist before storing their device and
 * camera ids. Tests build a live pane with PlayingPane, which registers the pane's window with the
 * service before playing, and then bind a VideoPtz panel to it. The mouse helpers aim at a point
 * of the button's shape that Qt routes to the button. TearDown clears simulation faults and the
 * playing-window registry so that one test does not affect the next.
 */
#include "ptz_test_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/common/playing_registry.h"
#include "gui/common/pop_msg.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <list>

namespace {

// Each device has an administrator user and 176x144 streams at 10 fps, so a pane can play either
// one live. AddDevice below uses these same addresses.
const char kPtzSimulation[] = R"({"devices": [
  {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                {"number": 2, "name": "Yard", "ptz": true,
                 "presets": [{"id": 1, "name": "Door"}, {"id": 2, "name": "Gate"}],
                 "cruises": [{"id": 1, "name": "A", "points": [{"preset": 1, "dwell": 5, "speed": 2}]},
                             {"id": 2, "name": "B", "points": [{"preset": 2, "dwell": 5, "speed": 2}]}],
                 "track": "Track1", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
  {"key": "dome", "address": "127.0.30.4", "port": 8000, "kind": 2, "class": "IPC",
   "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
   "channels": [{"number": 1, "name": "Dome", "ptz": true, "presets": [{"id": 1, "name": "Door"}],
                 "cruises": [{"id": 3, "name": "Gate", "points": [{"preset": 1, "dwell": 5, "speed": 2}]}],
                 "track": true, "streams": [{"w": 176, "h": 144, "fps": 10}]}]}
]})";

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

int AddDevice(const char* name, const char* address, int type, int groupId)
{
    // DevAddElement fills in m_nDevId of the record, which is the value returned here.
    CDeviceBean record = SimDevice(name, address, type);
    EXPECT_EQ(Svc()->DevAddElement(record, groupId), 0) << name;
    return record.m_nDevId;
}

QPoint InsideShape(QAbstractButton* button)
{
    // A point of the button's own shape where no sibling above it takes the mouse: Qt's routing
    // would bring a press there to this button.
    QWidget* window = button->window();
    const QRegion shape = button->mask().isEmpty() ? QRegion(button->rect()) : button->mask();
    for (const QRect& rect : shape) {
        const QPoint point = rect.center();
        // childAt works in window coordinates, so the point in the button's coordinates is mapped
        // to the window first. Each rectangle of the mask is tried in turn, and the first centre
        // that resolves to this button is used.
        if (window->childAt(button->mapTo(window, point)) == button) {
            return point;
        }
    }
    ADD_FAILURE() << "no point of the button takes the mouse";
    // When no point qualifies, the test has already failed, and the plain centre keeps the press
    // going somewhere.
    return button->rect().center();
}

}  // namespace

const char* PtzTest::Simulation() const
{
    return kPtzSimulation;
}

void PtzTest::LoadSimulation()
{
    char error[256] = {};
    // The loader returns 1 on success. On failure it writes its reason into the buffer, which is
    // then printed.
    ASSERT_EQ(VSIM_LoadConfigText(Simulation(), error, sizeof(error)), 1) << error;
}

void PtzTest::SetUp()
{
    GuiTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(LoadSimulation());
    ASSERT_EQ(LoginAdmin(), 0);
    RegisterPopInfo(&m_oMainWindow);
    CGroupBean group;
    group.m_strName = "PTZ";
    ASSERT_EQ(Svc()->GroupAddElement(group), 0);
    m_nGroup = group.m_nGroupId;
    m_nRecorder = AddDevice("NVR", "127.0.30.1", 48, m_nGroup);
    const int dome = AddDevice("DOME", "127.0.30.4", 0, m_nGroup);
    // The channel records appear after the adds return. The loop polls for up to 10000 until both
    // channel ids are known.
    ASSERT_TRUE(WaitUntil(
        [&] {
            m_nYardDev = GroupChannelId(m_nGroup, m_nRecorder, 2, true);
            m_nDomeDev = GroupChannelId(m_nGroup, dome, 1, true);
            return m_nYardDev != -1 && m_nDomeDev != -1;
        },
        10000));
    m_ullYard = Camera(m_nGroup, m_nYardDev);
    m_ullDome = Camera(m_nGroup, m_nDomeDev);
    // Waits for the pool jobs and for the simulation to go idle, then drains events, so that no
    // late callback from the adds lands inside the test.
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    ASSERT_EQ(VSIM_WaitIdle(ScaledBound(5000)), 1);
    DrainEvents();
    // Each test starts with no windows marked as playing.
    g_PlayingWnds.clear();
}

void PtzTest::TearDown()
{
    // Clears faults a test injected into the simulation so that they do not carry over to the next
    // test.
    VSIM_ClearFaults();
    g_PlayingWnds.clear();
    GuiTest::TearDown();
}

void PtzTest::Bind(VideoPtz& panel, VideoPlay& pane)
{
    // The label is one-based from the pane index: index 3 gives "Window4".
    panel.SetCamera(QStringLiteral("Window%1").arg(pane.GetIndex() + 1), pane.GetCameraId(), pane.GetIndex(),
                    pane.GetPlayWnd());
}

std::unique_ptr<VideoPtz> PtzTest::MakePanel(VideoPlay& pane)
{
    auto panel = std::make_unique<VideoPtz>();
    panel->SetOpened(true);
    Bind(*panel, pane);
    panel->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    return panel;
}

std::unique_ptr<VideoPlay> PtzTest::PlayingPane(unsigned long long camera, int index)
{
    auto pane = std::make_unique<VideoPlay>(true, index, 0);
    pane->resize(400, 300);
    pane->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Screen 0 has 64 window slots, and only this pane's slot is filled. The array is handed to
    // the service before PlayCamera is called.
    void* windows[64] = {};
    windows[index] = pane->GetPlayWnd();
    Svc()->AvSetScreenWnd(0, windows);
    pane->RefreshPlayStatus();
    EXPECT_EQ(pane->PlayCamera(camera, 255, true), 0);
    // First waits up to 5000 for the pane's play request to finish. It then polls
    // RefreshPlayStatus until the state reads live.
    EXPECT_TRUE(WaitUntil([&pane] { return !pane->IsBusy(); }, 5000));
    EXPECT_TRUE(WaitUntil(
        [&pane] {
            pane->RefreshPlayStatus();
            return pane->GetLastPlayState() == VideoPlay::kStateLive;
        },
        5000));
    return pane;
}

void PtzTest::Press(QAbstractButton* button)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, InsideShape(button));
}

void PtzTest::Release(QAbstractButton* button)
{
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, InsideShape(button));
}

void PtzTest::Click(QAbstractButton* button)
{
    Press(button);
    Release(button);
}

void PtzTest::Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is emitted here by hand.
    Q_EMIT box->activated(index);
}

void PtzTest::ClickCaption(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Hidden buttons with the same caption are skipped, and only the first visible match is
        // clicked.
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QStringList PtzTest::Texts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

VSIM_PtzState PtzTest::Ptz(const char* key, int channel)
{
    VSIM_PtzState state{};
    // The simulation returns 1 when it knows that device key and channel. Otherwise the state
    // stays zero-initialised.
    EXPECT_EQ(VSIM_GetPtzState(key, channel, &state), 1);
    return state;
}

bool PtzTest::RouteStored(int devId, int number)
{
    std::list<CResourceBean> routes;
    EXPECT_EQ(Svc()->PtzGetPresetCruiseList(devId, routes), 0);
    for (const CResourceBean& route : routes) {
        // The route number is compared with m_nId of each listed resource.
        if (route.m_nId == number) {
            return true;
        }
    }
    return false;
}

QStringList PtzTest::Messages(int kind)
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages()) {
        // Keeps only messages of the given kind, in the order they were collected.
        if (msg.kind == kind) {
            texts << msg.text;
        }
    }
    return texts;
}

unsigned long long PtzTest::Camera(int groupId, int deviceId)
{
    return CCommonUtil::MakeCameraId(groupId, deviceId);
}
