// Record search, playback, downloads and local media files.
#include "vodrel_engine.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <set>

using namespace vsim;

namespace {

// Implements the simulated SDK's record search, playback, download and local media file calls on
// top of the engine's handle table. A search lists a channel's recordings once, clips them to the
// requested span and keeps the copies on a Search handle, which the FindNext calls walk with a
// cursor. Playback, download and file handles hold their position as an anchor pair: anchorPosMs
// was the position when the engine clock read anchorClockMs, and pause, seek and speed changes
// re-anchor that pair. A download writes its media header when it opens, then moves on through
// ticks scheduled on the handle's worker. Every entry point starts a Call named after itself,
// which records the outcome and its details.
constexpr size_t kMaxResults = 10000;
// Length given to an opened media file whose header cannot be parsed.
constexpr long long kSyntheticClipSeconds = 60;
constexpr int kMotionEvent = 3;  // the event type of motion recordings

// The recordings of a channel, clipped to [begin, end], whose event type is in `types` (empty: all).
std::vector<SearchEntry> Search(const Engine& e, const Channel& ch, long long begin, long long end,
                                const std::set<int>& types)
{
    // ListRecordings gets the current time in seconds so that relative rules and items resolve
    // against "now", and it is capped at kMaxResults before the type filter runs. A filtered
    // search can therefore return fewer matches than the cap even when more exist. Clipping keeps
    // the name but trims the times: a recording 1000..4600 searched over 2000..3000 yields an
    // entry 2000..3000.
    std::vector<SearchEntry> out;
    for (const Recording& r : ListRecordings(ch, e.NowMs() / 1000, begin, end, kMaxResults)) {
        if (!types.empty() && types.count(r.event) == 0) {
            continue;
        }
        SearchEntry s;
        s.name = r.name;
        s.begin = std::max(r.begin, begin);
        s.end = std::min(r.end, end);
        s.event = r.event;
        out.push_back(s);
    }
    return out;
}

// The results move into a new Search handle, tied to the login and its device. An empty result
// still opens a handle, and its first FindNext call reports VODREL_ERR_FIND_END.
long long OpenSearch(Call& c, const std::shared_ptr<Handle>& login, std::vector<SearchEntry>&& results)
{
    const std::shared_ptr<Handle> h = c.E().NewHandle(Kind::Search);
    h->login = login->id;
    h->device = login->device;
    h->results = std::move(results);
    c.Detail(Fmt("results=%zu", h->results.size()));
    return c.OkHandle(h->id);
}

// The stream limit counts every stream already open on the device against maxStreams, so a full
// device refuses playback before any handle is made. The span is stored in milliseconds (begin 100
// s becomes 100000), and the position starts at the span's beginning, anchored to the current
// clock.
long long OpenPlayback(Call& c, const std::shared_ptr<Handle>& login, Channel& ch, long long begin, long long end,
                       int protocol, const std::string& name)
{
    Engine& e = c.E();
    const Device& dev = *login->device;
    if (e.DeviceStreams(&dev) >= dev.maxStreams) {
        return c.FailHandle(VODREL_ERR_STREAM_FULL);
    }
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Playback);
    h->login = login->id;
    h->device = login->device;
    h->channel = ch.number;
    h->shape = ch.streams.front();
    h->protocol = protocol;
    h->name = name;
    h->spanBeginMs = begin * 1000;
    h->spanEndMs = end * 1000;
    h->anchorPosMs = h->spanBeginMs;
    h->anchorClockMs = e.NowMs();
    return c.OkHandle(h->id);
}

