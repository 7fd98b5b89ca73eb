/*
 * A floating, frameless PTZ panel for one video pane's camera. SetCamera binds the camera, device
 * id, pane and render window, and OnSetInfoTimeOut then refreshes the title, 3D state, patrol info
 * and auxiliary buttons. Pad, zoom and focus buttons send a command on press and a stop on
 * release; wiper, light, heater and snow buttons swap with their partner after sending. Service
 * events reach Update on the notifying thread, pass to the GUI thread through RelayChannel, are
 * filtered by device there and become a queued report_event that refreshes patrol data. The panel
 * drags by its title row and collapses or expands its lower part.
 */
#include "gui/ptz/video_ptz.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_video_ptz.h"

#include <QBitmap>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>

// The patrol list's text for the track, the same text PatrolRouteText::TrackText returns.
const char VideoPtz::kTrackText[] = "0[ ]";

namespace {

// Every service call in this file goes through the service manager singleton.
CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

}  // namespace

VideoPtz::VideoPtz(QWidget* parent) : QWidget(parent), ui(new Ui::VideoPtz)
{
    ui->setupUi(this);
    // The title is a camera name: shown as typed, never read as markup.
    ui->Name->setTextFormat(Qt::PlainText);
    // Style names: the slots stay bound through the form's names given above.
    setObjectName(QStringLiteral("PopWindBackgroud1"));
    // The style sheet paints the panel's own background only with this set.
    setAttribute(Qt::WA_StyledBackground);
    // Each widget gets its style sheet name here; several widgets share one name.
    const struct {
        QWidget* widget;
        const char* name;
    } styles[] = {
        {ui->widgetHead, "PopWindTitle"},
        {ui->btnClose, "CloseBtn4"},
        {ui->ptzwidget, "PopWindBackgroud1"},
        {ui->btnNW, "NorthWest"},
        {ui->btnN, "North"},
        {ui->btnNE, "NorthEast"},
        {ui->btnW, "West"},
        {ui->btnStop, "PtzStop"},
        {ui->btnE, "East"},
        {ui->btnSW, "SouthWest"},
        {ui->btnS, "South"},
        {ui->btnSE, "SouthEast"},
        {ui->btnFocusPlus, "PtzFocusIncrease"},
        {ui->btnFocusSub, "PtzFocusDecrease"},
        {ui->btnZoomPlus, "PtzIncrease"},
        {ui->btnZoomSub, "PtzDecrease"},
        {ui->btn3D, "3DPosition"},
        {ui->btn3DOff, "3DPositionOff"},
        {ui->btnAddPreset, "PtzAdd"},
        {ui->btnGotoPreset, "GotoPreset"},
        {ui->btnDelPreset, "PtzDel"},
        {ui->btnSetHome, "SetHome"},
        {ui->btnRec, "PatrolRecord"},
        {ui->stopRecordBtn, "PatrolRecordStop"},
        {ui->btnStartPatrol, "PatrolStart"},
        {ui->stopBtn, "PatrolRecordStop"},
        {ui->btnDelPatrol, "PtzDel"},
        {ui->btnPlan, "PatrolPlan"},
        {ui->label_3, "SpilitLabel"},
        {ui->label_2, "SpilitLabel"},
        {ui->label_4, "SpilitLabel"},
        {ui->widget_show, "PopWindBackgroud1"},
        {ui->ptzwidget_2, "PopWindBackgroud1"},
        {ui->widget_hide, "PopWindBackgroud1"},
        // An auxiliary button is drawn as the state its click leaves behind.
        {ui->btnLightOff_2, "LightOn"},
        {ui->btnLightOn_2, "LightOff"},
        {ui->btnWiperOff_2, "WiperOn"},
        {ui->btnWiperOn_2, "WiperOff"},
        {ui->btnIROff_2, "IROn"},
        {ui->btnIROn_2, "IROff"},
        {ui->btnHeatOff_2, "HeatOn"},
        {ui->btnHeatOn_2, "HeatOff"},
        {ui->btnSnowOff_2, "WipeSnowOn"},
        {ui->btnSnowOn_2, "WipeSnowOff"},
    };
    for (const auto& style : styles) {
        style.widget->setObjectName(QLatin1String(style.name));
    }

    // Starts collapsed: the compact part is shown and the panel is sized to kCollapsedHeight.
    on_btnHidePtz_clicked();
    // A frameless tool window that stays on top; moving is handled in mouseMoveEvent.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);

    // Pressing starts a move through the button's on_..._pressed slot, and releasing any of these
    // sends a stop from OnBtnReleased, so a move lasts as long as the button is held.
    for (QPushButton* button : {ui->btnE, ui->btnW, ui->btnN, ui->btnS, ui->btnNE, ui->btnNW, ui->btnSE, ui->btnSW,
                                ui->btnZoomPlus, ui->btnZoomSub, ui->btnFocusPlus, ui->btnFocusSub}) {
        connect(button, &QPushButton::released, this, &VideoPtz::OnBtnReleased);
    }
    // activated fires only for the operator's choice, not for index changes made in code.
    connect(ui->cbxPatrol, QOverload<int>::of(&QComboBox::activated), this, &VideoPtz::getCurrentInfo);
    connect(ui->cbxPreset, &PresetComboBoxInPtz::showPresetList, this, &VideoPtz::getPresetList);
    // Queued, so OnReportEvent runs after OnRelayedEvent has returned rather than inside it.
    connect(this, &VideoPtz::report_event, this, &VideoPtz::OnReportEvent, Qt::QueuedConnection);

    // Each pad button takes the mouse only inside the opaque area of its wedge.
    const struct {
        QPushButton* button;
        const char* picture;
    } masks[] = {
        {ui->btnW, ":/png/ptz-left.png"},    {ui->btnNW, ":/png/ptz-left-up.png"},
        {ui->btnN, ":/png/ptz-up.png"},      {ui->btnNE, ":/png/ptz-right-up.png"},
        {ui->btnE, ":/png/ptz-right.png"},   {ui->btnSE, ":/png/ptz-right-down.png"},
        {ui->btnS, ":/png/ptz-down.png"},    {ui->btnSW, ":/png/ptz-left-down.png"},
        {ui->btnStop, ":/png/ptz-stop.png"},
    };
    for (const auto& mask : masks) {
        // Scaled to the button's current size so the mask lines up; a picture that fails to load
        // leaves the button unmasked.
        const QPixmap picture = QPixmap(QLatin1String(mask.picture)).scaled(mask.button->size());
        if (!picture.isNull()) {
            mask.button->setMask(picture.mask());
        }
    }

    // Named before the pages are shown: the style sheet dresses a widget by its name when it is
    // first polished.
    for (QComboBox* box : {static_cast<QComboBox*>(ui->cbxPatrol), static_cast<QComboBox*>(ui->cbxPreset)}) {
        box->setObjectName(QStringLiteral("combPublic"));
        box->setView(new QListView(box));
    }

    ShowPatrolPage(false);
    ShowPresetPage(false);
    ui->btn3DOff->hide();
    ui->btnPresetOff->hide();
    ui->btnPatrolOff->hide();
    on_btnPatrol_clicked();

    // The IR pair stays hidden because ResetAuxiliaryPairs leaves it alone; its clicks only report
    // that the function is unsupported.
    ui->btnIROn_2->hide();
    ui->btnIROff_2->hide();
    ResetAuxiliaryPairs();

    // The relay exists before the service is attached, so Update never posts into a missing relay.
    // For the same reason, the destructor detaches before closing it.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &VideoPtz::OnRelayedEvent);
    Svc()->AttachServiceEvent(this);
}

