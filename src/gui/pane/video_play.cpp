/*
 * Shows one video in a pane, live or playback, bound to the play handle of its video widget, and
 * keeps the pane's look in step with what the service reports for that handle. RefreshPlayStatus
 * is the central pass: it reads the status into m_oStatus, then maps the play state onto the
 * visible child, bar buttons, status marks, progress slider and playing registry. The control bar,
 * progress slider and status overlay are made only when first needed. Until then their wanted
 * state is kept in members such as m_oBarShown, m_nBarVolume and m_nBarSpeed, and MakeCtrl replays
 * it. Playing starts on task threads whose results come back in OnTaskComplete. Stream-information
 * workers run on their own threads and stay in m_oWorkers until their loops end.
 */
#include "gui/pane/video_play.h"

#include "gui/pane/recorder_search_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/playing_registry.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/pane/play_rec_stream_thread.h"
#include "gui/pane/play_stream_thread.h"
#include "gui/pane/recorder_search_thread.h"
#include "gui/pane/up_cam_info_thread.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_status.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/video_volume.h"
#include "gui/pane/vy_slider.h"
#include "gui/pane/video_play_preview.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "ui_video_play.h"
#include "ui_video_play_ctrl.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Device states PlayCamera accepts as playable; a device in any other state is answered with
// kErrOffline.
constexpr int kDeviceOnline = 0;
constexpr int kDeviceOnlineToo = 2014;
constexpr int kCaptionMargin = 10;
// All bits set. Used as the "no camera" id: a sequence pane with it stays idle, SetIndex falls
// back to the window tool tip, and the destructor passes it when unregistering the handle.
constexpr unsigned long long kNoCamera = static_cast<unsigned long long>(-1);

// A function-local static, so it exists at first use and is shared by every pane. While it is
// empty, NowSec falls back to the wall clock.
VideoPlay::SecClock& SecClockSlot()
{
    static VideoPlay::SecClock clock;
    return clock;
}

// The states UpdateRegistry treats as a live camera playing in this pane.
bool IsLiveLike(int state)
{
    return state == VideoPlay::kStateLive || state == VideoPlay::kStateSequence || state == VideoPlay::kStateLive8;
}

// The device id is the low 32 bits of the camera id: 0x0000000500000007 gives 7. kNoCamera gives
// -1, which RefreshPlayStatus uses to skip the PTZ capability query.
int LowDevice(unsigned long long camera)
{
    return static_cast<int>(static_cast<unsigned int>(camera & 0xFFFFFFFFULL));
}

// Shows a child of the pane. One that is not hidden shows with the pane already: showing it again while
// the pane is still being built, hidden, would only polish it early.
void ShowChild(QWidget* child)
{
    if (child->isHidden()) {
        child->show();
    }
}

// Goes through ShowChild, so a child that is already visible is not shown again.
void SetChildVisible(QWidget* child, bool visible)
{
    if (visible) {
        ShowChild(child);
    } else {
        child->hide();
    }
}

// Saturating narrowing: 3,000,000,000 becomes 2147483647 instead of wrapping to a negative number.
int ToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Replaces the clock for all panes at once. An empty function brings back the wall clock.
void VideoPlay::SetSecClock(SecClock clock)
{
    SecClockSlot() = std::move(clock);
}

qint64 VideoPlay::NowSec()
{
    const SecClock& clock = SecClockSlot();
    return clock ? clock() : QDateTime::currentSecsSinceEpoch();
}

// Bar wishes, volume and speed set here are only stored, because no bar exists yet. MakeCtrl
// applies them later.
VideoPlay::VideoPlay(bool live, int index, int screen, QWidget* parent)
    : WaitTaskWidget(parent, true),
      m_ui(std::make_unique<Ui::VideoPlay>()),
      m_nIndex(index),
      m_bLive(live),
      m_pResolutionWanted(std::make_shared<std::atomic<bool>>(true))
{
    m_ui->setupUi(this);
    m_pVideoWidget = m_ui->oVideoPlay;
    m_nScreen = screen;
    m_nLastPlayState = kStateIdle;
    setAcceptDrops(live);

    // -1 means no wish has been recorded for that button, so MakeCtrl leaves it as the form made
    // it.
    m_oBarShown.fill(-1);
    m_pPreview = new VideoPlayPreview(this);
    m_pPreview->hide();

    connect(m_pVideoWidget, &VideoPlayWidget::setMotionDetectMacro, this, &VideoPlay::setMotionDetectMacro);
    connect(m_pVideoWidget, &VideoPlayWidget::do3DZoomSignal, this, &VideoPlay::do3DZoom);
    connect(m_pVideoWidget, &VideoPlayWidget::mousePressSig, this, &VideoPlay::mousePressSlot);

    m_pVideoWidget->SetCaption(QString());
    m_pNoVideoLabel = new QLabel(this);
    m_pNoVideoLabel->setObjectName(QStringLiteral("NoVideo"));
    auto* noVideoLayout = new QHBoxLayout(m_ui->oNoVideo);
    noVideoLayout->setContentsMargins(0, 0, 0, 0);
    noVideoLayout->addWidget(m_pNoVideoLabel, 0, Qt::AlignHCenter | Qt::AlignVCenter);

    // Starting bar wishes: zoom shown, stop-zoom and PTZ hidden. Live panes also hide both cut
    // buttons.
    ShowBarButton(kBarZoom, true);
    ShowBarButton(kBarStopZoom, false);
    if (m_bLive) {
        ShowBarButton(kBarCut, false);
        ShowBarButton(kBarStopCut, false);
    }
    ShowBarButton(kBarPtz, false);
    ResetVolumeQuietly();

    ResetToolTip();
    m_bPtzOpened = false;
    setMinimumSize(20, 20);
    m_pVideoWidget->setMinimumSize(20, 20);
    // These calls put the pane in its idle look before any status is read. SetIdle(true) shows the
    // no-video child.
    SetRecording(false);
    UpdateClip(false, true);
    SetSilentState(true);
    SetIdle(true);
    // Lets this pane's eventFilter receive the events of both children. Mouse tracking gives move
    // events on the no-video child even with no button pressed.
    m_pVideoWidget->installEventFilter(this);
    m_ui->oNoVideo->installEventFilter(this);
    m_ui->oNoVideo->setMouseTracking(true);

    // Polls the play time to move the progress slider. Only UpdateProgressVisibility starts and
    // stops it.
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setObjectName(QStringLiteral("progressTimer"));
    connect(m_pProgressTimer, &QTimer::timeout, this, &VideoPlay::OnProcessQueryTimeout);
    // Single shot: each start restarts the countdown, so do3DAction runs kDelayedActionMs after
    // the last start.
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setObjectName(QStringLiteral("delayedActionTimer"));
    m_pDelayTimer->setSingleShot(true);
    m_pDelayTimer->setInterval(kDelayedActionMs);
    connect(m_pDelayTimer, &QTimer::timeout, this, &VideoPlay::do3DAction);

    // Reads the handle's status once, so a pane built over a handle the service already plays
    // shows it.
    RefreshPlayStatus();

    m_pResolutionWanted->store(true);
    m_nClipBeginTime = -1;
    m_nSequenceRunning = 0;
    CServiceManager::GetInstance()->AvVoiceGetSpeakerVolume(&m_nSpeakerVolume);
}

