#pragma once

#include "gui/common/dialog_ex.h"

namespace Ui {
class SetPatrolDlg;
}

// "Set Patrol": a frame around the patrol route editor (LivePatrolRoute) on its one tab page. The
// editor does all the work and emits closeDlg() when it is done.
class SetPatrolDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit SetPatrolDlg(QWidget* parent = nullptr);
    ~SetPatrolDlg() override;

    // The tab page at index, null when there is none; page 0 is the LivePatrolRoute editor.
    QWidget* GetTabPage(int index) const;

private:
    Ui::SetPatrolDlg* m_ui;
};
