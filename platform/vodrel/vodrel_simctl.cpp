// Test control: simulation, clock, faults, device events, counters and journal.
#include "vodrel_engine.h"

#include <QFile>

#include <cstring>

using namespace vsim;

namespace {

// Upper bound in milliseconds for each WaitIdle wait inside VSIM_Advance; if the workers are not
// idle within it, Advance gives up and returns 0.
constexpr int kAdvanceBoundMs = 30000;

// Writes only when a buffer with a positive size is given, so callers can pass null or zero and
// still receive the required length from their own return value.
void CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer != nullptr && size > 0) {
        CopyText(buffer, static_cast<size_t>(size), text);
    }
}

// Parses into a fresh SimSet first, so a refused text leaves the current simulation untouched and
// only reports and journals the reason. On success the set replaces the current one under the
// caller's lock, the trace is updated, and an empty message is written so no earlier refusal text
// stays in the error buffer.
bool Load(Engine& e, std::unique_lock<std::mutex>& lock, const QByteArray& text, char* error, int errorSize)
{
    SimSet next;
    std::string reason;
    if (!ParseSimulation(text, next, reason)) {
        CopyOut(reason, error, errorSize);
        e.Journal("VSIM_LoadConfigText refused: " + reason);
        return false;
    }
    e.ApplySet(std::move(next), lock);
    e.UpdateTrace();
    e.Journal(Fmt("VSIM_LoadConfigText devices=%zu", e.set.devices.size()));
    CopyOut(std::string(), error, errorSize);
    return true;
}

// A null key returns null without touching the engine. Otherwise EnsureLoaded runs before the
// lookup, so a simulation exists even if none was loaded explicitly. The caller must already hold
// e.m.
std::shared_ptr<Device> DeviceByKey(Engine& e, const char* key)
{
    if (key == nullptr) {
        return nullptr;
    }
    e.EnsureLoaded();
    return e.set.FindDevice(key);
}

}  // namespace

extern "C" {

VSIM_API int VSIM_LoadConfigText(const char* json, char* error, int errorSize)
{
    // A null text is refused before the engine mutex is taken.
    if (json == nullptr) {
        CopyOut("no text", error, errorSize);
        return 0;
    }
    Engine& e = Engine::Get();
    std::unique_lock<std::mutex> lock(e.m);
    return Load(e, lock, QByteArray(json), error, errorSize) ? 1 : 0;
}

VSIM_API int VSIM_LoadConfigFile(const char* path, char* error, int errorSize)
{
    // The QFile is built with an empty name for a null path. The null check below short-circuits,
    // so open is never attempted on it.
    QFile file(QString::fromUtf8(path != nullptr ? path : ""));
    if (path == nullptr || !file.open(QIODevice::ReadOnly)) {
        CopyOut(std::string("cannot read ") + (path != nullptr ? path : "(null)"), error, errorSize);
        return 0;
    }
    // At most 16 MiB is read, so a longer file is parsed from its first 16 MiB only. Reading
    // happens before the engine lock is taken.
    const QByteArray text = file.read(16 * 1024 * 1024);
    Engine& e = Engine::Get();
    std::unique_lock<std::mutex> lock(e.m);
    return Load(e, lock, text, error, errorSize) ? 1 : 0;
}

VSIM_API int VSIM_GetConfigText(char* buffer, int size)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    e.EnsureLoaded();
    const std::string text = e.set.json.toStdString();
    CopyOut(text, buffer, size);
    // Returns the full length whatever the buffer size, so a caller can ask with a null buffer
    // first and then call again with enough room.
    return static_cast<int>(text.size());
}

VSIM_API void VSIM_Reset(void)
{
    Engine& e = Engine::Get();
    std::unique_lock<std::mutex> lock(e.m);
    // The time is taken while manual mode and the offset still apply, so Rebase can shift running
    // work by the jump back to the real clock.
    const long long before = e.NowMs();
    e.manual = false;
    e.offsetMs = 0;
    e.Rebase(e.NowMs() - before);
    e.strict = false;
    SimSet next;
    std::string reason;
    // Reset reloads the built-in default simulation, not the last loaded one.
    ParseSimulation(DefaultSimulationText(), next, reason);
    e.ApplySet(std::move(next), lock);
    e.faults.clear();
    // Called after the fault list is emptied, as in VSIM_ClearFaults.
    e.ReleaseDelayedLocked();
    e.stats = VSIM_Stats{};
    e.calls.clear();
    e.journal.clear();
    e.UpdateTrace();
    // Workers are woken so they see the new clock and simulation state.
    for (auto& w : e.workers) {
        w->cv.notify_all();
    }
}

