// The device registry: loading, the factory, lookups, taking devices out, several threads, and the
// facade's hold on it.

#include "test_device_manager_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/cloud/mc_nimbradevice.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "records/api_data_user.h"
#include "support/vym_service_env.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// A parent id no device has: a device that names it ends its login thread before any login, so
// its type and state stay as the test sets them.
constexpr int kNoParent = 999999;

CDeviceBean Quiet(int id, int type, const std::string& code = std::string(), int parent = kNoParent)
{
    CDeviceBean record = MakeDevice(id, type, kDevAbsentAddress, parent);
    record.m_strDevCode = code;
    return record;
}

std::list<int> Ids(std::initializer_list<int> ids)
{
    return std::list<int>(ids);
}

// The device of the id is a recorder object holding a login (the kind an unknown device learns).
bool LoggedInRecorder(int id)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    return dynamic_cast<CVodrelDevice*>(device.Get()) != nullptr && device->GetLoginHandle() != nullptr;
}

int IdOf(const CRefAutoPtr<CDevice>& device)
{
    return device ? device->GetDevId() : -1;
}

CUserBean Administrator()
{
    CUserBean administrator;
    administrator.m_nUserId = 1;
    administrator.m_strName = "admin";
    administrator.m_nLevel = 0;
    return administrator;
}

}  // namespace

class DeviceRegistryTest : public DeviceTest
{
protected:
    // Registers a device and waits until its login thread has ended.
    void AddQuiet(CDeviceBean record)
    {
        ASSERT_EQ(Manager().AddMemElement(record), 0);
        CDevManager::GetDevice(record.m_nDevId)->GetKeepAliveThread().wait();
    }
};

TEST_F(DeviceRegistryTest, LoadsStoredDevicesButNotChannelRows)
{
    const CDeviceBean rows[] = {Quiet(1, -1), Quiet(2, 33, "1#1", 1), Quiet(3, 33, "1#2", 1),
                                Quiet(4, 5),  Quiet(5, 48),           Quiet(6, 49, "5#1", 5)};
    for (const CDeviceBean& row : rows) {
        ASSERT_EQ(InsertRow(row), 0);
    }
    std::list<int> ids{42};
    CDevManager::GetDevIdList(-1, ids);
    EXPECT_TRUE(ids.empty());

    Manager();
    CDevManager::GetDevIdList(-1, ids);
    // Channel rows never become objects of their own; a recorder and its camera do.
    EXPECT_EQ(ids, Ids({1, 4, 5, 6}));
    EXPECT_NE(dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(5).Get()), nullptr);
    EXPECT_NE(dynamic_cast<CVodrelCamera*>(CDevManager::GetDevice(6).Get()), nullptr);
    EXPECT_NE(dynamic_cast<CUnknowDevice*>(CDevManager::GetDevice(4).Get()), nullptr);
    EXPECT_EQ(CDevManager::GetDevice(4)->GetName(), "dev4");
}

