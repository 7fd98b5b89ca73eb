/*
 * Dialog for importing cameras into groups. The left tree lists the service's online devices and
 * their cameras, with camera types under an "IPC" node. The right tree lists the groups and their
 * member cameras, each member with rename and remove buttons. The import buttons gather cameras by
 * code and name from the left tree and send them to the group current in the right tree, then
 * reload the right tree. That reload keeps which nodes were expanded and which node was current.
 * Each search box filters its own tree, and after each load the tree is widened to fit its names.
 */
#include "gui/devices/group_import.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_row_geometry.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "ui_group_import.h"

#include <QCursor>
#include <QFontMetrics>
#include <QScrollBar>
#include <QHash>
#include <QToolTip>

#include <algorithm>
#include <map>

namespace {

// The group with this id shows a translated name, and on_addBtn_clicked refuses that name for new
// groups.
constexpr int kDefaultGroupId = 0;
constexpr int kNameTaken = 2033;
constexpr int kSortByName = 1;
constexpr int kAskYesNo = 1;
constexpr int kKindRefusal = 0;
constexpr int kKindHint = 1;
// A tree grows for long names up to this width; longer names are cut.
constexpr int kMaxTreeWidth = 480;
// Space added after each name when the tree's width is worked out.
constexpr int kTextMargin = 8;

const char* const kGroupIcon = ":/png/group.png";
const char* const kDeviceIcon = ":/png/encode_device.png";
const char* const kCloudMark = ":/png/cloud_sign.png";
const char* const kRenameIcon = ":/png/tree-edit.png";
const char* const kRemoveIcon = ":/png/tree-del.png";

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Every message of this dialog goes through the PopInfo queue, tagged with kind refusal or hint.
void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// Only these two states count as online; the left tree leaves every other device out.
bool IsOnline(int state)
{
    return state == 0 || state == 2014;
}

// Device kinds reached through the cloud account.
bool IsCloudType(int type)
{
    return type == 96 || type == 97 || type == 98 || type == 99 || type == 113;
}

// Cameras and channels of their own: listed under "IPC", sent as themselves.
bool IsCameraType(int type)
{
    return type == 0 || type == 97;
}

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// Builds the index from the top down by recursion; the root or null gives the invalid index that
// stands for the root.
QModelIndex IndexOf(const TreeModel& model, const TreeNode* node)
{
    if (node == nullptr || node == model.GetRoot()) {
        return QModelIndex();
    }
    return model.index(node->Row(), 0, IndexOf(model, node->GetParent()));
}

// The code comes from the node's value and the name from its text; both import paths send this
// pair.
CCameraInfo InfoOf(const TreeNode& node)
{
    CCameraInfo info;
    info.m_strCode = node.GetBean().m_oValue.toString().toUtf8().toStdString();
    info.m_strName = node.GetBean().m_strText.toUtf8().toStdString();
    return info;
}

}  // namespace

GroupImport::GroupImport(QWidget* parent) : DialogEx(parent), m_ui(new Ui::GroupImport)
{
    // The form must exist before the renames and connections below use its widgets.
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->ImportLeftTopFrame->setObjectName(QStringLiteral("PanelCtrl3"));
    m_ui->ImportRightTopFrame->setObjectName(QStringLiteral("PanelCtrl3"));
    m_ui->addBtn->setObjectName(QStringLiteral("AddBtn"));
    m_ui->btnImportSel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnImportAll->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The captions stay whole however narrow the trees leave the dialog.
    for (QPushButton* button : {m_ui->btnImportSel, m_ui->btnImportAll}) {
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width());
    }

    // Presses on the group tree's row buttons and its hover tool tips; the left tree has no
    // buttons.
    connect(m_ui->oGroupTree, &TreeViewEx::onClickButton, this, &GroupImport::on_pushTreeItemButton);
    connect(m_ui->oGroupTree, &TreeViewEx::mouse_over_button, this, &GroupImport::OnMouseOverTreeButton);
    connect(m_ui->oEncFilter, &SearchEdit::input_changed, this, &GroupImport::onFilterEnc);
    connect(m_ui->oGroupFilter, &SearchEdit::input_changed, this, &GroupImport::onFilterGroup);

    m_pEncModel.reset(new TreeModel(m_ui->oEncTree, true));
    // Each model is set on its view before loading, because the loads expand, select and measure
    // through the view.
    m_ui->oEncTree->setModel(m_pEncModel.get());
    LoadEncodeTree();
    m_pGroupModel.reset(new TreeModel(m_ui->oGroupTree, false));
    m_ui->oGroupTree->setModel(m_pGroupModel.get());
    LoadGroupTree();
}

