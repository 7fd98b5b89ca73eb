// The pane's tool bar, context menu and the actions behind them.
#include "gui/pane/video_play.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/message_box.h"
#include "gui/common/txt_err_code.h"
#include "gui/pane/recorder_search_thread.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_status.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/video_volume.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "ui_video_play_ctrl.h"
#include "util/api_util.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace {
// kQuestion is the first argument of MyMessagBox::ShowMessage for the confirmations below.
// kAnswerYes is the result a confirmation must return for the action to go on.
constexpr int kQuestion = 1;
constexpr int kAnswerYes = 1;
// kRecordConfig is the GetSysConfig key whose CRecordParam gives the folder of local recordings.
// kSearchOnDevice is the third argument of the instant playback's RecorderSearchThread.
constexpr int kRecordConfig = 3;
constexpr int kSearchOnDevice = 1;

// A function-local static, so the chooser exists on first use whatever the order of static
// initialisation. It stays empty until SetFileChooser stores a function, and while it is empty
// OnPlayLocalVideo opens the file dialog.
VideoPlay::FileChooser& FileChooserSlot()
{
    static VideoPlay::FileChooser chooser;
    return chooser;
}

// Decides by the suffix after the last dot, ignoring case: "a.MP4" and "b.ts" pass, while
// "a.mp4.bak" (suffix "bak") and a name without a dot fail.
bool IsPlayableFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("ts"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0;
}
}  // namespace

// One slot serves every pane of the process; storing an empty function brings the file dialog
// back.
void VideoPlay::SetFileChooser(FileChooser chooser)
{
    FileChooserSlot() = std::move(chooser);
}

