// A device's own web page, port maps and the local alias file.

#include "mc/cloud/mc_ddnsclient.h"

#include "common/api_log.h"
#include "common/common_appdir.h"
#include "mc/cloud/mc_ddnsjson.h"
#include "mc/cloud/mc_ddnsrecvbuff.h"
#include "mc/cloud/mc_deviceport.h"
#include "mc/cloud/mc_devnetbean.h"
#include "util/api_util.h"

#include <QSettings>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Each device page reply is collected in a buffer created with this many zero-filled bytes.
constexpr unsigned int kReplyBufferSize = 1024;

// A port as the device page gives it: an integer, or a text read with atoi; else 0.
unsigned short PortOf(const Json::Value& object, const char* key)
{
    // The result keeps only the low 16 bits: 65537 gives 1 and -1 gives 65535. A text goes through
    // atoi, so "8080x" gives 8080. A missing member or any other type gives 0.
    const Json::Value& value = DdnsJson::Member(object, key);
    if (value.isInt()) {
        return static_cast<unsigned short>(static_cast<unsigned int>(value.asInt()) & 0xFFFFu);
    }
    if (value.isUInt()) {
        return static_cast<unsigned short>(value.asUInt() & 0xFFFFu);
    }
    if (value.isString()) {
        return static_cast<unsigned short>(static_cast<unsigned int>(std::atoi(value.asCString())) & 0xFFFFu);
    }
    return 0;
}

// A host text that could carry user data or a path would send the request elsewhere.
bool PlainHost(const std::string& host)
{
    if (host.empty()) {
        return false;
    }
    for (const char c : host) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || std::strchr("/\\@?#%", c) != nullptr) {
            return false;
        }
    }
    return true;
}

QString AliasFile()
{
    // The program folder may be of any length: the path is never cut.
    return CAppDir::Path() + QStringLiteral("/cloud_devalias.ini");
}

}  // namespace

int CDdnsClient::GetDeviceHtml(const std::string& host, unsigned short port, CDevNetBean& out) const
{
    // A rejected host returns 2 before any request is made.
    if (!PlainHost(host)) {
        VYM_ERROR("invalid device host(length:%d)", static_cast<int>(host.size()));
        return 2;
    }
    // Port 0 means the default HTTP port, 80.
    const int webPort = port != 0 ? port : 80;
    // The device is no cloud service: its requests never carry the account's authentication.
    const auto fetch = [this](const std::string& url, Json::Value& root) {
        CDdnsRecvBuff reply(kReplyBufferSize);
        return ReadReply(SendUrlMessage(0, url, nullptr, 0, reply), reply, [&root](const char* data, unsigned int) {
            if (!DdnsJson::ParseObject(data, root)) {
                VYM_ERROR("json parse failed(length:%d)", DdnsJson::LogLength(data));
                return 1;
            }
            return 0;
        });
    };
    Json::Value first;
    // The first page names the device kind and the page that holds the ports.
    int fetched = fetch(CCommonUtil::Format("http://%s:%d/Version.html", host.c_str(), webPort), first);
    if (fetched != 0) {
        return fetched;
    }
    std::string kind;
    std::string page;
    // DeviceType must be present and non-empty. URL may be missing, since ReadText then gives "",
    // and that case is handled next.
    if (!DdnsJson::ReadText(first, "DeviceType", kind) || !DdnsJson::ReadText(first, "URL", page) || kind.empty()) {
        return 1;
    }
    // The match is exact and case-sensitive: "IPC" gives 0, "ENVR" gives 48, and anything else,
    // "ipc" included, gives 32.
    out.m_nDevType = kind == "IPC" ? 0 : (kind == "ENVR" ? 48 : 32);
    // Without a second page only m_nDevType is set, and the port fields of out keep their previous
    // values.
    if (page.empty()) {
        return 0;
    }
    Json::Value second;
    fetched = fetch(CCommonUtil::Format("http://%s:%d/%s", host.c_str(), webPort, page.c_str()), second);
    if (fetched != 0) {
        return fetched;
    }
    bool direct = false;
    const Json::Value& addresses = DdnsJson::Member(second, "IPAddr");
    if (addresses.isArray()) {
        // The host counts as direct when any string in "IPAddr" equals it exactly. The loop stops
        // at the first match.
        for (Json::ArrayIndex i = 0; i < addresses.size() && !direct; ++i) {
            direct = addresses[i].isString() && addresses[i].asString() == host;
        }
    }
    const char* prefix = direct ? "" : "NAT";
    const auto key = [prefix](const char* name) { return std::string(prefix) + name; };
    out.m_usHttpPort = PortOf(second, key("HTTPPort").c_str());
    out.m_usSdkPort = PortOf(second, key("SDKPort").c_str());
    out.m_usRtspPort = PortOf(second, key("RTSPPort").c_str());
    out.m_usLivePort = PortOf(second, key("LivePort").c_str());
    out.m_usRecordPort = PortOf(second, key("RecordPort").c_str());
    return 0;
}

