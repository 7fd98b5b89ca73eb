/*
 * Runs the user management page. It loads users from the service, keeps those the session's user
 * may see, and shows them through UserModel, which reads m_oUsers through a pointer. Add and Edit
 * open the modal UserInfo dialog and reload the list only when it is accepted. Delete asks for
 * confirmation, removes the logged-in user from the ids and asks the service to delete the rest.
 * Header presses, hover and the search box go straight to the model, which is detached and deleted
 * before the UI.
 */
#include "gui/users/user_form.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/users/user_info.h"
#include "gui/users/user_model.h"
#include "gui/users/user_rules.h"
#include "records/api_data_user.h"
#include "ui_user_form.h"

#include <QHeaderView>

#include <list>
#include <string>

namespace {

constexpr int kKindWarning = 0;
constexpr int kRightUsers = 1000;
// All bits set; this is passed as the resource when the session is asked whether it holds right
// 1000.
constexpr unsigned long long kAnyResource = ~0ULL;
constexpr int kQuestion = 1;

// Every message here goes out as a warning, with an empty std::string and -1 as its last two
// arguments.
void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kKindWarning, text, std::string(), -1));
}

}  // namespace

UserForm::UserForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::UserForm)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->btnDel->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->btnEdit->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->verticalFrame->setObjectName(QStringLiteral("PanelBackgroud"));
    m_ui->divisionLine->setObjectName(QStringLiteral("divisionLine"));
    m_ui->divisionLine_2->setObjectName(QStringLiteral("divisionLine"));
    m_ui->divisionLine_3->setObjectName(QStringLiteral("divisionLine"));
    m_ui->userF->setObjectName(QStringLiteral("PanelBackgroud1"));
    m_ui->tableView->setObjectName(QStringLiteral("PanelFrame2"));

    // The model keeps a pointer to m_oUsers, so the list must outlive it, which is why the
    // destructor detaches and deletes the model first.
    m_pModel = new UserModel(m_ui->tableView, &m_oUsers, this);
    m_ui->tableView->setModel(m_pModel);
    m_ui->tableView->setItemDelegate(new QNoFocusDelegate());
    // Reparented to the form so it is deleted with it, because a view does not take ownership of
    // its delegate.
    m_ui->tableView->itemDelegate()->setParent(this);
    m_ui->tableView->setColumnWidth(UserModel::kCheckColumn, 25);
    m_ui->tableView->setColumnWidth(UserModel::kNameColumn, 200);
    m_ui->tableView->setColumnWidth(UserModel::kLevelColumn, 100);

    connect(m_ui->tableView, &QAbstractItemView::entered, this, &UserForm::mouseEnterView);
    connect(m_ui->tableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &UserForm::onTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &UserForm::onFilter);
    // Fills the table at once, before any ResetForUser call.
    RefreshUserList();
}

UserForm::~UserForm()
{
    // The users go before the base hides the table, which would read them through the model.
    m_ui->tableView->setModel(nullptr);
    delete m_pModel;
    m_pModel = nullptr;
    delete m_ui;
}

void UserForm::ResetForUser()
{
    // Only a reply of exactly 1 counts as holding the right; any other value, error codes
    // included, counts as not holding it.
    const bool right = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightUsers, kAnyResource) == 1;
    TxtRc::SetWidgetRight(m_ui->btnAdd, right);
    TxtRc::SetWidgetRight(m_ui->btnDel, right);
    RefreshUserList();
}

void UserForm::RefreshUserList()
{
    // The list and the model's checks are cleared before the query, so a failed query leaves an
    // empty table with nothing checked instead of stale rows.
    m_oUsers.clear();
    m_pModel->Checked().Clear();
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CUserBean> users;
    const int result = service->UserQueryElement(users);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        m_pModel->RefreshAll();
        return;
    }
    int level = 0;
    service->SessionGetCurrentUsertype(&level);
    std::string name;
    service->SessionGetCurrentUsername(name);
    m_oUsers = UserRules::VisibleUsers(users, level, name);
    m_pModel->RefreshAll();
}

void UserForm::RunEditor(CUserBean* user)
{
    // exec blocks until the dialog closes, and the list reloads only on accept, so a cancelled
    // edit leaves the table as it was.
    UserInfo editor(user, this);
    if (editor.exec() == QDialog::Accepted) {
        RefreshUserList();
    }
}

void UserForm::on_btnAdd_clicked()
{
    RunEditor(nullptr);
}

void UserForm::on_btnEdit_clicked()
{
    // Only the first user in list order whose id is among the checked, shown rows is edited; with
    // none checked, nothing happens. A copy is passed, so the dialog never writes into m_oUsers.
    const QList<int> shown = m_pModel->CheckedShown();
    for (const CUserBean& user : m_oUsers) {
        if (shown.contains(user.m_nUserId)) {
            CUserBean copy = user;
            RunEditor(&copy);
            return;
        }
    }
}

void UserForm::on_tableView_doubleClicked(const QModelIndex& /*index*/)
{
    // The Edit button's enabled state is honoured, and the clicked row is ignored: the checked row
    // is the one edited.
    if (m_ui->btnEdit->isEnabled()) {
        on_btnEdit_clicked();
    }
}

void UserForm::on_btnDel_clicked()
{
    const QList<int> shown = m_pModel->CheckedShown();
    std::list<int> ids(shown.begin(), shown.end());
    CServiceManager* service = CServiceManager::GetInstance();
    std::string self;
    service->SessionGetCurrentUsername(self);
    if (ids.empty()) {
        Post(tr("Please select one or more users."));
        return;
    }
    if (MyMessagBox::ShowMessage(kQuestion, tr("Do you want to delete it?")) != 1) {
        return;
    }
    bool skipped = false;
    // The break right after erase is what stops the now invalid iterator from being incremented.
    // Only the first id whose record has the session's own name is removed.
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        CUserBean user;
        service->UserGetElement(*it, user);
        if (user.m_strName == self) {
            ids.erase(it);
            skipped = true;
            break;
        }
    }
    // If the user's own id was the only one selected, an empty list still goes to the service.
    const int result = service->UserDelElements(ids);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    RefreshUserList();
    // The skip notice is posted after the reload, so it appears only when deleting the rest
    // succeeded.
    if (skipped) {
        // Concatenated, so a "%" in the name is never read as a placeholder.
        QString text = tr("Skip deleting user(%1), cause: users cannot delete themselves.");
        Post(text.replace(QLatin1String("%1"), QString::fromStdString(self)));
    }
}

void UserForm::mouseEnterView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void UserForm::onTableViewHeaderClicked(int section)
{
    // Only the check column's header toggles all rows; presses on the other sections do nothing
    // here.
    if (section == UserModel::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void UserForm::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}
