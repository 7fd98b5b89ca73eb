#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_types.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "records/api_data_video.h"

#include <QByteArray>
#include <QQueue>
#include <QRect>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class CSingleSeqDisplay;
class CStreamStatBean;
class CZoomAreaBean;
class IPlayer;
struct tagVODRELPictureData;

// What a pane plays.
enum tagMurvPlayType {
    MURV_PLAY_IDLE = 0,
    MURV_PLAY_LIVE_REQUESTED = 1,  // asked for, but the stream is not open; the replay worker retries
    MURV_PLAY_LIVE = 2,
    MURV_PLAY_LOCAL_RECORD = 3,
    MURV_PLAY_REMOTE_RECORD = 4,
    MURV_PLAY_FILE = 5,
    MURV_PLAY_SEQUENCE = 6,
};

// Decoded-picture callback registered with the player: copies the picture into the queue of the
// pane that plays the stream. The user data is not used.
VYM_SVC_EXPORT void GetVideoDataHandler(void* playHandle, const tagVODRELPictureData* picture, void* userData);

// The controller of one video pane, known to the service by its window handle: what the pane
// plays, its start and stop, and the queue of decoded frames the program paints from.
class VYM_SVC_EXPORT CPlayCtrl
{
public:
    static constexpr int kMaxQueuedFrames = 10;

    // outputKind: 0 a screen window, 1 a decoder output.
    explicit CPlayCtrl(int outputKind);
    // Does not stop playback: the owner stops the pane first.
    virtual ~CPlayCtrl();

    CPlayCtrl(const CPlayCtrl&) = delete;
    CPlayCtrl& operator=(const CPlayCtrl&) = delete;

    // Live view of a camera (group id << 32 | device id). 0; 2026 without right 100; 8 camera or
    // player missing; 4 stream-media-server cameras and decoder outputs; 5023 no stream address;
    // else the camera's open result. A failed open leaves play type 1 for the replay worker.
    int StartPlay(int groupId, int devId, void* window, int streamId);
    // What the replay worker's reopening answers when the pane no longer waits for the stream of
    // that camera (stopped, or given something else to play since the worker looked): nothing
    // was done.
    static constexpr int kNotWaiting = -1;
    // The same start without the right check, for the service's own reopening of a lost stream:
    // the pane was opened by a user who held the right, and the program stops the panes a later
    // user may not see. Only a pane still in play type 1 on that camera is started; a start that
    // fails leaves it there, announced again. 0, kNotWaiting, else the start's result.
    int ReopenLive(int groupId, int devId, void* window, int streamId);
    // Opens the lost recording of a playback pane again where it was played last, under the same
    // conditions and answers as ReopenLive.
    int ReopenPlayback(int groupId, int devId);
    // Stops whatever the pane plays and returns it to idle; 0, or 8 / 4 when it cannot.
    int StopPlay(int reason);
    // The device closed this stream: a live pane that still plays it goes to play type 1 without
    // a stream, keeping its camera; for a camera that was deleted (2034) it stops. 0 when the
    // pane changed, else 8.
    int OnStreamOff(long long streamHandle, int reason);
    // Opens the live stream again of a pane in play type 1, or of a live pane whose camera no
    // longer holds its stream, when its camera is the given device. 0 when a start was made and
    // succeeded, 8 when the pane is not such a pane, else the start's result.
    int ReplayLive(int devId);
    // The stream a live start opens: the one asked for when the camera has it (compared as
    // unsigned, so 255 and negative ids are out of range), else the last; 0 without streams.
    static int BoundStreamId(int streamId, unsigned int streamCount);

    // Frame queue: at most kMaxQueuedFrames, the oldest dropped first (counted as lost).
    void EnqueueVideoData(const VideoData& frame);
    // out.nValid 0 when nothing is queued (the rest of out stays), else the oldest frame. In live
    // play (play types 2 and 6) the newest: the older ones are dropped as stale, so a pane that fell
    // behind (a stall of the program, a start, a burst from the device) shows what the camera sees
    // now at its next fetch instead of staying that many frames late for as long as it plays.
    // Recordings and files show every frame in order.
    void DequeueVideoData(VideoData& out);
    void ClearVideoData();
    int QueuedFrameCount() const;
    // Frames dropped since the pane was made: the oldest of a full queue (lost) and live frames
    // passed over for a newer one (stale).
    long long LostFrameCount() const;
    long long StaleFrameCount() const;

    // Stores the play type, keeps the playing flag and announces event 26 on sm_oEventSubject.
    void SetPlayStatus(int playType);
    void SetPlaying(int playing);
    int IsPlaying() const;