VSIM_API int VSIM_SetManualClock(int manual)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const long long now = e.NowMs();
    // Entering manual mode freezes the clock at the current reading. A call that repeats the
    // current mode changes nothing but still wakes the workers.
    if (manual != 0 && !e.manual) {
        e.manualNow = now;
        e.manual = true;
    } else if (manual == 0 && e.manual) {
        // Back to the real clock without a jump.
        e.manual = false;
        // NowMs is read with a zero offset to get the real time, and the offset is then set to the
        // difference. Example: frozen at 5000 while the real clock reads 9000 gives an offset of
        // -4000, so the next reading is 5000 again.
        e.offsetMs = 0;
        e.offsetMs = now - e.NowMs();
    }
    for (auto& w : e.workers) {
        w->cv.notify_all();
    }
    return 1;
}

VSIM_API long long VSIM_Now(void)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    return e.NowMs();
}

VSIM_API int VSIM_SetNow(long long epochMs)
{
    // Negative times are refused.
    if (epochMs < 0) {
        return 0;
    }
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    // The jump is measured before either clock is changed. Example: reading 1000 and target 4000
    // gives delta 3000, which either sets manualNow to 4000 or adds 3000 to offsetMs.
    const long long delta = epochMs - e.NowMs();
    if (e.manual) {
        e.manualNow = epochMs;
    } else {
        e.offsetMs += delta;
    }
    // Streams, downloads and timers keep their pace across the jump.
    e.Rebase(delta);
    e.Journal(Fmt("VSIM_SetNow %lld", epochMs));
    return 1;
}

VSIM_API int VSIM_Advance(int ms)
{
    Engine& e = Engine::Get();
    // Refused on a worker thread, because Advance waits for the workers themselves to go idle. It
    // is also refused for negative steps.
    if (ms < 0 || e.OnWorkerThread()) {
        return 0;
    }
    std::unique_lock<std::mutex> lock(e.m);
    if (!e.manual) {
        return 0;
    }
    // The clock moves through each due time in turn instead of jumping straight to the target.
    // Each wake-up is allowed to finish, and anything it schedules inside the window still fires.
    // Example: manualNow 1000, ms 500, items due at 1200 and 1400, next at 2000: the clock visits
    // 1200, then 1400, stops the loop, and ends at 1500.
    const long long target = e.manualNow + ms;
    for (;;) {
        if (!e.WaitIdle(lock, kAdvanceBoundMs)) {
            return 0;
        }
        const long long next = e.EarliestDueLocked();
        if (next > target) {
            break;
        }
        // std::max keeps the clock from going backwards when an item was already overdue.
        e.manualNow = std::max(e.manualNow, next);
        e.WakeDueLocked();
    }
    // After the last due item the clock is set to the exact target, and items due at that time are
    // woken once more.
    e.manualNow = target;
    e.WakeDueLocked();
    return e.WaitIdle(lock, kAdvanceBoundMs) ? 1 : 0;
}

VSIM_API int VSIM_WaitIdle(int timeoutMs)
{
    Engine& e = Engine::Get();
    std::unique_lock<std::mutex> lock(e.m);
    // A negative timeout is treated as zero.
    return e.WaitIdle(lock, std::max(0, timeoutMs)) ? 1 : 0;
}

VSIM_API int VSIM_AddFault(const VSIM_Fault* fault)
{
    // A count of -1 is the lowest count accepted. Negative delays and negative after-call counts
    // are refused.
    if (fault == nullptr || fault->nCount < -1 || fault->nDelayMs < 0 || fault->nAfterCalls < 0) {
        return 0;
    }
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    FaultRule f;
    // A null function or device name is stored as "*".
    f.function = fault->pszFunction != nullptr ? fault->pszFunction : "*";
    f.device = fault->pszDevice != nullptr ? fault->pszDevice : "*";
    f.handle = fault->llHandle;
    f.error = fault->nError;
    f.count = fault->nCount;
    f.delayMs = fault->nDelayMs;
    f.after = fault->nAfterCalls;
    // Rules are appended, so they keep the order in which they were added.
    e.faults.push_back(f);
    return 1;
}

