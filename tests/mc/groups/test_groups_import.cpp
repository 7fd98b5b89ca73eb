// The import of recorder channels into camera groups through the started service: the camera
// import of a caller's list, and the import that follows every channel-list report of a recorder.

#include "mc/device/test_device_recorder_env.h"
#include "test_groups_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The id of the device with that code, -1 when there is none.
int DeviceIdOf(const std::string& code)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(code.c_str());
    return device ? device->GetDevId() : -1;
}

int GroupCount(const std::string& name)
{
    return Scalar("SELECT COUNT(*) FROM tbl_group WHERE fl_group_name='" + name + "'");
}

int BoundDevice(int groupId)
{
    return Scalar("SELECT fl_dev_id FROM tbl_group WHERE fl_group_id=" + std::to_string(groupId));
}

std::string Member(int devId, const std::string& name)
{
    return std::to_string(devId) + ":" + name;
}

// Holds the first member event of one group on the importing thread until every run has
// started (bounded), so that the runs overlap for certain.
class RunGate : public IObserver<CEventBean>
{
public:
    RunGate(int groupId, int runs) : m_nGroupId(groupId), m_nRuns(runs) {}

    void Update(const CEventBean& event) override
    {
        if (event.m_nType != 20 || event.m_llParam2 != m_nGroupId) {
            return;
        }
        std::unique_lock<std::mutex> lock(m_oMutex);
        if (m_bHeld) {
            return;
        }
        m_bHeld = true;
        m_oCondition.wait_for(lock, std::chrono::milliseconds(ScaledBound(5000)),
                              [this] { return m_nStarted >= m_nRuns; });
    }

    void Started()
    {
        {
            std::lock_guard<std::mutex> lock(m_oMutex);
            ++m_nStarted;
        }
        m_oCondition.notify_all();
    }

    bool AllStarted()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_nStarted == m_nRuns;
    }

private:
    const int m_nGroupId;
    const int m_nRuns;
    std::mutex m_oMutex;
    std::condition_variable m_oCondition;
    int m_nStarted = 0;
    bool m_bHeld = false;
};

}  // namespace

// The recorders are rows of the database the service loads at its start; the service logs them in
// and imports each recorder's channels after its channel-list report.
class GroupImportTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_pService = CServiceManager::GetInstance();
    }

    void TearDown() override
    {
        WaitForPool(QThreadPool::globalInstance());
        if (m_bStarted) {
            m_pService->DevDetachEvent(&m_oDevEvents);
        }
        CSession::ClearCurrentUser();
        for (const int id : {21, 22}) {
            m_pService->ErasePendingImport(id);
        }
        StopService();
        RecorderTest::TearDown();
    }

    static void StoreRecorder(int id, int type, const char* address)
    {
        ASSERT_EQ(InsertRow(RecorderRecord(id, type, address)), 0);
    }

    // Starts the service and waits until the channel-list report of every recorder has been
    // imported.
    void Start(std::initializer_list<int> recorders)
    {
        StartService();
        ASSERT_EQ(m_pService->DevAttachEvent(&m_oDevEvents), 0);
        m_bStarted = true;
        for (const int id : recorders) {
            // The service saw the report before this observer: its import is on the pool by then.
            ASSERT_TRUE(WaitUntil([this, id] {
                const std::vector<std::string> reports = m_oDevEvents.OfType(25);
                return std::find(reports.begin(), reports.end(), std::to_string(id) + ":0") != reports.end();
            })) << id;
        }
        WaitForPool(QThreadPool::globalInstance());
    }

    CServiceManager* m_pService = nullptr;
    EventLog m_oDevEvents;
    bool m_bStarted = false;
};

