// The facade's cloud account family: the account's devices kept as local records of type 96, their
// registration, names, aliases and shares, and what the service does for the cloud devices itself.
// The account authenticates every request, so these operations check no right of their own.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

#include <QDesktopServices>
#include <QUrl>

#include <list>
#include <set>
#include <vector>

namespace {

constexpr int kCloudDeviceType = 96;
constexpr int kCustomizedConfig = 900;
constexpr int kDefaultWebPort = 83;

// The registry of this start, or null (logged) before start-up.
std::shared_ptr<CDevManager> Registry(const std::shared_ptr<CDevManager>& devices)
{
    if (!devices) {
        VYM_ERROR("device manager not started");
    }
    return devices;
}

// The live device of an id; logs the miss.
CRefAutoPtr<CDevice> FindDevice(int id)
{
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", id);
    }
    return device;
}

// Model and configuration text from "model@configuration", empty pieces dropped.
void SplitType(const std::string& type, CDeviceBean& record)
{
    std::vector<std::string> pieces;
    CCommonUtil::Split(type.c_str(), "@", pieces);
    record.m_strModel = pieces.empty() ? std::string() : pieces[0];
    record.m_strDevConfig = pieces.size() > 1 ? pieces[1] : std::string();
}

// The local record of an entry of the account's device list.
CDeviceBean FromCloudEntry(const CDdnsDevBean& entry)
{
    CDeviceBean record;
    record.m_nDevType = kCloudDeviceType;
    record.m_nConnMode = entry.m_lLoginMode;
    record.m_strName = entry.m_strDisplayName;
    record.m_strDevCode = entry.m_strName;
    record.m_strIp = entry.m_strIp;
    record.m_strRegCode = entry.m_strRegCode;
    record.m_strUser = entry.m_strDevUser;
    record.m_strPswd = entry.m_strDevPassword;
    record.m_nShareFlag = entry.m_bShared;
    // The client names the account itself as owner of its own devices; only a share has another.
    record.m_strShareOwner = entry.m_bShared != 0 ? entry.m_strOwner : std::string();
    record.m_nShareEndTime = entry.m_lValidUntil;
    SplitType(entry.m_strType, record);
    return record;
}

// The first local record with the serial number, or null.
const CDeviceBean* FindBySerial(const std::list<CDeviceBean>& records, const std::string& serial)
{
    for (const CDeviceBean& record : records) {
        if (record.m_strRegCode == serial) {
            return &record;
        }
    }
    return nullptr;
}

bool ListsSerial(const std::list<CDdnsDevBean>& entries, const std::string& serial)
{
    for (const CDdnsDevBean& entry : entries) {
        if (entry.m_strRegCode == serial) {
            return true;
        }
    }
    return false;
}

// The ids of the cloud devices whose shared flag is (shared) or is not set, appended.
void AppendCloudIds(const std::shared_ptr<CDevManager>& devices, bool shared, std::list<int>& out)
{
    if (!devices) {
        return;
    }
    std::list<int> ids;
    devices->GetNimbraDeviceList(ids);
    for (const int id : ids) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        if (device && (device->GetShareFlag() != 0) == shared) {
            out.push_back(id);
        }
    }
}

// The host name of the configured cloud host, which may carry a scheme, a port or a path.
QString WebHost(const std::string& cloudHost)
{
    const QString text = QString::fromUtf8(cloudHost.c_str(), static_cast<int>(cloudHost.size()));
    const QUrl parsed(text.contains(QStringLiteral("://")) ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    return parsed.isValid() ? parsed.host() : QString();
}

}  // namespace

// ------------------------------------------------------------------ start-up

void CServiceManager::InitNimbra()
{
    // No built-in cloud host: the shipped defaults reach nothing until the product file names one.
    static const char* const kStandardHosts[2] = {"", ""};    // Chinese, international
    static const char* const kCustomizedHosts[2] = {"", ""};  // Chinese, international
    std::string language;
    CSysConfig* config = CSysConfig::GetInstance();
    if (config != nullptr) {
        config->GetSysConfigItem("Language", language);
    }
    const int international = language == "Chs" ? 0 : 1;
    const CCustomizedProduct* product = CCustomizedProduct::GetInstance();
    std::string host = product->m_nCustomized != 0 ? kCustomizedHosts[international] : kStandardHosts[international];
    if (!product->m_strCloudWeb.empty()) {
        host = product->m_strCloudWeb;
    }
    d->cloudHost = host;
}

