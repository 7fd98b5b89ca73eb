/*
 * Shows a collapsible preview player beside the wall. Service events are filtered on the calling
 * thread and, with voice status, posted to the relay, which delivers them to the GUI thread.
 * Collapsing closes the video and reports the new size through resize_signal. The destructor stops
 * an open talk, detaches both observers and then closes the relay.
 */
#include "gui/tvwall/preview_panel.h"

#include "api/api_service.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/pane/video_play.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "ui_preview_panel.h"

namespace {

constexpr int kStreamState = 6;
constexpr int kVolume = 24;
constexpr int kPlayState = 26;
constexpr int kTalkOpen = 1;

}  // namespace

PreviewPanel::PreviewPanel(QWidget* parent) : QWidget(parent), m_ui(new Ui::PreviewPanel)
{
    m_ui->setupUi(this);
    m_pVideo = new VideoPlay(true, 0, -1, this);
    m_ui->horizontalLayout->insertWidget(1, m_pVideo);
    // The preview does not take drops.
    m_pVideo->setAcceptDrops(false);
    m_oLeft.addFile(QStringLiteral(":/png/left.png"), QSize(), QIcon::Normal, QIcon::Off);
    m_oRight.addFile(QStringLiteral(":/png/right.png"), QSize(), QIcon::Normal, QIcon::Off);
    // Starts collapsed, so the video is closed and hidden.
    SetExpanded(false);
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &PreviewPanel::OnReportEvent);
    connect(m_pRelay, &RelayChannel::voice_status, this, &PreviewPanel::OnVoiceStatus);
    CServiceManager* service = CServiceManager::GetInstance();
    // The casts pick the observer base, since the panel observes both service events and voice
    // status.
    service->AttachServiceEvent(static_cast<IObserver<CEventBean>*>(this));
    service->AvAttachVoiceTalkManager(static_cast<IObserver<CVoiceStatusBean>*>(this));
}

PreviewPanel::~PreviewPanel()
{
    CServiceManager* service = CServiceManager::GetInstance();
    int talk = 0;
    service->AvVoiceGetTalkStatus(talk);
    // Only an open talk is stopped.
    if (talk == kTalkOpen) {
        service->AvVoiceStopTalk();
    }
    service->DetachServiceEvent(static_cast<IObserver<CEventBean>*>(this));
    service->AvDetachVoiceTalkManager(static_cast<IObserver<CVoiceStatusBean>*>(this));
    // Closed after detaching, so no new post can follow.
    m_pRelay->Close();
    delete m_ui;
}

void PreviewPanel::SetExpanded(bool expand)
{
    int width = kExpandedWidth;
    if (expand) {
        m_bExpanded = true;
        m_pVideo->show();
        m_ui->pushButton->setIcon(m_oRight);
    } else {
        m_bExpanded = false;
        m_pVideo->CloseVideo();
        m_pVideo->hide();
        m_ui->pushButton->setIcon(m_oLeft);
        width = kCollapsedWidth;
    }
    resize(width, kHeight);
    Q_EMIT resize_signal(width, kHeight);
}

void PreviewPanel::ToggleExpanded()
{
    SetExpanded(!m_bExpanded);
}

void PreviewPanel::on_pushButton_clicked()
{
    // The button only signals; it does not toggle here.
    Q_EMIT show_signal();
}

void PreviewPanel::hideEvent(QHideEvent* /*event*/)
{
    // Hiding an expanded panel stops its video.
    if (m_bExpanded) {
        m_pVideo->CloseVideo();
        SetExpanded(false);
    }
}

void PreviewPanel::Update(const CEventBean& event)
{
    // Other types are dropped before the relay.
    if (event.m_nType == kStreamState || event.m_nType == kVolume || event.m_nType == kPlayState) {
        m_pRelay->Post(event);
    }
}

void PreviewPanel::Update(const CVoiceStatusBean& status)
{
    m_pRelay->Post(status);
}

void PreviewPanel::OnReportEvent(const RelayedEvent& event)
{
    const int type = event.GetType();
    // The event's object id is compared with the play window's address as an integer, so events of
    // other players are ignored.
    if ((type == kStreamState || type == kPlayState) &&
        event.GetObjectId() == static_cast<long long>(reinterpret_cast<quintptr>(m_pVideo->GetPlayWnd()))) {
        m_pVideo->UpdateRenderTimer(static_cast<int>(event.GetParam1()));
    }
}

void PreviewPanel::OnVoiceStatus(const CVoiceStatusBean& status)
{
    m_pVideo->UpdateVoiceStatus(status);
}
