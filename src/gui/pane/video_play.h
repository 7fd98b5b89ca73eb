#pragma once

#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"
#include "records/api_data_record.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class CPtzCmdParam;
class CUPCamInfoThread;
class CVoiceStatusBean;
class CVySlider;
class QAction;
class QActionGroup;
class QDropEvent;
class QPushButton;
class QLabel;
class QMenu;
class QTimer;
class RecorderSearchThread;
class VideoPlayCtrl;
class VideoPlayPreview;
class VideoPlayStatus;
class VideoPlayWidget;

namespace Ui {
class VideoPlay;
}

// One video pane. It never touches a stream: every play operation is a facade call naming the pane
// by its window handle (its frame widget's Handle(): a token unique in the process, not a native
// window), and what the pane shows is derived from the play status it reads back
// (RefreshPlayStatus). Live panes take part in the playing-camera registry, accept drops and offer
// the live actions; other panes show what their owner plays.
//
// The sources: video_play.cpp (structure, state, play, progress, workers), video_play_actions.cpp
// (tool bar, menu and actions), video_play_mouse.cpp (mouse, drag and drop, PTZ by mouse) and
// video_play_zoom.cpp (3D positioning and digital zoom).
class VideoPlay : public WaitTaskWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrParam = 2;
    static constexpr int kErrNotFound = 8;
    static constexpr int kErrOffline = 1;
    static constexpr int kErrNoRight = 2026;  // the service's code for a right the user lacks
    // The edge a page's grid draws round the pane (the shipped style sheet's colours).
    enum class Border { None, Normal, Selected };
    // ShowPlayError without a camera: the pane's own live camera.
    static constexpr unsigned long long kOwnCamera = static_cast<unsigned long long>(-1);
    // Play states (tagMurvPlayType); 8 is treated like live.
    enum PlayState {
        kStateIdle = 0,
        kStateRequested = 1,
        kStateLive = 2,
        kStateRecord = 3,
        kStateInstant = 4,
        kStateFile = 5,
        kStateSequence = 6,
        kStateLive8 = 8,
    };
    // Capability bits of AvPlayGetCapability.
    enum Capability : unsigned {
        kCapDigitalZoom = 0x4,
        kCapSnapshot = 0x20,
        kCapRecord = 0x40,
        kCapClip = 0x100,
        kCapTalk = 0x200,
        kCapRestricted = 0x400,
        kCapAlarm = 0x800,
        kCapSound = 0x1000,
        kCapInstant = 0x2000,
    };
    static constexpr int kSpeedNormal = 9;
    static constexpr int kStreamAuto = 255;
    static constexpr int kSliderRange = 1000;
    static constexpr int kProgressMs = 1000;
    static constexpr int kInstantSpan = 330;      // seconds instant playback searches back
    static constexpr int kInstantStopBefore = 3;  // instant playback pauses this long before its end
    static constexpr int kCpuLimit = 85;          // local recording needs the CPU at this or below
    static constexpr int kDelayedActionMs = 200;  // release or drawn rectangle to do3DAction
    static constexpr int kWorkerStopWaitMs = 3000;
    static constexpr int kPtzStop = 0x0901;
    static constexpr int kRightSysConfig = 1100;
    static constexpr int kRightPtz = 101;

    // PTZ zones of the picture, in test order; kZoneNone for the centre and the exact borders.
    enum PtzZone {
        kZoneNone = -1,
        kZoneLeftUp = 0,
        kZoneUp,
        kZoneRightUp,
        kZoneRight,
        kZoneRightDown,
        kZoneDown,
        kZoneLeftDown,
        kZoneLeft,
    };

    // Chooses the file of "Play Local Recording"; tests put a function in its place (empty: the
    // file dialog). Arguments: parent, title, folder, filter; an empty result chooses nothing.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void SetFileChooser(FileChooser chooser);
    // The clock of the pane's one-second rule after a resize, in milliseconds; tests put a function
    // in its place (empty: a monotonic clock).
    using MsecClock = std::function<qint64()>;
    static void SetMsecClock(MsecClock clock);
    // Seconds since 1970 for instant playback; empty: the system clock.
    using SecClock = std::function<qint64()>;
    static void SetSecClock(SecClock clock);

    VideoPlay(bool live, int index, int screen, QWidget* parent = nullptr);
    // Stops every stream-information worker the pane started and waits for each (bounded, logged).
    ~VideoPlay() override;

    VideoPlay(const VideoPlay&) = delete;
    VideoPlay& operator=(const VideoPlay&) = delete;

    // The window handle: the frame widget's Handle(), a token no other widget of the process is
    // given, fixed for the pane's life; no native window stands behind it.
    void* GetPlayWnd() const;

    // Live video in a play task; 0 when the task was offered, the device look-up's result, or 1 for
    // an offline device (no task then).
    int PlayCamera(unsigned long long camera, int stream, bool showError);
    // Recordings from a time: a seek when recordings already play, else a play task.
    int PlayRecord(unsigned long long camera, int time);
    // The service's play state of the handle; -1 when the read fails (the record stays).
    int GetPlayState();
    void GetPlayStatusBean(CPlayStatusBean* status);
    void RefreshPlayStatus();
    void UpdateRenderTimer(int unused);
    void UpdatePauseState();
    // Toggles the service's pause only when resume equals the current paused flag.
    void PausePlay(bool resume);
    void SetPlaySpeed(int code, bool storeOnly);
    int GetPlaySpeed() const { return m_nPlaySpeed; }
    // A result code of a play in this pane: not 0 shows "camera:error" over the picture, also when
    // the failure left the pane idle; 0 clears it. Without a camera the pane's own live camera is named.
    void ShowPlayError(int code, unsigned long long camera = kOwnCamera);
    void SetPaneText(const QString& text);
    QString GetPaneText() const { return m_strCaption; }
    void SetCameraToolTip(unsigned long long camera);
    void ResetToolTip();
    void SetRecordBean(const CRecordBean& record);
    const CRecordBean& GetRecordBean() const { return m_oRecord; }
    void SetRecordList(const std::list<CRecordBean>& records) { m_oRecordList = records; }
    const std::list<CRecordBean>& GetRecordList() const { return m_oRecordList; }
    void SetPlaybackMode(bool on) { m_bPlaybackMode = on; }
    // The camera a playback pane shows before it plays (its owner's caption).
    void SetRecordCamera(unsigned long long camera) { m_ullPlaybackCamera = camera; }
    bool IsPlaybackMode() const { return m_bPlaybackMode; }
    void StartDownload(unsigned long long camera, int begin, int end, bool flag);
    QString TakeSnapshot();
    void SendPtzCommand(CPtzCmdParam* param);
    void UpdateVoiceStatus(const CVoiceStatusBean& bean);
    void CloseVideo();
    bool IsIdle() const { return m_bIdle; }
    bool IsPaused();
    bool IsRecording() const { return m_bRecording; }
    bool IsPlaying() const;
    unsigned long long GetCameraId() const;
    void SetMaximized(bool on) { m_bMaximized = on; }
    void SetFullScreen(bool on) { m_bFullScreen = on; }
    int GetIndex() const { return m_nIndex; }
    void SetIndex(int index);
    int GetScreen() const { return m_nScreen; }
    bool IsLive() const { return m_bLive; }
    void SetMotionAreaStatus(int status);
    void ShowMotionGrid();
    void SetMotionGrid(const void* grid);
    void GetMotionGrid(void* grid);
    // The owning live page sets it on all its panes while it runs a sequence display of views.
    void SetSequenceRunning(int running) { m_nSequenceRunning = running; }
    int GetSequenceRunning() const { return m_nSequenceRunning; }

    // Mode operations.
    void SetRecording(bool on);
    void SetSilentState(bool silent);
    void SetDigitalZoomState(bool on);
    void Exit3DPositioning();
    void ExitDigitalZoom();
    void UpdateSmartPtz();
    // Turns off the other drawing modes: 0 digital zoom and 3D, 1 smart PTZ and digital zoom, 2 smart
    // PTZ and 3D, 3 all three; other values nothing.
    void ExitOtherModes(int which);
    // Keeps the capability bits as the pane's flags and shows the buttons they allow.
    void ApplyCapability(unsigned flags);
    // Clipping: reset, or the begin (start) or end (not start) of a clip at the played time.
    void UpdateClip(bool start, bool reset);

    // One stream-information pass, on the worker's thread: reads the handle's state and fills the
    // texts; the resolution only while `resolutionWanted` is set, which a successful read clears. Touches no
    // pane: everything it needs is a value.
    static void UpdateStreamInfo(void* handle, std::atomic<bool>& resolutionWanted, QString& resolution,
                                 QString& bitRate);

    // The context menu for the current state and the user's right 1100 (idle or with video), owned
    // by the caller; null when none is shown. The stream sub-menu, when one is built, goes to
    // `streamMenu` and stays the stream action's menu until the next opening.
    QMenu* BuildContextMenu(std::unique_ptr<QMenu>& streamMenu);

    // Read-outs for the owners and for tests.
    bool IsIvaOn() const { return m_bIvaOn; }
    const CPlayStatusBean& GetStatusRecord() const { return m_oStatus; }
    int GetLastPlayState() const { return m_nLastPlayState; }
    unsigned long long GetLiveCamera() const { return m_ullLiveCamera; }
    unsigned long long GetPlaybackCamera() const { return m_ullPlaybackCamera; }
    int GetDeviceId() const { return m_nDeviceId; }
    int GetPtzCap() const { return m_nPtzCap; }
    QString GetErrorText() const { return m_strErrorText; }
    bool IsSilent() const { return m_bSilent; }
    bool IsTalking() const { return m_bTalking; }
    bool IsScale() const { return m_bScale; }
    bool IsClipping() const { return m_bClipping; }
    int GetClipBeginTime() const { return m_nClipBeginTime; }
    bool IsRestricted() const { return m_bRestricted; }
    bool IsSmartPtz() const { return m_bSmartPtz; }
    bool IsPtzOpened() const { return m_bPtzOpened; }
    int Get3DPositioning() const { return m_n3DPositioning; }
    int GetDigitalZoom() const { return m_nDigitalZoom; }
    tagVyRect GetZoomRect() const { return m_oZoomRect; }
    tagVyRect GetRefRect() const { return m_oRefRect; }
    QPoint GetPressPoint() const { return m_oPressPoint; }
    QPoint GetEndPoint() const { return m_oEndPoint; }
    bool IsDoubleClicked() const { return m_bDoubleClicked; }
    bool IsDragArmed() const { return m_bDragArmed; }
    VideoPlayWidget* GetFrameWidget() const { return m_pVideoWidget; }
    QWidget* GetNoVideoWidget() const;
    // The control bar, made on first need (the pointer entering a playing pane): what it is to show is
    // kept until then and given to it when it is made.
    VideoPlayCtrl* GetCtrl() const;
    // Marks the pane's frame for the style sheet; a drawn frame takes the new edge at once.
    void SetBorder(Border border);
    Border GetBorder() const { return m_eBorder; }
    // The marks over the picture, made with the first mark or the pointer's first entry.
    VideoPlayStatus* GetStatusOverlay() const;
    // The progress slider of recordings, made when first shown.
    CVySlider* GetSlider() const;
    VideoPlayPreview* GetPreview() const { return m_pPreview; }
    QTimer* GetProgressTimer() const { return m_pProgressTimer; }
    QTimer* GetDelayedActionTimer() const { return m_pDelayTimer; }
    // Workers started and not yet ended (the newest is the running one, if any).
    int WorkerCount() const { return static_cast<int>(m_oWorkers.size()); }
    bool HasRunningWorker() const { return m_pWorker != nullptr; }
    // Whether an instant playback's search is still under way.
    bool IsInstantSearching() const { return m_pInstantSearch != nullptr; }
    // A search for this pane runs (its owner's or its own): a busy pointer over the picture.
    void ShowSearching(bool searching);
    // The flag a worker shares with the pane: the next pass also reads the picture size.
    std::shared_ptr<std::atomic<bool>> ResolutionWantedFlag() const { return m_pResolutionWanted; }

    // Zones of the PTZ by mouse (pure): the press zone of a point in a pane of `size`, the cursor
    // zone with the status overlay's size and the control bar's height cut out, the command a
    // zone sends and its cursor image.
    static int PressZone(const QPoint& point, const QSize& size);
    static int CursorZone(const QPoint& point, const QSize& size, const QSize& overlay, int barHeight);
    static int ZoneCommand(int zone);
    static QString ZoneCursorImage(int zone);
    static bool IsZoomableCamera(int deviceType);
    // The preview zoom rectangle in percent of the pane for a drawing from s to e in a pane of
    // w x h (fit to the pane's ratio, shifted inside, clamped); false when nothing is to be sent.
    static bool FitPreviewRect(const QPoint& s, const QPoint& e, int w, int h, tagVyRect& percent);