VSIM_API void VSIM_ClearFaults(void)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    e.faults.clear();
    e.ReleaseDelayedLocked();
}

VSIM_API int VSIM_SetDeviceOnline(const char* key, int online)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    if (!d) {
        return 0;
    }
    // The previous state comes from DeviceOnline, not just the flag. CONNECTION_LOST is queued
    // only on a transition from online to offline, so repeated offline calls queue no duplicates.
    const bool wasOnline = e.DeviceOnline(*d);
    d->online = online != 0;
    if (d->online) {
        // Going online also clears any timed offline period.
        d->offlineUntilMs = 0;
    } else if (wasOnline) {
        e.QueueException(d, VODREL_EXCEPTION_CONNECTION_LOST, e.NowMs());
    }
    e.Journal(Fmt("VSIM_SetDeviceOnline %s %d", d->key.c_str(), online));
    return 1;
}

VSIM_API int VSIM_SetChannelStatus(const char* key, int channel, int status, int notify)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    Channel* ch = d ? d->FindChannel(channel) : nullptr;
    // Channel 0 is refused even when the device has it. The status must lie within OFFLINE..LOST.
    if (ch == nullptr || channel == 0 || status < VODREL_CHANNEL_OFFLINE || status > VODREL_CHANNEL_LOST) {
        return 0;
    }
    ch->status = status;
    if (notify != 0) {
        // ONLINE maps to ALARM_ONLINE and OFFLINE to ALARM_OFFLINE. Every other accepted status
        // raises ALARM_CAMERA_OFFLINE.
        const int type = status == VODREL_CHANNEL_ONLINE
                             ? VODREL_ALARM_ONLINE
                             : (status == VODREL_CHANNEL_OFFLINE ? VODREL_ALARM_OFFLINE : VODREL_ALARM_CAMERA_OFFLINE);
        e.QueueAlarm(d, channel, type, std::string(), e.NowMs());
    }
    return 1;
}

VSIM_API int VSIM_RaiseAlarm(const char* key, int channel, int type, const char* switchName)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    // Requires an initialised engine. Unlike SetChannelStatus, channel 0 is accepted, and the
    // channel and type are not checked against the device.
    if (!d || !e.initialised || channel < 0) {
        return 0;
    }
    e.QueueAlarm(d, channel, type, switchName != nullptr ? switchName : "", e.NowMs());
    return 1;
}

VSIM_API int VSIM_RaiseException(const char* key, long long handle, int type)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    if (!e.initialised) {
        return 0;
    }
    // A key sends the exception to the device, while a null key sends it to the given handle. An
    // unknown key fails instead of falling back to the handle.
    if (key != nullptr) {
        const std::shared_ptr<Device> d = DeviceByKey(e, key);
        if (!d) {
            return 0;
        }
        e.QueueException(d, type, e.NowMs());
    } else {
        e.QueueExceptionToHandle(handle, type, e.NowMs());
    }
    return 1;
}

VSIM_API int VSIM_BreakStream(long long handle, int code)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Handle> h = e.FindAny(handle);
    // Only live and playback handles can be broken, and only with a code inside the stream-off
    // alarm range. The alarm goes to the handle's login and carries the handle's id.
    if (!h || (h->kind != Kind::Live && h->kind != Kind::Playback) || code < VODREL_ALARM_STREAM_OFF_FIRST ||
        code > VODREL_ALARM_STREAM_OFF_LAST) {
        return 0;
    }
    h->broken = true;
    e.QueueAlarmToLogin(h->login, h->id, h->channel, code, e.NowMs());
    return 1;
}

VSIM_API int VSIM_StallDownload(long long handle, int percent)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Handle> h = e.Find(handle, Kind::Download);
    if (!h) {
        return 0;
    }
    // Reanchor runs before stallPercent changes. A percent below 0 or at or above 100 is stored as
    // -1; for example 50 is kept and 100 becomes -1.
    e.Reanchor(*h);
    h->stallPercent = (percent < 0 || percent >= 100) ? -1 : percent;
    return 1;
}

