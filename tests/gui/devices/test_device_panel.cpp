// The device tree panel: what a build lists (the kind table, filter and online-only rule, without
// widgets), then the panel on the real service and the device stand-in: presses, checks, search,
// events and how many builds a burst of events costs.

#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_row_button.h"
#include "gui/common/tree_view_ex.h"
#include "gui/devices/device_panel.h"
#include "gui/devices/device_panel_build.h"
#include "mc/device/mc_device.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// ---- The build, without widgets ----

struct FakeDevice {
    // Kind code that QueryIds compares against the kind asked for; kDevices uses 0, 16, 32, 48,
    // 64, 80 and 96.
    int type;
    const char* name;
    // Copied into m_nState; going by the table's expected results, only 0 and 2014 count as
    // online, so 2004, 7, 3 and 1 show offline.
    int state;
    // False makes GetDevice fail for this id; that is how the tests model a device that can no
    // longer be read.
    bool readable;
};

// Serves the build from a fixed map in place of the service and counts every call, so tests can
// check what is listed and how many lookups a build costs.
class TableSource : public DevicePanelBuild::Source
{
public:
    explicit TableSource(std::map<int, FakeDevice> devices) : m_oDevices(std::move(devices)) {}

    // Appends the ids whose type matches in ascending id order, because the map is ordered; that
    // is the order the expected strings show, e.g. kind 0 gives 1,2,5,6.
    void QueryIds(int kind, std::list<int>& ids) const override
    {
        ++queries;
        for (const auto& entry : m_oDevices) {
            if (entry.second.type == kind)
                ids.push_back(entry.first);
        }
    }
    // Returns 0 and fills id, kind, name and state; an unknown or unreadable id returns nonzero
    // and leaves the bean untouched. Failed calls still count as reads.
    int GetDevice(int id, CDeviceBean& device) const override
    {
        ++reads;
        const auto it = m_oDevices.find(id);
        if (it == m_oDevices.end() || !it->second.readable)
            return 8;
        device.m_nDevId = id;
        device.m_nDevType = it->second.type;
        device.m_strName = it->second.name;
        device.m_nState = it->second.state;
        return 0;
    }

    // Mutable because both overrides are const; they reset only with a fresh TableSource, which
    // the table test builds per case.
    mutable int queries = 0;
    mutable int reads = 0;

private:
    std::map<int, FakeDevice> m_oDevices;
};

// Turns every device away, to show that a kind node stays even when none of its devices pass.
bool RejectAll(int, const CDeviceBean*)
{
    return false;
}

// Lets through names beginning with "A"; records the group id it was asked with.
int g_nFilterGroup = -1;
bool NamesWithA(int groupId, const CDeviceBean* device)
{
    g_nFilterGroup = groupId;
    // The emptiness check keeps the [0] index in range for a nameless device.
    return !device->m_strName.empty() && device->m_strName[0] == 'A';
}

// "code:label[id,id]" per kind node, in order.
std::string Describe(const QList<DevicePanelBuild::Kind>& tree)
{
    std::string out;
    for (const DevicePanelBuild::Kind& kind : tree) {
        out += std::to_string(kind.code) + ":" + kind.label.toStdString() + "[";
        // Ids are joined with commas and no leading one; a kind with no devices still gives "[]".
        for (int i = 0; i < kind.devices.size(); ++i)
            out += (i == 0 ? "" : ",") + std::to_string(kind.devices[i].id);
        out += "] ";
    }
    return out;
}

// Eleven devices over seven kind codes; id 5 is unreadable, so it is queried but never listed, and
// kind 96 holds device 7, which no case shows.
const std::map<int, FakeDevice> kDevices = {
    {1, {0, "Alpha cam", 0, true}},   {2, {0, "Beta cam", 2004, true}}, {3, {48, "Archive", 2014, true}},
    {4, {48, "Backup", 7, true}},     {5, {0, "Gone cam", 0, false}},   {6, {0, "After gone", 0, true}},
    {7, {96, "A cloud", 0, true}},    {8, {16, "A store", 0, true}},    {9, {64, "A media", 3, true}},
    {10, {80, "A decoder", 0, true}}, {11, {32, "A wall", 1, true}},
};

