#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class CSubTabWidget;
class DevCloud;
class DevEncode;
class DevManageGroup;
class GroupShowDev;
class QListWidget;
class QStackedWidget;

namespace Ui {
class DevManageForm;
}

// The device management page (page id 4): a "Device" tab with the list of device kinds beside the
// chosen kind's page (encoding devices, and cloud devices when the product offers the cloud), and a
// "Group" tab with the group list beside the chosen group's cameras. It builds and wires its panes
// and passes the per-user reset on to them; the panes do the service work.
class DevManageForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kDevicePage;
    static constexpr int kEncodeKind = 0;
    static constexpr int kCloudKind = 1;

    explicit DevManageForm(QWidget* parent = nullptr);
    ~DevManageForm() override;

    // The encoding-device page (right 601), the cloud page and both group panes (right 600).
    void ResetForUser() override;

    CSubTabWidget* GetTabs() const { return m_pTabs; }
    QListWidget* GetKindList() const;
    QStackedWidget* GetDeviceStack() const;
    DevEncode* GetEncodePage() const;
    DevCloud* GetCloudPage() const;
    DevManageGroup* GetGroupList() const;
    GroupShowDev* GetGroupView() const;

private:
    Ui::DevManageForm* m_ui;
    CSubTabWidget* m_pTabs = nullptr;
};
