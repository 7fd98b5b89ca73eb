#pragma once

#include "gui/common/dialog_ex.h"

class RecPlanEdit;

namespace Ui {
class TemplateDlg;
}

// "Template Info": a schedule editor in template mode in which stored plan templates are chosen,
// renamed, edited and stored.
class TemplateDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit TemplateDlg(QWidget* parent = nullptr);
    ~TemplateDlg() override;

    RecPlanEdit* GetEditor() const;

public Q_SLOTS:
    // Stores the editor's edited template; ok tells whether it was stored.
    void OnClickOk(bool& ok);

private:
    Ui::TemplateDlg* m_ui;
};
