// Device events on the manager's thread (channel counting, the kind a device learned, the
// records events point to), device clocks, storage lookups and the facade's relay of the events.

#include "test_device_recorder_env.h"

#include "api/api_service.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/users/mc_sysconfig.h"

#include <QList>

#include <thread>

namespace {

// A parent id no device has: the device's login thread ends before any login.
constexpr int kNoParent = 999999;

// Keeps copies of the records events 9 and 10 point to, taken during the notification.
class LinkageLog : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean& event) override
    {
        if (event.m_nType == 9) {
            m_oViews = *reinterpret_cast<const QList<CLinkLiveViewBean>*>(static_cast<quintptr>(event.m_llParam1));
            m_oTrap = *reinterpret_cast<const CAlarmTrapBean*>(static_cast<quintptr>(event.m_llObjectId));
        } else if (event.m_nType == 10) {
            m_oTrap = *reinterpret_cast<const CAlarmTrapBean*>(static_cast<quintptr>(event.m_llParam1));
        } else {
            return;
        }
        m_oTypes.push_back(event.m_nType);
    }
    std::vector<int> m_oTypes;
    QList<CLinkLiveViewBean> m_oViews;
    CAlarmTrapBean m_oTrap;
};

long long Address(const void* pointer)
{
    return static_cast<long long>(reinterpret_cast<quintptr>(pointer));
}

}  // namespace

class DeviceEventsTest : public RecorderTest
{
protected:
    // The registered recorder 1, with its channel counting to be run again by hand.
    CRefAutoPtr<CDevice> FreshRecorder()
    {
        DrainEvents();
        CRefAutoPtr<CDevice> recorder = CDevManager::GetDevice(1);
        recorder->m_nChannelCounted = 0;
        recorder->m_nChannelResync = 1;
        const int counted = CDevManager::m_lDevCount;
        Manager().ChangeDevChannelNum(-counted, 48);
        return recorder;
    }
};

TEST_F(DeviceEventsTest, ChannelListCountsChannelsOncePerLogin)
{
    EventLog log;
    Manager().AttachEvent(&log);
    RegisteredRecorder(1);
    // The login's channel report: four channels counted, passed on once.
    ASSERT_TRUE(WaitUntil([&] { return log.OfType(25).size() == 1; }));
    EXPECT_EQ(CDevManager::m_lDevCount, 4);
    EXPECT_EQ(CDevManager::GetDevice(1)->m_nCountedChannels, 4);
    Manager().OnEvent(CEventBean(25, 1, 0, -1, -1));
    EXPECT_EQ(log.OfType(25).size(), 1u);
    EXPECT_EQ(CDevManager::m_lDevCount, 4);

    const struct {
        int counted;
        int after;
        int state;
        size_t notified;
    } cases[] = {{248, 252, 0, 1}, {252, 256, 0, 1}, {253, 253, DEV_STATE_NO_CHANNELS, 1}, {257, 257, 16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        CRefAutoPtr<CDevice> recorder = FreshRecorder();
        recorder->SetState(0);
        Manager().ChangeDevChannelNum(c.counted, 48);
        const size_t before = log.OfType(25).size();
        Manager().OnEvent(CEventBean(25, 1, 0, -1, -1));
        EXPECT_EQ(CDevManager::m_lDevCount, c.after);
        EXPECT_EQ(recorder->GetState(), c.state);
        EXPECT_EQ(recorder->m_nChannelCounted, c.state == 0 ? 1 : 0);
        EXPECT_EQ(log.OfType(25).size() - before, c.notified);
    }
}

TEST_F(DeviceEventsTest, DeviceThatLearnedItsKindIsReplacedWithoutWaiting)
{
    EventLog log;
    Manager().AttachEvent(&log);
    // A stored device of unknown kind at the address of a recorder.
    CDeviceBean unknown = MakeDevice(3, -1, kRecAddress, -1, kRecPort);
    unknown.m_strPswd = kRecPassword;
    ASSERT_EQ(InsertRow(unknown), 0);
    m_pManager.reset();
    Manager().AttachEvent(&log);
    ASSERT_TRUE(WaitUntil([] { return dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(3).Get()) != nullptr; }));
    EXPECT_EQ(QueryText("SELECT fl_dev_type FROM tbl_device WHERE fl_dev_id=3"), "48");
    // The replacement took the login over and went on to log in with its own thread.
    ASSERT_TRUE(WaitUntil([] { return CDevManager::GetDevice(3)->GetState() == 0; }));
    EXPECT_EQ(Logins("nvr"), 1);
    EXPECT_TRUE(log.OfType(32).empty());

    // Nothing to replace, or no kind to replace with: the registry stays as it is.
    Manager().OnEvent(CEventBean(32, 4242, 0, -1, -1));
    CDeviceBean odd = MakeDevice(5, -1, kDevAbsentAddress, kNoParent);
    ASSERT_EQ(Manager().AddMemElement(odd), 0);
    CDevManager::GetDevice(5)->GetKeepAliveThread().wait();
    Manager().OnEvent(CEventBean(32, 5, 0, -1, -1));
    EXPECT_NE(dynamic_cast<CUnknowDevice*>(CDevManager::GetDevice(5).Get()), nullptr);
}

