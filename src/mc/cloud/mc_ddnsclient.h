#pragma once

#include "common/common_export.h"

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>

class CDdnsDevBean;
class CDdnsProperty;
class CDdnsRecvBuff;
class CDevicePort;
class CDevNetBean;
class CShareDevInfo;
namespace Json {
class Value;
}

// The client of the cloud account service, one per process: HTTP requests with JSON bodies for the
// account, its device list, registration and sharing, a device's own web page and the local alias
// file. It also keeps the SDK's login of the cloud account (m_hCloud), through which the devices of
// the account are logged in. Requests run synchronously on the caller's thread.
class VYM_SVC_EXPORT CDdnsClient
{
public:
    // Login name and digest of one request, copied together under the login lock.
    struct Credentials {
        std::string m_strLoginName;
        std::string m_strPasswordMd5;
    };

    // Replies beyond this size end the transfer (2035): a peer cannot make the client grow without
    // bound.
    static constexpr unsigned int kMaxReplyBytes = 4u * 1024u * 1024u;
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kTotalTimeoutMs = 5000;

    // The client, created on first use; safe from any thread.
    static CDdnsClient* GetInstance();

    // ---- transport
    // Initialises libcurl for the process and keeps host (a text such as "127.0.0.1:8080" or
    // "https://cloud.example") as the base of every request URL. 0, or 1 when libcurl cannot be
    // initialised (the host then stays as it was).
    int Initialize(const std::string& host);
    void Uninitialize();
    // The IPv4 address of host (a leading "http://" dropped) in network byte order; 0 when it does
    // not resolve.
    unsigned int HostName2IpAddr(const std::string& host) const;
    // One HTTP request: method 1 POSTs length bytes of body, any other method GETs. The reply body
    // is appended to reply. auth, when given, goes as basic authentication. 0 on status 200; 2035
    // when the transfer fails or the status is another; 1 without a transfer handle.
    int SendUrlMessage(int method, const std::string& url, const char* body, unsigned int length, CDdnsRecvBuff& reply,
                       const Credentials* auth = nullptr) const;
    // The generic reading of a reply: "result", then "fr" of "data" (or of its first element).
    // 1 for text that is no JSON object or members of another type.
    int ParseResponseResult(const char* data, unsigned int length) const;
    // A cloud code as a result code: 0, 5012, 5013, 2036 to 2039, or 1.
    int ConvertErrCode(int code) const;
    // The user name given to the last Login; empty after Logout.
    std::string GetLoginUser() const;

    // ---- account
    // 0 when the service accepted the login (whatever the SDK's cloud login gave); else the
    // transport's code, 1 for an unreadable reply or one without "data", or the refusal's code.
    int Login(const std::string& user, const std::string& password);
    int ParseLoginResponse(const char* data, unsigned int length, std::string& user) const;
    // Forgets the user name, login name and digest: later requests go without authentication.
    void Logout();
    // Creates the account; 1 on any transport failure.
    int Register(const std::string& user, const std::string& password) const;
    int SetPassword(const std::string& password, const std::string& newPassword);

    // ---- registration
    // On 0 registeredName holds the name the service registered (never empty).
    int RegisterDevice(const std::string& regCode, const std::string& name, std::string& registeredName) const;
    int ParseRegDeviceResponse(const char* data, unsigned int length, std::string& name) const;
    int UnRegisterDevice(const std::string& regCode) const;
    int RenameDevice(const std::string& regCode, const std::string& name, const std::string& newName) const;

    // ---- device list
    // Appends the account's devices to list; on any failure nothing is appended.
    int GetDeviceList(std::list<CDdnsDevBean>& list);
    // The device registered under name; on failure bean is left as it was (8 without a record).
    int GetDeviceInfo(const std::string& name, CDdnsDevBean& bean);
    int ParseDevList(const char* data, unsigned int length, std::list<CDdnsDevBean>& list);