GroupImport::~GroupImport()
{
    // The widgets outlive this body: the search boxes losing focus as they go must not reach the
    // filters, nor the views models that are gone.
    disconnect(m_ui->oEncFilter, nullptr, this, nullptr);
    disconnect(m_ui->oGroupFilter, nullptr, this, nullptr);
    disconnect(m_ui->oGroupTree, nullptr, this, nullptr);
    m_ui->oEncTree->setModel(nullptr);
    m_ui->oGroupTree->setModel(nullptr);
}

TreeViewEx* GroupImport::GetEncTree() const
{
    return m_ui->oEncTree;
}

TreeViewEx* GroupImport::GetGroupTree() const
{
    return m_ui->oGroupTree;
}

// Resource paths for the two camera states.
QString GroupImport::CameraIcon(bool online)
{
    return online ? QStringLiteral(":/png/camera_online.png") : QStringLiteral(":/png/camera_offline.png");
}

void GroupImport::SelectGroup(int groupId)
{
    // An int value: only group rows match, never a member's 64-bit camera id.
    m_pGroupModel->SelectByValue(QVariant(groupId));
}

void GroupImport::LoadEncodeTree()
{
    // Cleared first, so a failed query leaves an empty tree without even the IPC node.
    m_pEncModel->Clear();
    std::map<int, std::list<CCameraInfo>> devices;
    if (Service()->DevGetAllDevAndCameraMap(devices) != 0) {
        m_pEncModel->Refresh();
        return;
    }
    // The IPC node is added first, so it is always the first top-level node.
    TreeNode ipcTemplate(nullptr);
    ipcTemplate.SetIcon(QString::fromLatin1(kGroupIcon));
    CTreeItemBean ipcBean;
    ipcBean.m_oValue = QString();
    ipcBean.m_strText = tr("IPC");
    ipcTemplate.SetBean(ipcBean);
    TreeNode* ipcNode = m_pEncModel->AddNode(&ipcTemplate, nullptr);

    // A std::map, so devices come in ascending id order.
    for (const auto& entry : devices) {
        CDeviceBean device;
        // Unreadable or offline devices are left out, together with all their cameras.
        if (Service()->DevGetElement(entry.first, device) != 0 || !IsOnline(device.m_nState)) {
            continue;
        }
        const bool camera = IsCameraType(device.m_nDevType);
        // A camera-type device is imported by its own code, so one without a code could not be
        // sent.
        if (camera && device.m_strDevCode.empty()) {
            continue;
        }
        const bool cloud = IsCloudType(device.m_nDevType);
        TreeNode deviceTemplate(nullptr);
        CTreeItemBean deviceBean;
        deviceBean.m_strText = Utf8(device.m_strName);
        if (camera) {
            deviceBean.m_oValue = Utf8(device.m_strDevCode);
            deviceBean.m_nKind = CTreeItemBean::kKindCamera;
            deviceTemplate.SetIcon(CameraIcon(true));
            if (cloud) {
                deviceTemplate.m_oOverlayIcons.append(QString::fromLatin1(kCloudMark));
            }
        } else {
            deviceBean.m_oValue = QString();
            deviceTemplate.SetIcon(QString::fromLatin1(kDeviceIcon));
        }
        deviceTemplate.SetBean(deviceBean);
        // Camera-type devices go under IPC; all others are top-level nodes.
        TreeNode* deviceNode = m_pEncModel->AddNode(&deviceTemplate, camera ? ipcNode : nullptr);

        for (const CCameraInfo& info : entry.second) {
            TreeNode cameraTemplate(nullptr);
            CTreeItemBean cameraBean;
            cameraBean.m_oValue = Utf8(info.m_strCode);
            cameraBean.m_strText = Utf8(info.m_strName);
            cameraBean.m_nKind = CTreeItemBean::kKindCamera;
            cameraTemplate.SetBean(cameraBean);
            // A channel counts as online only when its flag is exactly 1.
            cameraTemplate.SetIcon(CameraIcon(info.m_nOnline == 1));
            if (cloud) {
                cameraTemplate.m_oOverlayIcons.append(QString::fromLatin1(kCloudMark));
            }
            m_pEncModel->AddNode(&cameraTemplate, deviceNode);
        }
    }
    m_pEncModel->Refresh();
    m_ui->oEncTree->expandAll();
    // No buttons in this tree, so button width adds nothing.
    FitTreeToNames(m_ui->oEncTree, *m_pEncModel, 0);
}

