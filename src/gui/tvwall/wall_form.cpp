/*
 * Drives the TV wall page. The constructor styles and wires the group tree, decoder panel, play
 * bar, layout chooser and preview to the page's slots, loads the stored walls as MDI sub-windows
 * and subscribes to the service. Most requests go to the active sub-window's WallWnd or its
 * selected WallPane, with a hint when no wall is active. Update forwards four event types to the
 * relay channel, and OnReportEvent handles them on the GUI thread. m_oAlarm is handed to every
 * wall by RefreshAlarmChn, and the destructor writes each wall's window geometry back before
 * detaching.
 */
#include "gui/tvwall/wall_form.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/group_panel_logic.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/live/live_sequence_interval.h"
#include "gui/tvwall/decoder_panel.h"
#include "gui/tvwall/my_sub_window.h"
#include "gui/tvwall/preview_panel.h"
#include "gui/tvwall/wall_info.h"
#include "gui/tvwall/wall_layout.h"
#include "gui/tvwall/wall_pane.h"
#include "gui/tvwall/wall_play_ctrl.h"
#include "gui/tvwall/wall_pop.h"
#include "gui/tvwall/wall_query_record.h"
#include "gui/tvwall/wall_wnd.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "ui_wall_form.h"
#include "ui_wall_play_ctrl.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The event types Update forwards and OnReportEvent handles; any other type is dropped.
constexpr int kStreamReport = 6;
constexpr int kWallChanged = 18;
constexpr int kSeqStep = 31;
constexpr int kAlarmLive = 34;
// Pixels kept between the preview and the page's right edge and between the preview and the play
// bar's top.
constexpr int kPreviewGap = 6;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// Two camera types never go onto a wall.
bool WallFormDevFilter(int /*groupId*/, const CDeviceBean* device)
{
    // A null device passes the filter; so does any device whose type is neither of the two values.
    return device == nullptr || (device->m_nDevType != 113 && device->m_nDevType != 99);
}

}  // namespace

