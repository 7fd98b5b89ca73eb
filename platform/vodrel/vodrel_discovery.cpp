// LAN discovery and the cloud account: account logins, cloud device logins and device lists.
#include "vodrel_engine.h"

#include <QByteArray>

#include <cstring>

using namespace vsim;

namespace {

// Handle ids pass through the C interface as pointer values. AsId turns them back into the same
// id, and they are never dereferenced.
void* AsPointer(long long id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

long long AsId(void* handle)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

void FillDiscovery(const Device& d, tagVodRELDiscoveryDevInfo& out)
{
    std::memset(&out, 0, sizeof(out));
    CopyText(out.szIp, sizeof(out.szIp), d.address);
    CopyText(out.szModel, sizeof(out.szModel), d.model);
    CopyText(out.szSerial, sizeof(out.szSerial), d.serial);
    CopyText(out.szMac, sizeof(out.szMac), d.mac);
    CopyText(out.szMask, sizeof(out.szMask), d.mask);
    CopyText(out.szVersion, sizeof(out.szVersion), d.version);
    CopyText(out.szClass, sizeof(out.szClass), d.deviceClass);
    out.nPort = d.port;
    out.nHttpPort = d.httpPort;
}

// The cloud devices an account sees.
std::vector<const CloudDevice*> AccountDevices(const Engine& e, const std::string& account)
{
    std::vector<const CloudDevice*> out;
    for (const CloudDevice& cd : e.set.cloudDevices) {
        // Cloud devices with an empty account are visible to every account.
        if (cd.account.empty() || cd.account == account) {
            out.push_back(&cd);
        }
    }
    return out;
}

void FillCloudInfo(const Engine& e, const CloudDevice& cd, tagVODRELCloudDevInfo& out)
{
    std::memset(&out, 0, sizeof(out));
    const std::shared_ptr<Device> d = e.set.FindDevice(cd.deviceKey);
    CopyText(out.szName, sizeof(out.szName), cd.name);
    CopyText(out.szRegCode, sizeof(out.szRegCode), cd.regCode);
    CopyText(out.szPassword, sizeof(out.szPassword), cd.password);
    // A device shows as online only if the cloud entry says so, the device exists and the engine
    // reports it online.
    out.nOnline = (cd.online && d && e.DeviceOnline(*d)) ? 1 : 0;
    // A negative cloud kind falls back to the device's own kind, or to 0 when the device is
    // missing.
    out.nDevKind = cd.kind >= 0 ? cd.kind : (d ? d->kind : 0);
    out.wSdkPort = static_cast<unsigned short>(d ? d->port : 0);
    out.wHttpPort = static_cast<unsigned short>(d ? d->httpPort : 0);
    // The RTSP and live ports are fixed values, not taken from the device.
    out.wRtspPort = 554;
    out.wLivePort = 8554;
}

// The account behind a cloud handle; null with error 2 otherwise.
std::shared_ptr<Handle> CloudLogin(Call& c, void* cloudHandle)
{
    c.Detail(Fmt("cloud=%lld", AsId(cloudHandle)));
    std::shared_ptr<Handle> h = c.E().Find(AsId(cloudHandle), Kind::Cloud);
    if (!h) {
        // Each unknown or wrong-kind handle is counted in the stats before the failure is
        // recorded.
        ++c.E().stats.nBadHandleCalls;
        c.Fail(VODREL_ERR_PARAMETER);
    }
    return h;
}

}  // namespace

extern "C" {

VODREL_API int VODREL_SetDiscoveryCallBack(VODREL_DiscoveryCallBack callback, void* userData)
{
    Call c("SetDiscoveryCallBack");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    // Passing a null callback clears it, and answers already scheduled then find no callback and
    // are dropped.
    c.E().discoveryCb = callback;
    c.E().discoveryUser = userData;
    c.Detail(callback != nullptr ? "set" : "cleared");
    return c.Ok();
}

VODREL_API int VODREL_Discovery(const char* beginAddress, const char* endAddress)
{
    Call c("Discovery");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    if (beginAddress == nullptr || endAddress == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(Fmt("range=%s..%s", beginAddress, endAddress));
    unsigned int lo = 0;
    unsigned int hi = 0;
    if (!ParseIpv4(beginAddress, lo) || !ParseIpv4(endAddress, hi)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // "0.0.0.0" to "0.0.0.0" is the whole network.
    const bool everything = lo == 0 && hi == 0;
    if (!everything && lo > hi) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    Engine& e = c.E();
    long long due = e.NowMs();
    int answers = 0;
    for (const auto& d : e.set.devices) {
        unsigned int ip = 0;
        // The parse result is ignored. An address that fails to parse leaves ip at 0.
        ParseIpv4(d->address, ip);
        if (!d->discoverable || !e.DeviceOnline(*d) || (!everything && (ip < lo || ip > hi))) {
            continue;
        }
        // Answers trickle in 5 to 50 ms apart, as on a network.
        due += 5 + (answers * 17) % 46;
        ++answers;
        // The task holds only a weak reference, so a device removed before the answer is due sends
        // nothing.
        std::weak_ptr<Device> weak = d;
        e.Schedule(0, due, [&e, weak] {
            std::unique_lock<std::mutex> lock(e.m);
            const std::shared_ptr<Device> dev = weak.lock();
            // The callback and the initialised flag are read again under the lock when the answer
            // fires, not when it was scheduled.
            const VODREL_DiscoveryCallBack cb = e.discoveryCb;
            if (!dev || cb == nullptr || !e.initialised) {
                return;
            }
            tagVodRELDiscoveryDevInfo info;
            FillDiscovery(*dev, info);
            // The user data is read while still under the lock, before CallOut runs the callback
            // with the local info record.
            void* user = e.discoveryUser;
            ++e.stats.nDiscoveryAnswers;
            e.Journal("discovery answer " + dev->address);
            e.CallOut(nullptr, lock, [&] { cb(&info, user); });
        });
    }
    // An empty range still succeeds, reporting zero answers.
    c.Detail(Fmt("answers=%d", answers));
    return c.Ok();
}

VODREL_API void* VODREL_LoginCloud(const char* server, const char* user, const char* passwordMd5Hex)
{
    Call c("LoginCloud");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return nullptr;
    }
    if (server == nullptr || user == nullptr || passwordMd5Hex == nullptr) {
        c.Fail(VODREL_ERR_PARAMETER);
        return nullptr;
    }
    c.Detail(Fmt("server=%s user=%s", server, user));
    Engine& e = c.E();
    const CloudAccount* account = nullptr;
    // If several accounts share the user name, the last one wins.
    for (const CloudAccount& a : e.set.accounts) {
        if (a.user == user) {
            account = &a;
        }
    }
    if (account == nullptr) {
        c.Fail(VODREL_ERR_NO_SUCH_USER);
        return nullptr;
    }
    // The caller's hex digest is lowercased before it is compared with the stored value.
    if (QByteArray(passwordMd5Hex).toLower().toStdString() != account->md5) {
        c.Fail(VODREL_ERR_WRONG_PASSWORD);
        return nullptr;
    }
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Cloud);
    h->account = account->user;
    return AsPointer(c.OkHandle(h->id));
}

VODREL_API void* VODREL_LoginByDynamic(void* cloudHandle, const tagVodRELCloudDevLogin* request,
                                       tagVODRELDeviceInfo* info)
{
    Call c("LoginByDynamic");
    if (!c.Ready()) {
        return nullptr;
    }
    const std::shared_ptr<Handle> cloud = CloudLogin(c, cloudHandle);
    if (!cloud) {
        return nullptr;
    }
    if (request == nullptr || info == nullptr) {
        c.Fail(VODREL_ERR_PARAMETER);
        return nullptr;
    }
    Engine& e = c.E();
    const std::string name = FieldText(request->szName, sizeof(request->szName));
    c.Detail(Fmt("name=%s type=%d", name.c_str(), request->nType));
    const CloudDevice* found = nullptr;
    // The search is limited to devices visible to this cloud account. With duplicate names, the
    // last match is used.
    for (const CloudDevice* cd : AccountDevices(e, cloud->account)) {
        if (cd->name == name) {
            found = cd;
        }
    }
    const std::shared_ptr<Device> dev = found != nullptr ? e.set.FindDevice(found->deviceKey) : nullptr;
    // Fault injection runs before the existence check, so dev may be null here.
    if (!c.Faults(dev.get(), cloud->id)) {
        return nullptr;
    }
    // An unknown device and an offline one both fail with the same network error.
    if (found == nullptr || !dev || !found->online || !e.DeviceOnline(*dev)) {
        c.Fail(VODREL_ERR_NETWORK);
        return nullptr;
    }
    c.Detail("dev=" + dev->key);
    // The password is checked against the cloud entry's password, not any of the device's users.
    if (FieldText(request->szPassword, sizeof(request->szPassword)) != found->password) {
        c.Fail(VODREL_ERR_WRONG_PASSWORD);
        return nullptr;
    }
    // The cloud opens the session with the device's first administrator.
    const User* account = nullptr;
    for (const User& u : dev->users) {
        if (account == nullptr && u.admin) {
            account = &u;
        }
    }
    if (account == nullptr) {
        c.Fail(VODREL_ERR_NO_SUCH_USER);
        return nullptr;
    }
    // A cloud login counts against the device's login limit in the same way as a direct login.
    if (e.DeviceLogins(dev.get()) >= dev->maxLogins) {
        c.Fail(VODREL_ERR_MAX_LOGINS);
        return nullptr;
    }
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Login);
    h->device = dev;
    h->user = account->name;
    // The session takes the first administrator's name and always carries admin rights.
    h->admin = true;
    h->viaCloud = true;
    ++e.stats.nLoginsEver;
    std::memset(info, 0, sizeof(*info));
    // The same fallback as FillCloudInfo: a negative cloud kind uses the device's kind.
    info->nDevKind = found->kind >= 0 ? found->kind : dev->kind;
    info->nChannelCount = static_cast<int>(dev->channels.size());
    info->nAlarmInCount = static_cast<int>(dev->switchIn.size());
    info->nAlarmOutCount = static_cast<int>(dev->switchOut.size());
    info->nDiskCount = static_cast<int>(dev->disks.size());
    return AsPointer(c.OkHandle(h->id));
}

VODREL_API long long VODREL_FindCloudDevList(void* cloudHandle)
{
    Call c("FindCloudDevList");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> cloud = CloudLogin(c, cloudHandle);
    if (!cloud || !c.Faults(nullptr, cloud->id)) {
        return 0;
    }
    Engine& e = c.E();
    // The search handle records its cloud login and takes a snapshot of the device list now. Later
    // changes to the cloud devices do not show in this search.
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::CloudSearch);
    h->login = cloud->id;
    for (const CloudDevice* cd : AccountDevices(e, cloud->account)) {
        tagVODRELCloudDevInfo info;
        FillCloudInfo(e, *cd, info);
        h->cloudResults.push_back(info);
    }
    c.Detail(Fmt("results=%zu", h->cloudResults.size()));
    return c.OkHandle(h->id);
}

