#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"

#include <QList>
#include <QWidget>

class CEventBean;
class CGroupBean;
class DevManageGroupViewEx;
class GroupModelEx;
class QModelIndex;
class QPushButton;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class DevManageGroup;
}

// The group list of the device management page's "Group" tab: one row per group (the default group
// under its translated name), "Add Group", and on the clicked row a small Delete and Edit button; a
// double click also renames. A click tells the member pane which group to show (sendGroupId). The
// row buttons belong to the group they were shown for, not to a row position: after every reload,
// scroll and resize they move to that group's row, and hide while the row is not wholly in sight or
// the group is gone. Group-list events (19) from the service reload the list.
class DevManageGroup : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    explicit DevManageGroup(QWidget* parent = nullptr);
    ~DevManageGroup() override;

    // Applies right 600 (group management) to the tool strip; the row buttons and the double click
    // stay open (the service refuses what the user may not do).
    void ResetForUser();
    bool IsManageAllowed() const { return m_bManageAllowed; }
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;

    // What the page shows, for the device management page and tests.
    const QList<CGroupBean>& GetGroups() const { return m_oGroups; }
    GroupModelEx* GetModel() const { return m_pModel; }
    DevManageGroupViewEx* GetTable() const;
    QPushButton* GetAddButton() const;
    QPushButton* GetDeleteButton() const { return m_pDeleteBtn; }
    QPushButton* GetEditButton() const { return m_pEditBtn; }
    // The group the row buttons belong to, -1 for none.
    int GetButtonGroupId() const { return m_nButtonGroupId; }
    int GetCurrentGroupId() const { return m_nCurGroupId; }
    int GetRefreshCount() const { return m_nRefreshes; }

Q_SIGNALS:
    void sendGroupId(VY_INT groupId);

public Q_SLOTS:
    void refreshGroupList();
    void groupEventReport(const RelayedEvent& event);
    void OnEditClicked();
    void OnDeleteClicked();
    void OnClickGroupView(const QModelIndex& index);
    void on_oAddGroupBtn_clicked();
    void on_oDelGroupBtn_clicked();
    void mouseEnterGroupView(const QModelIndex& index);
    void getGroupId(const QModelIndex& index);
    void editGroup(const QModelIndex& index);
    // Puts the row buttons on their group's row, or hides them.
    void PlaceRowButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RowOfGroup(int groupId) const;
    // Asks for the group's new name and stores it; the default group gets the message when asked.
    void RenameGroup(int groupId, bool messageForDefault);
    // Asks, deletes and reloads; a refusal posts its text.
    void DeleteGroup(int groupId);
    bool IsDefaultName(const QString& name) const;
    void HideRowButtons();

    Ui::DevManageGroup* m_ui;
    QList<CGroupBean> m_oGroups;
    GroupModelEx* m_pModel = nullptr;
    int m_nCurGroupId = 0;
    int m_nButtonGroupId = -1;
    QPushButton* m_pDeleteBtn = nullptr;
    QPushButton* m_pEditBtn = nullptr;
    RelayChannel* m_pRelay = nullptr;
    bool m_bManageAllowed = false;
    int m_nRefreshes = 0;
};