    // ---- sharing
    // Replaces list with the shares the account gave; 8 without shares, list then untouched.
    int GetShareList(std::list<CShareDevInfo>& list) const;
    int ParseShareList(const char* data, unsigned int length, std::list<CShareDevInfo>& list) const;
    int GetShareDeviceInfo(const std::string& name, CShareDevInfo& info) const;
    // 2052 without a request when the other user is the logged-in user.
    int ShareDevice(const std::string& name, const CShareDevInfo& info) const;
    int UnShareDevice(const std::string& name) const;
    int UnShareDevice(const std::string& name, const std::string& user) const;
    int RenameSharedDevice(const std::string& name, const std::string& newName) const;

    // ---- device web page and port map
    // The device's kind and ports from its own web server (port 0 means 80); never authenticated.
    int GetDeviceHtml(const std::string& host, unsigned short port, CDevNetBean& out) const;
    // Three parallel ';'-separated lists: names, a second list that is only counted, values.
    void ParsePortMap(const std::string& names, const std::string& second, const std::string& values,
                      CDevicePort& ports) const;

    // ---- aliases, in "cloud_devalias.ini" of the program folder
    std::string GetDeviceAlias(const std::string& key, const std::string& fallback) const;
    void SetDeviceAlias(const std::string& key, const char* alias) const;

    // Tests only: shorter time-outs (0 restores the defaults) and an extra CA file for https peers.
    static void SetTimeoutsForTest(int connectMs, int totalMs);
    static void SetCaFileForTest(const std::string& path);

    // "now" + seconds, computed in 64 bits and clamped to the int range of the record fields.
    static int ValidUntil(double seconds);

    // The SDK login of the cloud account; null while the account is not logged in. Written under
    // the login lock with the login data; readers load it without the lock.
    std::atomic<void*> m_hCloud{nullptr};

    CDdnsClient(const CDdnsClient&) = delete;
    CDdnsClient& operator=(const CDdnsClient&) = delete;

protected:
    CDdnsClient();
    virtual ~CDdnsClient();

private:
    Credentials TakeCredentials() const;
    std::string Server() const;
    std::string UserName() const;
    // The fields of a request for the logged-in account: type "t", its login name "u" and digest "p".
    CDdnsProperty AccountRequest(const char* type) const;
    // Reads the text and length of a reply that arrived; answers the request's code.
    using ReplyReader = std::function<int(const char* data, unsigned int length)>;
    // POST of fields to "/v2/s"; the transport's code (logged), else read's.
    int PostMessage(const std::string& body, const ReplyReader& read) const;
    // The same read by ParseResponseResult.
    int PostAndParse(const std::string& body) const;
    // GET of server + path with the account's authentication; the transport's code, else read's.
    int GetWithAuth(const std::string& path, const ReplyReader& read) const;
    // sent is the transport's code for reply: logged and answered when nonzero, else read's.
    static int ReadReply(int sent, const CDdnsRecvBuff& reply, const ReplyReader& read);
    // The head every cloud reply shares: the object, its "result" and its "data" (payload, null
    // when missing). 0 with root and payload set, else the code to answer: 1 for an unreadable
    // reply, or a refusal's code, so a refused list never passes for an empty one. shapeLog, when
    // given, is logged for a "result" of another type.
    int ReadReplyHead(const char* data, Json::Value& root, const Json::Value*& payload, const char* shapeLog) const;
    // The same for a list: elements are the objects of "data" (none when it is missing); 1 and
    // shapeLog logged for a "result" or "data" of another shape.
    int ReadReplyList(const char* data, Json::Value& root, const Json::Value*& elements, const char* shapeLog) const;

    std::string m_strServer;
    std::string m_strUserName;
    std::string m_strLoginName;
    std::string m_strPasswordMd5;
    // Guards the four texts above and the writes of m_hCloud (a standard mutex, which race checkers see).
    mutable std::mutex m_oLoginMutex;

    static std::atomic<CDdnsClient*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};

// Appends size * count bytes to the CDdnsRecvBuff at buffer; libcurl's write callback.
VYM_SVC_EXPORT size_t CurlWriteDataCallback(void* data, size_t size, size_t count, void* buffer);
// Hands out the next byte of the request body held by the CDdnsRecvBuff at buffer.
VYM_SVC_EXPORT size_t CurlReadDataCallback(void* data, size_t size, size_t count, void* buffer);