WallForm::WallForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::WallForm)
{
    m_ui->setupUi(this);
    for (QPushButton* button : {m_ui->btnAdd, m_ui->btnDel, m_ui->btnEdit, m_ui->btnSplice, m_ui->btnRestore,
                                m_ui->btnAlarm, m_ui->btnAlarmCancel}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    m_ui->frameBTN->setObjectName(QStringLiteral("ToolPanel1"));
    m_ui->oEditPanel->setObjectName(QStringLiteral("PanelBackgroud4"));
    m_ui->frame->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->wallGroupPanel->setObjectName(QStringLiteral("PanelBackgroud2"));
    for (QLabel* line :
         {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3, m_ui->divisionLine_4, m_ui->divisionLine_5}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    m_ui->btnCamera->setObjectName(QStringLiteral("PanelCtrl1"));
    m_ui->btnDec->setObjectName(QStringLiteral("PanelCtrl1"));
    m_ui->btnOper->setObjectName(QStringLiteral("CustomTabBtn"));
    m_ui->btnConf->setObjectName(QStringLiteral("CustomTabBtn"));

    m_ui->oGroup->InitPanel(false, GroupPanelLogic::kModeWall, &WallFormDevFilter);
    // Only the second splitter pane takes extra space when the page grows.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);

    // The layout chooser starts hidden; OnScreen places and shows it.
    m_pLayout = new WallLayout(this);
    m_pLayout->hide();
    m_pPreview = new PreviewPanel(this);

    connect(m_ui->oGroup, &GroupPanel::play_stream, this, &WallForm::OnPlayStream);
    connect(m_ui->oGroup, &GroupPanel::play_back, this, &WallForm::OnPlayback);
    connect(m_ui->oGroup, &GroupPanel::play_groupseq_wall, this, &WallForm::OnSeqInWall);
    connect(m_ui->oGroup, &GroupPanel::play_groupseq_wall_pane, this, &WallForm::OnSeqInWallPane);
    connect(m_ui->oGroup, &GroupPanel::play_groupseq_Mul_wall_pane, this, &WallForm::OnSeqInMulWallPane);
    connect(m_ui->oDecoder, &DecoderPanel::bind_channel, this, &WallForm::OnBindChannel);
    connect(m_pLayout, &WallLayout::OnClickLayout, this, &WallForm::OnSetLayout);
    // A size change from the preview moves it again with its new size, keeping it anchored at the
    // bottom right.
    connect(m_pPreview, &PreviewPanel::resize_signal, this, [this](int w, int h) { RefreshVideoPos(w, h); });
    connect(m_pPreview, &PreviewPanel::show_signal, this, &WallForm::on_btnPreview_clicked);
    // Both alarm buttons run the same toggle; UpdateEditButtons shows just one of them at a time.
    connect(m_ui->btnAlarm, &QPushButton::clicked, this, &WallForm::OnSetAlarmChn);
    connect(m_ui->btnAlarmCancel, &QPushButton::clicked, this, &WallForm::OnSetAlarmChn);
    Ui::WallPlayCtrl* bar = m_ui->oPlayPanel->m_ui;
    connect(bar->btnLive, &QPushButton::clicked, this, &WallForm::OnClickLive);
    connect(bar->btnRec, &QPushButton::clicked, this, &WallForm::OnSearchRecord);
    connect(bar->btnScreenLayout, &QPushButton::clicked, this, &WallForm::OnScreen);
    connect(bar->btnStop, &QPushButton::clicked, this, &WallForm::OnStop);
    connect(bar->btnNext, &QPushButton::clicked, this, &WallForm::OnNext);
    connect(bar->btnPause, &QPushButton::clicked, this, &WallForm::OnPause);
    connect(bar->btnPrev, &QPushButton::clicked, this, &WallForm::OnPrev);
    connect(bar->btnResume, &QPushButton::clicked, this, &WallForm::OnResume);
    connect(m_ui->oPlayPanel, &WallPlayCtrl::set_speed, this, &WallForm::OnSpeedPlay);
    connect(m_ui->oPlayPanel->GetIntervalPopup(), &LiveSequenceInterval::set_interval, this, &WallForm::OnSetInterval);

    // The preview follows the play bar as the page lays it out.
    m_ui->oPlayPanel->installEventFilter(this);
    // Zero width and height make RefreshVideoPos use the panel's current size.
    RefreshVideoPos(0, 0);
    m_ui->btnOper->setCheckable(true);
    m_ui->btnConf->setCheckable(true);
    LoadWalls();
    // Runs after LoadWalls: a page with no stored wall opens in configuration mode, otherwise in
    // operation mode, and each loaded window gets the mode from here.
    SetConfigState(m_ui->mdiArea->subWindowList().isEmpty());

    // The relay exists before the subscriptions, so Update never posts through a null channel.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &WallForm::OnReportEvent);
    Svc()->TvwallAttachEvent(this);
    Svc()->GroupAttachEvent(this);
    Svc()->NetKBAttachDeviceUpdateEvent(this);
}

WallForm::~WallForm()
{
    // Each open wall's position and size in the MDI area is written back through the service;
    // AddWallWnd moves the window there on the next load.
    for (QMdiSubWindow* sub : m_ui->mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* wall = qobject_cast<WallWnd*>(sub->widget());
        if (wall == nullptr) {
            continue;
        }
        CTvwallBean record = wall->GetWall();
        record.m_nXPos = sub->pos().x();
        record.m_nYPos = sub->pos().y();
        record.m_nWidth = sub->width();
        record.m_nHeight = sub->height();
        Svc()->TvwallModifyElement(record);
    }
    // Detaching comes before closing the relay and deleting the UI, so no service event is posted
    // to a page being torn down.
    Svc()->NetKBDetachDeviceUpdateEvent(this);
    Svc()->TvwallDetachEvent(this);
    Svc()->GroupDetachEvent(this);
    m_pRelay->Close();
    delete m_ui;
}

void WallForm::ResetForUser() {}

void WallForm::PostWallHint()
{
    WallPop::Post(1, tr("Please select a video wall."));
}

WallWnd* WallForm::ActiveWallOrHint()
{
    if (m_ui->mdiArea->activeSubWindow() == nullptr) {
        PostWallHint();
        return nullptr;
    }
    return GetActiveWall();
}

QList<WallWnd*> WallForm::WallWindows() const
{
    QList<WallWnd*> walls;
    // Creation order, skipping any sub-window whose widget is not a WallWnd.
    for (QMdiSubWindow* sub : m_ui->mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* wall = qobject_cast<WallWnd*>(sub->widget())) {
            walls.append(wall);
        }
    }
    return walls;
}

WallWnd* WallForm::GetActiveWall() const
{
    QMdiSubWindow* sub = m_ui->mdiArea->activeSubWindow();
    return sub != nullptr ? qobject_cast<WallWnd*>(sub->widget()) : nullptr;
}

void WallForm::LoadWalls()
{
    std::list<CTvwallBean> walls;
    // On a failed query the error is shown and no wall window is made.
    const int result = Svc()->TvwallQueryElement(walls);
    if (result != 0) {
        WallPop::Error(result);
        return;
    }
    for (const CTvwallBean& wall : walls) {
        AddWallWnd(wall);
    }
}

WallWnd* WallForm::AddWallWnd(const CTvwallBean& wall)
{
    // The sub-window starts in the page's current mode.
    auto* sub = new MySubWindow(wall, m_bConfigMode);
    WallWnd* wallWnd = sub->GetWallWnd();
    connect(wallWnd, &WallWnd::select_changed, this, &WallForm::OnSelChanged);
    connect(wallWnd, &WallWnd::cam_list_changed, this, &WallForm::OnCamListChanged);
    m_ui->mdiArea->addSubWindow(sub, Qt::WindowFlags());
    sub->show();
    // The area places every window it takes; the wall goes back where it was stored.
    sub->move(wall.m_nXPos, wall.m_nYPos);
    return wallWnd;
}

void WallForm::SetConfigState(bool config)
{
    // Set first, so walls added later through AddWallWnd start in this mode.
    m_bConfigMode = config;
    if (config) {
        m_ui->wallGroupPanel->hide();
        m_ui->btnCamera->hide();
        m_ui->oPlayPanel->hide();
        m_ui->oDecoder->show();
        m_ui->btnDec->show();
        m_ui->oEditPanel->show();
        m_ui->btnOper->setChecked(false);
        m_ui->btnConf->setChecked(true);
        // Configuration hides the preview and operation shows it; each branch then refreshes the
        // bar it shows from the active wall or selected pane.
        m_pPreview->hide();
        UpdateEditButtons(nullptr);
    } else {
        m_ui->wallGroupPanel->show();
        m_ui->btnCamera->show();
        m_ui->oPlayPanel->show();
        m_ui->oDecoder->hide();
        m_ui->btnDec->hide();
        m_ui->oEditPanel->hide();
        m_ui->btnOper->setChecked(true);
        m_ui->btnConf->setChecked(false);
        m_pPreview->show();
        UpdatePlayCtrl(nullptr);
    }
    // Every sub-window switches, not only the active one, and the alarm marks are redrawn
    // afterwards.
    for (QMdiSubWindow* sub : m_ui->mdiArea->subWindowList()) {
        if (auto* mine = qobject_cast<MySubWindow*>(sub)) {
            mine->SetConfigState(config);
        }
    }
    RefreshAlarmChn();
}

void WallForm::UpdateEditButtons(WallWnd* wall)
{
    if (wall == nullptr) {
        wall = GetActiveWall();
    }
    // Without a wall both flags stay false, so Splice and Alarm show while Restore and Cancel
    // hide.
    bool spliced = false;
    bool alarmChannel = false;
    if (wall != nullptr) {
        wall->GetEditState(&spliced, &alarmChannel);
    }
    m_ui->btnSplice->setVisible(!spliced);
    m_ui->btnRestore->setVisible(spliced);
    m_ui->btnAlarm->setVisible(!alarmChannel);
    m_ui->btnAlarmCancel->setVisible(alarmChannel);
}

void WallForm::UpdatePlayCtrl(WallPane* pane)
{
    if (pane == nullptr) {
        pane = GetSelectedPane(false);
    }
    if (pane == nullptr) {
        // With no selected pane the bar shows play type 0, not paused, no camera.
        m_ui->oPlayPanel->SetPlayState(0, false, false);
        return;
    }
    m_ui->oPlayPanel->SetPlayState(pane->GetPlayType(), pane->IsPaused(), pane->HasCamera());
    m_ui->oPlayPanel->GetIntervalPopup()->SetInterval(static_cast<int>(pane->GetInterval()));
    m_ui->oPlayPanel->SetSpeed(static_cast<int>(pane->GetSpeed()));
}

void WallForm::RefreshAlarmChn()
{
    for (WallWnd* wall : WallWindows()) {
        wall->RefreshAlarm(m_oAlarm);
    }
}

WallPane* WallForm::GetSelectedPane(bool warn)
{
    if (m_ui->mdiArea->activeSubWindow() == nullptr) {
        if (warn) {
            PostWallHint();
        }
        return nullptr;
    }
    WallWnd* wall = GetActiveWall();
    // The wall gets the same warn flag, so it can post its own hint when no pane is selected.
    return wall != nullptr ? wall->GetSelectedPane(warn) : nullptr;
}

int WallForm::BindCamera(VY_ULONGLONG camera)
{
    WallWnd* wall = ActiveWallOrHint();
    if (wall == nullptr) {
        return kErrNoWall;
    }
    // The preview follows the new camera only while it is expanded; the bind result is returned
    // either way.
    const int result = wall->BindCamera(true, camera);
    if (m_pPreview->IsExpanded()) {
        wall->PreviewCamera(m_pPreview->GetVideoPlay());
    }
    return result;
}

void WallForm::on_btnOper_clicked()
{
    SetConfigState(false);
}

void WallForm::on_btnConf_clicked()
{
    SetConfigState(true);
    // The chooser belongs to the play bar, which configuration mode hides, so it is closed too.
    m_pLayout->hide();
}

void WallForm::on_btnAdd_clicked()
{
    WallInfo dialog(nullptr, this);
    // Only a dialog result of 1 adds a window, built from the wall record the dialog filled in.
    if (dialog.exec() == 1) {
        AddWallWnd(dialog.m_wall);
    }
}

void WallForm::on_btnEdit_clicked()
{
    QMdiSubWindow* sub = m_ui->mdiArea->activeSubWindow();
    if (sub == nullptr) {
        PostWallHint();
        return;
    }
    auto* wall = qobject_cast<WallWnd*>(sub->widget());
    if (wall == nullptr) {
        return;
    }
    wall->ModifyWall();
    // Title and stretch are refreshed from the wall after the edit.
    sub->setWindowTitle(wall->GetWallName());
    wall->UpdateStretch();
}

void WallForm::on_btnDel_clicked()
{
    if (m_ui->mdiArea->activeSubWindow() == nullptr) {
        PostWallHint();
        return;
    }
    m_ui->mdiArea->closeActiveSubWindow();
}

void WallForm::on_btnSplice_clicked()
{
    WallWnd* wall = ActiveWallOrHint();
    // The buttons swap only when the wall reports that the splice or restore took effect.
    if (wall != nullptr && wall->Splice(false)) {
        UpdateEditButtons(wall);
    }
}

void WallForm::on_btnRestore_clicked()
{
    WallWnd* wall = ActiveWallOrHint();
    if (wall != nullptr && wall->RestoreSplice(nullptr)) {
        UpdateEditButtons(wall);
    }
}

void WallForm::on_btnPreview_clicked()
{
    // Toggle first: a collapse ends here, while an expansion loads the active wall's selected
    // camera into the panel's video.
    m_pPreview->ToggleExpanded();
    if (!m_pPreview->IsExpanded()) {
        return;
    }
    if (WallWnd* wall = ActiveWallOrHint()) {
        wall->PreviewCamera(m_pPreview->GetVideoPlay());
    }
}

void WallForm::OnBindChannel(bool bind, VY_ULONGLONG channel)
{
    // An unbind goes to every wall, so the channel is released wherever it is bound; a bind goes
    // only to the active wall.
    if (!bind) {
        for (WallWnd* wall : WallWindows()) {
            wall->BindChannel(false, channel);
        }
        return;
    }
    if (WallWnd* wall = ActiveWallOrHint()) {
        wall->BindChannel(true, channel);
    }
}

void WallForm::OnPlayStream(VY_ULONGLONG camera, VY_INT stream)
{
    // Play only the camera just bound: a refused bind leaves the pane's previous camera in place.
    if (BindCamera(camera) != 0) {
        return;
    }
    // The pane is read after the bind, with a warning if the wall has none selected.
    WallPane* pane = GetSelectedPane(true);
    if (pane == nullptr) {
        return;
    }
    pane->RealPlay(stream);
    UpdatePlayCtrl(pane);
}

void WallForm::OnPlayback(VY_ULONGLONG camera)
{
    if (BindCamera(camera) != 0) {
        return;
    }
    // Playback binds the camera and then opens the record search for the selected pane.
    OnSearchRecord();
}

void WallForm::OnSearchRecord()
{
    WallPane* pane = GetSelectedPane(false);
    if (pane == nullptr) {
        return;
    }
    const VY_ULONGLONG camera = pane->GetCamera();
    if (camera == WallPane::kNoCamera) {
        return;
    }
    // The dialog runs an event loop: a wall event may rebuild the screen (deleting the pane) or give
    // the pane another camera before it returns.
    const QPointer<WallPane> asked(pane);
    WallQueryRecord dialog(camera, this);
    if (dialog.exec() != 1 || asked.isNull() || asked->GetCamera() != camera) {
        return;
    }
    // The bar's speed is reset to normal to match the playback that starts at normal speed.
    m_ui->oPlayPanel->SetSpeed(static_cast<int>(WallPane::kNormalSpeed));
    pane->RecordPlay(dialog.GetChosenTime(), WallPane::kNormalSpeed, dialog.GetRecords());
    // nullptr re-reads the selected pane, since the selection may have changed while the dialog
    // ran.
    UpdatePlayCtrl(nullptr);
}

void WallForm::OnClickLive()
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->PlayLive();
        UpdatePlayCtrl(pane);
    }
}

