/*
 * Specializes KeyboardPanel for keyboard camera entries. The constructor builds the camera model
 * over the base's m_oEntries, hands it to SetUpTable with the table and search box, loads the list
 * and only then calls Attach. The destructor calls Detach before the UI is deleted. Fetch, Modify
 * and Remove forward to the service's camera calls, and RunEditDialog runs the edit dialog, whose
 * edited entry lands in m_oEdited.
 */
#include "gui/keyboard/keyboard_camera_cfg.h"

#include "api/api_service.h"
#include "gui/keyboard/camera_info_model_ex.h"
#include "gui/keyboard/keyboard_cam_modify_dlg.h"
#include "gui/keyboard/keyboard_device_dlg.h"
#include "ui_keyboard_camera_cfg.h"

namespace {

// The side value handed to the base panel for the camera list.
constexpr long long kCameraSide = 0;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

KeyboardCameraCfg::KeyboardCameraCfg(QWidget* parent)
    : KeyboardPanel<CNetKBCameraInfo>(kCameraSide, parent), m_ui(new Ui::KeyboardCameraCfg)
{
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oAddCameraInfo), static_cast<QWidget*>(m_ui->oModifyCameraInfo),
                            static_cast<QWidget*>(m_ui->oDelCameraInfo)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_1, m_ui->divisionLine_2}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    m_pCameraModel = new CameraInfoModelEx(m_ui->cameraTableView, &m_oEntries, this);
    SetUpTable(m_pCameraModel, m_ui->cameraTableView, m_ui->oCameraInfoSearch, QStringLiteral("PanelFrame4"),
               {25, 100, 200, 150}, CameraInfoModelEx::kNameColumn);
    m_ui->cameraTitle->setText(tr("Camera Relation"));
    Reload();
    Attach();
}

KeyboardCameraCfg::~KeyboardCameraCfg()
{
    Detach();
    delete m_ui;
}

int KeyboardCameraCfg::Fetch(std::list<CNetKBCameraInfo>* entries)
{
    return Service()->NetKBGetCamera(*entries);
}

int KeyboardCameraCfg::Modify(const CNetKBCameraInfo& entry)
{
    return Service()->NetKBModifyCamera(entry);
}

int KeyboardCameraCfg::Remove(int number)
{
    return Service()->NetKBRemoveCamera(number);
}

bool KeyboardCameraCfg::RunEditDialog(const CNetKBCameraInfo& entry, const QList<int>& numbers)
{
    KeyboardCamModifyDlg dialog(this);
    // The direct connection stores the emitted entry in m_oEdited inside the OK handler, before
    // accept(), so it is set by the time exec returns Accepted; a cancel leaves m_oEdited as it
    // was.
    connect(&dialog, &KeyboardCamModifyDlg::sendCurrentCamInfo, this, &KeyboardCameraCfg::modifyCameraIno,
            Qt::DirectConnection);
    dialog.SetCameraInfo(entry, numbers);
    return dialog.exec() == QDialog::Accepted;
}

void KeyboardCameraCfg::on_oAddCameraInfo_clicked()
{
    Keyboard_Device_Dlg dialog(this);
    // Reload only on Accepted: the add dialog accepts only after the service has taken the
    // cameras, so only then has the list changed.
    if (dialog.exec() == QDialog::Accepted) {
        Reload();
    }
}
