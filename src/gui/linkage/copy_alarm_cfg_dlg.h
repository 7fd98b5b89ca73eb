#pragma once

#include "gui/common/dialog_ex.h"

#include <QList>

#include <memory>

class CDeviceBean;
class DevicePanel;
class GroupPanel;

namespace Ui {
class CopyAlarmCfgDlg;
}

// The modal dialog "Copy To": the reachable cameras by group, or in device mode the reachable devices
// of the source's type, to copy a linkage configuration to; returns the chosen device ids, each once.
class CopyAlarmCfgDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit CopyAlarmCfgDlg(QWidget* parent = nullptr);
    ~CopyAlarmCfgDlg() override;

    // Shows the device tree of deviceType (device mode) or the camera tree; once, before exec().
    void SetDeviceMode(bool deviceMode, int deviceType);
    bool IsDeviceMode() const { return m_bDeviceMode; }
    // The devices checked in the visible tree, each once, in the tree's order.
    void GetSelectedDevIds(QList<int>& out) const;

    DevicePanel* GetDevicePanel() const;
    GroupPanel* GetGroupPanel() const;

private Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    QList<unsigned long long> CheckedEntries() const;

    std::unique_ptr<Ui::CopyAlarmCfgDlg> m_ui;
    bool m_bDeviceMode = false;
};

// The camera tree's filter: cameras of reachable devices not of type 99 or 113.
bool CopyAlarmCfgDevFilter(int groupId, const CDeviceBean* device);
