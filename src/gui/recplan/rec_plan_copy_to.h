#pragma once

#include "gui/common/dialog_ex.h"

#include <QList>

class CDeviceBean;

namespace Ui {
class RecPlanCopyTo;
}

// "Copy To": the cameras that are to receive the plan shown on the recording plan page, ticked in a
// camera tree. A server plan goes to online single cameras; a local plan to the online channels of
// the source camera's recorder. Only cameras the user may plan (right 900) are offered.
class RecPlanCopyTo : public DialogEx
{
    Q_OBJECT

public:
    RecPlanCopyTo(const QList<int>& sources, QWidget* parent = nullptr);
    ~RecPlanCopyTo() override;

    // Installs the filter for a server (true) or a local plan and builds the tree.
    void SetServerMode(bool server);
    // The ticked cameras in tree order, each device once (its first camera).
    void GetSelectedCameras(QList<unsigned long long>& out) const;

    class GroupPanel* GetGroupPanel() const;

    // The tree filters.
    static bool RecPlanCopyToDevFilter(int groupId, const CDeviceBean* device);
    static bool RecPlanCopyToCamFilter(int groupId, const CDeviceBean* device);

public Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui::RecPlanCopyTo* m_ui;
};
