// The preset and patrol pages of the PTZ panel: presets, patrol routes, the track, and how the
// route numbers of the list map to the device's.

#include "gui/ptz/video_ptz.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/ptz/live_add_preset.h"
#include "gui/ptz/live_patrol_route.h"
#include "gui/ptz/patrol_route_text.h"
#include "gui/ptz/set_patrol_dlg.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "ui_video_ptz.h"

namespace {

// Every service call in this file goes through this accessor to the manager's shared instance.
CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// The set-home button posts this result code, so its text comes from the same error table as real
// failures.
constexpr int kNotSupported = 4;
// This is the track entry's name. Together with id 0 it marks the track in DeviceNumberOf, and it
// keeps direction 0 of ConvertRouteNumber from renumbering the track.
const char kTrackName[] = " ";

}  // namespace

// Direction 0 maps device numbers to list numbers and direction 1 maps them back; any other
// direction changes nothing. With the type flag set, device route 2 named "x" lists as 3 "3" and
// goes back as 2 "3", the track lists unchanged, and list 0 goes to the device as 100 "0". Without
// the flag, device 3 lists as 2 and goes back as 3, device 0 and 1 both list as 0, and list 0 goes
// back as 1 "1".
void VideoPtz::ConvertRouteNumber(bool typeFlag, int& number, QString& name, int direction)
{
    if (direction == 0) {
        if (typeFlag) {
            if (name != QLatin1String(kTrackName)) {
                ++number;
                name = QString::number(number);
            }
        } else if (number > 0) {
            --number;
        }
    } else if (direction == 1) {
        if (typeFlag) {
            if (number == 0) {
                name = QStringLiteral("0");
                number = kTrackDeviceNumber;
            } else {
                name = QString::number(number);
                --number;
            }
        } else {
            if (number == 0) {
                name = QStringLiteral("1");
            }
            ++number;
        }
    }
}

// This is the same mapping using the panel's own type flag, so every caller in this file numbers
// routes the same way.
void VideoPtz::ConvertRouteNumber(int& number, QString& name, int direction) const
{
    ConvertRouteNumber(m_bTypeFlag, number, name, direction);
}

void VideoPtz::ShowPresetPage(bool shown)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->cbxPreset), static_cast<QWidget*>(ui->btnAddPreset),
                            static_cast<QWidget*>(ui->btnGotoPreset), static_cast<QWidget*>(ui->btnDelPreset)}) {
        widget->setVisible(shown);
    }
    // The set-home button stays hidden whichever way the preset page is switched.
    ui->btnSetHome->hide();
}

void VideoPtz::ShowPatrolPage(bool shown)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->cbxPatrol), static_cast<QWidget*>(ui->btnRec),
                            static_cast<QWidget*>(ui->stopRecordBtn), static_cast<QWidget*>(ui->btnStartPatrol),
                            static_cast<QWidget*>(ui->stopBtn), static_cast<QWidget*>(ui->btnDelPatrol),
                            static_cast<QWidget*>(ui->btnPlan)}) {
        widget->setVisible(shown);
    }
}

void VideoPtz::SetPatrolStartShown(bool startShown)
{
    ui->btnStartPatrol->setVisible(startShown);
    ui->stopBtn->setVisible(!startShown);
}

void VideoPtz::SetTrackRecordShown(bool recordShown)
{
    ui->btnRec->setVisible(recordShown);
    ui->stopRecordBtn->setVisible(!recordShown);
}

void VideoPtz::on_btnPreset_clicked()
{
    ShowPresetPage(true);
    ShowPatrolPage(false);
    ui->btnPreset->hide();
    ui->btnPresetOff->show();
    ui->btnPatrol->show();
    ui->btnPatrolOff->hide();
}