TEST(DevicePanelBuildTest, KindsFilterAndOnlineOnlyAsATable)
{
    const struct {
        const char* name;
        QList<int> kinds;
        DevicePanelBuild::DeviceFilter filter;
        bool onlineOnly;
        const char* expected;
    } cases[] = {
        {"no kinds", {}, nullptr, false, ""},
        {"a kind without devices", {16}, nullptr, false, "16:Recorder[8] "},
        {"96 and unknown codes ignored", {96, 0, 7}, nullptr, false, "0:IPC[1,2,6] "},
        {"the list's order", {48, 0}, nullptr, false, "48:NVR/DVR[3,4] 0:IPC[1,2,6] "},
        {"a repeated kind twice", {0, 0}, nullptr, false, "0:IPC[1,2,6] 0:IPC[1,2,6] "},
        {"a rejecting filter keeps kinds", {0, 48}, RejectAll, false, "0:IPC[] 48:NVR/DVR[] "},
        {"a filter", {0, 48, 16}, NamesWithA, false, "0:IPC[1,6] 48:NVR/DVR[3] 16:Recorder[8] "},
        {"online only (0 and 2014)", {0, 48}, nullptr, true, "0:IPC[1,6] 48:NVR/DVR[3] "},
        {"online only with a filter", {0, 48}, NamesWithA, true, "0:IPC[1,6] 48:NVR/DVR[3] "},
        {"every label",
         {0, 16, 32, 48, 64, 80},
         nullptr,
         false,
         "0:IPC[1,2,6] 16:Recorder[8] 32:OKT/WVA[11] 48:NVR/DVR[3,4] 64:SMS[9] 80:DC[10] "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableSource source(kDevices);
        DevicePanelBuild::Settings settings;
        settings.kinds = c.kinds;
        settings.filter = c.filter;
        settings.onlineOnly = c.onlineOnly;
        g_nFilterGroup = -1;
        // Each case uses a fresh source and a reset group record, so nothing leaks between cases.
        // Worked case "a filter": kind 0 queries 1,2,5,6, drops 5 as unreadable and 2 for its
        // name, and leaves [1,6].
        EXPECT_EQ(Describe(DevicePanelBuild::Build(settings, source)), c.expected);
        if (c.filter == NamesWithA) {
            // The filter is called with group id 0 in these builds.
            EXPECT_EQ(g_nFilterGroup, 0);
        }
    }
}

TEST(DevicePanelBuildTest, IconsByKindAndStateAndOneReadPerDevice)
{
    TableSource source(kDevices);
    DevicePanelBuild::Settings settings;
    // Every labelled code, without 96.
    settings.kinds = {0, 48, 16, 32, 64, 80};
    const QList<DevicePanelBuild::Kind> tree = DevicePanelBuild::Build(settings, source);
    std::map<int, std::string> icons;
    for (const auto& kind : tree) {
        for (const auto& device : kind.devices)
            icons[device.id] = device.icon.toStdString() + (device.online ? " on" : " off");
    }
    const std::map<int, std::string> expected = {
        {1, ":/png/camera_online.png on"},  {2, ":/png/camera_offline.png off"}, {3, ":/png/nvr-online.png on"},
        {4, ":/png/nvr-offline.png off"},   {6, ":/png/camera_online.png on"},   {8, ":/png/storage_device.png on"},
        {9, ":/png/stream_device.png off"}, {10, ":/png/decoder.png on"},        {11, ":/png/nvr-offline.png off"},
    };
    // Device 5 has no entry: an unreadable device is left out, yet device 6 after it is still
    // listed.
    EXPECT_EQ(icons, expected);
    // One query per kind, one read per listed id; the unreadable device costs its read only.
    EXPECT_EQ(source.queries, 6);
    // Ten reads: four for kind 0 (1, 2, 5, 6), two for kind 48 (3, 4) and one each for 16, 32, 64
    // and 80.
    EXPECT_EQ(source.reads, 10);
    // tree[0] is kind 0, whose devices are 1, 2, 6 in id order, so index 1 is id 2.
    EXPECT_EQ(tree[0].devices[1].name, QStringLiteral("Beta cam"));
    EXPECT_EQ(QString::fromLatin1(DevicePanelBuild::kKindIcon), QStringLiteral(":/png/group.png"));
    // 96 has no kind entry, which is why the build skips it in the table test.
    EXPECT_EQ(DevicePanelBuild::FindKind(96), nullptr);
}

// ---- The panel on the service ----

class DevicePanelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Stops on a fatal failure in the base setup, so the login does not run on a broken
        // fixture.
        if (HasFatalFailure())
            return;
        // Every panel test below needs the admin session to add, modify and delete devices.
        ASSERT_EQ(LoginAdmin(), 0);
    }

    int Add(const std::string& name, const std::string& address, int type)
    {
        // Returns the bean's m_nDevId after the add; the tests use it as the device id for checks
        // and events.
        CDeviceBean device = SimDevice(name, address, type);
        EXPECT_EQ(Service()->DevAddElement(device, -1), 0) << name;
        return device.m_nDevId;
    }

    // The stand-in's camera online, its offline camera and its recorder.
    void AddThree()
    {
        m_nCam = Add("Gate cam", "127.0.30.2", 0);
        m_nOff = Add("Store off", "127.0.30.3", 0);
        m_nNvr = Add("Hall recorder", "127.0.30.1", 48);
        ASSERT_TRUE(DeviceOnline(m_nCam));
        ASSERT_TRUE(DeviceOnline(m_nNvr));
        // The offline camera keeps trying but reports its failure once; the others' logins end.
        ASSERT_TRUE(WaitUntil([this] {
            CDeviceBean off;
            return Service()->DevGetElement(m_nOff, off) == 0 && off.m_nState != DEV_STATE_CONNECTING;
        }));
        // After this, login traffic does not disturb the tests' build counts; the burst test
        // relies on that.
        SettleLogins({m_nCam, m_nNvr});
    }

    // "label[name,name]" per kind node, hidden rows in parentheses.
    static std::string Shown(DevicePanel& panel)
    {
        // Example with a search on "a": "IPC[Gate cam,(Store off)] NVR/DVR[Hall recorder] "; a
        // hidden kind row shows as "(NVR/DVR)[]".
        TreeModel* model = panel.GetModel();
        TreeViewEx* view = panel.GetTreeView();
        std::string out;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex kind = model->index(row, 0);
            const std::string label = model->data(kind).toString().toStdString();
            out += (view->isRowHidden(row, QModelIndex()) ? "(" + label + ")" : label) + "[";
            for (int child = 0; child < model->rowCount(kind); ++child) {
                const QModelIndex device = model->index(child, 0, kind);
                const std::string name = model->data(device).toString().toStdString();
                out += (child == 0 ? "" : ",") + (view->isRowHidden(child, kind) ? "(" + name + ")" : name);
            }
            out += "] ";
        }
        return out;
    }

    static QModelIndex Find(DevicePanel& panel, const QString& text)
    {
        TreeModel* model = panel.GetModel();
        // Searches display text at every level and takes the first exact match, so kind labels and
        // device names must be unique in the tree; an absent text gives an invalid index.
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    static bool AllExpanded(DevicePanel& panel)
    {
        TreeModel* model = panel.GetModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex kind = model->index(row, 0);
            // Kinds without children are skipped, since an empty node has nothing to expand.
            if (model->rowCount(kind) > 0 && !panel.GetTreeView()->isExpanded(kind))
                return false;
        }
        return true;
    }

    // Waits for the next build, then lets everything queued by then arrive.
    static bool WaitBuilt(DevicePanel& panel, int builds)
    {
        // Compares with >=, so a build that finished before the wait began still counts.
        const bool built = WaitUntil([&] { return panel.GetBuildCount() >= builds; });
        DrainEvents();
        // Reports whether the build came; the drain runs either way.
        return built;
    }

    static QList<unsigned long long> Checked(DevicePanel& panel)
    {
        QList<unsigned long long> ids;
        // GetCheckedIds fills the list; callers compare it as is where the order is pinned and
        // sorted where it is not.
        panel.GetCheckedIds(ids);
        return ids;
    }

    // The panel reports ids as unsigned long long, while the service hands out int.
    static unsigned long long Id(int deviceId) { return static_cast<unsigned long long>(deviceId); }

    // A device-list event as the service sends it after a change.
    void Touch(int deviceId)
    {
        CDeviceBean device;
        ASSERT_EQ(Service()->DevGetElement(deviceId, device), 0);
        // Writes the stored record back unchanged, which is enough for the service to send its
        // change event.
        ASSERT_EQ(Service()->DevModifyElement(device), 0);
    }

    int m_nCam = -1;
    int m_nOff = -1;
    int m_nNvr = -1;
};

