#pragma once

#include "gui/common/dialog_ex.h"
#include "gui/devices/dev_status_bean.h"
#include "gui/devices/dev_status_view_delegate.h"
#include "gui/devices/refresh_status_thread.h"

#include <QList>
#include <QModelIndex>

#include <functional>
#include <list>
#include <map>
#include <memory>

class DevStatusTableView;
class EncodeDevStatusModelEx;
class QTimer;

namespace Ui {
class CStatusWindow;
}

// The "Status" window of the encoding-device page: every encoding device with, below each online
// recorder, its channels; whether each is online and records, and a recorder's disks. Refreshed by
// its button or every few seconds by its timer (which keeps running while the window is hidden);
// the recording and disk queries run on the background RefreshStatusThread. Closing only hides it.
class CStatusWindow : public DialogEx
{
    Q_OBJECT

public:
    explicit CStatusWindow(QWidget* parent = nullptr);
    // Stops a running pass before its next item and waits for it.
    ~CStatusWindow() override;

    // Reads the devices and channels again (every device folded), keeping each row's last known
    // recording state, and hands the rows to a background pass.
    void Refresh();

    const QList<CDevStatusBean>& GetShownRows() const { return m_oShownRows; }
    const QList<CDevStatusBean>& GetAllRows() const { return m_oAllRows; }
    EncodeDevStatusModelEx* GetModel() const { return m_pModel.get(); }
    DevStatusTableView* GetTableView() const;
    QTimer* GetRefreshTimer() const { return m_pTimer; }
    RefreshStatusThread& GetRefreshThread() { return m_oThread; }

    // Every row of a refresh, in ascending device id order: a device row for the listed kinds (0,
    // 97, 32, 48, 98) and a row for each channel in the map. readDevice gives a device's record
    // (0) or a failure, which leaves the device and its channels out.
    static QList<CDevStatusBean> BuildRows(const std::map<int, std::list<CCameraInfo>>& devices,
                                           const std::function<int(int id, CDeviceBean& device)>& readDevice);

    // The tool tip of a disk cell: the disk lines in the alarm colour, empty when there is none.
    static QString DiskTipText(const CDiskListInfo& disks);

private Q_SLOTS:
    void OnClickBtnRefresh();
    void OnClickBtnCancel();
    void OnAutoRefresh();
    void on_checkBox_clicked();
    void on_spinBox_valueChanged(int value);
    void OnRecStatusChanged(const QString& code, int recording);
    void OnDiskChanged(long deviceId, const HandedOver<CDiskListInfo>& disks);
    void OnExpandRow(int row);
    void mouseEnterDevView(const QModelIndex& index);

private:
    void Repaint();

    Ui::CStatusWindow* m_ui;
    QTimer* m_pTimer;
    std::unique_ptr<EncodeDevStatusModelEx> m_pModel;
    std::map<int, std::list<CCameraInfo>> m_oDevMap;
    QList<CDevStatusBean> m_oShownRows;
    QList<CDevStatusBean> m_oAllRows;
    RefreshStatusThread m_oThread;
    DevStatusViewDelegate m_oDelegate;
};
