#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/devices/device_panel_build.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <list>
#include <memory>

class CEventBean;
class RelayChannel;
class RelayedEvent;
class SearchEdit;
class TreeModel;
class TreeNode;
class TreeViewEx;

namespace Ui {
class DevicePanel;
}

// A tree of devices (not cameras) under one node per device kind, with a search box above, for the
// pages and dialogs that pick devices: the host chooses the kinds, check boxes, a device filter and
// whether only online devices are listed (DevicePanelBuild). The panel follows the service's device
// events through the event relay: the events that reach it in one pass of the event loop give one
// rebuild. A rebuild keeps the checks of the devices still listed and the search text, and leaves
// the tree fully expanded with no node current.
class DevicePanel : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    using DeviceFilter = DevicePanelBuild::DeviceFilter;

    explicit DevicePanel(QWidget* parent = nullptr);
    ~DevicePanel() override;

    // Each host calls one initialiser once. All set the check boxes and the kinds (in display order)
    // and build; the filter of InitPanelWithFilter stays for every later build, and so does the
    // online-only rule of InitPanelOnlineOnly (a device that goes offline drops out). The other two
    // initialisers list offline devices too.
    void InitPanel(bool checkable, QList<int> kinds);
    void InitPanelWithFilter(bool checkable, QList<int> kinds, DeviceFilter filter);
    void InitPanelOnlineOnly(bool checkable, QList<int> kinds);

    // The checked device ids (never a kind), each once, appended in the order they were checked.
    void GetCheckedIds(QList<unsigned long long>& ids) const;
    // Checks exactly the listed devices; an empty list clears every check.
    void SetCheckedIds(const QList<unsigned long long>& ids);
    // Appends every listed device id in tree order; what the list held stays.
    void GetAllCameras(std::list<unsigned long long>& ids) const;
    // Makes the first kind node current; without one nothing changes.
    void SelectFirstItem();
    // Makes the device's row current (nothing for a device not listed).
    void SelectDevice(int deviceId);

    // Any thread: hands the event to the GUI thread.
    void Update(const CEventBean& event) override;

    TreeViewEx* GetTreeView() const;
    SearchEdit* GetSearchEdit() const;
    TreeModel* GetModel() const { return m_pModel; }
    // How many times the tree was built since construction.
    int GetBuildCount() const { return m_nBuilds; }

Q_SIGNALS:
    // The operator pressed a node: its device id, or -1 for a kind node.
    void sel_device(VY_INT id);
    // A service event reached the panel (on the GUI thread, once per event).
    void report_event();
    void tree_clicked();
    // The tree was built anew.
    void tree_built();

public:
    // Bound to the tree view's presses and the search box by the constructor; plain methods so that
    // the form's connection by name does not look for widgets of these names.
    void on_pushTreeItemButton(long id, QModelIndex& index);
    void on_Filter(const QString& text);

public Q_SLOTS:
    // Asks for a rebuild once the events now queued have been delivered.
    void onEventReport();
    void on_treeView_clicked(const QModelIndex& index);

private Q_SLOTS:
    void OnRelayedEvent(const RelayedEvent& event);
    void OnBuildDue();

private:
    void Init(bool checkable, const QList<int>& kinds);
    void BuildTree();

    std::unique_ptr<Ui::DevicePanel> m_ui;
    TreeModel* m_pModel = nullptr;
    QList<TreeNode*> m_oKindNodes;
    DevicePanelBuild::Settings m_oSettings;
    QString m_strFilter;
    RelayChannel* m_pRelay = nullptr;
    bool m_bBuildDue = false;
    int m_nBuilds = 0;
};
