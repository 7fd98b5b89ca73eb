// LAN discovery against the SDK stand-in: probes, answers and their records.

#include "test_device_sdk_env.h"

#include "api/api_service.h"
#include "mc/device/mc_discovery.h"
#include "mc/db/mc_manager.h"
#include "support/vym_service_env.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Collects what the SDK threads deliver.
class BeanCollector : public IObserver<CDiscoveryBean>
{
public:
    // SDK threads call Update concurrently with the test's reads, so each delivery is appended
    // under the lock.
    void Update(const CDiscoveryBean& bean) override
    {
        std::scoped_lock lock(m_oMutex);
        m_oBeans.push_back(bean);
    }

    // Returns a copy taken under the lock, so callers can iterate it while later deliveries keep
    // arriving.
    std::vector<CDiscoveryBean> Beans()
    {
        std::scoped_lock lock(m_oMutex);
        return m_oBeans;
    }

    // The addresses are sorted so that comparisons do not depend on the order in which devices
    // answered.
    std::vector<std::string> Addresses()
    {
        std::vector<std::string> out;
        for (const CDiscoveryBean& bean : Beans()) {
            out.push_back(bean.m_strIp);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::mutex m_oMutex;
    std::vector<CDiscoveryBean> m_oBeans;
};

// Packs four octets with the first in the top byte, e.g. 127, 0, 0, 21 gives 0x7F000015, the
// host-order form SendProbe takes.
unsigned int HostOrder(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Zero-fills the whole field, then copies at most size bytes; a text at least as long as the field
// leaves no terminator, which the full-field record case relies on.
void SetText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text, std::min(size, std::strlen(text)));
}

}  // namespace

using DeviceDiscoveryTest = VodrelSimTest;

TEST_F(DeviceDiscoveryTest, RangeProbeNotifiesTheDevicesInTheRange)
{
    CDiscovery discovery;
    BeanCollector collector;
    ASSERT_EQ(discovery.AttachObserver(&collector), 0);
    // Both ends are inclusive: 21..23 yields three answers, and the journal shows the range in
    // dotted form.
    ASSERT_EQ(discovery.SendProbe(HostOrder(127, 0, 0, 21), HostOrder(127, 0, 0, 23)), 0);
    EXPECT_NE(Journal().find("Discovery range=127.0.0.21..127.0.0.23"), std::string::npos);
    ASSERT_EQ(VSIM_Advance(1000), 1);
    EXPECT_EQ(collector.Addresses(), (std::vector<std::string>{"127.0.0.21", "127.0.0.22", "127.0.0.23"}));

    const std::vector<CDiscoveryBean> beans = collector.Beans();
    const auto camera = std::find_if(beans.begin(), beans.end(),
                                     [](const CDiscoveryBean& b) { return b.m_strIp == kSimCameraAddress; });
    ASSERT_NE(camera, beans.end());
    EXPECT_EQ(camera->m_strModel, "VC-220");
    EXPECT_EQ(camera->m_strDevConfig, "IPC");  // the third piece of the model text is dropped
    EXPECT_EQ(camera->m_strSerialNo, "SN-CAM");
    EXPECT_EQ(camera->m_strVersion, "V1.0");
    EXPECT_EQ(camera->m_strMac, "00:11:22:33:44:55");
    EXPECT_EQ(camera->m_strDevKind, "IPC");
    EXPECT_EQ(camera->m_nPort, 80);
    EXPECT_EQ(discovery.DetachObserver(&collector), 0);
}

TEST_F(DeviceDiscoveryTest, BroadcastProbeReachesEveryDevice)
{
    CDiscovery discovery;
    BeanCollector collector;
    ASSERT_EQ(discovery.AttachObserver(&collector), 0);
    ASSERT_EQ(discovery.SendProbe(12345U), 0);
    EXPECT_NE(Journal().find("Discovery range=0.0.0.0..0.0.0.0"), std::string::npos);
    ASSERT_EQ(VSIM_Advance(1000), 1);
    EXPECT_EQ(collector.Addresses(), (std::vector<std::string>{"127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.1.9"}));
    EXPECT_EQ(discovery.DetachObserver(&collector), 0);
}

