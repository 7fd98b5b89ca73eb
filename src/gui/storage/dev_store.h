#pragma once

#include "common/common_observer.h"
#include "gui/storage/store_dev_item.h"

#include <QList>
#include <QWidget>

#include <functional>

class CEventBean;
class QAction;
class QModelIndex;
class QPoint;
class RelayChannel;
class RelayedEvent;
class StoreDevModelEx;

namespace Ui {
class DevStore;
}

// The list of storage devices (type 16): name, address, state, free space and storage service state,
// with add, edit, delete and configuration for the checked device. A device state event about a
// storage device reloads the list; the event comes through the relay, so the device is looked up on
// the GUI thread. Each action asks for right 603 when it runs; configuration also for right 700 on
// the device.
class DevStore : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kMaxDevices = 8;

    // How the rows are read: ReadRows unless a test reads them its own way.
    using RowReader = std::function<QList<StoreDevItem>()>;

    explicit DevStore(QWidget* parent = nullptr, RowReader reader = nullptr);
    ~DevStore() override;

    // Rebuilds the rows from the service, then the model and the count.
    void RefreshList();
    // Every storage device as a row: name, shown address, state, and for an online device its free
    // space and storage service state.
    static QList<StoreDevItem> ReadRows();
    // Right 603 enables the four tool buttons (and with the add button the menu and double click).
    void ApplyRights();
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;

    // What the page shows, for tests.
    const QList<StoreDevItem>& GetRows() const { return m_oRows; }
    StoreDevModelEx* GetModel() const { return m_pModel; }
    QAction* GetConfigureAction() const { return m_pConfigAction; }
    int GetRefreshCount() const { return m_nRefreshes; }

Q_SIGNALS:
    void update_sig();

public Q_SLOTS:
    void on_oAddStoDev_clicked();
    void on_oDevStoConfigBtn_clicked();
    void on_oDelStoDev_clicked();
    void on_oModifyStoDev_clicked();
    void mouseEnterStoreView(const QModelIndex& index);
    void onStoreViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void show_StoViewContextMenu(const QPoint& pos);
    void on_remoteCfg();
    void OnUpdate();
    void on_oStoreTableView_doubleClicked(const QModelIndex& index);

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    void InitContextMenu();
    // True with right 603; otherwise the refusal is posted.
    bool HasRight();
    // The first listed row that is checked when exactly one id is; null otherwise (the hint posted
    // when the count is wrong, nothing when the checked device is no longer listed).
    const StoreDevItem* SingleChecked();

    Ui::DevStore* m_ui;
    QList<StoreDevItem> m_oRows;
    StoreDevModelEx* m_pModel = nullptr;
    QAction* m_pConfigAction = nullptr;
    RelayChannel* m_pRelay = nullptr;
    int m_nRefreshes = 0;
    RowReader m_fnRead;
};
