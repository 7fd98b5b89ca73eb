/*
 * A modal dialog with two tabs, cameras by group and recorder devices, from which the operator
 * checks the sources to link. Both panels are given AddAlarmSourceDevFilter, which reads a
 * file-wide list of already linked ids. The constructor fills that list before either panel is set
 * up, and a dialog built later replaces it. OK accepts only when at least one id is chosen;
 * GetSelectedDevIds merges the checks of both panels.
 */
#include "gui/linkage/add_alarm_source_dlg.h"

#include "gui/common/dialog_title.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/linkage_values.h"
#include "records/api_data_device.h"
#include "ui_add_alarm_source_dlg.h"

#include <QLabel>

namespace {

// The tree filter takes no context: the chooser built last names the devices already linked.
QList<int>& LinkedIds()
{
    // One list shared by every instance of the dialog, created on first use.
    static QList<int> ids;
    return ids;
}

constexpr int kRecorderKind = 48;
constexpr int kTitleChrome = 140;  // icon, buttons, margins and shadow around the title text

}  // namespace

bool AddAlarmSourceDevFilter(int /*groupId*/, const CDeviceBean* device)
{
    // A null device is never offered; every other device is judged against the linked ids.
    return device != nullptr && LinkageValues::IsOffered(*device, LinkedIds());
}

AddAlarmSourceDlg::AddAlarmSourceDlg(QList<int> linked, QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::AddAlarmSourceDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pTabs = new CSubTabWidget();
    m_ui->panelLayout->addWidget(m_pTabs);
    m_pTabs->AddTab(tr("Camera"), m_ui->oGroupPanel);
    m_pTabs->AddTab(tr("Device"), m_ui->oDevicePanel);
    m_pTabs->SetCurrentTab(0);
    // Set before the two InitPanel calls below, which are given the filter that reads this list.
    LinkedIds() = std::move(linked);
    // The device tab lists only devices of kind kRecorderKind.
    m_ui->oDevicePanel->InitPanelWithFilter(true, QList<int>{kRecorderKind}, &AddAlarmSourceDevFilter);
    m_ui->oGroupPanel->InitPanel(true, 0, &AddAlarmSourceDevFilter);
    // The style sheet's names; the slots are bound by name already.
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_pTabs->setObjectName(QStringLiteral("CustomTabWidget"));
    // The title bar shows the whole title with the shipped font.
    if (auto* title = GetTitle() != nullptr ? GetTitle()->findChild<QLabel*>() : nullptr) {
        title->ensurePolished();
        // A title 300 px wide needs 440 px, so a 400 px dialog grows to 440 px, and a wider one
        // keeps its width.
        const int needed = title->fontMetrics().horizontalAdvance(windowTitle()) + kTitleChrome;
        resize(qMax(width(), needed), height());
    }
}

AddAlarmSourceDlg::~AddAlarmSourceDlg() = default;

DevicePanel* AddAlarmSourceDlg::GetDevicePanel() const
{
    return m_ui->oDevicePanel;
}

GroupPanel* AddAlarmSourceDlg::GetGroupPanel() const
{
    return m_ui->oGroupPanel;
}

void AddAlarmSourceDlg::GetSelectedDevIds(QList<int>& out) const
{
    QList<unsigned long long> cameras;
    QList<unsigned long long> devices;
    m_ui->oGroupPanel->GetCheckedCameras(cameras);
    m_ui->oDevicePanel->GetCheckedIds(devices);
    // MergeIds receives the camera ids first and the device ids second; the header states the
    // result order and that each id appears once.
    out = LinkageValues::MergeIds(cameras, devices);
}

void AddAlarmSourceDlg::on_btnOk_clicked()
{
    QList<int> ids;
    GetSelectedDevIds(ids);
    // With nothing chosen, the dialog stays open and posts a message instead of accepting.
    if (!ids.isEmpty()) {
        accept();
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(0, tr("Please select at least one record."), std::string(), -1));
}

void AddAlarmSourceDlg::on_btnCancel_clicked()
{
    reject();
}
