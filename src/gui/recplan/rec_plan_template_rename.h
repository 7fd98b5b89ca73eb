#pragma once

#include "gui/common/dialog_ex.h"

namespace Ui {
class RecPlanTemplateRename;
}

// "Rename Template": asks for a template's new name (any text, 1 to 64 characters).
class RecPlanTemplateRename : public DialogEx
{
    Q_OBJECT

public:
    explicit RecPlanTemplateRename(QWidget* parent = nullptr);
    ~RecPlanTemplateRename() override;

    void SetName(const QString& name);
    QString GetName() const;

public Q_SLOTS:
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();

private:
    Ui::RecPlanTemplateRename* m_ui;
};