TEST_F(DevicePanelTest, BuildsTheChosenKindsWithIconsAndValues)
{
    AddThree();
    DevicePanel panel;
    EXPECT_EQ(panel.GetModel()->rowCount(), 0) << "no kinds before an initialiser";
    EXPECT_EQ(panel.objectName(), QStringLiteral("DevicePanel"));

    // An empty kind list builds nothing.
    panel.InitPanel(false, {});
    EXPECT_EQ(panel.GetModel()->rowCount(), 0);

    // Kinds keep the given order; 96 is dropped, and Recorder stays with no devices.
    panel.InitPanel(false, {16, 96, 48, 0});
    EXPECT_EQ(Shown(panel), "Recorder[] NVR/DVR[Hall recorder] IPC[Gate cam,Store off] ");
    // InitPanel's first argument decides whether nodes carry check boxes; false here.
    EXPECT_FALSE(panel.GetModel()->IsCheckable());
    EXPECT_TRUE(AllExpanded(panel));

    const TreeNode* kind = panel.GetModel()->GetNode(Find(panel, QStringLiteral("IPC")));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->GetIcon(), QStringLiteral(":/png/group.png"));
    // A kind node's value is its kind code; a device node's value is its device id, as the camera
    // below shows.
    EXPECT_EQ(kind->GetBean().m_oValue, QVariant(0));
    const TreeNode* cam = panel.GetModel()->GetNode(Find(panel, QStringLiteral("Gate cam")));
    const TreeNode* off = panel.GetModel()->GetNode(Find(panel, QStringLiteral("Store off")));
    const TreeNode* nvr = panel.GetModel()->GetNode(Find(panel, QStringLiteral("Hall recorder")));
    ASSERT_TRUE(cam != nullptr && off != nullptr && nvr != nullptr);
    EXPECT_EQ(cam->GetIcon(), QStringLiteral(":/png/camera_online.png"));
    EXPECT_EQ(off->GetIcon(), QStringLiteral(":/png/camera_offline.png"));
    EXPECT_EQ(nvr->GetIcon(), QStringLiteral(":/png/nvr-online.png"));
    EXPECT_EQ(cam->GetBean().m_oValue, QVariant(Id(m_nCam)));

    std::list<unsigned long long> all = {99};
    panel.GetAllCameras(all);
    // GetAllCameras appends to what the list holds, so 99 stays, and walks the tree in its order,
    // so the recorder under NVR/DVR comes before both cameras.
    EXPECT_EQ(all, (std::list<unsigned long long>{99, Id(m_nNvr), Id(m_nCam), Id(m_nOff)}));

    // A second initialiser replaces the tree; with every device rejected, the kind nodes stay and
    // are empty.
    panel.InitPanelWithFilter(true, {0, 48}, RejectAll);
    EXPECT_EQ(Shown(panel), "IPC[] NVR/DVR[] ");
    all.clear();
    panel.GetAllCameras(all);
    // The list was cleared first, so empty means nothing was appended.
    EXPECT_TRUE(all.empty());
}

