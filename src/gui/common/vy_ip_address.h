#pragma once

#include "gui/common/ip_address_logic.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class IpPartLineEdit;

namespace Ui {
class VyIpAddress;
}

// Four-part IPv4 address editor of the device dialogs, with the host and mask tests they need.
class VyIpAddress : public QWidget
{
    Q_OBJECT

public:
    explicit VyIpAddress(QWidget* parent = nullptr);
    ~VyIpAddress() override;

    // Takes the four numbers of a dotted address as written; anything else empties every part and
    // returns IpAddressLogic::kErrNotAddress.
    int SetText(const QString& address);
    // The dotted decimal address: each part by its value, an empty part as 0.
    QString GetText() const;
    void Clear();
    // Address part index 0 to 3 (A to D); IpAddressLogic::kErrBadIndex or kErrBadPart change nothing.
    int SetPartText(const QString& text, int index);
    // The four parts as they stand.
    IpAddressLogic::Parts GetParts() const;

    bool IsValidHostIp() const;
    bool IsValidMask() const;
    // Host order, by the service library's conversion of GetText.
    unsigned int GetULongIp() const;
    // Dotted text of a host-order address.
    static std::string IpToString(unsigned int address);

Q_SIGNALS:
    // The four parts joined by dots as they stand (an empty part stays empty).
    void textchanged(const QString& address);
    void text_changed(const QString& a, const QString& b, const QString& c, const QString& d);
    // As textchanged, for the operator's typing only.
    void textedited(const QString& address);

public Q_SLOTS:
    void OnTextChanged(const QString& text);
    void OnTextEdited(const QString& text);
    // The parts first, then the widget.
    void setEnabled(bool enabled);

private:
    IpPartLineEdit* Part(int index) const;

    std::unique_ptr<Ui::VyIpAddress> m_ui;
};