TEST_F(DeviceRegistryTest, QueryElementReadsRowsAndFiltersOnlyTheDeviceTable)
{
    CDeviceBean full = Quiet(4, -1, "4#0");
    full.m_nPort = 554;
    full.m_strName = "Gate";
    const CDeviceBean rows[] = {Quiet(1, 0), Quiet(2, 32), Quiet(3, 49), full, Quiet(5, 48)};
    for (CDeviceBean row : rows) {
        if (row.m_nDevId != 4) {
            row.m_nPort = 0;
        }
        ASSERT_EQ(InsertRow(row), 0);
    }
    std::list<CDeviceBean> result;
    ASSERT_EQ(Manager().QueryElement(nullptr, &result), 0);
    std::vector<int> ports;
    for (const CDeviceBean& row : result) {
        ports.push_back(row.m_nPort);
    }
    // Encoding devices stored without a port are reached on 80; a camera keeps 0.
    EXPECT_EQ(ports, (std::vector<int>{80, 80, 0, 554, 80}));
    const CDeviceBean& read = *std::next(result.begin(), 3);
    EXPECT_EQ(read.m_nDevId, 4);
    EXPECT_EQ(read.m_nParentId, kNoParent);
    EXPECT_EQ(read.m_nDevType, -1);
    EXPECT_EQ(read.m_strName, "Gate");
    EXPECT_EQ(read.m_strIp, kDevAbsentAddress);
    EXPECT_EQ(read.m_strDevCode, "4#0");
    EXPECT_EQ(read.m_strUser, kDevUser);
    EXPECT_EQ(read.m_strPswd, kDevPassword);

    EXPECT_EQ(Manager().QueryElement("", &result), 0);
    EXPECT_EQ(result.size(), 5U);
    EXPECT_EQ(Manager().QueryElement(nullptr, nullptr), 0);
    ASSERT_EQ(Manager().QueryElement("fl_dev_type=49", &result), 0);
    ASSERT_EQ(result.size(), 1U);
    EXPECT_EQ(result.front().m_nDevId, 3);

    // A condition may read the device table only, and only read it.
    const char* refused[] = {"fl_dev_id IN (SELECT fl_user_id FROM tbl_user)", "fl_dev_id=1; DELETE FROM tbl_device",
                             "fl_dev_id=("};
    for (const char* where : refused) {
        EXPECT_EQ(Manager().QueryElement(where, &result), 1001) << where;
        EXPECT_TRUE(result.empty()) << where;
    }
    ASSERT_EQ(Manager().QueryElement(nullptr, &result), 0);
    EXPECT_EQ(result.size(), 5U);
}

TEST_F(DeviceRegistryTest, FactoryCreatesOnlyTheKindsItHolds)
{
    enum Kind { None, Unknown, Recorder, Camera, Cloud };
    const struct {
        int type;
        Kind kind;
    } cases[] = {{-1, Unknown}, {5, Unknown},  {16, Unknown},  {32, Unknown},  {33, Unknown},  {64, Unknown},
                 {80, Unknown}, {0, Recorder}, {48, Recorder}, {97, Recorder}, {98, Recorder}, {49, Camera},
                 {99, Camera},  {112, Camera}, {113, Camera},  {96, Cloud}};
    int id = 100;
    for (const auto& c : cases) {
        CDeviceBean record = Quiet(++id, c.type);
        EXPECT_EQ(Manager().AddMemElement(record), c.kind == None ? 4 : 0) << c.type;
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        ASSERT_EQ(device ? 1 : 0, c.kind == None ? 0 : 1) << c.type;
        if (!device) {
            continue;
        }
        device->GetKeepAliveThread().wait();
        const Kind made = dynamic_cast<CNimbraDevice*>(device.Get()) != nullptr   ? Cloud
                          : dynamic_cast<CUnknowDevice*>(device.Get()) != nullptr ? Unknown
                          : dynamic_cast<CVodrelDevice*>(device.Get()) != nullptr ? Recorder
                          : dynamic_cast<CVodrelCamera*>(device.Get()) != nullptr ? Camera
                                                                                  : None;
        EXPECT_EQ(made, c.kind) << c.type;
    }

    // One id, one object: the second registration changes nothing. (Logged in, the device of
    // unknown kind is replaced by one of the kind it learned.)
    CDeviceBean first = MakeDevice(7, -1, kDevIpcAddress);
    ASSERT_EQ(Manager().AddMemElement(first), 0);
    ASSERT_TRUE(WaitUntil([] { return LoggedInRecorder(7); }));
    const CRefAutoPtr<CDevice> registered = CDevManager::GetDevice(7);
    CDeviceBean second = MakeDevice(7, -1, kDevPtzAddress);
    EXPECT_EQ(Manager().AddMemElement(second), 7);
    EXPECT_EQ(CDevManager::GetDevice(7).Get(), registered.Get());
    EXPECT_EQ(registered->GetIp(), kDevIpcAddress);
    EXPECT_EQ(VSIM_GetDeviceLogins("ptz1"), 0);
}