// The second list is used only to check that all three lists have the same count. On a mismatch,
// ports is left unchanged.
void CDdnsClient::ParsePortMap(const std::string& names, const std::string& second, const std::string& values,
                               CDevicePort& ports) const
{
    std::vector<std::string> nameList;
    std::vector<std::string> secondList;
    std::vector<std::string> valueList;
    CCommonUtil::Split(names.c_str(), ";", nameList);
    CCommonUtil::Split(second.c_str(), ";", secondList);
    CCommonUtil::Split(values.c_str(), ";", valueList);
    if (nameList.size() != secondList.size() || nameList.size() != valueList.size()) {
        VYM_WARN("wrong port list");
        return;
    }
    std::map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < nameList.size(); ++i) {
        // emplace does not overwrite, so with "http;http" the first value counts.
        positions.emplace(nameList[i], i);  // the first position of a name counts
    }
    const struct {
        const char* name;
        unsigned short CDevicePort::*member;
    } kMembers[] = {{"http", &CDevicePort::m_usHttpPort},
                    {"sdk", &CDevicePort::m_usSdkPort},
                    {"rtsp", &CDevicePort::m_usRtspPort},
                    {"live", &CDevicePort::m_usLivePort},
                    {"replay", &CDevicePort::m_usReplayPort}};
    // Names must match exactly. Members whose name is absent keep their values: names "http;rtsp"
    // with values "8080;554" set only the HTTP and RTSP ports.
    for (const auto& m : kMembers) {
        const auto it = positions.find(m.name);
        if (it != positions.end()) {
            // atoi, truncated to 16 bits, as in PortOf.
            ports.*m.member = static_cast<unsigned short>(
                static_cast<unsigned int>(std::atoi(valueList[it->second].c_str())) & 0xFFFFu);
        }
    }
}

std::string CDdnsClient::GetDeviceAlias(const std::string& key, const std::string& fallback) const
{
    // Aliases live in the "Alias" group of the INI file in the program folder. A key that is not
    // there returns fallback.
    QSettings settings(AliasFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Alias"));
    const QString value = settings
                              .value(QString::fromUtf8(key.c_str(), static_cast<int>(key.size())),
                                     QString::fromUtf8(fallback.c_str(), static_cast<int>(fallback.size())))
                              .toString();
    settings.endGroup();
    return value.toUtf8().toStdString();
}

void CDdnsClient::SetDeviceAlias(const std::string& key, const char* alias) const
{
    QSettings settings(AliasFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Alias"));
    // A null alias stores an empty text. QSettings writes the change out when settings is
    // destroyed at the end of the call.
    settings.setValue(QString::fromUtf8(key.c_str(), static_cast<int>(key.size())),
                      QString::fromUtf8(alias != nullptr ? alias : ""));
    settings.endGroup();
}
