#pragma once

#include "gui/common/module_table.h"
#include "gui/common/page_form.h"

class QLabel;

// The e-map page (page id 3) in its least form: it shows its module name, which is all it holds, for
// every user alike.
class MapForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kEmapPage;

    explicit MapForm(QWidget* parent = nullptr);
    ~MapForm() override;

    // Shows the module name again.
    void ResetForUser() override;

private:
    QLabel* m_pName = nullptr;
};