TEST_F(DeviceRegistryTest, LookupsByCodeNumberAndRegistration)
{
    AddQuiet(Quiet(10, 33, "12#30"));
    AddQuiet(Quiet(11, -1, "12#3"));
    AddQuiet(Quiet(12, -1, "12#30"));
    CDeviceBean coded = Quiet(13, -1, "7#123456789012");
    coded.m_strIp = "127.0.0.77";
    coded.m_llRunValue = 99;
    coded.m_strRegCode = "RC-13";
    AddQuiet(coded);
    CDeviceBean lettered = Quiet(14, -1, "5#abc");
    lettered.m_strIp = "127.0.0.88";
    AddQuiet(lettered);

    // A channel row matches every code its own code begins with; other devices match exactly.
    EXPECT_EQ(IdOf(CDevManager::GetDevice("12#3")), 10);
    EXPECT_EQ(IdOf(CDevManager::GetDevice("12#30")), 10);
    ASSERT_EQ(Manager().TakeOutDevice(10), 0);
    EXPECT_EQ(IdOf(CDevManager::GetDevice("12#3")), 11);
    EXPECT_EQ(IdOf(CDevManager::GetDevice("12#30")), 12);
    EXPECT_EQ(IdOf(CDevManager::GetDevice("12#")), -1);
    EXPECT_EQ(IdOf(CDevManager::GetDevice(static_cast<const char*>(nullptr))), -1);
    EXPECT_EQ(IdOf(CDevManager::GetDevice("")), -1);

    EXPECT_EQ(IdOf(CDevManager::GetDevice(99ULL)), 13);
    EXPECT_EQ(IdOf(CDevManager::GetDevice(98ULL)), -1);
    EXPECT_EQ(IdOf(CDevManager::GetDevice(0ULL)), -1);
    EXPECT_EQ(IdOf(CDevManager::GetDevice(std::string("RC-13"))), 13);
    EXPECT_EQ(IdOf(CDevManager::GetDevice(std::string())), -1);
    int block = 0;
    EXPECT_EQ(IdOf(CDevManager::GetDevice(static_cast<void*>(&block))), -1);  // unknown kinds claim no report
    EXPECT_EQ(IdOf(CDevManager::GetDevice(static_cast<void*>(nullptr))), -1);

    const struct {
        const char* address;
        int result;
        unsigned long long mac;
    } macs[] = {{"127.0.0.7", 0, 123456789012ULL}, {"127.0.0.88", 0, 0}, {"127.0.0.5", 8, 77}, {"", 2, 77}};
    for (const auto& m : macs) {
        unsigned long long mac = 77;
        EXPECT_EQ(CDevManager::GetDeviceMacAddrByIP(m.address, mac), m.result) << m.address;
        EXPECT_EQ(mac, m.mac) << m.address;
    }
    unsigned long long mac = 77;
    EXPECT_EQ(CDevManager::GetDeviceMacAddrByIP(nullptr, mac), 2);
}

