#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

#include <QList>
#include <QModelIndex>
#include <QString>

class CUserBean;
class UserModel;

namespace Ui {
class UserForm;
}

// The user management page (page id 6): the users the logged-in user may manage (those of a lower
// level, and himself), with Add, Edit and Delete above the table and a search box beside them. Add and
// Delete need right 1000; the service checks every change again. Nobody deletes himself here.
class UserForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kUserPage;

    explicit UserForm(QWidget* parent = nullptr);
    ~UserForm() override;

    // Applies right 1000 to Add and Delete and reloads the list.
    void ResetForUser() override;

    // The users on screen, in row order.
    const QList<CUserBean>& Users() const { return m_oUsers; }
    UserModel* Model() const { return m_pModel; }

public Q_SLOTS:
    void RefreshUserList();
    void on_btnAdd_clicked();
    void on_btnEdit_clicked();
    void on_btnDel_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);
    void mouseEnterView(const QModelIndex& index);
    void onTableViewHeaderClicked(int section);
    void onFilter(const QString& text);

private:
    // Runs the editor on this user (null: a new one); reloads when it saved.
    void RunEditor(CUserBean* user);

    Ui::UserForm* m_ui;
    QList<CUserBean> m_oUsers;
    UserModel* m_pModel = nullptr;
};