TEST_F(DeviceEventsTest, LinkageRecordsTravelAsCopiesAndBrokenOnesAreDropped)
{
    LinkageLog log;
    Manager().AttachEvent(&log);
    CDeviceBean record = MakeDevice(7, -1, kDevAbsentAddress, kNoParent);
    ASSERT_EQ(Manager().AddMemElement(record), 0);
    CSubject<CEventBean>& subject = CDevManager::GetDevice(7)->GetEventSubject();
    {
        QList<CLinkLiveViewBean> views;
        CLinkLiveViewBean view;
        view.m_nGroupId = 2;
        view.m_nDevId = 7;
        view.m_nLiveWnd = 30;
        views.append(view);
        CAlarmTrapBean trap;
        trap.m_nDevId = 7;
        trap.m_strSource = "Gate";
        subject.Notify(CEventBean(9, Address(&trap), Address(&views), -1, -1));
        subject.Notify(CEventBean(10, 7, Address(&trap), -1, -1));
        subject.Notify(CEventBean(9, Address(&trap), 0, -1, -1));
        subject.Notify(CEventBean(9, 0, Address(&views), -1, -1));
        subject.Notify(CEventBean(10, 7, 0, -1, -1));
    }  // the producer's records are gone before the manager's thread sees the events
    DrainEvents();
    EXPECT_EQ(log.m_oTypes, (std::vector<int>{9, 10}));
    ASSERT_EQ(log.m_oViews.size(), 1);
    EXPECT_EQ(log.m_oViews.front().m_nLiveWnd, 30);
    EXPECT_EQ(log.m_oTrap.m_strSource, "Gate");
    Manager().DetachEvent(&log);
}

TEST_F(DeviceEventsTest, SubDeviceListsHoldTheirDevices)
{
    RegisteredRecorder(1);
    RegisterCamera(2, 1, 1);
    RegisterCamera(3, 1, 2);
    std::list<CRefAutoPtr<CDevice>> devices;
    Manager().GetSubDevList(1, devices);
    ASSERT_EQ(devices.size(), 2u);
    std::list<CDeviceBean> records;
    Manager().GetSubDevList(1, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().m_strDevCode, "1#2");
    Manager().GetSubDevList(-1, records);
    EXPECT_TRUE(records.empty());
    // A channel taken out meanwhile stays usable through the list.
    ASSERT_EQ(Manager().TakeOutDevice(2), 0);
    EXPECT_EQ(devices.front()->GetDevId(), 2);
    EXPECT_EQ(Manager().UpdateDevType(3, 112), 0);
    EXPECT_EQ(QueryText("SELECT COUNT(*) FROM tbl_device"), "0");
}

TEST_F(DeviceEventsTest, ClocksOfOneDeviceAndOfEveryRecorder)
{
    RegisteredRecorder(1);
    RegisterCamera(2, 1, 1);
    const long long writes = VSIM_GetCallCount("SetSystemTimeCfg");
    EXPECT_EQ(Manager().SyncTime(99), 8);
    EXPECT_EQ(Manager().SyncTime(1), 0);
    EXPECT_GT(VSIM_GetCallCount("SetSystemTimeCfg"), writes);

    // A camera kind or a cloud recorder is not set; a type 49 camera sets its recorder's clock.
    CDeviceBean quiet = MakeDevice(5, 113, kDevAbsentAddress, kNoParent);
    ASSERT_EQ(Manager().AddMemElement(quiet), 0);
    CDevManager::GetDevice(5)->GetKeepAliveThread().wait();
    const long long before = VSIM_GetCallCount("SetSystemTimeCfg");
    EXPECT_EQ(Manager().SyncTime(5), 0);
    EXPECT_EQ(VSIM_GetCallCount("SetSystemTimeCfg"), before);
    EXPECT_EQ(Manager().SyncTime(2), 0);

    const long long periodic = VSIM_GetCallCount("SetSystemTimeCfg");
    Manager().SyncDeviceTime();
    EXPECT_GT(VSIM_GetCallCount("SetSystemTimeCfg"), periodic);

    // A recorder, or the recorder of a channel, that refuses its clock is a failure, not a success.
    VSIM_Fault refuse{};
    refuse.pszFunction = "SetSystemTimeCfg";
    refuse.nError = 1;
    refuse.nCount = -1;
    ASSERT_EQ(VSIM_AddFault(&refuse), 1);
    EXPECT_NE(Manager().SyncTime(1), 0);
    EXPECT_NE(Manager().SyncTime(2), 0);
    VSIM_ClearFaults();
}

