/*
 * Talks to the cloud account service over libcurl: each request builds a JSON or authenticated
 * GET, runs synchronously through SendUrlMessage, and feeds the reply text to a reader callback,
 * mostly ReadReplyHead and ParseResponseResult, which map the service's numeric codes to the
 * program's result codes. The login data (server, user name, login name, password digest) is
 * shared state under m_oLoginMutex; request paths copy it under the lock and release it before the
 * transfer. Initialize must run before any request so libcurl is set up and the server base is
 * known. Login also opens the SDK's cloud login, kept in m_hCloud. Test hooks change time-outs and
 * the CA file through process-wide globals read at the start of each request.
 */
#include "mc/cloud/mc_ddnsclient.h"

#include "common/api_log.h"
#include "common/common_singleton.h"
#include "mc/cloud/mc_ddnsjson.h"
#include "mc/cloud/mc_ddnsproperty.h"
#include "mc/cloud/mc_ddnsrecvbuff.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "util/api_util.h"

#include <QDateTime>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

// The single instance, published atomically so readers can load it without the instance mutex.
std::atomic<CDdnsClient*> CDdnsClient::sm_pInstance{nullptr};
std::mutex CDdnsClient::sm_oInstanceMutex;

namespace {

// Read once per request in SendUrlMessage, so a change applies only to transfers started after it.
std::atomic<int> g_nConnectTimeoutMs{CDdnsClient::kConnectTimeoutMs};
std::atomic<int> g_nTotalTimeoutMs{CDdnsClient::kTotalTimeoutMs};
std::mutex g_oCaMutex;
// Copied out under the lock before each transfer, so the lock is never held while libcurl runs.
std::string g_strCaFile;  // guarded by g_oCaMutex

// Starting capacity of each reply buffer; CurlWriteDataCallback doubles it as data arrives.
constexpr int kReplyBufferSize = 1024;

// Lets unique_ptr release the easy handle on every return path of SendUrlMessage.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The hex MD5 of the password; this digest, not the password, is what the account fields and the
// stored credentials hold.
std::string Digest(const std::string& password)
{
    return CCommonUtil::MD5CalcHex(const_cast<char*>(password.c_str()), static_cast<unsigned int>(password.size()));
}

}  // namespace

// ------------------------------------------------------------------ instance

CDdnsClient::CDdnsClient() = default;
CDdnsClient::~CDdnsClient() = default;

CDdnsClient* CDdnsClient::GetInstance()
{
    // std::nothrow makes a failed allocation yield null rather than throw; the caller then gets
    // null and the error is logged.
    CDdnsClient* client = CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new (std::nothrow) CDdnsClient(); });
    if (client == nullptr) {
        VYM_ERROR("new CDdnsClient failed");
    }
    return client;
}

int CDdnsClient::Initialize(const std::string& host)
{
    // Runs on every call; the host is stored only after libcurl initialised, so a failure leaves
    // the old server in place.
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        VYM_FATAL("curl_global_init(CURL_GLOBAL_ALL) failed(reason:%s)", curl_easy_strerror(code));
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    m_strServer = host;
    return 0;
}

void CDdnsClient::Uninitialize()
{
    curl_global_cleanup();
}

void CDdnsClient::SetTimeoutsForTest(int connectMs, int totalMs)
{
    // A value of zero or below restores the matching default rather than disabling the time-out.
    g_nConnectTimeoutMs = connectMs > 0 ? connectMs : kConnectTimeoutMs;
    g_nTotalTimeoutMs = totalMs > 0 ? totalMs : kTotalTimeoutMs;
}

void CDdnsClient::SetCaFileForTest(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_oCaMutex);
    g_strCaFile = path;
}

CDdnsClient::Credentials CDdnsClient::TakeCredentials() const
{
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    // Name and digest are copied in one locked step so a request never pairs one login's name with
    // another's digest.
    return Credentials{m_strLoginName, m_strPasswordMd5};
}

std::string CDdnsClient::Server() const
{
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    return m_strServer;
}

std::string CDdnsClient::UserName() const
{
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    return m_strUserName;
}

std::string CDdnsClient::GetLoginUser() const
{
    return UserName();
}

unsigned int CDdnsClient::HostName2IpAddr(const std::string& host) const
{
    std::string name = host;
    if (name.compare(0, 7, "http://") == 0) {
        name.erase(0, 7);
    }
    std::string address;
    CCommonUtil::NameToIp(name, address);
    in_addr in{};
    // A name that does not resolve to dotted IPv4 text yields 0, the same value the caller sees
    // for any failure.
    if (inet_pton(AF_INET, address.c_str(), &in) != 1) {
        return 0;
    }
    return in.s_addr;
}