// ------------------------------------------------------------------ login, logout, refresh

int CServiceManager::NimbraLogin(const char* user, const char* password)
{
    VYM_DEBUG("call CServiceManager::NimbraLogin");
    if (user == nullptr) {
        VYM_ERROR("invalid param, the username is null");
        return 2;
    }
    if (password == nullptr) {
        VYM_ERROR("invalid param, the password is null");
        return 2;
    }
    const std::shared_ptr<CDevManager> devices = Registry(d->devManager);
    if (!devices) {
        return 8;
    }
    if (d->cloudLoginState == 1) {
        NimbraLogout();
    }
    CDdnsClient* client = CDdnsClient::GetInstance();
    const int login = client->Login(user, password);
    if (login != 0) {
        VYM_ERROR("DDNS client login failed");
        // The client kept the attempted name: logged out means no login user either.
        client->Logout();
        return login;
    }
    d->cloudLoginState = 1;
    // A list that cannot be read adds nothing; the login itself stands.
    std::list<CDdnsDevBean> entries;
    client->GetDeviceList(entries);
    for (const CDdnsDevBean& entry : entries) {
        CDeviceBean record = FromCloudEntry(entry);
        d->AddDevice(record, -1);
    }
    return 0;
}

void CServiceManager::NimbraLogout()
{
    VYM_DEBUG("call CServiceManager::NimbraLogout");
    const std::shared_ptr<CDevManager> devices = d->devManager;
    if (devices) {
        std::list<int> ids;
        devices->GetNimbraDeviceList(ids);
        std::list<CDeviceBean> records;
        DevGetElements(ids, records);
        IManager<CDeviceBean>& manager = *devices;
        for (const int id : ids) {
            std::list<int> subs;
            devices->GetSubDevList(id, subs);
            if (!subs.empty()) {
                manager.DelElements(subs);
            }
        }
        manager.DelElements(ids);
        GroupDelEmptyGroup(records);
    }
    CDdnsClient::GetInstance()->Logout();
    d->cloudLoginState = 0;
}

int CServiceManager::NimbraRefresh()
{
    VYM_DEBUG("call CServiceManager::NimbraRefresh");
    if (d->cloudLoginState == 0) {
        return 0;
    }
    const std::shared_ptr<CDevManager> devices = Registry(d->devManager);
    if (!devices) {
        return 8;
    }
    // Read first: an account list that failed is no empty account, and must not remove anything.
    std::list<CDdnsDevBean> entries;
    const int listed = CDdnsClient::GetInstance()->GetDeviceList(entries);
    if (listed != 0) {
        VYM_ERROR("cloud device list not read(err:%d), cloud devices kept", listed);
        return listed;
    }
    std::list<int> ids;
    devices->GetNimbraDeviceList(ids);
    std::list<CDeviceBean> local;
    DevGetElements(ids, local);

    IManager<CDeviceBean>& manager = *devices;
    for (const CDeviceBean& record : local) {
        if (ListsSerial(entries, record.m_strRegCode)) {
            continue;
        }
        std::list<int> subs;
        devices->GetSubDevList(record.m_nDevId, subs);
        if (!subs.empty()) {
            manager.DelElements(subs);
        }
        manager.DelElement(record.m_nDevId);
        GroupDelEmptyGroup(record.m_nDevType, record.m_nDevId);
    }

    for (const CDdnsDevBean& entry : entries) {
        CDeviceBean fresh = FromCloudEntry(entry);
        const CDeviceBean* known = FindBySerial(local, fresh.m_strRegCode);
        if (known == nullptr) {
            d->AddDevice(fresh, -1);
            continue;
        }
        const CRefAutoPtr<CDevice> device = FindDevice(known->m_nDevId);
        if (!device) {
            continue;
        }
        fresh.m_nDevType = known->m_nDevType;
        // In memory only: the row and the id stay.
        device->UpdateDevInfo([&fresh](CDeviceBean& record) {
            record.m_nDevType = fresh.m_nDevType;
            record.m_nConnMode = fresh.m_nConnMode;
            record.m_strDevCode = fresh.m_strDevCode;
            record.m_strIp = fresh.m_strIp;
            record.m_strModel = fresh.m_strModel;
            record.m_strDevConfig = fresh.m_strDevConfig;
            record.m_strRegCode = fresh.m_strRegCode;
            record.m_strUser = fresh.m_strUser;
            record.m_strPswd = fresh.m_strPswd;
            record.m_nShareFlag = fresh.m_nShareFlag;
            record.m_strName = fresh.m_strName;
            record.m_strShareOwner = fresh.m_strShareOwner;
            record.m_nShareEndTime = fresh.m_nShareEndTime;
        });
    }
    return 0;
}

