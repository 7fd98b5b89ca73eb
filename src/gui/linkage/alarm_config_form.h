#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class QLabel;

// The alarm configuration page (page id 5) in its least form: it shows its module name, which is all it holds, for
// every user alike.
class AlarmConfigForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kAlarmConfigPage;

    explicit AlarmConfigForm(QWidget* parent = nullptr);
    ~AlarmConfigForm() override;

    // Shows the module name again.
    void ResetForUser() override;

private:
    QLabel* m_pName = nullptr;
};