VideoPlay::~VideoPlay()
{
    // A search still asking its recorder is waited for: it ends with the recorder's answer or time-out,
    // and nothing of it is used.
    TaskThread::WaitAndDelete(m_pInstantSearch, this);
    m_pInstantSearch = nullptr;
    // Every worker still running is told to stop first, so their last passes end together.
    for (CUPCamInfoThread* worker : m_oWorkers) {
        worker->Stop();
    }
    // One deadline is shared by every Join, so the whole destructor waits at most
    // kWorkerStopWaitMs, not that much per worker.
    QDeadlineTimer deadline(kWorkerStopWaitMs);
    for (CUPCamInfoThread* worker : m_oWorkers) {
        if (worker->Join(deadline)) {
            delete worker;
        } else {
            // It holds no pointer into the pane: letting it end on its own is safe.
            VYM_WARN("stream information worker of pane %d did not stop within %d ms", m_nIndex, kWorkerStopWaitMs);
            worker->disconnect(this);
            worker->freeThread();
        }
    }
    m_oWorkers.clear();
    m_pWorker = nullptr;
    m_pProgressTimer->stop();
    m_pDelayTimer->stop();
    // A pane that goes while registered must not leave its camera marked as playing.
    if (m_bLive) {
        RemovePlayingWnd(kNoCamera, GetPlayWnd());
    }
}

void VideoPlay::SetBorder(Border border)
{
    // Skips the restyle below when nothing changed.
    if (border == m_eBorder) {
        return;
    }
    m_eBorder = border;
    QFrame* frame = m_ui->VideoFrame;
    // The Border value indexes this table, so it must lie in 0..2.
    static const char* const kNames[] = {"", "normal", "selected"};
    frame->setProperty("paneBorder", QString::fromLatin1(kNames[static_cast<int>(border)]));
    // The rules are matched when a widget is polished: one not yet polished matches when it is shown.
    if (frame->testAttribute(Qt::WA_WState_Polished)) {
        // Style sheets do not re-read a changed dynamic property on their own. Unpolishing and
        // polishing makes rules on paneBorder apply again.
        frame->style()->unpolish(frame);
        frame->style()->polish(frame);
        frame->update();
    }
}

void* VideoPlay::GetPlayWnd() const
{
    return m_pVideoWidget->Handle();
}

QWidget* VideoPlay::GetNoVideoWidget() const
{
    return m_ui->oNoVideo;
}

void VideoPlay::PostMessage(int kind, const QString& text, const std::string& path)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, path, -1));
}

void VideoPlay::PostError(int code)
{
    PostMessage(0, TxtErrCode::GetInstance()->GetText(code));
}

// Checks that the device exists and is online, then queues the play and returns kOk at once. The
// play's own result arrives later in OnTaskComplete. A lookup error or kErrOffline returns before
// anything starts.
int VideoPlay::PlayCamera(unsigned long long camera, int stream, bool showError)
{
    CServiceManager* service = CServiceManager::GetInstance();
    // With motion areas on, the service gets the current picture rectangle before the stream
    // starts.
    if (m_nMotionAreaStatus != 0) {
        service->AvSetPlayAreaRect(GetPlayWnd(), m_pVideoWidget->contentsRect());
    }
    CDeviceBean device;
    const int result = service->DevGetElement(LowDevice(camera), device);
    if (result != kOk) {
        return result;
    }
    if (device.m_nState != kDeviceOnline && device.m_nState != kDeviceOnlineToo) {
        return kErrOffline;
    }
    // A running sequence is ended through close_all before this camera takes the pane.
    if (m_nSequenceRunning == 1) {
        Q_EMIT close_all();
    }
    StartLiveTask(new PlayStreamThread(camera, GetPlayWnd(), stream, showError));
    return kOk;
}

// In record or instant state this seeks within the current playback. If the service answers
// kErrNotFound, it stops the play. In any other state it starts a new playback task from
// m_oRecordList, and kOk then only means the task was queued.
int VideoPlay::PlayRecord(unsigned long long camera, int time)
{
    // -1 is a failed status read; m_bPaused then keeps its earlier value.
    const int state = GetPlayState();
    if (state != -1) {
        m_bPaused = m_oStatus.m_nPause != 0;
    }
    // PausePlay(true) acts only on a paused pane, so a seek or a new playback starts unpaused.
    if (m_bPaused) {
        PausePlay(true);
    }
    int result = kOk;
    if (state == kStateRecord || state == kStateInstant) {
        CServiceManager* service = CServiceManager::GetInstance();
        result = service->AvSetPlayTime(GetPlayWnd(), time);
        if (result == kErrNotFound) {
            service->AvStopPlay(GetPlayWnd());
        }
        RefreshPlayStatus();
    } else {
        StartLiveTask(new PlayRecStreamThread(camera, GetPlayWnd(), time, m_oRecordList));
    }
    m_ullPlaybackCamera = camera;
    return result;
}

