// The stand-in's state: devices, handles, clock, worker threads, faults, counters and journal.
//
// One mutex guards all of it. Callbacks are made only with that mutex released; each handle counts
// the callback it has in flight so that a stop can wait for it (unless the stop comes from inside).
#pragma once

#include "vodrel_media.h"
#include "vodrel_model.h"
#include "vodrel_sdk.h"
#include "vodrel_sim.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vsim {

enum class Kind {
    Login = VSIM_KIND_LOGIN,
    Cloud = VSIM_KIND_CLOUD,
    Live = VSIM_KIND_LIVE,
    Playback = VSIM_KIND_PLAYBACK,
    File = VSIM_KIND_FILE,
    Download = VSIM_KIND_DOWNLOAD,
    Search = VSIM_KIND_SEARCH,
    Talk = VSIM_KIND_TALK,
    CloudSearch = VSIM_KIND_CLOUD_SEARCH
};

const char* KindName(Kind kind);

struct SearchEntry {
    std::string name;
    long long begin = 0;
    long long end = 0;
    int event = 1;
};

struct Handle {
    long long id = 0;
    Kind kind = Kind::Login;
    bool open = true;
    long long login = 0;  // the login it belongs to (0 for logins and files)
    std::shared_ptr<Device> device;
    int channel = 0;
    int stream = 0;
    int worker = 0;

    // Callback in flight.
    int cbDepth = 0;
    std::thread::id cbThread;

    // Login.
    std::string user;
    bool admin = false;
    bool viaCloud = false;
    VODREL_AlarmCallBack alarmCb = nullptr;
    void* alarmUser = nullptr;
    std::string account;  // cloud login

    // Pictures.
    VODREL_DecodeVideoCallBack decodeCb = nullptr;
    void* decodeUser = nullptr;
    VODREL_DisplayCallBack displayCb = nullptr;
    void* displayUser = nullptr;
    VODREL_RealDataCallBack rawCb = nullptr;
    void* rawUser = nullptr;
    unsigned int chain = 0;  // the frame chain in force; a new chain retires the old one
    bool ticking = false;
    long long tickBase = 0;
    long long tickIndex = 0;
    StreamShape shape;
    unsigned int frameNo = 0;
    long long frames = 0;
    bool broken = false;
    std::unique_ptr<FrameGen> gen;  // touched only by the handle's worker

    // Statistics and player settings.
    unsigned long long received = 0;
    unsigned long long lostAcc = 0;  // in 1/10000 packets
    int fluency = 0;
    int renderScale = 0;
    int iva = 0;
    int protocol = 0;
    tagVODRELRect zoom{0, 0, 10000, 10000};
    bool soundOpen = false;
    unsigned int volume = 255;

    // Playback, files and downloads: positions in ms.
    long long spanBeginMs = 0;
    long long spanEndMs = 0;
    long long anchorPosMs = 0;
    long long anchorClockMs = 0;
    int speedCode = VODREL_SPEED_NORMAL;
    bool paused = false;
    bool started = true;  // media files move only after StartPlayMediaFile
    std::string name;
    std::string path;

    // Downloads.
    int downloadSpeed = 16;
    int stallPercent = -1;
    long long writtenSeconds = 0;
    bool downloadDone = false;
    int fileKind = 0;

    // Saving of a live stream.
    bool saving = false;
    std::string savePath;
    long long saveStartMs = 0;
    int saveFormat = 0;

    std::mutex io;  // guards fp and saveSerial
    std::FILE* fp = nullptr;
    std::atomic<unsigned int> saveSerial{0};  // a new saving retires writes meant for the last one

    // Searches.
    std::vector<SearchEntry> results;
    std::vector<tagVODRELCloudDevInfo> cloudResults;
    size_t next = 0;

    // Talk: the device's side of the conversation arrives as 40 ms blocks of silent 8 kHz PCM.
    VODREL_VoiceDataCallBack voiceCb = nullptr;
    void* voiceUser = nullptr;
    bool micOpen = false;
    int micVolume = 50;
};

// Why a handle is no longer open.
enum class CloseReason { Stopped, Logout, Cleanup, Reset };

struct ClosedHandle {
    Kind kind = Kind::Login;
    CloseReason reason = CloseReason::Stopped;
};