    static void AttachObserver(IObserver<CEventBean>* observer);
    static void DetachObserver(IObserver<CEventBean>* observer);

    // Pane state; no locks, a reader may see a value from just before a concurrent change.
    int GetPlayStatus(int* status) const;  // also returned
    int GetPlayType() const;
    int GetCurrentDevId() const;
    int GetCurrentGroupId() const;
    int GetCurrentStreamId() const;
    // 1 when the caller chose the stream, 0 when the service chooses it from the layout.
    int GetManualStream() const;
    // Lets the next stream change choose the stream again (0) or keeps the one chosen (1).
    void SetManualStream(int manual);
    // The result a sequence display reports for the pane's current camera.
    void SetStreamResult(int result);
    long long GetCurrentStreamHandle() const;
    void SetCurrentStreamHandle(long long streamHandle);
    bool CheckStreamHandle(long long streamHandle) const;
    void* GetWindow() const;
    void GetPauseStatus(int* status) const;
    void SetSoundStatus(int sound);
    int GetSoundStatus() const;
    int SetLocalRecordStatus(int recording);
    int GetLocalRecordStatus() const;
    int GetCurrentIvaState() const;
    int GetIvaState(int& state) const;
    // 0 with (decoder group << 32) | decoder device; 1 with every bit set when there is none.
    int GetDcChlId(unsigned long long& channelId) const;
    int GetDcScreenIndex() const;
    int GetOutputKind() const;
    // True when the record section played has no playback address.
    bool IsPlayFinished() const;
    int GetLastPlayedTime() const;

    // The window's contents rectangle, as the program last gave it.
    void SetContentsRect(const QRect& rect);
    QRect GetContentsRect() const;

    static CSubject<CEventBean> sm_oEventSubject;

    // Local recording and snapshots.
public:
    // Starts recording when the local-record flag is 0, stops it when it is 1; the flag toggles
    // on success. 4 for panes that cannot record, else the result of the half called.
    int LocalRecord();
    // 0; 8 player or camera missing; 4 pane cannot record; else the player's refusal.
    int StartLocalRecord();
    // Stops the player's recording and gives the file its final name, sent with event 33.
    int StopLocalRecord();
    // Saves one picture of the pane under a name no other picture of that second has.
    int SnapShot();
    int GetSnapshotFileName(std::string& name) const;

private:
    // Container of the running recording, as read when it started.
    int m_nRecordFormat = 1;
    // The live start's body; the pane lock held.
    int StartLive(int groupId, int devId, void* window, int streamId);
    // True while the pane waits in play type 1 for the stream of that camera; the pane lock held.
    bool WaitsForStream(int groupId, int devId) const;

public:
    // Playback of recordings and local files.
public:
    // Record play of a camera's sections: play type 3 (recordings on this computer) or 4 (on the
    // device). 0; 2 for a record kind from any other place, the pane left as it was; 8 no section
    // for the start time, device or player missing; else the open's code.
    int StartPlay(int groupId, int devId, void* window, const CVideoRecordParam& param);
    // Whether a record kind names a place recordings play from: its second byte 0 (this computer)
    // or 1 (a device).
    static bool IsPlayableRecordKind(int recordKind);
    // Goes to a time of the playback, or (playNext != 0) on with the section after the current one.
    int StartPlay(int time, int playNext);
    // Plays one local media file: play type 5.
    int StartPlay(void* window, const char* file);
    // The section the time (or play-next) lands in and the player position there. 0 found, 1 not
    // found or an unsupported record source. Called with the pane mutex held.
    int GetReocrdTime(int time, int playNext, int& sameSection, unsigned& position, CRecordBean& section);
    // 1 when the time lies inside a section (or beyond all of them), 0 when it falls in a gap.
    int GetRecordByTime(int time);
    // Hands the pane's picture parameters to the player.
    int SetVideoPara();
    // Length of what is played, in seconds; 0 without touching the out-value when the pane is idle.
    int GetFileTime(unsigned* length);

public:
    // Sequence of a group's cameras in the pane, and stream change.
public:
    // Starts a sequence of the group's cameras in the pane (play type 6). 0, or the first step's
    // result (the pane keeps the sequence so a later stop releases it).
    int StartPlay(int groupId, void* window, int screenId, int streamType, int startIndex);
    // One step of the sequence, forward when forward is not 0; 1 without a sequence, else 0.
    int SwitchNext(int forward);
    void SetSwitchInterval(int seconds);
    int GetSwitchInterval();
    int GetSeqGroupId();
    int GetSeqCurrentCamera(unsigned long long& camera);
    int GetCurrentSwitchDev() const;
    void SetStreamDestination(int groupId, int devId, int screenIndex);
    // Switches the pane to another stream of its camera (or the sequence's next cameras).
    int ChangeStream(int streamType);
    // A sequence step's monitor start and stop: done under the pane mutex only while the display
    // is still the pane's own and not retired, else nothing happens and the answer is 0.
    int StartSeqStep(const CSingleSeqDisplay* display, int groupId, int devId, void* window, int streamId);
    int StopSeqStep(const CSingleSeqDisplay* display);
    // Ends the pane's sequence thread, if any, without touching what the pane shows; for the
    // service's clean-up, so that no sequence thread outlives it.
    void EndSeqDisplay();

private:
    // Holds a pane mutex and counts the pane locks this thread holds.
    class CPaneLockScope
    {
    public:
        explicit CPaneLockScope(std::recursive_mutex* mutex);
        ~CPaneLockScope();
        CPaneLockScope(const CPaneLockScope&) = delete;
        CPaneLockScope& operator=(const CPaneLockScope&) = delete;
        static int HeldByThisThread();

