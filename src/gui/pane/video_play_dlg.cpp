/*
 * Hosts one live pane in a frameless dialog and carries service notices to it. The observer
 * callbacks post stream-state, play-state and voice records into a relay channel, whose signals
 * reach the slots here. A matching event restarts the pane's render timer, and a play state at
 * kLiveRequested raises closePlayView.
 */
#include "gui/pane/video_play_dlg.h"

#include "api/api_service.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/pane/video_play.h"
#include "records/api_data_record.h"
#include "ui_video_play_dlg.h"

#include <QResizeEvent>

namespace {
constexpr int kLiveRequested = 1;
constexpr int kTalkOpen = 1;
}  // namespace

VideoPlayDlg::VideoPlayDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::VideoPlayDlg)
{
    m_ui->setupUi(this);
    m_pPane = new VideoPlay(true, 0, -1, this);
    // Cameras are chosen by the opener, never dropped onto the pop-out.
    m_pPane->setAcceptDrops(false);
    // A plain child of the window that holds it, not a tool window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &VideoPlayDlg::OnReportEvent);
    connect(m_pRelay, &RelayChannel::voice_status, this, &VideoPlayDlg::OnVoiceStatus);
    CServiceManager* service = CServiceManager::GetInstance();
    service->AttachServiceEvent(this);
    service->AvAttachVoiceTalkManager(this);
}

// Detaching from the service comes before the relay is closed, so no further Update call posts
// into a closed relay.
VideoPlayDlg::~VideoPlayDlg()
{
    CServiceManager* service = CServiceManager::GetInstance();
    int talk = 0;
    service->AvVoiceGetTalkStatus(talk);
    if (talk == kTalkOpen) {
        service->AvVoiceStopTalk();
    }
    m_pPane->CloseVideo();
    service->DetachServiceEvent(this);
    service->AvDetachVoiceTalkManager(this);
    m_pRelay->Close();
    delete m_pPane;
    delete m_ui;
}

int VideoPlayDlg::PlayCamera(unsigned long long cameraId)
{
    return m_pPane->PlayCamera(cameraId, kSubStream, true);
}

void VideoPlayDlg::resizeEvent(QResizeEvent* event)
{
    m_pPane->resize(event->size());
    DialogEx::resizeEvent(event);
}

void VideoPlayDlg::Update(const CEventBean& event)
{
    // Other event types are dropped here, before they are queued on the relay.
    if (event.m_nType == kStreamState || event.m_nType == kPlayState) {
        m_pRelay->Post(event);
    }
}

void VideoPlayDlg::Update(const CVoiceStatusBean& status)
{
    m_pRelay->Post(status);
}

void VideoPlayDlg::OnReportEvent(const RelayedEvent& event)
{
    const int type = event.GetType();
    // Only events whose object id equals the pane's play window pointer, read as an integer,
    // belong to this dialog.
    if ((type != kStreamState && type != kPlayState) ||
        event.GetObjectId() != static_cast<long long>(reinterpret_cast<quintptr>(m_pPane->GetPlayWnd()))) {
        return;
    }
    // Both matching types reset the render timer; only a play state goes on to query the service's
    // status.
    m_pPane->UpdateRenderTimer(0);
    if (type != kPlayState) {
        return;
    }
    CPlayStatusBean status;
    CServiceManager::GetInstance()->AvPlayGetStatus(m_pPane->GetPlayWnd(), status);
    // Back at "live requested": the stream is gone and would have to be opened anew.
    if (status.m_nPlayStatus == kLiveRequested) {
        Q_EMIT closePlayView();
    }
}

void VideoPlayDlg::OnVoiceStatus(const CVoiceStatusBean& status)
{
    m_pPane->UpdateVoiceStatus(status);
}
