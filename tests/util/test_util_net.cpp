/*
 * Tests IPv4 text and number conversion, name resolution, host address and subnet mask checks, and
 * listing of the machine's addresses. One fixture swaps in FakeResolver through SetHostResolver,
 * so that NameToIp never reaches DNS, and counts lookups to show which inputs were resolved and
 * which were accepted as dotted text. TearDown puts back the earlier resolver, so the localhost
 * test below uses the resolver that was set before the fixture. Addresses are host-order numbers,
 * and ToNetIp swaps them to network order.
 */
#include "util/api_util.h"

#include <QRegularExpression>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Stands in for the name service: no test reaches DNS.
std::atomic<int> g_nLookups{0};

// Only "camera.local" resolves, to a fixed address, and every call is counted whether it succeeds
// or not.
int FakeResolver(const std::string& name, std::string& out)
{
    ++g_nLookups;
    if (name == "camera.local") {
        out = "127.0.0.42";
        return 0;
    }
    return 1;
}

class UtilNameToIpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nLookups = 0;
        // The previous resolver is kept so that TearDown can restore it even when a test fails.
        m_pfnPrevious = CCommonUtil::SetHostResolver(&FakeResolver);
    }
    void TearDown() override { CCommonUtil::SetHostResolver(m_pfnPrevious); }

    CCommonUtil::HostResolverFn m_pfnPrevious = nullptr;
};

// A strict check of four decimal parts, each at most 255, with no short or hexadecimal forms.
bool IsDottedQuad(const std::string& text)
{
    static const QRegularExpression quad("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$");
    const QRegularExpressionMatch match = quad.match(QString::fromStdString(text));
    if (!match.hasMatch()) {
        return false;
    }
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255) {
            return false;
        }
    }
    return true;
}

std::string LookUpLocalhost(int)
{
    std::string out;
    CCommonUtil::NameToIp("localhost", out);
    return out;
}

}  // namespace

TEST(UtilAddress, TextAndNumbers)
{
    const unsigned int value = CCommonUtil::ToULongIp("192.168.1.10");
    // The first octet ends up in the top byte: 192 is 0xC0 and 10 is 0x0A.
    EXPECT_EQ(value, 0xC0A8010Au);
    // ToNetIp reverses the byte order, so applying it twice gives back the value.
    EXPECT_EQ(CCommonUtil::ToNetIp(value), 0x0A01A8C0u);
    EXPECT_EQ(CCommonUtil::ToNetIp(CCommonUtil::ToNetIp(value)), value);
    EXPECT_EQ(CCommonUtil::ToStrIp(CCommonUtil::ToNetIp(value)), "192.168.1.10");
    EXPECT_EQ(CCommonUtil::ToStrIp(0), "0.0.0.0");
    EXPECT_EQ(CCommonUtil::ToStrIp(0xFFFFFFFFu), "255.255.255.255");

    const struct {
        const char* text;
        unsigned int value;
    } cases[] = {
        {"10.0.0.1", 0x0A000001u},
        {"10.1", 0x0A000001u},       // the classic short forms
        {"10.0.258", 0x0A000102u},   // last part fills the rest
        {"0x7f.1", 0x7F000001u},     // hexadecimal part
        {"012.0.0.1", 0x0A000001u},  // octal part
        {"", 0xFFFFFFFFu},
        {"1.2.3.256", 0xFFFFFFFFu},
        {"1.2.3.4x", 0xFFFFFFFFu},
        {"host", 0xFFFFFFFFu},
        {"255.255.255.255", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::ToULongIp(c.text), c.value) << c.text;
    }
}