TEST_F(GroupImportTest, CameraListAddsMissingChannelsAndStopsAtAnUnknownRecorder)
{
    // A first-family recorder that is not pending: its own report imports nothing.
    StoreRecorder(21, 0, kRecAddress);
    InsertGroup(5, "Hall");
    Start({21});
    ASSERT_EQ(DeviceIdOf("21#1"), -1);

    // The import page's user holds right 600.
    CUserBean admin;
    admin.m_nLevel = 0;
    CSession::SetCurrentUser(admin);

    // An empty list: the group manager's answer.
    struct {
        int group;
        int result;
    } const empties[] = {{5, 0}, {77, 8}};
    for (const auto& c : empties) {
        std::list<CCameraInfo> none;
        EXPECT_EQ(m_pService->GroupImportCamera(c.group, none), c.result) << c.group;
    }

    // The third entry names no device: 8 before anything is added.
    std::list<CCameraInfo> broken{ImportEntry("21#1", "Front"), ImportEntry("21#2", "Back"),
                                  ImportEntry("999#1", "Ghost"), ImportEntry("21#3", "Side")};
    EXPECT_EQ(m_pService->GroupImportCamera(5, broken), 8);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=21"), 0);
    EXPECT_EQ(DeviceIdOf("21#1"), -1);

    // The first two channels become devices through another group.
    std::list<CCameraInfo> firstTwo{ImportEntry("21#1", "Front"), ImportEntry("21#2", "Back")};
    EXPECT_EQ(m_pService->GroupImportCamera(0, firstTwo), 0);
    const int first = DeviceIdOf("21#1");
    const int second = DeviceIdOf("21#2");
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_EQ(DeviceIdOf("21#3"), -1);
    EXPECT_TRUE(Members(5).empty());
    EXPECT_TRUE(StoredMembers(5).empty());

    // A channel device is stored under its recorder, offline until its own login runs, and named
    // after its recorder (first family).
    const CDeviceBean added = CDevManager::GetDevice(first)->GetDevInfo();
    EXPECT_EQ(added.m_nDevType, 112);
    EXPECT_EQ(added.m_nParentId, 21);
    EXPECT_EQ(added.m_strIp, kRecAddress);
    EXPECT_EQ(added.m_strName, "001_dev21");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=21 AND fl_dev_code='21#1'"), 1);

    // The recorder's own code (given at its login) stands for its lowest sub-device; a found device
    // keeps its name but joins under the entry's text; a non-recorder's code and a channel the
    // recorder lacks add nothing.
    const std::string recorderCode = CDevManager::GetDevice(21)->GetDevCode();
    ASSERT_EQ(DeviceIdOf(recorderCode), 21);
    std::list<CCameraInfo> cameras{
        ImportEntry(recorderCode, "Recorder"), ImportEntry("21#2", "Back"), ImportEntry("21#3", "Side"),
        ImportEntry(std::to_string(first) + "#1", "Not a recorder"), ImportEntry("21#9", "None")};
    EXPECT_EQ(m_pService->GroupImportCamera(5, cameras), 0);
    const int third = DeviceIdOf("21#3");
    ASSERT_NE(third, -1);
    EXPECT_EQ(Members(5), (std::vector<std::string>{Member(first, "Recorder"), Member(second, "Back"),
                                                    Member(third, "003_dev21")}));
    EXPECT_EQ(StoredMembers(5), (std::vector<int>{first, second, third}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=21"), 3);
}

TEST_F(GroupImportTest, FirstFamilyIsImportedOnlyWhilePending)
{
    // 21 was not just added; 22 was, without a chosen group, and a group was bound to it before.
    StoreRecorder(21, 0, kRecAddress);
    StoreRecorder(22, 0, kBareAddress);
    InsertGroup(6, "Old", 22);
    m_pService->SetPendingImport(22, -1);
    Start({21, 22});

    EXPECT_EQ(DeviceIdOf("21#1"), -1);
    const int channel = DeviceIdOf("22#1");
    ASSERT_NE(channel, -1);
    EXPECT_EQ(Members(0), (std::vector<std::string>{Member(channel, "001_dev22")}));
    EXPECT_EQ(StoredMembers(0), (std::vector<int>{channel}));
    EXPECT_EQ(BoundDevice(6), -1);
    EXPECT_TRUE(Members(6).empty());

    // The entry was taken: the next report of the recorder changes nothing.
    EXPECT_EQ(ImportGroupCameraEntry(new CEventBean(25, 22, 0, -1, -1)), 0U);
    EXPECT_EQ(Members(0).size(), 1U);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=22"), 1);
}

TEST_F(GroupImportTest, SecondFamilyGoesToTheChosenGroupThenToItsOwn)
{
    // 21 is not pending and a group already carries its name; 22 was added into "Hall".
    StoreRecorder(21, 48, kRecAddress);
    StoreRecorder(22, 48, kBareAddress);
    InsertGroup(5, "Hall");
    InsertGroup(7, "dev21");
    m_pService->SetPendingImport(22, 5);
    Start({21, 22});

    // The group of the recorder's name is taken over and bound; every channel joins it.
    EXPECT_EQ(GroupCount("dev21"), 1);
    EXPECT_EQ(BoundDevice(7), 21);
    std::vector<std::string> expected;
    for (int channel = 1; channel <= 4; ++channel) {
        const std::string code = "21#" + std::to_string(channel);
        const int id = DeviceIdOf(code);
        ASSERT_NE(id, -1) << code;
        EXPECT_EQ(CDevManager::GetDevice(id)->GetDevType(), 49);
        expected.push_back(
            Member(id, "00" + std::to_string(channel) + "_127.0.0.61_Camera 0" + std::to_string(channel)));
    }
    EXPECT_EQ(Members(7), expected);

    const int bare = DeviceIdOf("22#1");
    ASSERT_NE(bare, -1);
    // The new device is named by the device table's channel rule; as a member it keeps the text
    // it was imported under.
    const std::string bareName = "001_127.0.0.62_Camera 01";
    EXPECT_EQ(CDevManager::GetDevice(bare)->GetName(), bareName);
    EXPECT_EQ(Members(5), (std::vector<std::string>{Member(bare, bareName)}));
    EXPECT_EQ(GroupCount("dev22"), 0);

    // The next report: no longer pending and bound to no group, so a group of its own is made.
    EXPECT_EQ(ImportGroupCameraEntry(nullptr), 2U);
    EXPECT_EQ(ImportGroupCameraEntry(new CEventBean(25, 22, 0, -1, -1)), 0U);
    ASSERT_EQ(GroupCount("dev22"), 1);
    const int own = Scalar("SELECT fl_group_id FROM tbl_group WHERE fl_group_name='dev22'");
    EXPECT_EQ(BoundDevice(own), 22);
    // Found as a device already: it joins under the text of this import.
    EXPECT_EQ(Members(own), (std::vector<std::string>{Member(bare, "127.0.0.62_Camera 01")}));
    EXPECT_EQ(Members(5), (std::vector<std::string>{Member(bare, bareName)}));

    // And later reports use that bound group: nothing new.
    EXPECT_EQ(ImportGroupCameraEntry(new CEventBean(25, 22, 0, -1, -1)), 0U);
    EXPECT_EQ(GroupCount("dev22"), 1);
    EXPECT_EQ(Members(own).size(), 1U);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=22"), 1);
}

TEST_F(GroupImportTest, OverlappingReportsOfOneRecorderTakeThePendingEntryOnce)
{
    StoreRecorder(21, 48, kRecAddress);
    InsertGroup(5, "Hall");
    InsertGroup(8, "Chosen");
    m_pService->SetPendingImport(21, 5);
    Start({21});
    ASSERT_EQ(Members(5).size(), 4U);
    ASSERT_EQ(GroupCount("dev21"), 0);

    // Chosen again, then several reports at once, the first import held until all have started:
    // one run takes the entry, the runs after it find the recorder without a group and make its
    // own group once.
    constexpr int kRuns = 6;
    RunGate gate(8, kRuns);
    ASSERT_EQ(m_pService->GroupAttachEvent(&gate), 0);
    m_pService->SetPendingImport(21, 8);
    for (int i = 0; i < kRuns; ++i) {
        QtConcurrent::run(QThreadPool::globalInstance(), [&gate] {
            gate.Started();
            ImportGroupCameraEntry(new CEventBean(25, 21, 0, -1, -1));
        });
    }
    WaitForPool(QThreadPool::globalInstance());
    EXPECT_EQ(m_pService->GroupDetachEvent(&gate), 0);
    EXPECT_TRUE(gate.AllStarted());

    EXPECT_EQ(Members(8).size(), 4U);
    ASSERT_EQ(GroupCount("dev21"), 1);
    const int own = Scalar("SELECT fl_group_id FROM tbl_group WHERE fl_group_name='dev21'");
    EXPECT_EQ(BoundDevice(own), 21);
    EXPECT_EQ(Members(own).size(), 4U);
    EXPECT_EQ(Members(5).size(), 4U);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_pid=21"), 4);
}
