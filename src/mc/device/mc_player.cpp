/*
 * Implements the player interface over the device SDK wrapper: most methods convert their
 * arguments and forward one VODREL call for a stream handle, and many answer 4 without reaching
 * the SDK. The one instance keeps two tables under m_oMutex, the windows named by StartPlay and
 * the handles OpenFileStream opened, which StartPlay consults before the SDK's file start. Update
 * routes volume events to the speaker and microphone setters, the microphone ones acting on the
 * voice manager's talk connection. Frames the SDK displays come back through
 * VodrelPlayerDrawCallback to DoDraw, which calls the function SetDrawVideoCallback stored.
 */
#include "mc/device/mc_player.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "common/common_singleton.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/play/mc_voicemanager.h"
#include "records/api_data_device.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

std::atomic<CVodrelPlayer*> CVodrelPlayer::sm_pInstance{nullptr};
std::mutex CVodrelPlayer::sm_oInstanceMutex;

namespace {

constexpr int kEventVolume = 24;
constexpr unsigned int kPlayTypeLive = 2;
// The full window extent in SDK zoom units; GetVideoStatistics also uses it as the scale of its
// lost-packet rate.
constexpr int kZoomScale = 10000;

CVodrelSdkUtil* Sdk()
{
    return CVodrelSdkUtil::GetInstance();
}

// Every path handed to the SDK is converted here from WUX_CHARSET_MBCS to WUX_CHARSET_UTF8.
std::string ToUtf8Path(const char* path)
{
    return CCharSet::CovertToMultiBytes(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, path);
}

// One coordinate of the zoom rectangle in 1/10000 of the window extent, truncated toward zero.
int ToZoomUnits(int value, int extent)
{
    // The division is done in double, so 320 over a 640-pixel extent gives 0.5 * 10000 = 5000; a
    // zero extent never arrives, because SetDigitalZoom rejects it first.
    return static_cast<int>(static_cast<double>(value) / extent * kZoomScale);
}

// The voice manager's talk connection, read without its lock: volume events arrive while a talk
// starts or stops. Without a talk the microphone operations answer 2 without reaching the SDK.
long long TalkHandle()
{
    return CVoiceManager::GetInstance()->GetTalkStreamHandle();
}

}  // namespace

extern "C" void VodrelPlayerDrawCallback(void* playHandle, void* frame, void* userData)
{
    // userData is the player that SetDrawVideoCallback registered with the SDK.
    auto* player = static_cast<CVodrelPlayer*>(userData);
    if (player == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // The play handle's address becomes the stream handle value; the flag is always 0.
    player->DoDraw(static_cast<long long>(reinterpret_cast<std::intptr_t>(playHandle)), frame, 0);
}

CVodrelPlayer* CVodrelPlayer::GetInstance()
{
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CVodrelPlayer(); });
}

void CVodrelPlayer::Update(const CEventBean& event)
{
    if (event.m_nType != kEventVolume) {
        return;
    }
    // The object id selects the control: 0 the speaker, with param2 as the stream handle and
    // param1 as the volume; 1 the microphone volume; 2 silence; 3 mute, each from param1. Results
    // are dropped.
    switch (event.m_llObjectId) {
        case 0:
            SetSpeakerVolume(event.m_llParam2, static_cast<unsigned int>(event.m_llParam1));
            break;
        case 1:
            SetMicVolume(static_cast<unsigned int>(event.m_llParam1));
            break;
        case 2:
            SetSilence(static_cast<int>(event.m_llParam1));
            break;
        case 3:
            SetMute(static_cast<int>(event.m_llParam1));
            break;
        default:
            break;
    }
}

int CVodrelPlayer::OpenFileStream(const char* path, long long* handle)
{
    const std::string utf8Path = ToUtf8Path(path);
    const int result = Sdk()->VODREL_OpenMediaFile(utf8Path.c_str(), handle);
    // Only a handle the SDK opened successfully is recorded, and only a recorded handle is later
    // started by StartPlay.
    if (result == 0 && handle != nullptr) {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_setFileHandles.insert(*handle);
    }
    return result;
}

int CVodrelPlayer::CloseFileStream(long long handle)
{
    {
        // Forgotten before the SDK call, whatever it answers, so StartPlay gives 4 for this handle
        // from now on.
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_setFileHandles.erase(handle);
    }
    return Sdk()->VODREL_StopPlayMediaFile(handle);
}

