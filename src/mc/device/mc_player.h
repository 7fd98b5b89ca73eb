#pragma once

// The play controls' view of the device SDK's player, and its one implementation.

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_types.h"
#include "records/api_data_event.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

class CStreamStatBean;
class CVideoAdjustParam;
struct tagVODRELPictureData;

// Draw function: stream handle, 1, frame address, the registered user value, flag.
typedef void (*VyPlayerDrawFn)(long long handle, long long kind, long long frame, int user, int flag);
// Decode function: play handle, the decoded picture (valid during the call), user data.
typedef void (*VyPlayerDecodeFn)(void* playHandle, const tagVODRELPictureData* picture, void* userData);

// Operations on SDK stream handles of files, live and playback streams. Results: 0 success,
// 4 not supported by the player, 8 an unknown window, else the SDK wrapper's converted code.
// Volume events (type 24) reach it through Update.
class VYM_SVC_EXPORT IPlayer : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean& event) override = 0;
    ~IPlayer() override = default;

    virtual int OpenFileStream(const char* path, long long* handle) = 0;
    virtual int CloseFileStream(long long handle) = 0;
    virtual int StartPlay(void* window, long long handle) = 0;
    virtual int StopPlay(void* window) = 0;
    virtual int PausePlay(long long handle, int pause) = 0;
    virtual int SetPlaySpeed(long long handle, unsigned int speed) = 0;
    virtual int GetTotalTime(long long handle, unsigned int* seconds) = 0;
    virtual int GetPlayedTime(long long handle, int reserved, unsigned int* time) = 0;
    virtual int SetPlayedTime(long long handle, int reserved, unsigned int time) = 0;
    virtual int SetPlayedSpeedAndTime(long long handle, unsigned int speed, unsigned int time) = 0;
    virtual int StartSound(long long handle) = 0;
    virtual int StopSound(long long handle) = 0;
    virtual int StartLocalRecord(long long handle, unsigned int fileFormat, char* path, unsigned int playType) = 0;
    virtual int StopLocalRecord(long long handle, unsigned int playType) = 0;
    virtual int SnapShot(long long handle, unsigned int pictureFormat, const char* pathWithoutExtension) = 0;
    virtual int SetDigitalZoom(long long handle, void* window, tagVyRect* zoomRect, tagVyRect* windowRect) = 0;
    virtual int SetRenderMode(unsigned int mode) = 0;
    virtual int SetAudioEncodeParam(unsigned int format, unsigned int sampleRate) = 0;
    virtual int SetRenderScale(void* window, unsigned int scale) = 0;
    virtual int SetRenderScale(long long handle, unsigned int scale) = 0;
    virtual int SetPictureFluency(void* window, unsigned int fluency) = 0;
    virtual int SetVideoAdjust(void* window, const CVideoAdjustParam& param) = 0;
    virtual int SetPictureContrast(void* window, unsigned int mode, unsigned int level) = 0;
    virtual int SetAntiFlicker(void* window, unsigned int mode, unsigned int level, int enable) = 0;
    virtual int SetVideoMotionBlur(void* window, unsigned int level, int enable) = 0;
    virtual int SetVideoSharpen(void* window, float level, int enable) = 0;
    virtual int GetMicVolume(unsigned int* volume) = 0;
    virtual int SetMicVolume(unsigned int volume) = 0;
    virtual int GetSpeakerVolume(unsigned int* volume) = 0;
    virtual int SetSpeakerVolume(long long handle, unsigned int volume) = 0;
    virtual int SetSilence(int silence) = 0;
    virtual int SetMute(int mute) = 0;
    virtual int GetVideoEncodeType(long long handle, unsigned int* codec) = 0;
    virtual int GetVideoStatistics(long long handle, CStreamStatBean& stat) = 0;
    virtual int GetPictureSize(long long handle, unsigned int* width, unsigned int* height) = 0;
    virtual int ResetLostPacketRate(long long handle) = 0;
    virtual int ResetLostFrameRate(long long handle) = 0;
    virtual int SetDrawVideoCallback(long long handle, VyPlayerDrawFn draw, int user) = 0;
    virtual int SetDecodeVideoCallback(long long handle, VyPlayerDecodeFn decode, int pixelFormat, void* userData) = 0;
    virtual int SetIvaState(long long handle, int state) = 0;
};

// The SDK's player, one per process. Shared by every pane and called from any thread; only the
// window table keeps state.
class VYM_SVC_EXPORT CVodrelPlayer : public IPlayer
{
public:
    static CVodrelPlayer* GetInstance();

    void Update(const CEventBean& event) override;