struct Worker {
    std::thread thread;
    std::condition_variable cv;
    std::multimap<std::pair<long long, unsigned long long>, std::function<void()>> tasks;
    bool busy = false;
    bool stop = false;
};

class Engine
{
public:
    static Engine& Get();

    std::mutex m;

    // ---- simulation
    SimSet set;
    bool loaded = false;  // a set is in place (file, defaults or loaded by a test)
    // Loads the start-up simulation when none is in place.
    void EnsureLoaded();
    bool ApplySet(SimSet&& next, std::unique_lock<std::mutex>& lock);

    // ---- life cycle
    bool initialised = false;
    std::string logFolder;
    std::FILE* traceFile = nullptr;
    std::string traceFolder;
    int connectWaitSec = 10;
    int connectTries = 3;
    tagVODRELRevTimeOut revTimeOut{};
    int gpuDecode = 0;
    bool strict = false;
    VODREL_ExceptionCallBack exceptionCb = nullptr;
    void* exceptionUser = nullptr;
    VODREL_DiscoveryCallBack discoveryCb = nullptr;
    void* discoveryUser = nullptr;

    void StartWorkers(std::unique_lock<std::mutex>& lock);
    void StopWorkers(std::unique_lock<std::mutex>& lock);
    bool OnWorkerThread() const;

    // ---- clock (ms since the epoch)
    bool manual = false;
    long long manualNow = 0;
    long long offsetMs = 0;
    long long NowMs() const;
    void Rebase(long long deltaMs);  // shifts every due time and anchor by delta

    // ---- scheduling; tasks run on a worker without the mutex
    std::vector<std::unique_ptr<Worker>> workers;  // [0] events, [1..] media
    std::condition_variable idleCv;
    unsigned long long taskSeq = 0;
    bool Schedule(int worker, long long dueMs, std::function<void()> task);
    int MediaWorkerFor(long long handleId) const;
    bool IdleLocked() const;
    long long EarliestDueLocked() const;
    // Wakes the workers that have a task due by now; the others have nothing to do.
    void WakeDueLocked();
    bool WaitIdle(std::unique_lock<std::mutex>& lock, int boundMs);

    // ---- handles
    std::map<long long, std::shared_ptr<Handle>> handles;
    std::map<long long, ClosedHandle> closed;
    long long nextId = 0x1000;
    std::condition_variable cbDoneCv;

    std::shared_ptr<Handle> NewHandle(Kind kind);
    std::shared_ptr<Handle> Find(long long id, Kind kind) const;
    std::shared_ptr<Handle> FindAny(long long id) const;
    // Marks a handle closed, waits for its callback in flight (unless that is this thread) and
    // finishes its files. The mutex is released while waiting and while files are closed.
    void Close(const std::shared_ptr<Handle>& handle, CloseReason reason, std::unique_lock<std::mutex>& lock);
    // Closes every handle of a login.
    void CloseChildren(long long login, CloseReason reason, std::unique_lock<std::mutex>& lock);
    // Closes every handle; returns how many (logins included, cloud logins not).
    int CloseAll(CloseReason reason, std::unique_lock<std::mutex>& lock);
    int CountOpen(Kind kind) const;
    int DeviceLogins(const Device* device) const;
    int DeviceStreams(const Device* device) const;
    std::vector<std::shared_ptr<Handle>> LoginsOf(const Device* device) const;

    // Runs `call` with the mutex released, counted as the handle's callback in flight.
    void CallOut(const std::shared_ptr<Handle>& handle, std::unique_lock<std::mutex>& lock,
                 const std::function<void()>& call);

    // ---- device events (delivered on the event worker)
    void QueueAlarm(const std::shared_ptr<Device>& device, int channel, int type, const std::string& switchName,
                    long long dueMs);
    void QueueAlarmToLogin(long long login, long long loginHandleArg, int channel, int type, long long dueMs);
    void QueueException(const std::shared_ptr<Device>& device, int type, long long dueMs);
    void QueueExceptionToHandle(long long handle, int type, long long dueMs);
    void QueueExceptionToLogins(const std::vector<long long>& logins, int type, long long dueMs);
    void ScheduleDeviceTimers(std::unique_lock<std::mutex>& lock);
    unsigned int generation = 0;  // bumps at every new set; retires the timers of the old one
    bool DeviceOnline(const Device& device) const;