    private:
        std::recursive_mutex* m_pMutex;
    };

    // Declared before a CPaneLockScope: releases retired sequences once that lock is gone.
    struct CSeqRelease {
        CPlayCtrl* pOwner;
        ~CSeqRelease() { pOwner->ReleaseSeqDisplays(); }
    };

    std::shared_ptr<CSingleSeqDisplay> CurrentSeqDisplay() const;
    // True when the display is the pane's running sequence; call with the pane mutex held.
    bool OwnsSeqDisplay(const CSingleSeqDisplay* display) const;
    // Takes the sequence out of the pane; call with the pane mutex held.
    void RetireSeqDisplay();
    // Stops and deletes retired sequences; does nothing while this thread holds a pane lock,
    // since a sequence step waits for that lock.
    void ReleaseSeqDisplays();

    mutable std::mutex m_oSeqMutex;  // guards the two below
    std::shared_ptr<CSingleSeqDisplay> m_pSeqDisplay;
    std::list<std::shared_ptr<CSingleSeqDisplay>> m_lstRetiredSeq;

public:
    // Monitor starts driven by the service, digital zoom, pause and speed.
public:
    // Live view of a camera entering playType (2 multi-window, 6 sequence step); every outcome is
    // announced as event 23. 0; 2026 no right; 8 camera or player missing; 2020 offline; 4 decoder
    // output; 5023 no stream address; else the camera's open result.
    int StartMonitor(int groupId, int devId, void* window, int playType, int streamId, int manualStream);
    // Closes the pane's stream and empties the queue; leaves the play type. 0, 8 or 4.
    int StopMonitor(int devId);
    // Action 0 zooms to the requested rectangle; any other action, or no rectangle, shows the
    // whole picture again.
    int DigitalZoom(int action, const tagVyRect* rect);
    // Toggles pause; a player's refusal is returned and leaves the pause state as it was.
    int PausePlay();
    int SpeedPlay(unsigned int speed);
    int GetPlaySpeed(unsigned int* speed) const;
    int TriggerEmergency() const;

private:
    int m_bZoomReset = 1;

public:
    // Stream information and picture settings. Player calls run under the player mutex and
    // answer 8 without a player.
public:
    // Play position in seconds: a local recording adds its section's begin time. The result
    // becomes the last played time; on a player failure *out gets the previous one with the code.
    // An idle pane answers 0 and leaves *out.
    int GetPlayedTime(unsigned* out);
    int GetVideoEncodeType(unsigned* out);
    // 1 while the pane is idle or waits for its live stream.
    int GetVideoParam(CStreamStatBean& stat);
    int ResetLostPacketRate();
    int ResetLostFrameRate();
    int GetPictureSize(unsigned* width, unsigned* height);
    // Moves file or record playback within the open stream; the player's code.
    int SetFilePlayedTime(int seconds);
    int SetPictureContrast(unsigned mode, unsigned level);
    int GetRenderScale(unsigned& out) const;
    // Stores the scale even when the player refuses it; an active digital zoom shows the whole
    // picture again first.
    int SetRenderScale(unsigned scale);
    // The IVA state follows the player: the state asked for when it accepts, else 0.
    int SetIvaState(int state);
    int PlayNextSection();
    // Which buttons the pane's control bar may offer, by play type, device kind and rights.
    unsigned GetPlayCapibility() const;

