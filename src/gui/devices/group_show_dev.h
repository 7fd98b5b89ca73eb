#pragma once

#include "common/common_types.h"

#include <QWidget>

// The member pane of the device management page's "Group" tab, in its least form: an empty pane that
// keeps which group it was asked to show and the group-management right of the user.
class GroupShowDev : public QWidget
{
    Q_OBJECT

public:
    explicit GroupShowDev(QWidget* parent = nullptr);
    ~GroupShowDev() override;

    // Applies right 600 (group management) of the logged-in user.
    void ResetForUser();
    bool IsManageAllowed() const { return m_bManageAllowed; }
    // The group shown; 0, the default group, after construction.
    int GetGroupId() const { return m_nGroupId; }

public Q_SLOTS:
    void showCamera(VY_INT groupId);

private:
    bool m_bManageAllowed = false;
    int m_nGroupId = 0;
};