    // ---- media
    void StartFrames(const std::shared_ptr<Handle>& handle);
    // Starts the pictures of a handle when its first consumer appears.
    void EnsureFrames(const std::shared_ptr<Handle>& handle);
    // Ends the saving of a live stream: the rest of the filler and the final header.
    void FinishSave(const std::shared_ptr<Handle>& handle, std::unique_lock<std::mutex>& lock);
    void FrameTick(long long id, unsigned int chain);
    void DownloadTick(long long id, unsigned int chain);
    void StartTalk(const std::shared_ptr<Handle>& handle);
    void TalkTick(long long id, unsigned int chain, long long due);
    long long PositionMs(const Handle& handle) const;
    void Reanchor(Handle& handle);
    bool LiveDelivers(const Handle& handle) const;

    // ---- faults, counters, journal
    std::vector<FaultRule> faults;
    // A delayed call waits on this; clearing the faults ends every delay in progress, so a test can
    // hold a worker inside a call with a long delay and let it go when it says so.
    std::condition_variable faultCv;
    unsigned long long faultEpoch = 0;
    void ReleaseDelayedLocked();
    VSIM_Stats stats{};
    std::map<std::string, long long> calls;
    std::deque<std::string> journal;
    void Journal(const std::string& line);
    // Opens or closes "vodrelsim.log" in the log folder as the simulation asks.
    void UpdateTrace();
    std::deque<std::unique_ptr<char[]>> switchNames;  // names handed to alarm callbacks

private:
    Engine() = default;
    void WorkerLoop(Worker* worker);
    long long RealNowMs() const;
};

// One API call: counts it, checks start-up, applies faults, sets the last error and journals.
class Call
{
public:
    explicit Call(const char* function);

    std::unique_lock<std::mutex>& Lock() { return m_oLock; }
    Engine& E() { return m_oEngine; }

    // False (error 13) before VODREL_Init.
    bool Ready();
    // The open login behind a user handle; null with error 2 otherwise.
    std::shared_ptr<Handle> Login(void* user);
    // A handle of one of the kinds; null with error 502 otherwise (counted as a bad handle).
    std::shared_ptr<Handle> Media(long long id, std::initializer_list<Kind> kinds);
    // Applies the faults that match; false when one fires (its error is set).
    bool Faults(const Device* device, long long handle);
    // False with error 1 when the device is away.
    bool Online(const Device& device);
    // A channel of the login's device; null with error 2 when it has none of that number.
    Channel* FindChannel(Handle& login, int channel);

    void Detail(const std::string& text);
    int Ok();             // returns 1
    int Fail(int error);  // returns 0
    long long OkHandle(long long handle);
    long long FailHandle(int error);  // returns 0

private:
    Engine& m_oEngine;
    std::unique_lock<std::mutex> m_oLock;
    std::string m_strFunction;
    std::string m_strDetail;
};

// A stop names a handle: go on, answer 1 for a handle its logout closed, or refuse (502). The
// unknown, double and wrong-kind stops are counted.
enum class StopVerdict { Proceed, AfterLogout, Refused };
StopVerdict CheckStop(Call& call, long long id, Kind kind, std::shared_ptr<Handle>& out);
// The login a call names, when the call may run, the login passes its faults and its device is
// online; null otherwise (the failure is recorded on the call).
std::shared_ptr<Handle> OnlineLogin(Call& call, void* userHandle);
// A handle of one of the kinds, when the call may run and the handle passes its faults; null
// otherwise (the failure is recorded on the call).
std::shared_ptr<Handle> ReadyMedia(Call& call, long long id, std::initializer_list<Kind> kinds);
// The whole stop of a handle of one kind: checks, faults, close; the call's answer (1 or 0).
int StopHandle(const char* function, long long id, Kind kind);

void SetLastError(int error);
int LastError();
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Copies a text into a fixed field, always terminated.
void CopyText(char* field, size_t fieldSize, const std::string& text);
// A text from a fixed field that may lack its terminator.
std::string FieldText(const char* field, size_t fieldSize);
std::string DeviceTimeText(const Device& device, long long nowMs);

}  // namespace vsim