// Every action is parented to the pane, so it lives as long as the pane and is reused by each
// later menu. BuildContextMenu calls this once, while m_pActClose is still null.
void VideoPlay::CreateActions()
{
    auto make = [this](const QString& text, bool checkable) {
        auto* action = new QAction(text, this);
        action->setCheckable(checkable);
        return action;
    };
    m_pActStretch = make(tr("Stretch"), true);
    m_pActScale = make(tr("Scale"), true);
    m_pActDisplayRatio = make(tr("Display Ratio"), false);
    m_pActMaximize = make(tr("Maximize"), true);
    m_pActFullScreen = make(tr("Full Screen"), true);
    m_pActSnapshot = make(tr("Snapshot"), false);
    m_pActRecord = make(tr("Local Recording"), true);
    m_pActAlarm = make(tr("Manual Alarm"), false);
    m_pActPtz = make(tr("PTZ Control"), false);
    m_pActDigitalZoom = make(tr("Digital Zoom"), true);
    m_pActInstant = make(tr("Instant Playback"), false);
    m_pActSysConfig = make(tr("System Configuration"), false);
    m_pActClose = make(tr("Close"), false);
    m_pActCloseAll = make(tr("Close All"), false);
    m_pActStartClip = make(tr("Start Clipping"), false);
    m_pActStopClip = make(tr("Stop Clipping"), false);
    m_pActDownload = make(tr("Download"), false);
    m_pActTalk = make(tr("Two-way Audio"), true);
    m_pActCameraInfo = make(tr("Camera Info"), false);
    m_pActPlayLocal = make(tr("Play Local Recording"), false);
    m_pActStreamType = make(tr("Stream Type"), false);
    m_pActAutoStream = make(tr("Auto"), true);
    m_pActMainStream = make(tr("Main Stream"), true);
    m_pActSubStream = make(tr("Sub Stream"), true);
    m_pActThirdStream = make(tr("Third Stream"), true);

    // Scale and Stretch are an exclusive pair reached through the Display Ratio sub-menu. That
    // sub-menu has no parent; m_pRatioMenu owns it.
    m_pRatioGroup = new QActionGroup(this);
    m_pRatioGroup->setExclusive(true);
    m_pRatioGroup->addAction(m_pActScale);
    m_pRatioGroup->addAction(m_pActStretch);
    m_pRatioMenu = std::make_unique<QMenu>();
    m_pRatioMenu->addAction(m_pActScale);
    m_pRatioMenu->addAction(m_pActStretch);
    m_pActDisplayRatio->setMenu(m_pRatioMenu.get());
    // The four stream choices are exclusive. Their sub-menu is built anew at each opening, because
    // which choices appear depends on the device's stream count.
    m_pStreamGroup = new QActionGroup(this);
    m_pStreamGroup->setExclusive(true);
    for (QAction* action : {m_pActAutoStream, m_pActMainStream, m_pActSubStream, m_pActThirdStream}) {
        m_pStreamGroup->addAction(action);
    }

    // Full Screen and System Configuration go straight to signals for the owner. Both clipping
    // entries reach OnCut, which chooses start or stop from m_bClipping.
    connect(m_pActStretch, &QAction::triggered, this, &VideoPlay::OnStretch);
    connect(m_pActScale, &QAction::triggered, this, &VideoPlay::onScale);
    connect(m_pActMaximize, &QAction::triggered, this, &VideoPlay::OnMaximize);
    connect(m_pActFullScreen, &QAction::triggered, this, &VideoPlay::full_screen);
    connect(m_pActSnapshot, &QAction::triggered, this, &VideoPlay::onClickSnap);
    connect(m_pActRecord, &QAction::triggered, this, &VideoPlay::OnRec);
    connect(m_pActAlarm, &QAction::triggered, this, &VideoPlay::onClickAlarm);
    connect(m_pActPtz, &QAction::triggered, this, &VideoPlay::onClickPtz);
    connect(m_pActDigitalZoom, &QAction::triggered, this, &VideoPlay::OnZoom);
    connect(m_pActInstant, &QAction::triggered, this, &VideoPlay::OnClickPlayback);
    connect(m_pActSysConfig, &QAction::triggered, this, &VideoPlay::sys_config);
    connect(m_pActClose, &QAction::triggered, this, &VideoPlay::OnClickClose);
    connect(m_pActCloseAll, &QAction::triggered, this, &VideoPlay::OnCloseAll);
    connect(m_pActStartClip, &QAction::triggered, this, &VideoPlay::OnCut);
    connect(m_pActStopClip, &QAction::triggered, this, &VideoPlay::OnCut);
    connect(m_pActDownload, &QAction::triggered, this, &VideoPlay::OnDownload);
    connect(m_pActTalk, &QAction::triggered, this, &VideoPlay::OnIntercom);
    connect(m_pActCameraInfo, &QAction::triggered, this, &VideoPlay::OnViewCameraInfo);
    connect(m_pActPlayLocal, &QAction::triggered, this, &VideoPlay::OnPlayLocalVideo);
    connect(m_pActAutoStream, &QAction::triggered, this, &VideoPlay::OnClickAutoStream);
    connect(m_pActMainStream, &QAction::triggered, this, &VideoPlay::OnClickMainStream);
    connect(m_pActSubStream, &QAction::triggered, this, &VideoPlay::OnClickSubStream);
    connect(m_pActThirdStream, &QAction::triggered, this, &VideoPlay::OnClickThirdStream);
}