void VideoPtz::on_btnPatrol_clicked()
{
    ShowPresetPage(false);
    ShowPatrolPage(true);
    // Both flags start at 0 and the query's result is not checked, so after a failed query the
    // page offers record and start.
    CIpcCruiseStatus status;
    status.m_nTrackRecording = 0;
    status.m_nRunning = 0;
    Svc()->PtzGetCruiseStatus(m_nDevId, status);
    SetTrackRecordShown(status.m_nTrackRecording == 0);
    SetPatrolStartShown(status.m_nRunning == 0);
    ui->btnPatrol->hide();
    ui->btnPatrolOff->show();
    ui->btnPreset->show();
    ui->btnPresetOff->hide();
}

// Rebuilds the preset box from the service. Each entry reads "id[name]" and carries the id as its
// data. A failed query posts its error, but whatever the list holds is still shown. No entry is
// left current, so goto and delete first ask for a choice.
void VideoPtz::getPresetList()
{
    ui->cbxPreset->clear();
    m_oPresetList.clear();
    const int result = Svc()->PtzGetPresetList(m_nDevId, m_oPresetList);
    if (result != 0) {
        PostError(result);
    }
    for (const CResourceBean& preset : m_oPresetList) {
        ui->cbxPreset->addItem(QString::number(preset.m_nId) + QLatin1Char('[') +
                                   QString::fromStdString(preset.m_strName) + QLatin1Char(']'),
                               preset.m_nId);
    }
    ui->cbxPreset->setCurrentIndex(-1);
}

void VideoPtz::on_btnGotoPreset_clicked()
{
    if (ui->cbxPreset->currentIndex() == -1) {
        PostInfo(tr("Please select a preset."));
        return;
    }
    const int result = Svc()->PtzGotoPreset(m_nDevId, ui->cbxPreset->currentData().toInt());
    if (result != 0) {
        PostError(result);
    }
}

void VideoPtz::on_btnDelPreset_clicked()
{
    if (ui->cbxPreset->currentIndex() == -1) {
        PostInfo(tr("Please select a preset."));
        return;
    }
    const int result = Svc()->PtzDelPreset(m_nDevId, ui->cbxPreset->currentData().toInt());
    if (result != 0) {
        PostError(result);
    }
    // The box is reloaded even after a failed delete, so it shows what the device reports.
    getPresetList();
}

void VideoPtz::on_btnSetHome_clicked()
{
    // Sends nothing to the camera; it always posts the not-supported error.
    PostError(kNotSupported);
}

// While a track records, nothing changes. The track's text disables plan and delete and enables
// record. The empty entry enables all three, and any other route enables plan and delete but
// disables record.
void VideoPtz::EnableBySelection(const QString& text)
{
    if (m_bTrackLocked) {
        return;
    }
    const bool track = text == QLatin1String(kTrackText);
    ui->btnPlan->setEnabled(!track);
    ui->btnDelPatrol->setEnabled(!track);
    ui->btnRec->setEnabled(track || text.isEmpty());
}

// Refills the route box with an empty first entry, then each route in list numbering. When
// routeText is given, it names the entry to select.
void VideoPtz::InitPatorlRoute(const QString& routeText)
{
    ui->cbxPatrol->clear();
    ui->cbxPatrol->addItem(QString());
    // With the name cleared, start and delete refuse until a route is chosen again; the number
    // keeps its old value.
    m_strSelRouteName.clear();

    std::list<CResourceBean> routes;
    // The result is not checked. A failed query leaves routes empty, which for a camera without
    // the type flag also triggers the recording below.
    Svc()->PtzGetCruiseList(m_nDevId, routes);
    if (!m_bTypeFlag && (routes.empty() || routes.front().m_nId != 0)) {
        // A camera of this kind lists its track only once one was recorded: record an empty one.
        const int result = Svc()->PtzRecordCruiseTrack(m_nDevId, 1, 1);
        if (result != 0) {
            PostError(result);
        } else {
            // The recording is stopped at once and the list read again. If starting the recording
            // failed, the list read first is kept.
            Svc()->PtzRecordCruiseTrack(m_nDevId, 1, 0);
            routes.clear();
            Svc()->PtzGetCruiseList(m_nDevId, routes);
        }
    }
    for (const CResourceBean& route : routes) {
        int number = route.m_nId;
        QString name = QString::fromStdString(route.m_strName);
        ConvertRouteNumber(number, name, 0);
        ui->cbxPatrol->addItem(PatrolRouteText::Format(number, name));
    }

    // With no text, the box stays on the empty entry and getCurrentInfo is not called. A text that
    // is not found leaves the empty entry current, which clears the selection.
    if (!routeText.isEmpty()) {
        const int index = ui->cbxPatrol->findText(routeText);
        if (index >= 0) {
            ui->cbxPatrol->setCurrentIndex(index);
        }
        // The selection follows the entry the list shows, in device numbering.
        getCurrentInfo(ui->cbxPatrol->currentIndex());
    }
}

