// Decoders, storage devices and media servers keep the type they were added with: whatever kind
// the device answers with, whether it answers at all, and across the loss of its connection.

#include "common/common_pooljob.h"
#include "test_device_manager_env.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

int StateOf(int id)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    return device ? device->GetState() : -2;
}

}  // namespace

TEST_F(DeviceTest, DecodersStorageAndMediaServersKeepTheirType)
{
    constexpr int kRecorderKind = 1;  // answers as a recorder (kind 101)
    constexpr int kOddKind = 2;       // answers with a kind the service has no class for
    constexpr int kAbsent = 3;        // never answers
    for (const int type : {80, 16, 64}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(Exec("DELETE FROM tbl_device"), 0);
        ASSERT_EQ(InsertRow(MakeDevice(kRecorderKind, type, kDevNvrAddress, -1, 8000)), 0);
        ASSERT_EQ(InsertRow(MakeDevice(kOddKind, type, kDevOddAddress)), 0);
        ASSERT_EQ(InsertRow(MakeDevice(kAbsent, type, kDevAbsentAddress)), 0);
        EventLog log;
        ASSERT_EQ(Manager().AttachEvent(&log), 0);

        ASSERT_TRUE(WaitUntil(
            [] { return StateOf(kRecorderKind) == 0 && StateOf(kOddKind) == 0 && StateOf(kAbsent) == 5000; }));
        DrainEvents();
        const std::pair<int, const char*> addresses[] = {{kRecorderKind, kDevNvrAddress}, {kOddKind, kDevOddAddress}};
        for (const auto& a : addresses) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(a.first);
            EXPECT_NE(dynamic_cast<CUnknowDevice*>(device.Get()), nullptr) << a.first;
            EXPECT_EQ(device->GetDevInfo().m_strRealIp, a.second);
            EXPECT_NE(device->GetLoginHandle(), nullptr);
        }
        for (const int id : {kRecorderKind, kOddKind, kAbsent}) {
            EXPECT_EQ(CDevManager::GetDevice(id)->GetDevType(), type) << id;
            EXPECT_EQ(QueryInt("SELECT fl_dev_type FROM tbl_device WHERE fl_dev_id=" + std::to_string(id)), type);
        }
        std::list<int> encoders;
        CDevManager::GetEncodingDeviceList(encoders);
        EXPECT_TRUE(encoders.empty());
        EXPECT_EQ(VSIM_GetDeviceLogins("nvr1"), 1);
        EXPECT_EQ(VSIM_GetDeviceLogins("odd1"), 1);
        EXPECT_TRUE(log.OfType(32).empty());
        EXPECT_TRUE(Contains(log.OfType(0), "1:0"));
        EXPECT_TRUE(Contains(log.OfType(0), "2:0"));
        EXPECT_TRUE(Contains(log.OfType(0), "3:5000"));

        // Taken away, the device learns it from its login's connection loss and turns offline;
        // back again, its login thread brings it online.
        ASSERT_EQ(VSIM_SetDeviceOnline("nvr1", 0), 1);
        ASSERT_TRUE(WaitUntil([] { return StateOf(kRecorderKind) == 5000; }));
        ASSERT_EQ(VSIM_SetDeviceOnline("nvr1", 1), 1);
        ASSERT_TRUE(WaitUntil([] { return StateOf(kRecorderKind) == 0; }, 15000));
        DrainEvents();
        EXPECT_TRUE(Contains(log.OfType(0), "1:5000"));
        EXPECT_EQ(CDevManager::GetDevice(kRecorderKind)->GetDevType(), type);
        EXPECT_EQ(VSIM_GetDeviceLogins("nvr1"), 1);
        EXPECT_TRUE(log.OfType(32).empty());

        m_pManager.reset();
        DrainEvents();
        WaitForPool(QThreadPool::globalInstance());
        EXPECT_EQ(OpenLogins(), 0);
    }
}