VideoPtz::~VideoPtz()
{
    Svc()->DetachServiceEvent(this);
    m_pRelay->Close();
    delete ui;
}

void VideoPtz::SetCamera(const QString& title, VY_ULONGLONG cameraId, int paneIndex, void* window)
{
    ui->Name->setText(title);
    m_ullCameraId = cameraId;
    // The device id is the low 32 bits of the camera id: 0x0000000500000003 gives 3.
    m_nDevId = static_cast<int>(cameraId & 0xFFFFFFFFULL);
    m_nPaneIndex = paneIndex;
    m_pWindow = window;

    CDeviceBean device;
    Svc()->DevGetElement(m_nDevId, device);
    // m_bTypeFlag is true only for device types 33, 49 and 99.
    m_bTypeFlag = device.m_nDevType == 33 || device.m_nDevType == 49 || device.m_nDevType == 99;
    OnSetInfoTimeOut();
}

void VideoPtz::OnSetInfoTimeOut()
{
    // A device id of -1 means no camera, so the title is cleared and nothing is read.
    if (m_nDevId == -1) {
        ui->Name->setText(QString());
        return;
    }
    CCameraBean camera;
    // On success, the group's camera name replaces the title given to SetCamera; otherwise that
    // title stays.
    if (Svc()->GroupGetCamera(m_ullCameraId, camera) == 0) {
        ui->Name->setText(QString::fromStdString(camera.m_strName));
    }
    Refresh3DState();
    RefreshPatrolInfo();
    ResetAuxiliaryPairs();
}

void VideoPtz::ResetAuxiliaryPairs()
{
    // The camera's real state of these functions cannot be read.
    for (QPushButton* on : {ui->btnWiperOn_2, ui->btnHeatOn_2, ui->btnLightOn_2, ui->btnSnowOn_2}) {
        on->show();
    }
    for (QPushButton* off : {ui->btnWiperOff_2, ui->btnHeatOff_2, ui->btnLightOff_2, ui->btnSnowOff_2}) {
        off->hide();
    }
}