int CServiceManager::NimbraGetLoginUser(std::string& user) const
{
    user = CDdnsClient::GetInstance()->GetLoginUser();
    return 0;
}

void CServiceManager::NimbraGotoWebUrl(int page) const
{
    CCustomizedInfo product;
    GetSysConfig(kCustomizedConfig, &product);
    const int port = product.m_nCloudPort == -1 ? kDefaultWebPort : product.m_nCloudPort;
    const QString host = WebHost(d->cloudHost);
    if (host.isEmpty() || port <= 0 || port > 65535) {
        VYM_ERROR("cloud web page not opened: no valid cloud host or port(port:%d)", port);
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath(page == 0   ? QStringLiteral("/Register.aspx")
                : page == 1 ? QStringLiteral("/PasswordLost.aspx")
                            : QStringLiteral("/"));
    if (!url.isValid()) {
        VYM_ERROR("cloud web page not opened: invalid address");
        return;
    }
    QDesktopServices::openUrl(url);
}

// ------------------------------------------------------------------ sharing and aliases

int CServiceManager::NimbraShareDevice(int devId, const CShareDevInfo& info) const
{
    const CRefAutoPtr<CDevice> device = FindDevice(devId);
    if (!device) {
        return 8;
    }
    return CDdnsClient::GetInstance()->ShareDevice(device->GetDevCode(), info);
}

int CServiceManager::NimbraUnShareDevice(int devId) const
{
    int type = 0;
    {
        const CRefAutoPtr<CDevice> device = FindDevice(devId);
        if (!device) {
            return 8;
        }
        type = device->GetDevType();
        const int unshared = CDdnsClient::GetInstance()->UnShareDevice(device->GetDevCode());
        if (unshared != 0) {
            return unshared;
        }
    }
    const std::shared_ptr<CDevManager> devices = Registry(d->devManager);
    if (!devices) {
        return 8;
    }
    IManager<CDeviceBean>& manager = *devices;
    const int deleted = manager.DelElement(devId);
    if (deleted != 0) {
        return deleted;
    }
    GroupDelEmptyGroup(type, devId);
    return 0;
}

int CServiceManager::NimbraUnShareDevice(const CShareDevInfo& info) const
{
    return CDdnsClient::GetInstance()->UnShareDevice(info.m_strDevCode, info.m_strOtherUser);
}

int CServiceManager::NimbraGetShareList(std::list<CShareDevInfo>& shares) const
{
    return CDdnsClient::GetInstance()->GetShareList(shares);
}

int CServiceManager::NimbraGetShareDevice(CDeviceBean& record, CShareDevInfo& info) const
{
    CDdnsDevBean entry;
    const int read = CDdnsClient::GetInstance()->GetDeviceInfo(record.m_strDevCode, entry);
    if (read != 0) {
        return read;
    }
    info.m_strDevCode = record.m_strDevCode;
    info.m_strDevName = record.m_strName;
    info.m_nValidTime = entry.m_lValidUntil;
    info.m_strOtherUser = entry.m_bShared != 0 ? entry.m_strOwner : std::string();
    return 0;
}

int CServiceManager::NimbraGetShareDevice(int devId, CShareDevInfo& info) const
{
    const CRefAutoPtr<CDevice> device = FindDevice(devId);
    if (!device) {
        return 8;
    }
    CDeviceBean record = device->GetDevInfo();
    return NimbraGetShareDevice(record, info);
}

std::string CServiceManager::NimbraGetAlias(int devId) const
{
    const CRefAutoPtr<CDevice> device = FindDevice(devId);
    if (!device) {
        return std::string();
    }
    const std::string serial = device->GetRegCode();
    // A device without a serial number has no alias key.
    if (serial.empty()) {
        return device->GetName();
    }
    return CDdnsClient::GetInstance()->GetDeviceAlias(serial, device->GetName());
}

// ------------------------------------------------------------------ adding and renaming

int CServiceManager::NimbraAddDevice(CDeviceBean& record)
{
    return d->RegisterCloudDevice(*this, record, nullptr);
}

int CServiceManager::Private::RegisterCloudDevice(CServiceManager& service, CDeviceBean& record, const int* groupId)
{
    VYM_DEBUG("call CServiceManager::NimbraAddDevice[name:%s]", record.m_strName.c_str());
    if (record.m_strRegCode.empty()) {
        VYM_ERROR("invalid param, the register code is empty");
        return 2;
    }
    const std::shared_ptr<CDevManager> devices = Registry(devManager);
    if (!devices) {
        return 8;
    }
    std::list<int> ids;
    devices->GetNimbraDeviceList(ids);
    for (const int id : ids) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        if (device && device->GetRegCode() == record.m_strRegCode) {
            // Registered already: the new name is all that changes.
            return service.NimbraRenameDevice(id, record.m_strName.c_str(), 1);
        }
    }
    CDdnsClient* client = CDdnsClient::GetInstance();
    std::string code;
    const int registered = client->RegisterDevice(record.m_strRegCode, record.m_strName, code);
    if (registered != 0) {
        VYM_ERROR("RegisterDevice failed");
        return registered;
    }
    record.m_strDevCode = code;
    CDdnsDevBean entry;
    const int read = client->GetDeviceInfo(code, entry);
    if (read != 0) {
        // The device stays registered to the account; a refresh brings it in.
        VYM_ERROR("GetDeviceInfo failed");
        return read;
    }
    record.m_nDevType = kCloudDeviceType;
    record.m_nConnMode = entry.m_lLoginMode;
    record.m_strIp = entry.m_strIp;
    record.m_strRegCode = entry.m_strRegCode;
    record.m_strUser = CSysConfig::kDefaultDevUser;
    record.m_strPswd = entry.m_strDevPassword;
    SplitType(entry.m_strType, record);
    if (groupId != nullptr) {
        // The pending channel import is entered with the local add; no cloud request runs then.
        return AddDevice(record, *groupId);
    }
    IManager<CDeviceBean>& manager = *devices;
    return manager.AddElement(record);
}