TEST_F(DeviceRegistryTest, IdListsFollowTypeCodes)
{
    const std::pair<int, int> devices[] = {{1, -1}, {2, 32}, {3, 16}, {4, 64}, {5, 80}, {6, 33}, {7, 5}};
    for (const auto& d : devices) {
        AddQuiet(Quiet(d.first, d.second));
    }
    AddQuiet(Quiet(20, -1, "1#1", 1));
    AddQuiet(Quiet(21, -1, "1#2", 1));

    std::list<int> ids{42};
    CDevManager::GetDevIdList(-1, ids);
    EXPECT_EQ(ids, Ids({1, 2, 3, 4, 5, 6, 7, 20, 21}));
    CDevManager::GetDevIdList(32, ids);
    EXPECT_EQ(ids, Ids({2}));
    const struct {
        void (*list)(std::list<int>&);
        std::list<int> expected;
    } lists[] = {{&CDevManager::GetEncodingDeviceList, Ids({1, 2, 20, 21})},
                 {&CDevManager::GetCameraDeviceList, Ids({6})},
                 {&CDevManager::GetStorageDeviceList, Ids({3})},
                 {&CDevManager::GetSmsDeviceList, Ids({4})},
                 {&CDevManager::GetDcDeviceList, Ids({5})}};
    for (const auto& l : lists) {
        ids = {42};
        l.list(ids);
        EXPECT_EQ(ids, l.expected);
    }
    ids = {42};
    Manager().GetNimbraDeviceList(ids);
    EXPECT_TRUE(ids.empty());
    std::list<CDeviceBean> first{CDeviceBean()};
    std::list<CDeviceBean> second{CDeviceBean()};
    Manager().GetNimbraDeviceList(first, second);
    EXPECT_TRUE(first.empty() && second.empty());

    Manager().GetSubDevList(1, ids);
    EXPECT_EQ(ids, Ids({20, 21}));
    Manager().GetSubDevList(2, ids);
    EXPECT_TRUE(ids.empty());
    ids = {42};
    Manager().GetSubDevList(-1, ids);
    EXPECT_TRUE(ids.empty());

    CSoftwareParam param;
    param.m_nMaxDirectChannels = 0;
    param.m_nMaxCloudChannels = 0;
    Manager().GetSoftwareParam(param);
    EXPECT_EQ(param.m_nMaxDirectChannels, 256);
    EXPECT_EQ(param.m_nMaxCloudChannels, 128);
}

TEST_F(DeviceRegistryTest, DeviceAndCameraMapListsEveryEncoderAndTheChannelsOfOnlineRecorders)
{
    AddQuiet(Quiet(1, 32));
    AddQuiet(Quiet(2, 32));
    AddQuiet(Quiet(3, -1));
    AddQuiet(Quiet(4, -1));
    AddQuiet(Quiet(20, -1, "2#1", 2));
    CDevManager::GetDevice(1)->SetState(2005);
    CDevManager::GetDevice(2)->SetState(2014);

    std::map<int, std::list<CCameraInfo>> map;
    CCameraInfo kept;
    kept.m_strCode = "kept";
    map[4].push_back(kept);
    Manager().GetAllDevAndCameraMap(map);
    // The offline recorder gets an empty entry; a channel that is no camera is left out; an entry the
    // caller had stays as it was.
    ASSERT_EQ(map.size(), 5U);
    ASSERT_EQ(map.count(1), 1U);
    EXPECT_TRUE(map.at(1).empty());
    EXPECT_TRUE(map.at(2).empty());
    EXPECT_TRUE(map.at(3).empty());
    ASSERT_EQ(map.at(4).size(), 1U);
    EXPECT_EQ(map.at(4).front().m_strCode, "kept");
    EXPECT_TRUE(map.at(20).empty());
}