void WallForm::OnPause()
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->Pause();
        UpdatePlayCtrl(pane);
    }
}

void WallForm::OnResume()
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->Resume();
        UpdatePlayCtrl(pane);
    }
}

void WallForm::OnPrev()
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->Prev();
    }
}

void WallForm::OnNext()
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->Next();
    }
}

void WallForm::OnSpeedPlay(VY_UINT code)
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->SetSpeed(code);
    }
}

void WallForm::OnSetInterval(int seconds)
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->SetInterval(static_cast<VY_UINT>(seconds));
    }
}

void WallForm::OnSeqInWallPane(VY_INT groupId)
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->SeqDisplay(groupId);
        UpdatePlayCtrl(pane);
    }
}

void WallForm::OnSeqInMulWallPane(VY_INT groupId)
{
    if (WallPane* pane = GetSelectedPane(true)) {
        pane->ChlSeqDisplay(groupId);
        UpdatePlayCtrl(pane);
    }
}

void WallForm::OnSeqInWall(VY_INT groupId)
{
    if (WallWnd* wall = ActiveWallOrHint()) {
        wall->SeqDisplay(groupId);
        // A whole-wall sequence or stop touches several panes, so the bar is refreshed from
        // whichever pane is selected.
        UpdatePlayCtrl(nullptr);
    }
}

