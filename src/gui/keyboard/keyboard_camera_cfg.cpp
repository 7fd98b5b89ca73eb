#include "gui/keyboard/keyboard_camera_cfg.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/keyboard/camera_info_model_ex.h"
#include "gui/keyboard/keyboard_cam_modify_dlg.h"
#include "gui/keyboard/keyboard_device_dlg.h"
#include "gui/keyboard/keyboard_logic.h"
#include "gui/keyboard/keyboard_table.h"
#include "records/api_data_event.h"
#include "ui_keyboard_camera_cfg.h"

#include <QHeaderView>

#include <list>

namespace {

constexpr long long kCameraSide = 0;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

KeyboardCameraCfg::KeyboardCameraCfg(QWidget* parent) : QWidget(parent), m_ui(new Ui::KeyboardCameraCfg)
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

    TableViewEx* table = m_ui->cameraTableView;
    m_pModel = new CameraInfoModelEx(table, &m_oCameraList, this);
    m_pModel->sort(CameraInfoModelEx::kNameColumn, Qt::AscendingOrder);
    SetUpKeyboardTable(table, m_pModel, QStringLiteral("PanelFrame4"), {25, 100, 200, 150});
    QHeaderView* header = table->horizontalHeader();

    connect(header, &QHeaderView::sectionPressed, this, &KeyboardCameraCfg::onCameraInfoViewHeaderClicked);
    connect(m_ui->oCameraInfoSearch, &SearchEdit::input_changed, this, &KeyboardCameraCfg::onFilter);
    connect(table, &QAbstractItemView::entered, this, &KeyboardCameraCfg::mouseEnterCameraInfoView);
    connect(this, &KeyboardCameraCfg::sendRefresh, this, &KeyboardCameraCfg::refreshSlot, Qt::QueuedConnection);
    m_ui->cameraTitle->setText(tr("Camera Relation"));

    LoadCameraInfo();

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &KeyboardCameraCfg::OnEventReport);
    Service()->NetKBAttachDeviceUpdateEvent(this);
}

KeyboardCameraCfg::~KeyboardCameraCfg()
{
    Service()->NetKBDetachDeviceUpdateEvent(this);
    m_pRelay->Close();
    // The search box may still report as it goes; nothing of it reaches a panel half gone.
    m_ui->oCameraInfoSearch->disconnect(this);
    m_ui->cameraTableView->disconnect(this);
    m_ui->cameraTableView->horizontalHeader()->disconnect(this);
    m_ui->cameraTableView->setModel(nullptr);
    delete m_ui;
}

void KeyboardCameraCfg::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void KeyboardCameraCfg::OnEventReport(const RelayedEvent& event)
{
    if (event.GetParam2() == kCameraSide) {
        Q_EMIT sendRefresh();
    }
}

int KeyboardCameraCfg::LoadCameraInfo()
{
    std::list<CNetKBCameraInfo> fetched;
    const int result = Service()->NetKBGetCamera(fetched);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return result;
    }
    m_oCameraList = QList<CNetKBCameraInfo>(fetched.begin(), fetched.end());
    m_pModel->RefreshList();
    return 0;
}

void KeyboardCameraCfg::refreshSlot()
{
    LoadCameraInfo();
}

void KeyboardCameraCfg::on_oAddCameraInfo_clicked()
{
    Keyboard_Device_Dlg dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        LoadCameraInfo();
    }
}

void KeyboardCameraCfg::on_oModifyCameraInfo_clicked()
{
    const QList<int> checked = m_pModel->CheckedShown();
    QList<int> numbers;
    const int position =
        checked.size() == 1 ? KeyboardLogic::FindForEdit(m_oCameraList, checked.first(), &numbers) : -1;
    if (position < 0) {
        Post(1, tr("Please select an item."));
        return;
    }
    m_oEdited = m_oCameraList.at(position);
    KeyboardCamModifyDlg dialog(this);
    connect(&dialog, &KeyboardCamModifyDlg::sendCurrentCamInfo, this, &KeyboardCameraCfg::modifyCameraIno,
            Qt::DirectConnection);
    dialog.SetCameraInfo(m_oCameraList.at(position), numbers);
    if (dialog.exec() == QDialog::Accepted) {
        const int result = KeyboardLogic::ApplyEdit<CNetKBCameraInfo>(
            m_oCameraList, position, m_oEdited,
            [](const CNetKBCameraInfo& entry) { return Service()->NetKBModifyCamera(entry); });
        if (result != 0) {
            Post(0, TxtErrCode::GetInstance()->GetText(result));
        }
    }
    m_pModel->Checked().Clear();
    m_pModel->RefreshList();
}

void KeyboardCameraCfg::modifyCameraIno(CNetKBCameraInfo oNetKBCameraInfo)
{
    m_oEdited = oNetKBCameraInfo;
}

void KeyboardCameraCfg::on_cameraTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oModifyCameraInfo_clicked();
}

void KeyboardCameraCfg::on_oDelCameraInfo_clicked()
{
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(0, tr("Please select one or more items."));
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    const QList<int> numbers = m_pModel->CheckedShown();
    const int result = KeyboardLogic::RemoveChecked<CNetKBCameraInfo>(
        m_oCameraList, numbers, [](int number) { return Service()->NetKBRemoveCamera(number); });
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
    }
    m_pModel->Checked().UncheckAll(numbers);
    m_pModel->RefreshList();
}

void KeyboardCameraCfg::onCameraInfoViewHeaderClicked(int section)
{
    if (section == CameraInfoModelEx::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void KeyboardCameraCfg::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void KeyboardCameraCfg::mouseEnterCameraInfoView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}