// Worked example with assumed values indentation 20, text left 30 and a second-level name 100 px
// wide without buttons: 2×20 + 30 + 100 + 8 = 178. The widest node plus frame and scroll bar
// becomes the minimum width, capped at kMaxTreeWidth.
void GroupImport::FitTreeToNames(TreeViewEx* tree, const TreeModel& model, int buttons)
{
    QList<TreeNode*> nodes;
    model.GetAllNodes(nullptr, &nodes);
    tree->ensurePolished();
    const QFontMetrics metrics(tree->font());
    // A wide dummy cell used only to find where the text starts in a row.
    const QRect cell(0, 0, 1000, TreeRowGeometry::kRowHeight);
    const int textLeft = TreeRowGeometry::TextRect(cell, model.IsCheckable(), 0).left();
    const int buttonsWidth = TreeRowGeometry::kButtonWidth * buttons;
    int needed = 0;
    for (const TreeNode* node : nodes) {
        // Top-level nodes count as depth 1, so every node takes at least one indentation.
        int depth = 1;
        for (const TreeNode* up = node->GetParent(); up != nullptr && up != model.GetRoot(); up = up->GetParent()) {
            ++depth;
        }
        const int row = tree->indentation() * depth + textLeft + metrics.horizontalAdvance(node->GetBean().m_strText) +
                        kTextMargin + (node->m_oButtons.isEmpty() ? 0 : buttonsWidth);
        needed = qMax(needed, row);
    }
    needed += 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    tree->setMinimumWidth(qMin(needed, kMaxTreeWidth));
}