void WallForm::OnStop()
{
    if (WallWnd* wall = ActiveWallOrHint()) {
        wall->StopPlay();
        UpdatePlayCtrl(nullptr);
    }
}

void WallForm::OnScreen()
{
    WallWnd* wall = ActiveWallOrHint();
    if (wall == nullptr) {
        return;
    }
    // A screen whose window count could not be read has nothing to choose from.
    int count = 0;
    if (!wall->GetScreenNum(&count)) {
        m_pLayout->hide();
        return;
    }
    // The chooser is told how many windows the screen has before it opens.
    m_pLayout->SetMaxWindows(count);
    // Each click toggles the chooser; on opening, its bottom edge is put at the layout button's
    // global position.
    if (m_pLayout->isHidden()) {
        const QPoint at = m_ui->oPlayPanel->mapToGlobal(m_ui->oPlayPanel->GetLayoutButtonPos());
        m_pLayout->move(at.x(), at.y() - m_pLayout->height());
        m_pLayout->show();
    } else {
        m_pLayout->hide();
    }
}

void WallForm::OnSetLayout(VY_INT code)
{
    // The chosen layout goes to the active wall, with no hint when none is active.
    if (WallWnd* wall = GetActiveWall()) {
        wall->SetLayout(code);
    }
}

void WallForm::OnSetAlarmChn()
{
    WallWnd* wall = ActiveWallOrHint();
    if (wall == nullptr) {
        return;
    }
    // The current alarm channel is read first, staying kNone if the read leaves it; the wall
    // toggles it, and only an accepted toggle is written to the service.
    VY_ULONGLONG channel = WallAlarmState::kNone;
    Svc()->TvwallGetAlarmChannel(channel);
    if (!wall->ToggleAlarmChannel(&channel)) {
        return;
    }
    if (Svc()->TvwallSetAlarmChannel(channel) != 0) {
        WallPop::Post(1, tr("Failed to set alarm-triggered playing channel."));
        return;
    }
    // On success every wall redraws its alarm mark and the active wall's buttons swap.
    RefreshAlarmChn();
    UpdateEditButtons(wall);
}

