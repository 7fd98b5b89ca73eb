#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

#include <memory>

class AlarmConfigLinkCfg;
class CDeviceBean;
class CSubTabWidget;
class DevicePanel;
class GroupPanel;

namespace Ui {
class AlarmConfigForm;
}

// The alarm configuration page (page id 5): the tab "Camera Alarm" pairs the camera tree with one
// linkage editor, the tab "Device Alarm" the tree of devices of kinds 0 and 48 with another. A press
// on a tree node hands its id to that tab's editor, which loads, shows and saves the configuration.
class AlarmConfigForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kAlarmConfigPage;

    explicit AlarmConfigForm(QWidget* parent = nullptr);
    ~AlarmConfigForm() override;

    // Clears both editors and rebuilds both trees with the rights of the user now logged in.
    void ResetForUser() override;

    CSubTabWidget* GetTabs() const { return m_pTabs; }
    AlarmConfigLinkCfg* GetCameraEditor() const;
    AlarmConfigLinkCfg* GetDeviceEditor() const;
    GroupPanel* GetGroupPanel() const;
    DevicePanel* GetDevicePanel() const;

private:
    std::unique_ptr<Ui::AlarmConfigForm> m_ui;
    CSubTabWidget* m_pTabs = nullptr;
};

// The camera tree's filter: cameras of devices not of type 99 or 113 for which the user holds right
// 800 (the camera id of that camera in that group).
bool AlarmConfigFormDevFilter(int groupId, const CDeviceBean* device);
