/*
 * Builds and runs the add-camera dialog. InitTree lists each group from the service as a node,
 * with the cameras that no keyboard entry holds yet below it, and the search box filters that tree
 * by text through on_Filter. OK collects the checked values and keeps the camera rows through
 * KeyboardLogic::CameraIds. It passes them to NetKBSetCamera; the dialog accepts on 0 and
 * otherwise stays open, showing the error text for the service's code.
 */
#include "gui/keyboard/keyboard_device_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/keyboard/keyboard_logic.h"
#include "gui/keyboard/keyboard_tree.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "records/api_data_user.h"
#include "ui_keyboard_device_dlg.h"

#include <QSet>

#include <list>

namespace {

// The group id that is shown with the translated "Default Group" title instead of its stored name.
constexpr int kDefaultGroupId = 0;

// Devices of these types get the cloud overlay on their camera icon.
bool IsCloudType(int type)
{
    return type == 96 || type == 97 || type == 98 || type == 99 || type == 113;
}

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

Keyboard_Device_Dlg::Keyboard_Device_Dlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::Keyboard_Device_Dlg)
{
    m_ui->setupUi(this);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_pModel = new TreeModel(m_ui->cameraTree, true, this);
    m_ui->cameraTree->setModel(m_pModel);
    KeyboardTree::ShowWholeNames(m_ui->cameraTree);
    InitTree();
    connect(m_ui->oSearchEdit, &SearchEdit::input_changed, this, &Keyboard_Device_Dlg::on_Filter);
    setWindowTitle(tr("Add Item"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Runs after InitTree, so every group node just added is shown open.
    m_ui->cameraTree->expandAll();
}

Keyboard_Device_Dlg::~Keyboard_Device_Dlg()
{
    // The search box losing focus as it goes must not reach the filter.
    m_ui->oSearchEdit->disconnect(this);
    m_ui->cameraTree->setModel(nullptr);
    delete m_ui;
}

void Keyboard_Device_Dlg::InitTree()
{
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CNetKBCameraInfo> entries;
    service->NetKBGetCamera(entries);
    // The camera ids already held by an entry; those cameras are skipped below.
    QSet<unsigned long long> bound;
    for (const CNetKBCameraInfo& entry : entries) {
        bound.insert(entry.m_ullCameraId);
    }
    // Clear comes after the entry fetch, and a failed group query leaves the tree empty.
    m_pModel->Clear();
    std::list<CGroupBean> groups;
    if (service->GroupQueryElement(groups, 1) != 0) {
        return;
    }
    TreeNode groupTemplate(nullptr);
    groupTemplate.SetIcon(QStringLiteral(":/png/group.png"));
    for (const CGroupBean& group : groups) {
        CTreeItemBean groupRecord;
        groupRecord.m_oValue = QVariant(group.m_nGroupId);
        groupRecord.m_strText =
            group.m_nGroupId == kDefaultGroupId ? tr("Default Group") : QString::fromUtf8(group.m_strName.c_str());
        groupRecord.m_nKind = CTreeItemBean::kKindGroup;
        groupTemplate.SetBean(groupRecord);
        TreeNode* groupNode = m_pModel->AddNode(&groupTemplate, nullptr);
        for (const CCameraBean& camera : group.m_oCameraList) {
            if (bound.contains(camera.m_ullCameraId)) {
                continue;
            }
            CDeviceBean device;
            // Here the device id is the low 32 bits of the camera id; a camera whose device cannot
            // be read is left out of the tree.
            const int deviceId = static_cast<int>(static_cast<quint32>(camera.m_ullCameraId & 0xFFFFFFFFULL));
            if (service->DevGetElement(deviceId, device) != 0) {
                continue;
            }
            // A fresh template for each camera keeps the cloud overlay appended below from
            // carrying over to later cameras.
            TreeNode cameraTemplate(nullptr);
            CTreeItemBean cameraRecord;
            // The value packs the group id into the high 32 bits and the device id into the low
            // 32: group 2 with device 7 gives 0x0000000200000007. Its unsigned 64-bit type is what
            // lets KeyboardLogic::IsLeafValue accept the row.
            cameraRecord.m_oValue = QVariant(static_cast<qulonglong>(
                (static_cast<unsigned long long>(static_cast<quint32>(group.m_nGroupId)) << 32) |
                static_cast<quint32>(device.m_nDevId)));
            cameraRecord.m_strText = QString::fromUtf8(camera.m_strName.c_str());
            cameraRecord.m_nKind = CTreeItemBean::kKindCamera;
            cameraRecord.m_nDeviceState = device.m_nState;
            cameraTemplate.SetBean(cameraRecord);
            cameraTemplate.SetIcon(CTreeItemBean::IsOnlineState(device.m_nState)
                                       ? QStringLiteral(":/png/camera_online.png")
                                       : QStringLiteral(":/png/camera_offline.png"));
            if (IsCloudType(device.m_nDevType)) {
                cameraTemplate.m_oOverlayIcons.append(QStringLiteral(":/png/cloud_sign.png"));
            }
            m_pModel->AddNode(&cameraTemplate, groupNode);
        }
    }
    m_pModel->Refresh();
}

void Keyboard_Device_Dlg::on_btnOK_clicked()
{
    QList<QVariant> checked;
    m_pModel->GetCheckedValues(&checked);
    if (checked.isEmpty()) {
        Post(1, tr("Please select a camera."));
        return;
    }
    // Only camera rows pass, and the one checked last comes first.
    const QList<unsigned long long> ids = KeyboardLogic::CameraIds(checked);
    // Checks are cleared before the service call, so after a refusal the tree shows nothing
    // checked.
    KeyboardTree::UncheckAll(m_pModel);
    const std::list<unsigned long long> cameras(ids.begin(), ids.end());
    const int result = CServiceManager::GetInstance()->NetKBSetCamera(cameras);
    if (result == 0) {
        accept();
        return;
    }
    Post(0, TxtErrCode::GetInstance()->GetText(result));
}

void Keyboard_Device_Dlg::on_btnCancel_clicked()
{
    reject();
}

void Keyboard_Device_Dlg::on_Filter(const QString& text)
{
    m_pModel->FilterByText(text);
}