int CVodrelPlayer::StartPlay(void* window, long long handle)
{
    // The pane plays this stream in the window from now on; StopPlay then knows the window.
    bool isFile = false;
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        // Recorded before the file check, so a stream answered with 4 still has its window and
        // StopPlay of it gives 0; a window named again keeps only its latest handle.
        m_mapWndHandle[window] = handle;
        isFile = m_setFileHandles.count(handle) != 0;
    }
    // The SDK's file start takes file-play handles only: a device playback or live stream plays
    // from its open and would be named there as a bad handle.
    if (!isFile) {
        return 4;
    }
    return Sdk()->VODREL_StartPlayMediaFile(handle, window);
}

int CVodrelPlayer::StopPlay(void* window)
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    auto it = m_mapWndHandle.find(window);
    if (it == m_mapWndHandle.end()) {
        VYM_DEBUG("Vod play handle not found bu hwnd in CVodrelPlayer::StopPlay");
        return 8;
    }
    m_mapWndHandle.erase(it);
    return 0;
}

int CVodrelPlayer::PausePlay(long long handle, int pause)
{
    return Sdk()->VODREL_PlayBackControl(handle, pause != 0 ? VODREL_PLAYCTRL_PAUSE : VODREL_PLAYCTRL_RESUME, nullptr);
}

int CVodrelPlayer::SetPlaySpeed(long long handle, unsigned int speed)
{
    // The speed goes to the SDK as an int through the control's argument pointer.
    int code = static_cast<int>(speed);
    return Sdk()->VODREL_PlayBackControl(handle, VODREL_PLAYCTRL_SPEED, &code);
}

int CVodrelPlayer::GetTotalTime(long long handle, unsigned int* seconds)
{
    return Sdk()->VODREL_GetMediaFileTime(handle, reinterpret_cast<int*>(seconds));
}

int CVodrelPlayer::GetPlayedTime(long long handle, int /*reserved*/, unsigned int* time)
{
    long long value = 0;
    const int result = Sdk()->VODREL_PlayBackControl(handle, VODREL_PLAYCTRL_GET_TIME, &value);
    // The SDK fills 64 bits and only the low 32 are kept, e.g. 0x100000005 becomes 5; time is
    // written only on success.
    if (result == 0 && time != nullptr) {
        *time = static_cast<unsigned int>(static_cast<unsigned long long>(value) & 0xFFFFFFFFULL);
    }
    return result;
}

int CVodrelPlayer::SetPlayedTime(long long handle, int /*reserved*/, unsigned int time)
{
    long long value = static_cast<long long>(time);
    return Sdk()->VODREL_PlayBackControl(handle, VODREL_PLAYCTRL_SET_TIME, &value);
}

int CVodrelPlayer::SetPlayedSpeedAndTime(long long /*handle*/, unsigned int /*speed*/, unsigned int /*time*/)
{
    return 4;
}

int CVodrelPlayer::StartSound(long long handle)
{
    return Sdk()->VODREL_OpenSound(handle);
}

int CVodrelPlayer::StopSound(long long handle)
{
    return Sdk()->VODREL_CloseSound(handle);
}

int CVodrelPlayer::StartLocalRecord(long long handle, unsigned int fileFormat, char* path, unsigned int playType)
{
    if (playType != kPlayTypeLive) {
        VYM_WARN("Enter into unusual branches in StartLocalRecord");
        return 4;
    }
    const std::string utf8Path = ToUtf8Path(path);
    return Sdk()->VODREL_SaveRealData(handle, utf8Path.c_str(), static_cast<int>(fileFormat));
}

int CVodrelPlayer::StopLocalRecord(long long handle, unsigned int playType)
{
    if (playType != kPlayTypeLive) {
        VYM_WARN("Enter into unusual branches in StartLocalRecord");
        return 4;
    }
    return Sdk()->VODREL_StopSaveRealData(handle);
}

