/*
 * Builds the alarm configuration page. The form's two frames move into a sub-tab widget, and each
 * tab pairs a tree with its own AlarmConfigLinkCfg editor. A camera chosen in the group tree, or a
 * device chosen in the device tree, goes to that tab's editor. When the editor keeps its current
 * source, its sourceKept signal puts the tree's selection back on it. The camera tree shows only
 * cameras that pass AlarmConfigFormDevFilter, while the device tree lists every device of kinds 0
 * and 48.
 */
#include "gui/linkage/alarm_config_form.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/alarm_config_link_cfg.h"
#include "gui/linkage/linkage_values.h"
#include "records/api_data_device.h"
#include "ui_alarm_config_form.h"

namespace {

constexpr int kRightAlarmConfig = 800;
constexpr int kTreeWidth = 280;  // long camera names stay readable

const QList<int>& DeviceKinds()
{
    // One list serves both the constructor and ResetForUser, so both builds list the same kinds.
    static const QList<int> kinds{0, 48};
    return kinds;
}

}  // namespace

bool AlarmConfigFormDevFilter(int groupId, const CDeviceBean* device)
{
    if (device == nullptr || !LinkageValues::IsListedCameraKind(device->m_nDevType)) {
        return false;
    }
    // The group id goes in the high 32 bits and the device id in the low 32, each taken as
    // unsigned. Group 3 and device 7 give 0x0000000300000007, and OnSelCamera reads device 7 back
    // from the low half.
    const unsigned long long cameraId = (static_cast<unsigned long long>(static_cast<unsigned int>(groupId)) << 32) |
                                        static_cast<unsigned int>(device->m_nDevId);
    // The camera is listed only when the permission query answers non-zero.
    return CServiceManager::GetInstance()->SessionQueryUserPermission(kRightAlarmConfig, cameraId) != 0;
}

AlarmConfigForm::AlarmConfigForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::AlarmConfigForm)
{
    m_ui->setupUi(this);
    // Both frames leave the form's layout so that the tab widget can hold them instead.
    m_ui->innerLayout->removeWidget(m_ui->oFrameDevice);
    m_ui->innerLayout->removeWidget(m_ui->oFrameCamera);
    m_pTabs = new CSubTabWidget();
    m_ui->innerLayout->addWidget(m_pTabs);
    m_pTabs->AddTab(tr("Camera Alarm"), m_ui->oFrameCamera);
    m_pTabs->AddTab(tr("Device Alarm"), m_ui->oFrameDevice);
    m_pTabs->SetCurrentTab(0);

    // The style sheet's names.
    m_pTabs->setObjectName(QStringLiteral("CustomTabWidget"));
    m_ui->deviceSplitter->setObjectName(QStringLiteral("PanelBackgroud1"));
    m_ui->cameraSplitter->setObjectName(QStringLiteral("PanelBackgroud1"));
    m_ui->oDeviceAlarmBtn->setObjectName(QStringLiteral("PanelCtrl1"));
    m_ui->oCameraAlarmBtn->setObjectName(QStringLiteral("PanelCtrl1"));

    // The trees keep their width; the editors take what is left.
    for (QSplitter* splitter : {m_ui->deviceSplitter, m_ui->cameraSplitter}) {
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        // The tree starts at kTreeWidth and the editor gets the rest; the stretch factors give any
        // later resizing to the editor alone.
        splitter->setSizes({kTreeWidth, width() - kTreeWidth});
    }
    m_ui->oDeviceAlarmBtn->setText(tr("Device"));
    m_ui->oCameraAlarmBtn->setText(tr("Camera"));

    // Every device of the two kinds is listed; the device editor checks the rights itself.
    m_ui->oDevicePanel->InitPanel(false, DeviceKinds());
    // The camera tree filters by right 800, while the device tree above takes no filter.
    m_ui->oGroupPanel->InitPanel(false, 0, &AlarmConfigFormDevFilter);

    // A selection in either tree reaches only its own tab's editor, so the two editors keep
    // separate sources.
    connect(m_ui->oGroupPanel, &GroupPanel::sel_camera, m_ui->oCameraLinkCfg, &AlarmConfigLinkCfg::OnSelCamera);
    connect(m_ui->oDevicePanel, &DevicePanel::sel_device, m_ui->oDeviceLinkCfg, &AlarmConfigLinkCfg::OnSelDevice);
    // A change of source the editor cancelled puts the tree back on the source it keeps.
    connect(m_ui->oCameraLinkCfg, &AlarmConfigLinkCfg::sourceKept, m_ui->oGroupPanel, &GroupPanel::SelectCamera);
    // The editor reports a VY_ULONGLONG, and the device tree selects by int. OnSelDevice builds
    // that value from a device id widened through unsigned int, so casting back gives the same id.
    connect(m_ui->oDeviceLinkCfg, &AlarmConfigLinkCfg::sourceKept, m_ui->oDevicePanel,
            [this](VY_ULONGLONG value) { m_ui->oDevicePanel->SelectDevice(static_cast<int>(value)); });
}

AlarmConfigForm::~AlarmConfigForm() = default;

AlarmConfigLinkCfg* AlarmConfigForm::GetCameraEditor() const
{
    return m_ui->oCameraLinkCfg;
}

AlarmConfigLinkCfg* AlarmConfigForm::GetDeviceEditor() const
{
    return m_ui->oDeviceLinkCfg;
}

GroupPanel* AlarmConfigForm::GetGroupPanel() const
{
    return m_ui->oGroupPanel;
}

DevicePanel* AlarmConfigForm::GetDevicePanel() const
{
    return m_ui->oDevicePanel;
}

void AlarmConfigForm::ResetForUser()
{
    // Both editors drop their source and reload before the trees are rebuilt, which leaves them
    // with nothing to edit.
    m_ui->oCameraLinkCfg->ResetSource();
    m_ui->oDeviceLinkCfg->ResetSource();
    m_ui->oGroupPanel->RefreshTree(true);
    // Built again at once with the same kinds.
    m_ui->oDevicePanel->InitPanel(false, DeviceKinds());
}
