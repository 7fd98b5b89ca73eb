/*
 * Runs the add and edit user dialog: name, password, level and the permission table, plus a camera
 * tree and a device tree that edit a right's resource list. A copy of the user, m_oUser, carries
 * the rights map. PrivilegeRights turns each edit of the table or a tree into a change of that
 * map, and the model's checked codes are kept equal to the held row codes. Choosing a level
 * rebuilds the rows and resets the rights. OK checks the input through UserRules and sends the
 * copy to the service as an add or a modify, and only success closes the dialog as accepted.
 */
#include "gui/users/user_info.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/devices/device_panel.h"
#include "gui/users/privilege_model.h"
#include "gui/users/privilege_rights.h"
#include "gui/users/user_rules.h"
#include "records/api_data_config.h"
#include "records/api_data_device.h"
#include "ui_user_info.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QListView>

#include <list>
#include <string>

namespace {

constexpr int kKindWarning = 0;
constexpr int kKindInfo = 1;
constexpr int kErrParam = 2;
constexpr int kCustomizedId = 900;
constexpr int kDevTypeRecorder = 0;
constexpr int kDevTypeNvr = 48;
constexpr int kNameMax = 32;
constexpr int kPasswordMax = 32;

}  // namespace

// Filter for the camera panel: a null device always passes, and any other device passes unless its
// type is 113 or 99.
bool UserInfoDevFilter(int /*groupId*/, const CDeviceBean* device)
{
    return device == nullptr || (device->m_nDevType != 113 && device->m_nDevType != 99);
}