TEST_F(DeviceEventsTest, StorageOfAChannelIsItsRecorder)
{
    RegisteredRecorder(1);
    RegisterCamera(2, 1, 1);
    CDeviceBean alone = MakeDevice(3, 49, kDevAbsentAddress, -1);
    ASSERT_EQ(Manager().AddMemElement(alone), 0);
    CDeviceBean storage = MakeDevice(4, 16, kDevAbsentAddress, kNoParent);
    ASSERT_EQ(Manager().AddMemElement(storage), 0);
    CDevManager::GetDevice(4)->GetKeepAliveThread().wait();

    CStoreSrcBean source;
    int storageId = -1;
    EXPECT_EQ(Manager().QueryStorageResource(2, &storageId, source), 0);
    EXPECT_EQ(storageId, 1);
    storageId = -1;
    EXPECT_EQ(Manager().QueryStorageResource(3, &storageId, source), 0);
    EXPECT_EQ(storageId, -1);
    EXPECT_EQ(Manager().QueryStorageResource(99, &storageId, source), 8);
}

TEST(DeviceToStringTest, OneLineWithScrambledPassword)
{
    CDeviceBean record;
    record.m_strName = "Gate";
    record.m_strIp = "10.0.0.5";
    record.m_strUser = "ops";
    record.m_strPswd = "pw";
    std::string scrambled;
    ASSERT_EQ(CCommonUtil::Encrypt("pw", scrambled), 0);
    EXPECT_EQ(CDevManager::DeviceToString(record), "Gate,10.0.0.5,,ops,#" + scrambled + ",");
}

// The facade follows the registry it creates at start-up.
class DeviceRelayTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        // A stored recorder, loaded and logged in by the registry of the start-up.
        ASSERT_EQ(InsertRow(RecorderRecord(1)), 0);
        StartService();
    }

    void TearDown() override
    {
        StopService();
        RecorderTest::TearDown();
    }
};

TEST_F(DeviceRelayTest, DeviceEventsReachTheProgramInOrderButChannelListsDoNot)
{
    CServiceManager* service = CServiceManager::GetInstance();
    EventLog log;
    EXPECT_EQ(service->AttachServiceEvent(&log), 0);
    EXPECT_EQ(service->AttachServiceEvent(&log), 7);
    EXPECT_EQ(service->AttachServiceEvent(nullptr), 2);
    EventLog devices;
    ASSERT_EQ(service->DevAttachEvent(&devices), 0);

    ASSERT_TRUE(WaitUntil([&] { return !devices.OfType(25).empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !log.OfType(0).empty(); }));
    EXPECT_EQ(log.OfType(0).front(), "1:0");
    EXPECT_TRUE(log.OfType(25).empty());

    // State changes notified on a worker come out on the main thread in the order they happened.
    CRefAutoPtr<CDevice> recorder = CDevManager::GetDevice(1);
    ASSERT_TRUE(recorder);
    const std::vector<std::string> sent{"1:7001", "1:7002", "1:7003", "1:7004", "1:7005"};
    const auto received = [&log] {
        std::vector<std::string> out;
        for (const std::string& text : log.OfType(0)) {
            if (text.compare(0, 4, "1:70") == 0) {
                out.push_back(text);
            }
        }
        return out;
    };
    // A standard thread: its start and join order the worker's use of the device for the race
    // checker, which cannot see a hand-over through Qt's pool.
    std::thread worker([device = recorder.Get()] {
        for (int state = 7001; state <= 7005; ++state) {
            device->GetEventSubject().Notify(CEventBean(0, 1, state, -1, -1));
        }
    });
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return received().size() == sent.size(); }));
    EXPECT_EQ(received(), sent);

    // The maintenance operations answer at once (for a user who holds their rights).
    CUserBean administrator;
    administrator.m_nUserId = 1;
    administrator.m_strName = "admin";
    administrator.m_nLevel = 0;
    CSession::SetCurrentUser(administrator);
    EXPECT_EQ(service->DevSyncTime(12345), 8);
    EXPECT_EQ(service->DevSyncNtpTime({1}, 1, "not an address"), 2);
    EXPECT_EQ(service->DevSyncZoneTime({1}, 0, 0), 1);
    EXPECT_EQ(service->DevExportDiagnose({}, AppPath("diag").toUtf8().constData()), 0);
    CSession::ClearCurrentUser();
    int storage = -1;
    CStoreSrcBean source;
    EXPECT_EQ(service->CameraQueryStorageResource(12345, storage, source), 8);
    CDeviceBean found;
    found.m_strIp = kRecAddress;
    EXPECT_EQ(service->DevCheckExist(found), 7);
    found.m_strIp = "127.0.0.250";
    EXPECT_EQ(service->DevCheckExist(found), 0);

    recorder = CRefAutoPtr<CDevice>();
    EXPECT_EQ(service->DetachServiceEvent(&log), 0);
    EXPECT_EQ(service->DetachServiceEvent(&log), 8);
    service->DevDetachEvent(&devices);
}
