// The transport: request bodies, the generic reply reading, HTTP failures, the reply buffer and its
// cap, time-outs and the certificate check of an https host.

#include "test_cloud_env.h"

#include "mc/cloud/mc_ddnsproperty.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <QTemporaryDir>

#include <cstring>

// Each request is a POST to /v2/s whose body is the expected JSON plus a newline. Keys come in
// alphabetical order, and quotes and backslashes are escaped. cf is "true" only for an account
// registration. p is the same for every request made with the demo password.
TEST_F(CloudTest, RequestBodiesKeepKeyOrderAndEscape)
{
    const struct {
        const char* what;
        std::function<int()> send;
        const char* body;
    } cases[] = {
        {"login", [] { return Client()->Login("demo", "pw-cloud"); },
         R"({"cf":"false","p":"78397d10ce408bedea0f03fdff8d817e","t":"Register","u":"demo"})"},
        {"register account", [] { return Client()->Register("new\"one\\", ""); },
         R"({"cf":"true","p":"d41d8cd98f00b204e9800998ecf8427e","t":"Register","u":"new\"one\\"})"},
        {"register device",
         [] {
             std::string name;
             return Client()->RegisterDevice("RC75", "Gate", name);
         },
         R"({"cf":"false","n2":"Gate","p":"78397d10ce408bedea0f03fdff8d817e","sn":"RC75","t":"Register","u":"demo"})"},
        {"remove device", [] { return Client()->UnRegisterDevice("RC72"); },
         R"({"cf":"false","n":"","p":"78397d10ce408bedea0f03fdff8d817e","sn":"RC72","t":"Register","u":"demo"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_oStandIn.Clear());
        // The result is ignored; only the recorded request is compared.
        c.send();
        const QJsonObject request = LastRequest();
        EXPECT_EQ(request.value("method").toString(), "POST");
        EXPECT_EQ(RawPath(request), "/v2/s");
        EXPECT_EQ(Body(request), std::string(c.body) + "\n");
        // A POST carries neither the account's authentication nor a user agent of its own.
        EXPECT_FALSE(HasAuthorization(request));
    }
    // An empty property serializes as JSON null with the same closing newline.
    CDdnsProperty empty;
    EXPECT_EQ(empty.ToJsonString(), "null\n");
}

TEST_F(CloudTest, ReplyReadingMapsCodesAndRefusesOtherShapes)
{
    // A numeric data.fr of 21, 22 or 23, in an object or the first array element, maps to 2037 to
    // 2039. Results 20, 15 and 16 have codes of their own, and any other result gives 1. result
    // must be an integer, so "0", [0], 1.5 and 1e300 give 1.
    const struct {
        const char* reply;
        int result;
    } cases[] = {
        {R"({"result":0})", 0},
        {R"({"result":0,"data":null})", 0},
        {R"({"result":0,"data":[]})", 0},
        {R"({"result":0,"data":[{"fr":21}]})", 2037},
        {R"({"result":0,"data":{"fr":22}})", 2038},
        {R"({"result":0,"data":{"fr":23}})", 2039},
        {R"({"result":20})", 2036},
        {R"({"result":15})", 5012},
        {R"({"result":16})", 5013},
        {R"({"result":7})", 1},
        {"", 1},
        {"<html><body>busy</body></html>", 1},
        // Valid JSON of another shape answers 1 and never throws.
        {"[1,2]", 1},
        {"\"text\"", 1},
        {R"({"result":"0"})", 1},
        {R"({"result":[0]})", 1},
        {R"({"result":1.5})", 1},
        {R"({"result":1e300})", 1},
        {R"({"result":0,"data":{"fr":"21"}})", 1},
        {R"({"result":0,"data":[7]})", 1},
        {R"({"result":0,"data":"x"})", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Client()->ParseResponseResult(c.reply, static_cast<unsigned int>(std::strlen(c.reply))), c.result)
            << c.reply;
    }
    // A null reply of length zero answers 1, like an empty one.
    EXPECT_EQ(Client()->ParseResponseResult(nullptr, 0), 1);
}

