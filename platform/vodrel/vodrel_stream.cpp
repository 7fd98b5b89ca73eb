// Live streams, statistics, pictures, saving, snapshots, sound and talk.
#include "vodrel_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>

using namespace vsim;

namespace {

// Handles that carry a picture: live, playback and local file. These are used by the picture,
// zoom, render, callback and sound calls.
constexpr std::initializer_list<Kind> kPlayKinds = {Kind::Live, Kind::Playback, Kind::File};
// Network stream handles only: live and playback. These are used by the statistics and fluency
// calls.
constexpr std::initializer_list<Kind> kStreamKinds = {Kind::Live, Kind::Playback};

// "vsim://<key>/ch<n>/s<index>"
bool ParseStreamUrl(const std::string& url, std::string& key, int& channel, int& stream)
{
    const std::string prefix = "vsim://";
    if (url.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // The key ends at the first slash after the prefix. An empty key is refused only at the end.
    const size_t slash = url.find('/', prefix.size());
    if (slash == std::string::npos) {
        return false;
    }
    key = url.substr(prefix.size(), slash - prefix.size());
    int consumed = 0;
    const std::string rest = url.substr(slash + 1);
    // The %n count must equal the remainder's length, so trailing text such as "ch1/s0x" is
    // refused. sscanf still accepts signs, so callers range-check the numbers.
    if (std::sscanf(rest.c_str(), "ch%d/s%d%n", &channel, &stream, &consumed) != 2 ||
        consumed != static_cast<int>(rest.size())) {
        return false;
    }
    return !key.empty();
}

long long OpenLive(Call& c, const std::shared_ptr<Handle>& login, Channel& ch, int stream, int protocol,
                   VODREL_RealDataCallBack callback, void* userData)
{
    Engine& e = c.E();
    const Device& dev = *login->device;
    // Checks run in order: protocol range, then channel online, then the device's stream limit.
    // The stream index has already been checked by both callers.
    if (protocol < VODREL_PROTOCOL_UDP || protocol > VODREL_PROTOCOL_AUTO) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    if (ch.status != VODREL_CHANNEL_ONLINE) {
        return c.FailHandle(VODREL_ERR_STREAM_NOT_READY);
    }
    if (e.DeviceStreams(&dev) >= dev.maxStreams) {
        return c.FailHandle(VODREL_ERR_STREAM_FULL);
    }
    const std::shared_ptr<Handle> h = e.NewHandle(Kind::Live);
    h->login = login->id;
    h->device = login->device;
    h->channel = ch.number;
    h->stream = stream;
    h->protocol = protocol;
    // The shape is copied at open. Later channel changes reach the handle only through
    // VSIM_SetFrameShape.
    h->shape = ch.streams[static_cast<size_t>(stream)];
    h->rawCb = callback;
    h->rawUser = userData;
    // EnsureFrames runs here, as it does in the display and decode callback setters.
    e.EnsureFrames(h);
    return c.OkHandle(h->id);
}

// Validity of a zoom rectangle in 1/10000 of the picture.
bool ValidZoom(const tagVODRELRect& r)
{
    // Edges are in units of 1/10000 of the picture. An empty or inverted rectangle is refused, and
    // the full picture 0,0,10000,10000 is accepted.
    return r.nLeft >= 0 && r.nTop >= 0 && r.nRight <= 10000 && r.nBottom <= 10000 && r.nLeft < r.nRight &&
           r.nTop < r.nBottom;
}

}  // namespace

extern "C" {

VODREL_API int VODREL_GetStreamUrl(void* userHandle, int channel, int streamId, char* url)
{
    Call c("GetStreamUrl");
    // Login and channel lookup failures return 0 directly, without a further Fail here.
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("stream=%d", streamId));
    if (url == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // AUTO means index 0. Indexes outside 0..2 are parameter errors, while indexes the channel
    // lacks are reported as not supported.
    const int index = streamId == VODREL_STREAM_AUTO ? 0 : streamId;
    if (index < 0 || index > 2) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    if (index >= static_cast<int>(ch->streams.size())) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    const std::string text = Fmt("vsim://%s/ch%d/s%d", login->device->key.c_str(), ch->number, index);
    CopyText(url, VODREL_URL_LEN, text);
    c.Detail("url=" + text);
    return c.Ok();
}

VODREL_API long long VODREL_RealPlayByUrl(void* userHandle, const char* url, const tagVODRELPriviewInfo* request,
                                          VODREL_RealDataCallBack callback, void* userData)
{
    Call c("RealPlayByUrl");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (url == nullptr || request == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    c.Detail(std::string("url=") + url);
    // The address decides over the request's channel and stream.
    std::string key;
    int number = 0;
    int stream = 0;
    // The address must name the login's own device. A malformed address or another device's key is
    // reported as a missing stream.
    if (!ParseStreamUrl(url, key, number, stream) || key != login->device->key) {
        return c.FailHandle(VODREL_ERR_STREAM_NOT_EXIST);
    }
    Channel* ch = login->device->FindChannel(number);
    // Channel 0 and out-of-range streams are refused. The request only supplies the protocol.
    if (ch == nullptr || number == 0 || stream < 0 || stream >= static_cast<int>(ch->streams.size())) {
        return c.FailHandle(VODREL_ERR_STREAM_NOT_EXIST);
    }
    c.Detail(Fmt("protocol=%d", request->nProtocol));
    return OpenLive(c, login, *ch, stream, request->nProtocol, callback, userData);
}

VODREL_API long long VODREL_RealPlay(void* userHandle, const tagVODRELPriviewInfo* request,
                                     VODREL_RealDataCallBack callback, void* userData)
{
    Call c("RealPlay");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    if (request == nullptr) {
        return c.FailHandle(VODREL_ERR_PARAMETER);
    }
    Channel* ch = c.FindChannel(*login, request->nChannel);
    if (ch == nullptr) {
        return 0;
    }
    // AUTO means stream 0. The detail records the index as requested, before this mapping.
    const int stream = request->nStreamIndex == VODREL_STREAM_AUTO ? 0 : request->nStreamIndex;
    c.Detail(Fmt("stream=%d protocol=%d", request->nStreamIndex, request->nProtocol));
    if (stream < 0 || stream >= static_cast<int>(ch->streams.size())) {
        return c.FailHandle(VODREL_ERR_STREAM_NOT_EXIST);
    }
    return OpenLive(c, login, *ch, stream, request->nProtocol, callback, userData);
}

VODREL_API int VODREL_SetPictureFluency(long long streamHandle, int fluency)
{
    Call c("SetPictureFluency");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    c.Detail(Fmt("fluency=%d", fluency));
    // Only 0 and 1 are accepted.
    if (fluency != 0 && fluency != 1) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    h->fluency = fluency;
    return c.Ok();
}

VODREL_API int VODREL_StopRealPlay(long long streamHandle)
{
    // StopHandle is given Kind::Live, so only live handles are stopped by this name.
    return StopHandle("StopRealPlay", streamHandle, Kind::Live);
}

VODREL_API int VODREL_MakeKeyFrame(void* userHandle, int channel, int streamIndex)
{
    Call c("MakeKeyFrame");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    const Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    c.Detail(Fmt("stream=%d", streamIndex));
    // Unlike the URL and play calls, AUTO is not mapped here. The call only counts a key-frame
    // request in the stats.
    if (streamIndex < 0 || streamIndex >= static_cast<int>(ch->streams.size())) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    ++c.E().stats.nKeyFrames;
    return c.Ok();
}

VODREL_API int VODREL_GetLostPacketRate(long long streamHandle, unsigned int* received, unsigned int* lost)
{
    Call c("GetLostPacketRate");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    if (received == nullptr || lost == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    *received = static_cast<unsigned int>(h->received);
    *lost = static_cast<unsigned int>(h->lostAcc / 10000);
    c.Detail(Fmt("received=%u lost=%u", *received, *lost));
    return c.Ok();
}

VODREL_API int VODREL_GetBitRate(long long streamHandle, int* bitsPerSecond)
{
    Call c("GetBitRate");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    if (bitsPerSecond == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // The configured rate, wandering within 5% as the frames go by.
    const long long base = h->shape.kbps * 1000LL;
    // frames % 21 - 10 runs from -10 to 10, and base/200 is 0.5%, so the rate swings within ±5%.
    // Example: 2000 kbps at frame 25 gives -6 × 10000 = -60000, so 1,940,000 bps.
    const long long swing = (static_cast<long long>(h->frames % 21) - 10) * base / 200;
    *bitsPerSecond = static_cast<int>(std::min<long long>(base + swing, 2147483647LL));
    c.Detail(Fmt("bps=%d", *bitsPerSecond));
    return c.Ok();
}

VODREL_API int VODREL_GetFrameRate(long long streamHandle, int* framesPerSecond)
{
    Call c("GetFrameRate");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    if (framesPerSecond == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    *framesPerSecond = h->shape.fps;
    return c.Ok();
}

VODREL_API int VODREL_ResetLostPacketRate(long long streamHandle)
{
    Call c("ResetLostPacketRate");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    h->received = 0;
    h->lostAcc = 0;
    return c.Ok();
}

VODREL_API int VODREL_GetVideoEncodeFmt(long long streamHandle, int* format)
{
    Call c("GetVideoEncodeFmt");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    if (format == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    *format = h->shape.format;
    return c.Ok();
}

VODREL_API int VODREL_GetResolution(long long streamHandle, int* width, int* height)
{
    Call c("GetResolution");
    // Uses the play kinds, so file handles also answer.
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    if (width == nullptr || height == nullptr) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    *width = h->shape.width;
    *height = h->shape.height;
    c.Detail(Fmt("%dx%d", *width, *height));
    return c.Ok();
}

VODREL_API int VODREL_SaveRealData(long long streamHandle, const char* pathWithoutExtension, int mediaFormat)
{
    Call c("SaveRealData");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, {Kind::Live});
    if (!h) {
        return 0;
    }
    // Only MP4 and TS are accepted, and the path must be non-empty. The extension is appended
    // here.
    if (pathWithoutExtension == nullptr || *pathWithoutExtension == '\0' ||
        (mediaFormat != VODREL_MEDIA_MP4 && mediaFormat != VODREL_MEDIA_TS)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // A second start fails while a recording is open.
    if (h->saving) {
        // One recording per stream at a time.
        return c.Fail(VODREL_ERR_NETWORK);
    }
    const std::string path = std::string(pathWithoutExtension) + (mediaFormat == VODREL_MEDIA_MP4 ? ".mp4" : ".ts");
    c.Detail("path=" + path);
    // Missing parent directories are created before opening the file.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr) {
        return c.Fail(VODREL_ERR_FILE_STATUS);
    }
    MediaHeader header;
    header.device = h->device->key;
    header.channel = h->channel;
    header.stream = h->stream;
    header.begin = c.E().NowMs() / 1000;
    header.width = h->shape.width;
    header.height = h->shape.height;
    header.fps = h->shape.fps;
    const std::string text = FormatMediaHeader(header);
    // The header is written and flushed before the file is handed to the handle.
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fflush(fp);
    {
        // The file, the seconds counter and the serial are set under the handle's io mutex. The
        // serial grows by one for each recording.
        std::lock_guard<std::mutex> io(h->io);
        h->fp = fp;
        h->writtenSeconds = 0;
        ++h->saveSerial;
    }
    h->saving = true;
    h->savePath = path;
    h->saveFormat = mediaFormat;
    h->saveStartMs = c.E().NowMs();
    return c.Ok();
}

VODREL_API int VODREL_StopSaveRealData(long long streamHandle)
{
    Call c("StopSaveRealData");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, {Kind::Live});
    if (!h) {
        return 0;
    }
    // Stopping when nothing is recording fails with the same error as a duplicate start.
    if (!h->saving) {
        return c.Fail(VODREL_ERR_NETWORK);
    }
    c.Detail("path=" + h->savePath);
    // FinishSave is given the call's lock.
    c.E().FinishSave(h, c.Lock());
    return c.Ok();
}

VODREL_API int VODREL_CapturePicture(long long playHandle, const char* path, unsigned int pictureFormat)
{
    Call c("CapturePicture");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    if (path == nullptr || *path == '\0') {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    c.Detail(Fmt("path=%s format=%u", path, pictureFormat));
    // The handle's current picture, drawn afresh (also before its first frame).
    const StreamShape shape = h->shape;
    // Handles without a device use index 255, the title "FILE", and time text counting seconds
    // from the start.
    const int deviceIndex = h->device ? h->device->index : 255;
    // Live pictures are stamped with the clock, while other kinds use the handle's position.
    const int kind = h->kind == Kind::Live ? kStampLive : (h->kind == Kind::Playback ? kStampPlayback : kStampFile);
    const long long mediaMs = h->kind == Kind::Live ? c.E().NowMs() : c.E().PositionMs(*h);
    const std::string title =
        h->device ? Fmt("%s CH%02d S%d", h->device->key.c_str(), h->channel, h->stream) : std::string("FILE");
    const std::string timeText = h->device ? DeviceTimeText(*h->device, mediaMs) : Fmt("FILE +%lld", mediaMs / 1000);
    const unsigned int frameNo = h->frameNo;
    const int channel = h->channel;
    const int stream = h->stream;
    const QString file = QString::fromUtf8(path);
    // Everything needed is copied while locked. The engine mutex is then released for rendering
    // and encoding, and taken again before the result is reported through the call.
    c.Lock().unlock();
    FrameGen gen(shape.width, shape.height, shape.pad, deviceIndex, channel, stream, kind, title);
    tagVODRELPictureData pic{};
    gen.Render(frameNo, mediaMs, static_cast<unsigned int>(mediaMs / 1000), timeText, pic);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // BMP is used only for VODREL_PICTURE_BMP; every other format value saves JPG.
    const bool saved = gen.ToImage().save(file, pictureFormat == VODREL_PICTURE_BMP ? "BMP" : "JPG");
    c.Lock().lock();
    return saved ? c.Ok() : c.Fail(VODREL_ERR_FILE_STATUS);
}

VODREL_API int VODREL_SetDigitalZoom(long long streamHandle, void* window, const tagVODRELRect* rect)
{
    Call c("SetDigitalZoom");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    if (rect == nullptr || !ValidZoom(*rect)) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    // The window is only recorded in the detail, not stored.
    c.Detail(Fmt("window=%p rect=%d,%d,%d,%d", window, rect->nLeft, rect->nTop, rect->nRight, rect->nBottom));
    h->zoom = *rect;
    return c.Ok();
}

VODREL_API int VODREL_SetRenderScale(long long streamHandle, int scale)
{
    Call c("SetRenderScale");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    c.Detail(Fmt("scale=%d", scale));
    // Only 0 and 1 are accepted.
    if (scale != 0 && scale != 1) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    h->renderScale = scale;
    return c.Ok();
}

VODREL_API int VODREL_SetPlayDisplayCB(long long playHandle, VODREL_DisplayCallBack callback, void* userData)
{
    Call c("SetPlayDisplayCB");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    // A null callback is accepted and stored as is.
    h->displayCb = callback;
    h->displayUser = userData;
    c.E().EnsureFrames(h);
    return c.Ok();
}

VODREL_API int VODREL_SetPlayDecodeVideoCB(long long playHandle, VODREL_DecodeVideoCallBack callback, int pixelFormat,
                                           void* userData)
{
    Call c("SetPlayDecodeVideoCB");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    // Pictures are always I420; the format argument is recorded only.
    c.Detail(Fmt("format=%d %s", pixelFormat, callback != nullptr ? "set" : "cleared"));
    h->decodeCb = callback;
    h->decodeUser = userData;
    c.E().EnsureFrames(h);
    return c.Ok();
}

VODREL_API int VODREL_SetIVAEnable(long long streamHandle, int enable)
{
    Call c("SetIVAEnable");
    const std::shared_ptr<Handle> h = ReadyMedia(c, streamHandle, kStreamKinds);
    if (!h) {
        return 0;
    }
    // Any nonzero value is stored as 1.
    h->iva = enable != 0 ? 1 : 0;
    c.Detail(Fmt("enable=%d", enable));
    return c.Ok();
}

VODREL_API int VODREL_OpenSound(long long playHandle)
{
    Call c("OpenSound");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    // Handles whose channel cannot be found, such as those without a device, may open sound. Only
    // a found channel without audio refuses.
    const Channel* ch = h->device ? h->device->FindChannel(h->channel) : nullptr;
    if (ch != nullptr && !ch->audio) {
        return c.Fail(VODREL_ERR_NOT_SUPPORTED);
    }
    h->soundOpen = true;
    return c.Ok();
}

VODREL_API int VODREL_CloseSound(long long playHandle)
{
    Call c("CloseSound");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    h->soundOpen = false;
    return c.Ok();
}

VODREL_API int VODREL_SoundVolumeControl(long long playHandle, unsigned int volume)
{
    Call c("SoundVolumeControl");
    const std::shared_ptr<Handle> h = ReadyMedia(c, playHandle, kPlayKinds);
    if (!h) {
        return 0;
    }
    c.Detail(Fmt("volume=%u", volume));
    // Volume is limited to 0..0xFFFF.
    if (volume > 0xFFFF) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    h->volume = volume;
    return c.Ok();
}

VODREL_API long long VODREL_StartVoiceCom(void* userHandle, int channel, VODREL_VoiceDataCallBack callback,
                                          void* userData)
{
    Call c("StartVoiceCom");
    const std::shared_ptr<Handle> login = OnlineLogin(c, userHandle);
    if (!login) {
        return 0;
    }
    const Channel* ch = c.FindChannel(*login, channel);
    if (ch == nullptr) {
        return 0;
    }
    // Talk needs an audio channel. A null callback is accepted and only noted in the detail.
    if (!ch->audio) {
        return c.FailHandle(VODREL_ERR_NOT_SUPPORTED);
    }
    c.Detail(callback != nullptr ? "callback" : "no-callback");
    const std::shared_ptr<Handle> h = c.E().NewHandle(Kind::Talk);
    h->login = login->id;
    h->device = login->device;
    h->channel = ch->number;
    h->voiceCb = callback;
    h->voiceUser = userData;
    c.E().StartTalk(h);
    return c.OkHandle(h->id);
}

VODREL_API int VODREL_StopVoiceCom(long long talkHandle)
{
    return StopHandle("StopVoiceCom", talkHandle, Kind::Talk);
}

VODREL_API int VODREL_OpenMic(long long talkHandle)
{
    Call c("OpenMic");
    // Microphone calls accept talk handles only.
    const std::shared_ptr<Handle> h = ReadyMedia(c, talkHandle, {Kind::Talk});
    if (!h) {
        return 0;
    }
    h->micOpen = true;
    return c.Ok();
}

VODREL_API int VODREL_CloseMic(long long talkHandle)
{
    Call c("CloseMic");
    const std::shared_ptr<Handle> h = ReadyMedia(c, talkHandle, {Kind::Talk});
    if (!h) {
        return 0;
    }
    h->micOpen = false;
    return c.Ok();
}

VODREL_API int VODREL_MicVolumeControl(long long talkHandle, int volume)
{
    Call c("MicVolumeControl");
    const std::shared_ptr<Handle> h = ReadyMedia(c, talkHandle, {Kind::Talk});
    if (!h) {
        return 0;
    }
    c.Detail(Fmt("volume=%d", volume));
    // Unlike the sound volume, this is signed, so negatives are refused as well as values above
    // 0xFFFF.
    if (volume < 0 || volume > 0xFFFF) {
        return c.Fail(VODREL_ERR_PARAMETER);
    }
    h->micVolume = volume;
    return c.Ok();
}

}  // extern "C"
