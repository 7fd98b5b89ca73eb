#pragma once

#include "common/common_types.h"

#include <QWidget>

// The group list of the device management page's "Group" tab, in its least form: an empty pane that
// tells the member pane which group to show and keeps the group-management right of the user.
class DevManageGroup : public QWidget
{
    Q_OBJECT

public:
    explicit DevManageGroup(QWidget* parent = nullptr);
    ~DevManageGroup() override;

    // Applies right 600 (group management) of the logged-in user.
    void ResetForUser();
    bool IsManageAllowed() const { return m_bManageAllowed; }

Q_SIGNALS:
    // The group the operator chose.
    void sendGroupId(VY_INT groupId);

private:
    bool m_bManageAllowed = false;
};
