#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class QLabel;

// The user management page (page id 6) in its least form: it shows its module name, which is all it holds, for
// every user alike.
class UserForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kUserPage;

    explicit UserForm(QWidget* parent = nullptr);
    ~UserForm() override;

    // Shows the module name again.
    void ResetForUser() override;

private:
    QLabel* m_pName = nullptr;
};