TEST_F(DevicePanelTest, PressingANodeSelectsItsDeviceOrMinusOne)
{
    AddThree();
    DevicePanel panel;
    panel.resize(300, 400);
    panel.InitPanel(false, {0, 48});
    panel.show();
    // The panel must be shown and exposed for a row-button press to reach the view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy selected(&panel, &DevicePanel::sel_device);
    QSignalSpy clicked(&panel, &DevicePanel::tree_clicked);

    const struct {
        const char* text;
        int expected;
    } cases[] = {{"NVR/DVR", -1}, {"Gate cam", m_nCam}, {"IPC", -1}, {"Hall recorder", m_nNvr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QModelIndex index = Find(panel, QString::fromLatin1(c.text));
        PressRowButton(panel.GetTreeView(), index, panel.GetModel()->GetNode(index), 0, nullptr);
        ASSERT_FALSE(selected.isEmpty());
        EXPECT_EQ(selected.takeLast().at(0).toInt(), c.expected);
    }
    // Every press emits tree_clicked, kind nodes included.
    EXPECT_EQ(clicked.count(), 4);
}

TEST_F(DevicePanelTest, ChecksAndSearchSurviveADeviceEventAndLeftDevicesDropOut)
{
    AddThree();
    DevicePanel panel;
    panel.resize(300, 400);
    panel.InitPanel(true, {0, 48});
    panel.show();
    // The host's preset, then the operator's own check.
    panel.SetCheckedIds({Id(m_nOff)});
    TreeModel* model = panel.GetModel();
    ASSERT_TRUE(model->setData(Find(panel, QStringLiteral("Hall recorder")), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(Find(panel, QStringLiteral("Gate cam")), Qt::Checked, Qt::CheckStateRole));
    // The preset comes first, then ids in the order they were checked.
    EXPECT_EQ(Checked(panel), (QList<unsigned long long>{Id(m_nOff), Id(m_nNvr), Id(m_nCam)}));
    // The operator types into the search box.
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    SearchEditBox* box = panel.GetSearchEdit()->GetEditBox();
    box->setFocus();
    // keyClicks reaches the box only once it holds focus, and that needs the window active.
    ASSERT_TRUE(WaitUntil([&] { return box->hasFocus(); }, 2000));
    QTest::keyClicks(box, QStringLiteral("a"));
    // The search hides Store off, which has no "a"; kind rows and the other names stay.
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,(Store off)] NVR/DVR[Hall recorder] ");
    // A current node is set so that the build's clearing of it can be seen below.
    panel.GetTreeView()->setCurrentIndex(Find(panel, QStringLiteral("Gate cam")));

    // A device event: a name change. The checks and the search stay.
    int builds = panel.GetBuildCount();
    Touch(m_nOff);
    // Waits for one build beyond the count taken before the event.
    ASSERT_TRUE(WaitBuilt(panel, builds + 1));
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,(Store off)] NVR/DVR[Hall recorder] ");
    QList<unsigned long long> checked = Checked(panel);
    // Once a build has run, the order of the checked ids is not pinned, so both lists are sorted.
    std::sort(checked.begin(), checked.end());
    QList<unsigned long long> expected = {Id(m_nOff), Id(m_nNvr), Id(m_nCam)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);
    // The IPC kind shows checked because both of its cameras are.
    EXPECT_EQ(model->data(Find(panel, QStringLiteral("IPC")), Qt::CheckStateRole).toInt(), Qt::Checked);
    // As after every build: fully expanded, no node current.
    EXPECT_TRUE(AllExpanded(panel));
    EXPECT_FALSE(panel.GetTreeView()->currentIndex().isValid());

    // The recorder leaves: its check goes with it, the others stay.
    builds = panel.GetBuildCount();
    std::list<int> gone = {m_nNvr};
    ASSERT_EQ(Service()->DevDelElements(gone), 0);
    ASSERT_TRUE(WaitBuilt(panel, builds + 1));
    // The emptied NVR/DVR row is hidden under the active search.
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,(Store off)] (NVR/DVR)[] ");
    checked = Checked(panel);
    std::sort(checked.begin(), checked.end());
    expected = {Id(m_nOff), Id(m_nCam)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);

    // An empty list clears every check and keeps the search.
    panel.SetCheckedIds({});
    EXPECT_TRUE(Checked(panel).isEmpty());
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,(Store off)] (NVR/DVR)[] ");
    EXPECT_TRUE(AllExpanded(panel));
}

