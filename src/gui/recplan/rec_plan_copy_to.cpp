/*
 * Builds the Copy To camera tree and returns the ticked targets. The source ids go into a
 * function-level static list because the two tree filters are static functions handed to the group
 * panel. SetServerMode picks one filter and builds the tree, and the panel applies that filter
 * while it builds. OK closes the dialog only when at least one camera is ticked, and
 * GetSelectedCameras then drops repeats of the same device.
 */
#include "gui/recplan/rec_plan_copy_to.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/devices/device_panel.h"
#include "gui/recplan/rec_plan_rights.h"
#include "records/api_data_device.h"
#include "ui_rec_plan_copy_to.h"

#include <QSet>

namespace {
// The sources of the last dialog built; the local filter reads them while the tree is built.
QList<int>& CopySources()
{
    static QList<int> sources;
    return sources;
}

bool IsOnline(const CDeviceBean& device)
{
    return device.m_nState == 0 || device.m_nState == 2014;
}
}  // namespace

RecPlanCopyTo::RecPlanCopyTo(const QList<int>& sources, QWidget* parent) : DialogEx(parent), m_ui(new Ui::RecPlanCopyTo)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A dialog built later replaces these sources. SetServerMode must run after the constructor
    // for the camera filter to see them.
    CopySources() = sources;
    m_ui->oDevicePanel->hide();
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
}

RecPlanCopyTo::~RecPlanCopyTo()
{
    delete m_ui;
}

GroupPanel* RecPlanCopyTo::GetGroupPanel() const
{
    return m_ui->oGroupPanel;
}

bool RecPlanCopyTo::RecPlanCopyToDevFilter(int groupId, const CDeviceBean* device)
{
    return device != nullptr && IsOnline(*device) && RecPlanRights::IsSingleCamera(device->m_nDevType) &&
           RecPlanRights::MayPlan(groupId, *device);
}

bool RecPlanCopyTo::RecPlanCopyToCamFilter(int groupId, const CDeviceBean* device)
{
    // With no source, or with more than one, the camera filter offers nothing.
    if (device == nullptr || CopySources().size() != 1 || !IsOnline(*device))
        return false;
    CDeviceBean source;
    // Without the source's record there is no recorder to compare with: nothing is offered.
    if (CServiceManager::GetInstance()->DevGetElement(CopySources().first(), source) != 0)
        return false;
    // A camera is offered only when it shares m_nParentId with the source camera and the user may
    // plan it.
    return source.m_nParentId == device->m_nParentId && RecPlanRights::MayPlan(groupId, *device);
}

void RecPlanCopyTo::SetServerMode(bool server)
{
    m_ui->oGroupPanel->InitPanel(true, 0, server ? &RecPlanCopyToDevFilter : &RecPlanCopyToCamFilter);
}

void RecPlanCopyTo::GetSelectedCameras(QList<unsigned long long>& out) const
{
    out.clear();
    QList<unsigned long long> checked;
    m_ui->oGroupPanel->GetCheckedCameras(checked);
    // A device listed in several groups receives the plan once.
    QSet<unsigned int> devices;
    for (const unsigned long long id : checked) {
        // The device is the low 32 bits of the id. Example: 0x100000007 and 0x200000007 both give
        // device 7, and only the first is kept.
        const unsigned int device = static_cast<unsigned int>(id & 0xFFFFFFFFULL);
        if (devices.contains(device))
            continue;
        devices.insert(device);
        out.append(id);
    }
}

void RecPlanCopyTo::on_btnOk_clicked()
{
    QList<unsigned long long> checked;
    m_ui->oGroupPanel->GetCheckedCameras(checked);
    // The check counts ticked entries before repeats are dropped.
    if (checked.isEmpty()) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, tr("Please select a record."), std::string(), -1));
        return;
    }
    accept();
}

void RecPlanCopyTo::on_btnCancel_clicked()
{
    reject();
}