UserInfo::UserInfo(CUserBean* user, QWidget* parent) : DialogEx(parent), m_ui(new Ui::UserInfo)
{
    m_ui->setupUi(this);
    m_ui->editUsername->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->editPassword->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    m_ui->editConfirm->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ui->oCamera->InitPanel(true, 0, &UserInfoDevFilter);
    m_ui->oDevice->InitPanel(true, QList<int>{kDevTypeRecorder, kDevTypeNvr});

    // The model holds a pointer to m_oRows, and the rows change only in ApplyUserLevel, which
    // refreshes the model afterwards.
    m_pModel = new PrivilegeModel(m_ui->oPrivilege, &m_oRows, this);
    m_ui->oPrivilege->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(this);
    m_ui->oPrivilege->setItemDelegate(delegate);
    m_ui->oPrivilege->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->oPrivilege->horizontalHeader()->setMinimumSectionSize(0);
    m_ui->oPrivilege->setColumnWidth(0, 25);
    // Width 0 hides column 1; this needs the minimum section size of 0 set above.
    m_ui->oPrivilege->setColumnWidth(1, 0);
    m_ui->oPrivilege->setColumnWidth(2, 100);

    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cbUserLevel->setObjectName(QStringLiteral("combPublic"));
    m_ui->cbUserLevel->setView(new QListView(m_ui->cbUserLevel));

    CServiceManager* service = CServiceManager::GetInstance();
    int ownLevel = -1;
    service->SessionGetCurrentUsertype(&ownLevel);
    // Set before the mode branches, because ApplyUserLevel reads it.
    m_bEditingSelf = false;

    if (user == nullptr) {
        m_bAddMode = true;
        m_ui->btnOK->setText(tr("Add"));
        for (int level : UserRules::OfferedLevels(ownLevel, false)) {
            m_ui->cbUserLevel->addItem(UserLevelText(level), level);
        }
        m_ui->cbUserLevel->setCurrentIndex(0);
        // An Operator is offered no level: the list stays empty, and so does the table.
        if (m_ui->cbUserLevel->count() > 0) {
            // Filling the combo fired currentIndexChanged before the slot is connected below, so
            // the level is applied by hand here and in the edit branch.
            ApplyUserLevel(m_ui->cbUserLevel->itemData(0).toInt(), true);
        }
    } else {
        m_bAddMode = false;
        m_ui->btnOK->setText(tr("OK"));
        m_oUser = *user;
        // Kept so OK can tell whether an Operator is being raised to a privileged level.
        m_nOpenedLevel = m_oUser.m_nLevel;
        std::string self;
        service->SessionGetCurrentUsername(self);
        // Editing oneself locks the level and the name, and ApplyUserLevel then shows no rows at
        // all.
        if (self == m_oUser.m_strName) {
            m_bEditingSelf = true;
            m_ui->cbUserLevel->setEnabled(false);
            m_ui->editUsername->setEnabled(false);
        }
        for (int level : UserRules::OfferedLevels(ownLevel, m_bEditingSelf)) {
            m_ui->cbUserLevel->addItem(UserLevelText(level), level);
        }
        // findData gives -1 when the user's level is not among those offered. That leaves the
        // combo with no selection, and OK then refuses with a parameter error.
        m_ui->cbUserLevel->setCurrentIndex(
            m_ui->cbUserLevel->findData(m_oUser.m_nLevel, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_ui->editUsername->setText(QString::fromStdString(m_oUser.m_strName));
        // The stored password fills both fields and is kept as the reference passed to CheckInput
        // and PasswordForSave.
        m_strKeptPassword = QString::fromStdString(m_oUser.m_strPassword);
        m_ui->editPassword->setText(m_strKeptPassword);
        m_ui->editConfirm->setText(m_strKeptPassword);
        // With false, an existing user's rights are kept, except at kSuperAdmin, where
        // ApplyUserLevel resets them anyway.
        ApplyUserLevel(m_oUser.m_nLevel, false);
    }

    connect(m_ui->oPrivilege, &QAbstractItemView::entered, this, &UserInfo::mouseEnterView);
    connect(m_ui->oPrivilege->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &UserInfo::onTableViewHeaderClicked);
    connect(m_ui->oPrivilege, &PrivilegeView::switch_row, this, &UserInfo::OnSwitchRow);
    connect(m_ui->oPrivilege, &PrivilegeView::click_check, this, &UserInfo::OnClickCheck);
    connect(m_ui->oCamera, &GroupPanel::tree_clicked, this, &UserInfo::OnSelCamera);
    connect(m_ui->oDevice, &DevicePanel::tree_clicked, this, &UserInfo::OnSelDevice);
    connect(m_ui->cbUserLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UserInfo::OnUserLevelChanged);

    // No right is current until a row is switched, so tree clicks before then change nothing.
    m_nCurrentRight = -1;
    m_ui->oCamera->hide();
    m_ui->oDevice->hide();
    FitRightNames();
}

void UserInfo::FitRightNames()
{
    // The longest right's name stays whole in the font in force, beside the check column and the
    // scroll bar; the dialog grows when the form's size is too small for it.
    ensurePolished();
    const QFontMetrics metrics(m_ui->oPrivilege->font());
    // The header of column 2 is measured too, since it may be wider than every name.
    int widest = metrics.horizontalAdvance(m_pModel->headerData(2, Qt::Horizontal).toString());
    // RowCodes(true) gives every offered right, so the width does not depend on the level chosen.
    for (int code : PrivilegeRights::RowCodes(true)) {
        widest = qMax(widest, metrics.horizontalAdvance(PermissionText(code)));
    }
    const int scrollBar = m_ui->oPrivilege->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The 25 matches the check column's width set in the constructor, and two average characters
    // add margin.
    m_ui->oPrivilege->setMinimumWidth(25 + widest + 2 * metrics.averageCharWidth() + scrollBar +
                                      2 * m_ui->oPrivilege->frameWidth());
    m_ui->gridLayout->setColumnStretch(0, 1);
    m_ui->gridLayout->setColumnStretch(2, 1);
    // expandedTo only ever grows the dialog, never shrinks it.
    resize(size().expandedTo(sizeHint()));
}

UserInfo::~UserInfo()
{
    // The rows go before the base hides the view, which would read them through the model.
    m_ui->oPrivilege->setModel(nullptr);
    delete m_pModel;
    m_pModel = nullptr;
    delete m_ui;
}

QString UserInfo::UserLevelText(int level)
{
    return UserRules::LevelText(level);
}

QString UserInfo::PermissionText(int code)
{
    QString manager;
    // Only right 1101 needs the manager name, so the system config is read for it alone, on every
    // call.
    if (code == 1101) {
        CCustomizedInfo info;
        CServiceManager::GetInstance()->GetSysConfig(kCustomizedId, &info);
        manager = QString::fromStdString(info.m_strManager);
    }
    return PrivilegeRights::PermissionText(code, manager);
}

void UserInfo::Post(int kind, const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

void UserInfo::ApplyUserLevel(int level, bool resetRights)
{
    // Every level except kOperator counts as privileged, which flips the meaning of each right's
    // id list.
    m_bPrivileged = level != UserRules::kOperator;
    m_oRows.clear();
    // Editing oneself leaves the rights map untouched, so a save writes back the rights the user
    // already had.
    if (m_bEditingSelf) {
        m_pModel->CheckedCodes().clear();
        m_pModel->Refresh();
        return;
    }
    for (int code : PrivilegeRights::RowCodes(m_bPrivileged)) {
        m_oRows.append(qMakePair(code, PermissionText(code)));
    }
    // kSuperAdmin always gets every right back with empty lists, even when the dialog opens with
    // resetRights false.
    if (resetRights || level == UserRules::kSuperAdmin) {
        PrivilegeRights::ResetRights(m_bPrivileged, m_oUser.m_oPermissionMap);
    }
    QList<int> codes;
    for (const auto& row : m_oRows) {
        codes.append(row.first);
    }
    // Rebuilt from the map, so the boxes match the new rows even after a reset.
    m_pModel->CheckedCodes() = PrivilegeRights::HeldCodes(codes, m_oUser.m_oPermissionMap);
    m_pModel->Refresh();
}

void UserInfo::OnUserLevelChanged(int index)
{
    // Every level change made in the combo resets the rights, so grants made for the old level are
    // lost.
    ApplyUserLevel(m_ui->cbUserLevel->itemData(index, Qt::UserRole).toInt(), true);
}

void UserInfo::on_btnOK_clicked()
{
    const QString name = m_ui->editUsername->text();
    const QString password = m_ui->editPassword->text();
    // raised is true only for an existing Operator now given a privileged level.
    const bool raised = !m_bAddMode && m_nOpenedLevel == UserRules::kOperator && m_bPrivileged;
    const int check =
        UserRules::CheckInput(name, password, m_ui->editConfirm->text(), m_bPrivileged, raised, m_strKeptPassword);
    if (check != UserRules::kInputOk) {
        Post(kKindInfo, UserRules::CheckText(check));
        return;
    }
    // No level to give (an Operator adding): nothing can be written.
    if (m_ui->cbUserLevel->currentIndex() < 0) {
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(kErrParam));
        return;
    }
    CUserBean user = m_oUser;
    user.m_nLevel = m_ui->cbUserLevel->currentData(Qt::UserRole).toInt();
    user.m_strName = name.toStdString();
    // PasswordForSave writes the password to store into user, and a non-zero reply stops the save.
    if (UserRules::PasswordForSave(m_bAddMode, password, m_strKeptPassword, user.m_strPassword) != 0) {
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(kErrParam));
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    // Add and modify differ only in which service call is made, and any non-zero result is shown
    // as its error text.
    const int result = m_bAddMode ? service->UserAddElement(user) : service->UserModifyElement(user);
    if (result != 0) {
        // What was entered stays; the record keeps the new name and level for the next try.
        m_oUser.m_nLevel = user.m_nLevel;
        m_oUser.m_strName = user.m_strName;
        Post(kKindWarning, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    m_oUser = user;
    accept();
}

void UserInfo::on_btnCancel_clicked()
{
    reject();
}

void UserInfo::mouseEnterView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void UserInfo::onTableViewHeaderClicked(int section)
{
    // Self-editing has no rows to check, and only section 0 carries the check-all box.
    if (m_bEditingSelf || section != 0) {
        return;
    }
    // The model toggles first, and its new AllChecked state then decides whether the map gains
    // every row's right or is cleared.
    m_pModel->ToggleCheckAll();
    QList<int> codes;
    for (const auto& row : m_oRows) {
        codes.append(row.first);
    }
    PrivilegeRights::ApplyCheckAll(m_pModel->AllChecked(), codes, m_oUser.m_oPermissionMap);
    // m_nCurrentRight keeps its value, so a tree shown again by OnSwitchRow reads the changed map.
    m_ui->oCamera->hide();
    m_ui->oDevice->hide();
}

void UserInfo::OnClickCheck(const QModelIndex& index)
{
    const int code = m_pModel->CodeAt(index.row());
    if (code < 0) {
        return;
    }
    // The map is toggled whatever the box now shows, and the check below then brings the box back
    // in step. For example, with right 100 held and its box just checked, the toggle removes the
    // right, held is false, and 100 leaves the checked codes.
    PrivilegeRights::ToggleRight(code, m_oUser.m_oPermissionMap);
    // The box and the map agree whatever the box did.
    const bool held = m_oUser.m_oPermissionMap.count(code) != 0;
    if (held != m_pModel->CheckedCodes().contains(code)) {
        if (held) {
            m_pModel->CheckedCodes().append(code);
        } else {
            m_pModel->CheckedCodes().removeAll(code);
        }
        m_pModel->Refresh();
    }
    // Then shows the tree for this right, built from the map as it now stands.
    OnSwitchRow(index);
}

void UserInfo::OnSwitchRow(const QModelIndex& index)
{
    const int code = m_pModel->CodeAt(index.row());
    if (code < 0) {
        return;
    }
    m_nCurrentRight = code;
    const PrivilegeRights::Scope scope = PrivilegeRights::ScopeOf(code);
    // Global rights have no tree, so both are hidden while m_nCurrentRight still names the row.
    if (scope == PrivilegeRights::kGlobal) {
        m_ui->oCamera->hide();
        m_ui->oDevice->hide();
        return;
    }
    std::list<unsigned long long> all;
    QList<unsigned long long> shown;
    if (scope == PrivilegeRights::kPerDevice) {
        m_ui->oCamera->hide();
        m_ui->oDevice->show();
        // The tree's full id list is needed by IdsToCheck at a privileged level to invert the
        // excluded list.
        m_ui->oDevice->GetAllCameras(all);
        m_ui->oDevice->SetCheckedIds(PrivilegeRights::IdsToCheck(code, m_oUser.m_oPermissionMap, m_bPrivileged, all));
        m_ui->oDevice->GetCheckedIds(shown);
    } else {
        m_ui->oCamera->show();
        m_ui->oDevice->hide();
        m_ui->oCamera->GetAllCameras(all);
        m_ui->oCamera->SetCheckedCameras(
            PrivilegeRights::IdsToCheck(code, m_oUser.m_oPermissionMap, m_bPrivileged, all));
        m_ui->oCamera->GetCheckedCameras(shown);
    }
    // The checks read back from the tree, not those requested, become the baseline ApplyTreeChecks
    // compares against.
    m_oShownChecks = QSet<unsigned long long>(shown.begin(), shown.end());
}

void UserInfo::OnSelCamera()
{
    QList<unsigned long long> checked;
    m_ui->oCamera->GetCheckedCameras(checked);
    std::list<unsigned long long> all;
    m_ui->oCamera->GetAllCameras(all);
    // The checked ids and the full list come from the same panel, so a privileged list excludes
    // exactly the cameras left unchecked there.
    ApplyTreeChecks(checked, all);
}

void UserInfo::OnSelDevice()
{
    QList<unsigned long long> checked;
    m_ui->oDevice->GetCheckedIds(checked);
    std::list<unsigned long long> all;
    m_ui->oDevice->GetAllCameras(all);
    ApplyTreeChecks(checked, all);
}

void UserInfo::ApplyTreeChecks(const QList<unsigned long long>& checked, const std::list<unsigned long long>& all)
{
    // No row has been switched yet, so there is no right to write to.
    if (m_nCurrentRight < 0) {
        return;
    }
    // The trees report every click; one that changed no check grants or narrows nothing.
    const QSet<unsigned long long> now(checked.begin(), checked.end());
    if (now == m_oShownChecks) {
        return;
    }
    m_oShownChecks = now;
    // When the tree change made a right held that was not held before, its code joins the checked
    // codes so its box shows it. A right already held only has its list replaced. For example, at
    // level 2 with right 100 not held, checking camera 5 makes the right held with the list {5}
    // and checks row 100.
    if (PrivilegeRights::ApplyTreeChecks(m_nCurrentRight, m_oUser.m_oPermissionMap, m_bPrivileged, checked, all)) {
        m_pModel->CheckedCodes().append(m_nCurrentRight);
        m_pModel->Refresh();
    }
}