TEST_F(CloudTest, OnlyStatus200CountsAndRedirectsAreNotFollowed)
{
    LogIn();
    // Every non-200 status gives 2035 and leaves the list as it was, even though the body would
    // parse.
    for (const int status : {302, 404, 500}) {
        ASSERT_TRUE(m_oStandIn.Clear());
        Answer("GET", "/v2/m", status, R"({"result":0,"data":[]})");
        std::list<CDdnsDevBean> list;
        EXPECT_EQ(Client()->GetDeviceList(list), 2035) << status;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(Requests().size(), 1) << "a redirect is not followed";
    }
    ASSERT_TRUE(m_oStandIn.Clear());
    // With status 200 the body's result decides, so result 16 gives 5013.
    Answer("POST", "/v2/s", 200, R"({"result":16})");
    EXPECT_EQ(Client()->UnRegisterDevice("RC72"), 5013);
}

TEST(CloudBuffer, GrowsByDoublingAndKeepsAZeroBehindTheData)
{
    // The buffer starts at 1024 bytes and doubles when the data plus a closing zero would not fit.
    // 1023 bytes fit exactly; 1024 bytes need 1025, so it grows to 2048. Two pieces of 600 make
    // 1200 and also give 2048, and no data keeps 1024.
    const struct {
        std::vector<unsigned int> pieces;
        unsigned int capacity;
    } cases[] = {
        {{1023}, 1024},
        {{1024}, 2048},
        {{600, 600}, 2048},
        {{}, 1024},
    };
    for (const auto& c : cases) {
        CDdnsRecvBuff buffer(1024);
        unsigned int total = 0;
        for (const unsigned int piece : c.pieces) {
            std::vector<char> data(piece, 'x');
            EXPECT_EQ(CurlWriteDataCallback(data.data(), 1, piece, &buffer), piece);
            total += piece;
        }
        EXPECT_EQ(buffer.m_lSize, c.capacity);
        EXPECT_EQ(buffer.m_lLength, total);
        // A zero follows the data, so the buffer reads as a C string.
        EXPECT_EQ(buffer.m_pBuffer[total], '\0');
    }
    // Without storage, or without a buffer, nothing is taken.
    CDdnsRecvBuff cursor;
    char byte = 'x';
    EXPECT_EQ(CurlWriteDataCallback(&byte, 1, 1, &cursor), 0U);
    EXPECT_EQ(CurlWriteDataCallback(&byte, 1, 1, nullptr), 0U);

    // The cap: a reply may fill the limit less the closing zero, not one byte more.
    CDdnsRecvBuff capped(1024);
    // kMaxReplyBytes - 1 bytes of data plus the zero fill the cap exactly; one more byte is
    // refused and the stored reply stays as it was.
    std::vector<char> big(CDdnsClient::kMaxReplyBytes - 1, 'y');
    EXPECT_EQ(CurlWriteDataCallback(big.data(), 1, big.size(), &capped), big.size());
    EXPECT_EQ(CurlWriteDataCallback(&byte, 1, 1, &capped), 0U);
    EXPECT_EQ(capped.m_lLength, CDdnsClient::kMaxReplyBytes - 1);
    EXPECT_EQ(capped.m_pBuffer[capped.m_lLength], '\0');

    // The read cursor hands out one byte per call, then ends.
    const char body[] = "ab";
    CDdnsRecvBuff reader;
    reader.m_pBuffer = const_cast<char*>(body);
    // For reading, m_lSize serves as the length of the data to send.
    reader.m_lSize = 2;
    char out[4] = {};
    // Room for four bytes still yields one per call; the third call finds the data used up and
    // returns 0, which ends the upload.
    EXPECT_EQ(CurlReadDataCallback(out, 1, 4, &reader), 1U);
    EXPECT_EQ(CurlReadDataCallback(out + 1, 1, 4, &reader), 1U);
    EXPECT_EQ(CurlReadDataCallback(out + 2, 1, 4, &reader), 0U);
    // out was zeroed, so its third byte terminates the two bytes read.
    EXPECT_STREQ(out, "ab");
}

