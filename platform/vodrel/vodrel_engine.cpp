/*
 * Simulates a device SDK engine in which every public call runs through a Call object, which holds
 * the engine mutex for the call's lifetime, checks initialisation and handle ids, applies scripted
 * fault rules, and records each result in a bounded journal. Handles for logins, streams,
 * downloads and talk are kept in one id-keyed map, and each handle is pinned to one worker thread.
 * Worker 0 carries login-level events such as alarms and exceptions, and the other workers run
 * per-handle frame, download and talk ticks. Every tick re-queues itself and is dropped when the
 * handle's chain counter changes. User callbacks always run through CallOut with the mutex
 * released, and Close waits for them to finish before touching files.
 */
#include "vodrel_engine.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace vsim {

namespace {

// Per-thread error code, so concurrent callers each read the error of their own last failed call.
thread_local int tl_lastError = 0;
// Set only inside WorkerLoop, which lets code tell worker threads apart from caller threads.
thread_local Worker* tl_worker = nullptr;

constexpr size_t kJournalLines = 4096;
constexpr size_t kSwitchNames = 256;
// Caps the record of closed ids that CheckStop consults to tell late or double stops apart from
// unknown handles.
constexpr size_t kClosedHandles = 100000;
// Interval between download progress writes.
constexpr int kDownloadStepMs = 250;
// Longest time StopWorkers waits for busy workers before it detaches them.
constexpr int kExitBoundMs = 2000;

// One second of zero bytes, so media files grow by whole seconds of filler.
const char kFiller[kMediaBytesPerSecond] = {};

// Writes one filler block per second and stops at the first short write. A zero or negative count
// writes nothing and returns true.
bool WriteFiller(std::FILE* fp, long long seconds)
{
    for (long long i = 0; i < seconds; ++i) {
        if (std::fwrite(kFiller, 1, sizeof(kFiller), fp) != sizeof(kFiller)) {
            return false;
        }
    }
    return true;
}

// Overwrites the text header at offset 0, then seeks back to the end so later filler appends after
// the data already written.
void RewriteHeader(std::FILE* fp, const MediaHeader& header)
{
    const std::string text = FormatMediaHeader(header);
    std::fseek(fp, 0, SEEK_SET);
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fseek(fp, 0, SEEK_END);
}

// Registered with atexit so worker threads are stopped or detached before static teardown. It
// takes the engine mutex because StopWorkers expects it held.
void StopAtExit()
{
    Engine& e = Engine::Get();
    std::unique_lock<std::mutex> lock(e.m);
    e.StopWorkers(lock);
}

}  // namespace

void SetLastError(int error)
{
    tl_lastError = error;
}

int LastError()
{
    return tl_lastError;
}