// In instant playback a live pane never offers local recording, clipping or the manual alarm,
// whatever the flags say. Each start/stop button pair follows the flag and the current mode: flags
// 0x40 with m_bRecording true show Stop Rec and hide Rec.
void VideoPlay::ApplyCapability(unsigned flags)
{
    const bool instantLive = m_bLive && m_oStatus.m_nPlayStatus == kStateInstant;

    m_bCapDigitalZoom = (flags & kCapDigitalZoom) != 0;
    ShowBarButton(kBarZoom, m_bCapDigitalZoom && m_nDigitalZoom == 0);
    ShowBarButton(kBarStopZoom, m_bCapDigitalZoom && m_nDigitalZoom != 0);

    m_bCapSnapshot = (flags & kCapSnapshot) != 0;
    ShowBarButton(kBarSnap, m_bCapSnapshot);

    m_bCapRecord = (flags & kCapRecord) != 0 && !instantLive;
    ShowBarButton(kBarRec, m_bCapRecord && !m_bRecording);
    ShowBarButton(kBarStopRec, m_bCapRecord && m_bRecording);

    m_bCapClip = (flags & kCapClip) != 0 && !instantLive;
    ShowBarButton(kBarCut, m_bCapClip && !m_bClipping);
    ShowBarButton(kBarStopCut, m_bCapClip && m_bClipping);

    m_bCapTalk = (flags & kCapTalk) != 0;
    // A restricted camera loses its PTZ capability here. The PTZ button and menu entry then go,
    // even for a PTZ camera, and an open PTZ panel is closed below.
    m_bRestricted = (flags & kCapRestricted) != 0;
    if (m_bRestricted) {
        m_nPtzCap = 0;
    }
    m_bCapAlarm = (flags & kCapAlarm) != 0 && !instantLive;
    m_bCapSound = (flags & kCapSound) != 0;
    m_bCapInstant = (flags & kCapInstant) != 0;
    ShowBarButton(kBarPlayBack, m_bCapInstant);

    // Reapplies the pane's current silent flag once the sound and talk flags are updated.
    SetSilentState(m_bSilent);
    if (m_bRestricted || m_nPtzCap == 0) {
        ShowBarButton(kBarPtz, false);
        if (m_bPtzOpened) {
            Q_EMIT show_ptz(-1);
            m_bPtzOpened = false;
        }
    } else {
        ShowBarButton(kBarPtz, true);
    }
    // Runs after m_nPtzCap may have been cleared, so smart PTZ sees the restricted state.
    UpdateSmartPtz();
}

