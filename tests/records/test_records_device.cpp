/*
 * Tests for the device-side records: their defaults, which fields operator== reads, copying, the
 * model-text split in CDiscoveryBean and the disk list in CDiskListInfo. ExpectComparison takes an
 * explicit base record, usually filled with non-default values, so a case can change a field that
 * starts at its default or at a set value. For each case it copies the base, applies the change
 * and checks ==, the reversed == and != against the expectation. Failures are labelled by
 * streaming the case's field name.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One change to a record and whether the record's operator== must notice it.
template <typename T>
struct FieldChange {
    const char* field;
    std::function<void(T&)> change;
    // True when operator== must notice the change, false when two records that differ only there
    // must still compare equal.
    bool compared;
};

// The base is passed in rather than default-built, so cases can start from a filled record such as
// FilledDevice().
template <typename T>
void ExpectComparison(const T& base, const std::vector<FieldChange<T>>& changes)
{
    for (const FieldChange<T>& c : changes) {
        T changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, !c.compared) << c.field;
        EXPECT_EQ(base == changed, !c.compared) << c.field;
        EXPECT_EQ(changed != base, c.compared) << c.field;
    }
}

// Gives the identity fields and several others non-default values. The copy test reads port 8000,
// type 49, model "M1" and share end 99 back from it.
CDeviceBean FilledDevice()
{
    CDeviceBean dev;
    dev.m_nDevId = 7;
    dev.m_nParentId = 3;
    dev.m_strName = "Gate";
    dev.m_strIp = "127.0.0.1";
    dev.m_nPort = 8000;
    dev.m_strUser = "admin";
    dev.m_strPswd = "scrambled";
    dev.m_nDevType = 49;
    dev.m_nState = 0;
    dev.m_strModel = "M1";
    dev.m_strVersion = "v2";
    dev.m_nShareEndTime = 99;
    return dev;
}

}  // namespace

// Fixes the defaults. Several ids start at -1, and the camera id starts at ~0ULL, the largest
// unsigned long long value.
TEST(DeviceRecords, Defaults)
{
    const CDeviceBean dev;
    EXPECT_EQ(dev.m_nDevId, -1);
    EXPECT_EQ(dev.m_nParentId, -1);
    EXPECT_EQ(dev.m_nPort, 80);
    EXPECT_EQ(dev.m_nDevType, -1);
    EXPECT_EQ(dev.m_nState, 2004);
    EXPECT_EQ(dev.m_nConnMode, 0);
    EXPECT_EQ(dev.m_llRunValue, 0);
    EXPECT_EQ(dev.m_nShareFlag, 0);
    EXPECT_EQ(dev.m_nShareEndTime, 0);  // copied with every device, so it starts defined
    EXPECT_TRUE(dev.m_strName.empty() && dev.m_strRealIp.empty() && dev.m_strShareOwner.empty());

    const CCameraBean cam;
    EXPECT_EQ(cam.m_ullCameraId, ~0ULL);
    EXPECT_EQ(cam.m_nSmsId, -1);
    EXPECT_EQ(CCameraInfo().m_nOnline, 0);

    const CDiscoveryBean found;
    EXPECT_EQ(found.m_nPort, 0);  // compared, so it starts defined
    // Two value-built discovery records compare equal.
    EXPECT_EQ(found, CDiscoveryBean());

    const CStoreSrcBean src;
    EXPECT_EQ(src.m_nStreamType, -1);
    EXPECT_EQ(src.m_nSpace, 0);
    EXPECT_EQ(src.m_nFullPolicy, 1);

    EXPECT_EQ(CDiskListInfo().m_nStatus, -1);
    EXPECT_EQ(CDiskInfoBean().m_nDiskNo, -1);
    EXPECT_EQ(CResourceBean().m_nId, -1);

    // The two-argument constructor sets the id and the name in that order.
    const CResourceBean preset(3, "Door");
    EXPECT_EQ(preset.m_nId, 3);
    EXPECT_EQ(preset.m_strName, "Door");

    const CSoftwareParam limits;
    EXPECT_EQ(limits.m_nMaxDirectChannels, 256);
    EXPECT_EQ(limits.m_nMaxCloudChannels, 128);
}

// Of the 21 changes, only id, name, address, user, password and state make two devices differ. The
// other 15, including port, type, model and the share fields, are ignored by ==.
TEST(DeviceRecords, DeviceComparesIdentityAndStateOnly)
{
    ExpectComparison<CDeviceBean>(FilledDevice(),
                                  {
                                      {"id", [](CDeviceBean& d) { d.m_nDevId = 8; }, true},
                                      {"name", [](CDeviceBean& d) { d.m_strName = "Yard"; }, true},
                                      {"address", [](CDeviceBean& d) { d.m_strIp = "127.0.0.2"; }, true},
                                      {"user", [](CDeviceBean& d) { d.m_strUser = "guest"; }, true},
                                      {"password", [](CDeviceBean& d) { d.m_strPswd = "other"; }, true},
                                      {"state", [](CDeviceBean& d) { d.m_nState = 2005; }, true},
                                      {"parent", [](CDeviceBean& d) { d.m_nParentId = 4; }, false},
                                      {"port", [](CDeviceBean& d) { d.m_nPort = 81; }, false},
                                      {"type", [](CDeviceBean& d) { d.m_nDevType = 0; }, false},
                                      {"connect mode", [](CDeviceBean& d) { d.m_nConnMode = 2; }, false},
                                      {"run value", [](CDeviceBean& d) { d.m_llRunValue = 5; }, false},
                                      {"share flag", [](CDeviceBean& d) { d.m_nShareFlag = 1; }, false},
                                      {"device code", [](CDeviceBean& d) { d.m_strDevCode = "7#1"; }, false},
                                      {"serial", [](CDeviceBean& d) { d.m_strSerialNo = "S"; }, false},
                                      {"reg code", [](CDeviceBean& d) { d.m_strRegCode = "R"; }, false},
                                      {"model", [](CDeviceBean& d) { d.m_strModel = "M2"; }, false},
                                      {"configuration", [](CDeviceBean& d) { d.m_strDevConfig = "C"; }, false},
                                      {"version", [](CDeviceBean& d) { d.m_strVersion = "v3"; }, false},
                                      {"address in use", [](CDeviceBean& d) { d.m_strRealIp = "127.0.0.9"; }, false},
                                      {"share owner", [](CDeviceBean& d) { d.m_strShareOwner = "o"; }, false},
                                      {"share end", [](CDeviceBean& d) { d.m_nShareEndTime = 1; }, false},
                                  });
}

// Because == ignores port, type, model and share end, these fields are read back directly to prove
// they were copied.
TEST(DeviceRecords, DeviceCopyTakesEveryField)
{
    const CDeviceBean dev = FilledDevice();
    CDeviceBean copy;
    copy = dev;
    const CDeviceBean constructed(dev);
    // Runs the same checks on the assigned copy and on the copy-constructed one.
    for (const CDeviceBean* c : std::vector<const CDeviceBean*>{&copy, &constructed}) {
        EXPECT_EQ(*c, dev);
        EXPECT_EQ(c->m_nPort, 8000);
        EXPECT_EQ(c->m_nDevType, 49);
        EXPECT_EQ(c->m_strModel, "M1");
        EXPECT_EQ(c->m_nShareEndTime, 99);
    }
}

TEST(DeviceRecords, DiscoveryComparesAllNineFields)
{
    CDiscoveryBean base;
    base.m_strIp = "127.0.0.5";
    base.m_nPort = 37777;
    base.m_strDevKind = "1";
    // SetModelText("X@Y") sets the model to X and the configuration to Y. The spare text stays at
    // its default, so setting "Z" still differs.
    base.SetModelText("X@Y");
    base.m_strSerialNo = "SN";
    base.m_strVersion = "V";
    base.m_strMac = "00:11";
    ExpectComparison<CDiscoveryBean>(base, {
                                               {"address", [](CDiscoveryBean& d) { d.m_strIp = "127.0.0.6"; }, true},
                                               {"port", [](CDiscoveryBean& d) { d.m_nPort = 80; }, true},
                                               {"kind", [](CDiscoveryBean& d) { d.m_strDevKind = "2"; }, true},
                                               {"model", [](CDiscoveryBean& d) { d.m_strModel = "Z"; }, true},
                                               {"config", [](CDiscoveryBean& d) { d.m_strDevConfig = "Z"; }, true},
                                               {"serial", [](CDiscoveryBean& d) { d.m_strSerialNo = "Z"; }, true},
                                               {"version", [](CDiscoveryBean& d) { d.m_strVersion = "Z"; }, true},
                                               {"mac", [](CDiscoveryBean& d) { d.m_strMac = "Z"; }, true},
                                               {"spare", [](CDiscoveryBean& d) { d.m_strSpare = "Z"; }, true},
                                           });
    const CDiscoveryBean copy(base);
    EXPECT_EQ(copy, base);
    EXPECT_EQ(copy.m_nPort, 37777);
}

// Text before the first @ is the model and text between the first and second @ is the
// configuration. Anything after the second @ is dropped. With no @, the configuration becomes
// empty; for example, "IPC-1@@x" gives model IPC-1, an empty configuration, and drops the x.
TEST(DeviceRecords, DiscoveryModelTextSplitsAtTheFirstTwoAtSigns)
{
    struct Case {
        const char* text;
        const char* model;
        const char* config;
    };
    const Case cases[] = {
        {"IPC-1@4MP@extra@more", "IPC-1", "4MP"},
        {"IPC-1@4MP", "IPC-1", "4MP"},
        {"IPC-1", "IPC-1", ""},
        {"IPC-1@", "IPC-1", ""},
        {"@4MP", "", "4MP"},
        {"IPC-1@@x", "IPC-1", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CDiscoveryBean found;
        // A stale configuration shows that SetModelText overwrites it even when the text has no @.
        found.m_strDevConfig = "stale";
        found.SetModelText(c.text);
        EXPECT_EQ(found.m_strModel, c.model) << c.text;
        EXPECT_EQ(found.m_strDevConfig, c.config) << c.text;
    }
}

TEST(DeviceRecords, StorageAndDiskComparisons)
{
    CStoreSrcBean src;
    src.m_nStreamType = 0;
    src.m_nSpace = 100;
    src.m_nFullPolicy = 0;
    // Each record gets a base with non-default values, and every listed field is compared.
    ExpectComparison<CStoreSrcBean>(src, {
                                             {"stream", [](CStoreSrcBean& s) { s.m_nStreamType = 1; }, true},
                                             {"space", [](CStoreSrcBean& s) { s.m_nSpace = 101; }, true},
                                             {"policy", [](CStoreSrcBean& s) { s.m_nFullPolicy = 1; }, true},
                                         });

    CDiskBean disk;
    disk.m_strName = "sda";
    disk.m_nTotal = 1000;
    disk.m_nFree = 400;
    disk.m_nAllocated = 600;
    ExpectComparison<CDiskBean>(disk, {
                                          {"name", [](CDiskBean& d) { d.m_strName = "sdb"; }, true},
                                          {"total", [](CDiskBean& d) { d.m_nTotal = 1; }, true},
                                          {"free", [](CDiskBean& d) { d.m_nFree = 1; }, true},
                                          {"allocated", [](CDiskBean& d) { d.m_nAllocated = 1; }, true},
                                      });
}

TEST(DeviceRecords, DiskListCopiesItsDisks)
{
    CDiskListInfo info;
    info.m_nStatus = 2;
    CDiskInfoBean disk;
    disk.m_nDiskNo = 0;
    disk.m_nStatus = 3;
    info.m_oDiskList.push_back(disk);

    // Changing the source's disk after the copy must leave the copied disk at status 3. This shows
    // the list holds its own elements.
    CDiskListInfo copy(info);
    info.m_oDiskList.front().m_nStatus = 5;
    // ASSERT stops the test here so front() is never called on an empty list.
    ASSERT_EQ(copy.m_oDiskList.size(), 1u);
    EXPECT_EQ(copy.m_oDiskList.front().m_nStatus, 3);
    EXPECT_EQ(copy.m_nStatus, 2);
}
