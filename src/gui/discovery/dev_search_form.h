#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"
#include "gui/discovery/dev_search_lists.h"

#include <QList>

#include <atomic>

class CDeviceBean;
class CDiscoveryBean;
class OnLineDevModelEx;
class QAction;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;
class QTimer;
class RelayChannel;
class TableViewEx;

namespace Ui {
class DevSearchForm;
}

// The LAN discovery panel below a device list: while it is on screen it probes the network (at once,
// then every 15 s), lists the devices that answer, marks those the service holds already, and hands
// the checked ones, with the login stored for added devices (asked once), to its page through
// add_to_group. Mode 0 serves encoding devices, mode 80 decoders; the mode picks the settings
// groups and the device class the panel lists. Answers arrive on the SDK's thread and reach the panel
// through its relay channel; everything else runs on the GUI thread.
class DevSearchForm : public WaitTaskWidget, public IObserver<CDiscoveryBean>
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadMode = 2;  // not a device mode of the panel; nothing changed

    static constexpr int kEncodeMode = DevSearchLists::kEncodeMode;
    static constexpr int kDecodeMode = DevSearchLists::kDecodeMode;
    static constexpr int kProbeIntervalMs = 15000;

    explicit DevSearchForm(QWidget* parent = nullptr);
    ~DevSearchForm() override;

    // 0 or 80, once after construction: writes the mode's missing discovery settings and builds the
    // add menu ("Add", and in mode 0 "Add to Group...").
    int SetDevMode(int mode);
    int GetDevMode() const { return m_nDevMode; }

    // The table only; the title bar stays and probing goes on.
    void SetOnlineListVisible(bool visible);
    bool IsOnlineListVisible() const;

    // The panel's tools need right 601.
    void ResetForUser();
    // Asks the service, row by row, whether it holds a device at the row's address.
    void RefreshAddedState();

    // Any thread (the SDK's): while the panel is on screen the answer goes to the GUI thread.
    void Update(const CDiscoveryBean& device) override;

    // What the panel shows and holds, for its page and tests.
    const QList<OnLineDevInfo>& GetShownList() const { return m_oLists.Shown(); }
    // The distinct devices that answered since the last tick or refresh.
    const QList<OnLineDevInfo>& GetFoundDevices() const { return m_oLists.Found(); }
    bool IsLiveAdd() const { return m_oLists.IsLiveAdd(); }
    bool IsAccepting() const { return m_bAccepting.load(); }
    OnLineDevModelEx* GetModel() const { return m_pModel; }
    TableViewEx* GetTableView() const;
    QTimer* GetProbeTimer() const { return m_pTimer; }
    QAction* GetWebPageAction() const { return m_pWebPageAction; }
    QPushButton* GetAddButton() const;

Q_SIGNALS:
    // The devices to add, for the group (-1: the default group).
    void add_to_group(VY_INT groupId, QList<CDeviceBean>& devices);
    void click_title();
    // RefreshAddedState has marked the table again.
    void added_state_refreshed();

public Q_SLOTS:
    void onLineDevUpdate_slot(const CDiscoveryBean& device);
    void mouseEnterOnlineView(const QModelIndex& index);
    void onOnlineTableViewHeaderClicked(int column);
    void show_OnlineViewContextMenu(const QPoint& pos);
    void onLineDevFilter(const QString& text);
    // Not offered by any control: changes a found device's network address through the service.
    void doEditNetworkAddress();
    void doBrowseWebPage();
    void addToDefaultGroup_slot();
    void addToGroup_slot();
    void OnTimeOut();
    void on_btnRefresh_clicked();
    void on_btnConfig_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InitSearchConfig();
    void UpdateOnlineInfo();
    void StartProbe();
    // The checked rows as devices to add, with the stored login (asked for when none is stored);
    // empty when nothing is checked or the operator cancelled. The rows taken are unchecked.
    void GetCheckedDevices(QList<CDeviceBean>& out);

    std::atomic<bool> m_bAccepting{false};
    int m_nDevMode = kEncodeMode;
    OnLineDevModelEx* m_pModel = nullptr;
    DevSearchLists m_oLists;
    QAction* m_pWebPageAction = nullptr;
    QTimer* m_pTimer = nullptr;
    QMenu* m_pAddMenu = nullptr;
    RelayChannel* m_pRelay = nullptr;
    Ui::DevSearchForm* m_ui = nullptr;
};
