#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/devices/group_camera_item.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <list>

class CCameraBean;
class CDeviceBean;
class CEventBean;
class GroupDevModelEx;
class QAction;
class QModelIndex;
class RelayChannel;
class RelayedEvent;
class TableViewEx;

namespace Ui {
class GroupShowDev;
}

// The member pane of the device management page's "Group" tab: the cameras of the group chosen in the
// group list, with name, address and state, and the tools to import cameras into the group, rename
// the checked camera, remove the checked cameras, open the checked device's web configuration, and
// filter. Group and device events come through the relay: a member change or a change of the shown
// group reloads it, a state event repaints the device's row.
class GroupShowDev : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    explicit GroupShowDev(QWidget* parent = nullptr);
    ~GroupShowDev() override;

    // Right 600 (group management) enables the four tools; without it a double click does nothing.
    void ResetForUser();
    bool IsManageAllowed() const { return m_bManageAllowed; }
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;

    // The rows of a group's members, in the members' order, each with its device's record as
    // readDevice gives it (0 or a result code); a member whose device cannot be read is left out and
    // the members after it still show.
    static QList<GroupCameraItem> MakeRows(int groupId, const std::list<CCameraBean>& cameras,
                                           const std::function<int(int deviceId, CDeviceBean& device)>& readDevice);

    // The group shown; 0, the default group, after construction.
    int GetGroupId() const { return m_nGroupId; }
    // What the pane shows, for its page and tests.
    const QList<GroupCameraItem>& GetRows() const { return m_oRows; }
    GroupDevModelEx* GetModel() const { return m_pModel; }
    TableViewEx* GetTable() const;
    QAction* GetConfigureAction() const { return m_pConfigAction; }
    QAction* GetRestartAction() const { return m_pRestartAction; }
    int GetReloadCount() const { return m_nReloads; }

public Q_SLOTS:
    void showCamera(VY_INT groupId);
    void on_oGroupAddBtn_clicked();
    void on_oGroupModifyBtn_clicked();
    void on_oGroupTableView_doubleClicked(const QModelIndex& index);
    void on_oGroupDelBtn_clicked();
    void on_oGroupConfigBtn_clicked();
    void on_remoteCfg();
    void on_restart();
    void showGroupViewContextMenu();
    void mouseEnterGroupDevView(const QModelIndex& index);
    void onGroupTableViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void OnEventReport(const RelayedEvent& event);

private:
    void CreateActions();
    // The first row whose device is checked when exactly one is; null (and the hint posted) otherwise.
    const GroupCameraItem* SingleCheckedRow();

    Ui::GroupShowDev* m_ui;
    GroupDevModelEx* m_pModel = nullptr;
    QList<GroupCameraItem> m_oRows;
    QAction* m_pConfigAction = nullptr;
    QAction* m_pRestartAction = nullptr;
    RelayChannel* m_pRelay = nullptr;
    int m_nGroupId = 0;
    bool m_bManageAllowed = false;
    int m_nReloads = 0;
};