// The path is checked, its folder is created and the file is opened for writing, which truncates
// any earlier content. The header written at open names the device key, channel, begin time and
// the first stream's picture size. It is flushed at once so that OpenMediaFile can read it while
// the download is still running. From here on the handle owns the FILE pointer.
long long OpenDownload(Call& c, const std::shared_ptr<Handle>& login, const Channel& ch, long long begin, long long end,
                       const char* path, int fileKind)
{
    Engine& e = c.E();
    if (path == nullptr || *path == '\0') {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    c.Detail(Fmt("path=%s kind=%d span=%lld..%lld", path, fileKind, begin, end));
    QDir().mkpath(QFileInfo(QString::fromUtf8(path)).absolutePath());
    std::FILE* fp = std::fopen(path, "wb");
    if (fp == nullptr) {
        return c.FailHandle(VODREL_ERR_FILE_STATUS);
    }
    MediaHeader header;
    header.device = login->device->key;
    header.channel = ch.number;
    header.begin = begin;
    header.width = ch.streams.front().width;
    header.height = ch.streams.front().height;
    header.fps = ch.streams.front().fps;
    const std::string text = FormatMediaHeader(header);
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fflush(fp);

    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Download);
    h->login = login->id;
    h->device = login->device;
    h->channel = ch.number;
    h->shape = ch.streams.front();
    h->path = path;
    h->fileKind = fileKind;
    h->spanBeginMs = begin * 1000;
    h->spanEndMs = end * 1000;
    h->anchorPosMs = h->spanBeginMs;
    h->anchorClockMs = e.NowMs();
    h->downloadSpeed = e.set.downloadSpeed;
    h->fp = fp;
    const long long id = h->id;
    const unsigned int chain = ++h->chain;
    // The first tick comes 250 ms after the open. It captures the handle id and the freshly
    // incremented chain value rather than the handle itself, so the tick looks the handle up again
    // and can tell which chain it belongs to.
    e.Schedule(h->worker, e.NowMs() + 250, [&e, id, chain] { e.DownloadTick(id, chain); });
    return c.OkHandle(h->id);
}

// The span of a playback or download by name: the request's times when both are set, else the
// recording's own.
bool NamedSpan(const tagVODRELPlayBackInfo& info, int& channel, long long& begin, long long& end)
{
    // Channel, span and event come from the recording name. The request's times replace the span
    // only when both are set and in order. With a name span of 100..200, llBegin 150 and llEnd 0
    // keep 100..200, while 150..180 replaces it. An empty or reversed span gives false.
    const std::string name = FieldText(info.szName, sizeof(info.szName));
    int event = 0;
    if (!ParseRecordingName(name, channel, begin, end, event)) {
        return false;
    }
    if (info.llBegin > 0 && info.llEnd > info.llBegin) {
        begin = info.llBegin;
        end = info.llEnd;
    }
    return end > begin;
}

}  // namespace

extern "C" {

VODREL_API long long VODREL_FindFileByEvent(void* userHandle, const tagVODRELEventFindCond* condition)
{
    Call c("FindFileByEvent");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    // The clamp keeps the read of nTypes inside its array. A negative count survives the clamp and
    // is rejected just below, after the raw count has been logged. A count of 0 builds an empty
    // set, which matches every event type.
    const int count = std::min(condition->nTypeCount, VODREL_MAX_EVENT_TYPES);
    c.Detail(Fmt("flag=%d types=%d span=%lld..%lld", condition->nFlag, condition->nTypeCount, condition->llBegin,
                 condition->llEnd));
    if (count < 0 || condition->llBegin > condition->llEnd) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const std::set<int> types(condition->nTypes, condition->nTypes + count);
    return OpenSearch(c, login, Search(c.E(), *ch, condition->llBegin, condition->llEnd, types));
}

VODREL_API long long VODREL_FindFileBySmart(void* userHandle, const tagVODRELSmartFindCond* condition)
{
    Call c("FindFileBySmart");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    // Sensitivity is only logged. The grid decides only whether anything is searched, and then
    // only motion recordings match.
    c.Detail(Fmt("sensitivity=%d span=%lld..%lld", condition->nSensitivity, condition->llBegin, condition->llEnd));
    if (condition->llBegin > condition->llEnd) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    // Motion recordings match any marked area; an empty grid matches nothing.
    const bool marked =
        std::any_of(std::begin(condition->byGrid), std::end(condition->byGrid), [](unsigned char b) { return b != 0; });
    std::vector<SearchEntry> results;
    if (marked) {
        results = Search(c.E(), *ch, condition->llBegin, condition->llEnd, {kMotionEvent});
    }
    return OpenSearch(c, login, std::move(results));
}

// Copies the next entry of a search handle; false when the call is refused or the search has
// ended (the failure is then recorded on the call). A copy: the handle may be closed meanwhile.
static bool NextSearchEntry(Call& c, long long findHandle, const void* data, SearchEntry& entry)
{
    const std::shared_ptr<Handle> h = ReadyMedia(c, findHandle, {Kind::Search});
    if (!h) {
        return false;
    }
    if (data == nullptr) {
        c.Fail(VODREL_ERR_PARAMETER);
        return false;
    }
    // The cursor moves only when an entry is copied, so once the results run out every further
    // call fails with VODREL_ERR_FIND_END again.
    if (h->next >= h->results.size()) {
        c.Fail(VODREL_ERR_FIND_END);
        return false;
    }
    entry = h->results[h->next++];
    return true;
}

VODREL_API int VODREL_FindNextFileByEventOrSmart(long long findHandle, tagVODRELEventFindData* data)
{
    Call c("FindNextFileByEventOrSmart");
    SearchEntry s;
    if (!NextSearchEntry(c, findHandle, data, s)) {
        return 0;
    }
    // Zeroing first leaves the unused type slots and the tail of the name field at zero.
    std::memset(data, 0, sizeof(*data));
    data->nTypeCount = 1;
    data->nTypes[0] = s.event;
    data->llBegin = s.begin;
    data->llEnd = s.end;
    CopyText(data->szFileName, sizeof(data->szFileName), s.name);
    c.Detail(s.name);
    return c.Ok();
}

VODREL_API int VODREL_FindClose(long long findHandle)
{
    return StopHandle("FindClose", findHandle, Kind::Search);
}

VODREL_API long long VODREL_FindFile(void* userHandle, const tagVODRELFindCond* condition)
{
    Call c("FindFile");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("type=%d span=%lld..%lld", condition->nType, condition->llBegin, condition->llEnd));
    if (condition->nType < 0 || condition->llBegin > condition->llEnd) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    std::set<int> types;
    // A type of 0 leaves the set empty, which means every event type.
    if (condition->nType != 0) {
        types.insert(condition->nType);
    }
    return OpenSearch(c, login, Search(c.E(), *ch, condition->llBegin, condition->llEnd, types));
}