TEST_F(DeviceRegistryTest, TakeOutKeepsAHeldDeviceUntilItsLastReference)
{
    CDeviceBean online = MakeDevice(1, -1, kDevIpcAddress);
    ASSERT_EQ(Manager().AddMemElement(online), 0);
    AddQuiet(Quiet(2, -1));
    AddQuiet(Quiet(3, -1));
    {
        ASSERT_TRUE(WaitUntil([] { return LoggedInRecorder(1); }));
        const CRefAutoPtr<CDevice> held = CDevManager::GetDevice(1);
        EXPECT_EQ(Manager().TakeOutDevice(1), 0);
        EXPECT_EQ(Manager().TakeOutDevice(1), 8);
        EXPECT_FALSE(CDevManager::GetDevice(1));
        // Taken out: marked as going away and logged out at once.
        EXPECT_EQ(held->IsDestroying(), 1);
        EXPECT_EQ(held->GetLoginHandle(), nullptr);
        EXPECT_EQ(VSIM_GetDeviceLogins("ipc1"), 0);

        DrainEvents();
        WaitForPool(QThreadPool::globalInstance());
        EXPECT_EQ(Manager().CollectorPending(), 1);
        EXPECT_EQ(held->GetDevId(), 1);
    }
    // The next hand-over finds both without holders.
    EXPECT_EQ(Manager().TakeOutDevice(2), 0);
    DrainEvents();
    WaitForPool(QThreadPool::globalInstance());
    EXPECT_EQ(Manager().CollectorPending(), 0);

    // A replacement takes the id over in the same step.
    auto* replacement = new CUnknowDevice();
    replacement->SetDevInfo(Quiet(3, 5));
    EXPECT_EQ(Manager().TakeOutDevice(3, replacement), 0);
    EXPECT_EQ(CDevManager::GetDevice(3).Get(), replacement);
    auto spare = std::make_unique<CUnknowDevice>();
    EXPECT_EQ(Manager().TakeOutDevice(4, spare.get()), 8);
}

TEST_F(DeviceRegistryTest, LookupsAndRemovalsFromSeveralThreads)
{
    for (int id = 100; id < 140; ++id) {
        AddQuiet(Quiet(id, -1, "c" + std::to_string(id)));
    }
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<long long> found{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                for (int id = 100; id < 140; ++id) {
                    const CRefAutoPtr<CDevice> byId = CDevManager::GetDevice(id);
                    const CRefAutoPtr<CDevice> byCode = CDevManager::GetDevice(("c" + std::to_string(id)).c_str());
                    if ((byId && byId->GetDevId() != id) ||
                        (byCode && byCode->GetDevCode() != "c" + std::to_string(id))) {
                        ++wrong;
                    }
                    found += byId ? 1 : 0;
                }
                std::list<int> ids;
                CDevManager::GetDevIdList(-1, ids);
                if (!std::is_sorted(ids.begin(), ids.end())) {
                    ++wrong;
                }
            }
        });
    }
    std::thread changer([&] {
        for (int id = 100; id < 140; id += 2) {
            if (Manager().TakeOutDevice(id) != 0) {
                ++wrong;
            }
            CDeviceBean added = Quiet(id + 100, 16);
            if (Manager().AddMemElement(added) != 0) {
                ++wrong;
            }
        }
        done = true;
    });
    changer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(found.load(), 0);

    std::list<int> ids;
    CDevManager::GetDevIdList(-1, ids);
    std::list<int> expected;
    for (int id = 101; id < 140; id += 2) {
        expected.push_back(id);
    }
    for (int id = 200; id < 240; id += 2) {
        expected.push_back(id);
    }
    EXPECT_EQ(ids, expected);
    DrainEvents();
    WaitForPool(QThreadPool::globalInstance());
    EXPECT_EQ(Manager().CollectorPending(), 0);
}

TEST_F(DeviceRegistryTest, RelaysDeviceEventsToItsObservers)
{
    EventLog log;
    EXPECT_EQ(Manager().AttachEvent(&log), 0);
    EXPECT_EQ(Manager().AttachEvent(&log), 7);
    EXPECT_EQ(Manager().AttachEvent(nullptr), 2);
    CDeviceBean online = MakeDevice(1, -1, kDevNvrAddress, -1, 8000);
    CDeviceBean absent = MakeDevice(2, -1, kDevAbsentAddress);
    ASSERT_EQ(Manager().AddMemElement(online), 0);
    ASSERT_EQ(Manager().AddMemElement(absent), 0);
    // Relayed on this thread, by its event loop. The device that learned its kind is replaced by
    // one of that kind instead of being announced.
    const auto failed = [&log] {
        const std::vector<std::string> states = log.OfType(0);
        return std::find(states.begin(), states.end(), "2:5000") != states.end();
    };
    ASSERT_TRUE(WaitUntil(
        [&] { return dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(1).Get()) != nullptr && failed(); }));
    EXPECT_TRUE(log.OfType(32).empty());
    EXPECT_EQ(CDevManager::GetDevice(1)->GetDevType(), 48);
    EXPECT_EQ(Manager().DetachEvent(&log), 0);
    EXPECT_EQ(Manager().DetachEvent(&log), 8);
}

