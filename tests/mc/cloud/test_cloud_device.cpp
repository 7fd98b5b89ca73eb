// The cloud device kind through both stand-ins: the account's list gives name and password, the
// SDK stand-in's cloud-device login takes them.

#include "test_cloud_env.h"

#include "mc/cloud/mc_nimbradevice.h"
#include "mc/device/mc_vodreldevice.h"

// Fixture holding at most one CNimbraDevice built outside the device registry, with an event log
// attached to it; building a new device shuts the previous one down first.
class CloudDeviceTest : public CloudTest
{
protected:
    void TearDown() override
    {
        if (m_pDevice) {
            // PreDestroy comes before reset, the order the tests use themselves, so the device's
            // login is closed before the base teardown runs.
            m_pDevice->PreDestroy();
            m_pDevice.reset();
        }
        CloudTest::TearDown();
    }

    // A cloud device of the test's own, outside the registry; its login runs on this thread.
    CNimbraDevice& Device(int id, const char* name)
    {
        // Type 96 is the starting value; tests read m_nDevType back to see whether a login rewrote
        // it to 98 or 97, or left it.
        CDeviceBean record = MakeDevice(id, 96, "127.0.0.9");
        record.m_strDevCode = name;
        // This user and password and state 2004 are what a successful fetch of the account's list
        // replaces; FailedFetchLeavesTheRecord checks that they survive a failed one.
        record.m_strUser = "keeper";
        record.m_strPswd = "kept";
        // Mode 1 starts with the first traversal; when that fails the device ends in mode 2, as
        // FirstTraversalFailsAndTheSecondSucceeds shows.
        record.m_nConnMode = 1;
        record.m_nState = 2004;
        // An earlier device is shut down before make_unique below replaces and destroys it, so one
        // test may build several devices in turn.
        if (m_pDevice) {
            m_pDevice->PreDestroy();
        }
        m_pDevice = std::make_unique<CNimbraDevice>();
        // Each device gets a fresh log, attached before any Login, so Events() holds exactly what
        // this device announced.
        m_pEvents = std::make_unique<EventLog>();
        m_pDevice->SetDevInfo(record);
        m_pDevice->GetEventSubject().Attach(m_pEvents.get());
        return *m_pDevice;
    }

    static std::string Journal()
    {
        // The first call with no buffer returns the journal's length; one extra byte holds the
        // terminator the second call writes, and the string stops at it.
        std::vector<char> text(static_cast<size_t>(VSIM_GetJournal(nullptr, 0)) + 1);
        VSIM_GetJournal(text.data(), static_cast<int>(text.size()));
        return std::string(text.data());
    }

    // A running count of the simulated SDK's LoginByDynamic calls, so looping tests compare it
    // before and after each case.
    static long long DynamicLogins() { return VSIM_GetCallCount("LoginByDynamic"); }

    // The events of the last device made.
    const EventLog& Events() const { return *m_pEvents; }

    std::unique_ptr<CNimbraDevice> m_pDevice;
    std::unique_ptr<EventLog> m_pEvents;
};

TEST_F(CloudDeviceTest, LogsInAsItsKindAndAnnouncesTheLogin)
{
    LogIn();
    // The NVR of simulated kind 101 must come out as type 98, the camera of kind 1 as 97.
    const struct {
        const char* name;
        int type;
    } cases[] = {{kNvrName, 98}, {kCamName, 97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNimbraDevice& device = Device(21, c.name);
        ASSERT_EQ(device.Login(), 0);
        const CDeviceBean info = device.GetDevInfo();
        EXPECT_EQ(info.m_nDevType, c.type);
        EXPECT_EQ(info.m_nState, 0);
        // The user comes from the account's device list, replacing the record's keeper.
        EXPECT_EQ(info.m_strUser, "admin");
        EXPECT_EQ(device.GetLoginFailCount(), 0);
        ASSERT_NE(device.GetLoginHandle(), nullptr);
        // The login event's text is the device id, a colon and the handle printed as an integer.
        const std::string handle = std::to_string(reinterpret_cast<quintptr>(device.GetLoginHandle()));
        EXPECT_EQ(Events().OfType(32), std::vector<std::string>{"21:" + handle});
        EXPECT_EQ(OpenLogins(), 1);
        // Shutting the device down must close its login: the open count drops from 1 to 0 within
        // each case.
        m_pDevice->PreDestroy();
        m_pDevice.reset();
        EXPECT_EQ(OpenLogins(), 0);
    }
}

TEST_F(CloudDeviceTest, RefusalsLeaveNoLoginAndReportTheState)
{
    // No account: no SDK cloud login, state 1 reported once.
    {
        LogIn();
        // The client keeps its session but holds no cloud handle, so the device refuses without
        // calling the SDK.
        Client()->m_hCloud = nullptr;
        CNimbraDevice& device = Device(22, kNvrName);
        EXPECT_EQ(device.Login(), 1);
        EXPECT_EQ(device.Login(), 1);
        // Both refusals count as failures, yet the state-1 event below is announced only once.
        EXPECT_EQ(device.GetLoginFailCount(), 2);
        EXPECT_EQ(device.GetDevInfo().m_nState, 1);
        EXPECT_EQ(device.GetDevInfo().m_nDevType, 96);
        EXPECT_EQ(Events().OfType(0), std::vector<std::string>{"22:1"});
        EXPECT_EQ(DynamicLogins(), 0);
    }
    // LogIn again restores the account handle cleared above.
    LogIn();
    const struct {
        const char* name;
        int result;
        long long dynamicLogins;
    } cases[] = {
        {kOffName, 2005, 0},  // listed offline: no SDK call
        {kOddName, 1, 2},     // a kind the service does not take, in both traversals
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count only grows, so each case measures its own calls from this starting value.
        const long long before = DynamicLogins();
        CNimbraDevice& device = Device(23, c.name);
        EXPECT_EQ(device.Login(), c.result);
        EXPECT_EQ(device.GetDevInfo().m_nState, c.result);
        EXPECT_EQ(device.GetDevInfo().m_nDevType, 96);
        EXPECT_EQ(Events().OfType(0), std::vector<std::string>{"23:" + std::to_string(c.result)});
        // A refusal announces only its state: no login event and no handle.
        EXPECT_TRUE(Events().OfType(32).empty());
        EXPECT_EQ(DynamicLogins() - before, c.dynamicLogins);
        EXPECT_EQ(device.GetLoginHandle(), nullptr);
        EXPECT_EQ(OpenLogins(), 0);
    }
}

TEST_F(CloudDeviceTest, FailedFetchLeavesTheRecord)
{
    LogIn();
    CNimbraDevice& device = Device(24, kNvrName);
    const struct {
        const char* reply;
        int status;
        int result;
    } cases[] = {
        {R"({"result":0,"data":[]})", 200, 8},
        {R"({"result":15})", 200, 5012},
        {"", 500, 2035},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_oStandIn.Clear());
        Answer("GET", "*", c.status, c.reply);
        EXPECT_EQ(device.Login(), c.result);
        // The second mode fails the same way because the fetch fails before any traversal is
        // tried.
        EXPECT_EQ(device.Login(WUX_LOGIN_NAT1), c.result);
        const CDeviceBean info = device.GetDevInfo();
        EXPECT_EQ(info.m_strUser, "keeper");
        EXPECT_EQ(info.m_strPswd, "kept");
        EXPECT_EQ(info.m_nState, 2004);
        EXPECT_EQ(info.m_nDevType, 96);
    }
    // A failed fetch is not a login failure: no count, no event and no SDK call across all six
    // logins.
    EXPECT_EQ(device.GetLoginFailCount(), 0);
    EXPECT_TRUE(Events().Events().empty());
    EXPECT_EQ(DynamicLogins(), 0);
}