VSIM_API int VSIM_SetFrameShape(const char* key, int channel, int stream, int width, int height, int pad)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    Channel* ch = d ? d->FindChannel(channel) : nullptr;
    // Width must be 16..4096, height 2..4096 and pad -1..4096. The stream index must exist on the
    // channel.
    if (ch == nullptr || stream < 0 || stream >= static_cast<int>(ch->streams.size()) || width < 16 || width > 4096 ||
        height < 2 || height > 4096 || pad < -1 || pad > 4096) {
        return 0;
    }
    StreamShape& s = ch->streams[static_cast<size_t>(stream)];
    s.width = width;
    s.height = height;
    s.pad = pad;
    // OpenLive copies the channel's shape when a handle opens, so open live and playback handles
    // on the same device, channel and stream are patched here too. Other shape fields on those
    // handles stay as they were.
    for (const auto& kv : e.handles) {
        Handle& h = *kv.second;
        if (h.device == d && h.channel == ch->number && h.stream == stream &&
            (h.kind == Kind::Live || h.kind == Kind::Playback)) {
            h.shape.width = width;
            h.shape.height = height;
            h.shape.pad = pad;
        }
    }
    return 1;
}

VSIM_API int VSIM_SetStrict(int strict)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    e.strict = strict != 0;
    return 1;
}

VSIM_API void VSIM_GetStats(VSIM_Stats* stats)
{
    if (stats == nullptr) {
        return;
    }
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    *stats = e.stats;
    stats->nLoginsOpen = e.CountOpen(Kind::Login);
    stats->nCloudLoginsOpen = e.CountOpen(Kind::Cloud);
    stats->nLiveOpen = e.CountOpen(Kind::Live);
    stats->nPlaybackOpen = e.CountOpen(Kind::Playback);
    stats->nFileOpen = e.CountOpen(Kind::File);
    stats->nDownloadOpen = e.CountOpen(Kind::Download);
    stats->nSearchOpen = e.CountOpen(Kind::Search);
    stats->nTalkOpen = e.CountOpen(Kind::Talk);
    stats->nCloudSearchOpen = e.CountOpen(Kind::CloudSearch);
    stats->nSaveOpen = 0;
    stats->nSoundOpen = 0;
    stats->nDecodeCallbacks = 0;
    // Save, sound and decode-callback totals are counted by scanning every handle.
    for (const auto& kv : e.handles) {
        const Handle& h = *kv.second;
        stats->nSaveOpen += h.saving ? 1 : 0;
        stats->nSoundOpen += h.soundOpen ? 1 : 0;
        stats->nDecodeCallbacks += h.decodeCb != nullptr ? 1 : 0;
    }
}

VSIM_API int VSIM_GetDeviceLogins(const char* key)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    // An unknown device gives -1, which is distinct from a device with zero logins.
    return d ? e.DeviceLogins(d.get()) : -1;
}

VSIM_API long long VSIM_GetCallCount(const char* function)
{
    if (function == nullptr) {
        return 0;
    }
    std::string name = function;
    // A leading "VODREL_" is stripped, so "VODREL_RealPlay" and "RealPlay" both find the count
    // recorded under "RealPlay". Unknown names give 0.
    if (name.compare(0, 7, "VODREL_") == 0) {
        name = name.substr(7);
    }
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const auto it = e.calls.find(name);
    return it != e.calls.end() ? it->second : 0;
}

