// Start-up, errors, logins, channels and reboot.
#include "vodrel_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace vsim;

namespace {

// Turns a handle id into the opaque pointer the C API hands out; going through intptr_t keeps the
// value intact, and Logout undoes it with the reverse casts.
void* AsPointer(long long id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

// The device at an address (a dotted address or the alias "localhost") and port (0: its own).
std::shared_ptr<Device> DeviceAt(Engine& e, const std::string& address, unsigned short port)
{
    // Takes the first device in set order whose address or any alias equals the text exactly. Port
    // 0 accepts any port. For example, "localhost" with port 0 finds a device that has that alias
    // on port 8000. With no match it returns null.
    for (const auto& d : e.set.devices) {
        bool match = d->address == address;
        for (const std::string& alias : d->aliases) {
            match = match || alias == address;
        }
        if (match && (port == 0 || port == d->port)) {
            return d;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" {

VODREL_API int VODREL_SetLogPath(const char* folder)
{
    Call c("SetLogPath");
    // An empty folder is refused before anything changes. Otherwise the trace is reopened or
    // closed for the new folder.
    if (folder == nullptr || *folder == '\0') {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(std::string("folder=") + folder);
    c.E().logFolder = folder;
    c.E().UpdateTrace();
    return c.Ok();
}

VODREL_API int VODREL_Init(void)
{
    Call c("Init");
    // Faults are applied before the initialised test, so a fault can fail even a repeated Init. A
    // second Init that passes answers 1 without restarting anything.
    if (!c.Faults(nullptr, 0)) {
        return 0;
    }
    Engine& e = c.E();
    if (e.initialised) {
        return c.Ok();
    }
    // Order matters: the set must be in place before the workers start and before device timers
    // are scheduled on them.
    e.EnsureLoaded();
    e.initialised = true;
    e.StartWorkers(c.Lock());
    e.UpdateTrace();
    e.ScheduleDeviceTimers(c.Lock());
    c.Detail(Fmt("devices=%zu", e.set.devices.size()));
    return c.Ok();
}

VODREL_API int VODREL_Cleanup(void)
{
    Call c("Cleanup");
    Engine& e = c.E();
    // StopWorkers would have to wait for the very thread this call runs on.
    if (e.OnWorkerThread()) {
        // From inside a callback the SDK cannot wait for its own threads.
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (!e.initialised) {
        return c.Ok();
    }
    // Handles are closed while the workers still run and before the session is marked down.
    // Whatever was still open counts as leaked, cloud logins excluded.
    const int leaked = e.CloseAll(CloseReason::Cleanup, c.Lock());
    e.stats.nLeakedAtCleanup += leaked;
    c.Detail(Fmt("leaked=%d", leaked));
    e.initialised = false;
    e.StopWorkers(c.Lock());
    // A new session registers its callbacks anew and reads the start-up simulation again
    // unless a test loads one first.
    e.exceptionCb = nullptr;
    e.exceptionUser = nullptr;
    e.discoveryCb = nullptr;
    e.discoveryUser = nullptr;
    e.loaded = false;
    const int result = c.Ok();
    e.UpdateTrace();
    return result;
}

VODREL_API int VODREL_GetLastError(void)
{
    // Skips Call, so asking for the last error does not overwrite it; the counting is done by hand
    // under the mutex.
    Engine& e = Engine::Get();
    {
        std::lock_guard<std::mutex> lock(e.m);
        ++e.calls["GetLastError"];
        ++e.stats.llCalls;
    }
    return LastError();
}

VODREL_API int VODREL_SetExceptionCallBack(VODREL_ExceptionCallBack callback, void* userData)
{
    Call c("SetExceptionCallBack");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    c.E().exceptionCb = callback;
    c.E().exceptionUser = userData;
    c.Detail(callback != nullptr ? "set" : "cleared");
    return c.Ok();
}

VODREL_API int VODREL_SetRevTimeOut(const tagVODRELRevTimeOut* timeOut)
{
    Call c("SetRevTimeOut");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    // Zero timeouts are accepted; only negative ones are refused.
    if (timeOut == nullptr || timeOut->nRecvTimeOut < 0 || timeOut->nPlayTimeOut < 0) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.E().revTimeOut = *timeOut;
    c.Detail(Fmt("recv=%d play=%d", timeOut->nRecvTimeOut, timeOut->nPlayTimeOut));
    return c.Ok();
}

VODREL_API void* VODREL_Login_All(const char* address, unsigned short port, const char* user, const char* password,
                                  tagVODRELDeviceInfo* info)
{
    Call c("Login_All");
    if (!c.Ready()) {
        return nullptr;
    }
    if (address == nullptr || user == nullptr || info == nullptr) {
        c.Fail(VODREL_ERR_PARAMETER);
        return nullptr;
    }
    Engine& e = c.E();
    c.Detail(Fmt("address=%s port=%u user=%s", address, port, user));
    std::shared_ptr<Device> dev = DeviceAt(e, address, port);
    // Faults run before the null check, so a rule can fire even for an address that matches no
    // device. Otherwise an unknown address fails as a network error.
    if (!c.Faults(dev.get(), 0)) {
        return nullptr;
    }
    if (!dev) {
        c.Fail(VODREL_ERR_NETWORK);
        return nullptr;
    }
    c.Detail("dev=" + dev->key);
    if (!c.Online(*dev)) {
        return nullptr;
    }
    // The mutex is released for the delay so other calls go on, and the shared pointer keeps the
    // device alive. If a new set was applied (generation bumped) or Cleanup ran meanwhile, the
    // login fails with a network error.
    if (dev->loginDelayMs > 0) {
        const unsigned int generation = e.generation;
        c.Lock().unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(dev->loginDelayMs));
        c.Lock().lock();
        if (generation != e.generation || !e.initialised) {
            c.Fail(VODREL_ERR_NETWORK);
            return nullptr;
        }
    }
    // A slow device times out only after any login delay has passed.
    if (dev->slow) {
        c.Fail(VODREL_ERR_TIMEOUT);
        return nullptr;
    }
    const User* account = dev->FindUser(user);
    if (account == nullptr) {
        c.Fail(VODREL_ERR_NO_SUCH_USER);
        return nullptr;
    }
    // A null password is compared as an empty one.
    if (account->password != (password != nullptr ? password : "")) {
        c.Fail(VODREL_ERR_WRONG_PASSWORD);
        return nullptr;
    }
    // The limit is per device. With maxLogins 2 and two open logins, a third fails.
    if (e.DeviceLogins(dev.get()) >= dev->maxLogins) {
        c.Fail(VODREL_ERR_MAX_LOGINS);
        return nullptr;
    }
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Login);
    h->device = dev;
    h->user = account->name;
    h->admin = account->admin;
    ++e.stats.nLoginsEver;
    // info is cleared and filled only on success, so failed logins leave the caller's structure
    // untouched.
    std::memset(info, 0, sizeof(*info));
    info->nDevKind = dev->kind;
    info->nChannelCount = static_cast<int>(dev->channels.size());
    info->nAlarmInCount = static_cast<int>(dev->switchIn.size());
    info->nAlarmOutCount = static_cast<int>(dev->switchOut.size());
    info->nDiskCount = static_cast<int>(dev->disks.size());
    return AsPointer(c.OkHandle(h->id));
}

VODREL_API int VODREL_SetAlarmCallBack(void* userHandle, VODREL_AlarmCallBack callback, void* userData, int reserved)
{
    Call c("SetAlarmCallBack");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> login = c.Login(userHandle);
    // There is no online check, so an alarm callback can be set or cleared while the device is
    // away.
    if (!login || !c.Faults(login->device.get(), login->id)) {
        return 0;
    }
    login->alarmCb = callback;
    login->alarmUser = userData;
    c.Detail(Fmt("reserved=%d %s", reserved, callback != nullptr ? "set" : "cleared"));
    return c.Ok();
}

VODREL_API int VODREL_SetConnectTime(int waitSeconds, int tryTimes)
{
    Call c("SetConnectTime");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    c.Detail(Fmt("wait=%d tries=%d", waitSeconds, tryTimes));
    // The detail is recorded before validation, so refused values still appear in the journal.
    if (waitSeconds <= 0 || tryTimes <= 0) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.E().connectWaitSec = waitSeconds;
    c.E().connectTries = tryTimes;
    return c.Ok();
}

VODREL_API int VODREL_Logout(void* userHandle)
{
    Call c("Logout");
    if (!c.Ready()) {
        return 0;
    }
    std::shared_ptr<Handle> login;
    switch (CheckStop(c, static_cast<long long>(reinterpret_cast<intptr_t>(userHandle)), Kind::Login, login)) {
        case StopVerdict::Refused:
            return 0;
        case StopVerdict::AfterLogout:
            return 1;
        case StopVerdict::Proceed:
            break;
    }
    // Faults are consulted only once CheckStop lets the stop proceed. An unknown or already closed
    // handle never reaches them.
    if (!c.Faults(login->device.get(), login->id)) {
        return 0;
    }
    // Children are closed with reason Logout first, so a later stop of one of them gets
    // AfterLogout and answers 1. The login itself is recorded as Stopped.
    c.E().CloseChildren(login->id, CloseReason::Logout, c.Lock());
    c.E().Close(login, CloseReason::Stopped, c.Lock());
    return c.Ok();
}

VODREL_API int VODREL_QueryVideoChlDetailList(void* userHandle, int* count, tagVODRELVideoChlDetailInfo* channels)
{
    Call c("QueryVideoChlDetailList");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    // count is in and out: capacity going in, entries filled coming out. A count of 0 with null
    // channels is valid. For example, capacity 2 on a 4-channel device fills 2 and returns 2, so
    // the total is not reported.
    if (count == nullptr || *count < 0 || (*count > 0 && channels == nullptr)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    const std::vector<Channel>& list = login->device->channels;
    const int filled = std::min(*count, static_cast<int>(list.size()));
    for (int i = 0; i < filled; ++i) {
        const Channel& ch = list[static_cast<size_t>(i)];
        tagVODRELVideoChlDetailInfo& out = channels[i];
        // Each entry is zeroed first so fields left unset read as 0 and the name is terminated.
        std::memset(&out, 0, sizeof(out));
        out.nChannel = ch.number;
        out.nPtz = ch.ptz ? 1 : 0;
        out.nStatus = ch.status;
        out.nStreamCount = static_cast<int>(ch.streams.size());
        CopyText(out.szName, sizeof(out.szName), ch.name);
    }
    c.Detail(Fmt("capacity=%d filled=%d", *count, filled));
    *count = filled;
    return c.Ok();
}

VODREL_API int VODREL_Reboot(void* userHandle)
{
    Call c("Reboot");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    // Only an admin login may reboot.
    if (!login->admin) {
        return c.Fail(VODREL_ERR_NO_PERMISSION);
    }
    Engine& e = c.E();
    const long long now = e.NowMs();
    // Every login loses its connection at once; the device answers again after its reboot time.
    login->device->offlineUntilMs = now + login->device->rebootSecs * 1000LL;
    e.QueueException(login->device, VODREL_EXCEPTION_CONNECTION_LOST, now);
    return c.Ok();
}

}  // extern "C"
