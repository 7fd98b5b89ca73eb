#include "gui/devices/group_show_dev.h"

#include "api/api_service.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRightGroups = 600;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

}  // namespace

GroupShowDev::GroupShowDev(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(tr("Cameras"), this);
    title->setObjectName(QStringLiteral("PaneTitle"));
    layout->addWidget(title);
    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("PaneBody"));
    layout->addWidget(body, 1);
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
