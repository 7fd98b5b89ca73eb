#pragma once

#include "gui/discovery/cloud_tab.h"

#include <QHash>
#include <QList>

#include <list>

class CDeviceBean;
class CloudDevModelEx;
class QModelIndex;

namespace Ui {
class DevCloudMine;
}

// The cloud account's own devices on the cloud page: a table of them with Add, Edit (rename),
// Delete, Share and Sharing Records, a filter, and a menu on on-line rows (web configuration,
// restart). Every service call is made here on the GUI thread; the rights are the service's to check.
// Each device's local name is read once per reload, not on every paint or sort.
class DevCloudMine : public CloudTab
{
    Q_OBJECT

public:
    explicit DevCloudMine(QWidget* parent = nullptr);
    ~DevCloudMine() override;

    // Reloads the account's own devices from the service; no device stays checked.
    void RefreshList() override;
    // Shows these devices; checks survive for the devices still listed unless clearChecks.
    void SetDeviceList(const std::list<CDeviceBean>& devices, bool clearChecks);

    const QList<CDeviceBean>& GetDevices() const { return m_oDevices; }
    CloudDevModelEx* GetModel() const { return m_pModel; }
    // How many local names were asked of the service so far.
    int GetAliasReads() const { return m_nAliasReads; }

public Q_SLOTS:
    void on_oAddBtn_clicked();
    void on_oModifyBtn_clicked();
    void on_oDelBtn_clicked();
    void on_oShareBtn_clicked();
    void on_oRecordBtn_clicked();
    void on_oTableView_doubleClicked(const QModelIndex& index);

protected:
    const CDeviceBean& DeviceAt(int row) const override;
    QList<int> CheckedIds() const override;
    void ToggleAllChecks() override;

private:
    void ReadAliases();
    void Show();

    Ui::DevCloudMine* m_ui;
    CloudDevModelEx* m_pModel = nullptr;
    QList<CDeviceBean> m_oDevices;
    QHash<int, QString> m_oAliases;
    int m_nAliasReads = 0;
};
