// Registration, the device list and sharing against the stand-in.

#include "test_cloud_env.h"

#include "records/api_data_device.h"
#include "mc/users/mc_sysconfig.h"

#include <limits>

TEST_F(CloudTest, RegistrationOutcomes)
{
    LogIn();
    // RC75 names VS-NEW-0075, which is not yet registered, so the first case registers it and the
    // second finds it taken; data.fr 22 gives the same code as that second case.
    const struct {
        const char* what;
        const char* reply;  // null: the stand-in's own answer
        const char* regCode;
        int result;
        const char* name;  // the registered name afterwards
    } cases[] = {
        {"accepted", nullptr, "RC75", 0, "VS-NEW-0075"},
        {"registered already", nullptr, "RC75", 2038, "kept"},
        {"unknown code", nullptr, "RC99", 2037, "kept"},
        {"refused by result", R"({"result":20})", "RC75", 2036, "kept"},
        {"refused inside data", R"({"result":0,"data":{"fr":22}})", "RC75", 2038, "kept"},
        {"empty name", R"({"result":0,"data":{"n":""}})", "RC75", 1, "kept"},
        {"no data", R"({"result":0})", "RC75", 1, "kept"},
        {"other name", R"({"result":0,"data":{"n":"VS-X"}})", "RC75", 0, "VS-X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_oStandIn.Clear());
        if (c.reply != nullptr) {
            Answer("POST", "/v2/s", 200, c.reply);
        }
        std::string name = "kept";
        // The name is in-out: it is written only when the reply carries a non-empty data.n; each
        // refusal returns its own code and leaves "kept".
        EXPECT_EQ(Client()->RegisterDevice(c.regCode, "Gate", name), c.result);
        EXPECT_EQ(name, c.name);
    }
    ASSERT_TRUE(m_oStandIn.Clear());
    // The new name carries an embedded zero; the body shows that only the part before it is sent,
    // next to the camera's name as "n".
    EXPECT_EQ(Client()->RenameDevice("RC72", kCamName, std::string("Door\0tail", 9)), 0);
    EXPECT_NE(Body(LastRequest()).find(R"("n":"VS-IPC-0072","n2":"Door",)"), std::string::npos);
    // An unknown code is refused with 2039 on removal, not with the 2037 of registration.
    EXPECT_EQ(Client()->UnRegisterDevice("RC99"), 2039);
}

TEST_F(CloudTest, DeviceListMembersAsATable)
{
    LogIn();
    const long long now = Now();
    // max is 2147483647; the 700000000 case uses std::min in long long because now plus that
    // offset passes max for any now after 1447483647.
    const int max = std::numeric_limits<int>::max();
    // du yields its first user before a semicolon, so ";user2" gives an empty user. sf and os
    // count only as the string true in any letter case or as JSON true. The owner from so is taken
    // only when the device is shared; otherwise the owner is the account.
    const struct {
        const char* member;  // the JSON members of one device
        const char* user;
        int shared;
        const char* owner;
        int online;
        long long validFrom;  // expected valid-until as now + this (or a fixed value below)
        // dt is a string of seconds. Spaces around it are allowed, and halves round away from zero
        // (2.5 to 3, -2.5 to -3). Text left unparsed, or nan, adds nothing. Infinities and huge
        // values clamp to the int range as a fixed result.
        bool fixed;
    } cases[] = {
        {R"("du":"user1;user2")", "user1", 0, "demo", 0, 0, false},
        {R"("du":";user2")", "", 0, "demo", 0, 0, false},
        {R"("du":"user1")", "user1", 0, "demo", 0, 0, false},
        {R"("sf":"TRUE","so":"owner1")", "", 1, "owner1", 0, 0, false},
        {R"("sf":"True","so":"owner2","os":"true")", "", 1, "owner2", 1, 0, false},
        {R"("sf":"yes","so":"owner3","os":"1")", "", 0, "demo", 0, 0, false},
        {R"("sf":true,"os":true,"so":"o")", "", 1, "o", 1, 0, false},
        {R"("dt":"3600")", "", 0, "demo", 0, 3600, false},
        {R"("dt":" 2.5 ")", "", 0, "demo", 0, 3, false},
        {R"("dt":"-2.5")", "", 0, "demo", 0, -3, false},
        {R"("dt":"abc")", "", 0, "demo", 0, 0, false},
        {R"("dt":"12abc")", "", 0, "demo", 0, 0, false},
        {R"("dt":"nan")", "", 0, "demo", 0, 0, false},
        {R"("dt":"inf")", "", 0, "demo", 0, max, true},
        {R"("dt":"-inf")", "", 0, "demo", 0, std::numeric_limits<int>::min(), true},
        {R"("dt":"1e30")", "", 0, "demo", 0, max, true},
        // Far beyond 2038: the sum is not wrapped.
        {R"("dt":"700000000")", "", 0, "demo", 0, std::min<long long>(now + 700000000LL, max), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_TRUE(m_oStandIn.Clear());
        // Each case answers the list with one device, d1, carrying the case's members.
        Answer("GET", "/v2/m", 200, std::string(R"({"result":0,"data":[{"n":"d1",)") + c.member + "}]}");
        std::list<CDdnsDevBean> list;
        // The client reads the clock between these two reads, so a relative result must fall
        // between before and after plus the offset.
        const long long before = Now();
        ASSERT_EQ(Client()->GetDeviceList(list), 0);
        const long long after = Now();
        ASSERT_EQ(list.size(), 1U);
        const CDdnsDevBean& bean = list.front();
        EXPECT_EQ(bean.m_strDevUser, c.user);
        EXPECT_EQ(bean.m_bShared, c.shared);
        EXPECT_EQ(bean.m_strOwner, c.owner);
        EXPECT_EQ(bean.m_bOnline, c.online);
        // Login mode is 1 for every listed device.
        EXPECT_EQ(bean.m_lLoginMode, 1);
        if (c.fixed) {
            EXPECT_EQ(bean.m_lValidUntil, c.validFrom);
        } else {
            EXPECT_GE(bean.m_lValidUntil, before + c.validFrom);
            EXPECT_LE(bean.m_lValidUntil, after + c.validFrom);
        }
        // The list never fills the port set.
        EXPECT_EQ(bean.m_oPort.m_usHttpPort, 80);
    }
}

// The list is appended to. The two default records passed in stay first, followed by the demo
// account's four devices: NVR, camera, odd and offline. VS-NEW-0075 is listed under account "-"
// and is left out, which makes six entries in all.
TEST_F(CloudTest, DeviceListFromTheAccountAndItsRefusals)
{
    LogIn();
    std::list<CDdnsDevBean> list(2);
    ASSERT_EQ(Client()->GetDeviceList(list), 0);
    ASSERT_EQ(list.size(), 6U);
    // Records already held stay first.
    EXPECT_EQ(list.front().m_strDevUser, CSysConfig::kDefaultDevUser);
    EXPECT_EQ(list.front().m_lValidUntil, -1);
    // Index 2 is the first listed device, the NVR; its fields come from its simulation entry and
    // its password from the cloud list.
    const CDdnsDevBean& nvr = *std::next(list.begin(), 2);
    EXPECT_EQ(nvr.m_strName, kNvrName);
    EXPECT_EQ(nvr.m_strDisplayName, "Hall");
    EXPECT_EQ(nvr.m_strRegCode, "RC71");
    EXPECT_EQ(nvr.m_strIp, "127.0.0.71");
    EXPECT_EQ(nvr.m_strType, "VR-3104@4CH");
    // admin is the first of its "admin;viewer" users.
    EXPECT_EQ(nvr.m_strDevUser, "admin");
    EXPECT_EQ(nvr.m_strDevPassword, kNvrPassword);
    EXPECT_EQ(nvr.m_bOnline, 1);
    EXPECT_EQ(nvr.m_strOwner, "demo");

    const struct {
        const char* reply;
        int result;
    } refusals[] = {
        {R"({"result":15})", 5012},
        {R"({"result":7,"data":[]})", 1},
        {R"({"result":0,"data":{"n":"x"}})", 1},
        {R"({"result":0,"data":[1]})", 1},
        {R"({"result":0,"data":[{"n":"ok"},{"n":7}]})", 1},
        {R"({"result":0,"data":[{"dt":3600}]})", 1},
        {"[]", 1},
        {"not json", 1},
    };
    // Each refusal is scripted for both the list path and the NVR's info path, and neither the
    // one-entry list nor the bean is changed. One bad entry among good ones refuses the whole
    // reply.
    for (const auto& r : refusals) {
        ASSERT_TRUE(m_oStandIn.Clear());
        Answer("GET", "/v2/m", 200, r.reply);
        Answer("GET", "/v2/m/VS-NVR-0071", 200, r.reply);
        std::list<CDdnsDevBean> untouched(1);
        EXPECT_EQ(Client()->GetDeviceList(untouched), r.result) << r.reply;
        EXPECT_EQ(untouched.size(), 1U) << r.reply;
        CDdnsDevBean bean;
        bean.m_strName = "kept";
        EXPECT_EQ(Client()->GetDeviceInfo(kNvrName, bean), r.result) << r.reply;
        EXPECT_EQ(bean.m_strName, "kept");
    }
    ASSERT_TRUE(m_oStandIn.Clear());
    Answer("GET", "/v2/m/VS-NVR-0071", 200, R"({"result":0,"data":[]})");
    CDdnsDevBean bean;
    // An empty data array gives 8 for a single device.
    EXPECT_EQ(Client()->GetDeviceInfo(kNvrName, bean), 8);
}

// GetDeviceInfo percent-encodes the name as one path segment. Space, slash, question mark and hash
// are escaped, and so are dots, so ".." never reaches the server as a dot segment.
TEST_F(CloudTest, NamesReachTheirOwnPath)
{
    LogIn();
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"VS-NVR-0071", "/v2/m/VS-NVR-0071"},
        {"a b/c?d#e", "/v2/m/a%20b%2Fc%3Fd%23e"},
        {"..", "/v2/m/%2E%2E"},
        {"../p", "/v2/m/%2E%2E%2Fp"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_oStandIn.Clear());
        CDdnsDevBean bean;
        Client()->GetDeviceInfo(c.name, bean);
        EXPECT_EQ(RawPath(LastRequest()), c.path) << c.name;
    }
    CDdnsDevBean bean;
    ASSERT_EQ(Client()->GetDeviceInfo(kNvrName, bean), 0);
    EXPECT_EQ(bean.m_strName, kNvrName);
    ASSERT_TRUE(m_oStandIn.Clear());
    CShareDevInfo share;
    // Share paths under /v2/p encode names the same way.
    Client()->GetShareDeviceInfo("x/y", share);
    EXPECT_EQ(RawPath(LastRequest()), "/v2/p/x%2Fy");
}