VODREL_API int VODREL_FindNextFile(long long findHandle, tagVODRELFindData* data)
{
    Call c("FindNextFile");
    SearchEntry s;
    if (!NextSearchEntry(c, findHandle, data, s)) {
        return 0;
    }
    std::memset(data, 0, sizeof(*data));
    CopyText(data->szFileName, sizeof(data->szFileName), s.name);
    data->llBegin = s.begin;
    data->llEnd = s.end;
    data->nType = s.event;
    c.Detail(s.name);
    return c.Ok();
}

VODREL_API long long VODREL_PlayBackByName(void* userHandle, const tagVODRELPlayBackInfo* info)
{
    Call c("PlayBackByName");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (info == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const std::string name = FieldText(info->szName, sizeof(info->szName));
    c.Detail("name=" + name);
    int number = 0;
    long long begin = 0;
    long long end = 0;
    Channel* ch = nullptr;
    // An unparsable name and a channel the device lacks both report VODREL_ERR_FILE_NOT_EXIST. A
    // single-channel device also accepts channel 0 here.
    if (!NamedSpan(*info, number, begin, end) || (ch = login->device->FindChannel(number)) == nullptr) {
        return c.FailHandle(VODREL_ERR_FILE_NOT_EXIST);
    }
    c.Detail(Fmt("span=%lld..%lld", begin, end));
    return OpenPlayback(c, login, *ch, begin, end, info->nProtocol, name);
}

VODREL_API long long VODREL_PlayBackByTime(void* userHandle, const tagVODRELPlayBackCondition* condition)
{
    Call c("PlayBackByTime");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("span=%lld..%lld", condition->llBegin, condition->llEnd));
    // A span that starts before 0 or is empty is refused. A playback by time always uses TCP and
    // carries no name.
    if (condition->llBegin < 0 || condition->llEnd <= condition->llBegin) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    return OpenPlayback(c, login, *ch, condition->llBegin, condition->llEnd, VODREL_PROTOCOL_TCP, std::string());
}

VODREL_API int VODREL_StopPlayBack(long long streamHandle)
{
    return StopHandle("StopPlayBack", streamHandle, Kind::Playback);
}