// Returns a new menu the caller owns, or null. While the motion area is being edited no menu is
// shown. An idle restricted pane shows none either. Any other idle pane offers only the pane-level
// entries.
QMenu* VideoPlay::BuildContextMenu(bool sysConfigRight, std::unique_ptr<QMenu>& streamMenu)
{
    // The menu's actions are made with the pane's first menu.
    if (m_pActClose == nullptr) {
        CreateActions();
    }
    if (m_nMotionAreaStatus != 0) {
        return nullptr;
    }
    // The owner sets the maximized and full-screen flags, so their checks are refreshed at every
    // opening.
    m_pActMaximize->setChecked(m_bMaximized);
    m_pActFullScreen->setChecked(m_bFullScreen);
    if (m_bIdle) {
        if (m_bRestricted) {
            return nullptr;
        }
        auto* menu = new QMenu();
        menu->addAction(m_pActCloseAll);
        menu->addSeparator();
        menu->addAction(m_pActMaximize);
        menu->addAction(m_pActFullScreen);
        if (sysConfigRight) {
            menu->addSeparator();
            menu->addAction(m_pActSysConfig);
        }
        if (m_bLive) {
            menu->addAction(m_pActPlayLocal);
        }
        return menu;
    }

    auto* menu = new QMenu();
    menu->addAction(m_pActClose);
    if (!m_bRestricted) {
        menu->addAction(m_pActCloseAll);
    }
    menu->addSeparator();
    // The Scale and Stretch checks mirror m_bScale, since the group alone would keep the last
    // clicked one.
    m_pActScale->setChecked(m_bScale);
    m_pActStretch->setChecked(!m_bScale);
    menu->addAction(m_pActDisplayRatio);
    if (!m_bRestricted) {
        menu->addAction(m_pActMaximize);
        menu->addAction(m_pActFullScreen);
    }
    if (m_bCapDigitalZoom) {
        m_pActDigitalZoom->setChecked(m_nDigitalZoom != 0);
        menu->addAction(m_pActDigitalZoom);
    }
    if (m_bCapInstant && !m_bRestricted) {
        // The entry stays in the menu but is disabled while an instant search runs, so a second
        // search cannot be asked for.
        m_pActInstant->setEnabled(m_pInstantSearch == nullptr);
        menu->addAction(m_pActInstant);
    }
    menu->addSeparator();

    // The stream sub-menu appears only for the live states 2 and 8.
    const int state = m_oStatus.m_nPlayStatus;
    if (state == kStateLive || state == kStateLive8) {
        int count = 0;
        // A failed read counts as zero streams, and then only Auto is offered.
        if (CServiceManager::GetInstance()->DevGetMaxStreamNum(m_nDeviceId, &count) != kOk) {
            count = 0;
        }
        for (QAction* action : {m_pActAutoStream, m_pActMainStream, m_pActSubStream, m_pActThirdStream}) {
            action->setChecked(false);
        }
        // Auto is checked when the service chooses the stream or the stream code is outside 0..2.
        // For example, m_nAutoStream 0 with m_nStream 1 checks Sub Stream.
        QAction* checked = m_pActAutoStream;
        if (m_oStatus.m_nAutoStream == 0) {
            switch (m_oStatus.m_nStream) {
                case 0:
                    checked = m_pActMainStream;
                    break;
                case 1:
                    checked = m_pActSubStream;
                    break;
                case 2:
                    checked = m_pActThirdStream;
                    break;
                default:
                    break;
            }
        }
        checked->setChecked(true);
        // The caller's pointer takes the new sub-menu, which deletes the one from the previous
        // opening. A count of 2 offers Auto, Main and Sub; a count of 0 or above 3 offers Auto
        // only.
        streamMenu = std::make_unique<QMenu>();
        streamMenu->addAction(m_pActAutoStream);
        if (count >= 1 && count <= 3) {
            streamMenu->addAction(m_pActMainStream);
        }
        if (count >= 2 && count <= 3) {
            streamMenu->addAction(m_pActSubStream);
        }
        if (count == 3) {
            streamMenu->addAction(m_pActThirdStream);
        }
        m_pActStreamType->setMenu(streamMenu.get());
        menu->addAction(m_pActStreamType);
    }
    if (m_bCapSnapshot) {
        menu->addAction(m_pActSnapshot);
    }
    if (m_bCapTalk) {
        m_pActTalk->setChecked(m_bTalking);
        menu->addAction(m_pActTalk);
    }
    if (m_bCapRecord) {
        m_pActRecord->setChecked(m_bRecording);
        menu->addAction(m_pActRecord);
    }
    // The manual alarm and PTZ control belong to live panes only.
    if (m_bLive) {
        if (m_bCapAlarm) {
            menu->addAction(m_pActAlarm);
        }
        if (!m_bRestricted && m_nPtzCap != 0) {
            menu->addAction(m_pActPtz);
        }
    }
    if (m_bCapClip) {
        menu->addAction(m_bClipping ? m_pActStopClip : m_pActStartClip);
        menu->addAction(m_pActDownload);
    }
    menu->addSeparator();
    // Camera Info is hidden while a local file plays (state 5).
    if (!m_bRestricted && state != kStateFile) {
        menu->addAction(m_pActCameraInfo);
    }
    if (!m_bRestricted && sysConfigRight) {
        menu->addAction(m_pActSysConfig);
    }
    if (m_bLive && !m_bRestricted) {
        menu->addAction(m_pActPlayLocal);
    }
    return menu;
}

QMenu* VideoPlay::BuildContextMenu(std::unique_ptr<QMenu>& streamMenu)
{
    // The right is read from the session at every opening, so a change of the user's rights shows
    // at the next menu; only a result of 1 counts as granted.
    const bool right = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightSysConfig, -1) == 1;
    return BuildContextMenu(right, streamMenu);
}

void VideoPlay::contextMenuEvent(QContextMenuEvent* event)
{
    // Both menus are owned here and deleted on return; exec blocks until the menu closes.
    std::unique_ptr<QMenu> streamMenu;
    std::unique_ptr<QMenu> menu(BuildContextMenu(streamMenu));
    if (!menu) {
        return;
    }
    menu->exec(mapToGlobal(event->pos()));
    // The sub-menu goes with this opening; the action must not keep pointing at it.
    m_pActStreamType->setMenu(nullptr);
}

