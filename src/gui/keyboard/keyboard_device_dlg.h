#pragma once

#include "gui/common/dialog_ex.h"

class TreeModel;

namespace Ui {
class Keyboard_Device_Dlg;
}

// "Add Item" of the keyboard camera panel: the groups with the cameras no keyboard number holds
// yet, as a checkable, filterable tree. OK hands the checked cameras to the service, which gives
// them numbers; the dialog is accepted only when the service took them.
class Keyboard_Device_Dlg : public DialogEx
{
    Q_OBJECT

public:
    explicit Keyboard_Device_Dlg(QWidget* parent = nullptr);
    ~Keyboard_Device_Dlg() override;

    void InitTree();
    TreeModel* GetModel() const { return m_pModel; }

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_Filter(const QString& text);

private:
    Ui::Keyboard_Device_Dlg* m_ui;
    TreeModel* m_pModel = nullptr;
};