Q_SIGNALS:
    void double_click_pane(int index);
    void click_pane(int index);
    void show_ptz(int index);
    void mouse_move_in_pane();
    void full_screen();
    void sys_config();
    void close_all();
    void close_all_inthread();
    void setDownloadBeginTime(int index, int begin);
    void resetDownloadStatus(int index);
    void close_wnd(int index);
    void play_group(VY_INT groupId, VY_INT count);
    void swap_wnd(int from, int to);
    void view_CameraInfo(int index);
    void set3DOffSig(VY_INT index);
    void setMotionDetectMacro();
    void record_download(VY_ULONGLONG camera);
    void size_changed(int index);
    void refresh_record_bean(int index, int time, CRecordBean* record);
    void SetMuteSilence(bool silent);

public Q_SLOTS:
    void OnCloseAll();
    void OnClickClose();
    void onClickSnap();
    void onClickRec();
    void onClickAlarm();
    void onClickPtz();
    // Instant playback: searches the last kInstantSpan seconds off the window's thread and plays
    // what it found once the answer comes, if the pane still shows that camera live.
    void OnClickPlayback();
    void onClickZoom();
    void onClickStopRec();
    void onClickStopZoom();
    void onClickCut();
    void onClickStopCut();
    void onScale();
    void OnStretch();
    void OnMaximize();
    void OnRec();
    void OnZoom();
    void OnCut();
    void OnDownload();
    void OnSetSilence(bool silent);
    void OnSetVolume(int volume);
    void ResizeCtrlStatus();
    void OnIntercom();
    void OnViewCameraInfo();
    void OnClickAutoStream();
    void OnClickMainStream();
    void OnClickSubStream();
    void OnClickThirdStream();
    void OnClickIva();
    void ptzOpenedSlot();
    void ptzClosedSlot();
    void do3DAction();
    void do3DZoom(QPoint startPos, QPoint stopPos);
    void resetErrorMsg();
    void mouseMoveSlot(QPoint pos);
    void onSmartPtzOn();
    void onSmartPtzOff();
    void OnProcessQueryTimeout();
    void OnPlayLocalVideo();
    void OnSetPlayPos(int pos);
    void OnPlayClicked();
    void OnPauseClicked();
    void OnStopClicked();
    void OnSetFilePlaySpeed(int code);
    // The texts of a stream-information pass, by value from the worker (queued).
    void OnShowUpdateCamInfo(const QString& bitRate, const QString& resolution);
    void mousePressSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void OnTaskComplete(int result, TaskThread* thread) override;

