#include "gui/devices/dev_manage_group.h"

#include "api/api_service.h"

#include <QVBoxLayout>

namespace {

constexpr int kRightGroups = 600;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

}  // namespace

DevManageGroup::DevManageGroup(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

DevManageGroup::~DevManageGroup() = default;

void DevManageGroup::ResetForUser()
{
    m_bManageAllowed = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightGroups, kAnyResource) == 1;
}
