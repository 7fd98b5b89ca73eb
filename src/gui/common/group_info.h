#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

namespace Ui {
class GroupInfo;
}

// The small modal dialog in which the operator types one name (a group, a camera, a saved view).
// It only refuses an empty name; every other rule, and storing the name, belongs to the caller.
// exec() gives 1 after the confirm button with a name, 0 after Cancel or closing the window.
class GroupInfo : public DialogEx
{
    Q_OBJECT

public:
    explicit GroupInfo(QWidget* parent = nullptr);
    ~GroupInfo() override;

    // Puts the name into the field and turns the confirm button from "Add" into "OK".
    void SetName(const QString& name);
    // The field's text exactly as typed (not trimmed).
    QString GetName() const;

private Q_SLOTS:
    void on_oOkBtn_clicked();
    void on_oCancelBtn_clicked();

private:
    Ui::GroupInfo* m_ui;
};
