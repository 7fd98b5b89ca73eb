// A device's own web page, port maps and the alias file.

#include "test_cloud_env.h"

#include "common/common_appdir.h"
#include "mc/cloud/mc_deviceport.h"
#include "mc/cloud/mc_devnetbean.h"

#include <QDir>

#include <arpa/inet.h>
#include <QTemporaryDir>

namespace {

// Serves as the ports page of m_oStandIn's device. Its values are of mixed JSON kinds. SDKPort and
// NATRTSPPort are strings, RTSPPort is a bool, and LivePort is 70000, which lies above the
// unsigned short range. The first test's expectations show how each kind is read.
QJsonObject PortPage()
{
    return QJsonObject{{"IPAddr", QJsonArray{"10.0.0.5", "127.0.0.1"}},
                       {"HTTPPort", 80},
                       {"SDKPort", "8000"},
                       {"RTSPPort", true},
                       {"LivePort", 70000},
                       {"RecordPort", 9000},
                       {"NATHTTPPort", 1080},
                       {"NATSDKPort", 18000},
                       {"NATRTSPPort", "1554"},
                       {"NATLivePort", 1555},
                       {"NATRecordPort", 1556}};
}

}  // namespace

TEST_F(CloudTest, DevicePageChoosesDirectOrTranslatedPortsAndNeverAuthenticates)
{
    // Logged in: the account's authentication must still not reach the device.
    LogIn();
    const struct {
        const char* host;
        unsigned short sdk, http, rtsp, live, record;
    } cases[] = {
        {"127.0.0.1", 8000, 80, 0, 4464, 9000},
        {"localhost", 18000, 1080, 1554, 1555, 1556},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // Clear empties m_oStandIn's request log, so Requests() below holds only this case's
        // requests.
        ASSERT_TRUE(m_oStandIn.Clear());
        // Version.html answers with DeviceType IPC and a URL, and the ports page is served at that
        // URL. The client fetches the second page only because Version.html names it.
        ASSERT_FALSE(m_oStandIn
                         .Command({{"op", "web"},
                                   {"version", QJsonObject{{"DeviceType", "IPC"}, {"URL", "cgi/ports.json"}}},
                                   {"pages", QJsonObject{{"cgi/ports.json", PortPage()}}}})
                         .isEmpty());
        CDevNetBean out;
        ASSERT_EQ(Client()->GetDeviceHtml(c.host, static_cast<unsigned short>(m_oStandIn.WebPort()), out), 0);
        // DeviceType IPC gives type 0; the kinds table below gives 48 for ENVR and 32 for DVR.
        EXPECT_EQ(out.m_nDevType, 0);
        EXPECT_EQ(out.m_usSdkPort, c.sdk);
        EXPECT_EQ(out.m_usHttpPort, c.http);
        EXPECT_EQ(out.m_usRtspPort, c.rtsp);
        EXPECT_EQ(out.m_usLivePort, c.live);
        EXPECT_EQ(out.m_usRecordPort, c.record);
        const QJsonArray requests = Requests();
        // Exactly two requests, in this order: Version.html first, then the page it names, with a
        // slash put before the URL.
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(RawPath(requests[0].toObject()), "/Version.html");
        EXPECT_EQ(RawPath(requests[1].toObject()), "/cgi/ports.json");
        for (const QJsonValue& request : requests) {
            // Checked on every request, because LogIn above gave the client an account
            // authentication that must not be sent to the device.
            EXPECT_FALSE(HasAuthorization(request.toObject()));
        }
    }
    // A host that could carry user data or a path reaches nothing.
    ASSERT_TRUE(m_oStandIn.Clear());
    // Each host is refused with 2 before any request is made: empty, user data before an @, a
    // path, an empty query or fragment, or a space.
    for (const char* host : {"", "user@127.0.0.1", "127.0.0.1/x", "127.0.0.1?", "127.0.0.1#", "a b"}) {
        CDevNetBean untouched;
        EXPECT_EQ(Client()->GetDeviceHtml(host, static_cast<unsigned short>(m_oStandIn.WebPort()), untouched), 2)
            << host;
    }
    EXPECT_TRUE(Requests().isEmpty());
    // Even when the device has the cloud host's address.
    ASSERT_TRUE(m_oStandIn.Clear());
    CDevNetBean none;
    // 2035 is the same result as the kinds case that serves no Version.html, and LastRequest shows
    // that the request sent to the cloud port carries no authorization either.
    EXPECT_EQ(Client()->GetDeviceHtml("127.0.0.1", static_cast<unsigned short>(m_oStandIn.CloudPort()), none), 2035);
    EXPECT_FALSE(HasAuthorization(LastRequest()));

    // Each kind sets only Version.html, with no ports page and no Clear between kinds. ENVR and
    // DVR succeed with their type even without a usable URL. An empty or numeric DeviceType
    // answers 1 and leaves the type alone, and no Version.html answers 2035. IPC with a URL that
    // is not served also answers 2035 but has already written type 0, so the type is set before
    // the second page is fetched.
    const struct {
        QJsonValue version;  // undefined: no Version.html
        int result;
        int type;
    } kinds[] = {
        {QJsonObject{{"DeviceType", "ENVR"}, {"URL", ""}}, 0, 48},
        {QJsonObject{{"DeviceType", "DVR"}}, 0, 32},
        {QJsonObject{{"DeviceType", ""}}, 1, -5},
        {QJsonObject{{"DeviceType", 3}}, 1, -5},
        {QJsonValue(QJsonValue::Undefined), 2035, -5},
        {QJsonObject{{"DeviceType", "IPC"}, {"URL", "missing.json"}}, 2035, 0},
    };
    for (const auto& k : kinds) {
        ASSERT_FALSE(m_oStandIn.Command({{"op", "web"}, {"version", k.version}}).isEmpty());
        CDevNetBean out;
        // Sentinels: -5 shows whether the type was written, and 7 whether any port was.
        out.m_nDevType = -5;
        out.m_usHttpPort = 7;
        EXPECT_EQ(Client()->GetDeviceHtml("127.0.0.1", static_cast<unsigned short>(m_oStandIn.WebPort()), out),
                  k.result);
        EXPECT_EQ(out.m_nDevType, k.type);
        // The HTTP port stays 7 in every kind, so none of these outcomes fills the ports.
        EXPECT_EQ(out.m_usHttpPort, 7);
    }
}