TEST_F(DeviceRegistryTest, ShutdownGivesEveryLoginBack)
{
    const CDeviceBean rows[] = {MakeDevice(1, -1, kDevIpcAddress), MakeDevice(2, 5, kDevPtzAddress),
                                MakeDevice(3, -1, kDevNvrAddress, -1, 8000), MakeDevice(4, -1, kDevOddAddress),
                                MakeDevice(5, -1, kDevAbsentAddress)};
    for (const CDeviceBean& row : rows) {
        ASSERT_EQ(InsertRow(row), 0);
    }
    struct Case {
        const char* name;
        bool settled;  // else the registry goes at once, its first logins in whatever state they are
    };
    const Case cases[] = {{"at once", false}, {"once the recorder was replaced by one of its kind", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager();
        if (c.settled) {
            // The recorder stored without a kind is replaced by one of its kind once its login told it.
            ASSERT_TRUE(WaitUntil([] {
                const auto recorder = CDevManager::GetDevice(3);
                return OpenLogins() == 3 && VSIM_GetCallCount("Login_All") >= 5 && recorder &&
                       recorder->GetDevType() == 48;
            }));
        }
        // Login threads still retrying (4, 5) or logging in are ended with their devices.
        m_pManager.reset();
        EXPECT_FALSE(CDevManager::GetDevice(1));
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        EXPECT_EQ(stats.nLoginsOpen, 0);
        const int made = stats.nLoginsEver;
        DrainEvents();
        WaitForPool(QThreadPool::globalInstance());
        VSIM_GetStats(&stats);
        EXPECT_EQ(stats.nLoginsOpen, 0);
        EXPECT_EQ(stats.nLoginsEver, made);
    }
}

// A registry built on: what its own constructor and destructor find registered. A registered
// device's login thread calls into the registry, so none may run while a part of it is unmade.
class DerivedDevManager : public TestDevManager
{
public:
    DerivedDevManager(std::list<int>& atConstruction, std::list<int>& atDestruction) : m_rAtDestruction(atDestruction)
    {
        CDevManager::GetDevIdList(-1, atConstruction);
    }
    ~DerivedDevManager() override { CDevManager::GetDevIdList(-1, m_rAtDestruction); }

private:
    std::list<int>& m_rAtDestruction;
};

TEST_F(DeviceRegistryTest, NoDeviceReachesADerivedRegistryBeforeItIsBuiltOrOnceItsDestructionBegan)
{
    ASSERT_EQ(InsertRow(MakeDevice(1, -1, kDevIpcAddress)), 0);
    std::list<int> atConstruction{42};
    std::list<int> atDestruction{42};
    auto manager = CDevManager::Create<DerivedDevManager>(atConstruction, atDestruction);
    EXPECT_TRUE(atConstruction.empty());
    std::list<int> ids;
    CDevManager::GetDevIdList(-1, ids);
    EXPECT_EQ(ids, Ids({1}));
    ASSERT_TRUE(WaitUntil([] { return OpenLogins() == 1; }));
    manager.reset();
    EXPECT_TRUE(atDestruction.empty());
}

// The facade creates the registry at start-up and hands its event subject out.
class DeviceFacadeTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_EQ(m_oService.Start(), 0);
    }

    void TearDown() override
    {
        m_oService.Stop();
        DeviceTest::TearDown();
    }

    ServiceRun m_oService;
};