TEST_F(DevicePanelTest, AChoiceSurvivesADeviceLoggingOutAndInAgain)
{
    // As the user dialog holds it: the devices a user may reach, checked before the save.
    AddThree();
    DevicePanel panel;
    panel.InitPanel(true, {0, 48});
    // The choice is set before the camera changes state, as a dialog holds it before saving.
    panel.SetCheckedIds({Id(m_nCam), Id(m_nNvr)});
    const auto camIcon = [&] {
        const TreeNode* node = panel.GetModel()->GetNode(Find(panel, QStringLiteral("Gate cam")));
        return node == nullptr ? QString() : node->GetIcon();
    };

    // Each poll advances the simulator by 200 so that the camera's state change reaches the
    // service and then the panel.
    VSIM_SetDeviceOnline("cam", 0);
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(200);
        return camIcon() == QStringLiteral(":/png/camera_offline.png");
    }));
    VSIM_SetDeviceOnline("cam", 1);
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(200);
        return camIcon() == QStringLiteral(":/png/camera_online.png");
    }));
    // Lets the last build finish its work before the checks are read.
    DrainEvents();
    QList<unsigned long long> checked = Checked(panel);
    std::sort(checked.begin(), checked.end());
    QList<unsigned long long> expected = {Id(m_nCam), Id(m_nNvr)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);
}