// Answers delivered while no observer is attached are not kept, so an observer attached afterwards
// sees none of them.
TEST_F(DeviceDiscoveryTest, AnswersWithoutObserverAreDropped)
{
    CDiscovery discovery;
    ASSERT_EQ(discovery.SendProbe(0U), 0);
    ASSERT_EQ(VSIM_Advance(1000), 1);
    BeanCollector collector;
    ASSERT_EQ(discovery.AttachObserver(&collector), 0);
    EXPECT_TRUE(collector.Beans().empty());
    // Attaching the same observer twice gives 7, a null observer 2, and detaching one that is not
    // attached 8.
    EXPECT_EQ(discovery.AttachObserver(&collector), 7);
    EXPECT_EQ(discovery.AttachObserver(nullptr), 2);
    EXPECT_EQ(discovery.DetachObserver(&collector), 0);
    EXPECT_EQ(discovery.DetachObserver(&collector), 8);
}

TEST_F(DeviceDiscoveryTest, AFailedProbeGivesTheWrapperCode)
{
    CDiscovery discovery;
    // The end before the beginning is no range.
    EXPECT_EQ(discovery.SendProbe(HostOrder(127, 0, 0, 9), HostOrder(127, 0, 0, 1)), 5000);
    // With the SDK's discovery made to time out, SendProbe reports the converted code 5023 and not
    // the raw SDK error.
    AddFault("Discovery", VODREL_ERR_TIMEOUT);
    EXPECT_EQ(discovery.SendProbe(0U), 5023);
}

TEST_F(DeviceDiscoveryTest, DestroyedManagerGetsNoAnswers)
{
    BeanCollector collector;
    {
        // Destroying the CDiscovery clears the SDK callback (see the journal), so answers to a
        // later direct SDK probe reach no observer, although the collector was never detached.
        CDiscovery discovery;
        ASSERT_EQ(discovery.AttachObserver(&collector), 0);
    }
    EXPECT_NE(Journal().find("SetDiscoveryCallBack cleared"), std::string::npos);
    ASSERT_EQ(Sdk()->VODREL_Discovery("0.0.0.0", "0.0.0.0"), 0);
    ASSERT_EQ(VSIM_Advance(1000), 1);
    EXPECT_TRUE(collector.Beans().empty());
}

TEST_F(DeviceDiscoveryTest, CallbackUsesItsUserDataAndRefusesNulls)
{
    CDiscovery discovery;
    BeanCollector collector;
    ASSERT_EQ(discovery.AttachObserver(&collector), 0);
    // g_Discovery is saved and restored so that later tests see the global unchanged.
    CDiscovery* const previous = g_Discovery;
    g_Discovery = nullptr;  // the global plays no part in delivery

    tagVodRELDiscoveryDevInfo record{};
    SetText(record.szIp, sizeof(record.szIp), "127.0.0.5");
    // A null record or null user data is ignored; only the user-data pointer selects the
    // CDiscovery that receives the record.
    vodrelDiscoveryCallBack(nullptr, &discovery);
    vodrelDiscoveryCallBack(&record, nullptr);
    EXPECT_TRUE(collector.Beans().empty());
    vodrelDiscoveryCallBack(&record, &discovery);
    ASSERT_EQ(collector.Beans().size(), 1U);
    EXPECT_EQ(collector.Beans()[0].m_strIp, "127.0.0.5");
    g_Discovery = previous;
    EXPECT_EQ(discovery.DetachObserver(&collector), 0);
}