void GroupImport::LoadGroupTree()
{
    QList<QVariant> expanded;
    // Expansion and the current node are saved as values before Clear, because the nodes
    // themselves are gone after it.
    m_pGroupModel->GetExpandedValues(&expanded);
    const QVariant current = m_pGroupModel->GetCurrentValue();
    m_pGroupModel->Clear();

    std::list<CGroupBean> groups;
    // On failure the tree stays empty, but the restore steps below still run and simply match
    // nothing.
    if (Service()->GroupQueryElement(groups, kSortByName) == 0) {
        TreeNode groupTemplate(nullptr);
        groupTemplate.SetIcon(QString::fromLatin1(kGroupIcon));
        for (const CGroupBean& group : groups) {
            CTreeItemBean groupBean;
            groupBean.m_oValue = QVariant(group.m_nGroupId);
            groupBean.m_strText = group.m_nGroupId == kDefaultGroupId ? tr("Default Group") : Utf8(group.m_strName);
            groupBean.m_nKind = CTreeItemBean::kKindGroup;
            groupTemplate.SetBean(groupBean);
            TreeNode* groupNode = m_pGroupModel->AddNode(&groupTemplate, nullptr);
            for (const CCameraBean& member : group.m_oCameraList) {
                CDeviceBean device;
                // The low 32 bits of a camera id are its device id; example: id (3 << 32) | 7
                // gives device 7.
                const int deviceId = static_cast<int>(static_cast<unsigned int>(member.m_ullCameraId & 0xFFFFFFFFULL));
                // Members whose device cannot be read are not shown.
                if (Service()->DevGetElement(deviceId, device) != 0) {
                    continue;
                }
                TreeNode memberTemplate(nullptr);
                CTreeItemBean memberBean;
                // Stored as 64-bit, so SelectByValue with an int group id never matches a member
                // row.
                memberBean.m_oValue = QVariant(static_cast<qulonglong>(member.m_ullCameraId));
                memberBean.m_strText = Utf8(member.m_strName);
                memberBean.m_nDeviceState = device.m_nState;
                memberBean.m_nKind = CTreeItemBean::kKindCamera;
                memberTemplate.SetBean(memberBean);
                memberTemplate.SetIcon(CameraIcon(IsOnline(device.m_nState)));
                if (IsCloudType(device.m_nDevType)) {
                    memberTemplate.m_oOverlayIcons.append(QString::fromLatin1(kCloudMark));
                }
                // Only member rows get the rename and remove buttons.
                memberTemplate.m_oButtons = {TreeButton{kRenameButton, QString::fromLatin1(kRenameIcon)},
                                             TreeButton{kRemoveButton, QString::fromLatin1(kRemoveIcon)}};
                m_pGroupModel->AddNode(&memberTemplate, groupNode);
            }
        }
    }
    m_pGroupModel->Refresh();
    // Nodes are expanded again and the current value selected again only after Refresh has rebuilt
    // the tree.
    for (const QVariant& value : expanded) {
        m_pGroupModel->ExpandByValue(value);
    }
    m_pGroupModel->SelectByValue(current);
    FitTreeToNames(m_ui->oGroupTree, *m_pGroupModel, 2);
    m_ui->oGroupTree->viewport()->update();
}

int GroupImport::ImportTarget() const
{
    // -1 means no node is current; the import paths then ask the operator to pick a group.
    const TreeNode* node = m_ui->oGroupTree->GetCurrentNode();
    if (node == nullptr) {
        return -1;
    }
    // A current member row stands for the group it belongs to.
    if (!m_pGroupModel->IsTopLevel(node)) {
        node = node->GetParent();
    }
    return node->GetBean().m_oValue.toInt();
}

void GroupImport::ImportCameras(std::list<CCameraInfo>& cameras)
{
    // An empty list posts nothing and leaves the group tree as it is.
    if (cameras.empty()) {
        return;
    }
    const int target = ImportTarget();
    if (target < 0) {
        Post(kKindHint, tr("Please select a group."));
        return;
    }
    const int result = Service()->GroupImportCamera(target, cameras);
    // The group tree is reloaded whatever the result, so it shows what the service now holds.
    LoadGroupTree();
    Post(kKindHint, result == 0 ? tr("Imported successfully.") : tr("Import failed."));
}

void GroupImport::on_btnImportAll_clicked()
{
    // Every node with a code, in tree order: camera-type devices under IPC and each device's
    // cameras.
    QList<TreeNode*> nodes;
    m_pEncModel->GetAllNodes(nullptr, &nodes);
    std::list<CCameraInfo> cameras;
    for (const TreeNode* node : nodes) {
        if (!node->GetBean().m_oValue.toString().isEmpty()) {
            cameras.push_back(InfoOf(*node));
        }
    }
    ImportCameras(cameras);
}

void GroupImport::on_btnImportSel_clicked()
{
    // The checked rows, last checked first; a row that stands for its children only sends nothing.
    QList<QVariant> checked;
    m_pEncModel->GetCheckedValues(&checked);
    // The first node in tree order is kept for each code, so a code shown twice is sent once, with
    // that node's name.
    QHash<QString, const TreeNode*> byCode;
    QList<TreeNode*> nodes;
    m_pEncModel->GetAllNodes(nullptr, &nodes);
    for (const TreeNode* node : nodes) {
        const QString code = node->GetBean().m_oValue.toString();
        if (!code.isEmpty() && !byCode.contains(code)) {
            byCode.insert(code, node);
        }
    }
    std::list<CCameraInfo> cameras;
    for (auto it = checked.crbegin(); it != checked.crend(); ++it) {
        // Checked values without a code, such as IPC or plain devices, find no entry and send
        // nothing.
        const auto found = byCode.constFind(it->toString());
        if (found != byCode.constEnd()) {
            cameras.push_back(InfoOf(*found.value()));
        }
    }
    // Without a group to import into the operator keeps the checks and is told to pick one.
    if (!cameras.empty() && ImportTarget() < 0) {
        Post(kKindHint, tr("Please select a group."));
        return;
    }
    // The checks are cleared even when nothing was sent, for example when only container rows were
    // checked.
    ClearEncChecks();
    ImportCameras(cameras);
}

