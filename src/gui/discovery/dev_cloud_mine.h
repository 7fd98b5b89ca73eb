#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <list>

class CDeviceBean;
class CloudDevModelEx;
class QAction;
class QModelIndex;
class QPoint;

namespace Ui {
class DevCloudMine;
}

// The cloud account's own devices on the cloud page: a table of them with Add, Edit (rename),
// Delete, Share and Sharing Records, a filter, and a menu on on-line rows (web configuration,
// restart). Every service call is made here on the GUI thread; the rights are the service's to check.
// Each device's local name is read once per reload, not on every paint or sort.
class DevCloudMine : public QWidget
{
    Q_OBJECT

public:
    explicit DevCloudMine(QWidget* parent = nullptr);
    ~DevCloudMine() override;

    // Reloads the account's own devices from the service; no device stays checked.
    void RefreshList();
    // Shows these devices; checks survive for the devices still listed unless clearChecks.
    void SetDeviceList(const std::list<CDeviceBean>& devices, bool clearChecks);

    const QList<CDeviceBean>& GetDevices() const { return m_oDevices; }
    CloudDevModelEx* GetModel() const { return m_pModel; }
    QAction* GetConfigureAction() const { return m_pConfigAction; }
    QAction* GetRestartAction() const { return m_pRestartAction; }
    // How many local names were asked of the service so far.
    int GetAliasReads() const { return m_nAliasReads; }

public Q_SLOTS:
    void on_oAddBtn_clicked();
    void on_oModifyBtn_clicked();
    void on_oDelBtn_clicked();
    void on_oShareBtn_clicked();
    void on_oRecordBtn_clicked();
    void on_oTableView_doubleClicked(const QModelIndex& index);
    void show_ViewContextMenu(const QPoint& pos);
    void doRemoteConfig();
    void doRestart();
    void onTableViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void mouseEnterView(const QModelIndex& index);

private:
    // The listed device of the one checked id, or null (the hint posted when not exactly one).
    const CDeviceBean* SingleChecked();
    void ReadAliases();
    void Show();

    Ui::DevCloudMine* m_ui;
    CloudDevModelEx* m_pModel = nullptr;
    QList<CDeviceBean> m_oDevices;
    QHash<int, QString> m_oAliases;
    QAction* m_pConfigAction = nullptr;
    QAction* m_pRestartAction = nullptr;
    int m_nAliasReads = 0;
};
