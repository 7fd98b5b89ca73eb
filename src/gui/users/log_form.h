#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class QLabel;

// The operation log page (page id 7) in its least form: it shows its module name, which is all it holds, for
// every user alike.
class LogForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kLogPage;

    explicit LogForm(QWidget* parent = nullptr);
    ~LogForm() override;

    // Shows the module name again.
    void ResetForUser() override;

private:
    QLabel* m_pName = nullptr;
};
