#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"

#include <QList>

class CDeviceBean;
class CEventBean;
class CStatusWindow;
class EncodeDevModelEx;
class QAction;
class QModelIndex;
class QPoint;
class QTimer;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class DevEncode;
}

// The "Encoding Device" page of the device management page: the table of every encoding device with
// its tools (add, edit, delete, web configuration, status), a filter, a menu on on-line rows (web
// configuration, restart) and below it the LAN discovery panel, whose found devices are added from
// here. Device events come through the relay; bursts of them give one reload (list events) or one
// repaint (state events) per 500 ms. Adding and deleting run as task threads under the overlay.
class DevEncode : public WaitTaskWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kCoalesceMs = 500;

    explicit DevEncode(QWidget* parent = nullptr);
    ~DevEncode() override;

    // Right 601 enables the five tool buttons (and with the add button the menu and double click).
    void ResetForUser();
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    // Shows or hides the discovery panel's found devices; the handle shows which way it moves.
    void SetOnlineListVisible(bool visible);

    // What the page shows, for its window and tests.
    const QList<CDeviceBean>& GetDevices() const { return m_oDevices; }
    EncodeDevModelEx* GetModel() const { return m_pModel; }
    CStatusWindow* GetStatusWindow() const { return m_pStatusWindow; }
    QTimer* GetRefreshTimer() const { return m_pRefreshTimer; }
    QTimer* GetStatusTimer() const { return m_pStatusTimer; }
    QAction* GetConfigureAction() const { return m_pConfigAction; }
    QAction* GetRestartAction() const { return m_pRestartAction; }
    int GetReloadCount() const { return m_nReloads; }

Q_SIGNALS:
    void dev_status_changed(long deviceId, long state);
    void refresh_all();
    void refreshModelSig();

public Q_SLOTS:
    void OnRefreshAllDelay();
    void OnRefreshDevStatus();
    void on_oAddEncDevBtn_clicked();
    void on_oModifyEncDevBtn_clicked();
    void on_oDelBtn_clicked();
    void on_oEncConfigBtn_clicked();
    void on_pushButton_clicked();
    void onEncTableViewHeaderClicked(int section);
    void mouseEnterEncView(const QModelIndex& index);
    void onFilter(const QString& text);
    void show_EncViewContextMenu(const QPoint& pos);
    void doRemoteConfig();
    void doRestart();
    void on_oEncTableView_doubleClicked(const QModelIndex& index);
    void OnDevStatusChanged(long deviceId, long state);
    void OnRefreshAll();
    void addToGroup_slot(VY_INT groupId, QList<CDeviceBean>& devices);
    void on_btnShowStatus_clicked();

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    void CreateActions();
    // The first listed device that is checked when exactly one is; null (and the hint posted) otherwise.
    const CDeviceBean* SingleCheckedDevice();
    int CountEncodeDevices() const;

    QList<CDeviceBean> m_oDevices;
    EncodeDevModelEx* m_pModel = nullptr;
    CStatusWindow* m_pStatusWindow = nullptr;
    QAction* m_pConfigAction = nullptr;
    QAction* m_pRestartAction = nullptr;
    Ui::DevEncode* m_ui = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    QTimer* m_pStatusTimer = nullptr;
    RelayChannel* m_pRelay = nullptr;
    bool m_bRefreshPending = false;
    bool m_bStatusPending = false;
    int m_nReloads = 0;
};
