// Device registration, the account's device list and sharing.

#include "mc/cloud/mc_ddnsclient.h"

#include "common/api_log.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/cloud/mc_ddnsjson.h"
#include "mc/cloud/mc_ddnsproperty.h"
#include "records/api_data_device.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstdlib>
#include <limits>

namespace {

// A name as one path segment: every byte but letters, digits, '-', '_' and '~' is escaped, the
// dot too, so that "?", "#", "/" or ".." cannot change the target.
std::string PathSegment(const std::string& name)
{
    // QUrl::toPercentEncoding already leaves letters, digits, '-', '.', '_' and '~' alone, and the
    // "." include list forces the dot to be escaped as well, so "a/b.c" becomes "a%2Fb%2Ec".
    // Non-ASCII text is escaped byte by byte from its UTF-8 form.
    return QUrl::toPercentEncoding(QString::fromUtf8(name.c_str(), static_cast<int>(name.size())), QByteArray(), ".")
        .toStdString();
}

// "dt" of the device list: the whole text must be a number (blanks around it allowed).
double WholeNumber(const std::string& text)
{
    bool ok = false;
    const double value = QString::fromUtf8(text.c_str(), static_cast<int>(text.size())).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// "dt" of the share list: the leading number, as atof reads it.
double LeadingNumber(const std::string& text)
{
    // strtod stops at the first byte that cannot continue the number, so "12x" gives 12 here where
    // WholeNumber gives 0; a text with no leading number gives 0.
    return std::strtod(text.c_str(), nullptr);
}

// The elements of "data" (payload): missing or null has none; false for another shape.
bool DataArray(const Json::Value& payload, const Json::Value*& out)
{
    // The empty array is static so that the pointer handed out stays valid after return. Otherwise
    // out points into payload, so the caller must keep the parsed root alive for as long as it
    // reads the elements.
    static const Json::Value kEmpty(Json::arrayValue);
    if (payload.isNull()) {
        out = &kEmpty;
        return true;
    }
    if (!payload.isArray()) {
        return false;
    }
    // One element that is not an object rejects the whole list: [{}, 3] answers false.
    for (Json::ArrayIndex i = 0; i < payload.size(); ++i) {
        if (!payload[i].isObject()) {
            return false;
        }
    }
    out = &payload;
    return true;
}

// Stops at the first field that is not a string, boolean or null. Fields read before it have
// already been written, so on false the targets may hold a partial element.
bool ReadTexts(const Json::Value& element, std::initializer_list<std::pair<const char*, std::string*>> fields)
{
    for (const auto& field : fields) {
        if (!DdnsJson::ReadText(element, field.first, *field.second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ registration

CDdnsProperty CDdnsClient::AccountRequest(const char* type) const
{
    // Every account request starts from these three fields, taken from the stored credentials. The
    // type text is the only thing that differs between registration and sharing calls.
    const Credentials auth = TakeCredentials();
    CDdnsProperty fields;
    fields.SetProperty("t", type);
    fields.SetProperty("u", auth.m_strLoginName);
    fields.SetProperty("p", auth.m_strPasswordMd5);
    return fields;
}

// length is not used: the reply is read as text. name is written only when the whole reply checks
// out, so on any failure the caller's value stays as it was.
int CDdnsClient::ParseRegDeviceResponse(const char* data, unsigned int /*length*/, std::string& name) const
{
    Json::Value root;
    const Json::Value* payload = nullptr;
    const int head = ReadReplyHead(data, root, payload, nullptr);
    if (head != 0) {
        return head;
    }
    if (!payload->isObject()) {
        return 1;
    }
    // A refusal may come inside "data" alone.
    int fr = 0;
    // ReadCode gives 0 for a missing or null "fr", so a payload without it counts as accepted.
    // Only a non-numeric or fractional "fr" ends here with 1.
    if (!DdnsJson::ReadCode(*payload, "fr", fr)) {
        return 1;
    }
    if (fr != 0) {
        return ConvertErrCode(fr);
    }
    std::string registered;
    if (!DdnsJson::ReadText(*payload, "n", registered)) {
        return 1;
    }
    // ReadText gives "" for a missing or null "n", so a reply that omits the name also ends here.
    if (registered.empty()) {
        VYM_ERROR("registration reply without a name");
        return 1;
    }
    name = registered;
    return 0;
}

int CDdnsClient::RegisterDevice(const std::string& regCode, const std::string& name, std::string& registeredName) const
{
    // Registering, unregistering and renaming all send type "Register" and differ only in their
    // name fields. This call sends the new name as "n2" and no "n".
    CDdnsProperty fields = AccountRequest("Register");
    fields.SetProperty("sn", regCode);
    fields.SetProperty("n2", name);
    fields.SetProperty("cf", "false");
    // The parser writes into registeredName through the captured reference, so it is set only when
    // the parse returns 0.
    return PostMessage(fields.ToJsonString(), [&](const char* data, unsigned int length) {
        return ParseRegDeviceResponse(data, length, registeredName);
    });
}

int CDdnsClient::UnRegisterDevice(const std::string& regCode) const
{
    CDdnsProperty fields = AccountRequest("Register");
    fields.SetProperty("sn", regCode);
    // Unlike registration, this sends an empty "n" and no "n2".
    fields.SetProperty("n", "");
    fields.SetProperty("cf", "false");
    return PostAndParse(fields.ToJsonString());
}

int CDdnsClient::RenameDevice(const std::string& regCode, const std::string& name, const std::string& newName) const
{
    CDdnsProperty fields = AccountRequest("Register");
    fields.SetProperty("sn", regCode);
    fields.SetProperty("n", name);
    fields.SetProperty("n2", std::string(newName.c_str()));
    fields.SetProperty("cf", "false");
    return PostAndParse(fields.ToJsonString());
}

// ------------------------------------------------------------------ device list

int CDdnsClient::ReadReplyList(const char* data, Json::Value& root, const Json::Value*& elements,
                               const char* shapeLog) const
{
    // root is an out parameter because elements may point into it. The caller must keep root alive
    // while it walks elements.
    const Json::Value* payload = nullptr;
    const int head = ReadReplyHead(data, root, payload, shapeLog);
    if (head != 0) {
        return head;
    }
    if (!DataArray(*payload, elements)) {
        VYM_ERROR("%s", shapeLog);
        return 1;
    }
    return 0;
}

// Elements are collected in a local list that is moved into the caller's list only after every
// element has been read. A bad element leaves list untouched, and on success the new beans are
// appended after whatever list already held.
int CDdnsClient::ParseDevList(const char* data, unsigned int /*length*/, std::list<CDdnsDevBean>& list)
{
    Json::Value root;
    const Json::Value* elements = nullptr;
    const int head = ReadReplyList(data, root, elements, "device list of another shape");
    if (head != 0) {
        return head;
    }
    // The login name is read once and becomes the owner of every device that is not shared.
    const std::string loginName = TakeCredentials().m_strLoginName;
    std::list<CDdnsDevBean> parsed;
    for (Json::ArrayIndex i = 0; i < elements->size(); ++i) {
        const Json::Value& element = (*elements)[i];
        CDdnsDevBean bean;
        std::string users;
        std::string shared;
        std::string online;
        std::string owner;
        std::string validity;
        if (!ReadTexts(element, {{"sn", &bean.m_strRegCode},
                                 {"n", &bean.m_strName},
                                 {"n2", &bean.m_strDisplayName},
                                 {"ip", &bean.m_strIp},
                                 {"t", &bean.m_strType},
                                 {"du", &users},
                                 {"dp", &bean.m_strDevPassword},
                                 {"sf", &shared},
                                 {"os", &online},
                                 {"so", &owner},
                                 {"dt", &validity}})) {
            VYM_ERROR("device list of another shape(element:%u)", i);
            return 1;
        }
        // Only the first user before ';' is kept: "admin;guest" gives "admin", and a text without
        // ';' is kept whole. A missing "du" yields "", which replaces the constructor's default
        // device user.
        bean.m_strDevUser = users.substr(0, users.find(';'));
        // The comparison ignores case, so "TRUE" and a JSON true (read as "true") both give 1. Any
        // other text, including a missing field, gives 0.
        bean.m_bShared = qstricmp(shared.c_str(), "true") == 0 ? 1 : 0;
        bean.m_bOnline = qstricmp(online.c_str(), "true") == 0 ? 1 : 0;
        // "so" is used only for shared devices; for the account's own devices it is ignored.
        bean.m_strOwner = bean.m_bShared != 0 ? owner : loginName;
        bean.m_lValidUntil = ValidUntil(WholeNumber(validity));
        // Each bean from this list gets NAT1, whatever the service sends.
        bean.m_lLoginMode = WUX_LOGIN_NAT1;
        parsed.push_back(bean);
    }
    // splice moves the nodes into list without copying the beans.
    list.splice(list.end(), parsed);
    return 0;
}

int CDdnsClient::GetDeviceList(std::list<CDdnsDevBean>& list)
{
    // The whole account list comes from "/v2/m". Each call appends to list instead of replacing
    // it, see ParseDevList.
    return GetWithAuth("/v2/m",
                       [&](const char* data, unsigned int length) { return ParseDevList(data, length, list); });
}

int CDdnsClient::GetDeviceInfo(const std::string& name, CDdnsDevBean& bean)
{
    std::list<CDdnsDevBean> found;
    // The same parser reads the reply for one device. The name is escaped as a single segment, so
    // "cam 1" requests "/v2/m/cam%201".
    const int fetched = GetWithAuth("/v2/m/" + PathSegment(name), [&](const char* data, unsigned int length) {
        const int parsed = ParseDevList(data, length, found);
        if (parsed != 0) {
            VYM_ERROR("GetDeviceList failed");
        }
        return parsed;
    });
    if (fetched != 0) {
        return fetched;
    }
    // An empty "data" array parses as success, so a device the service does not know is caught
    // here and gives 8.
    if (found.empty()) {
        VYM_ERROR("GetDeviceList failed");
        return 8;
    }
    // Only the first element is used. bean is written only on success.
    bean = found.front();
    return 0;
}

// ------------------------------------------------------------------ sharing

int CDdnsClient::ParseShareList(const char* data, unsigned int /*length*/, std::list<CShareDevInfo>& list) const
{
    Json::Value root;
    const Json::Value* elements = nullptr;
    const int head = ReadReplyList(data, root, elements, "share list of another shape");
    if (head != 0) {
        return head;
    }
    // Unlike the device list, an empty share list is not a success: it returns 8 and leaves list
    // as it was.
    if (elements->empty()) {
        return 8;
    }
    std::list<CShareDevInfo> parsed;
    for (Json::ArrayIndex i = 0; i < elements->size(); ++i) {
        const Json::Value& element = (*elements)[i];
        CShareDevInfo info;
        std::string validity;
        if (!ReadTexts(element, {{"n", &info.m_strDevCode},
                                 {"n2", &info.m_strDevName},
                                 {"stu", &info.m_strOtherUser},
                                 {"du", &info.m_strDevUser},
                                 {"sd", &info.m_strDesc},
                                 {"dt", &validity}})) {
            VYM_ERROR("share list of another shape(element:%u)", i);
            return 1;
        }
        // "dt" goes through LeadingNumber here, so "12x" gives 12, where the device list would
        // read 0.
        info.m_nValidTime = ValidUntil(LeadingNumber(validity));
        parsed.push_back(info);
    }
    // swap replaces the caller's contents entirely, and the old entries are dropped with parsed.
    list.swap(parsed);
    return 0;
}

int CDdnsClient::GetShareList(std::list<CShareDevInfo>& list) const
{
    return GetWithAuth("/v2/p",
                       [&](const char* data, unsigned int length) { return ParseShareList(data, length, list); });
}

int CDdnsClient::GetShareDeviceInfo(const std::string& name, CShareDevInfo& info) const
{
    std::list<CShareDevInfo> found;
    // Any reading failure shows as no share.
    const int sent = GetWithAuth("/v2/p/" + PathSegment(name), [&](const char* data, unsigned int length) {
        // The parse result is ignored and the callback always reports 0. found is filled only when
        // the parse fully succeeds, so any failure ends at the empty check below with 8.
        ParseShareList(data, length, found);
        return 0;
    });
    if (sent != 0) {
        return sent;
    }
    if (found.empty()) {
        VYM_ERROR("GetShareList failed");
        return 8;
    }
    info = found.front();
    return 0;
}

int CDdnsClient::ShareDevice(const std::string& name, const CShareDevInfo& info) const
{
    // Sharing with the account's own user name is refused with 2052 before any request is sent.
    if (info.m_strOtherUser == UserName()) {
        return 2052;
    }
    // The share is sent as seconds remaining from now rather than as an end time. A validity 3600
    // s past now sends "3600", and a past time sends a negative number.
    const long long now = QDateTime::currentMSecsSinceEpoch() / 1000;
    long long remaining = static_cast<long long>(info.m_nValidTime) - now;
    // Clamped to the int range so that a far-off or very negative validity still converts to a
    // value the field can hold.
    remaining = std::max<long long>(std::min<long long>(remaining, std::numeric_limits<int>::max()),
                                    std::numeric_limits<int>::min());
    CDdnsProperty fields = AccountRequest("ShareSet");
    fields.SetProperty("n", name);
    fields.SetProperty("st", info.m_strOtherUser);
    fields.SetProperty("sdt", std::to_string(remaining));
    fields.SetProperty("du", info.m_strDevUser);
    fields.SetProperty("sd", info.m_strDesc);
    return PostAndParse(fields.ToJsonString());
}

int CDdnsClient::UnShareDevice(const std::string& name) const
{
    CDdnsProperty fields = AccountRequest("ShareCancel");
    // The two overloads differ only in "of" and "st": this one sends "false" with an empty "st",
    // the other "true" with the given user.
    fields.SetProperty("of", "false");
    fields.SetProperty("n", name);
    fields.SetProperty("st", "");
    return PostAndParse(fields.ToJsonString());
}

int CDdnsClient::UnShareDevice(const std::string& name, const std::string& user) const
{
    CDdnsProperty fields = AccountRequest("ShareCancel");
    fields.SetProperty("of", "true");
    fields.SetProperty("n", name);
    fields.SetProperty("st", user);
    return PostAndParse(fields.ToJsonString());
}

int CDdnsClient::RenameSharedDevice(const std::string& name, const std::string& newName) const
{
    // Renaming a share uses its own field names, "on" for the current name and "nn2" for the new
    // one.
    CDdnsProperty fields = AccountRequest("ShareModify");
    fields.SetProperty("on", name);
    fields.SetProperty("nn2", newName);
    return PostAndParse(fields.ToJsonString());
}