    // Zoom modes and drawing geometry, in client pixels. A zero width or height is never divided
    // by: the draw-size operations then leave their output and the zoom as they were.
public:
    // 1 with the pane's contents rectangle (right and bottom exclusive) when window is this pane's
    // window; else 0 and *out all zero.
    int NativeGetClientRect(void* window, tagVyRect* out) const;
    int GetAreaZoomStatus(int& out) const;
    int GetOpticsStatus(int& out) const;
    int GetDigitalStatus(int& out) const;
    int SetOpticsStatus();
    int SetDigitalStatus();
    // In digital zoom mode: shows the whole picture and forgets the geometry.
    void StopDigital();
    // Shows rect of this pane's stream in another window.
    int NvrDigitalZoom(void* targetWindow, const tagVyRect* rect, int whole);
    // Optical zoom of the camera onto the drawn area: action 1 zooms out, any other in.
    int AreaZoom(int action, const CZoomAreaBean& area);
    int SetMotionAreaStatus(int& value);
    int GetMotionAreaStatus() const;
    int SetMotionDetectMacro(short* blocks, tagVyRect area, int count);
    // The pane's drawing area changed: the shown zoom rectangle is rescaled into it.
    int SetDrawClientSize(const tagVyRect& rect);
    // Maps a rectangle drawn on the window into the part of the picture shown now.
    int SetDrawWndSize(const tagVyRect& in, tagVyRect& out);
    int SetZoomOutDrawWndSize(const tagVyRect& in, tagVyRect& out);

private:
    // The window's client rectangle, or all zero; call with the player mutex held.
    tagVyRect WindowClientRect() const;
    // Back to the whole picture in digital zoom mode; call with the player mutex held.
    void ResetDigitalZoomGeometry();

    std::atomic<int> m_nMotionAreaState{0};

public:
    // Synchronised playback of several panes.
public:
    // Moves the pane's record playback to the time and remembers it; 0 when playback was
    // restarted there, 8 when the pane plays no recording or no section holds the time.
    int SetPlayedTime(int time);

private:
    // TV wall: clears the wall's sequence state of this decoder pane's screen.
    void ForgetTvwallSeqDisplay() const;

private:
    void ResetPane();
    // One of the player's statistics resets on the pane's stream: 0 also on an idle pane, 8
    // without a player.
    int ResetStreamRate(int (IPlayer::*reset)(long long), const char* name);
    // Runs a call of the pane's player on its stream under the pane lock: 8 without a player
    // (logged), else the call's result, a failure logged with the call's name.
    int CallPlayer(const char* name, const std::function<int(IPlayer&, long long)>& call);

    std::atomic<unsigned int> m_nRenderScale{0};
    std::atomic<unsigned int> m_nPlaySpeed{9};
    CImageParaBean m_oImagePara;
    std::atomic<int> m_bPlaying{0};
    std::atomic<int> m_bPause{0};
    int m_nLastResult = 0;
    std::atomic<int> m_bSound{0};
    // Zoom state is read by any thread; the rectangles only under the player mutex.
    std::atomic<int> m_nZoomMode{-1};
    std::atomic<int> m_bOpticsZoom{0};
    std::atomic<int> m_bDigitalZoom{0};
    tagVyRect m_oClientRect{};
    tagVyRect m_oZoomRect{};     // the zoom rectangle shown now
    tagVyRect m_oReqZoomRect{};  // the one being prepared
    int m_bZoomActive = 0;
    std::atomic<int> m_nLastPlayedTime{-1};
    int m_nRecordBegin = -1;
    int m_nRecordEnd = -1;
    std::string m_strRecordFile;
    std::string m_strSnapshotFile;
    CRecordBean m_oCurRecord;
    int m_nRecordKind = -1;
    std::list<CRecordBean> m_lstRecord;
    std::atomic<void*> m_hWnd{nullptr};
    std::atomic<int> m_nStreamId{255};
    std::atomic<int> m_bManualStream{0};  // 1: the stream was chosen by the caller
    const int m_nOutputKind;
    std::atomic<int> m_nPlayType{0};
    std::atomic<int> m_nDevId{-1};
    std::atomic<int> m_nGroupId{-1};
    int m_nSmsId = -1;
    std::atomic<int> m_nIvaState{1};
    std::atomic<long long> m_lStreamHandle{-1};
    std::atomic<int> m_bLocalRecord{0};
    int m_nDcId = -1;
    int m_nDcChannel = -1;
    int m_nDcScreen = 0;
    IPlayer* m_pPlayer = nullptr;  // not owned
    std::unique_ptr<std::recursive_mutex> m_pPlayMutex;
    std::unique_ptr<std::recursive_mutex> m_pQueueMutex;
    QQueue<VideoData> m_oFrameQueue;
    std::atomic<long long> m_llLostFrames{0};
    std::atomic<long long> m_llStaleFrames{0};
    mutable std::mutex m_oRectMutex;  // guards m_oContentsRect
    QRect m_oContentsRect;
};