TEST_F(CloudTest, SharingRequestsAndTheShareList)
{
    LogIn();
    CShareDevInfo info;
    // Sharing with the logged-in account itself is refused with 2052 before any request is sent.
    info.m_strOtherUser = kCloudUser;
    ASSERT_TRUE(m_oStandIn.Clear());
    EXPECT_EQ(Client()->ShareDevice(kNvrName, info), 2052);
    EXPECT_EQ(Requests().size(), 0);

    // sdt is sent as the seconds left, m_nValidTime minus now: 90 ahead in the first case, 10
    // behind in the second.
    const struct {
        long long offset;  // valid-until as now + offset; the fixed values below otherwise
        int fixed;
        const char* sdt;
    } times[] = {
        {90, 0, "90"},
        {-10, 0, "-10"},
        {0, std::numeric_limits<int>::min(), nullptr},
    };
    for (const auto& t : times) {
        ASSERT_TRUE(m_oStandIn.Clear());
        info.m_strOtherUser = "Demo";  // another letter case is another user
        info.m_strDevUser = "viewer";
        info.m_strDesc = "night \"shift\"";
        const long long now = Now();
        info.m_nValidTime = t.sdt != nullptr ? static_cast<int>(now + t.offset) : t.fixed;
        ASSERT_EQ(Client()->ShareDevice(kNvrName, info), 0);
        const std::string body = Body(LastRequest());
        // Far in the past: the remaining seconds are clamped to the int range.
        const std::string sdt = t.sdt != nullptr ? t.sdt : std::to_string(std::numeric_limits<int>::min());
        if (t.sdt != nullptr && Now() != now) {
            continue;  // a second passed between the two clock reads
        }
        // Keys come in alphabetical order and quotes in the description are escaped. sdt is sent
        // as a string, and the body ends with a newline.
        EXPECT_EQ(body, R"({"du":"viewer","n":"VS-NVR-0071","p":"78397d10ce408bedea0f03fdff8d817e",)"
                        R"("sd":"night \"shift\"","sdt":")" +
                            sdt +
                            R"(","st":"Demo","t":"ShareSet","u":"demo"})"
                            "\n");
    }

    ASSERT_TRUE(m_oStandIn.Clear());
    EXPECT_EQ(Client()->UnShareDevice(kNvrName, "Demo"), 0);
    EXPECT_EQ(
        Body(LastRequest()),
        R"({"n":"VS-NVR-0071","of":"true","p":"78397d10ce408bedea0f03fdff8d817e","st":"Demo","t":"ShareCancel","u":"demo"})"
        "\n");
    EXPECT_EQ(Client()->UnShareDevice(kNvrName), 2039);
    EXPECT_EQ(
        Body(LastRequest()),
        R"({"n":"VS-NVR-0071","of":"false","p":"78397d10ce408bedea0f03fdff8d817e","st":"","t":"ShareCancel","u":"demo"})"
        "\n");
    // Renaming a share sends the old name as on and the new one as nn2.
    EXPECT_EQ(Client()->RenameSharedDevice(kNvrName, "Lobby"), 0);
    EXPECT_EQ(
        Body(LastRequest()),
        R"({"nn2":"Lobby","on":"VS-NVR-0071","p":"78397d10ce408bedea0f03fdff8d817e","t":"ShareModify","u":"demo"})"
        "\n");

    // The share list replaces the caller's; an empty or refused one leaves it.
    info.m_strOtherUser = "other";
    info.m_nValidTime = static_cast<int>(Now() + 600);
    // Two shares to other give the list its two entries; the five default entries passed in are
    // dropped.
    ASSERT_EQ(Client()->ShareDevice(kNvrName, info), 0);
    ASSERT_EQ(Client()->ShareDevice(kCamName, info), 0);
    std::list<CShareDevInfo> list(5);
    ASSERT_EQ(Client()->GetShareList(list), 0);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list.front().m_strDevCode, kNvrName);
    // The NVR's share shows the name Lobby given by the rename above.
    EXPECT_EQ(list.front().m_strDevName, "Lobby");
    EXPECT_EQ(list.front().m_strOtherUser, "other");
    EXPECT_EQ(list.front().m_strDevUser, "viewer");
    EXPECT_EQ(list.front().m_strDesc, "night \"shift\"");
    // Two seconds of slack cover the clock reads on either side of the request.
    EXPECT_NEAR(list.front().m_nValidTime, Now() + 600, 2);
    CShareDevInfo one;
    ASSERT_EQ(Client()->GetShareDeviceInfo(kCamName, one), 0);
    EXPECT_EQ(one.m_strDevCode, kCamName);

    // Empty or missing data gives 8, and result 15 wins even with data present. A non-string name
    // refuses the reply. Each case leaves the five kept entries.
    const struct {
        const char* reply;
        int result;
    } refusals[] = {
        {R"({"result":0,"data":[]})", 8},
        {R"({"result":0})", 8},
        {R"({"result":15,"data":[{"n":"x"}]})", 5012},
        {R"({"result":0,"data":[{"n":1}]})", 1},
        {"oops", 1},
    };
    for (const auto& r : refusals) {
        ASSERT_TRUE(m_oStandIn.Clear());
        Answer("GET", "/v2/p", 200, r.reply);
        std::list<CShareDevInfo> kept(5);
        EXPECT_EQ(Client()->GetShareList(kept), r.result) << r.reply;
        EXPECT_EQ(kept.size(), 5U) << r.reply;
    }
    // Share entries read "dt" as atof does.
    const struct {
        const char* dt;
        long long offset;
        bool fixed;
    } dts[] = {{"12abc", 12, false}, {"nan", 0, false}, {"1e30", std::numeric_limits<int>::max(), true}};
    // Unlike the device list, where "12abc" adds nothing, here it adds 12; nan still adds nothing
    // and 1e30 clamps to int max.
    for (const auto& d : dts) {
        ASSERT_TRUE(m_oStandIn.Clear());
        Answer("GET", "/v2/p", 200, std::string(R"({"result":0,"data":[{"n":"a","dt":")") + d.dt + "\"}]}");
        std::list<CShareDevInfo> shares;
        const long long before = Now();
        ASSERT_EQ(Client()->GetShareList(shares), 0);
        if (d.fixed) {
            EXPECT_EQ(shares.front().m_nValidTime, d.offset);
        } else {
            EXPECT_GE(shares.front().m_nValidTime, before + d.offset) << d.dt;
            EXPECT_LE(shares.front().m_nValidTime, Now() + d.offset) << d.dt;
        }
        // With no st member the other user stays empty.
        EXPECT_EQ(shares.front().m_strOtherUser, "");
    }
}