// Stretch is display mode 0 and Scale is mode 1. Each stops the service's digital zoom on this
// handle, because the picture's geometry changes with the mode, and then stores the client
// rectangle again.
void VideoPlay::OnStretch()
{
    m_pVideoWidget->SetDisplayMode(0);
    m_bScale = false;
    CServiceManager::GetInstance()->StopDigital(GetPlayWnd());
    StoreClientRect();
}

void VideoPlay::onScale()
{
    m_pVideoWidget->SetDisplayMode(1);
    m_bScale = true;
    CServiceManager::GetInstance()->StopDigital(GetPlayWnd());
    StoreClientRect();
}

void VideoPlay::OnMaximize()
{
    Q_EMIT double_click_pane(m_nIndex);
}

void VideoPlay::onClickPtz()
{
    Q_EMIT show_ptz(m_nIndex);
}

void VideoPlay::OnViewCameraInfo()
{
    Q_EMIT view_CameraInfo(m_nIndex);
}

void VideoPlay::OnDownload()
{
    Q_EMIT record_download(m_ullLiveCamera);
}

void VideoPlay::OnZoom()
{
    onClickZoom();
}

// On failure only the error is shown. On success the message names the file, with each "$"
// preceded by a space, and carries the folder for the pop-up.
void VideoPlay::onClickSnap()
{
    std::string path;
    const int result = CServiceManager::GetInstance()->AvSnapshot(GetPlayWnd(), path);
    if (result != kOk) {
        PostError(result);
        return;
    }
    // The path is data: it only goes into the text and the folder the pop-up may open.
    const QString name = QString::fromLocal8Bit(CCommonUtil::GetFileName(path.c_str()));
    QString text = tr("Snapshot succeeded (%1).").arg(name, 0, QLatin1Char(' '));
    text.replace(QLatin1String("$"), QLatin1String(" $"));
    PostMessage(2, text, CCommonUtil::GetFilePath(path.c_str()));
}

// Like onClickSnap without any message; an empty string means the snapshot failed.
QString VideoPlay::TakeSnapshot()
{
    std::string path;
    if (CServiceManager::GetInstance()->AvSnapshot(GetPlayWnd(), path) != kOk) {
        return QString();
    }
    return QString::fromLocal8Bit(path.c_str());
}

void VideoPlay::OnRec()
{
    if (m_bRecording) {
        onClickStopRec();
    } else {
        onClickRec();
    }
}

// Recording is refused above 85 percent CPU: 86 refuses and 85 goes on. A failed CPU query leaves
// 0, so recording is tried. A failed start changes nothing and shows nothing.
void VideoPlay::onClickRec()
{
    CServiceManager* service = CServiceManager::GetInstance();
    int cpu = 0;
    service->QueryCpuUtilization(&cpu);
    if (cpu > kCpuLimit) {
        PostMessage(1, tr("Failed to start local recording because of insufficient CPU resources."));
        return;
    }
    if (service->AvStartRecord(GetPlayWnd()) == kOk) {
        SetRecording(true);
    }
}

// On failure the pane stays in the recording state; the failure is only logged.
void VideoPlay::onClickStopRec()
{
    const int result = CServiceManager::GetInstance()->AvStopRecord(GetPlayWnd());
    if (result != kOk) {
        VYM_DEBUG("AvStopRecord failed! %d", result);
        return;
    }
    SetRecording(false);
}

void VideoPlay::onClickAlarm()
{
    CServiceManager* service = CServiceManager::GetInstance();
    CPlayStatusBean status;
    const int read = service->AvPlayGetStatus(GetPlayWnd(), status);
    if (read != kOk) {
        PostError(read);
    }
    // The device number is the low 32 bits of the camera id read from the status:
    // 0x0000000500000007 gives 7.
    const int device = static_cast<int>(static_cast<unsigned int>(status.m_ullCameraId & 0xFFFFFFFFULL));
    const int result = service->AlarmTriggerEmergency(device);
    if (result != kOk) {
        PostError(result);
    }
}