VODREL_API int VODREL_FindNextCloudDevInfo(long long findHandle, tagVODRELCloudDevInfo* info)
{
    Call c("FindNextCloudDevInfo");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> h = c.Media(findHandle, {Kind::CloudSearch});
    if (!h || !c.Faults(nullptr, h->id)) {
        return 0;
    }
    if (info == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // Each call hands out the next snapshot entry. Once all are used, every further call fails
    // with FIND_END.
    if (h->next >= h->cloudResults.size()) {
        return c.Fail(VODREL_ERR_FIND_END);
    }
    *info = h->cloudResults[h->next++];
    c.Detail(Fmt("name=%s", info->szName));
    return c.Ok();
}

VODREL_API int VODREL_FindCloseCloudDevList(long long findHandle)
{
    Call c("FindCloseCloudDevList");
    if (!c.Ready()) {
        return 0;
    }
    std::shared_ptr<Handle> h;
    switch (CheckStop(c, findHandle, Kind::CloudSearch, h)) {
        case StopVerdict::Refused:
            return 0;
        // If the owning login is already gone, closing counts as success, with no fault injection
        // and no close.
        case StopVerdict::AfterLogout:
            return 1;
        case StopVerdict::Proceed:
            break;
    }
    if (!c.Faults(nullptr, h->id)) {
        return 0;
    }
    c.E().Close(h, CloseReason::Stopped, c.Lock());
    return c.Ok();
}

VODREL_API int VODREL_GetCloudDevInfoByRegCode(void* cloudHandle, const char* regCode, tagVODRELCloudDevInfo* info)
{
    Call c("GetCloudDevInfoByRegCode");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> cloud = CloudLogin(c, cloudHandle);
    if (!cloud || !c.Faults(nullptr, cloud->id)) {
        return 0;
    }
    if (regCode == nullptr || info == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(std::string("code=") + regCode);
    for (const CloudDevice* cd : AccountDevices(c.E(), cloud->account)) {
        // The first matching device is returned. With no match the call reports a network error
        // rather than a parameter error.
        if (cd->regCode == regCode) {
            FillCloudInfo(c.E(), *cd, *info);
            return c.Ok();
        }
    }
    return c.Fail(VODREL_ERR_NETWORK);
}

VODREL_API int VODREL_GetCloudDevInfoByName(void* cloudHandle, const char* name, tagVODRELCloudDevInfo* info)
{
    Call c("GetCloudDevInfoByName");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> cloud = CloudLogin(c, cloudHandle);
    if (!cloud || !c.Faults(nullptr, cloud->id)) {
        return 0;
    }
    if (name == nullptr || info == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(std::string("name=") + name);
    for (const CloudDevice* cd : AccountDevices(c.E(), cloud->account)) {
        if (cd->name == name) {
            FillCloudInfo(c.E(), *cd, *info);
            return c.Ok();
        }
    }
    return c.Fail(VODREL_ERR_NETWORK);
}

}  // extern "C"