// Output longer than 511 characters is cut off by vsnprintf, and the buffer is always
// NUL-terminated.
std::string Fmt(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Copies at most fieldSize-1 bytes and zero-fills the rest, so the field always ends in NUL and no
// stale bytes remain. Example: "abc" into an 8-byte field gives 3 bytes of text and 5 zero bytes.
void CopyText(char* field, size_t fieldSize, const std::string& text)
{
    if (fieldSize == 0) {
        return;
    }
    const size_t n = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

// Reads up to the first NUL. A field with no NUL yields all fieldSize bytes rather than running
// past the buffer.
std::string FieldText(const char* field, size_t fieldSize)
{
    if (field == nullptr) {
        return std::string();
    }
    const void* end = std::memchr(field, 0, fieldSize);
    return std::string(field, end ? static_cast<const char*>(end) - field : fieldSize);
}

std::string DeviceTimeText(const Device& device, long long nowMs)
{
    // The zone bias and the per-device offset are added to the epoch seconds before gmtime_r, so
    // the UTC breakdown prints device-local time. Example: nowMs 0 with a bias of 60 and offset 0
    // gives "1970-01-01 01:00:00".
    const int bias = ZoneBiasMinutes(device.zoneIndex);
    const time_t local = static_cast<time_t>(nowMs / 1000 + (bias == kNoZone ? 0 : bias * 60) + device.timeOffsetSec);
    std::tm tm{};
    gmtime_r(&local, &tm);
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

const char* KindName(Kind kind)
{
    switch (kind) {
        case Kind::Login:
            return "login";
        case Kind::Cloud:
            return "cloud";
        case Kind::Live:
            return "live";
        case Kind::Playback:
            return "playback";
        case Kind::File:
            return "file";
        case Kind::Download:
            return "download";
        case Kind::Search:
            return "search";
        case Kind::Talk:
            return "talk";
        case Kind::CloudSearch:
            return "cloud-search";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// ------------------------------------------------------------------------------------------ engine

Engine& Engine::Get()
{
    // Never destroyed: SDK threads may still be running while the process ends.
    static Engine* engine = new Engine();
    return *engine;
}

// Loads the startup simulation once. If it fails to parse, the journal records the refusal and the
// built-in text is parsed instead, so the engine never runs without a set. Bumping the generation
// stops any timers tied to an earlier set.
void Engine::EnsureLoaded()
{
    if (loaded) {
        return;
    }
    QString origin;
    const QByteArray text = StartupSimulationText(origin);
    SimSet next;
    std::string error;
    if (!ParseSimulation(text, next, error)) {
        Journal("LoadSimulation " + origin.toStdString() + " refused (" + error + "); built-in set used");
        ParseSimulation(DefaultSimulationText(), next, error);
        origin = "built-in";
    } else {
        Journal("LoadSimulation " + origin.toStdString());
    }
    set = std::move(next);
    faults = set.faults;
    loaded = true;
    ++generation;
}

// Replaces the running set. Every open handle is closed with the Reset reason first, so no handle
// keeps a device from the old set. Alarm timers are rescheduled only when the engine is
// initialised, and the generation bump makes timers from the old set return without firing.
bool Engine::ApplySet(SimSet&& next, std::unique_lock<std::mutex>& lock)
{
    CloseAll(CloseReason::Reset, lock);
    set = std::move(next);
    faults = set.faults;
    loaded = true;
    ++generation;
    if (initialised) {
        ScheduleDeviceTimers(lock);
    }
    return true;
}

long long Engine::RealNowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// In manual mode time moves only when manualNow is set. Otherwise the wall clock is shifted by
// offsetMs.
long long Engine::NowMs() const
{
    return manual ? manualNow : RealNowMs() + offsetMs;
}

// Moves every pending task due time, handle clock anchor and offline deadline by the same delta.
// Scheduled work and playback positions therefore keep the same distance from the clock after it
// jumps. An offlineUntilMs of 0 means no deadline and is left alone.
void Engine::Rebase(long long deltaMs)
{
    if (deltaMs == 0) {
        return;
    }
    for (auto& w : workers) {
        // The task map is keyed by (due time, sequence), so a new map is built with shifted keys
        // while the sequence order is kept.
        decltype(w->tasks) shifted;
        for (auto& t : w->tasks) {
            shifted.emplace(std::make_pair(t.first.first + deltaMs, t.first.second), std::move(t.second));
        }
        w->tasks.swap(shifted);
        // Wakes the worker so it recomputes its wait against the shifted first due time.
        w->cv.notify_all();
    }
    for (auto& kv : handles) {
        Handle& h = *kv.second;
        h.tickBase += deltaMs;
        h.anchorClockMs += deltaMs;
        h.saveStartMs += deltaMs;
    }
    for (auto& d : set.devices) {
        if (d->offlineUntilMs != 0) {
            d->offlineUntilMs += deltaMs;
        }
    }
}

// ------------------------------------------------------------------------------------------ workers

void Engine::StartWorkers(std::unique_lock<std::mutex>&)
{
    // Runs at most once until StopWorkers empties the list.
    if (!workers.empty()) {
        return;
    }
    const unsigned int cores = std::max(1u, std::thread::hardware_concurrency());
    // Uses the configured media thread count if positive. Otherwise it uses the core count capped
    // at 8.
    const int media = set.mediaThreads > 0 ? set.mediaThreads : static_cast<int>(std::min(8u, cores));
    // The loop runs media+1 times: index 0 is the event worker for login and cloud handles, and
    // indices 1..media serve media handles.
    for (int i = 0; i <= media; ++i) {
        workers.push_back(std::make_unique<Worker>());
    }
    for (auto& w : workers) {
        Worker* raw = w.get();
        raw->thread = std::thread([this, raw] { WorkerLoop(raw); });
    }
    // A static flag, so the atexit hook is registered only once per process even if workers are
    // stopped and started again.
    static bool atExit = false;
    if (!atExit) {
        atExit = true;
        std::atexit(StopAtExit);
    }
}

// The caller must hold the lock. It returns at once on a worker thread, since a worker cannot join
// itself or wait for its own busy flag.
void Engine::StopWorkers(std::unique_lock<std::mutex>& lock)
{
    if (workers.empty() || OnWorkerThread()) {
        return;
    }
    for (auto& w : workers) {
        w->stop = true;
        w->cv.notify_all();
    }
    // A worker stuck in a callback is left behind after the bound rather than hanging the caller.
    const bool stopped = idleCv.wait_for(lock, std::chrono::milliseconds(kExitBoundMs), [this] {
        // Workers clear busy and notify idleCv when they leave the loop, which ends this wait
        // before the bound in the normal case.
        return std::all_of(workers.begin(), workers.end(), [](const std::unique_ptr<Worker>& w) { return !w->busy; });
    });
    // The workers are moved out under the lock so new calls see an empty list. The lock is then
    // released so exiting workers can take the mutex.
    std::vector<std::unique_ptr<Worker>> old;
    old.swap(workers);
    lock.unlock();
    for (auto& w : old) {
        if (stopped) {
            w->thread.join();
        } else {
            w->thread.detach();
            // A detached thread still holds its raw Worker pointer, so the Worker object is
            // deliberately never freed.
            w.release();
        }
    }
    lock.lock();
}

bool Engine::OnWorkerThread() const
{
    return tl_worker != nullptr;
}

// Runs with the engine mutex held except while a task executes. A task is taken only when its due
// time has passed. Ties on due time run in scheduling order, because the sequence is the second
// key.
void Engine::WorkerLoop(Worker* w)
{
    tl_worker = w;
    std::unique_lock<std::mutex> lock(m);
    w->busy = false;
    while (!w->stop) {
        const long long now = NowMs();
        if (!w->tasks.empty() && w->tasks.begin()->first.first <= now) {
            std::function<void()> task = std::move(w->tasks.begin()->second);
            w->tasks.erase(w->tasks.begin());
            w->busy = true;
            lock.unlock();
            task();
            lock.lock();
            w->busy = false;
            continue;
        }
        // Notifies idleCv on every pass without a due task, so WaitIdle and StopWorkers can
        // re-check their conditions.
        idleCv.notify_all();
        // In manual mode the clock does not advance on its own, so the worker sleeps until it is
        // notified.
        if (manual || w->tasks.empty()) {
            w->cv.wait(lock);
        } else {
            // The sleep is capped at 1 s so clock offsets are noticed, and kept at least 1 ms so a
            // past-due rounding cannot spin.
            const long long wait = std::min<long long>(w->tasks.begin()->first.first - now, 1000);
            w->cv.wait_for(lock, std::chrono::milliseconds(std::max<long long>(wait, 1)));
        }
    }
    w->busy = false;
    idleCv.notify_all();
}

// The caller must hold the lock. An index outside the worker list, including any index before
// workers start, drops the task and returns false.
bool Engine::Schedule(int worker, long long dueMs, std::function<void()> task)
{
    if (worker < 0 || worker >= static_cast<int>(workers.size())) {
        return false;
    }
    Worker& w = *workers[static_cast<size_t>(worker)];
    // taskSeq gives each task a unique key, so tasks with the same due time are not overwritten.
    w.tasks.emplace(std::make_pair(dueMs, ++taskSeq), std::move(task));
    w.cv.notify_all();
    return true;
}

int Engine::MediaWorkerFor(long long handleId) const
{
    const int media = static_cast<int>(workers.size()) - 1;
    // Spreads media handles over workers 1..N by id. Example: 5 workers give media 4, so handle 7
    // lands on worker 1+7%4=4. With one worker or none, it falls back to 0.
    return media <= 0 ? 0 : 1 + static_cast<int>(handleId % media);
}

// Idle means no worker is running a task and none has a task already due. Tasks due later do not
// count.
bool Engine::IdleLocked() const
{
    const long long now = NowMs();
    for (const auto& w : workers) {
        if (w->busy || (!w->tasks.empty() && w->tasks.begin()->first.first <= now)) {
            return false;
        }
    }
    return true;
}

long long Engine::EarliestDueLocked() const
{
    long long earliest = std::numeric_limits<long long>::max();
    for (const auto& w : workers) {
        if (!w->tasks.empty()) {
            earliest = std::min(earliest, w->tasks.begin()->first.first);
        }
    }
    return earliest;
}

void Engine::WakeDueLocked()
{
    const long long now = NowMs();
    for (auto& w : workers) {
        if (!w->tasks.empty() && w->tasks.begin()->first.first <= now) {
            w->cv.notify_all();
        }
    }
}

// Returns false at once on a worker thread, because waiting there would block the very work being
// waited for.
bool Engine::WaitIdle(std::unique_lock<std::mutex>& lock, int boundMs)
{
    if (OnWorkerThread()) {
        return false;
    }
    return idleCv.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return IdleLocked(); });
}

// ------------------------------------------------------------------------------------------ handles

std::shared_ptr<Handle> Engine::NewHandle(Kind kind)
{
    auto h = std::make_shared<Handle>();
    h->id = nextId++;
    h->kind = kind;
    // Login and cloud handles share worker 0 with the alarm and exception events. Other kinds are
    // spread over the media workers.
    h->worker = (kind == Kind::Login || kind == Kind::Cloud) ? 0 : MediaWorkerFor(h->id);
    // Handles are stored by shared_ptr, so a tick or call that already looked one up keeps it
    // alive after Close erases it.
    handles[h->id] = h;
    return h;
}

std::shared_ptr<Handle> Engine::Find(long long id, Kind kind) const
{
    auto it = handles.find(id);
    // Closed handles are erased from the map, so the open test guards only against a handle found
    // while Close is under way.
    return (it != handles.end() && it->second->open && it->second->kind == kind) ? it->second : nullptr;
}

std::shared_ptr<Handle> Engine::FindAny(long long id) const
{
    auto it = handles.find(id);
    return (it != handles.end() && it->second->open) ? it->second : nullptr;
}

// Closing is idempotent. The chain bump invalidates every pending tick for the handle. The handle
// is removed from the map and remembered in closed with its reason for CheckStop.
void Engine::Close(const std::shared_ptr<Handle>& h, CloseReason reason, std::unique_lock<std::mutex>& lock)
{
    if (!h->open) {
        return;
    }
    h->open = false;
    ++h->chain;
    handles.erase(h->id);
    closed[h->id] = ClosedHandle{h->kind, reason};
    // Only recent handles are remembered for the stop checks; ids only grow, so the oldest go first.
    while (closed.size() > kClosedHandles) {
        // closed is ordered by id, so begin() is the oldest entry.
        closed.erase(closed.begin());
    }
    const std::thread::id self = std::this_thread::get_id();
    // Blocks until callbacks on other threads for this handle have returned. A callback on this
    // same thread may close its own handle without deadlocking.
    cbDoneCv.wait(lock, [&] { return h->cbDepth == 0 || h->cbThread == self; });

    if (h->kind == Kind::Live && h->saving) {
        FinishSave(h, lock);
    } else if (h->kind == Kind::Download) {
        // The file keeps what was transferred; its header names the position reached.
        const long long pos = PositionMs(*h);
        // Whole seconds reached. Example: spanBegin 10,000 ms and position 25,500 ms give 15 s of
        // data.
        const long long target = (pos - h->spanBeginMs) / 1000;
        MediaHeader header;
        header.device = h->device->key;
        header.channel = h->channel;
        header.begin = h->spanBeginMs / 1000;
        header.end = pos / 1000;
        header.width = h->shape.width;
        header.height = h->shape.height;
        header.fps = h->shape.fps;
        // The engine mutex is released during file I/O. The handle's io mutex alone guards fp and
        // writtenSeconds against a tick that is writing at the same moment.
        lock.unlock();
        {
            std::lock_guard<std::mutex> io(h->io);
            if (h->fp != nullptr) {
                // A negative difference writes nothing, because WriteFiller's loop does not run.
                WriteFiller(h->fp, target - h->writtenSeconds);
                h->writtenSeconds = std::max(h->writtenSeconds, target);
                RewriteHeader(h->fp, header);
                std::fclose(h->fp);
                h->fp = nullptr;
            }
        }
        lock.lock();
    }
}

// Ends a live recording. The saveSerial bump stops any FrameTick already holding an older serial
// from appending. The file is padded to the full elapsed seconds, given a header spanning
// saveStartMs to that length, then closed.
void Engine::FinishSave(const std::shared_ptr<Handle>& h, std::unique_lock<std::mutex>& lock)
{
    if (!h->saving) {
        return;
    }
    h->saving = false;
    ++h->saveSerial;
    const long long seconds = std::max(0LL, (NowMs() - h->saveStartMs) / 1000);
    MediaHeader header;
    header.device = h->device->key;
    header.channel = h->channel;
    header.stream = h->stream;
    header.begin = h->saveStartMs / 1000;
    header.end = header.begin + seconds;
    header.width = h->shape.width;
    header.height = h->shape.height;
    header.fps = h->shape.fps;
    lock.unlock();
    {
        std::lock_guard<std::mutex> io(h->io);
        if (h->fp != nullptr) {
            WriteFiller(h->fp, seconds - h->writtenSeconds);
            RewriteHeader(h->fp, header);
            std::fclose(h->fp);
            h->fp = nullptr;
        }
        // Reset even when no file was open, so the next recording starts counting from zero.
        h->writtenSeconds = 0;
    }
    lock.lock();
}

void Engine::CloseChildren(long long login, CloseReason reason, std::unique_lock<std::mutex>& lock)
{
    // Collected first because Close erases from handles, which would invalidate the iterator.
    std::vector<std::shared_ptr<Handle>> children;
    for (const auto& kv : handles) {
        if (kv.second->login == login) {
            children.push_back(kv.second);
        }
    }
    for (const auto& h : children) {
        Close(h, reason, lock);
    }
}

// Media handles are closed before login and cloud handles, so children go before their login. The
// count includes only handles still open when reached, and leaves out cloud handles.
int Engine::CloseAll(CloseReason reason, std::unique_lock<std::mutex>& lock)
{
    std::vector<std::shared_ptr<Handle>> first;
    std::vector<std::shared_ptr<Handle>> last;
    for (const auto& kv : handles) {
        (kv.second->kind == Kind::Login || kv.second->kind == Kind::Cloud ? last : first).push_back(kv.second);
    }
    int count = 0;
    for (auto* group : {&first, &last}) {
        for (const auto& h : *group) {
            if (h->open && h->kind != Kind::Cloud) {
                ++count;
            }
            Close(h, reason, lock);
        }
    }
    return count;
}

// Only open handles are in the map, so this counts live handles of the kind.
int Engine::CountOpen(Kind kind) const
{
    int count = 0;
    for (const auto& kv : handles) {
        count += kv.second->kind == kind ? 1 : 0;
    }
    return count;
}

int Engine::DeviceLogins(const Device* device) const
{
    int count = 0;
    for (const auto& kv : handles) {
        count += (kv.second->kind == Kind::Login && kv.second->device.get() == device) ? 1 : 0;
    }
    return count;
}

int Engine::DeviceStreams(const Device* device) const
{
    int count = 0;
    for (const auto& kv : handles) {
        const Handle& h = *kv.second;
        count += ((h.kind == Kind::Live || h.kind == Kind::Playback) && h.device.get() == device) ? 1 : 0;
    }
    return count;
}

std::vector<std::shared_ptr<Handle>> Engine::LoginsOf(const Device* device) const
{
    std::vector<std::shared_ptr<Handle>> out;
    for (const auto& kv : handles) {
        if (kv.second->kind == Kind::Login && kv.second->device.get() == device) {
            out.push_back(kv.second);
        }
    }
    return out;
}

// cbDepth and cbThread let Close tell a callback on another thread from a reentrant close on this
// one. The depth count allows nested callouts on the same thread. The mutex is released around the
// call so the callback may re-enter the API. The caller must not rely on any state read before the
// call still holding afterwards.
void Engine::CallOut(const std::shared_ptr<Handle>& h, std::unique_lock<std::mutex>& lock,
                     const std::function<void()>& call)
{
    if (h) {
        ++h->cbDepth;
        h->cbThread = std::this_thread::get_id();
    }
    lock.unlock();
    call();
    lock.lock();
    if (h && --h->cbDepth == 0) {
        h->cbThread = std::thread::id();
    }
    // Notifies even for a null handle, so any Close waiting on cbDoneCv re-checks its condition.
    cbDoneCv.notify_all();
}

// ------------------------------------------------------------------------------------------ events

bool Engine::DeviceOnline(const Device& device) const
{
    // The device must be marked online and any temporary offline window must have passed.
    return device.online && NowMs() >= device.offlineUntilMs;
}

void Engine::QueueAlarm(const std::shared_ptr<Device>& device, int channel, int type, const std::string& switchName,
                        long long dueMs)
{
    // Held weakly, so an alarm queued for a device from a replaced set does nothing.
    std::weak_ptr<Device> weak = device;
    Schedule(0, dueMs, [this, weak, channel, type, switchName] {
        std::unique_lock<std::mutex> lock(m);
        const std::shared_ptr<Device> d = weak.lock();
        if (!d || !DeviceOnline(*d)) {
            return;
        }
        int delivered = 0;
        // One alarm per login on the device that has an alarm callback. The list is taken under
        // the lock, but each callback releases it, so a login closed meanwhile still gets its
        // alarm.
        for (const auto& login : LoginsOf(d.get())) {
            if (login->alarmCb == nullptr) {
                continue;
            }
            // The name lives in a ring of recent names: valid during the call, poisoned after it in
            // strict mode, released a few hundred alarms later.
            switchNames.push_back(std::make_unique<char[]>(switchName.size() + 1));
            char* name = switchNames.back().get();
            std::memcpy(name, switchName.c_str(), switchName.size() + 1);
            while (switchNames.size() > kSwitchNames) {
                switchNames.pop_front();
            }
            tagVODRELAlarmInfo info{};
            info.nType = type;
            info.nTime = static_cast<unsigned int>(NowMs() / 1000);
            info.nChannel = channel;
            info.pszSwitchName = name;
            const VODREL_AlarmCallBack cb = login->alarmCb;
            void* user = login->alarmUser;
            // The login's id is passed as the callback's handle argument, carried in the pointer
            // value.
            void* loginArg = reinterpret_cast<void*>(static_cast<intptr_t>(login->id));
            ++stats.nAlarmsSent;
            ++delivered;
            // The callback runs without the engine lock, so the callback's thread sees the name
            // buffer unchanged only for the duration of the call.
            CallOut(login, lock, [&] { cb(loginArg, channel, info, nullptr, 0, user); });
            if (strict) {
                std::memset(name, 0x7F, switchName.size());
            }
        }
        Journal(Fmt("alarm dev=%s ch=%d type=%d switch=%s -> %d", d->key.c_str(), channel, type, switchName.c_str(),
                    delivered));
    });
}

// Sends one alarm to a single login. loginHandleArg is passed to the callback as given and may
// differ from loginId. A missing login or callback journals a delivery count of 0.
void Engine::QueueAlarmToLogin(long long loginId, long long loginHandleArg, int channel, int type, long long dueMs)
{
    Schedule(0, dueMs, [this, loginId, loginHandleArg, channel, type] {
        std::unique_lock<std::mutex> lock(m);
        const std::shared_ptr<Handle> login = Find(loginId, Kind::Login);
        if (!login || login->alarmCb == nullptr) {
            Journal(Fmt("alarm handle=%lld type=%d -> 0", loginHandleArg, type));
            return;
        }
        tagVODRELAlarmInfo info{};
        info.nType = type;
        info.nTime = static_cast<unsigned int>(NowMs() / 1000);
        info.nChannel = channel;
        info.pszSwitchName = "";
        const VODREL_AlarmCallBack cb = login->alarmCb;
        void* user = login->alarmUser;
        void* arg = reinterpret_cast<void*>(static_cast<intptr_t>(loginHandleArg));
        ++stats.nAlarmsSent;
        Journal(Fmt("alarm handle=%lld ch=%d type=%d -> 1", loginHandleArg, channel, type));
        CallOut(login, lock, [&] { cb(arg, channel, info, nullptr, 0, user); });
    });
}

// Sends one exception to every open login of the device through the global exception callback.
// Unlike alarms, it is sent while the device is offline too.
void Engine::QueueException(const std::shared_ptr<Device>& device, int type, long long dueMs)
{
    std::weak_ptr<Device> weak = device;
    Schedule(0, dueMs, [this, weak, type] {
        std::unique_lock<std::mutex> lock(m);
        const std::shared_ptr<Device> d = weak.lock();
        if (!d) {
            return;
        }
        int delivered = 0;
        for (const auto& login : LoginsOf(d.get())) {
            // Read again inside the loop, because a callback may replace or clear the global
            // callback while the lock is released.
            const VODREL_ExceptionCallBack cb = exceptionCb;
            if (cb == nullptr || !login->open) {
                continue;
            }
            void* user = exceptionUser;
            void* loginArg = reinterpret_cast<void*>(static_cast<intptr_t>(login->id));
            ++stats.nExceptionsSent;
            ++delivered;
            CallOut(login, lock, [&] { cb(loginArg, type, nullptr, user); });
        }
        Journal(Fmt("exception dev=%s type=%d -> %d", d->key.c_str(), type, delivered));
    });
}

// Passes the handle id both as the handle and as the extra argument. If the id is no longer open,
// FindAny is null and CallOut skips the depth tracking, so Close cannot wait on this call.
void Engine::QueueExceptionToHandle(long long handle, int type, long long dueMs)
{
    Schedule(0, dueMs, [this, handle, type] {
        std::unique_lock<std::mutex> lock(m);
        const VODREL_ExceptionCallBack cb = exceptionCb;
        if (cb == nullptr) {
            Journal(Fmt("exception handle=%lld type=%d -> 0", handle, type));
            return;
        }
        void* user = exceptionUser;
        void* arg = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
        ++stats.nExceptionsSent;
        Journal(Fmt("exception handle=%lld type=%d -> 1", handle, type));
        CallOut(FindAny(handle), lock, [&] { cb(arg, type, arg, user); });
    });
}

// The ids are copied into the task, and any that are no longer open logins when it runs are
// skipped.
void Engine::QueueExceptionToLogins(const std::vector<long long>& logins, int type, long long dueMs)
{
    Schedule(0, dueMs, [this, logins, type] {
        std::unique_lock<std::mutex> lock(m);
        int delivered = 0;
        for (long long id : logins) {
            const std::shared_ptr<Handle> login = Find(id, Kind::Login);
            const VODREL_ExceptionCallBack cb = exceptionCb;
            if (!login || cb == nullptr) {
                continue;
            }
            void* user = exceptionUser;
            void* arg = reinterpret_cast<void*>(static_cast<intptr_t>(id));
            ++stats.nExceptionsSent;
            ++delivered;
            CallOut(login, lock, [&] { cb(arg, type, nullptr, user); });
        }
        Journal(Fmt("exception logins=%zu type=%d -> %d", logins.size(), type, delivered));
    });
}

// Starts one self-repeating timer per alarm plan of every channel. Each timer carries the
// generation it was made under, so ApplySet invalidates them all at once.
void Engine::ScheduleDeviceTimers(std::unique_lock<std::mutex>&)
{
    const unsigned int gen = generation;
    const long long now = NowMs();
    for (const auto& d : set.devices) {
        for (const Channel& ch : d->channels) {
            for (const AlarmPlan& plan : ch.alarms) {
                std::weak_ptr<Device> weak = d;
                const int number = ch.number;
                auto fire = std::make_shared<std::function<void(long long)>>();
                // The closure holds itself only weakly to avoid a reference cycle. The strong
                // reference lives in whichever task is queued next, so the chain ends when a run
                // declines to reschedule.
                std::weak_ptr<std::function<void(long long)>> weakFire = fire;
                *fire = [this, weak, number, plan, gen, weakFire](long long due) {
                    std::unique_lock<std::mutex> lock(m);
                    const std::shared_ptr<Device> dev = weak.lock();
                    if (!dev || gen != generation || !initialised) {
                        return;
                    }
                    QueueAlarm(dev, number, plan.type, plan.switchName, due);
                    const auto strong = weakFire.lock();
                    if (plan.every > 0 && strong) {
                        // Each repeat is computed from the previous due time, not from now, so the
                        // period does not drift with worker delays. Example: after 5, every 30
                        // gives now+5 s, then +35 s, +65 s.
                        const long long next = due + plan.every * 1000LL;
                        Schedule(0, next, [strong, next] { (*strong)(next); });
                    }
                };
                const long long first = now + plan.after * 1000LL;
                Schedule(0, first, [fire, first] { (*fire)(first); });
            }
        }
    }
}

// ------------------------------------------------------------------------------------------ media

bool Engine::LiveDelivers(const Handle& h) const
{
    // Live frames flow only when the handle is not broken, the device is online, and its matching
    // channel reports online. An unknown channel delivers nothing.
    if (h.broken || !DeviceOnline(*h.device)) {
        return false;
    }
    for (const Channel& ch : h.device->channels) {
        if (ch.number == h.channel) {
            return ch.status == VODREL_CHANNEL_ONLINE;
        }
    }
    return false;
}

// The position is extrapolated from the last anchor. A download advances at downloadSpeed times
// elapsed time, and a stall percentage caps it at that fraction of the span but never below the
// anchor. Example: span 0..100,000 with stall 40 caps at 40,000. Playback advances by
// SpeedQuarters/4, so 8 quarters is twice real time, and the result is clamped to the span.
long long Engine::PositionMs(const Handle& h) const
{
    const long long now = NowMs();
    long long pos = h.anchorPosMs;
    if (h.kind == Kind::Download) {
        pos += (now - h.anchorClockMs) * h.downloadSpeed;
        if (h.stallPercent >= 0) {
            pos = std::min(
                pos, std::max(h.anchorPosMs, h.spanBeginMs + (h.spanEndMs - h.spanBeginMs) * h.stallPercent / 100));
        }
    } else if (h.started && !h.paused) {
        pos += (now - h.anchorClockMs) * SpeedQuarters(h.speedCode) / 4;
    }
    return std::max(h.spanBeginMs, std::min(pos, h.spanEndMs));
}

// Folds the elapsed time into the anchor. It must run before speed, pause or stall changes, or the
// time already spent would be recomputed at the new rate.
void Engine::Reanchor(Handle& h)
{
    h.anchorPosMs = PositionMs(h);
    h.anchorClockMs = NowMs();
}

// The new chain value makes any earlier tick loop for this handle stop at its next run. Ticks
// count from now.
void Engine::StartFrames(const std::shared_ptr<Handle>& h)
{
    const unsigned int chain = ++h->chain;
    h->tickBase = NowMs();
    h->tickIndex = 0;
    const long long id = h->id;
    Schedule(h->worker, h->tickBase, [this, id, chain] { FrameTick(id, chain); });
}

// Frames start only once some picture or raw callback is set, and only once per handle.
void Engine::EnsureFrames(const std::shared_ptr<Handle>& h)
{
    if (!h->ticking && (h->decodeCb != nullptr || h->displayCb != nullptr || h->rawCb != nullptr)) {
        h->ticking = true;
        StartFrames(h);
    }
}

void Engine::FrameTick(long long id, unsigned int chain)
{
    std::unique_lock<std::mutex> lock(m);
    const std::shared_ptr<Handle> h = FindAny(id);
    if (!h || h->chain != chain) {
        return;
    }
    const long long now = NowMs();
    const int fps = std::max(1, h->shape.fps);
    // Frame times come from tickBase plus index, not from the previous tick, so rounding does not
    // accumulate. Example: at 25 fps frame 3 is due 120 ms after the base.
    const long long due = h->tickBase + h->tickIndex * 1000 / fps;
    // The tolerance is two frames plus 100 ms. Example: at 25 fps a tick 181 ms or more late
    // restarts the base at now.
    if (!manual && now - due > 2000 / fps + 100) {
        // Behind the real clock (a busy machine): drop the missed frames instead of bursting.
        h->tickBase = now;
        h->tickIndex = 0;
    }
    ++h->tickIndex;
    // The next tick is queued before the callbacks run, so slow callbacks do not push later frames
    // back.
    Schedule(h->worker, h->tickBase + h->tickIndex * 1000 / fps, [this, id, chain] { FrameTick(id, chain); });

    bool deliver = false;
    long long mediaMs = now;
    std::string timeText;
    if (h->kind == Kind::Live) {
        deliver = LiveDelivers(*h);
        timeText = DeviceTimeText(*h->device, now);
    } else {
        const long long pos = PositionMs(*h);
        const bool forward = SpeedQuarters(h->speedCode) > 0;
        // Playback and file frames stop at the span end when moving forward, and at the span start
        // when moving backward.
        deliver = h->started && !h->paused && (forward ? pos < h->spanEndMs : pos > h->spanBeginMs);
        mediaMs = pos;
        if (h->kind == Kind::Playback) {
            timeText = DeviceTimeText(*h->device, pos);
        } else {
            const long long s = (pos - h->spanBeginMs) / 1000;
            timeText = Fmt("FILE +%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
        }
    }
    long long saveSeconds = -1;
    // Taken under the lock, so the later file write can tell whether the recording was finished or
    // restarted meanwhile.
    const unsigned int saveSerial = h->saveSerial;
    if (h->kind == Kind::Live && h->saving) {
        saveSeconds = std::max(0LL, (now - h->saveStartMs) / 1000);
    }
    if (deliver) {
        // The counters advance in steps of 10 per delivered frame whether or not callbacks are
        // set. Loss accumulates as 10 × lossPer10000, so lostAcc/10000 tracks expected lost
        // frames.
        h->received += 10;
        const Channel* ch = h->device ? h->device->FindChannel(h->channel) : nullptr;
        if (ch != nullptr) {
            h->lostAcc += 10ULL * static_cast<unsigned long long>(ch->lossPer10000);
        }
    }
    if (deliver && (h->decodeCb != nullptr || h->displayCb != nullptr || h->rawCb != nullptr)) {
        // Frame numbers advance only for frames actually rendered.
        const unsigned int frameNo = h->frameNo++;
        const int kind = h->kind == Kind::Live ? kStampLive : (h->kind == Kind::Playback ? kStampPlayback : kStampFile);
        const unsigned int mediaSeconds = static_cast<unsigned int>(mediaMs / 1000);
        const StreamShape shape = h->shape;
        // Every value used in the callout is copied first, because the engine lock is released
        // during it.
        const int deviceIndex = h->device ? h->device->index : 255;
        const std::string title =
            h->device ? Fmt("%s CH%02d S%d", h->device->key.c_str(), h->channel, h->stream) : std::string("FILE");
        const VODREL_DecodeVideoCallBack decodeCb = h->decodeCb;
        void* decodeUser = h->decodeUser;
        const VODREL_DisplayCallBack displayCb = h->displayCb;
        void* displayUser = h->displayUser;
        const VODREL_RealDataCallBack rawCb = h->rawCb;
        void* rawUser = h->rawUser;
        void* handleArg = reinterpret_cast<void*>(static_cast<intptr_t>(id));
        const int channel = h->channel;
        const int stream = h->stream;
        CallOut(h, lock, [&] {
            const int line = shape.pad >= 0 ? shape.width + shape.pad : FrameGen::DefaultLineSize(shape.width);
            // The generator is rebuilt whenever the width, height or line stride differ from the
            // current shape. A negative pad selects FrameGen's default stride.
            if (!h->gen || h->gen->Width() != shape.width || h->gen->Height() != shape.height ||
                h->gen->LineSize() != line) {
                h->gen = std::make_unique<FrameGen>(shape.width, shape.height, shape.pad, deviceIndex, channel, stream,
                                                    kind, title);
            }
            tagVODRELPictureData pic{};
            h->gen->Render(frameNo, mediaMs, mediaSeconds, timeText, pic);
            if (decodeCb != nullptr) {
                decodeCb(handleArg, &pic, decodeUser);
            }
            if (displayCb != nullptr) {
                displayCb(handleArg, &pic, displayUser);
            }
            if (rawCb != nullptr) {
                unsigned char packet[20] = {'V', 'S', 'P', 'K'};
                // The raw packet is a four-byte tag followed by the first 16 bytes of plane 0.
                std::memcpy(packet + 4, pic.pData[0], 16);
                rawCb(handleArg, packet, static_cast<int>(sizeof(packet)), 1, rawUser);
            }
        });
        ++h->frames;
        ++stats.llFramesDelivered;
    }
    if (saveSeconds >= 0) {
        // Recording filler is written outside the engine lock, under the io mutex. The unique_lock
        // stays released until it is destroyed at return.
        lock.unlock();
        std::lock_guard<std::mutex> io(h->io);
        if (h->fp != nullptr && h->saveSerial == saveSerial && saveSeconds > h->writtenSeconds) {
            WriteFiller(h->fp, saveSeconds - h->writtenSeconds);
            h->writtenSeconds = saveSeconds;
            std::fflush(h->fp);
        }
    }
}

// Each tick writes filler up to the whole seconds reached and then either re-queues after
// kDownloadStepMs or, once the span end is reached, writes the full-span header and closes the
// file. downloadDone makes any extra tick return early.
void Engine::DownloadTick(long long id, unsigned int chain)
{
    std::unique_lock<std::mutex> lock(m);
    const std::shared_ptr<Handle> h = Find(id, Kind::Download);
    if (!h || h->chain != chain || h->downloadDone) {
        return;
    }
    const long long pos = PositionMs(*h);
    const long long target = (pos - h->spanBeginMs) / 1000;
    const bool done = pos >= h->spanEndMs;
    MediaHeader header;
    header.device = h->device->key;
    header.channel = h->channel;
    header.begin = h->spanBeginMs / 1000;
    header.end = h->spanEndMs / 1000;
    header.width = h->shape.width;
    header.height = h->shape.height;
    header.fps = h->shape.fps;
    // The flag is set under the engine lock, before the file work, so a concurrent tick cannot
    // finish the file twice.
    if (done) {
        h->downloadDone = true;
    } else {
        Schedule(h->worker, NowMs() + kDownloadStepMs, [this, id, chain] { DownloadTick(id, chain); });
    }
    lock.unlock();
    std::lock_guard<std::mutex> io(h->io);
    if (h->fp == nullptr) {
        return;
    }
    if (target > h->writtenSeconds) {
        WriteFiller(h->fp, target - h->writtenSeconds);
        h->writtenSeconds = target;
    }
    if (done) {
        RewriteHeader(h->fp, header);
        std::fclose(h->fp);
        h->fp = nullptr;
    } else {
        std::fflush(h->fp);
    }
}

// Talk ticks run only when a voice callback is set. The chain bump retires any older talk loop for
// the handle.
void Engine::StartTalk(const std::shared_ptr<Handle>& h)
{
    if (h->voiceCb == nullptr) {
        return;
    }
    const unsigned int chain = ++h->chain;
    const long long id = h->id;
    const long long due = NowMs();
    Schedule(h->worker, due, [this, id, chain, due] { TalkTick(id, chain, due); });
}

void Engine::TalkTick(long long id, unsigned int chain, long long due)
{
    std::unique_lock<std::mutex> lock(m);
    const std::shared_ptr<Handle> h = Find(id, Kind::Talk);
    if (!h || h->chain != chain || h->voiceCb == nullptr) {
        return;
    }
    constexpr int kBlockMs = 40;
    // Blocks are due every 40 ms counted from the previous due time. After more than 400 ms of lag
    // on the real clock, the schedule restarts from now instead of bursting blocks.
    const long long next = (!manual && NowMs() - due > 10 * kBlockMs) ? NowMs() : due + kBlockMs;
    Schedule(h->worker, next, [this, id, chain, next] { TalkTick(id, chain, next); });
    // The tick keeps rescheduling while the device is offline, so voice resumes by itself when it
    // returns.
    if (!DeviceOnline(*h->device)) {
        return;
    }
    const VODREL_VoiceDataCallBack cb = h->voiceCb;
    void* user = h->voiceUser;
    CallOut(h, lock, [&] {
        // 8 samples per ms × 40 ms × 2 bytes gives 640 bytes of silence.
        unsigned char block[8 * kBlockMs * 2] = {};  // 16-bit samples at 8 kHz
        cb(id, block, static_cast<int>(sizeof(block)), user);
    });
}

// ------------------------------------------------------------------------------------------ journal

void Engine::Journal(const std::string& line)
{
    journal.push_back(line);
    while (journal.size() > kJournalLines) {
        journal.pop_front();
    }
    if (traceFile != nullptr) {
        std::fprintf(traceFile, "%lld %s\n", NowMs(), line.c_str());
        std::fflush(traceFile);
    }
}

// The trace file is wanted only when tracing is set, the engine is initialised and a log folder is
// known. A change of folder closes the old file and opens one in the new folder. A failed open
// leaves traceFile null, and the next call tries again.
void Engine::UpdateTrace()
{
    const bool wanted = set.trace && initialised && !logFolder.empty();
    if (traceFile != nullptr && (!wanted || traceFolder != logFolder)) {
        std::fclose(traceFile);
        traceFile = nullptr;
    }
    if (wanted && traceFile == nullptr) {
        QDir().mkpath(QString::fromStdString(logFolder));
        const std::string path = QDir(QString::fromStdString(logFolder)).filePath("vodrelsim.log").toStdString();
        traceFile = std::fopen(path.c_str(), "a");
        traceFolder = logFolder;
    }
}

// ------------------------------------------------------------------------------------------ call

Call::Call(const char* function) : m_oEngine(Engine::Get()), m_oLock(m_oEngine.m), m_strFunction(function)
{
    ++m_oEngine.calls[m_strFunction];
    ++m_oEngine.stats.llCalls;
}

bool Call::Ready()
{
    if (!m_oEngine.initialised) {
        Fail(VODREL_ERR_NOT_INITIALIZED);
        return false;
    }
    return true;
}

// The caller's opaque pointer carries the login id as its integer value. An id that is not an open
// login counts as a bad-handle call and fails with a parameter error.
std::shared_ptr<Handle> Call::Login(void* user)
{
    const long long id = static_cast<long long>(reinterpret_cast<intptr_t>(user));
    Detail(Fmt("login=%lld", id));
    std::shared_ptr<Handle> h = m_oEngine.Find(id, Kind::Login);
    if (!h) {
        ++m_oEngine.stats.nBadHandleCalls;
        Fail(VODREL_ERR_PARAMETER);
        return nullptr;
    }
    Detail("dev=" + h->device->key);
    return h;
}

// Any open handle whose kind is in the list is accepted. Otherwise the call fails as if the stream
// did not exist.
std::shared_ptr<Handle> Call::Media(long long id, std::initializer_list<Kind> kinds)
{
    Detail(Fmt("handle=%lld", id));
    std::shared_ptr<Handle> h = m_oEngine.FindAny(id);
    if (h && std::find(kinds.begin(), kinds.end(), h->kind) != kinds.end()) {
        return h;
    }
    ++m_oEngine.stats.nBadHandleCalls;
    Fail(VODREL_ERR_STREAM_NOT_EXIST);
    return nullptr;
}

// Bumping the epoch ends every delay Faults is waiting on, since each waits only until the epoch
// changes.
void Engine::ReleaseDelayedLocked()
{
    ++faultEpoch;
    faultCv.notify_all();
}

// Applies the first rule that matches the function (bare or with the VODREL_ prefix), the device
// key and the handle, where empty, "*" or 0 match anything. Rules with count 0 are spent, and a
// negative count never runs out. A matching rule first lets `after` calls pass. Example: after 2,
// count 1 fails the third matching call only.
bool Call::Faults(const Device* device, long long handle)
{
    int error = 0;
    int delay = 0;
    for (FaultRule& f : m_oEngine.faults) {
        if (f.count == 0) {
            continue;
        }
        const bool fn = f.function.empty() || f.function == "*" || f.function == m_strFunction ||
                        f.function == "VODREL_" + m_strFunction;
        const bool dev = f.device.empty() || f.device == "*" || (device != nullptr && device->key == f.device);
        const bool hd = f.handle == 0 || f.handle == handle;
        if (!fn || !dev || !hd) {
            continue;
        }
        // seen advances on every match, including matches skipped by `after`, so the skip applies
        // across calls.
        if (f.seen++ < f.after) {
            continue;
        }
        if (f.count > 0) {
            --f.count;
        }
        error = f.error;
        delay = f.delayMs;
        break;
    }
    // The delay is applied even when the rule's error is 0, so a rule can slow a call without
    // failing it. wait_for releases the engine mutex, so other calls and ticks continue meanwhile.
    if (delay > 0) {
        const unsigned long long epoch = m_oEngine.faultEpoch;
        m_oEngine.faultCv.wait_for(m_oLock, std::chrono::milliseconds(delay),
                                   [this, epoch] { return m_oEngine.faultEpoch != epoch; });
    }
    if (error != 0) {
        Detail("fault");
        Fail(error);
        return false;
    }
    return true;
}

bool Call::Online(const Device& device)
{
    if (!m_oEngine.DeviceOnline(device)) {
        Detail("offline");
        Fail(VODREL_ERR_NETWORK);
        return false;
    }
    return true;
}

Channel* Call::FindChannel(Handle& login, int channel)
{
    Detail(Fmt("ch=%d", channel));
    Channel* ch = login.device->FindChannel(channel);
    if (ch == nullptr) {
        Fail(VODREL_ERR_PARAMETER);
    }
    return ch;
}

void Call::Detail(const std::string& text)
{
    m_strDetail += ' ';
    m_strDetail += text;
}

int Call::Ok()
{
    m_oEngine.Journal(m_strFunction + m_strDetail + " -> 1");
    return 1;
}

int Call::Fail(int error)
{
    // The thread-local error is set before journaling, so the caller reads this call's error.
    SetLastError(error);
    m_oEngine.Journal(m_strFunction + m_strDetail + Fmt(" -> 0 err=%d", error));
    return 0;
}

long long Call::OkHandle(long long handle)
{
    m_oEngine.Journal(m_strFunction + m_strDetail + Fmt(" -> %lld", handle));
    return handle;
}

// Sorts a stop request into one of three outcomes. An open handle of the right kind proceeds. A
// handle closed earlier by logout or reset is accepted as a harmless late stop. Unknown ids, wrong
// kinds and repeated stops are refused. Each outcome bumps its own counter in stats. Ids pruned
// from closed are reported as unknown.
StopVerdict CheckStop(Call& call, long long id, Kind kind, std::shared_ptr<Handle>& out)
{
    Engine& e = call.E();
    call.Detail(Fmt("handle=%lld", id));
    const std::shared_ptr<Handle> h = e.FindAny(id);
    if (h && h->kind == kind) {
        if (h->device) {
            call.Detail("dev=" + h->device->key);
        }
        out = h;
        return StopVerdict::Proceed;
    }
    if (h) {
        ++e.stats.nWrongKindStops;
        call.Detail(std::string("kind=") + KindName(h->kind));
        call.Fail(VODREL_ERR_STREAM_NOT_EXIST);
        return StopVerdict::Refused;
    }
    const auto it = e.closed.find(id);
    if (it == e.closed.end()) {
        ++e.stats.nBadHandleCalls;
        call.Detail("unknown");
        call.Fail(VODREL_ERR_STREAM_NOT_EXIST);
        return StopVerdict::Refused;
    }
    if (it->second.kind != kind) {
        ++e.stats.nWrongKindStops;
        call.Detail(std::string("kind=") + KindName(it->second.kind));
        call.Fail(VODREL_ERR_STREAM_NOT_EXIST);
        return StopVerdict::Refused;
    }
    if (it->second.reason != CloseReason::Stopped) {
        // Its logout (or a reset) closed it already: the late stop is harmless but counted.
        ++e.stats.nStopsAfterLogout;
        call.Detail("closed-by-logout");
        call.Ok();
        return StopVerdict::AfterLogout;
    }
    ++e.stats.nDoubleStops;
    call.Detail("already-stopped");
    call.Fail(VODREL_ERR_STREAM_NOT_EXIST);
    return StopVerdict::Refused;
}

// Runs the checks in a fixed order: initialisation, login lookup, fault rules, then the device's
// online state. A scripted fault therefore takes precedence over an offline device.
std::shared_ptr<Handle> OnlineLogin(Call& c, void* userHandle)
{
    if (!c.Ready()) {
        return nullptr;
    }
    std::shared_ptr<Handle> login = c.Login(userHandle);
    if (!login || !c.Faults(login->device.get(), login->id) || !c.Online(*login->device)) {
        return nullptr;
    }
    return login;
}

// Unlike OnlineLogin, this does not check whether the device is online.
std::shared_ptr<Handle> ReadyMedia(Call& c, long long id, std::initializer_list<Kind> kinds)
{
    if (!c.Ready()) {
        return nullptr;
    }
    std::shared_ptr<Handle> h = c.Media(id, kinds);
    if (!h || !c.Faults(h->device.get(), h->id)) {
        return nullptr;
    }
    return h;
}

// A late stop after logout returns 1 without running fault rules. Otherwise the fault rules run
// before the handle is closed with the Stopped reason, so a later stop of the same id counts as a
// double stop.
int StopHandle(const char* function, long long id, Kind kind)
{
    Call c(function);
    if (!c.Ready()) {
        return 0;
    }
    std::shared_ptr<Handle> h;
    switch (CheckStop(c, id, kind, h)) {
        case StopVerdict::Refused:
            return 0;
        case StopVerdict::AfterLogout:
            return 1;
        case StopVerdict::Proceed:
            break;
    }
    if (!c.Faults(h->device.get(), h->id)) {
        return 0;
    }
    c.E().Close(h, CloseReason::Stopped, c.Lock());
    return c.Ok();
}

long long Call::FailHandle(int error)
{
    Fail(error);
    return 0;
}

}  // namespace vsim