// ------------------------------------------------------------------ transport

size_t CurlWriteDataCallback(void* data, size_t size, size_t count, void* buffer)
{
    auto* reply = static_cast<CDdnsRecvBuff*>(buffer);
    if (reply == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    // Returning fewer bytes than offered makes libcurl abort the transfer, so SendUrlMessage then
    // answers 2035.
    if (reply->m_pBuffer == nullptr || reply->m_lSize == 0 || reply->m_bOwner == 0) {
        return 0;
    }
    // Rejects size * count products that would not fit in size_t before they are multiplied.
    if (count != 0 && size > std::numeric_limits<size_t>::max() / count) {
        return 0;
    }
    const unsigned long long n = static_cast<unsigned long long>(size) * count;
    // Using >= against capacity keeps at least one byte after the data free; e.g. length 1000 plus
    // 24 new bytes gives 1024, which already forces growth of a 1024-byte buffer.
    const unsigned long long needed = reply->m_lLength + n;  // one byte more stays free
    // The limit counts that spare byte too, so replies stop at kMaxReplyBytes - 1 bytes of data.
    if (needed >= CDdnsClient::kMaxReplyBytes) {
        VYM_ERROR("reply too large(size:%llu, limit:%u)", needed + 1, CDdnsClient::kMaxReplyBytes);
        return 0;
    }
    unsigned long long capacity = reply->m_lSize;
    // Doubles until the data plus one spare byte fits: length 1000, 100 new bytes, size 1024 gives
    // needed 1100 and capacity 2048. The m_lSize == 0 check above keeps this loop from spinning.
    while (needed >= capacity) {
        capacity *= 2;
    }
    if (capacity != reply->m_lSize) {
        void* grown = std::realloc(reply->m_pBuffer, static_cast<size_t>(capacity));
        if (grown == nullptr) {
            VYM_ERROR("realloc(size:%llu) failed", capacity);
            return 0;
        }
        reply->m_pBuffer = static_cast<char*>(grown);
        // The grown tail is zeroed, so the bytes after the data read as zero.
        std::memset(reply->m_pBuffer + reply->m_lSize, 0, static_cast<size_t>(capacity - reply->m_lSize));
        reply->m_lSize = static_cast<unsigned int>(capacity);
    }
    if (n != 0) {
        std::memcpy(reply->m_pBuffer + reply->m_lLength, data, static_cast<size_t>(n));
    }
    reply->m_lLength += static_cast<unsigned int>(n);
    return static_cast<size_t>(n);
}

size_t CurlReadDataCallback(void* data, size_t size, size_t count, void* buffer)
{
    auto* body = static_cast<CDdnsRecvBuff*>(buffer);
    if (body == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    if (size == 0 || count == 0) {
        return 0;
    }
    // Hands out one byte per call whatever size * count libcurl offers; m_lLength counts bytes
    // sent and m_lSize is the body length.
    if (body->m_lLength < body->m_lSize) {
        *static_cast<char*>(data) = *body->m_pBuffer;
        // Advances the cursor copy's pointer; the caller's body pointer is untouched because the
        // cursor is a local copy.
        ++body->m_pBuffer;
        ++body->m_lLength;
        return 1;
    }
    return 0;
}

int CDdnsClient::SendUrlMessage(int method, const std::string& url, const char* body, unsigned int length,
                                CDdnsRecvBuff& reply, const Credentials* auth) const
{
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        VYM_ERROR("curl_easy_init failed");
        return 1;
    }
    CURL* handle = curl.get();
    // Requests run on many threads: no signal may be used for the time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Total and connect time-outs are both in milliseconds, taken from the test-adjustable
    // globals.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(g_nTotalTimeoutMs.load()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_nConnectTimeoutMs.load()));
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Restricts the transfer, including any redirect, to http and https.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A peer's certificate is always verified; tests add their own CA, never switch this off.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // Value 2 makes libcurl check that the certificate names the requested host.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string caFile;
    {
        std::lock_guard<std::mutex> lock(g_oCaMutex);
        caFile = g_strCaFile;
    }
    // Without a test CA file libcurl's default CA store is used.
    if (!caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    }
    // Declared outside the branch so the user:password text lives until the transfer ends.
    std::string userPassword;
    // Credentials are attached only to non-POST requests; POST bodies carry the account fields
    // themselves.
    if (method == 1) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
    } else if (auth != nullptr && !auth->m_strLoginName.empty()) {
        userPassword = auth->m_strLoginName + ":" + auth->m_strPasswordMd5;
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(handle, CURLOPT_USERPWD, userPassword.c_str());
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "libcurl-agent/1.0");
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CurlWriteDataCallback);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    // A separate cursor lets the read callback advance its pointer without touching the caller's
    // body.
    CDdnsRecvBuff cursor;
    if (body != nullptr) {
        cursor.m_pBuffer = const_cast<char*>(body);
        cursor.m_lSize = length;
        cursor.m_lLength = 0;
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, CurlReadDataCallback);
        curl_easy_setopt(handle, CURLOPT_READDATA, &cursor);
    }
    // Set for every request; GETs pass a length of 0.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(length));

    const CURLcode performed = curl_easy_perform(handle);
    if (performed != CURLE_OK) {
        VYM_ERROR("curl_easy_perform failed(reason:%s)", curl_easy_strerror(performed));
        return 2035;
    }
    long status = 0;
    // Any status other than 200, including redirects and 204, counts as a failure with the same
    // 2035 as a broken transfer.
    const CURLcode read = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (read != CURLE_OK || status != 200) {
        VYM_ERROR("curl_easy_getinfo failed(reason:%s, httpstatus:%ld)", curl_easy_strerror(read), status);
        return 2035;
    }
    return 0;
}

