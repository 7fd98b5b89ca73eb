#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class QLabel;

// The device management page (page id 4) in its least form: it shows its module name, which is all it holds, for
// every user alike.
class DevManageForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kDevicePage;

    explicit DevManageForm(QWidget* parent = nullptr);
    ~DevManageForm() override;

    // Shows the module name again.
    void ResetForUser() override;

private:
    QLabel* m_pName = nullptr;
};
