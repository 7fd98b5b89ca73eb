// The add dialog's value types without widgets: the input check, the devices of an address segment
// and the limit of encoding devices.

#include "gui/common/ip_address_logic.h"
#include "gui/devices/dev_add_limits.h"
#include "gui/devices/dev_encode_info_check.h"
#include "gui/devices/dev_ip_segment.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

#include <QString>

#include <string>

#include <gtest/gtest.h>

namespace {

using Check = DevEncodeInfoCheck;

// Builds the segment fields the way the dialog does: the text is split by IpAddressLogic into a
// Parts value, and the check reads that value instead of the raw text.
IpAddressLogic::Parts Parts(const char* address)
{
    IpAddressLogic::Parts parts;
    IpAddressLogic::SplitAddress(QString::fromLatin1(address), &parts);
    return parts;
}

// Gives the 32-bit value that DevIpSegment counts and walks, so a range's size is plain integer
// arithmetic on these numbers.
std::uint32_t Ip(const char* address)
{
    return CCommonUtil::ToULongIp(address);
}

// Each row is one input and the result of the first rule it breaks. Within a mode, the rows follow
// the order in which the check applies its rules, so the last row, which breaks both the host rule
// and the username rule, pins which of the two wins.
TEST(DevEncodeInfoCheckTest, RulesInOrderForBothModes)
{
    const struct {
        bool single;
        const char* name;
        const char* address;
        const char* start;
        const char* end;
        const char* user;
        Check::Result result;
        const char* message;
    } cases[] = {
        {true, "", "10.0.0.1", "", "", "admin", Check::kNoName, "The device name cannot be empty."},
        {true, "", "", "", "", "", Check::kNoName, "The device name cannot be empty."},
        {true, "Door", "", "", "", "admin", Check::kNoAddress, "The IP/domain cannot be empty."},
        {true, "Door", "cam.local", "", "", "", Check::kNoUser, "Please enter the username."},
        {true, "Door", "cam.local", "", "", "admin", Check::kOk, ""},
        // Segment fields are not looked at in single mode, nor name and address in segment mode.
        {true, "Door", "cam.local", "127.0.0.1", "0.0.0.0", "admin", Check::kOk, ""},
        {false, "", "", "10.0.0.1", "10.0.0.9", "admin", Check::kOk, ""},
        {false, "", "", "127.0.0.1", "127.0.0.9", "admin", Check::kBadStart, "Start IP is not a valid host address."},
        {false, "", "", "0.1.2.3", "10.0.0.9", "admin", Check::kBadStart, "Start IP is not a valid host address."},
        {false, "", "", "224.0.0.1", "225.0.0.1", "admin", Check::kBadStart, "Start IP is not a valid host address."},
        {false, "", "", "10.0.0.0", "10.0.0.9", "admin", Check::kBadStart, "Start IP is not a valid host address."},
        {false, "", "", "10.0.0.255", "10.0.1.9", "admin", Check::kBadStart, "Start IP is not a valid host address."},
        {false, "", "", "10.0.0.1", "127.0.0.1", "admin", Check::kBadEnd, "End IP is not a valid host address."},
        {false, "", "", "10.0.0.1", "10.0.1.0", "admin", Check::kBadEnd, "End IP is not a valid host address."},
        {false, "", "", "10.0.0.1", "10.0.0.255", "admin", Check::kBadEnd, "End IP is not a valid host address."},
        {false, "", "", "10.0.0.5", "10.0.0.4", "admin", Check::kStartAfterEnd, "Start IP should be less than end IP."},
        {false, "", "", "10.0.0.5", "10.0.0.5", "admin", Check::kOk, ""},
        // Unsigned comparison: passes here, the count check refuses it later.
        {false, "", "", "100.0.0.1", "200.0.0.1", "admin", Check::kOk, ""},
        {false, "", "", "10.0.0.1", "10.0.0.2", "", Check::kNoUser, "Please enter the username."},
        // The host test goes before the username.
        {false, "", "", "10.0.0.0", "10.0.0.2", "", Check::kBadStart, "Start IP is not a valid host address."},
    };
    for (const auto& c : cases) {
        // Each row is labelled with its mode and fields, since the rows have no other name a
        // failure could report.
        SCOPED_TRACE(std::string(c.single ? "single " : "segment ") + c.name + "/" + c.address + "/" + c.start + "-" +
                     c.end + "/" + c.user);
        // Every field is filled in both modes, so a rule that wrongly reads the other mode's
        // fields would make one of the mixed rows fail.
        Check::Input input;
        input.single = c.single;
        input.name = QString::fromLatin1(c.name);
        input.address = QString::fromLatin1(c.address);
        input.start = Parts(c.start);
        input.end = Parts(c.end);
        input.user = QString::fromLatin1(c.user);
        // Both the code and its text are compared, so a rule that returns the right code with
        // another message is caught, and so is kOk when its text is not empty.
        const Check::Result result = Check::Check(input);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Check::Text(result), QString::fromLatin1(c.message));
    }
}

