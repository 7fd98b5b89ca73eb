#pragma once

#include "gui/common/dialog_ex.h"

#include <QList>

#include <memory>

class CDeviceBean;
class CSubTabWidget;
class DevicePanel;
class GroupPanel;

namespace Ui {
class AddAlarmSourceDlg;
}

// The modal chooser "Select Camera/Device to Link": cameras by group and recorders, both checkable,
// offering only reachable devices not yet linked; returns the chosen device ids, each once.
class AddAlarmSourceDlg : public DialogEx
{
    Q_OBJECT

public:
    // linked: the device ids the editor already lists; neither tab offers them.
    AddAlarmSourceDlg(QList<int> linked, QWidget* parent = nullptr);
    ~AddAlarmSourceDlg() override;

    // The devices of the checked cameras in tree order, then the checked devices, each id once.
    void GetSelectedDevIds(QList<int>& out) const;

    CSubTabWidget* GetTabs() const { return m_pTabs; }
    DevicePanel* GetDevicePanel() const;
    GroupPanel* GetGroupPanel() const;

private Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    std::unique_ptr<Ui::AddAlarmSourceDlg> m_ui;
    CSubTabWidget* m_pTabs = nullptr;
};

// The chooser's tree filter: reachable devices, not of type 99 or 113, not linked yet (the list of the
// chooser built last).
bool AddAlarmSourceDevFilter(int groupId, const CDeviceBean* device);