void VideoPtz::PostError(int result) const
{
    // Message kind 0, with the error code's text from TxtErrCode.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

void VideoPtz::PostInfo(const QString& text, int kind) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

void VideoPtz::SendCommand(int code)
{
    // Failures of moves and switches stay silent: the operator sees the camera.
    Svc()->PtzSetCommand(m_nDevId, code);
}

void VideoPtz::on_btnN_pressed()
{
    SendCommand(kCmdUp);
}

void VideoPtz::on_btnS_pressed()
{
    SendCommand(kCmdDown);
}

void VideoPtz::on_btnW_pressed()
{
    SendCommand(kCmdLeft);
}

void VideoPtz::on_btnE_pressed()
{
    SendCommand(kCmdRight);
}

void VideoPtz::on_btnNW_pressed()
{
    SendCommand(kCmdUpLeft);
}

void VideoPtz::on_btnNE_pressed()
{
    SendCommand(kCmdUpRight);
}

void VideoPtz::on_btnSW_pressed()
{
    SendCommand(kCmdDownLeft);
}

void VideoPtz::on_btnSE_pressed()
{
    SendCommand(kCmdDownRight);
}

void VideoPtz::on_btnZoomPlus_pressed()
{
    SendCommand(kCmdZoomIn);
}

void VideoPtz::on_btnZoomSub_pressed()
{
    SendCommand(kCmdZoomOut);
}

void VideoPtz::on_btnFocusPlus_pressed()
{
    SendCommand(kCmdFocusPlus);
    // The flag makes the next release send the focus stop instead of the general stop.
    m_nFocusFlag = 1;
}

void VideoPtz::on_btnFocusSub_pressed()
{
    SendCommand(kCmdFocusMinus);
    m_nFocusFlag = 1;
}

void VideoPtz::OnBtnReleased()
{
    // Focus moves need their own stop command. The flag is cleared so that a later pad or zoom
    // release sends kCmdStop.
    if (m_nFocusFlag == 1) {
        SendCommand(kCmdStopFocus);
        m_nFocusFlag = 0;
        return;
    }
    SendCommand(kCmdStop);
}

void VideoPtz::on_btnStop_clicked()
{
    // The centre button is not in the release loop, so it stops on click.
    SendCommand(kCmdStop);
}

void VideoPtz::on_sldSpeed_valueChanged(int value)
{
    // Every slider step sends the new speed at once; a failure is shown as a message, but the
    // slider keeps its value.
    const int result = Svc()->PtzSetSpeed(m_nDevId, value);
    if (result != 0) {
        PostError(result);
    }
}

void VideoPtz::SwapPair(int code, QPushButton* clicked, QPushButton* partner)
{
    // The pair swaps whatever the command's outcome, since SendCommand returns nothing. For
    // example, Wiper On sends kCmdWiperOn, hides itself and shows Wiper Off.
    SendCommand(code);
    clicked->hide();
    partner->show();
}

void VideoPtz::on_btnWiperOn_2_clicked()
{
    SwapPair(kCmdWiperOn, ui->btnWiperOn_2, ui->btnWiperOff_2);
}

void VideoPtz::on_btnWiperOff_2_clicked()
{
    SwapPair(kCmdWiperOff, ui->btnWiperOff_2, ui->btnWiperOn_2);
}

void VideoPtz::on_btnLightOn_2_clicked()
{
    SwapPair(kCmdLightOn, ui->btnLightOn_2, ui->btnLightOff_2);
}

void VideoPtz::on_btnLightOff_2_clicked()
{
    SwapPair(kCmdLightOff, ui->btnLightOff_2, ui->btnLightOn_2);
}

void VideoPtz::on_btnHeatOn_2_clicked()
{
    SwapPair(kCmdHeatOn, ui->btnHeatOn_2, ui->btnHeatOff_2);
}

void VideoPtz::on_btnHeatOff_2_clicked()
{
    SwapPair(kCmdHeatOff, ui->btnHeatOff_2, ui->btnHeatOn_2);
}

void VideoPtz::on_btnSnowOn_2_clicked()
{
    SwapPair(kCmdSnowOn, ui->btnSnowOn_2, ui->btnSnowOff_2);
}

void VideoPtz::on_btnSnowOff_2_clicked()
{
    SwapPair(kCmdSnowOff, ui->btnSnowOff_2, ui->btnSnowOn_2);
}

void VideoPtz::on_btnIROn_2_clicked()
{
    PostInfo(tr("Function not supported."));
}

void VideoPtz::on_btnIROff_2_clicked()
{
    PostInfo(tr("Function not supported."));
}

void VideoPtz::Show3DState(bool on)
{
    // Shows btn3D when 3D is off and btn3DOff when it is on, hiding the other.
    ui->btn3D->setVisible(!on);
    ui->btn3DOff->setVisible(on);
}

void VideoPtz::Refresh3DState()
{
    if (m_nDevId == -1) {
        return;
    }
    int on = 0;
    // Reads the 3D state of the pane's window; on failure the buttons keep what they show.
    const int result = Svc()->AvGetOpticsStatus(m_pWindow, on);
    if (result != 0) {
        PostError(result);
        return;
    }
    Show3DState(on != 0);
}

void VideoPtz::on_btn3D_clicked()
{
    // The live page switches the pane's digital zoom off first: the two modes exclude each other.
    Q_EMIT setDigitalOffSig(m_nPaneIndex);
    // Runs the same call as btn3DOff, since AvSetOpticsStatus takes no on/off value. The state
    // shown afterwards is re-read, not taken from the button pressed.
    on_btn3DOff_clicked();
}

void VideoPtz::on_btn3DOff_clicked()
{
    const int result = Svc()->AvSetOpticsStatus(m_pWindow);
    if (result != 0) {
        PostError(result);
        return;
    }
    Refresh3DState();
}

void VideoPtz::set3DOffSlot(VY_INT paneIndex)
{
    // Only the panel bound to that pane reacts, and it changes its buttons without any service
    // call.
    if (paneIndex == m_nPaneIndex) {
        Show3DState(false);
    }
}

void VideoPtz::on_btnClose_clicked()
{
    m_bOpened = false;
    hide();
    int on = 0;
    // A failed read only skips switching 3D off: the panes must learn that the panel is gone, or a
    // pane's smart PTZ could later start with no panel shown.
    if (Svc()->AvGetOpticsStatus(m_pWindow, on) == 0 && on != 0) {
        Svc()->AvSetOpticsStatus(m_pWindow);
        Show3DState(false);
    }
    Q_EMIT ptzClosed();
}

void VideoPtz::on_btnShowPtz_clicked()
{
    ui->ptzwidget_2->show();
    ui->widget_hide->show();
    ui->widget_show->hide();
    // Both sizes use kCollapsedWidth, so only the height changes between the two states.
    resize(kCollapsedWidth, kExpandedHeight);
}

void VideoPtz::on_btnHidePtz_clicked()
{
    ui->widget_show->show();
    ui->ptzwidget_2->hide();
    ui->widget_hide->hide();
    resize(kCollapsedWidth, kCollapsedHeight);
}

void VideoPtz::resizeEvent(QResizeEvent* event)
{
    // Emitted before the base handler runs, so listeners hear of the new size first.
    Q_EMIT sizeChanged();
    QWidget::resizeEvent(event);
}

void VideoPtz::mousePressEvent(QMouseEvent* event)
{
    // The panel-local press position, used both to test for the title row and as the drag offset.
    m_oPressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void VideoPtz::mouseMoveEvent(QMouseEvent* event)
{
    // The panel has no frame: it moves by its title row, left of the close button.
    const int titleWidth = ui->widgetHead->width() - ui->btnClose->width();
    if ((event->buttons() & Qt::LeftButton) && m_oPressPos.x() > 0 && m_oPressPos.x() < titleWidth &&
        m_oPressPos.y() > 0 && m_oPressPos.y() < ui->widgetHead->height()) {
        // Keeps the grabbed point under the cursor: pressed at (30, 10) with the cursor at global
        // (500, 300), the panel moves to (470, 290).
        move(event->globalPos() - m_oPressPos);
    }
    QWidget::mouseMoveEvent(event);
}

void VideoPtz::mouseReleaseEvent(QMouseEvent* event)
{
    // (0, 0) fails the x > 0 test, so moving without a fresh press drags nothing.
    m_oPressPos = QPoint(0, 0);
    QWidget::mouseReleaseEvent(event);
}

void VideoPtz::Update(const CEventBean& event)
{
    // Notifying thread: only the type is looked at; the device test needs the GUI thread's binding.
    if (event.m_nType == kEventPtz) {
        m_pRelay->Post(event);
    }
}

void VideoPtz::OnRelayedEvent(const RelayedEvent& event)
{
    // Here, on the GUI thread, the event's object id is compared with the bound device id.
    if (event.GetType() == kEventPtz && event.GetObjectId() == static_cast<long long>(m_nDevId)) {
        Q_EMIT report_event();
    }
}

void VideoPtz::OnReportEvent()
{
    // Reached through the queued report_event. It reloads the patrol routes with no route text,
    // then the patrol state.
    InitPatorlRoute(QString());
    RefreshPatrolState();
}
