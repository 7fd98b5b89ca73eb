#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

namespace Ui {
class DevModifyIpAddressDlg;
}

// The modal dialog that collects a new IPv4 address, subnet mask and default gateway for a device
// found on the network, with the login the change needs. It calls no service: after exec() gave 1
// the caller reads the five values back and sends the change itself. The rules are those of
// DevModifyIpAddressCheck; a broken one posts its message and keeps the dialog open.
class DevModifyIpAddressDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit DevModifyIpAddressDlg(QWidget* parent = nullptr);
    ~DevModifyIpAddressDlg() override;

    // Dotted texts; one that is not a dotted IPv4 address leaves its field empty.
    void SetAddress(const QString& ip, const QString& mask, const QString& gateway);

    // "%1.%2.%3.%4" of the field, an empty part read as 0.
    QString GetIpAddress() const;
    QString GetSubnetMask() const;
    QString GetGateway() const;
    QString GetUserName() const;
    // The password goes no further than the caller: it is neither logged nor shown anywhere else.
    QString GetPassword() const;

private Q_SLOTS:
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    std::unique_ptr<Ui::DevModifyIpAddressDlg> m_ui;
};