    int OpenFileStream(const char* path, long long* handle) override;
    int CloseFileStream(long long handle) override;
    // Records the window with its stream, so StopPlay of that window is known. Only a file this
    // player opened is started in the SDK; any other stream plays already and gets 4.
    int StartPlay(void* window, long long handle) override;
    // Forgets the window: 0, or 8 for a window StartPlay never named. No SDK call.
    int StopPlay(void* window) override;
    int PausePlay(long long handle, int pause) override;
    int SetPlaySpeed(long long handle, unsigned int speed) override;
    int GetTotalTime(long long handle, unsigned int* seconds) override;
    int GetPlayedTime(long long handle, int reserved, unsigned int* time) override;
    int SetPlayedTime(long long handle, int reserved, unsigned int time) override;
    int SetPlayedSpeedAndTime(long long handle, unsigned int speed, unsigned int time) override;
    int StartSound(long long handle) override;
    int StopSound(long long handle) override;
    // Live streams (play type 2) only; others 4.
    int StartLocalRecord(long long handle, unsigned int fileFormat, char* path, unsigned int playType) override;
    int StopLocalRecord(long long handle, unsigned int playType) override;
    // Appends ".bmp" (format 0) or ".jpg".
    int SnapShot(long long handle, unsigned int pictureFormat, const char* pathWithoutExtension) override;
    // Rectangles in window pixels; the SDK gets 1/10000 of the window. No zoom rectangle: the
    // whole picture. A window rectangle without width or height: 2.
    int SetDigitalZoom(long long handle, void* window, tagVyRect* zoomRect, tagVyRect* windowRect) override;
    int SetRenderMode(unsigned int mode) override;
    int SetAudioEncodeParam(unsigned int format, unsigned int sampleRate) override;
    int SetRenderScale(void* window, unsigned int scale) override;
    int SetRenderScale(long long handle, unsigned int scale) override;
    int SetPictureFluency(void* window, unsigned int fluency) override;
    int SetVideoAdjust(void* window, const CVideoAdjustParam& param) override;
    int SetPictureContrast(void* window, unsigned int mode, unsigned int level) override;
    int SetAntiFlicker(void* window, unsigned int mode, unsigned int level, int enable) override;
    int SetVideoMotionBlur(void* window, unsigned int level, int enable) override;
    int SetVideoSharpen(void* window, float level, int enable) override;
    int GetMicVolume(unsigned int* volume) override;
    // Applied to the voice manager's talk connection.
    int SetMicVolume(unsigned int volume) override;
    int GetSpeakerVolume(unsigned int* volume) override;
    int SetSpeakerVolume(long long handle, unsigned int volume) override;
    int SetSilence(int silence) override;
    int SetMute(int mute) override;
    // Service codec codes: 3 MJPEG, 6 H.264, 13 H.265.
    int GetVideoEncodeType(long long handle, unsigned int* codec) override;
    // Frame rate, bit rate, lost packets in 1/10000 (0 with no packets), lost frames 0.
    int GetVideoStatistics(long long handle, CStreamStatBean& stat) override;
    // A height of 1088 is reported as 1080.
    int GetPictureSize(long long handle, unsigned int* width, unsigned int* height) override;
    int ResetLostPacketRate(long long handle) override;
    int ResetLostFrameRate(long long handle) override;
    int SetDrawVideoCallback(long long handle, VyPlayerDrawFn draw, int user) override;
    int SetDecodeVideoCallback(long long handle, VyPlayerDecodeFn decode, int pixelFormat, void* userData) override;
    int SetIvaState(long long handle, int state) override;

    // Hands a displayed frame to the registered draw function.
    void DoDraw(long long handle, const void* frame, unsigned int flag);

    CVodrelPlayer(const CVodrelPlayer&) = delete;
    CVodrelPlayer& operator=(const CVodrelPlayer&) = delete;

protected:
    CVodrelPlayer() = default;
    ~CVodrelPlayer() override = default;

private:
    std::map<void*, long long> m_mapWndHandle;
    // File-play handles from OpenFileStream until CloseFileStream.
    std::set<long long> m_setFileHandles;
    // Written by SetDrawVideoCallback, read on SDK threads by DoDraw.
    std::atomic<VyPlayerDrawFn> m_pfnDrawCallback{nullptr};
    std::atomic<int> m_nDrawUser{0};
    std::mutex m_oMutex;  // the window and file-handle tables; seen by the race checker

    static std::atomic<CVodrelPlayer*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};

// The SDK's display callback; the user data is the player.
extern "C" VYM_SVC_EXPORT void VodrelPlayerDrawCallback(void* playHandle, void* frame, void* userData);