// One search at a time. It covers the last 330 seconds: at 1,000,000 it searches 999,670 to
// 1,000,000.
void VideoPlay::OnClickPlayback()
{
    // One search at a time: the button and the menu entry wait for its answer.
    if (m_pInstantSearch != nullptr) {
        return;
    }
    const int end = static_cast<int>(NowSec());
    const int begin = end - kInstantSpan;
    // The recorder is asked off the window's thread: a slow one holds the search, not the window.
    auto search = std::make_unique<RecorderSearchThread>(m_nScreen, std::list<unsigned long long>{m_ullLiveCamera},
                                                         kSearchOnDevice, begin, end);
    // Queued, so the answer is handled on the window's thread after the worker's ended signal.
    connect(search.get(), &TaskThread::ended, this, &VideoPlay::OnInstantSearchFinished, Qt::QueuedConnection);
    // When the launch fails, the unique_ptr deletes the thread and the pane shows no search.
    if (!search->Launch(QThread::InheritPriority)) {
        return;
    }
    // The pane owns the thread from here until OnInstantSearchFinished takes it back.
    m_pInstantSearch = search.release();
    ShowInstantSearching(true);
}

void VideoPlay::OnInstantSearchFinished()
{
    // Ignores an ended signal when no search is pending.
    if (m_pInstantSearch == nullptr) {
        return;
    }
    // Joined before it is deleted; the unique_ptr deletes it on every return below.
    m_pInstantSearch->Join();
    const std::unique_ptr<RecorderSearchThread> search(m_pInstantSearch);
    m_pInstantSearch = nullptr;
    ShowInstantSearching(false);

    // Taken only while the pane still shows the searched camera live: meanwhile the operator may
    // have closed it or put another camera in it.
    const unsigned long long camera = search->GetCameras().front();
    // A fresh read of the state, so a request still under way also counts as showing the camera
    // live.
    const int state = GetPlayState();
    if (!m_bLive || m_oStatus.m_ullCameraId != camera ||
        (state != kStateLive && state != kStateLive8 && state != kStateRequested)) {
        VYM_DEBUG("instant playback of pane %d dropped: the pane shows something else now", m_nIndex);
        return;
    }
    // The search's overall result comes first; the per-camera code then decides. Both kOk and
    // kErrNoRight go on to the playback set-up, while any other code names the camera in the
    // failure text.
    if (search->GetResult() != kOk) {
        PostError(search->GetResult());
        return;
    }
    // A recorder that did not answer is no recorder without recordings: the operator hears why.
    const int code = search->CodeOf(camera, kOk);
    if (code != kOk && code != kErrNoRight) {
        CCameraBean member;
        CServiceManager::GetInstance()->GroupGetCamera(camera, member);
        PostMessage(0, TxtErrCode::GetInstance()->SearchFailedText(
                           code, QStringList{QString::fromStdString(member.m_strName)}));
        return;
    }
    // The record spans the searched period and the pane enters playback mode before the result is
    // checked, so both hold even when nothing was found.
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(camera);
    record.m_nBeginTime = search->GetBegin();
    record.m_nEndTime = search->GetEnd();
    SetRecordBean(record);
    SetPlaybackMode(true);
    if (search->GetFound().m_oRecordMap.empty()) {
        return;
    }
    // When instant play fails, the pane returns to the camera's live video on the automatic stream
    // after the message.
    if (CServiceManager::GetInstance()->AvInstantPlay(camera, GetPlayWnd(), search->GetBegin()) != kOk) {
        PostMessage(1, tr("Instant playback failed."));
        PlayCamera(camera, kStreamAuto, false);
        return;
    }
    // Closes the PTZ panel, then reads the new play state so the pane shows the playback.
    Q_EMIT show_ptz(-1);
    RefreshPlayStatus();
}

