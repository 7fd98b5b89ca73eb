#pragma once

#include "gui/common/dialog_ex.h"

class TreeModel;

namespace Ui {
class Keyboard_DCChannel_Dlg;
}

// "Add Item" of the keyboard decoder channel panel: the decoders with, below each online one, the
// output channels no keyboard number holds yet, as a checkable tree. OK hands the checked channels
// to the service, which gives them numbers; the dialog is accepted only when the service took them.
class Keyboard_DCChannel_Dlg : public DialogEx
{
    Q_OBJECT

public:
    explicit Keyboard_DCChannel_Dlg(QWidget* parent = nullptr);
    ~Keyboard_DCChannel_Dlg() override;

    void InitTree();
    TreeModel* GetModel() const { return m_pModel; }

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::Keyboard_DCChannel_Dlg* m_ui;
    TreeModel* m_pModel = nullptr;
};