TEST(DeviceDiscoveryRecordTest, RecordsAreReadWithinTheirFields)
{
    // The model text is split at '@': the first piece becomes the model, the second the config,
    // and any further piece is dropped.
    struct Case {
        const char* model;
        const char* deviceClass;
        const char* expectModel;
        const char* expectConfig;
        const char* expectClass;
    };
    const Case cases[] = {
        {"VC-220", "IPC", "VC-220", "", "IPC"},
        {"VC-220@4CH", "NVR", "VC-220", "4CH", "NVR"},
        {"A@B@C", "DC", "A", "B", "DC"},
    };
    for (const Case& c : cases) {
        tagVodRELDiscoveryDevInfo record{};
        SetText(record.szModel, sizeof(record.szModel), c.model);
        SetText(record.szClass, sizeof(record.szClass), c.deviceClass);
        CDiscoveryBean bean;
        CDiscovery::FillBean(record, bean);
        EXPECT_EQ(bean.m_strModel, c.expectModel);
        EXPECT_EQ(bean.m_strDevConfig, c.expectConfig);
        EXPECT_EQ(bean.m_strDevKind, c.expectClass);
        EXPECT_TRUE(bean.m_strSpare.empty());
    }

    // Texts that fill their whole field end at the field, not in the next one.
    tagVodRELDiscoveryDevInfo full{};
    // Every byte is filled and none is left as a terminator; the expected lengths of 64, 64 and 4
    // show that each text is cut at the end of its own field.
    std::memset(full.szIp, '1', sizeof(full.szIp));
    std::memset(full.szModel, 'M', sizeof(full.szModel));
    std::memset(full.szClass, 'K', sizeof(full.szClass));
    full.nPort = 8000;
    CDiscoveryBean bean;
    CDiscovery::FillBean(full, bean);
    EXPECT_EQ(bean.m_strIp, std::string(64, '1'));
    EXPECT_EQ(bean.m_strModel, std::string(64, 'M'));
    EXPECT_EQ(bean.m_strDevKind, std::string(4, 'K'));
    EXPECT_EQ(bean.m_nPort, 8000);
}

TEST_F(DeviceDiscoveryTest, AddressTextsAndCodes)
{
    const CDiscovery discovery;
    char* text = nullptr;
    EXPECT_STREQ(CDiscovery::GetIpFromULong(0x0100A8C0U, &text), "192.168.0.1");  // network order
    EXPECT_STREQ(text, "192.168.0.1");
    // A null out pointer is allowed; the text is still returned.
    EXPECT_STREQ(CDiscovery::GetIpFromULong(0U, nullptr), "0.0.0.0");

    // Each pair is an SDK code and its converted code: 0 stays 0, 19 becomes 9, 34 becomes 2009,
    // and both 1 and 502 become 1.
    const int codes[][2] = {{0, 0}, {19, 9}, {34, 2009}, {1, 1}, {502, 1}};
    for (const auto& c : codes) {
        EXPECT_EQ(discovery.ConvertErrCode(c[0]), c[1]) << c[0];
    }
}

// The facade's discovery operations reach the manager it created at start-up.
class DeviceDiscoveryFacadeTest : public VodrelSimTest
{
protected:
    // The database connection is released before Start and again after Stop, so each service run
    // opens its own connection.
    void SetUp() override
    {
        VodrelSimTest::SetUp();
        CDbDriverManager::ReleaseConnection();
        ASSERT_EQ(m_oService.Start(), 0);
    }

    void TearDown() override
    {
        m_oService.Stop();
        CDbDriverManager::ReleaseConnection();
        VodrelSimTest::TearDown();
    }

    ServiceRun m_oService;
};

TEST_F(DeviceDiscoveryFacadeTest, ProbesAndObserversGoThroughTheManager)
{
    CServiceManager* service = CServiceManager::GetInstance();
    // Start has created the global manager that the facade calls forward to.
    ASSERT_NE(g_Discovery, nullptr);
    BeanCollector collector;
    EXPECT_EQ(service->DevOnvifAttachEvent(&collector), 0);
    // The facade passes the manager's result codes through unchanged, here 7 for a duplicate
    // attach.
    EXPECT_EQ(service->DevOnvifAttachEvent(&collector), 7);
    EXPECT_EQ(service->DevOnvifDiscovery(HostOrder(127, 0, 0, 22), HostOrder(127, 0, 0, 22)), 0);
    EXPECT_NE(Journal().find("Discovery range=127.0.0.22..127.0.0.22"), std::string::npos);
    EXPECT_EQ(service->DevOnvifDiscovery(), 0);
    EXPECT_NE(Journal().find("Discovery range=0.0.0.0..0.0.0.0"), std::string::npos);
    // Answers reach the observers of the global manager.
    g_Discovery->OnDevDicovery(CDiscoveryBean());
    EXPECT_EQ(collector.Beans().size(), 1U);
    EXPECT_EQ(service->DevOnvifDetachEvent(&collector), 0);
    EXPECT_EQ(service->DevOnvifDetachEvent(&collector), 8);
    EXPECT_EQ(service->DevOnvifDetachEvent(nullptr), 2);
}