void GroupImport::ClearEncChecks()
{
    QList<TreeNode*> nodes;
    m_pEncModel->GetAllNodes(nullptr, &nodes);
    // Children before their parents, so that each parent is brought in line once its rows are clear.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        m_pEncModel->setData(IndexOf(*m_pEncModel, *it), Qt::Unchecked, Qt::CheckStateRole);
    }
}

bool GroupImport::IsDefaultName(const QString& name) const
{
    // Compared case-insensitively with the translated name, so "default group" is also refused.
    return name.compare(tr("Default Group"), Qt::CaseInsensitive) == 0;
}

void GroupImport::on_addBtn_clicked()
{
    QString name;
    {
        GroupInfo dialog(this);
        if (dialog.exec() != 1) {
            return;
        }
        name = dialog.GetName();
    }
    if (IsDefaultName(name)) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(kNameTaken));
        return;
    }
    CGroupBean group;
    // The new group is added with its ids set to -1.
    group.m_nGroupId = -1;
    group.m_nDevId = -1;
    group.m_strName = name.toUtf8().toStdString();
    const int result = Service()->GroupAddElement(group);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // Reloaded only on success; a refusal leaves the tree as it was.
    LoadGroupTree();
}

void GroupImport::on_pushTreeItemButton(long id, QModelIndex& /*index*/)
{
    // The button acts on the view's current node, not on the index passed in.
    const TreeNode* node = m_ui->oGroupTree->GetCurrentNode();
    // Only member rows hold a 64-bit value; a group row has no buttons to press and is ignored.
    if (node == nullptr || node->GetBean().m_oValue.userType() != QMetaType::ULongLong) {
        return;
    }
    const unsigned long long cameraId = node->GetBean().m_oValue.toULongLong();
    if (id == kRenameButton) {
        QString name;
        {
            GroupInfo dialog(this);
            dialog.SetName(node->GetBean().m_strText);
            if (dialog.exec() != 1) {
                return;
            }
            name = dialog.GetName();
        }
        // The member's record is read, only its name is changed and the record is written back; a
        // failed read ends without a message.
        CCameraBean camera;
        if (Service()->GroupGetCamera(cameraId, camera) != 0) {
            return;
        }
        camera.m_strName = name.toUtf8().toStdString();
        const int result = Service()->GroupSetCamera(cameraId, camera);
        if (result != 0) {
            Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
            return;
        }
        LoadGroupTree();
    } else if (id == kRemoveButton) {
        // Anything but a yes ends here without deleting.
        if (MyMessagBox::ShowMessage(kAskYesNo, tr("Do you want to delete it?")) != 1) {
            return;
        }
        std::list<unsigned long long> cameraIds{cameraId};
        const int result = Service()->GroupDeleteCamera(cameraIds);
        if (result != 0) {
            Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        }
        // Reloaded even after a failed delete, so the tree matches the service.
        LoadGroupTree();
    }
}

void GroupImport::OnMouseOverTreeButton(VY_INT id)
{
    // Buttons other than these two get no tool tip.
    if (id == kRenameButton) {
        QToolTip::showText(QCursor::pos(), tr("Rename"));
    } else if (id == kRemoveButton) {
        QToolTip::showText(QCursor::pos(), tr("Delete"));
    }
}

void GroupImport::onFilterEnc(const QString& text)
{
    // Each search box filters only its own tree.
    m_pEncModel->FilterByText(text);
}

void GroupImport::onFilterGroup(const QString& text)
{
    m_pGroupModel->FilterByText(text);
}
