#pragma once

#include "gui/discovery/cloud_share_dev_item.h"
#include "gui/discovery/cloud_tab.h"

#include <QList>

#include <list>

class CloudShareDevModelEx;
class QModelIndex;

namespace Ui {
class DevCloudShare;
}

// The devices other cloud accounts share with this one, below the own devices on the cloud page:
// rename (Edit), Cancel Sharing, a filter and the on-line rows' menu, as the own-devices tab does.
// A press on the tool panel's free space asks the page to fold or unfold the table.
class DevCloudShare : public CloudTab
{
    Q_OBJECT

public:
    explicit DevCloudShare(QWidget* parent = nullptr);
    ~DevCloudShare() override;

    void RefreshList() override;
    void SetDeviceList(const std::list<CDeviceBean>& devices, bool clearChecks);
    // Shows or hides the table; the tool panel stays.
    void SetListVisible(bool visible);
    bool IsListVisible() const;

    const QList<CloudShareDevItem>& GetRows() const { return m_oRows; }
    CloudShareDevModelEx* GetModel() const { return m_pModel; }
    // Reloads from the service so far.
    int GetReloads() const { return m_nReloads; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void click_title();

public Q_SLOTS:
    void on_oRenameBtn_clicked();
    void on_oCancelShareBtn_clicked();
    void on_oTableView_doubleClicked(const QModelIndex& index);

protected:
    const CDeviceBean& DeviceAt(int row) const override;
    QList<int> CheckedIds() const override;
    void ToggleAllChecks() override;

private:
    void Fill(const std::list<CDeviceBean>& devices);

    Ui::DevCloudShare* m_ui;
    CloudShareDevModelEx* m_pModel = nullptr;
    QList<CloudShareDevItem> m_oRows;
    int m_nReloads = 0;
};
