/*
 * The "Copy To" dialog shows a camera tree filtered by CopyAlarmCfgDevFilter, or a device tree of
 * one type after SetDeviceMode. On OK it returns the device ids checked in whichever tree is
 * visible. If nothing is checked, OK keeps the dialog open and posts a message.
 */
#include "gui/linkage/copy_alarm_cfg_dlg.h"

#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/linkage_values.h"
#include "records/api_data_device.h"
#include "ui_copy_alarm_cfg_dlg.h"

bool CopyAlarmCfgDevFilter(int /*groupId*/, const CDeviceBean* device)
{
    // With an empty exclusion list, every reachable device of a listed type passes.
    return device != nullptr && LinkageValues::IsOffered(*device, QList<int>());
}

CopyAlarmCfgDlg::CopyAlarmCfgDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::CopyAlarmCfgDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Camera mode is the default until SetDeviceMode switches it.
    m_ui->oDevicePanel->hide();
    m_ui->oGroupPanel->InitPanel(true, 0, &CopyAlarmCfgDevFilter);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
}

CopyAlarmCfgDlg::~CopyAlarmCfgDlg() = default;

DevicePanel* CopyAlarmCfgDlg::GetDevicePanel() const
{
    return m_ui->oDevicePanel;
}

GroupPanel* CopyAlarmCfgDlg::GetGroupPanel() const
{
    return m_ui->oGroupPanel;
}

void CopyAlarmCfgDlg::SetDeviceMode(bool deviceMode, int deviceType)
{
    m_bDeviceMode = deviceMode;
    m_ui->oGroupPanel->setVisible(!deviceMode);
    m_ui->oDevicePanel->setVisible(deviceMode);
    if (deviceMode) {
        // The device tree is filled only here and only in device mode; the camera tree is built in
        // the constructor.
        m_ui->oDevicePanel->InitPanelOnlineOnly(true, QList<int>{deviceType});
    }
}

QList<unsigned long long> CopyAlarmCfgDlg::CheckedEntries() const
{
    QList<unsigned long long> entries;
    if (m_bDeviceMode) {
        m_ui->oDevicePanel->GetCheckedIds(entries);
    } else {
        m_ui->oGroupPanel->GetCheckedCameras(entries);
    }
    return entries;
}

void CopyAlarmCfgDlg::GetSelectedDevIds(QList<int>& out) const
{
    // Merging with an empty second list only cuts each entry to its low 32 bits and drops repeats.
    out = LinkageValues::MergeIds(CheckedEntries(), QList<unsigned long long>());
}

void CopyAlarmCfgDlg::on_btnOk_clicked()
{
    // Reads the same tree that GetSelectedDevIds reads, so an accepted dialog never returns an
    // empty list.
    if (!CheckedEntries().isEmpty()) {
        accept();
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(0, tr("Please select a record."), std::string(), -1));
}

void CopyAlarmCfgDlg::on_btnCancel_clicked()
{
    reject();
}