// Live tasks post their error only if they were started with showError. Playback tasks post a
// notice when nothing was recorded after the time, otherwise the error. Playback then re-reads the
// status so the pane matches the outcome.
void VideoPlay::OnTaskComplete(int result, TaskThread* thread)
{
    if (auto* live = qobject_cast<PlayStreamThread*>(thread)) {
        if (live->ShowError() && result != kOk) {
            PostError(result);
        }
        return;
    }
    if (qobject_cast<PlayRecStreamThread*>(thread) != nullptr) {
        if (result == PlayRecStreamThread::kErrNothingThere) {
            PostMessage(1, tr("No recording after the time."));
        } else if (result != kOk) {
            PostError(result);
        }
        // For a live pane GetCameraId is the live camera; for a playback pane it is
        // m_ullPlaybackCamera itself.
        m_ullPlaybackCamera = GetCameraId();
        RefreshPlayStatus();
    }
}

// Reads into a local first, so a failed read leaves m_oStatus as it was and returns -1.
int VideoPlay::GetPlayState()
{
    CPlayStatusBean status;
    if (CServiceManager::GetInstance()->AvPlayGetStatus(GetPlayWnd(), status) != kOk) {
        return -1;
    }
    m_oStatus = status;
    return m_oStatus.m_nPlayStatus;
}

// After a failed read the caller gets the last stored status.
void VideoPlay::GetPlayStatusBean(CPlayStatusBean* status)
{
    GetPlayState();
    if (status != nullptr) {
        *status = m_oStatus;
    }
}

// Order matters here. The camera and device ids come first, because the state switch and the
// registry use them. The per-state look is next, then the marks, modes and capabilities common to
// all states. The previous status is kept so UpdateRegistry can tell a live-to-live change.
void VideoPlay::RefreshPlayStatus()
{
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    const CPlayStatusBean previous = m_oStatus;
    service->AvPlayGetStatus(handle, m_oStatus);

    m_ullLiveCamera = m_oStatus.m_ullCameraId;
    m_nDeviceId = LowDevice(m_ullLiveCamera);
    m_nLastPlayState = m_oStatus.m_nPlayStatus;
    // The capability read here survives only in the live state, a playing sequence, and states
    // outside the switch; every other case below zeroes it.
    if (m_nDeviceId != -1) {
        m_nPtzCap = service->DevGetPtzCap(m_nDeviceId);
    }

    const int state = m_oStatus.m_nPlayStatus;
    switch (state) {
        case kStateIdle: {
            m_bScale = false;
            m_bPaused = false;
            m_nPlaySpeed = kSpeedNormal;
            ResetVolumeQuietly();
            ResetToolTip();
            if (m_bLive) {
                // A failed play leaves the pane idle: its error stays until the next play or a reset.
                resetErrorMsg();
            } else {
                CCameraBean camera;
                service->GroupGetCamera(m_ullPlaybackCamera, camera);
                SetPaneText(QString::fromStdString(camera.m_strName));
                UpdateClip(false, true);
            }
            SetIdle(true);
            m_nPtzCap = 0;
            m_oRecord.m_llCameraId = -1;
            Q_EMIT refresh_record_bean(m_nIndex, -1, &m_oRecord);
            break;
        }
        case kStateRequested:
            SetCameraToolTip(m_ullLiveCamera);
            SetIdle(false);
            m_nPtzCap = 0;
            break;
        case kStateLive:
            m_strErrorText.clear();
            SetCameraToolTip(m_ullLiveCamera);
            SetIdle(false);
            m_pVideoWidget->SetCaption(QString());
            break;
        case kStateRecord:
        case kStateInstant:
            m_strErrorText.clear();
            SetCameraToolTip(m_ullPlaybackCamera);
            SetIdle(false);
            m_nPtzCap = 0;
            m_oRecord.m_llCameraId = static_cast<long long>(m_oStatus.m_ullCameraId);
            Q_EMIT refresh_record_bean(m_nIndex, -1, &m_oRecord);
            break;
        case kStateFile: {
            m_strErrorText.clear();
            SetIdle(false);
            SetPlaybackMode(true);
            // Stays 1 if the service leaves it unset. The record spans 0..length, and the progress
            // slider maps onto that span.
            int length = 1;
            service->AvGetFileTime(handle, &length);
            CRecordBean record;
            record.m_nBeginTime = 0;
            record.m_nEndTime = length;
            SetRecordBean(record);
            // The current speed goes in as the default, so a service that leaves it unset keeps
            // the pane's speed.
            unsigned int speed = static_cast<unsigned int>(m_nPlaySpeed);
            service->AvGetSpeedPlay(handle, &speed);
            m_nPlaySpeed = static_cast<int>(speed);
            m_nBarSpeed = m_nPlaySpeed;
            if (m_pCtrl != nullptr) {
                m_pCtrl->SetSpeed(m_nPlaySpeed);
            }
            m_nPtzCap = 0;
            break;
        }
        case kStateSequence:
            SetCameraToolTip(m_ullLiveCamera);
            // A sequence with no current camera looks idle. One between cameras keeps its video
            // child but drops its per-stream state.
            SetIdle(m_ullLiveCamera == kNoCamera);
            if (m_oStatus.m_nPlaying != 0) {
                m_strErrorText.clear();
                m_pVideoWidget->SetCaption(QString());
            } else {
                m_bScale = false;
                m_bPaused = false;
                m_nPtzCap = 0;
                ResetVolumeQuietly();
                ResetToolTip();
                update();
            }
            break;
        default:
            break;
    }

    m_bPaused = m_oStatus.m_nPause != 0;
    // A sequence never touches the pause mark, here or in UpdatePauseState.
    if (state != kStateSequence) {
        SetStatusMark(&VideoPlayStatus::SetPauseMark, m_bPaused);
    }
    // Display mode 1 is the scaled mode. The idle case above already cleared m_bScale.
    if (state != kStateIdle) {
        int mode = 0;
        m_pVideoWidget->GetDisplayMode(mode);
        m_bScale = mode == 1;
    }
    SetRecording(m_oStatus.m_nRecording != 0);
    // The record's second field is the play type, not the zoom: the zoom is the service's own answer.
    int digital = 0;
    // m_bIdle is set by the switch above, so an idle pane skips the query and its zoom state goes
    // off.
    if (!m_bIdle) {
        service->AvGetDigitalStatus(handle, digital);
    }
    SetDigitalZoomState(digital != 0);
    SetSilentState(m_oStatus.m_nSoundOn == 0);

    setCursor(Qt::ArrowCursor);
    StoreClientRect();
    if (!m_bIdle) {
        int mode = 0;
        service->AvGetOpticsStatus(handle, mode);
        m_n3DPositioning = mode;
        m_pVideoWidget->Set3DZoom(mode);
    }
    unsigned int flags = 0;
    service->AvPlayGetCapability(handle, &flags);
    ApplyCapability(flags);

    UpdateProgressVisibility(state);
    ShowBarButton(kBarSpeed, state == kStateFile);
    UpdatePlayButtons(state);
    // Only live panes that are not restricted register which camera plays in which handle.
    if (m_bLive && !m_bRestricted) {
        UpdateRegistry(state, previous.m_nPlayStatus, m_oStatus.m_nPlaying);
    }
}

