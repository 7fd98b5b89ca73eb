#pragma once

#include "gui/common/wait_task_dialog.h"

#include <QList>

class CDeviceBean;
class GroupPanel;

namespace Ui {
class BroadcastDlg;
}

// The "Voice Broadcast List" dialog: the camera tree with check boxes, limited to online cameras the
// user may broadcast to, the running broadcast checked. OK hands the checked set to the service under
// the waiting overlay (an empty set ends the broadcast) and closes once it was taken; a refusal is
// shown and the dialog stays open. The service checks the right for each listed camera itself.
class BroadcastDlg : public WaitTaskDialog
{
    Q_OBJECT

public:
    // The right a camera needs to take part in a broadcast.
    static constexpr int kBroadcastRight = 501;

    explicit BroadcastDlg(QWidget* parent = nullptr);
    ~BroadcastDlg() override;

    GroupPanel* GetGroupPanel() const;
    // Whether the tree offers the camera: device state 0 or 2014 and the session holds the right.
    static bool AcceptCamera(int groupId, const CDeviceBean* device);

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;

private Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui::BroadcastDlg* m_ui;
};