// Maps known service codes one to one, e.g. 15 becomes 5012 and 22 becomes 2038; unknown nonzero
// codes become 1.
int CDdnsClient::ConvertErrCode(int code) const
{
    if (code != 0) {
        VYM_DEBUG("call ddns client failed(retcode:%d)", code);
    }
    switch (code) {
        case 0:
            return 0;
        case 15:
            return 5012;
        case 16:
            return 5013;
        case 20:
            return 2036;
        case 21:
            return 2037;
        case 22:
            return 2038;
        case 23:
            return 2039;
        default:
            return 1;
    }
}

int CDdnsClient::ReadReplyHead(const char* data, Json::Value& root, const Json::Value*& payload,
                               const char* shapeLog) const
{
    // payload later points into root, so root must outlive any use of payload by the caller.
    if (!DdnsJson::ParseObject(data, root)) {
        VYM_ERROR("json parse failed(length:%d)", DdnsJson::LogLength(data));
        return 1;
    }
    int code = 0;
    if (!DdnsJson::ReadCode(root, "result", code)) {
        if (shapeLog != nullptr) {
            VYM_ERROR("%s", shapeLog);
        }
        return 1;
    }
    // A refusal answers its mapped code before "data" is looked at.
    if (code != 0) {
        return ConvertErrCode(code);
    }
    payload = &DdnsJson::Member(root, "data");
    return 0;
}

int CDdnsClient::ParseResponseResult(const char* data, unsigned int /*length*/) const
{
    Json::Value root;
    const Json::Value* payload = nullptr;
    const int head = ReadReplyHead(data, root, payload, "reply of another shape: \"result\"");
    if (head != 0) {
        return head;
    }
    // A reply without "data", or with an empty array, counts as success.
    if (payload->isNull()) {
        return 0;
    }
    const Json::Value* holder = payload;
    if (payload->isArray()) {
        if (payload->empty()) {
            return 0;
        }
        // Of an array only the first element's "fr" is read.
        holder = &(*payload)[0];
    }
    if (!holder->isObject()) {
        VYM_ERROR("reply of another shape: \"data\"");
        return 1;
    }
    int fr = 0;
    if (!DdnsJson::ReadCode(*holder, "fr", fr)) {
        VYM_ERROR("reply of another shape: \"fr\"");
        return 1;
    }
    return ConvertErrCode(fr);
}

int CDdnsClient::ReadReply(int sent, const CDdnsRecvBuff& reply, const ReplyReader& read)
{
    // The reader is not called when the transfer failed, so a reader that records whether it ran
    // can tell transport failures apart.
    if (sent != 0) {
        VYM_ERROR("SendUrlMessage failed");
        return sent;
    }
    return read(reply.m_pBuffer, reply.m_lLength);
}

int CDdnsClient::PostMessage(const std::string& body, const ReplyReader& read) const
{
    CDdnsRecvBuff reply(kReplyBufferSize);
    const std::string url = Server() + "/v2/s";
    // POST to the fixed "/v2/s" endpoint of the current server; no credentials are attached.
    return ReadReply(SendUrlMessage(1, url, body.c_str(), static_cast<unsigned int>(body.size()), reply), reply, read);
}

int CDdnsClient::PostAndParse(const std::string& body) const
{
    return PostMessage(body,
                       [this](const char* data, unsigned int length) { return ParseResponseResult(data, length); });
}