void VideoPlay::ShowInstantSearching(bool searching)
{
    // The bar button is touched only once the control bar exists; the menu entry likewise only
    // once the actions exist.
    if (m_pCtrl != nullptr) {
        BarButtonWidget(kBarPlayBack)->setEnabled(!searching);
    }
    if (m_pActInstant != nullptr) {
        m_pActInstant->setEnabled(!searching);
    }
    ShowSearching(searching);
}

void VideoPlay::ShowSearching(bool searching)
{
    // On the picture, which the pane's own pointer rules leave alone.
    if (searching) {
        // The busy pointer is set on the frame widget only. It is removed only if it is still
        // there, so a pointer set meanwhile by other code stays.
        m_pVideoWidget->setCursor(Qt::BusyCursor);
    } else if (m_pVideoWidget->cursor().shape() == Qt::BusyCursor) {
        m_pVideoWidget->unsetCursor();
    }
}

void VideoPlay::OnCut()
{
    UpdateClip(!m_bClipping, false);
}

void VideoPlay::onClickCut()
{
    UpdateClip(true, false);
}

void VideoPlay::onClickStopCut()
{
    UpdateClip(false, false);
}

// A reset clears the clip without reading the play time. Otherwise a time of 1 or below, including
// the -1 left by a failed read, is refused. Starting stores the time; stopping downloads from the
// stored begin to now, e.g. begin 1000 and stop at 1060 download 1000..1060.
void VideoPlay::UpdateClip(bool start, bool reset)
{
    if (reset) {
        m_nClipBeginTime = -1;
        m_bClipping = false;
        ShowBarButton(kBarCut, true);
        ShowBarButton(kBarStopCut, false);
        Q_EMIT resetDownloadStatus(m_nIndex);
        return;
    }
    int time = -1;
    CServiceManager::GetInstance()->AvGetPlayTime(GetPlayWnd(), &time);
    if (time <= 1) {
        PostMessage(1, tr("Failed to get playing time."));
        return;
    }
    m_bClipping = start;
    if (start) {
        m_nClipBeginTime = time;
        Q_EMIT setDownloadBeginTime(m_nIndex, time);
        ShowBarButton(kBarCut, false);
        ShowBarButton(kBarStopCut, true);
        return;
    }
    Q_EMIT resetDownloadStatus(m_nIndex);
    // No playback camera or no stored begin: nothing is downloaded, but the clipping flag is
    // already off.
    if (m_ullPlaybackCamera == static_cast<unsigned long long>(-1) || m_nClipBeginTime == -1) {
        PostMessage(1, tr("Invalid parameters."));
        return;
    }
    StartDownload(m_ullPlaybackCamera, m_nClipBeginTime, time, false);
    m_nClipBeginTime = -1;
    ShowBarButton(kBarCut, true);
    ShowBarButton(kBarStopCut, false);
}

// kErrNotFound gets its own message; any other failure shows the service's error text.
void VideoPlay::StartDownload(unsigned long long camera, int begin, int end, bool flag)
{
    const int result = CServiceManager::GetInstance()->AvRecordStartDownload(camera, begin, end, flag ? 1 : 0);
    if (result == kErrNotFound) {
        PostMessage(1, tr("No recording found within the specified period of time."));
    } else if (result != kOk) {
        PostError(result);
    }
}

// Stopping the talk sends the mute signal even when the stop failed. Starting asks first when a
// broadcast or another talk runs, and a "no" to either leaves everything as it was. After a start
// the bar's volume is applied and the pane is unmuted.
void VideoPlay::OnIntercom()
{
    CServiceManager* service = CServiceManager::GetInstance();
    if (m_bTalking) {
        const int stopped = service->AvVoiceStopTalk();
        Q_EMIT SetMuteSilence(true);
        if (stopped != kOk) {
            PostError(stopped);
        }
        return;
    }
    int broadcast = 0;
    service->AvVoiceGetBroadcastStatus(broadcast);
    if (broadcast != 0 && MyMessagBox::ShowMessage(
                              kQuestion, tr("Voice broadcast in progress. Start two-way audio now?")) != kAnswerYes) {
        return;
    }
    int talk = 0;
    service->AvVoiceGetTalkStatus(talk);
    if (talk != 0 &&
        MyMessagBox::ShowMessage(kQuestion, tr("Another two-way audio in progress. Stop now?")) != kAnswerYes) {
        return;
    }
    const int result = service->AvVoiceStartTalk(m_ullLiveCamera, GetPlayWnd());
    if (result != kOk) {
        PostError(result);
        return;
    }
    OnSetVolume(BarVolume());
    Q_EMIT SetMuteSilence(false);
}