private Q_SLOTS:
    // A worker's loop ended: the pane deletes it.
    void OnWorkerFinished();
    // The instant playback's search has answered.
    void OnInstantSearchFinished();

private:
    // The context menu's actions, made with the first menu.
    void CreateActions();
    // Makes the control bar, connects it and gives it the pane's state.
    void MakeCtrl();
    // The bar's buttons the pane shows or hides.
    enum BarButton {
        kBarZoom,
        kBarStopZoom,
        kBarCut,
        kBarStopCut,
        kBarPtz,
        kBarSnap,
        kBarRec,
        kBarStopRec,
        kBarPlayBack,
        kBarAudio,
        kBarStopAudio,
        kBarSpeed,
        kBarPlay,
        kBarPause,
        kBarStop,
        kBarButtonCount
    };
    QPushButton* BarButtonWidget(BarButton button) const;
    void ShowBarButton(BarButton button, bool shown);
    // Sets one mark of the status overlay.
    void SetStatusMark(int (VideoPlayStatus::*mark)(bool), bool on);
    // The volume pop-up's state: the pop-up's own while it exists.
    void ApplyBarVolume();
    int BarVolume() const;
    QMenu* BuildContextMenu(bool sysConfigRight, std::unique_ptr<QMenu>& streamMenu);

    void SetIdle(bool idle);
    // Volume pop-up back to 100 and muted, its signals blocked: the pane's own reset sends nothing.
    void ResetVolumeQuietly();
    // The caption elided in the middle to the pane width minus 10 pixels.
    QString ElidedCaption(const QString& text) const;
    void PostMessage(int kind, const QString& text, const std::string& path = std::string());
    void PostError(int code);
    void UpdateRegistry(int state, int previousState, int playing);
    void UpdateProgressVisibility(int state);
    void UpdatePlayButtons(int state);
    // The instant playback button and menu entry are off, and the picture shows a busy pointer,
    // while its search runs.
    void ShowInstantSearching(bool searching);

    // Stream-information worker: started on entering a playing pane when none runs; told to stop
    // on leaving (it ends after its current pass; the pane deletes it then).
    void StartInfoWorker();
    void StopInfoWorker();

    // Mouse helpers.
    void StartPaneDrag();
    void SendPtzByZone(const QPoint& point);
    // Stops the camera unless a patrol runs; true when the stop was sent.
    bool StopPtzUnlessPatrol();
    // The cursor of a move without the PTZ branch (open hand or arrow).
    void SetPlainCursor();
    void SetZoneCursor(const QPoint& point, const QSize& size);
    bool ResizeRuleAllows() const;
    void RunEnterSteps();

    // Zoom helpers.
    void StartDrawing();
    void StoreClientRect();
    tagVyRect GetClientRect() const;
    bool IsClientRectUnchanged() const;
    bool IsWholePicture() const;
    void ZoomIntoPreview(const QPoint& start, const QPoint& end);

    static qint64 NowMsec();
    static qint64 NowSec();

    // Fields, in the order of the pane's description.
    int m_nMotionAreaStatus = 0;
    VideoPlayWidget* m_pVideoWidget = nullptr;
    Border m_eBorder = Border::None;
    // What the bar shows before it is made: per button -1 as the form has it, 0 hidden, 1 shown; the
    // volume pop-up's slider, box and slider state; the speed code (-1 none yet); the stream text.
    std::array<signed char, kBarButtonCount> m_oBarShown;
    int m_nBarVolume = 100;
    bool m_bBarMuteChecked = true;
    bool m_bBarSliderEnabled = true;
    int m_nBarSpeed = -1;
    bool m_bBarCamInfo = false;
    int m_nPtzCap = 0;
    CPlayStatusBean m_oStatus;
    int m_nSequenceRunning = 0;
    std::unique_ptr<Ui::VideoPlay> m_ui;
    // The running worker (null when none) and every worker started that has not ended yet.
    CUPCamInfoThread* m_pWorker = nullptr;
    std::vector<CUPCamInfoThread*> m_oWorkers;
    // The instant playback's search while it runs; the pane waits for it before it goes.
    RecorderSearchThread* m_pInstantSearch = nullptr;
    int m_nIndex = 0;
    int m_nScreen = -1;
    int m_nPlaySpeed = kSpeedNormal;
    unsigned long long m_ullLiveCamera = static_cast<unsigned long long>(-1);
    unsigned long long m_ullPlaybackCamera = static_cast<unsigned long long>(-1);
    std::list<CRecordBean> m_oRecordList;
    std::unique_ptr<QDropEvent> m_pDropCopy;
    bool m_bPaused = false;
    bool m_bRecording = false;
    bool m_bIdle = true;
    bool m_bMaximized = false;
    bool m_bFullScreen = false;
    bool m_bScale = false;
    bool m_bLive = false;
    bool m_bClipping = false;
    bool m_bSilent = true;
    bool m_bTalking = false;
    bool m_bIvaOn = false;
    bool m_bDragArmed = false;
    // Capability flags.
    bool m_bCapDigitalZoom = false;
    bool m_bCapSnapshot = false;
    bool m_bCapRecord = false;
    bool m_bCapClip = false;
    bool m_bCapTalk = false;
    bool m_bRestricted = false;
    bool m_bCapAlarm = false;
    bool m_bCapSound = false;
    bool m_bCapInstant = false;
    VideoPlayCtrl* m_pCtrl = nullptr;
    VideoPlayStatus* m_pStatus = nullptr;
    CVySlider* m_pSlider = nullptr;
    // Actions.
    QAction* m_pActStretch = nullptr;
    QAction* m_pActScale = nullptr;
    QAction* m_pActDisplayRatio = nullptr;
    QAction* m_pActMaximize = nullptr;
    QAction* m_pActFullScreen = nullptr;
    QAction* m_pActSnapshot = nullptr;
    QAction* m_pActRecord = nullptr;
    QAction* m_pActAlarm = nullptr;
    QAction* m_pActPtz = nullptr;
    QAction* m_pActDigitalZoom = nullptr;
    QAction* m_pActInstant = nullptr;
    QAction* m_pActSysConfig = nullptr;
    QAction* m_pActClose = nullptr;
    QAction* m_pActCloseAll = nullptr;
    QAction* m_pActStartClip = nullptr;
    QAction* m_pActStopClip = nullptr;
    QAction* m_pActDownload = nullptr;
    QAction* m_pActTalk = nullptr;
    QAction* m_pActCameraInfo = nullptr;
    QAction* m_pActPlayLocal = nullptr;
    QAction* m_pActStreamType = nullptr;
    QAction* m_pActAutoStream = nullptr;
    QAction* m_pActMainStream = nullptr;
    QAction* m_pActSubStream = nullptr;
    QAction* m_pActThirdStream = nullptr;
    QActionGroup* m_pRatioGroup = nullptr;
    QActionGroup* m_pStreamGroup = nullptr;
    std::unique_ptr<QMenu> m_pRatioMenu;
    bool m_bPtzOpened = false;
    QPoint m_oPressPoint;
    QPoint m_oEndPoint;
    bool m_bDoubleClicked = false;
    QString m_strErrorText;
    QString m_strCaption;
    int m_n3DPositioning = 0;
    int m_nDigitalZoom = 0;
    // When the frame widget was last resized (NowMsec); -1 before the first resize.
    qint64 m_llResizeTime = -1;
    tagVyRect m_oRefRect{0, 0, 0, 0};
    bool m_bZoomDrag = false;
    bool m_bSmartPtz = false;
    // The camera was stopped on a move outside the pane with the left button held; reset when the
    // pointer is back inside or by the next press, so the stop goes once per excursion.
    bool m_bOutsideStopSent = false;
    int m_nDeviceId = -1;
    QTimer* m_pProgressTimer = nullptr;
    // Single shot of kDelayedActionMs to do3DAction.
    QTimer* m_pDelayTimer = nullptr;
    bool m_bPlaybackMode = false;
    CRecordBean m_oRecord;
    // Shared with the workers by value: set on entry, cleared by the pass that read the size.
    std::shared_ptr<std::atomic<bool>> m_pResolutionWanted;
    QString m_strResolution;
    QString m_strBitRate;
    VideoPlayPreview* m_pPreview = nullptr;
    tagVyRect m_oZoomRect{0, 0, 100, 100};
    int m_nClipBeginTime = -1;
    int m_nSpeakerVolume = 0;
    int m_nLastPlayState = kStateIdle;
    QLabel* m_pNoVideoLabel = nullptr;
};