int CDdnsClient::GetWithAuth(const std::string& path, const ReplyReader& read) const
{
    CDdnsRecvBuff reply(kReplyBufferSize);
    const Credentials auth = TakeCredentials();
    // Credentials are copied once, so a concurrent Logout does not change a request already built.
    return ReadReply(SendUrlMessage(0, Server() + path, nullptr, 0, reply, &auth), reply, read);
}

// ------------------------------------------------------------------ account

int CDdnsClient::ParseLoginResponse(const char* data, unsigned int /*length*/, std::string& user) const
{
    Json::Value root;
    const Json::Value* payload = nullptr;
    const int head = ReadReplyHead(data, root, payload, nullptr);
    if (head != 0) {
        return head;
    }
    std::string name;
    // user is written only on success; on failure the caller's string keeps its value.
    if (!payload->isObject() || !DdnsJson::ReadText(*payload, "u", name)) {
        return 1;
    }
    user = name;
    return 0;
}

int CDdnsClient::Login(const std::string& user, const std::string& password)
{
    const std::string digest = Digest(password);
    CDdnsProperty fields;
    fields.SetProperty("t", "Register");
    fields.SetProperty("cf", "false");
    fields.SetProperty("u", user);
    fields.SetProperty("p", digest);
    {
        // Name and digest are stored before the request, so they hold the new values even when the
        // login is refused.
        std::lock_guard<std::mutex> lock(m_oLoginMutex);
        m_strUserName = user;
        m_strPasswordMd5 = digest;
    }
    std::string loginName;
    const int parsed = PostMessage(fields.ToJsonString(), [&](const char* data, unsigned int length) {
        const int read = ParseLoginResponse(data, length, loginName);
        if (read != 0) {
            VYM_ERROR("login cloud failed");
        }
        return read;
    });
    if (parsed != 0) {
        return parsed;
    }
    // The server is copied here so the SDK login below runs without the login lock.
    const std::string server = Server();
    {
        std::lock_guard<std::mutex> lock(m_oLoginMutex);
        m_strLoginName = loginName;
    }
    void* cloud = nullptr;
    const int opened =
        CVodrelSdkUtil::GetInstance()->VODREL_LoginCloud(server.c_str(), user.c_str(), digest.c_str(), &cloud);
    // An SDK login failure is only logged: m_hCloud becomes null but Login still answers 0.
    if (opened != 0) {
        VYM_WARN("VODREL_LoginCloud fail(err:%d)", opened);
        cloud = nullptr;
    }
    // m_hCloud is written under the login lock, alongside the other login data.
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    m_hCloud = cloud;
    return 0;
}

void CDdnsClient::Logout()
{
    // The server and m_hCloud are left as they are; only the account texts are cleared.
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    m_strUserName.clear();
    m_strLoginName.clear();
    m_strPasswordMd5.clear();
}

int CDdnsClient::Register(const std::string& user, const std::string& password) const
{
    CDdnsProperty fields;
    fields.SetProperty("t", "Register");
    // Same request type as Login, with "cf" set to "true".
    fields.SetProperty("cf", "true");
    fields.SetProperty("u", user);
    fields.SetProperty("p", Digest(password));
    bool replied = false;
    const int result = PostMessage(fields.ToJsonString(), [&](const char* data, unsigned int length) {
        // replied stays false when ReadReply skips the reader, i.e. on any transport failure.
        replied = true;
        return ParseResponseResult(data, length);
    });
    // Any transport failure answers 1 here.
    return replied ? result : 1;
}

int CDdnsClient::SetPassword(const std::string& password, const std::string& newPassword)
{
    const std::string newDigest = Digest(newPassword);
    const Credentials auth = TakeCredentials();
    CDdnsProperty fields;
    fields.SetProperty("t", "Register");
    fields.SetProperty("cf", "false");
    // The current password goes as the caller passed it, the new one as its digest; the stored
    // digest changes only when the service accepts.
    fields.SetProperty("u", auth.m_strLoginName);
    fields.SetProperty("p", password);
    fields.SetProperty("np", newDigest);
    const int result = PostAndParse(fields.ToJsonString());
    if (result == 0) {
        std::lock_guard<std::mutex> lock(m_oLoginMutex);
        m_strPasswordMd5 = newDigest;
    }
    return result;
}

int CDdnsClient::ValidUntil(double seconds)
{
    // NaN counts as zero seconds.
    if (std::isnan(seconds)) {
        seconds = 0;
    }
    // Integer division drops the milliseconds before the sum, so the result is in whole seconds.
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch() / 1000);
    // Rounded halves away from zero; the sum is clamped before it becomes an int.
    const double sum = now + std::round(seconds);
    if (sum >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (sum <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}