// The hide path never makes the slider; it only hides one that exists. A running timer is not
// restarted, because a restart would delay its next tick.
void VideoPlay::UpdateProgressVisibility(int state)
{
    if (m_bPlaybackMode && (state == kStateRecord || state == kStateInstant || state == kStateFile)) {
        GetSlider()->show();
        if (!m_pProgressTimer->isActive()) {
            m_pProgressTimer->start(kProgressMs);
        }
    } else {
        if (m_pSlider != nullptr) {
            m_pSlider->hide();
            m_pSlider->setValue(0);
        }
        m_pProgressTimer->stop();
    }
}

// Play and pause always show opposite states. Only live panes in instant or file playback get
// play, pause and stop.
void VideoPlay::UpdatePlayButtons(int state)
{
    if (m_bLive && (state == kStateInstant || state == kStateFile)) {
        ShowBarButton(kBarPlay, m_bPaused);
        ShowBarButton(kBarPause, !m_bPaused);
        ShowBarButton(kBarStop, true);
        SetStatusMark(&VideoPlayStatus::SetInstantMark, state == kStateInstant);
    } else {
        ShowBarButton(kBarPlay, false);
        ShowBarButton(kBarPause, false);
        ShowBarButton(kBarStop, false);
        SetStatusMark(&VideoPlayStatus::SetInstantMark, false);
    }
}

// Non-live states remove this handle's entry. A change between live-like states removes the entry
// before adding it again. Live to a stopped sequence removes it and adds nothing, and idle to a
// stopped sequence does neither.
void VideoPlay::UpdateRegistry(int state, int previousState, int playing)
{
    void* handle = GetPlayWnd();
    switch (state) {
        case kStateIdle:
        case kStateRequested:
        case kStateRecord:
        case kStateInstant:
        case kStateFile:
            RemovePlayingWnd(m_ullLiveCamera, handle);
            break;
        case kStateLive:
        case kStateSequence:
        case kStateLive8:
            if (IsLiveLike(previousState)) {
                RemovePlayingWnd(m_ullLiveCamera, handle);
            }
            if (state == kStateSequence && playing == 0) {
                break;
            }
            UpdatePlayingWnd(m_ullLiveCamera, handle);
            break;
        default:
            break;
    }
}

// Rendering follows the playing flag of a fresh read. The full refresh follows it.
void VideoPlay::UpdateRenderTimer(int unused)
{
    Q_UNUSED(unused);
    CPlayStatusBean status;
    CServiceManager::GetInstance()->AvPlayGetStatus(GetPlayWnd(), status);
    if (status.m_nPlaying != 0) {
        m_pVideoWidget->StartRender();
    } else {
        m_pVideoWidget->StopRender();
    }
    RefreshPlayStatus();
}

void VideoPlay::UpdatePauseState()
{
    const int state = GetPlayState();
    m_bPaused = m_oStatus.m_nPause != 0;
    if (state != kStateSequence) {
        SetStatusMark(&VideoPlayStatus::SetPauseMark, m_bPaused);
    }
}

// resume true asks to resume and acts only when paused; false asks to pause and acts only when not
// paused. Both directions use the same AvPausePlay call, and the service's answer then sets
// m_bPaused.
void VideoPlay::PausePlay(bool resume)
{
    VYM_LOG(LOG_LEVEL_ERROR, "PausePlay Start(pause:%d devid:%d) ", resume ? 1 : 0, m_nDeviceId);
    if (resume != m_bPaused) {
        return;
    }
    CServiceManager::GetInstance()->AvPausePlay(GetPlayWnd());
    GetPlayState();
    m_bPaused = m_oStatus.m_nPause != 0;
    SetStatusMark(&VideoPlayStatus::SetPauseMark, m_bPaused);
}