TEST_F(CloudDeviceTest, FirstTraversalFailsAndTheSecondSucceeds)
{
    LogIn();
    // A fault with count 1 on LoginByDynamic makes only the first dynamic login fail, so the
    // device retries in its second mode.
    VSIM_Fault fault{};
    fault.pszFunction = "LoginByDynamic";
    fault.nError = 1;
    fault.nCount = 1;
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    CNimbraDevice& device = Device(25, kNvrName);
    ASSERT_EQ(device.Login(), 0);
    EXPECT_EQ(device.GetConnMode(), 2);
    EXPECT_EQ(device.GetDevType(), 98);
    // One failed and one successful dynamic login, and one login event for the success.
    EXPECT_EQ(DynamicLogins(), 2);
    EXPECT_EQ(Events().OfType(32).size(), 1U);
}

TEST_F(CloudDeviceTest, TheManagerReplacesItByARecorderOnTheSameLogin)
{
    LogIn();
    m_pManager = CDevManager::Create<TestDevManager>();
    CDeviceBean record = MakeDevice(26, 96, "127.0.0.9");
    record.m_strDevCode = kNvrName;
    record.m_nConnMode = 1;
    ASSERT_EQ(m_pManager->AddMemElement(record), 0);
    // The manager swaps the cloud device for a CVodrelDevice; the wait ends once the registry
    // holds one in state 0.
    ASSERT_TRUE(WaitUntil([] {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(26);
        return dynamic_cast<CVodrelDevice*>(device.Get()) != nullptr && device->GetState() == 0;
    }));
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(26);
    EXPECT_EQ(device->GetDevType(), 98);
    // Waiting on the keep-alive thread first lets logins it makes be counted too.
    device->GetKeepAliveThread().wait();
    // A single open login means the replacement reused the cloud device's login; on failure the
    // counts and SDK journal are printed.
    EXPECT_EQ(OpenLogins(), 1) << DynamicLogins() << " " << LoginCalls() << "\n" << Journal();
}

TEST_F(CloudDeviceTest, LongNameAndPasswordReachTheSdkCutTo62Characters)
{
    // 70 characters, eight more than the 62 the SDK receives.
    const std::string name(70, 'n');
    const std::string password = std::string(62, 'p') + "12345678";
    ASSERT_FALSE(m_oStandIn
                     .Command({{"op", "set"},
                               {"devices", QJsonArray{QJsonObject{{"name", QString::fromStdString(name)},
                                                                  {"password", QString::fromStdString(password)},
                                                                  {"account", "demo"}}}}})
                     .isEmpty());
    LogIn();
    CNimbraDevice& device = Device(27, name.c_str());
    // The stand-in knows no device of the cut name: the SDK refuses both traversals.
    EXPECT_NE(device.Login(), 0);
    EXPECT_EQ(DynamicLogins(), 2);
    const std::string journal = Journal();
    // The space after the name shows that the journaled name ends at 62 characters; the next check
    // rules out a 63rd.
    EXPECT_NE(journal.find("name=" + name.substr(0, 62) + " "), std::string::npos) << journal;
    EXPECT_EQ(journal.find(name.substr(0, 63)), std::string::npos);
    // The password was taken from the list, and never reaches the journal.
    EXPECT_EQ(device.GetDevInfo().m_strPswd, password);
    EXPECT_EQ(journal.find(password.substr(0, 20)), std::string::npos);
}