int CServiceManager::NimbraRenameDevice(int devId, const char* name, int sync) const
{
    if (name == nullptr) {
        VYM_ERROR("invalid param, device name is null");
        return 2;
    }
    const CRefAutoPtr<CDevice> device = FindDevice(devId);
    if (!device) {
        return 8;
    }
    const CDeviceBean record = device->GetDevInfo();
    // The alias file is keyed by serial number: a device without one is no cloud device.
    if (record.m_strRegCode.empty()) {
        VYM_ERROR("device(id:%d) has no register code", devId);
        return 4;
    }
    if (sync != 0) {
        CDdnsClient* client = CDdnsClient::GetInstance();
        const int renamed = record.m_nShareFlag != 0
                                ? client->RenameSharedDevice(record.m_strDevCode, name)
                                : client->RenameDevice(record.m_strRegCode, record.m_strDevCode, name);
        if (renamed != 0) {
            VYM_ERROR("RenameDevice failed");
            return renamed;
        }
        device->UpdateDevInfo([name](CDeviceBean& info) { info.m_strName = name; });
    }
    CDdnsClient::GetInstance()->SetDeviceAlias(record.m_strRegCode, name);
    return 0;
}

// ------------------------------------------------------------------ id lists

int CServiceManager::DevGetCloudDeviceList(std::list<int>& ids) const
{
    AppendCloudIds(d->devManager, false, ids);
    return 0;
}

int CServiceManager::DevGetCloudShareDeviceList(std::list<int>& ids) const
{
    AppendCloudIds(d->devManager, true, ids);
    return 0;
}

// ------------------------------------------------------------------ exit

int CServiceManager::ForceDelCloudGroup()
{
    const std::shared_ptr<CDevManager> devices = d->devManager;
    const std::shared_ptr<CGroupManager> groups = d->groupManager;
    if (!devices || !groups) {
        return 0;
    }
    std::list<int> ids;
    devices->GetNimbraDeviceList(ids);
    for (const int id : ids) {
        // A device may have several bound groups; a group whose delete fails is not tried again.
        std::set<int> tried;
        int groupId = -1;
        while (CGroupManager::FindGroup(id, groupId) == 0 && tried.insert(groupId).second) {
            // The schema's triggers take the members' hot spots, e-maps and per-camera rights.
            const int result = groups->DelElement(groupId);
            if (result != 0) {
                VYM_WARN("cloud device(id:%d) group(%d) not deleted(err:%d)", id, groupId, result);
                break;
            }
        }
    }
    return 0;
}