TEST_F(UtilNameToIpTest, DottedTextsPassResolvableNamesResolveOthersStay)
{
    const struct {
        const char* name;
        const char* out;
        bool lookedUp;
    } cases[] = {
        {"10.0.0.1", "10.0.0.1", false},
        {"0.0.0.0", "0.0.0.0", false},
        {"10.0.0.256", "10.0.0.256", true},
        {"10.0.0.1a", "10.0.0.1a", true},
        {"10,0,0,1", "10,0,0,1", true},
        {"10.0.0", "10.0.0", true},
        {"4294967297.0.0.1", "4294967297.0.0.1", true},  // no wrap round to 1
        {"camera.local", "127.0.0.42", true},
        {"no-such-host.invalid", "no-such-host.invalid", true},
        {"", "", true},
    };
    // NameToIp returns 1 in every case here, so the lookup counter and the output text are what
    // tell the cases apart.
    for (const auto& c : cases) {
        const int before = g_nLookups;
        std::string out = "stale";
        EXPECT_EQ(CCommonUtil::NameToIp(c.name, out), 1) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        // Valid dotted texts skip the resolver, anything else goes to it, and a failed lookup
        // leaves the input name in the output.
        EXPECT_EQ(g_nLookups > before, c.lookedUp) << c.name;
    }
}

TEST(UtilNameToIp, SystemLookupOfLocalhostFromManyThreads)
{
    // Eight threads call the system resolver at once, and each writes only its own slot, so no
    // lock is needed.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] { results[i] = LookUpLocalhost(static_cast<int>(i)); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& out : results) {
        // Shifting right by 24 leaves the first octet, which must be 127 for a loopback address.
        EXPECT_EQ(CCommonUtil::ToULongIp(out) >> 24, 127u) << out;
    }
}

TEST(UtilAddress, HostAddressesMasksAndSegments)
{
    const struct {
        const char* text;
        int host;
    } hosts[] = {{"10.0.0.1", 1},  {"223.1.1.1", 1}, {"0.1.2.3", 0},    {"127.0.0.1", 0},
                 {"224.0.0.1", 0}, {"10.0.0.0", 0},  {"10.0.0.255", 0}, {"255.255.255.255", 0}};
    // Rejected: a first octet of 0 or 127, 224 and above, and addresses ending in .0 or .255.
    for (const auto& h : hosts) {
        EXPECT_EQ(CCommonUtil::IsHostIpAddr(CCommonUtil::ToULongIp(h.text)), h.host) << h.text;
    }

    const struct {
        unsigned int mask;
        int valid;
    } masks[] = {{0u, 1},          {0xFFFFFF00u, 1}, {0xFFFFFFFFu, 1}, {0x80000000u, 1},
                 {0x00FFFFFFu, 0}, {0xFFFF00FFu, 0}, {0x00000001u, 0}, {0xFFFFFF01u, 0}};
    // Only masks whose ones form one unbroken run from the top bit pass; zero and all ones are
    // accepted.
    for (const auto& m : masks) {
        EXPECT_EQ(CCommonUtil::IsSubnetMask(m.mask), m.valid) << std::hex << m.mask;
    }

    const unsigned int mask = CCommonUtil::ToULongIp("255.255.255.0");
    EXPECT_EQ(CCommonUtil::IsSameNetSegment(CCommonUtil::ToULongIp("192.168.1.10"),
                                            CCommonUtil::ToULongIp("192.168.1.200"), mask),
              1);
    EXPECT_EQ(CCommonUtil::IsSameNetSegment(CCommonUtil::ToULongIp("192.168.1.10"),
                                            CCommonUtil::ToULongIp("192.168.2.10"), mask),
              0);
    // Any byte order works as long as all three share it.
    EXPECT_EQ(CCommonUtil::IsSameNetSegment(CCommonUtil::ToNetIp(CCommonUtil::ToULongIp("10.1.2.3")),
                                            CCommonUtil::ToNetIp(CCommonUtil::ToULongIp("10.1.9.9")),
                                            CCommonUtil::ToNetIp(CCommonUtil::ToULongIp("255.255.0.0"))),
              1);
}

TEST(UtilAddress, MachineAddressesAreAppendedWithoutLoopback)
{
    std::vector<std::string> addresses{"kept"};
    // Addresses are appended, so an entry already in the vector stays first.
    CCommonUtil::GetAllIpAddr(addresses);
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(addresses.front(), "kept");
    for (std::size_t i = 1; i < addresses.size(); ++i) {
        EXPECT_TRUE(IsDottedQuad(addresses[i])) << addresses[i];
        // Every appended entry must be a strict dotted quad outside 127.x.x.x.
        EXPECT_NE(CCommonUtil::ToULongIp(addresses[i]) >> 24, 127u) << addresses[i];
    }
}