void WallForm::OnSelChanged()
{
    // A new selection collapses the preview, so it never shows a pane that is no longer selected.
    if (m_pPreview->IsExpanded()) {
        m_pPreview->ToggleExpanded();
    }
    // The visible bar tells the mode: the play bar in operation, the edit buttons in
    // configuration.
    if (m_ui->oPlayPanel->isVisible()) {
        UpdatePlayCtrl(nullptr);
    } else {
        UpdateEditButtons(nullptr);
    }
}

void WallForm::OnCamListChanged()
{
    // A wall's camera list changed, so the group tree is refreshed.
    m_ui->oGroup->RefreshTree(false);
}

void WallForm::RefreshVideoPos(int width, int height)
{
    const QRect g = geometry();
    // A zero width or height keeps the panel's current size.
    if (width == 0 || height == 0) {
        width = m_pPreview->width();
        height = m_pPreview->height();
    }
    // Above the play bar while it shows, so that the panel never covers its buttons.
    int bottom = g.height();
    if (!m_ui->oPlayPanel->isHidden()) {
        bottom = qMin(bottom, m_ui->oPlayPanel->mapTo(this, QPoint(0, 0)).y());
    }
    // Right-aligned with a 6-pixel gap: on a 1000-wide page the 300-wide expanded panel goes to x
    // 694.
    m_pPreview->move(g.width() - width - kPreviewGap, bottom - height - kPreviewGap);
}

