#include "gui/devices/dev_manage_group.h"

#include "api/api_service.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRightGroups = 600;
constexpr int kMinWidth = 220;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

}  // namespace

DevManageGroup::DevManageGroup(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(tr("Groups"), this);
    title->setObjectName(QStringLiteral("PaneTitle"));
    layout->addWidget(title);
    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("PaneBody"));
    layout->addWidget(body, 1);
    setMinimumWidth(kMinWidth);
}

DevManageGroup::~DevManageGroup() = default;

void DevManageGroup::ResetForUser()
{
    m_bManageAllowed = CServiceManager::GetInstance()->SessionQueryUserPermission(kRightGroups, kAnyResource) == 1;
}
