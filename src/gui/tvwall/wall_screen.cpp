/*
 * Runs one wall screen: its bound decoder channel, its pane grid rebuilt from the layout code, the
 * selected pane and the screen's alarm marks. Changes of mode, binding and alarm emit update_pane,
 * which is queued, so UpdatePane rebuilds the panes later from the event loop. SetLayout deletes
 * every pane and builds new ones from WallPaneLayout. Commands for one pane go to m_pSelectedPane
 * and screen-wide ones go to every pane from GetPanes. A service call that fails posts its code's
 * text through WallPop.
 */
#include "gui/tvwall/wall_screen.h"

#include "api/api_service.h"
#include "gui/pane/video_play.h"
#include "gui/tvwall/decoder_chn_config.h"
#include "gui/tvwall/wall_pane.h"
#include "gui/tvwall/wall_pane_layout.h"
#include "gui/tvwall/wall_pop.h"
#include "gui/tvwall/wall_screen_marks.h"
#include "gui/tvwall/wall_wnd.h"
#include "records/api_data_device.h"
#include "ui_wall_screen.h"

#include <QLayoutItem>

namespace {

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// The upper 32 bits of a channel id are the decoder id used for device calls, so
// 0x0000000500000002 gives 5.
int DecoderOf(VY_ULONGLONG channel)
{
    return static_cast<int>(channel >> 32);
}

}  // namespace

WallScreen::WallScreen(int wallId, int row, int column, int screenId, QWidget* parent)
    : QWidget(parent),
      m_ui(new Ui::WallScreen),
      m_nRow(row),
      m_nColumn(column),
      m_nWallId(wallId),
      m_nScreenId(screenId)
{
    m_ui->setupUi(this);
    // The bound channel is read once here; afterwards only BindChannel changes m_ullChannel.
    Svc()->TvwallGetBindChannel(m_nWallId, m_nScreenId, m_ullChannel);
    // Queued, so the rebuild, which deletes panes, runs only after the emitting call has returned.
    connect(this, &WallScreen::update_pane, this, &WallScreen::UpdatePane, Qt::QueuedConnection);
}

WallScreen::~WallScreen()
{
    delete m_ui;
}

QList<WallPane*> WallScreen::GetPanes() const
{
    QList<WallPane*> panes;
    // Layout order is insertion order, so the list follows pane index. Items that are not panes
    // are skipped.
    for (int i = 0; i < m_ui->gridLayout->count(); ++i) {
        QLayoutItem* item = m_ui->gridLayout->itemAt(i);
        if (auto* pane = qobject_cast<WallPane*>(item != nullptr ? item->widget() : nullptr)) {
            panes.append(pane);
        }
    }
    return panes;
}

void WallScreen::SetConfigState(bool on)
{
    m_bConfigMode = on;
    Q_EMIT update_pane();
}

void WallScreen::UpdatePane()
{
    int code = 0;
    // Configuration mode and an alarm both show one pane (code 0). Otherwise the stored layout is
    // read back into m_nLayoutCode and rebuilt, forced even when unchanged, without being written
    // to the service.
    if (!m_bConfigMode && !m_bAlarming) {
        Svc()->TvwallGetLayout(m_nWallId, m_nScreenId, m_nLayoutCode);
        code = m_nLayoutCode;
    }
    SetLayout(code, true, false);
}