bool WallForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->oPlayPanel) {
        switch (event->type()) {
            // Any move, resize, show or hide of the play bar can change where its top lies, so the
            // preview is placed again.
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                RefreshVideoPos(0, 0);
                break;
            default:
                break;
        }
    }
    // The event is always passed on to PageForm; this filter never consumes it.
    return PageForm::eventFilter(watched, event);
}

void WallForm::moveEvent(QMoveEvent* /*event*/)
{
    RefreshVideoPos(0, 0);
}

void WallForm::resizeEvent(QResizeEvent* /*event*/)
{
    RefreshVideoPos(0, 0);
}

void WallForm::hideEvent(QHideEvent* /*event*/)
{
    // Leaving the page closes the layout chooser.
    m_pLayout->hide();
}

void WallForm::Update(const CEventBean& event)
{
    // Nothing here touches widgets; only the four handled types are posted, and all others are
    // never relayed.
    switch (event.m_nType) {
        case kStreamReport:
        case kWallChanged:
        case kSeqStep:
        case kAlarmLive:
            m_pRelay->Post(event);
            break;
        default:
            break;
    }
}

void WallForm::OnReportEvent(const RelayedEvent& event)
{
    switch (event.GetType()) {
        case kStreamReport: {
            // The low 32 bits of param1 hold a result code; only a nonzero code is shown.
            const int code = static_cast<int>(static_cast<quint32>(event.GetParam1() & 0xFFFFFFFFLL));
            if (code != 0) {
                WallPop::Error(code);
            }
            break;
        }
        case kWallChanged: {
            // The low 32 bits of the object id name the wall; the first window holding that id is
            // handed its own current record again.
            const int wallId = static_cast<int>(static_cast<quint32>(event.GetObjectId() & 0xFFFFFFFFLL));
            for (WallWnd* wall : WallWindows()) {
                if (wall->GetWall().m_nWallId == wallId) {
                    wall->SetWall(wall->GetWall());
                    break;
                }
            }
            break;
        }
        case kSeqStep: {
            // The relay's copy of the step; an event that carried none is dropped.
            const CTvwallSeqDisplayEventBean* step = event.GetTvwallSeqDisplay();
            if (step == nullptr) {
                break;
            }
            // The camera id comes in two 32-bit halves, each cast to quint32 so a negative low
            // half cannot spill into the high bits: high 1 and low 2 give 0x100000002.
            const VY_ULONGLONG camera = (static_cast<VY_ULONGLONG>(static_cast<quint32>(step->m_nCameraHigh)) << 32) |
                                        static_cast<quint32>(step->m_nCameraLow);
            // Every wall window gets the step along with its wall, screen and pane ids.
            for (WallWnd* wall : WallWindows()) {
                wall->SetSeqCamera(step->m_nWallId, step->m_nScreenId, step->m_nPaneIndex, camera, step->m_nValue);
            }
            break;
        }
        case kAlarmLive: {
            // A nonzero param2 means the alarm play failed; the alarm state is left as it was.
            if (event.GetParam2() != 0) {
                WallPop::Post(0, tr("Failed to play the alarm-triggered live video on video wall."));
                break;
            }
            // Param1 of 1 means playing. The camera is cleared first, so it stays kNone when
            // playback stopped or the device lookup fails.
            m_oAlarm.m_bAlarmPlaying = event.GetParam1() == 1;
            m_oAlarm.m_ullAlarmCamera = WallAlarmState::kNone;
            if (m_oAlarm.m_bAlarmPlaying) {
                // A device in no group has no camera here: the wall names no one else's.
                VY_ULONGLONG camera = WallAlarmState::kNone;
                const int device = static_cast<int>(static_cast<quint32>(event.GetObjectId() & 0xFFFFFFFFLL));
                if (Svc()->CameraGetFromDevId(device, camera) == 0) {
                    m_oAlarm.m_ullAlarmCamera = camera;
                }
            }
            // Every wall redraws its alarm mark from the new state, also when playback stopped.
            RefreshAlarmChn();
            break;
        }
        default:
            break;
    }
}