int CVodrelPlayer::SnapShot(long long handle, unsigned int pictureFormat, const char* pathWithoutExtension)
{
    if (pathWithoutExtension == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    std::string path(pathWithoutExtension);
    // Only VODREL_PICTURE_BMP selects ".bmp"; any other format gets ".jpg" while the format itself
    // goes to the SDK unchanged, and the extension is added before the UTF-8 conversion.
    path += pictureFormat == VODREL_PICTURE_BMP ? ".bmp" : ".jpg";
    const std::string utf8Path = ToUtf8Path(path.c_str());
    return Sdk()->VODREL_CapturePicture(handle, utf8Path.c_str(), pictureFormat);
}

int CVodrelPlayer::SetDigitalZoom(long long handle, void* window, tagVyRect* zoomRect, tagVyRect* windowRect)
{
    // Without a zoom rectangle the SDK gets the whole picture, 0 to 10000 on both axes.
    tagVODRELRect rect{0, 0, kZoomScale, kZoomScale};
    if (zoomRect != nullptr && windowRect != nullptr) {
        // abs keeps a window rectangle given right-to-left or bottom-to-top usable.
        const int width = std::abs(windowRect->right - windowRect->left);
        const int height = std::abs(windowRect->bottom - windowRect->top);
        if (width == 0 || height == 0) {
            VYM_ERROR("invalid param");
            return 2;
        }
        // Zoom coordinates are scaled as given, without subtracting the window origin. Example: an
        // 800x600 window and a zoom from 200,150 to 600,450 give left 2500, right 7500, top 2500,
        // bottom 7500.
        rect.nLeft = ToZoomUnits(zoomRect->left, width);
        rect.nRight = ToZoomUnits(zoomRect->right, width);
        rect.nTop = ToZoomUnits(zoomRect->top, height);
        rect.nBottom = ToZoomUnits(zoomRect->bottom, height);
    } else if (zoomRect != nullptr) {
        // Without a window rectangle the zoom rectangle is taken as already in SDK units.
        rect.nLeft = zoomRect->left;
        rect.nTop = zoomRect->top;
        rect.nRight = zoomRect->right;
        rect.nBottom = zoomRect->bottom;
    }
    return Sdk()->VODREL_SetDigitalZoom(handle, window, &rect);
}

int CVodrelPlayer::SetRenderMode(unsigned int /*mode*/)
{
    return 4;
}

int CVodrelPlayer::SetAudioEncodeParam(unsigned int /*format*/, unsigned int /*sampleRate*/)
{
    return 4;
}

int CVodrelPlayer::SetRenderScale(void* /*window*/, unsigned int /*scale*/)
{
    return 4;
}

int CVodrelPlayer::SetRenderScale(long long handle, unsigned int scale)
{
    return Sdk()->VODREL_SetRenderScale(handle, scale);
}

int CVodrelPlayer::SetPictureFluency(void* /*window*/, unsigned int /*fluency*/)
{
    return 4;
}

int CVodrelPlayer::SetVideoAdjust(void* /*window*/, const CVideoAdjustParam& /*param*/)
{
    return 4;
}

int CVodrelPlayer::SetPictureContrast(void* /*window*/, unsigned int /*mode*/, unsigned int /*level*/)
{
    return 4;
}

int CVodrelPlayer::SetAntiFlicker(void* /*window*/, unsigned int /*mode*/, unsigned int /*level*/, int /*enable*/)
{
    return 4;
}

int CVodrelPlayer::SetVideoMotionBlur(void* /*window*/, unsigned int /*level*/, int /*enable*/)
{
    return 4;
}

int CVodrelPlayer::SetVideoSharpen(void* /*window*/, float /*level*/, int /*enable*/)
{
    return 4;
}

int CVodrelPlayer::GetMicVolume(unsigned int* /*volume*/)
{
    return 4;
}

int CVodrelPlayer::SetMicVolume(unsigned int volume)
{
    return Sdk()->VODREL_MicVolumeControl(TalkHandle(), static_cast<int>(volume));
}

int CVodrelPlayer::GetSpeakerVolume(unsigned int* /*volume*/)
{
    return 4;
}

int CVodrelPlayer::SetSpeakerVolume(long long handle, unsigned int volume)
{
    return Sdk()->VODREL_SoundVolumeControl(handle, volume);
}

int CVodrelPlayer::SetSilence(int /*silence*/)
{
    return 4;
}

int CVodrelPlayer::SetMute(int mute)
{
    const long long talk = TalkHandle();
    // A nonzero mute closes the talk's microphone, zero opens it.
    return mute != 0 ? Sdk()->VODREL_CloseMic(talk) : Sdk()->VODREL_OpenMic(talk);
}

int CVodrelPlayer::GetVideoEncodeType(long long handle, unsigned int* codec)
{
    int format = 0;
    const int result = Sdk()->VODREL_GetVideoEncodeFmt(handle, &format);
    // codec is left untouched on failure or when null, and the SDK's result is returned.
    if (result != 0 || codec == nullptr) {
        return result;
    }
    // Any format other than MJPEG and H.265 is reported as 6.
    switch (format) {
        case VODREL_ENCODE_MJPEG:
            *codec = 3;
            break;
        case VODREL_ENCODE_H265:
            *codec = 13;
            break;
        default:
            *codec = 6;
            break;
    }
    return 0;
}

int CVodrelPlayer::GetVideoStatistics(long long handle, CStreamStatBean& stat)
{
    unsigned int received = 0;
    unsigned int lost = 0;
    int result = Sdk()->VODREL_GetLostPacketRate(handle, &received, &lost);
    if (result != 0) {
        VYM_ERROR("devsdk GetLostPacketRate fail(err:%d)", result);
        return result;
    }
    // The sum is formed in double, so large unsigned counts cannot wrap. Example: 9900 received
    // and 100 lost give 100 * 10000 / 10000 = 100, i.e. 1%.
    const double total = static_cast<double>(received) + static_cast<double>(lost);
    stat.m_nLostPacketRate = total > 0.0 ? static_cast<int>(static_cast<double>(lost) * kZoomScale / total) : 0;
    stat.m_nLostFrameRate = 0;

    // A failure from here on returns with the lost-packet rate already written into stat.
    result = Sdk()->VODREL_GetBitRate(handle, &stat.m_nBitRate);
    if (result != 0) {
        VYM_ERROR("devsdk GetBitRate fail(err:%d)", result);
        return result;
    }
    result = Sdk()->VODREL_GetFrameRate(handle, &stat.m_nFrameRate);
    if (result != 0) {
        VYM_ERROR("devsdk GetFrameRate fail(err:%d)", result);
        return result;
    }
    return 0;
}

int CVodrelPlayer::GetPictureSize(long long handle, unsigned int* width, unsigned int* height)
{
    if (width == nullptr || height == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    const int result =
        Sdk()->VODREL_GetResolution(handle, reinterpret_cast<int*>(width), reinterpret_cast<int*>(height));
    if (result != 0) {
        VYM_ERROR("devsdk GetResolution fail(err:%d)", result);
    }
    // Encoders pad 1080 lines to 1088; the picture is 1080.
    if (*height == 1088) {
        *height = 1080;
    }
    return result;
}

int CVodrelPlayer::ResetLostPacketRate(long long handle)
{
    return Sdk()->VODREL_ResetLostPacketRate(handle);
}

int CVodrelPlayer::ResetLostFrameRate(long long /*handle*/)
{
    return 4;
}

int CVodrelPlayer::SetDrawVideoCallback(long long handle, VyPlayerDrawFn draw, int user)
{
    // The user value is stored first and the function with release order; DoDraw loads the
    // function with acquire, so a function it sees comes with its user value. One function serves
    // all streams: registering on any handle replaces it for every other.
    m_nDrawUser.store(user, std::memory_order_relaxed);
    m_pfnDrawCallback.store(draw, std::memory_order_release);
    // For this handle the SDK calls back with this player as user data.
    return Sdk()->VODREL_SetPlayDisplayCB(handle, VodrelPlayerDrawCallback, this);
}

int CVodrelPlayer::SetDecodeVideoCallback(long long handle, VyPlayerDecodeFn decode, int pixelFormat, void* userData)
{
    // Passed straight to the SDK; the player keeps no state for decoding.
    return Sdk()->VODREL_SetPlayDecodeVideoCB(handle, decode, pixelFormat, userData);
}

int CVodrelPlayer::SetIvaState(long long /*handle*/, int /*state*/)
{
    // Answers 1, not the 4 of the other calls that do nothing.
    return 1;
}

void CVodrelPlayer::DoDraw(long long handle, const void* frame, unsigned int flag)
{
    VyPlayerDrawFn draw = m_pfnDrawCallback.load(std::memory_order_acquire);
    if (draw == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    draw(handle, 1, static_cast<long long>(reinterpret_cast<std::intptr_t>(frame)),
         m_nDrawUser.load(std::memory_order_relaxed), static_cast<int>(flag));
}