// Parses a list text and converts it to device numbering. On a parse failure it returns false
// without converting.
bool VideoPtz::SelectionOf(const QString& text, int& number, QString& name) const
{
    if (PatrolRouteText::Parse(text, number, name) != PatrolRouteText::kOk) {
        return false;
    }
    ConvertRouteNumber(number, name, 1);
    return true;
}

// Reads the current text, not the index passed in. The selection is cleared first, so an empty or
// unparsable entry leaves no selection.
void VideoPtz::getCurrentInfo(int /*index*/)
{
    m_strSelRouteName.clear();
    m_nSelRouteNo = -1;
    const QString text = ui->cbxPatrol->currentText();
    EnableBySelection(text);
    if (text.isEmpty()) {
        return;
    }
    int number = -1;
    QString name;
    if (SelectionOf(text, number, name)) {
        m_nSelRouteNo = number;
        m_strSelRouteName = name;
    }
}

void VideoPtz::on_btnStartPatrol_clicked()
{
    if (m_strSelRouteName.isEmpty()) {
        PostInfo(tr("Please select a valid patrol route."), 0);
        return;
    }
    CIpcCruiseStatus status;
    // A failed status query posts the error, and a patrol the service reports as running makes the
    // click do nothing.
    int result = Svc()->PtzGetCruiseStatus(m_nDevId, status);
    if (result != 0) {
        PostError(result);
        return;
    }
    if (status.m_nRunning != 0) {
        return;
    }
    getCurrentInfo(ui->cbxPatrol->currentIndex());
    if (m_strSelRouteName.isEmpty()) {
        // The list shows no route (the kept selection came from elsewhere): start nothing.
        PostInfo(tr("Please select a valid patrol route."), 0);
        return;
    }
    // Flag 1 starts the route in device numbering. On success, recording is disabled and the
    // started number is kept.
    result = Svc()->PtzGotoCruise(m_nDevId, m_nSelRouteNo, 1);
    if (result != 0) {
        PostError(result);
        return;
    }
    ui->btnRec->setEnabled(false);
    m_nStartedRouteNo = m_nSelRouteNo;
    SetPatrolStartShown(false);
}

void VideoPtz::on_stopBtn_clicked()
{
    CIpcCruiseStatus status;
    int result = Svc()->PtzGetCruiseStatus(m_nDevId, status);
    if (result != 0) {
        PostError(result);
        return;
    }
    if (status.m_nRunning == 0) {
        return;
    }
    // The running route as the service keeps it: also right for a patrol started elsewhere.
    m_nStartedRouteNo = status.m_nCruiseId;
    result = Svc()->PtzGotoCruise(m_nDevId, m_nStartedRouteNo, 0);
    if (result != 0) {
        PostError(result);
        return;
    }
    // Recording is re-enabled only if no track is being recorded.
    ui->btnRec->setEnabled(!m_bTrackLocked);
    SetPatrolStartShown(true);
}

