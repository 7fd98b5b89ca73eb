// The account: login outcomes, the authentication of GET requests between login and logout, and
// requests on other threads while a login runs.

#include "test_cloud_env.h"

#include <QtConcurrent>

#include <atomic>
#include <thread>

TEST_F(CloudTest, LoginOutcomes)
{
    const struct {
        const char* what;
        const char* reply;  // null: the stand-in's own answer
        const char* user;
        const char* password;
        int result;
        const char* loginName;
    } cases[] = {
        {"accepted", nullptr, "demo", "pw-cloud", 0, "demo"},
        {"unknown user", nullptr, "nobody", "pw", 5012, ""},
        {"wrong password", nullptr, "demo", "wrong", 5013, ""},
        {"no data", R"({"result":0})", "demo", "pw-cloud", 1, ""},
        {"data without u", R"({"result":0,"data":{}})", "demo", "pw-cloud", 0, ""},
        {"another name", R"({"result":0,"data":{"u":"x"}})", "demo", "pw-cloud", 0, "x"},
        {"wrong type", R"({"result":0,"data":{"u":5}})", "demo", "pw-cloud", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Client()->Logout();
        Client()->m_hCloud = nullptr;
        ASSERT_TRUE(m_oStandIn.Clear());
        if (c.reply != nullptr) {
            Answer("POST", "/v2/s", 200, c.reply);
        }
        EXPECT_EQ(Client()->Login(c.user, c.password), c.result);
        // The user name given is kept whatever the outcome.
        EXPECT_EQ(Client()->GetLoginUser(), c.user);
        // The SDK's cloud login opens only after an accepted login.
        EXPECT_EQ(Client()->m_hCloud.load() != nullptr, c.result == 0);
        ASSERT_TRUE(m_oStandIn.Clear());
        std::list<CDdnsDevBean> list;
        Client()->GetDeviceList(list);
        const QJsonObject get = LastRequest();
        EXPECT_EQ(HasAuthorization(get), std::string(c.loginName).size() > 0);
        if (HasAuthorization(get)) {
            const QString expected =
                "Basic " + QString::fromLatin1(QByteArray(c.loginName)
                                                   .append(":")
                                                   .append(QByteArray::fromStdString(
                                                       CCommonUtil::MD5CalcHex(const_cast<char*>(c.password), 0)))
                                                   .toBase64());
            EXPECT_EQ(get.value("headers").toObject().value("Authorization").toString(), expected);
        }
    }
}

TEST_F(CloudTest, GetsAuthenticateOnlyBetweenLoginAndLogout)
{
    std::list<CDdnsDevBean> list;
    // Before a login the service refuses the list: nothing is appended.
    EXPECT_EQ(Client()->GetDeviceList(list), 2035);
    EXPECT_FALSE(HasAuthorization(LastRequest()));
    LogIn();
    EXPECT_EQ(Client()->GetDeviceList(list), 0);
    EXPECT_TRUE(HasAuthorization(LastRequest()));
    EXPECT_EQ(LastRequest().value("headers").toObject().value("User-Agent").toString(), "libcurl-agent/1.0");
    EXPECT_EQ(list.size(), 4U);

    Client()->Logout();
    EXPECT_EQ(Client()->GetLoginUser(), "");
    list.clear();
    EXPECT_EQ(Client()->GetDeviceList(list), 2035);
    EXPECT_FALSE(HasAuthorization(LastRequest()));
    EXPECT_TRUE(list.empty());
    // A change after the logout carries no login data either.
    ASSERT_TRUE(m_oStandIn.Clear());
    EXPECT_EQ(Client()->UnRegisterDevice("RC72"), 5012);
    EXPECT_NE(Body(LastRequest()).find(R"("p":"","sn":"RC72","t":"Register","u":"")"), std::string::npos);
}

TEST_F(CloudTest, PasswordChangeAuthenticatesWithTheNewDigest)
{
    LogIn();
    const std::string oldDigest = CCommonUtil::MD5CalcHex(const_cast<char*>(kCloudPassword), 0);
    const std::string newDigest = CCommonUtil::MD5CalcHex(const_cast<char*>("pw-new"), 0);
    ASSERT_EQ(Client()->SetPassword(oldDigest, "pw-new"), 0);
    EXPECT_EQ(Body(LastRequest()), R"({"cf":"false","np":")" + newDigest + R"(","p":")" + oldDigest +
                                       R"(","t":"Register","u":"demo"})"
                                       "\n");
    std::list<CDdnsDevBean> list;
    EXPECT_EQ(Client()->GetDeviceList(list), 0);
    // A refused change keeps the digest.
    EXPECT_EQ(Client()->SetPassword("wrong", "pw-other"), 5013);
    EXPECT_EQ(Client()->GetDeviceList(list), 0);
}

TEST_F(CloudTest, RequestsOnOtherThreadsWhileLoginsRun)
{
    LogIn();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    // A request sees the login data of one login: either accepted (0) or, between a login's two
    // writes, a digest that does not fit (2035), never a crash or a mixed text.
    auto reader = [&] {
        while (!stop) {
            std::list<CDdnsDevBean> list;
            const int result = Client()->GetDeviceList(list);
            if (result != 0 && result != 2035) {
                ++torn;
            }
            const std::string user = Client()->GetLoginUser();
            if (user != "demo" && user != "other") {
                ++torn;
            }
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Client()->Login(i % 2 == 0 ? "other" : kCloudUser, i % 2 == 0 ? "pw-other" : kCloudPassword), 0);
    }
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(torn.load(), 0);
}