// storeOnly just records the code. Otherwise a failed service call changes nothing. On success the
// bar is synced, and sound is reopened only at normal speed and closed at any other, and only when
// the pane is not silent.
void VideoPlay::SetPlaySpeed(int code, bool storeOnly)
{
    if (storeOnly) {
        m_nPlaySpeed = code;
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    const int result = service->AvSpeedPlay(GetPlayWnd(), static_cast<unsigned int>(code));
    if (result != kOk) {
        VYM_DEBUG("AvSpeedPlay failed %d", code);
        return;
    }
    m_nPlaySpeed = code;
    m_nBarSpeed = code;
    if (m_pCtrl != nullptr) {
        m_pCtrl->SetSpeed(code);
    }
    if (!m_bSilent) {
        if (code == kSpeedNormal) {
            service->AvSoundOpen(GetPlayWnd(), 1);
        } else {
            service->AvSoundClose(1);
        }
    }
}

void VideoPlay::OnSetFilePlaySpeed(int code)
{
    SetPlaySpeed(code, false);
}

// Uses the state stored at the last refresh, not a fresh read.
void VideoPlay::OnProcessQueryTimeout()
{
    const int state = m_oStatus.m_nPlayStatus;
    if (!m_bPlaybackMode || (state != kStateRecord && state != kStateInstant && state != kStateFile)) {
        return;
    }
    int time = -1;
    if (CServiceManager::GetInstance()->AvGetPlayTime(GetPlayWnd(), &time) != kOk) {
        GetSlider()->setValue(0);
        return;
    }
    const qint64 begin = m_oRecord.m_nBeginTime;
    const qint64 end = m_oRecord.m_nEndTime;
    // A time outside the record is passed out with the signal, so a receiver can supply the record
    // that covers it; the slider does not move.
    if (time < begin || time > end) {
        Q_EMIT refresh_record_bean(m_nIndex, time, &m_oRecord);
        return;
    }
    if (end == begin) {
        return;
    }
    // 64-bit: a span of weeks times 1000 does not fit an int.
    const qint64 done = (time - begin + 1) * kSliderRange;
    GetSlider()->setValue(
        ToInt(static_cast<qint64>(std::ceil(static_cast<double>(done) / static_cast<double>(end - begin)))));
    // A live instant playback pauses itself once it is within kInstantStopBefore seconds of the
    // record's end.
    if (m_bLive && state == kStateInstant && !m_bPaused && time >= end - kInstantStopBefore) {
        PausePlay(false);
        RefreshPlayStatus();
    }
}

// The inverse of the progress mapping, with truncating division: a slider at half its range seeks
// to the midpoint of begin..end. Record and instant states seek by play time, the file state by
// file time.
void VideoPlay::OnSetPlayPos(int pos)
{
    if (!m_bPlaybackMode) {
        return;
    }
    const qint64 begin = m_oRecord.m_nBeginTime;
    const qint64 end = m_oRecord.m_nEndTime;
    const int target = ToInt(begin + static_cast<qint64>(pos) * (end - begin) / kSliderRange);
    const int state = m_oStatus.m_nPlayStatus;
    CServiceManager* service = CServiceManager::GetInstance();
    if (state == kStateRecord || state == kStateInstant) {
        service->AvSetPlayTime(GetPlayWnd(), target);
    } else if (state == kStateFile) {
        service->AvSetFilePlayTime(GetPlayWnd(), target);
    }
    RefreshPlayStatus();
}

void VideoPlay::OnPlayClicked()
{
    PausePlay(true);
    RefreshPlayStatus();
}

void VideoPlay::OnPauseClicked()
{
    PausePlay(false);
    RefreshPlayStatus();
}

// Leaves instant or file playback by closing, then replays the same camera live with the automatic
// stream and no error pop-up.
void VideoPlay::OnStopClicked()
{
    const unsigned long long camera = m_ullLiveCamera;
    CloseVideo();
    PlayCamera(camera, kStreamAuto, false);
}

// Going idle ends talk, or else closes sound. It clears the record and zoom states and hides the
// bar and overlay, then picks a child. A live pane with an error keeps the video child so its
// error caption shows. A live pane without an error, or a playback pane without a caption, shows
// the no-video child. A playback pane with a caption shows that caption on the video child.
void VideoPlay::SetIdle(bool idle)
{
    m_bIdle = idle;
    if (!idle) {
        ShowChild(m_pVideoWidget);
        m_ui->oNoVideo->hide();
    } else {
        if (m_bTalking) {
            CServiceManager::GetInstance()->AvVoiceStopTalk();
            m_bTalking = false;
            m_bSilent = true;
        } else if (!m_bSilent) {
            SetSilentState(true);
        }
        SetRecording(false);
        SetDigitalZoomState(false);
        if (m_pCtrl != nullptr) {
            m_pCtrl->hide();
        }
        if (m_pStatus != nullptr) {
            m_pStatus->hide();
        }
        if (m_bLive && !m_strErrorText.isEmpty()) {
            ShowChild(m_pVideoWidget);
            m_ui->oNoVideo->hide();
        } else if (m_bLive || m_strCaption.isEmpty()) {
            m_pVideoWidget->hide();
            ShowChild(m_ui->oNoVideo);
        } else {
            ShowChild(m_pVideoWidget);
            m_pVideoWidget->SetCaption(ElidedCaption(m_strCaption));
            m_ui->oNoVideo->hide();
        }
    }
    update();
}

// Stores volume 100 with mute ticked for a bar not yet made. On an existing bar, signals are
// blocked so the reset does not come back to this pane as set_volume or set_silence.
void VideoPlay::ResetVolumeQuietly()
{
    m_nBarVolume = 100;
    m_bBarMuteChecked = true;
    if (m_pCtrl != nullptr) {
        VideoVolume* volume = m_pCtrl->GetVolume();
        const QSignalBlocker blocker(volume);
        volume->ResetVolume();
    }
}

// Const so const getters can make it on first use. size_changed keeps it placed at the frame's top
// right.
VideoPlayStatus* VideoPlay::GetStatusOverlay() const
{
    if (m_pStatus == nullptr) {
        auto* self = const_cast<VideoPlay*>(this);
        self->m_pStatus = new VideoPlayStatus(m_ui->VideoFrame);
        connect(m_pStatus, &VideoPlayStatus::size_changed, self, &VideoPlay::ResizeCtrlStatus);
        connect(m_pStatus->GetCloseButton(), &QPushButton::clicked, self, &VideoPlay::OnClickClose);
        // As its first close request would have left it: no mark, one pixel wide.
        m_pStatus->AdjustSize();
    }
    return m_pStatus;
}

void VideoPlay::SetStatusMark(int (VideoPlayStatus::*mark)(bool), bool on)
{
    // Without marks the overlay stays hidden: it is made with the first mark.
    if (on || m_pStatus != nullptr) {
        (GetStatusOverlay()->*mark)(on);
    }
}

// The range is 0..kSliderRange. A page step of 0 stops clicks in the groove from jumping by pages.
// A drag and a direct move both seek through OnSetPlayPos.
CVySlider* VideoPlay::GetSlider() const
{
    if (m_pSlider == nullptr) {
        auto* self = const_cast<VideoPlay*>(this);
        self->m_pSlider = new CVySlider(Qt::Horizontal, m_ui->VideoFrame);
        m_pSlider->setObjectName(QStringLiteral("playbackInVideoSlider"));
        m_pSlider->setRange(0, kSliderRange);
        m_pSlider->setPageStep(0);
        m_pSlider->hide();
        connect(m_pSlider, &CVySlider::moveToPos, self, &VideoPlay::OnSetPlayPos);
        connect(m_pSlider, &QSlider::sliderMoved, self, &VideoPlay::OnSetPlayPos);
        self->ResizeCtrlStatus();
    }
    return m_pSlider;
}

VideoPlayCtrl* VideoPlay::GetCtrl() const
{
    if (m_pCtrl == nullptr) {
        // Made once, whoever asks first: the pane's look does not change by it.
        const_cast<VideoPlay*>(this)->MakeCtrl();
    }
    return m_pCtrl;
}

// Replays the stored wishes onto the new bar. Buttons with a recorded wish get it, the playback
// button is enabled only while no instant search runs, and the volume follows. The speed is set
// only when it is not negative, and the stream texts only once a worker has delivered them.
void VideoPlay::MakeCtrl()
{
    m_pCtrl = new VideoPlayCtrl(m_ui->VideoFrame);
    m_pCtrl->hide();
    // Beneath the progress slider, as if made before it.
    if (m_pSlider != nullptr) {
        m_pCtrl->stackUnder(m_pSlider);
    }
    connect(m_pCtrl, &VideoPlayCtrl::video_play, this, &VideoPlay::OnPlayClicked);
    connect(m_pCtrl, &VideoPlayCtrl::video_pause, this, &VideoPlay::OnPauseClicked);
    connect(m_pCtrl, &VideoPlayCtrl::video_stop, this, &VideoPlay::OnStopClicked);
    connect(m_pCtrl, &VideoPlayCtrl::setPlaySpeed, this, &VideoPlay::OnSetFilePlaySpeed);
    Ui::VideoPlayCtrl* bar = m_pCtrl->GetForm();
    connect(bar->btnCut, &QPushButton::clicked, this, &VideoPlay::onClickCut);
    connect(bar->btnStopCut, &QPushButton::clicked, this, &VideoPlay::onClickStopCut);
    connect(bar->btnPtz, &QPushButton::clicked, this, &VideoPlay::onClickPtz);
    connect(bar->btnPlayBack, &QPushButton::clicked, this, &VideoPlay::OnClickPlayback);
    connect(bar->btnRec, &QPushButton::clicked, this, &VideoPlay::onClickRec);
    connect(bar->btnSnap, &QPushButton::clicked, this, &VideoPlay::onClickSnap);
    connect(bar->btnStopRec, &QPushButton::clicked, this, &VideoPlay::onClickStopRec);
    connect(bar->btnStopZoom, &QPushButton::clicked, this, &VideoPlay::onClickStopZoom);
    connect(bar->btnZoom, &QPushButton::clicked, this, &VideoPlay::onClickZoom);
    connect(m_pCtrl->GetVolume(), &VideoVolume::set_silence, this, &VideoPlay::OnSetSilence);
    connect(m_pCtrl->GetVolume(), &VideoVolume::set_volume, this, &VideoPlay::OnSetVolume);

    bar->btnPlayBack->setEnabled(m_pInstantSearch == nullptr);
    for (int button = 0; button < kBarButtonCount; ++button) {
        if (m_oBarShown[button] >= 0) {
            BarButtonWidget(static_cast<BarButton>(button))->setVisible(m_oBarShown[button] != 0);
        }
    }
    m_pCtrl->GetVolume()->SetMuteCaption(true);
    ApplyBarVolume();
    if (m_nBarSpeed >= 0) {
        m_pCtrl->SetSpeed(m_nBarSpeed);
    }
    if (m_bBarCamInfo) {
        m_pCtrl->SetCamInfo(m_strBitRate, m_strResolution);
    }
    ResizeCtrlStatus();
}

// The table's order must match the BarButton values. It needs m_pCtrl to exist.
QPushButton* VideoPlay::BarButtonWidget(BarButton button) const
{
    Ui::VideoPlayCtrl* bar = m_pCtrl->GetForm();
    QPushButton* const buttons[kBarButtonCount] = {
        bar->btnZoom,      bar->btnStopZoom, bar->btnCut,     bar->btnStopCut,  bar->btnPtz,
        bar->btnSnap,      bar->btnRec,      bar->btnStopRec, bar->btnPlayBack, bar->btnAudio,
        bar->btnStopAudio, bar->btnSpeed,    bar->btnPlay,    bar->btnPause,    bar->btnStop};
    return buttons[button];
}

// The wish is always stored, so a bar made later shows the same buttons.
void VideoPlay::ShowBarButton(BarButton button, bool shown)
{
    m_oBarShown[button] = shown ? 1 : 0;
    if (m_pCtrl != nullptr) {
        BarButtonWidget(button)->setVisible(shown);
    }
}

// Mute follows the slider-enabled flag. The reset runs only when the box should be ticked and the
// slider is enabled, and the stored volume goes last.
void VideoPlay::ApplyBarVolume()
{
    VideoVolume* volume = m_pCtrl->GetVolume();
    const QSignalBlocker blocker(volume);
    // The pop-up's own calls only: the mute sets box and slider together, the reset ticks the box.
    volume->SetMute(!m_bBarSliderEnabled);
    if (m_bBarMuteChecked && m_bBarSliderEnabled) {
        volume->ResetVolume();
    }
    volume->SetVolume(m_nBarVolume);
}

// Reads the bar's own value when there is a bar, otherwise the stored one.
int VideoPlay::BarVolume() const
{
    return m_pCtrl != nullptr ? m_pCtrl->GetVolume()->GetVolume() : m_nBarVolume;
}

// Elides in the middle to the pane width minus kCaptionMargin, measured with the application font.
QString VideoPlay::ElidedCaption(const QString& text) const
{
    const QFontMetrics metrics(QApplication::font());
    return metrics.elidedText(text, Qt::ElideMiddle, width() - kCaptionMargin);
}

// kOwnCamera stands for this pane's live camera. The "name:text" caption is built only when the
// camera record is found, yet the video child is shown either way. Success clears both the error
// and the caption.
void VideoPlay::ShowPlayError(int code, unsigned long long camera)
{
    if (code != kOk) {
        CCameraBean record;
        const unsigned long long named = camera == kOwnCamera ? m_ullLiveCamera : camera;
        if (CServiceManager::GetInstance()->GroupGetCamera(named, record) == kOk) {
            m_strErrorText = QString::fromStdString(record.m_strName) + QLatin1Char(':') +
                             TxtErrCode::GetInstance()->GetInlineText(code);
            resetErrorMsg();
        }
        m_pVideoWidget->show();
        m_ui->oNoVideo->hide();
        return;
    }
    m_strErrorText.clear();
    m_pVideoWidget->SetCaption(QString());
    m_ui->oNoVideo->hide();
}

// A live pane always captions its error text, and an empty text clears the caption. A playback
// pane shows its caption only while idle. Also called on resize, so the elision follows the new
// width.
void VideoPlay::resetErrorMsg()
{
    if (m_bLive) {
        m_pVideoWidget->SetCaption(ElidedCaption(m_strErrorText));
    } else if (m_bIdle) {
        m_pVideoWidget->SetCaption(ElidedCaption(m_strCaption));
    } else {
        m_pVideoWidget->SetCaption(QString());
    }
}

// Empty text shows the no-video child. The caption is drawn at once only when the last state was
// idle; otherwise it waits for SetIdle.
void VideoPlay::SetPaneText(const QString& text)
{
    SetChildVisible(m_pVideoWidget, !text.isEmpty());
    SetChildVisible(m_ui->oNoVideo, text.isEmpty());
    m_strCaption = text;
    if (m_nLastPlayState == kStateIdle) {
        m_pVideoWidget->SetCaption(ElidedCaption(text));
    }
}

void VideoPlay::SetCameraToolTip(unsigned long long camera)
{
    CCameraBean record;
    if (CServiceManager::GetInstance()->GroupGetCamera(camera, record) != kOk) {
        setToolTip(QString());
        return;
    }
    // Tool tips read markup; the name is shown as typed.
    setToolTip(TxtRc::PlainToolTip(QString::fromStdString(record.m_strName)));
}

// The window number shown is one-based: index 0 reads "Window1". A playback pane at index 16 has
// no tool tip.
void VideoPlay::ResetToolTip()
{
    if (!m_bLive && m_nIndex == 16) {
        setToolTip(QString());
        return;
    }
    setToolTip(tr("Window%1").arg(m_nIndex + 1, 0, 10, QLatin1Char(' ')));
}

void VideoPlay::SetRecordBean(const CRecordBean& record)
{
    m_oRecord = record;
    Q_EMIT refresh_record_bean(m_nIndex, -1, &m_oRecord);
}

// Sent only when the last refresh saw the live state.
void VideoPlay::SendPtzCommand(CPtzCmdParam* param)
{
    if (m_nLastPlayState == kStateLive) {
        CServiceManager::GetInstance()->PtzSetCommand(m_nDeviceId, param);
    }
}

// A matching sound handle is checked before a matching talk handle. Neither match makes the pane
// silent and not talking.
void VideoPlay::UpdateVoiceStatus(const CVoiceStatusBean& bean)
{
    void* handle = GetPlayWnd();
    if (bean.m_oSoundInfo.IsValid() && bean.m_oSoundInfo.m_pHandle == handle) {
        m_bTalking = false;
        SetSilentState(false);
    } else if (bean.m_oTalkInfo.IsValid() && bean.m_oTalkInfo.m_pHandle == handle) {
        m_bTalking = true;
        SetSilentState(false);
    } else {
        m_bTalking = false;
        SetSilentState(true);
    }
}

void VideoPlay::CloseVideo()
{
    OnClickClose();
}

// Asks the service again. IsPlaying below uses the stored status instead.
bool VideoPlay::IsPaused()
{
    UpdatePauseState();
    return m_bPaused;
}

bool VideoPlay::IsPlaying() const
{
    return m_oStatus.m_nPlaying != 0;
}

unsigned long long VideoPlay::GetCameraId() const
{
    return m_bLive ? m_ullLiveCamera : m_ullPlaybackCamera;
}

// Indices outside 0..63 are ignored. The tool tip names the camera, or the window when there is
// none.
void VideoPlay::SetIndex(int index)
{
    if (index < 0 || index > 63) {
        return;
    }
    m_nIndex = index;
    if (m_ullLiveCamera == kNoCamera) {
        ResetToolTip();
    } else {
        SetCameraToolTip(m_ullLiveCamera);
    }
}

// Also remembered, so PlayCamera sends the picture rectangle before each play while it is nonzero.
void VideoPlay::SetMotionAreaStatus(int status)
{
    m_nMotionAreaStatus = status;
    CServiceManager::GetInstance()->AvSetMotionAreaStatus(GetPlayWnd(), status);
}

void VideoPlay::ShowMotionGrid()
{
    m_pVideoWidget->SetMotionDetect(1);
}

// The grid is read as an array of short. A null pointer is ignored.
void VideoPlay::SetMotionGrid(const void* grid)
{
    if (grid != nullptr) {
        m_pVideoWidget->SetMotionGrid(static_cast<const short*>(grid));
    }
}

void VideoPlay::GetMotionGrid(void* grid)
{
    if (grid != nullptr) {
        m_pVideoWidget->GetMotionGrid(static_cast<short*>(grid));
    }
}

void VideoPlay::OnClickClose()
{
    CServiceManager::GetInstance()->AvStopPlay(GetPlayWnd());
    Q_EMIT close_wnd(m_nIndex);
    m_bSmartPtz = false;
    setCursor(Qt::ArrowCursor);
}

// Live panes ask for the close through close_all_inthread, playback panes through close_all.
void VideoPlay::OnCloseAll()
{
    if (m_bLive) {
        Q_EMIT close_all_inthread();
    } else {
        Q_EMIT close_all();
    }
}

// The bar fills the frame width inside a 1 px border, along the bottom. The slider is 6 px high:
// at the very bottom when there is no visible bar, otherwise over the bar's top edge. For a 400 px
// frame and a 30 px bar, the bar spans y 369..398 and the slider y 367..372; MakeCtrl stacks the
// bar under the slider so the slider stays on top.
void VideoPlay::ResizeCtrlStatus()
{
    const QRect frame = m_ui->VideoFrame->geometry();
    if (m_pCtrl != nullptr) {
        const int barHeight = m_pCtrl->height();
        m_pCtrl->resize(frame.width() - 2, barHeight);
        m_pCtrl->move(1, frame.height() - barHeight - 1);
    }
    if (m_pSlider != nullptr) {
        m_pSlider->resize(frame.width() - 2, 6);
        if (m_pCtrl == nullptr || m_pCtrl->isHidden()) {
            m_pSlider->move(1, frame.height() - 6);
        } else {
            m_pSlider->move(1, frame.height() - m_pCtrl->height() - 3);
        }
    }
    if (m_pStatus != nullptr) {
        m_pStatus->move(frame.width() - m_pStatus->width() + 2, 2);
    }
}

// A new size resends the picture rectangle, re-elides the caption, stops digital zoom, and sizes
// the preview to a quarter of the pane before repositioning the overlays.
void VideoPlay::resizeEvent(QResizeEvent* event)
{
    CServiceManager* service = CServiceManager::GetInstance();
    service->AvSetPlayAreaRect(GetPlayWnd(), m_pVideoWidget->contentsRect());
    resetErrorMsg();
    service->StopDigital(GetPlayWnd());
    StoreClientRect();
    m_pPreview->resize(width() / 4, height() / 4);
    Q_EMIT size_changed(m_nIndex);
    ResizeCtrlStatus();
    WaitTaskWidget::resizeEvent(event);
}

void VideoPlay::moveEvent(QMoveEvent* event)
{
    CServiceManager::GetInstance()->AvSetPlayAreaRect(GetPlayWnd(), m_pVideoWidget->contentsRect());
    ResizeCtrlStatus();
    WaitTaskWidget::moveEvent(event);
}

void VideoPlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    Q_EMIT double_click_pane(m_nIndex);
    m_bDoubleClicked = true;
    ResizeCtrlStatus();
}