TEST_F(CloudTest, OversizedAndSlowRepliesFail)
{
    LogIn();
    // A reply padded to kMaxReplyBytes overflows the cap and fails with 2035; padded to two bytes
    // less, it still reads.
    ASSERT_TRUE(m_oStandIn.Script("GET", "/v2/m", 200, R"({"result":0,"data":[]})", 1, 0,
                                  static_cast<int>(CDdnsClient::kMaxReplyBytes)));
    std::list<CDdnsDevBean> list;
    EXPECT_EQ(Client()->GetDeviceList(list), 2035);
    // Just below the cap the padded reply still reads.
    ASSERT_TRUE(m_oStandIn.Script("GET", "/v2/m", 200, R"({"result":0,"data":[]})", 1, 0,
                                  static_cast<int>(CDdnsClient::kMaxReplyBytes) - 2));
    EXPECT_EQ(Client()->GetDeviceList(list), 0);

    // Time-outs of 300 against a reply scripted with 3000 make the request fail with 2035, leaving
    // the list empty.
    CDdnsClient::SetTimeoutsForTest(300, 300);
    ASSERT_TRUE(m_oStandIn.Script("GET", "/v2/m", 200, R"({"result":0,"data":[]})", 1, 3000));
    EXPECT_EQ(Client()->GetDeviceList(list), 2035);
    EXPECT_TRUE(list.empty());
}

namespace {

// Deleters so the OpenSSL objects are freed when their unique_ptr goes out of scope.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

CertPtr MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca)
{
    CertPtr cert(X509_new());
    // Version value 2 is X.509 v3, which the extensions below need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ca ? 1 : 2);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The extension context names the issuer, or the certificate itself when it is self-signed.
    X509V3_set_ctx(&context, issuer != nullptr ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
    const char* const extensions[][2] = {{"basicConstraints", ca ? "critical,CA:TRUE" : "CA:FALSE"},
                                         {"subjectAltName", ca ? "email:ca@localhost" : "IP:127.0.0.1"}};
    for (const auto& e : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf(nullptr, &context, e[0], e[1]);
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(cert.get(), issuerKey, EVP_sha256());
    return cert;
}

// Writes the certificate when one is given, else the private key without encryption; true only
// when the PEM write succeeded.
bool WritePem(const QString& path, X509* cert, EVP_PKEY* key)
{
    FILE* file = std::fopen(path.toUtf8().constData(), "w");
    if (file == nullptr) {
        return false;
    }
    const bool ok = cert != nullptr ? PEM_write_X509(file, cert) == 1
                                    : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    return ok;
}

}  // namespace

TEST_F(CloudTest, HttpsHostIsVerifiedAgainstTheTrustedCa)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const KeyPtr caKey(EVP_RSA_gen(2048));
    const KeyPtr serverKey(EVP_RSA_gen(2048));
    ASSERT_TRUE(caKey && serverKey);
    const CertPtr ca = MakeCert(caKey.get(), "Test CA", nullptr, caKey.get(), true);
    const CertPtr server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false);
    const QString caPath = dir.filePath("ca.pem");
    const QString certPath = dir.filePath("server.pem");
    const QString keyPath = dir.filePath("server.key");
    ASSERT_TRUE(WritePem(caPath, ca.get(), nullptr));
    ASSERT_TRUE(WritePem(certPath, server.get(), nullptr));
    ASSERT_TRUE(WritePem(keyPath, nullptr, serverKey.get()));
    const QJsonObject started = m_oStandIn.Command({{"op", "tls"}, {"cert", certPath}, {"key", keyPath}});
    const int port = started.value("https").toInt();
    ASSERT_NE(port, 0) << QJsonDocument(started).toJson().toStdString();
    ASSERT_EQ(Client()->Initialize("https://127.0.0.1:" + std::to_string(port)), 0);

    // Without the CA file the failed verification surfaces as the generic transport failure, 2035.
    EXPECT_EQ(Client()->Login(kCloudUser, kCloudPassword), 2035);
    // TearDown clears this CA file again.
    CDdnsClient::SetCaFileForTest(caPath.toStdString());
    EXPECT_EQ(Client()->Login(kCloudUser, kCloudPassword), 0);
}