void VideoPtz::on_btnDelPatrol_clicked()
{
    if (m_strSelRouteName.isEmpty()) {
        PostInfo(tr("Please select a valid patrol route."), 0);
        return;
    }
    // Any answer but 1 leaves the route in place.
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    const int result = Svc()->PtzDelCruise(m_nDevId, m_nSelRouteNo);
    if (result != 0) {
        PostError(result);
        return;
    }
    InitPatorlRoute(QString());
}

void VideoPtz::on_btnRec_clicked()
{
    // The track is selected in device numbering first: 0 with kTrackName when the type flag is
    // set, otherwise 1 with the name "1".
    if (m_bTypeFlag) {
        m_nSelRouteNo = 0;
        m_strSelRouteName = QLatin1String(kTrackName);
    } else {
        m_nSelRouteNo = 1;
        m_strSelRouteName = QStringLiteral("1");
    }
    CIpcCruiseStatus status;
    int result = Svc()->PtzGetCruiseStatus(m_nDevId, status);
    if (result != 0) {
        PostError(result);
        return;
    }
    // The start button is shown even when a recording is already running, in which case the click
    // ends here.
    SetPatrolStartShown(true);
    if (status.m_nTrackRecording != 0) {
        return;
    }
    m_nTrackNo = m_nSelRouteNo;
    // Flag 1 begins recording into m_nTrackNo, the number the stop click later sends with flag 0.
    result = Svc()->PtzRecordCruiseTrack(m_nDevId, m_nTrackNo, 1);
    if (result != 0) {
        PostError(result);
        return;
    }
    LockForTrackRecording(true);
    SetTrackRecordShown(false);
}

void VideoPtz::on_stopRecordBtn_clicked()
{
    CIpcCruiseStatus status;
    int result = Svc()->PtzGetCruiseStatus(m_nDevId, status);
    if (result != 0) {
        PostError(result);
        return;
    }
    // While the service reports no recording, the click does nothing.
    if (status.m_nTrackRecording == 0) {
        return;
    }
    result = Svc()->PtzRecordCruiseTrack(m_nDevId, m_nTrackNo, 0);
    if (result != 0) {
        PostError(result);
        return;
    }
    LockForTrackRecording(false);
    SetTrackRecordShown(true);
    // After stopping, presets and routes are read again and the track's entry is selected. Through
    // getCurrentInfo, that also sets the selection and the buttons.
    getPresetList();
    InitPatorlRoute(QLatin1String(kTrackText));
}

// With the patrol box disabled, no lock is kept and the patrol buttons are left alone. The focus,
// auxiliary, preset and 3D controls and the preset-page button follow lock in every case.
void VideoPtz::LockForTrackRecording(bool lock)
{
    // The pad, zoom, speed and the stop of the recording stay usable: the operator draws the track.
    m_bTrackLocked = lock && ui->cbxPatrol->isEnabled();
    if (ui->cbxPatrol->isEnabled()) {
        for (QWidget* widget : {ui->btnStartPatrol, ui->btnDelPatrol, ui->btnPlan, ui->btnStop, ui->btnRec}) {
            widget->setDisabled(lock);
        }
    }
    for (QWidget* widget :
         {ui->btnFocusPlus, ui->btnFocusSub, ui->btnWiperOn_2, ui->btnHeatOn_2, ui->btnLightOn_2, ui->btnSnowOn_2,
          ui->btnWiperOff_2, ui->btnHeatOff_2, ui->btnLightOff_2, ui->btnSnowOff_2, ui->btnGotoPreset, ui->btnAddPreset,
          ui->btnDelPreset, ui->btnSetHome, ui->btn3D, ui->btn3DOff, ui->btnPreset}) {
        widget->setDisabled(lock);
    }
}

void VideoPtz::RefreshPatrolInfo()
{
    // Does nothing until the panel is bound to a device.
    if (m_nDevId == -1) {
        return;
    }
    InitPatorlRoute(QString());
    ui->cbxPreset->setCurrentIndex(-1);
    RefreshPatrolState();
}