// The record buttons show only with the record capability. The mark follows the state either way.
void VideoPlay::SetRecording(bool on)
{
    m_bRecording = on;
    ShowBarButton(kBarStopRec, m_bCapRecord && on);
    ShowBarButton(kBarRec, m_bCapRecord && !on);
    SetStatusMark(&VideoPlayStatus::SetRecordMark, on);
}

void VideoPlay::SetSilentState(bool silent)
{
    m_bSilent = silent;
    // Without the sound capability the bar stays muted whatever the state.
    const bool mute = !m_bCapSound || silent;
    ShowBarButton(kBarAudio, m_bCapSound && !silent);
    ShowBarButton(kBarStopAudio, m_bCapSound && silent);
    m_bBarMuteChecked = mute;
    m_bBarSliderEnabled = !mute;
    if (m_pCtrl != nullptr) {
        VideoVolume* volume = m_pCtrl->GetVolume();
        const QSignalBlocker blocker(volume);
        volume->SetMute(mute);
    }
}

// The zoom buttons show only with the digital-zoom capability.
void VideoPlay::SetDigitalZoomState(bool on)
{
    m_nDigitalZoom = on ? 1 : 0;
    ShowBarButton(kBarStopZoom, m_bCapDigitalZoom && on);
    ShowBarButton(kBarZoom, m_bCapDigitalZoom && !on);
    m_pVideoWidget->SetDigitalZoom(m_nDigitalZoom);
}