TEST(DevIpSegmentTest, EveryAddressBetweenTheEndsNamedAfterItself)
{
    // Port, login and id of the base record must reach every generated device unchanged; the loop
    // below checks each one.
    CDeviceBean base;
    base.m_nDevId = -1;
    base.m_nPort = 8080;
    base.m_strUser = "admin";
    base.m_strPswd = "secret";

    const QList<CDeviceBean> across = DevIpSegment::Build(base, Ip("192.168.1.250"), Ip("192.168.2.5"), 256);
    ASSERT_EQ(DevIpSegment::Count(Ip("192.168.1.250"), Ip("192.168.2.5")), 12u);
    ASSERT_EQ(across.size(), 12);
    EXPECT_EQ(across.first().m_strIp, "192.168.1.250");
    // Indices 5 and 6 sit on both sides of the carry: .255 and .0 are generated like any other
    // address and are not skipped.
    EXPECT_EQ(across[5].m_strIp, "192.168.1.255");
    EXPECT_EQ(across[6].m_strIp, "192.168.2.0");
    EXPECT_EQ(across.last().m_strIp, "192.168.2.5");
    for (const CDeviceBean& device : across) {
        EXPECT_EQ(device.m_strName, device.m_strIp);
        EXPECT_EQ(device.m_nPort, 8080);
        EXPECT_EQ(device.m_strUser, "admin");
        EXPECT_EQ(device.m_strPswd, "secret");
        EXPECT_EQ(device.m_nDevId, -1);
    }

    const struct {
        const char* start;
        const char* end;
        int limit;
        std::uint64_t count;
        int made;
    } cases[] = {
        {"10.0.0.7", "10.0.0.7", 256, 1, 1},
        {"10.0.0.1", "10.0.0.10", 6, 10, 6},
        {"10.0.0.1", "10.0.0.10", 0, 10, 0},
        {"10.0.0.5", "10.0.0.4", 256, 0, 0},
        {"100.0.0.1", "200.0.0.1", 3, 1677721601ull, 3},
        // The loop ends at the top of the address space.
        {"255.255.255.250", "255.255.255.255", 256, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        EXPECT_EQ(DevIpSegment::Count(Ip(c.start), Ip(c.end)), c.count);
        const QList<CDeviceBean> made = DevIpSegment::Build(base, Ip(c.start), Ip(c.end), c.limit);
        ASSERT_EQ(made.size(), c.made);
        // With nothing built there is no first element to compare, so the start address is checked
        // only when something was made.
        if (c.made > 0) {
            EXPECT_EQ(made.first().m_strIp, c.start);
        }
    }
}

// The cap is 256. For example, with 250 existing there are 6 free, so adding 6 passes and adding
// 10 is kTooMany; a single add passes whenever fewer than 256 exist.
TEST(DevAddLimitsTest, OneDeviceSegmentsAndFoundDevices)
{
    const char* const kLimit = "The number of encoding devices reached the upper limit.";
    // The segment message embeds the number that still fits, for example 6 with 250 existing and 0
    // at 256.
    const auto count = [](int free) {
        return QStringLiteral(
                   "Up to 256 devices are allowed and %1 more can be added. Please set the IP segment again.")
            .arg(free);
    };
    const struct {
        int existing;
        std::uint64_t adding;
        int single;
        int segment;
        int found;
        int free;
    } cases[] = {
        {0, 256, DevAddLimits::kOk, DevAddLimits::kOk, DevAddLimits::kOk, 256},
        {0, 257, DevAddLimits::kOk, DevAddLimits::kTooMany, DevAddLimits::kTooMany, 256},
        {250, 6, DevAddLimits::kOk, DevAddLimits::kOk, DevAddLimits::kOk, 6},
        {250, 10, DevAddLimits::kOk, DevAddLimits::kTooMany, DevAddLimits::kTooMany, 6},
        {255, 1, DevAddLimits::kOk, DevAddLimits::kOk, DevAddLimits::kOk, 1},
        // Exactly at the limit: the segment learns that 0 more fit, the others that the limit is reached.
        {256, 1, DevAddLimits::kLimitReached, DevAddLimits::kTooMany, DevAddLimits::kLimitReached, 0},
        {257, 1, DevAddLimits::kLimitReached, DevAddLimits::kLimitReached, DevAddLimits::kLimitReached, 0},
        {257, 1677721601ull, DevAddLimits::kLimitReached, DevAddLimits::kLimitReached, DevAddLimits::kLimitReached, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.existing) + " + " + std::to_string(c.adding));
        EXPECT_EQ(DevAddLimits::CheckSingle(c.existing), c.single);
        EXPECT_EQ(DevAddLimits::CheckSegment(c.existing, c.adding), c.segment);
        EXPECT_EQ(DevAddLimits::CheckFound(c.existing, c.adding), c.found);
        EXPECT_EQ(DevAddLimits::Free(c.existing), c.free);
    }
    // Text chooses the wording from the result; only kTooMany uses the count. Both context strings
    // give the same wording here, and kOk gives a null string.
    EXPECT_EQ(DevAddLimits::Text(DevAddLimits::kLimitReached, 256, "DevEncodeInfo"), QString::fromLatin1(kLimit));
    EXPECT_EQ(DevAddLimits::Text(DevAddLimits::kTooMany, 250, "DevEncode"), count(6));
    EXPECT_EQ(DevAddLimits::Text(DevAddLimits::kTooMany, 256, "DevEncodeInfo"), count(0));
    EXPECT_EQ(DevAddLimits::Text(DevAddLimits::kOk, 3, "DevEncode"), QString());
}

}  // namespace
