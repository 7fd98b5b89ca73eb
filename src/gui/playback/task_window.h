#pragma once

#include "gui/common/dialog_ex.h"

class QTabWidget;

// The "Task Management" window in its least form: the two tabs "Batch Configuration" (0) and
// "Recording Download" (1), which list no tasks, and a Close button. The status strip keeps it
// hidden until asked and picks the tab that fits a task kind.
class TaskWindow : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadKind = 2;  // not a task kind; the tab stays
    static constexpr int kBatchTab = 0;
    static constexpr int kDownloadTab = 1;

    explicit TaskWindow(QWidget* parent = nullptr);
    ~TaskWindow() override;

    // Kinds 0 and 1 (downloads) select tab 1, kinds 2 to 7 (batch copies) tab 0.
    int SelectTabByType(int kind);
    int GetCurrentTab() const;

private:
    QTabWidget* m_pTabs = nullptr;
};