TEST_F(DevicePanelTest, OnlineOnlyHoldsForEveryBuild)
{
    AddThree();
    DevicePanel panel;
    panel.InitPanelOnlineOnly(true, {0, 48});
    // Offline devices are left out from the first build.
    EXPECT_EQ(Shown(panel), "IPC[Gate cam] NVR/DVR[Hall recorder] ");

    int builds = panel.GetBuildCount();
    Touch(m_nOff);
    ASSERT_TRUE(WaitBuilt(panel, builds + 1));
    // An event causes a new build, and that build applies the online-only rule again.
    EXPECT_EQ(Shown(panel), "IPC[Gate cam] NVR/DVR[Hall recorder] ") << "the offline camera stays out";

    // The camera goes offline: it drops out.
    builds = panel.GetBuildCount();
    VSIM_SetDeviceOnline("cam", 0);
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(200);
        return Shown(panel) == "IPC[] NVR/DVR[Hall recorder] ";
    })) << Shown(panel);
    // The camera dropped out through at least one new build, not by an edit to the tree.
    EXPECT_GT(panel.GetBuildCount(), builds);

    // Another initialiser lists every device again.
    panel.InitPanel(true, {0});
    // Plain InitPanel drops the online-only rule.
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,Store off] ");
}

TEST_F(DevicePanelTest, TenEventsInOnePassGiveOneBuild)
{
    // No devices: the service itself sends nothing meanwhile, so every event is the test's own.
    DevicePanel panel;
    panel.InitPanel(true, {0, 48});
    QSignalSpy reported(&panel, &DevicePanel::report_event);
    QSignalSpy built(&panel, &DevicePanel::tree_built);

    // Ten events from a notifying thread before the GUI thread gets to them.
    std::thread notifier([&] {
        for (int i = 0; i < 10; ++i)
            panel.Update(CEventBean(0, 7, 0, 0, 0));
    });
    // Joining before any wait makes all ten Update calls land before the GUI thread handles them.
    notifier.join();
    ASSERT_TRUE(WaitUntil([&] { return built.count() >= 1; }));
    DrainEvents();
    // Every event is reported, but only one build follows.
    EXPECT_EQ(reported.count(), 10);
    EXPECT_EQ(built.count(), 1);
    // With no devices, both kinds stay empty.
    EXPECT_EQ(Shown(panel), "IPC[] NVR/DVR[] ");

    // A later event is a later pass: one more build.
    panel.Update(CEventBean(17, 7, 1, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return built.count() >= 2; }));
    DrainEvents();
    EXPECT_EQ(reported.count(), 11);
    EXPECT_EQ(built.count(), 2);
}