bool WallScreen::SetLayout(int layoutCode, bool force, bool store)
{
    // Returns false with nothing changed when the code is current and not forced, or when storing
    // it fails.
    if (layoutCode == m_nLayoutCode && !force) {
        return false;
    }
    if (store) {
        // The service is written before the grid changes, so a refusal keeps the old panes and the
        // old code.
        const int result = Svc()->TvwallSetLayout(m_nWallId, m_nScreenId, layoutCode);
        if (result != 0) {
            WallPop::Error(result);
            return false;
        }
        m_nLayoutCode = layoutCode;
    }
    // Removes every item, deleting each widget along with its layout item.
    while (QLayoutItem* item = m_ui->gridLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The selected pane was deleted above, so the pointer must not outlive it.
    m_pSelectedPane = nullptr;
    const QList<WallPaneLayout::Cell> cells = WallPaneLayout::Cells(layoutCode);
    for (int i = 0; i < cells.size(); ++i) {
        const WallPaneLayout::Cell& cell = cells.at(i);
        AddPane(i, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    }
    setPaneLayout();
    QLayoutItem* first = m_ui->gridLayout->itemAt(0);
    if (auto* pane = qobject_cast<WallPane*>(first != nullptr ? first->widget() : nullptr)) {
        // Only the first pane carries the screen's alarm state.
        pane->SetAlarmState(m_bAlarmChannel, m_bAlarming);
    }
    return true;
}

void WallScreen::AddPane(int paneIndex, int row, int column, int rowSpan, int columnSpan)
{
    // Each pane takes the mode and binding current when it is built. A later change to either
    // needs a rebuild or a per-pane call such as SetChannelBound.
    auto* pane = new WallPane(m_nWallId, m_nScreenId, paneIndex, m_bConfigMode, IsBound(), this);
    connect(pane, &WallPane::pane_selected, this, &WallScreen::onPaneSelected);
    connect(pane, &WallPane::cam_list_changed, this, &WallScreen::cam_list_changed);
    connect(pane, &WallPane::setPaneLayoutSig, this, &WallScreen::setPaneLayout);
    connect(pane, &WallPane::setUnBindCamera, this, &WallScreen::UnBindCamera);
    connect(pane, &WallPane::double_click_pane, this, &WallScreen::OnDoubleClickPane);
    connect(pane, &WallPane::refresh_all_wnd, this, &WallScreen::OnRefreshAllWnd);
    m_ui->gridLayout->addWidget(pane, row, column, rowSpan, columnSpan);
}

void WallScreen::setPaneLayout()
{
    // Every row and column stretch is set back to 0, whatever layout the grid held.
    for (int r = 0; r < m_ui->gridLayout->rowCount(); ++r) {
        m_ui->gridLayout->setRowStretch(r, 0);
    }
    for (int c = 0; c < m_ui->gridLayout->columnCount(); ++c) {
        m_ui->gridLayout->setColumnStretch(c, 0);
    }
}

void WallScreen::onPaneSelected(WallPane* pane, bool additive)
{
    // Reselecting the same pane keeps it selected but still emits both signals.
    if (pane != m_pSelectedPane) {
        if (m_pSelectedPane != nullptr) {
            m_pSelectedPane->Deselect();
        }
        m_pSelectedPane = pane;
    }
    Q_EMIT ScreenSelected(this, additive);
    Q_EMIT select_changed();
}

void WallScreen::Deselect()
{
    if (m_pSelectedPane != nullptr) {
        m_pSelectedPane->Deselect();
    }
    m_pSelectedPane = nullptr;
}

void WallScreen::OnRefreshAllWnd()
{
    for (WallPane* pane : GetPanes()) {
        pane->RefreshStatus();
    }
}

void WallScreen::UnBindCamera()
{
    for (WallPane* pane : GetPanes()) {
        pane->UnbindCamera();
    }
}

void WallScreen::OnDoubleClickPane(int paneIndex)
{
    // Any answer but 0 counts as zoomed, the service's "not supported" too.
    const bool zoomed = Svc()->TvwallIsZoomIn(m_nWallId, m_nScreenId) != 0;
    if (!zoomed) {
        // Before zooming in, a running sequence on the selected pane that is not paused gets
        // paused. A failed pause is reported, and the zoom is still tried.
        if (m_pSelectedPane != nullptr && m_pSelectedPane->IsSeqPlaying() && !m_pSelectedPane->IsPaused()) {
            const int paused = Svc()->TvwallPause(m_nWallId, m_nScreenId, paneIndex);
            if (paused != 0) {
                WallPop::Error(paused);
            }
        }
        const int result = Svc()->TvwallZoomIn(m_nWallId, m_nScreenId, paneIndex);
        if (result != 0) {
            WallPop::Error(result);
        } else {
            // The other panes hide only after the service accepts the zoom, and only for layouts
            // that HidesOthersOnZoom lists.
            ShowOtherPanes(paneIndex, false);
        }
        return;
    }
    // Zooming out first resumes a paused sequence and refreshes every pane's status, then asks the
    // service.
    if (m_pSelectedPane != nullptr && m_pSelectedPane->IsSeqPlaying() && m_pSelectedPane->IsPaused()) {
        const int resumed = Svc()->TvwallResume(m_nWallId, m_nScreenId, paneIndex);
        if (resumed != 0) {
            WallPop::Error(resumed);
        }
    }
    OnRefreshAllWnd();
    const int result = Svc()->TvwallZoomOut(m_nWallId, m_nScreenId);
    if (result != 0) {
        WallPop::Error(result);
    } else {
        ShowOtherPanes(paneIndex, true);
    }
}

void WallScreen::ShowOtherPanes(int paneIndex, bool show)
{
    // Under other layout codes, zooming leaves all panes visible.
    if (!WallPaneLayout::HidesOthersOnZoom(m_nLayoutCode)) {
        return;
    }
    for (WallPane* pane : GetPanes()) {
        if (pane->GetPaneIndex() != paneIndex) {
            pane->setVisible(show);
        }
    }
}

void WallScreen::BindChannel(bool bind, VY_ULONGLONG channel)
{
    if (bind) {
        // A spliced screen keeps its channel; the refusal is posted and nothing is sent to the
        // service.
        if (IsSpliced()) {
            WallPop::Post(0, tr("Cannot bind to another channel, because the screen is spliced."));
            return;
        }
        int status = 0;
        // A failed status read returns without any message.
        if (Svc()->DevGetChannelStatus(channel, status) != 0) {
            return;
        }
        // Status 1 means the channel is already bound elsewhere, as the message says, so binding
        // is refused.
        if (status == 1) {
            WallPop::Post(0, tr("This channel has been bound to a screen."));
            return;
        }
        const int result = Svc()->TvwallBindChannel(m_nWallId, m_nScreenId, channel);
        if (result != 0) {
            WallPop::Error(result);
            return;
        }
        m_ullChannel = channel;
        // Binding updates the panes in place, while unbinding rebuilds them through update_pane.
        for (WallPane* pane : GetPanes()) {
            pane->SetChannelBound(true);
        }
        return;
    }
    // Only the currently bound channel can be unbound; any other id is ignored.
    if (channel != m_ullChannel) {
        return;
    }
    if (IsSpliced()) {
        WallPop::Post(0, tr("Cannot unbind channel, because the screen is spliced."));
        return;
    }
    const int result = Svc()->TvwallUnbindChannel(m_nWallId, m_nScreenId);
    if (result != 0) {
        WallPop::Error(result);
        return;
    }
    m_ullChannel = kNoChannel;
    // Unbinding also drops the alarm camera and the alarm-channel mark.
    m_ullAlarmCamera = WallAlarmState::kNone;
    m_bAlarmChannel = false;
    Q_EMIT update_pane();
}

void WallScreen::CloseChannel()
{
    if (m_bConfigMode) {
        if (IsSpliced()) {
            // Restoring needs a WallWnd parent; under any other parent nothing happens.
            if (auto* wall = qobject_cast<WallWnd*>(parentWidget())) {
                wall->RestoreSplice(this);
            }
        } else {
            BindChannel(false, m_ullChannel);
        }
        return;
    }
    if (m_pSelectedPane != nullptr) {
        m_pSelectedPane->ClosePane();
    }
}

int WallScreen::BindCamera(bool bind, VY_ULONGLONG camera)
{
    if (bind) {
        // With no selected pane, binding returns kErrNoPane. Unbinding asks every pane to drop the
        // camera and returns 0.
        return m_pSelectedPane != nullptr ? m_pSelectedPane->BindCamera(camera) : kErrNoPane;
    }
    for (WallPane* pane : GetPanes()) {
        pane->UnbindIfCamera(camera);
    }
    return 0;
}

void WallScreen::StopPlay()
{
    if (m_pSelectedPane != nullptr) {
        m_pSelectedPane->StopPlay();
    }
}

bool WallScreen::PreviewCamera(VideoPlay* view)
{
    if (m_pSelectedPane != nullptr) {
        return m_pSelectedPane->PreviewCamera(view);
    }
    // With no selected pane, the preview view, if given, is closed and false is returned.
    if (view != nullptr) {
        view->CloseVideo();
    }
    return false;
}

void WallScreen::SetSeqState(bool on)
{
    for (WallPane* pane : GetPanes()) {
        pane->SetSeqState(on);
    }
}

void WallScreen::SetSeqCamera(int screenId, int paneIndex, VY_ULONGLONG camera, int value)
{
    // Ids of other screens are ignored. Each pane on this screen receives the call along with the
    // pane index.
    if (screenId != m_nScreenId) {
        return;
    }
    for (WallPane* pane : GetPanes()) {
        pane->SetSeqCamera(paneIndex, camera, value);
    }
}

bool WallScreen::GetScreenNum(int* count)
{
    if (!IsBound()) {
        WallPop::Post(0, tr("Please bind a channel first."));
        return false;
    }
    // The service writes count for the decoder of the bound channel.
    const int result = Svc()->DevGetScreenNum(DecoderOf(m_ullChannel), count);
    if (result != 0) {
        WallPop::Error(result);
        return false;
    }
    return true;
}

void WallScreen::ConfigVideoOut()
{
    if (!IsBound()) {
        WallPop::Post(0, tr("Please bind a channel first."));
        return;
    }
    int format = 0;
    const int read = Svc()->DevGetVideoOutFormat(m_ullChannel, &format);
    if (read != 0) {
        WallPop::Error(read);
        return;
    }
    // The dialog runs an event loop in which a wall event may rebuild (delete) this screen: it hangs
    // on the window instead, and nothing of the screen is read after it.
    const VY_ULONGLONG channel = m_ullChannel;
    DecoderChnConfig dialog(window());
    // The dialog gets the current format as the only entry in its format list.
    dialog.SetChannelInfo(channel, format, QList<int>{format});
    // 1 is QDialog::Accepted; any other result leaves the format untouched.
    if (dialog.exec() != 1) {
        return;
    }
    const int result = Svc()->DevSetVideoOutFormat(channel, dialog.GetFormat());
    if (result != 0) {
        WallPop::Error(result);
    }
}

bool WallScreen::SetSplice(int columns, int rows)
{
    const int result = Svc()->TvwallSetSpliceScreen(m_nWallId, m_nScreenId, columns, rows);
    if (result != 0) {
        WallPop::Error(result);
        return false;
    }
    return true;
}

bool WallScreen::DelSplice()
{
    // A screen spanning one column and one row is not spliced, so this returns false without a
    // service call.
    if (m_nColumnSpan <= 1 && m_nRowSpan <= 1) {
        return false;
    }
    const int result = Svc()->TvwallDelSpliceScreen(m_nWallId, m_nScreenId);
    if (result != 0) {
        WallPop::Error(result);
        return false;
    }
    return true;
}

void WallScreen::SetSpans(int columns, int rows)
{
    // Only stores the spans; the service is not told.
    m_nColumnSpan = columns;
    m_nRowSpan = rows;
}

void WallScreen::AddSplicedScreen(WallScreen* screen)
{
    m_oSplicedScreens.append(screen);
    const QList<WallPane*> panes = GetPanes();
    if (!panes.isEmpty()) {
        // The first pane redraws after the list of spliced screens changes.
        panes.first()->UpdateDisplay();
    }
}

void WallScreen::ClearSplicedScreens()
{
    m_oSplicedScreens.clear();
    const QList<WallPane*> panes = GetPanes();
    if (!panes.isEmpty()) {
        panes.first()->UpdateDisplay();
    }
}

bool WallScreen::ToggleAlarmChannel(VY_ULONGLONG* alarmChannel)
{
    // An unbound screen is refused with a hint. When the mark is cleared, it is also cleared in
    // the service with kNone.
    const int toggle = WallScreenMarks::ToggleAlarmChannel(m_ullChannel, alarmChannel);
    if (toggle == WallScreenMarks::kRefusedUnbound) {
        WallPop::Post(0, tr("Please bind a channel first."));
        return false;
    }
    if (toggle == WallScreenMarks::kCleared) {
        Svc()->TvwallSetAlarmChannel(WallScreenMarks::kNone);
    }
    return true;
}

void WallScreen::RefreshAlarm(const WallAlarmState& state)
{
    VY_ULONGLONG id = WallScreenMarks::kNone;
    // The new marks come from the service's alarm channel id, the screen's channel, the event
    // state and the previous marks. The redraw follows through the queued update_pane.
    Svc()->TvwallGetAlarmChannel(id);
    WallScreenMarks::Marks before;
    before.alarmChannel = m_bAlarmChannel;
    before.alarming = m_bAlarming;
    before.alarmCamera = m_ullAlarmCamera;
    const WallScreenMarks::Marks marks = WallScreenMarks::Refresh(id, m_ullChannel, state, before);
    m_bAlarmChannel = marks.alarmChannel;
    m_bAlarming = marks.alarming;
    m_ullAlarmCamera = marks.alarmCamera;
    Q_EMIT update_pane();
}

QString WallScreen::GetName() const
{
    if (!IsBound()) {
        return WallScreenMarks::UnboundName(m_nRow, m_nColumn);
    }
    CDeviceBean device;
    const int result = Svc()->DevGetElement(DecoderOf(m_ullChannel), device);
    // A failed device lookup posts the error, and the screen is named with an empty string.
    if (result != 0) {
        WallPop::Error(result);
        return QString();
    }
    QStringList merged;
    // Spliced screens' names are appended through their own GetName, so each of those lookups may
    // post its own error.
    for (const WallScreen* screen : m_oSplicedScreens) {
        merged.append(screen->GetName());
    }
    return WallScreenMarks::BoundName(QString::fromStdString(device.m_strName), m_ullChannel, merged);
}

QString WallScreen::GetAlarmCameraName() const
{
    // Empty unless the screen is an alarm channel that is alarming. A failed camera lookup also
    // gives an empty name, with no message.
    if (!m_bAlarmChannel || !m_bAlarming) {
        return QString();
    }
    CCameraBean camera;
    if (Svc()->GroupGetCamera(m_ullAlarmCamera, camera) != 0) {
        return QString();
    }
    return QString::fromStdString(camera.m_strName);
}