TEST_F(DeviceFacadeTest, DeviceObserversAndPlayManagerComeFromTheFacade)
{
    CServiceManager* service = CServiceManager::GetInstance();
    EventLog log;
    EXPECT_EQ(service->DevAttachEvent(&log), 0);
    EXPECT_EQ(service->DevAttachEvent(&log), 7);
    EXPECT_EQ(service->DevAttachEvent(nullptr), 2);
    EXPECT_EQ(service->DevDetachEvent(&log), 0);
    EXPECT_EQ(service->DevDetachEvent(&log), 8);
    EXPECT_EQ(service->GetPlayManager(), CPlayManager::GetInstance());
}

// Clean-up right after a recorder and a camera were added meets their first logins in whatever state
// they are: not begun, held by a device that answers slowly, or done, with the recorder's channel
// import under way. It returns with every device freed and every login given back, and no login of
// that start completes later.
TEST_F(DeviceFacadeTest, CleanUpMeetingFirstLoginsGivesEveryLoginBack)
{
    struct Case {
        const char* name;
        const char* slowCall;  // the stand-in's call held for delayMs (none: nullptr)
        int delayMs;
        int slowAfter;  // calls of it that go through first
        int cleanUpAt;  // clean-up once that many calls of it began (0: right after the additions)
    };
    const Case cases[] = {
        {"logins not begun", nullptr, 0, 0, 0},
        {"logins held 10 ms", "Login_All", 10, 0, 0},
        {"logins held 50 ms", "Login_All", 50, 0, 0},
        {"logins held 200 ms", "Login_All", 200, 0, 0},
        {"logins held 800 ms", "Login_All", 800, 0, 0},
        // The recorder's login listed its channels once, the import once, and holds its second list.
        {"channel import under way", "QueryVideoChlDetailList", 300, 2, 3},
    };
    constexpr int kRounds = 3;
    CServiceManager* service = CServiceManager::GetInstance();
    for (const Case& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            ASSERT_EQ(Exec("DELETE FROM tbl_device"), 0);
            ASSERT_EQ(m_oService.Start(), 0);
            if (c.slowCall != nullptr) {
                VSIM_Fault slow{};
                slow.pszFunction = c.slowCall;
                slow.nCount = -1;
                slow.nDelayMs = c.delayMs;
                slow.nAfterCalls = c.slowAfter;
                ASSERT_EQ(VSIM_AddFault(&slow), 1);
            }
            const long long slowCalls = c.slowCall != nullptr ? VSIM_GetCallCount(c.slowCall) : 0;
            CSession::SetCurrentUser(Administrator());
            CDeviceBean recorder = MakeDevice(0, 48, kDevNvrAddress, -1, 8000);
            recorder.m_strName = "Hall_recorder gjpqy";
            CDeviceBean camera = MakeDevice(0, 0, kDevIpcAddress);
            camera.m_strName = "Gate_camera jpg";
            ASSERT_EQ(service->DevAddElement(recorder, -1), 0);
            ASSERT_EQ(service->DevAddElement(camera, -1), 0);
            if (c.cleanUpAt > 0) {
                ASSERT_TRUE(WaitUntil([&] { return VSIM_GetCallCount(c.slowCall) - slowCalls >= c.cleanUpAt; }));
            }

            service->CleanupService();
            VSIM_Stats stats{};
            VSIM_GetStats(&stats);
            EXPECT_EQ(stats.nLoginsOpen, 0);
            const int made = stats.nLoginsEver;
            VSIM_ClearFaults();
            DrainEvents();
            WaitForPool(QThreadPool::globalInstance());
            VSIM_GetStats(&stats);
            EXPECT_EQ(stats.nLoginsOpen, 0);
            EXPECT_EQ(stats.nLoginsEver, made);
            CSession::ClearCurrentUser();
        }
    }
}