TEST_F(DevicePanelTest, ABurstOfServiceChangesCostsFarFewerBuildsThanEvents)
{
    AddThree();
    DevicePanel panel;
    panel.InitPanel(true, {0, 48});
    // What the additions may still have on its way (a device's state event, its relayed copy, the
    // build that copy asks for) takes one pass of the loop each: all served before the burst.
    for (int builds = -1; builds != panel.GetBuildCount();) {
        builds = panel.GetBuildCount();
        DrainEvents();
        // Two drains per round, since each hop needs its own pass; the loop ends when a round adds
        // no build.
        DrainEvents();
    }
    QSignalSpy reported(&panel, &DevicePanel::report_event);
    QSignalSpy built(&panel, &DevicePanel::tree_built);
    for (int i = 0; i < 10; ++i) {
        for (int id : {m_nCam, m_nOff, m_nNvr})
            Touch(id);
    }
    // The wait needs every event reported and at least one build.
    ASSERT_TRUE(WaitUntil([&] { return reported.count() >= 30 && built.count() >= 1; }));
    DrainEvents();
    // The logins are settled, so the burst is all there is: delivered in one pass, built once.
    EXPECT_EQ(built.count(), 1) << reported.count() << " events";
    EXPECT_EQ(Shown(panel), "IPC[Gate cam,Store off] NVR/DVR[Hall recorder] ");
}

TEST_F(DevicePanelTest, AGoneDeviceIsLeftOutAndTheBuildGoesOn)
{
    AddThree();
    DevicePanel panel;
    panel.InitPanel(true, {0});
    panel.SetCheckedIds({Id(m_nCam), Id(m_nOff)});
    std::list<int> gone = {m_nCam};
    const int builds = panel.GetBuildCount();
    ASSERT_EQ(Service()->DevDelElements(gone), 0);
    ASSERT_TRUE(WaitBuilt(panel, builds + 1));
    // The deleted camera's node is gone, and so is its check; the other camera's check survives
    // the build.
    EXPECT_EQ(Shown(panel), "IPC[Store off] ");
    EXPECT_EQ(Checked(panel), QList<unsigned long long>{Id(m_nOff)});
}

TEST_F(DevicePanelTest, SelectFirstItemAndAPanelGoneWithEventsOnTheirWay)
{
    AddThree();
    auto panel = std::make_unique<DevicePanel>();
    panel->SelectFirstItem();
    EXPECT_FALSE(panel->GetTreeView()->currentIndex().isValid()) << "no kind node, nothing current";
    panel->InitPanel(false, {48, 0});
    panel->SelectFirstItem();
    // The first kind row becomes current, which is NVR/DVR because 48 was given first.
    EXPECT_EQ(panel->GetTreeView()->currentIndex(), Find(*panel, QStringLiteral("NVR/DVR")));

    // Events still queued for a panel that goes are dropped with it.
    for (int i = 0; i < 5; ++i)
        panel->Update(CEventBean(0, m_nCam, 0, 0, 0));
    // The panel is destroyed with five updates pending; the drains and the later Touch must run
    // without reaching it. The test has no expectation and passes by running through.
    panel.reset();
    DrainEvents();
    Touch(m_nCam);
    DrainEvents();
}

TEST_F(DevicePanelTest, LooksWithTheShippedStyle)
{
    AddThree();
    UseShippedLook();
    QWidget host;
    host.resize(220, 320);
    // Owned by host through the parent, so it is destroyed with host.
    DevicePanel* panel = new DevicePanel(&host);
    panel->resize(220, 320);
    panel->InitPanel(true, {0, 48, 16});
    panel->SetCheckedIds({Id(m_nCam)});
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    DrainEvents();
    // UseShippedLook applies the shipped style; GrabShipped must return an image of the host.
    EXPECT_FALSE(GrabShipped(&host, QStringLiteral("device_panel")).isNull());
}

}  // namespace
