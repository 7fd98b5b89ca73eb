#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_user.h"

#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QSet>
#include <QString>

#include <list>

class CDeviceBean;
class PrivilegeModel;

namespace Ui {
class UserInfo;
}

// The camera tree's filter in the user editor: cameras of devices of type 113 and 99 get no rights of
// their own.
bool UserInfoDevFilter(int groupId, const CDeviceBean* device);

// The user editor: name, password twice, level and the rights of the permission table, with a camera
// tree and a device tree for rights given per camera or per device. Without a user it adds one, with
// one it edits a copy; it writes through the service and closes only when the service took the write.
// A stored user's password fields hold the service's placeholder; left so, the password stays.
class UserInfo : public DialogEx
{
    Q_OBJECT

public:
    UserInfo(CUserBean* user, QWidget* parent = nullptr);
    ~UserInfo() override;

    static QString UserLevelText(int level);
    // The right's name; "Exit %1" carries the product's manager name.
    static QString PermissionText(int code);

    // The permission table's rows for a level; resetRights starts the rights afresh.
    void ApplyUserLevel(int level, bool resetRights);

    const CUserBean& User() const { return m_oUser; }
    bool IsAddMode() const { return m_bAddMode; }
    bool IsEditingSelf() const { return m_bEditingSelf; }
    bool IsPrivileged() const { return m_bPrivileged; }
    int CurrentRight() const { return m_nCurrentRight; }
    const QList<QPair<int, QString>>& RightRows() const { return m_oRows; }
    PrivilegeModel* Model() const { return m_pModel; }

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void OnUserLevelChanged(int index);
    void mouseEnterView(const QModelIndex& index);
    void onTableViewHeaderClicked(int section);
    void OnSwitchRow(const QModelIndex& index);
    void OnClickCheck(const QModelIndex& index);
    void OnSelCamera();
    void OnSelDevice();

private:
    // The tree's checks become the current right's resources; without a current right, or when the
    // checks are those the tree was shown with (a click on a name), nothing changes.
    void ApplyTreeChecks(const QList<unsigned long long>& checked, const std::list<unsigned long long>& all);
    void Post(int kind, const QString& text) const;
    void FitRightNames();

    Ui::UserInfo* m_ui;
    PrivilegeModel* m_pModel = nullptr;
    QList<QPair<int, QString>> m_oRows;
    CUserBean m_oUser;
    // What the password fields were opened with: the placeholder for a stored user, empty for a new one.
    QString m_strKeptPassword;
    int m_nOpenedLevel = -1;
    bool m_bAddMode = true;
    bool m_bPrivileged = false;
    bool m_bEditingSelf = false;
    int m_nCurrentRight = -1;
    // The ids the shown tree had checked when it was filled for the current right, or last applied.
    QSet<unsigned long long> m_oShownChecks;
};
