#pragma once

#include "gui/common/dialog_ex.h"

#include <memory>

class CDeviceBean;

namespace Ui {
class DevEncodeManageEditDlg;
}

// The modal dialog that changes one encoding device's name, address or domain, port and login. It
// calls no service: after exec() gave 1 the page reads the fields back (GetDeviceInfo) and stores
// them. OK keeps the login as the add dialog's default (DevLoginStore); Cancel stores nothing.
class DevEncodeManageEditDlg : public DialogEx
{
    Q_OBJECT

public:
    DevEncodeManageEditDlg(const CDeviceBean& device, QWidget* parent = nullptr);
    ~DevEncodeManageEditDlg() override;

    // Name, address, port, login user and password from the fields; the other fields stay.
    void GetDeviceInfo(CDeviceBean& device) const;

private Q_SLOTS:
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    std::unique_ptr<Ui::DevEncodeManageEditDlg> m_ui;
};