VSIM_API int VSIM_GetHandleInfo(long long handle, VSIM_HandleInfo* info)
{
    if (info == nullptr) {
        return 0;
    }
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    // The struct is zeroed first. A closed handle reports only its kind with nOpen 0, and every
    // other field stays zero.
    std::memset(info, 0, sizeof(*info));
    const std::shared_ptr<Handle> h = e.FindAny(handle);
    if (!h) {
        const auto it = e.closed.find(handle);
        if (it == e.closed.end()) {
            return 0;
        }
        info->nKind = static_cast<int>(it->second.kind);
        info->nOpen = 0;
        return 1;
    }
    info->nKind = static_cast<int>(h->kind);
    info->nOpen = 1;
    info->nDeviceIndex = h->device ? h->device->index : -1;
    info->nChannel = h->channel;
    info->nStream = h->stream;
    info->nSpeedCode = h->speedCode;
    info->nPaused = h->paused ? 1 : 0;
    info->nSoundOpen = h->soundOpen ? 1 : 0;
    info->nVolume = static_cast<int>(h->volume);
    info->nSaving = h->saving ? 1 : 0;
    info->nFluency = h->fluency;
    info->nRenderScale = h->renderScale;
    info->nIva = h->iva;
    info->nProtocol = h->protocol;
    info->nMicOpen = h->micOpen ? 1 : 0;
    info->nMicVolume = h->micVolume;
    info->stZoom = h->zoom;
    info->llLogin = h->login;
    info->llFrames = h->frames;
    // Times are reported in seconds. File positions are relative to the span start, while playback
    // and download positions are absolute. Example: pos 125000 with span begin 120000 gives a file
    // position of 5.
    if (h->kind == Kind::Playback || h->kind == Kind::Download || h->kind == Kind::File) {
        const long long pos = e.PositionMs(*h);
        info->llPosition = h->kind == Kind::File ? (pos - h->spanBeginMs) / 1000 : pos / 1000;
        info->llBegin = h->spanBeginMs / 1000;
        info->llEnd = h->spanEndMs / 1000;
    }
    if (h->device) {
        CopyText(info->szDevice, sizeof(info->szDevice), h->device->key);
    }
    // Live handles report their recording path; every other kind reports its own path.
    CopyText(info->szPath, sizeof(info->szPath), h->kind == Kind::Live ? h->savePath : h->path);
    return 1;
}

VSIM_API int VSIM_GetPtzState(const char* key, int channel, VSIM_PtzState* state)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    const Channel* ch = d ? d->FindChannel(channel) : nullptr;
    // A null state is checked only after the device lookup, so EnsureLoaded may still run.
    if (ch == nullptr || state == nullptr) {
        return 0;
    }
    *state = ch->ptzState;
    return 1;
}

VSIM_API int VSIM_GetDeviceAddress(const char* key, char* buffer, int size)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    const std::shared_ptr<Device> d = DeviceByKey(e, key);
    if (!d || buffer == nullptr || size <= 0) {
        return 0;
    }
    CopyText(buffer, static_cast<size_t>(size), d->address);
    return 1;
}

VSIM_API int VSIM_GetJournal(char* buffer, int size)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    std::string text;
    // Each journal line is followed by a newline. The return value is the full length, as in
    // VSIM_GetConfigText.
    for (const std::string& line : e.journal) {
        text += line;
        text += '\n';
    }
    CopyOut(text, buffer, size);
    return static_cast<int>(text.size());
}

VSIM_API void VSIM_ClearJournal(void)
{
    Engine& e = Engine::Get();
    std::lock_guard<std::mutex> lock(e.m);
    e.journal.clear();
}

VSIM_API int VSIM_ReadStamp(const unsigned char* row, int length, VSIM_Stamp* stamp)
{
    // A row is 16 bytes starting with 'V','S'. It holds the device index, channel low byte, stream
    // and kind at bytes 2..5, and the channel high byte at byte 6.
    if (row == nullptr || length < 16 || stamp == nullptr || row[0] != 'V' || row[1] != 'S') {
        return 0;
    }
    // Byte 7 holds the check: 0x5A XORed with every other byte of the 16. Any row whose check
    // differs is refused.
    unsigned char check = 0x5A;
    for (int i = 0; i < 16; ++i) {
        if (i != 7) {
            check ^= row[i];
        }
    }
    if (check != row[7]) {
        return 0;
    }
    stamp->nDeviceIndex = row[2];
    // Example: row[3] 0x05 and row[6] 0x01 give channel 261.
    stamp->nChannel = row[3] | (row[6] << 8);
    stamp->nStream = row[4];
    stamp->nKind = row[5];
    stamp->nFrameNo = 0;
    stamp->nMediaSeconds = 0;
    // The frame number at bytes 8..11 and the media seconds at bytes 12..15 are little-endian.
    for (int i = 0; i < 4; ++i) {
        stamp->nFrameNo |= static_cast<unsigned int>(row[8 + i]) << (8 * i);
        stamp->nMediaSeconds |= static_cast<unsigned int>(row[12 + i]) << (8 * i);
    }
    return 1;
}

}  // extern "C"
