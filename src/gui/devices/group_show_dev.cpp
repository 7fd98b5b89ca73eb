#include "gui/devices/group_show_dev.h"

#include "api/api_service.h"

#include <QVBoxLayout>

namespace {

constexpr int kRightGroups = 600;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

}  // namespace

GroupShowDev::GroupShowDev(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

GroupShowDev::~GroupShowDev() = default;

void GroupShowDev::ResetForUser()
{
    m_bManageAllowed = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightGroups, kAnyResource) == 1;
}

void GroupShowDev::showCamera(VY_INT groupId)
{
    m_nGroupId = groupId;
}
