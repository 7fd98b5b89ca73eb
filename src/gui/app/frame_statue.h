#pragma once

#include "common/common_types.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TaskWindow;

namespace Ui {
class FrameStatue;
}

// The strip along the bottom of the main frame: the latest-alarm, information and task buttons and
// the logged-in user's name. It owns the task window, which its task button shows and hides and a
// pop-up message's "View Task" opens on that task's tab. The frame wires the alarm and information
// buttons to the alarm pop-up.
class FrameStatue : public QWidget
{
    Q_OBJECT

public:
    explicit FrameStatue(QWidget* parent = nullptr);
    ~FrameStatue() override;

    // Shows the name of the session's user; after every login and user switch.
    void ShowCurrentUser();

    QPushButton* GetAlarmButton() const;
    QPushButton* GetInfoButton() const;
    QPushButton* GetTaskButton() const;
    QLabel* GetUserLabel() const;
    TaskWindow* GetTaskWindow() const { return m_pTaskWindow; }

public Q_SLOTS:
    // Shows the task window when hidden, hides it otherwise.
    void showDownLoadWin_slot();
    // Opens the task window on the tab of this task kind and brings it forward.
    void OnShowTask(VY_INT kind);

private:
    Ui::FrameStatue* m_ui;
    TaskWindow* m_pTaskWindow = nullptr;
};