// The service is asked to switch off only when it reports the mode on. The pane's mode is cleared
// and set3DOffSig is emitted in any case.
void VideoPlay::Exit3DPositioning()
{
    if (m_n3DPositioning == 0) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    int mode = 0;
    if (service->AvGetOpticsStatus(GetPlayWnd(), mode) == kOk && mode != 0) {
        service->AvSetOpticsStatus(GetPlayWnd());
    }
    // Off in the service now, or already: the pane's mode follows either way.
    m_n3DPositioning = 0;
    m_pVideoWidget->Set3DZoom(0);
    Q_EMIT set3DOffSig(m_nIndex);
}

// The pane's state changes only when the service reports zoom on.
void VideoPlay::ExitDigitalZoom()
{
    if (m_nDigitalZoom == 0) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    int on = 0;
    if (service->AvGetDigitalStatus(GetPlayWnd(), on) == kOk && on != 0) {
        service->AvSetDigitalStatus(GetPlayWnd());
        SetDigitalZoomState(false);
    }
}

// Smart PTZ needs the PTZ capability and an open PTZ, and no digital zoom or 3D positioning.
void VideoPlay::UpdateSmartPtz()
{
    m_bSmartPtz = m_nPtzCap != 0 && m_bPtzOpened && m_nDigitalZoom == 0 && m_n3DPositioning == 0;
}