// While talking, muting saves the speaker volume and sets it to 0, and unmuting restores the saved
// value. Otherwise the pane's sound is opened or closed. Declining to stop a broadcast leaves the
// pane marked silent.
void VideoPlay::OnSetSilence(bool silent)
{
    CServiceManager* service = CServiceManager::GetInstance();
    if (!silent) {
        if (m_bTalking) {
            service->AvVoiceSetSpeakerVolume(GetPlayWnd(), m_nSpeakerVolume);
        } else {
            int broadcast = 0;
            service->AvVoiceGetBroadcastStatus(broadcast);
            if (broadcast != 0 &&
                MyMessagBox::ShowMessage(kQuestion, tr("Voice broadcast in progress. Stop now?")) != kAnswerYes) {
                SetSilentState(true);
                return;
            }
            service->AvSoundOpen(GetPlayWnd(), 0);
        }
    } else if (m_bTalking) {
        service->AvVoiceGetSpeakerVolume(&m_nSpeakerVolume);
        service->AvVoiceSetSpeakerVolume(GetPlayWnd(), 0);
    } else {
        service->AvSoundClose(0);
    }
    SetSilentState(silent);
}

void VideoPlay::OnSetVolume(int volume)
{
    CServiceManager::GetInstance()->AvVoiceSetSpeakerVolume(GetPlayWnd(), volume);
}

// The dialog starts in the configured recording folder. A cancelled choice or a file other than
// .ts or .mp4 plays nothing.
void VideoPlay::OnPlayLocalVideo()
{
    CRecordParam param;
    CServiceManager::GetInstance()->GetSysConfig(kRecordConfig, &param);
    const QString folder = QString::fromStdString(param.m_strRecordPath);
    const QString title = tr("Select Recording");
    const QString filter = QStringLiteral("video file(*.ts *.mp4)");
    const FileChooser& chooser = FileChooserSlot();
    const QString file =
        chooser ? chooser(this, title, folder, filter) : QFileDialog::getOpenFileName(this, title, folder, filter);
    if (file.isEmpty() || !IsPlayableFile(file)) {
        return;
    }
    CServiceManager::GetInstance()->AvFilePlay(GetPlayWnd(), file.toLocal8Bit().constData());
    RefreshPlayStatus();
}

// Each stream choice plays the live camera again with its stream code: 255 for auto, 0 for main, 1
// for sub, 2 for third.
void VideoPlay::OnClickAutoStream()
{
    PlayCamera(m_ullLiveCamera, kStreamAuto, false);
}

void VideoPlay::OnClickMainStream()
{
    PlayCamera(m_ullLiveCamera, 0, false);
}

void VideoPlay::OnClickSubStream()
{
    PlayCamera(m_ullLiveCamera, 1, false);
}

void VideoPlay::OnClickThirdStream()
{
    PlayCamera(m_ullLiveCamera, 2, false);
}

void VideoPlay::OnClickIva()
{
    // Asks for the opposite of the current state. A failure leaves the flag off, and the flip
    // happens only on success.
    const int result = CServiceManager::GetInstance()->AvSetIvaState(GetPlayWnd(), m_bIvaOn ? 0 : 1);
    if (result != kOk) {
        m_bIvaOn = false;
        PostError(result);
        return;
    }
    m_bIvaOn = !m_bIvaOn;
}