int VideoPtz::DeviceNumberOf(const CResourceBean& route) const
{
    // The track is listed as 0 " " but addressed as 100 (type flag set) or 1.
    if (route.m_nId == 0 && route.m_strName == kTrackName) {
        return m_bTypeFlag ? kTrackDeviceNumber : 1;
    }
    return route.m_nId;
}

// Brings the patrol page in line with the service. A failed status query posts the error and
// changes nothing.
void VideoPtz::RefreshPatrolState()
{
    CIpcCruiseStatus status;
    int result = Svc()->PtzGetCruiseStatus(m_nDevId, status);
    if (result != 0) {
        PostError(result);
        return;
    }
    // Switching to the patrol page sets the buttons from that page's own status read; the branches
    // below then set them again from this read.
    on_btnPatrol_clicked();
    if (status.m_nRunning != 0) {
        SetPatrolStartShown(false);
        std::list<CResourceBean> routes;
        // A failed list read ends the refresh here, which also skips the recording part below.
        if (Svc()->PtzGetCruiseList(m_nDevId, routes) != 0) {
            return;
        }
        for (const CResourceBean& route : routes) {
            if (DeviceNumberOf(route) != status.m_nCruiseId) {
                continue;
            }
            // Matched in device numbering, shown in list numbering.
            int number = route.m_nId;
            QString name = QString::fromStdString(route.m_strName);
            ConvertRouteNumber(number, name, 0);
            const QString text = PatrolRouteText::Format(number, name);
            const int index = ui->cbxPatrol->findText(text);
            if (index >= 0) {
                ui->cbxPatrol->setCurrentIndex(index);
            }
            // The shown text is turned back into device numbering for start, stop and delete. The
            // selection is set even if the entry was not found in the box.
            SelectionOf(text, m_nSelRouteNo, m_strSelRouteName);
            break;
        }
    } else {
        SetPatrolStartShown(true);
    }
    if (status.m_nTrackRecording != 0) {
        SetTrackRecordShown(false);
        LockForTrackRecording(true);
        // The recording's number comes from the service, so the stop click ends the right track.
        // m_nSelRouteNo is taken only from a route whose raw id equals that number.
        m_nTrackNo = status.m_nRecordTrackId;
        std::list<CResourceBean> routes;
        Svc()->PtzGetCruiseList(m_nDevId, routes);
        for (const CResourceBean& route : routes) {
            if (route.m_nId == m_nTrackNo) {
                m_nSelRouteNo = route.m_nId;
                break;
            }
        }
    } else {
        SetTrackRecordShown(true);
        LockForTrackRecording(false);
    }
}

void VideoPtz::on_btnAddPreset_clicked()
{
    // The dialog fills its own list from the device. On accept, the chosen preset is written and
    // the box reloaded, even after a failure.
    LiveAddPreset dialog(this);
    dialog.InitPresetList(m_nDevId);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CResourceBean preset;
    dialog.GetPresetInfo(preset);
    const int result = Svc()->PtzSetPreset(m_nDevId, preset);
    if (result != 0) {
        PostError(result);
    }
    getPresetList();
}

void VideoPtz::on_btnPlan_clicked()
{
    SetPatrolDlg dialog(this);
    // Nothing opens when the first tab is not a LivePatrolRoute.
    auto* editor = qobject_cast<LivePatrolRoute*>(dialog.GetTabPage(0));
    if (editor == nullptr) {
        return;
    }
    editor->SetCamera(m_nDevId, m_bTypeFlag);
    // An empty text asks for a new route.
    editor->m_strRouteText = ui->cbxPatrol->currentText();
    editor->LoadRoute();
    // A saved route reloads this panel's list and selects the text the editor sends, and closeDlg
    // ends the modal loop. Both connections are made before exec.
    connect(editor, &LivePatrolRoute::sendPatrolRoute, this, &VideoPtz::InitPatorlRoute);
    connect(editor, &LivePatrolRoute::closeDlg, &dialog, &QDialog::close);
    dialog.exec();
}