// Stored, so a bar made later shows the same texts.
void VideoPlay::OnShowUpdateCamInfo(const QString& bitRate, const QString& resolution)
{
    m_strBitRate = bitRate;
    m_strResolution = resolution;
    m_bBarCamInfo = true;
    if (m_pCtrl != nullptr) {
        m_pCtrl->SetCamInfo(bitRate, resolution);
    }
}

// In idle or requested state both texts are cleared. In any other state, including -1 after a
// failed read, they are asked for. The resolution is asked for only while the flag is set, and its
// first success clears the flag.
void VideoPlay::UpdateStreamInfo(void* handle, std::atomic<bool>& resolutionWanted, QString& resolution,
                                 QString& bitRate)
{
    CPlayStatusBean status;
    const int result = CServiceManager::GetInstance()->AvPlayGetStatus(handle, status);
    const int state = result == kOk ? status.m_nPlayStatus : -1;
    if (state != kStateIdle && state != kStateRequested) {
        // A stream that is still starting has no size yet: the next pass asks again.
        if (resolutionWanted.load() && VideoCameraInfo::GetResolutionText(handle, resolution) == kOk) {
            resolutionWanted.store(false);
        }
        VideoCameraInfo::GetBitRateText(handle, bitRate);
    } else {
        resolution.clear();
        bitRate.clear();
    }
}

// One current worker at a time. Each is also kept in m_oWorkers, so the destructor can stop and
// join it.
void VideoPlay::StartInfoWorker()
{
    if (m_pWorker != nullptr) {
        return;
    }
    auto* worker = new CUPCamInfoThread(this);
    connect(worker, &TaskThread::ended, this, &VideoPlay::OnWorkerFinished);
    m_oWorkers.push_back(worker);
    m_pWorker = worker;
    worker->Launch(QThread::InheritPriority);
}

// Stop only asks. A new StartInfoWorker may start another worker while this one winds down.
void VideoPlay::StopInfoWorker()
{
    if (m_pWorker == nullptr) {
        return;
    }
    m_pWorker->Stop();
    // The pane keeps it in m_oWorkers until its loop has ended.
    m_pWorker = nullptr;
}

// A sender that is no longer in m_oWorkers is ignored. m_pWorker is cleared only if the finished
// worker was the current one.
void VideoPlay::OnWorkerFinished()
{
    auto* worker = qobject_cast<CUPCamInfoThread*>(sender());
    const auto it = std::find(m_oWorkers.begin(), m_oWorkers.end(), worker);
    if (it == m_oWorkers.end()) {
        return;
    }
    m_oWorkers.erase(it);
    if (m_pWorker == worker) {
        m_pWorker = nullptr;
    }
    worker->freeThread();
}
