#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

namespace Ui {
class RestoreDevPasswordDlg;
}

// The modal dialog that asks for a device's serial code, the first step of restoring its password.
// It checks nothing and calls no service: a caller reads the code after exec() gave 1. The code is
// neither logged nor shown outside its field.
class RestoreDevPasswordDlg : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kSerialCodeMax = 128;

    explicit RestoreDevPasswordDlg(QWidget* parent = nullptr);
    ~RestoreDevPasswordDlg() override;

    // The field's text as typed (empty when nothing was).
    QString GetSerialCode() const;

private Q_SLOTS:
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    std::unique_ptr<Ui::RestoreDevPasswordDlg> m_ui;
};