TEST(CloudPortMap, ListsAsATable)
{
    // Each name is paired with the value at the same place in the third list; the second list's
    // contents never show in a result, only its count does. Empty parts are dropped first, so
    // ";rtsp;live;replay;other;" gives four names. If the counts differ, the fresh CDevicePort
    // keeps its values, which the empty case shows as http 80, rtsp 554 and 0 elsewhere. A
    // repeated name keeps its first value (3, not 4), "other" is ignored, and live 70000 comes out
    // as 4464.
    const struct {
        const char* names;
        const char* second;
        const char* values;
        unsigned short sdk, http, rtsp, live, replay;
    } cases[] = {
        {"http;sdk", "80;8000", "8080;9000", 9000, 8080, 554, 0, 0},
        {"http;sdk", "80", "8080;9000", 0, 80, 554, 0, 0},
        {"http;;http", "1;2", "3;4", 0, 3, 554, 0, 0},
        {";rtsp;live;replay;other;", "a;b;c;d", "1554;70000;9;1", 0, 80, 1554, 4464, 9},
        {"", "", "", 0, 80, 554, 0, 0},
    };
    for (const auto& c : cases) {
        CDevicePort ports;
        CDdnsClient::GetInstance()->ParsePortMap(c.names, c.second, c.values, ports);
        EXPECT_EQ(ports.m_usSdkPort, c.sdk) << c.names;
        EXPECT_EQ(ports.m_usHttpPort, c.http) << c.names;
        EXPECT_EQ(ports.m_usRtspPort, c.rtsp) << c.names;
        EXPECT_EQ(ports.m_usLivePort, c.live) << c.names;
        EXPECT_EQ(ports.m_usReplayPort, c.replay) << c.names;
    }
}

TEST_F(CloudTest, AliasesRoundTripInALongProgramFolder)
{
    // A program folder whose path is far beyond 260 characters.
    QString deep = m_oAppDir.path();
    // Each segment carries the length so far, so the folder names differ; the loop stops at the
    // first length of 300 or more.
    while (deep.size() < 300) {
        deep += QStringLiteral("/folder-of-the-program-%1").arg(deep.size());
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    // The old value is put back at the end; while VYM_APP_DIR names the deep folder, the alias
    // file is expected inside it.
    const QByteArray previous = qgetenv("VYM_APP_DIR");
    qputenv("VYM_APP_DIR", deep.toUtf8());
    const CDdnsClient* client = Client();
    // A device with no alias yet answers the default passed in.
    EXPECT_EQ(client->GetDeviceAlias("RC71", "Hall"), "Hall");
    client->SetDeviceAlias("RC71", "Halle Süd");
    client->SetDeviceAlias("RC72", "Door");
    // Writing RC71 again replaces its alias while RC72, written in between, survives, so each
    // write keeps the other devices' entries.
    client->SetDeviceAlias("RC71", "Hall B");
    EXPECT_EQ(client->GetDeviceAlias("RC71", "x"), "Hall B");
    EXPECT_EQ(client->GetDeviceAlias("RC72", "x"), "Door");
    EXPECT_TRUE(QFile::exists(deep + "/cloud_devalias.ini"));
    // Nothing landed in a folder cut from the long one.
    EXPECT_FALSE(QFile::exists(deep.left(259)));
    qputenv("VYM_APP_DIR", previous);
}

namespace {

// Names resolve through this table only: no test asks a name server.
int TestResolver(const std::string& name, std::string& out)
{
    if (name == "cloud.test") {
        out = "127.0.0.7";
        return 0;
    }
    return 1;
}

}  // namespace

TEST(CloudHostAddress, LeadingSchemeIsDroppedOnlyAtTheStart)
{
    // HostName2IpAddr resolves through TestResolver until the old resolver is put back at the end.
    const CCommonUtil::HostResolverFn previous = CCommonUtil::SetHostResolver(TestResolver);
    const struct {
        const char* host;
        const char* address;  // null: does not resolve
    } cases[] = {
        {"http://cloud.test", "127.0.0.7"}, {"cloud.test", "127.0.0.7"},      {"127.0.0.5", "127.0.0.5"},
        {"HTTP://cloud.test", nullptr},     {"x http://cloud.test", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        // Zero-filled, so a host that does not resolve is expected as s_addr 0.
        in_addr expected{};
        if (c.address != nullptr) {
            ASSERT_EQ(inet_pton(AF_INET, c.address, &expected), 1);
        }
        EXPECT_EQ(CDdnsClient::GetInstance()->HostName2IpAddr(c.host), expected.s_addr) << c.host;
    }
    CCommonUtil::SetHostResolver(previous);
}