VODREL_API int VODREL_PlayBackControl(long long handle, int code, void* value)
{
    Call c("PlayBackControl");
    if (!c.Ready()) {
        return 0;
    }
    c.Detail(Fmt("code=%d", code));
    // Live handles are singled out before the media lookup so that they fail with
    // VODREL_ERR_NOT_SUPPORTED.
    const std::shared_ptr<Handle> live = c.E().Find(handle, Kind::Live);
    if (live) {
        c.Detail(Fmt("handle=%lld live", handle));
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    const std::shared_ptr<Handle> h = c.Media(handle, {Kind::Playback, Kind::File, Kind::Download});
    if (!h || !c.Faults(h->device.get(), h->id)) {
        return 0;
    }
    Engine& e = c.E();
    // Downloads accept only GET_TIME, and every other code fails for them.
    const bool download = h->kind == Kind::Download;
    switch (code) {
        case VODREL_PLAYCTRL_PAUSE:
        case VODREL_PLAYCTRL_RESUME:
            if (download) {
                return c.Fail(VODREL_ERR_NOT_SUPPORTED);
            }
            // Re-anchoring first keeps the time played up to now before the pause flag or speed
            // changes.
            e.Reanchor(*h);
            h->paused = code == VODREL_PLAYCTRL_PAUSE;
            return c.Ok();
        case VODREL_PLAYCTRL_GET_TIME: {
            if (value == nullptr) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            const long long pos = e.PositionMs(*h);
            // File handles report seconds from the start of the file, and the other kinds report
            // absolute seconds. A playback at 3605000 ms gives 3605.
            const long long seconds = h->kind == Kind::File ? (pos - h->spanBeginMs) / 1000 : pos / 1000;
            std::memcpy(value, &seconds, sizeof(seconds));
            c.Detail(Fmt("time=%lld", seconds));
            return c.Ok();
        }
        case VODREL_PLAYCTRL_SET_TIME: {
            if (download) {
                return c.Fail(VODREL_ERR_NOT_SUPPORTED);
            }
            if (value == nullptr) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            long long seconds = 0;
            // memcpy reads the caller's value without assuming it is aligned.
            std::memcpy(&seconds, value, sizeof(seconds));
            c.Detail(Fmt("time=%lld", seconds));
            const long long target = h->kind == Kind::File ? h->spanBeginMs + seconds * 1000 : seconds * 1000;
            // The target is clamped into the span. Seeking a playback over 100..200 s to 50 s
            // lands at 100 s, and seeking to 500 s lands at 200 s.
            h->anchorPosMs = std::max(h->spanBeginMs, std::min(target, h->spanEndMs));
            h->anchorClockMs = e.NowMs();
            return c.Ok();
        }
        case VODREL_PLAYCTRL_SPEED: {
            if (download) {
                return c.Fail(VODREL_ERR_NOT_SUPPORTED);
            }
            if (value == nullptr) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            int speed = 0;
            std::memcpy(&speed, value, sizeof(speed));
            c.Detail(Fmt("speed=%d", speed));
            // Speed codes run from 0 to VODREL_SPEED_MAX, and anything outside that range is
            // refused before the handle changes.
            if (speed < 0 || speed > VODREL_SPEED_MAX) {
                return c.Fail(VODREL_ERR_PARAMETER);
            }
            e.Reanchor(*h);
            h->speedCode = speed;
            return c.Ok();
        }
        default:
            return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
}

VODREL_API long long VODREL_GetFileByTime(void* userHandle, const tagVODRELPlayBackCondition* condition,
                                          const char* path, int fileKind)
{
    Call c("GetFileByTime");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (condition == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    const Channel* ch = c.FindChannel(*login, condition->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("connect=%d", condition->nConnectType));
    // Only MP4 and TS are accepted here. The connect type is logged and nothing more.
    if (condition->llBegin < 0 || condition->llEnd <= condition->llBegin ||
        (fileKind != VODREL_MEDIA_MP4 && fileKind != VODREL_MEDIA_TS)) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    return OpenDownload(c, login, *ch, condition->llBegin, condition->llEnd, path, fileKind);
}

VODREL_API long long VODREL_GetFileByName(void* userHandle, const tagVODRELPlayBackInfo* info, const char* path,
                                          int fileKind)
{
    Call c("GetFileByName");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (info == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    c.Detail("name=" + FieldText(info->szName, sizeof(info->szName)));
    int number = 0;
    long long begin = 0;
    long long end = 0;
    const Channel* ch = nullptr;
    // The same name rules as PlayBackByName apply. The download spans either the recording's own
    // times or the request's override.
    if (!NamedSpan(*info, number, begin, end) || (ch = login->device->FindChannel(number)) == nullptr) {
        return c.FailHandle(VODREL_ERR_FILE_NOT_EXIST);
    }
    // The kind is recorded with the download; the file is written in the stand-in's one format.
    return OpenDownload(c, login, *ch, begin, end, path, fileKind);
}

VODREL_API int VODREL_StopGetFile(long long downloadHandle)
{
    return StopHandle("StopGetFile", downloadHandle, Kind::Download);
}

VODREL_API long long VODREL_OpenMediaFile(const char* path)
{
    Call c("OpenMediaFile");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    if (path == nullptr || *path == '\0') {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    c.Detail(std::string("path=") + path);
    std::FILE* fp = std::fopen(path, "rb");
    if (fp == nullptr) {
        // A file that exists but cannot be opened gives VODREL_ERR_FILE_STATUS, and a missing one
        // gives VODREL_ERR_FILE_NOT_EXIST.
        return c.FailHandle(QFileInfo::exists(QString::fromUtf8(path)) ? VODREL_ERR_FILE_STATUS
                                                                       : VODREL_ERR_FILE_NOT_EXIST);
    }
    char head[kMediaHeaderSize] = {};
    // Up to one header's worth of bytes is read. The file size then comes from seeking to the end,
    // and the file is closed before any handle exists.
    const size_t got = std::fread(head, 1, sizeof(head), fp);
    std::fseek(fp, 0, SEEK_END);
    const long size = std::ftell(fp);
    std::fclose(fp);

    Engine& e = c.E();
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::File);
    MediaHeader header;
    long long seconds = kSyntheticClipSeconds;
    // With a parsed header whose end is 0, a file holding the header plus 10 seconds of filler
    // bytes gives 10 s, and a file with less than a second of filler still gives 1 s. Without a
    // valid header the handle keeps the default shape and no device, and lasts
    // kSyntheticClipSeconds.
    if (ParseMediaHeader(head, got, header)) {
        // A file still being written (end 0) counts its length from its filler.
        seconds = header.end > header.begin ? header.end - header.begin
                                            : std::max(1L, (size - kMediaHeaderSize) / kMediaBytesPerSecond);
        h->shape.width = header.width;
        h->shape.height = header.height;
        h->shape.fps = header.fps;
        // Files are bound to no login: the device only names the picture.
        h->device = e.set.FindDevice(header.device);
        h->channel = header.channel;
        h->stream = header.stream;
    }
    h->path = path;
    // Positions on a file count from 0, and playing is not marked as started until
    // StartPlayMediaFile is called.
    h->started = false;
    h->spanBeginMs = 0;
    h->spanEndMs = seconds * 1000;
    h->anchorPosMs = 0;
    h->anchorClockMs = e.NowMs();
    c.Detail(Fmt("seconds=%lld", seconds));
    return c.OkHandle(h->id);
}

VODREL_API int VODREL_StartPlayMediaFile(long long fileHandle, void* window)
{
    Call c("StartPlayMediaFile");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> h = c.Media(fileHandle, {Kind::File});
    if (!h || !c.Faults(nullptr, h->id)) {
        return 0;
    }
    c.Detail(Fmt("window=%p", window));
    // Only the first start re-anchors the clock. Later calls leave the running position alone.
    if (!h->started) {
        h->started = true;
        h->anchorClockMs = c.E().NowMs();
    }
    return c.Ok();
}

VODREL_API int VODREL_StopPlayMediaFile(long long fileHandle)
{
    return StopHandle("StopPlayMediaFile", fileHandle, Kind::File);
}

VODREL_API int VODREL_GetMediaFileTime(long long fileHandle, int* seconds)
{
    Call c("GetMediaFileTime");
    if (!c.Ready()) {
        return 0;
    }
    const std::shared_ptr<Handle> h = c.Media(fileHandle, {Kind::File});
    if (!h || !c.Faults(nullptr, h->id)) {
        return 0;
    }
    if (seconds == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    *seconds = static_cast<int>((h->spanEndMs - h->spanBeginMs) / 1000);
    c.Detail(Fmt("seconds=%d", *seconds));
    return c.Ok();
}

VODREL_API int VODREL_EnabledGPUDecode(int enable)
{
    Call c("EnabledGPUDecode");
    if (!c.Ready() || !c.Faults(nullptr, 0)) {
        return 0;
    }
    // Any non-zero value is stored as 1.
    c.E().gpuDecode = enable != 0 ? 1 : 0;
    c.Detail(Fmt("enable=%d", enable));
    return c.Ok();
}

}  // extern "C"
