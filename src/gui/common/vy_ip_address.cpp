/*
 * Joins four part editors from the designer form into one IPv4 address widget. Splitting, joining
 * and testing go through IpAddressLogic, which reads the editors only through GetParts. Every
 * part's textChanged and textEdited is forwarded as a whole-address signal, so setting all four
 * parts raises textchanged four times.
 */
#include "gui/common/vy_ip_address.h"

#include "gui/common/ip_part_line_edit.h"
#include "ui_vy_ip_address.h"
#include "util/api_util.h"

VyIpAddress::VyIpAddress(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VyIpAddress>())
{
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("IPEdit"));
    for (int i = 0; i < 4; ++i) {
        IpPartLineEdit* part = Part(i);
        part->setObjectName(QStringLiteral("CustomEdit"));
        // textChanged also fires for text set by code; textEdited fires only for the operator's
        // typing.
        connect(part, &QLineEdit::textChanged, this, &VyIpAddress::OnTextChanged);
        connect(part, &QLineEdit::textEdited, this, &VyIpAddress::OnTextEdited);
    }
}

VyIpAddress::~VyIpAddress() = default;

IpPartLineEdit* VyIpAddress::Part(int index) const
{
    // No range check here: callers pass 0 to 3, as SetPartText checks before calling.
    IpPartLineEdit* const parts[] = {m_ui->oPartA, m_ui->oPartB, m_ui->oPartC, m_ui->oPartD};
    return parts[index];
}

int VyIpAddress::SetText(const QString& address)
{
    IpAddressLogic::Parts parts;
    const int result = IpAddressLogic::SplitAddress(address, &parts);
    // Runs even when splitting failed, so a refused address still replaces what the editors held.
    for (int i = 0; i < 4; ++i) {
        Part(i)->setText(parts[static_cast<size_t>(i)]);
    }
    return result;
}

QString VyIpAddress::GetText() const
{
    return IpAddressLogic::AddressText(GetParts());
}

void VyIpAddress::Clear()
{
    for (int i = 0; i < 4; ++i) {
        Part(i)->clear();
    }
}

int VyIpAddress::SetPartText(const QString& text, int index)
{
    if (index < 0 || index > 3) {
        return IpAddressLogic::kErrBadIndex;
    }
    if (!IpAddressLogic::IsPartText(text)) {
        return IpAddressLogic::kErrBadPart;
    }
    Part(index)->setText(text);
    return IpAddressLogic::kOk;
}

IpAddressLogic::Parts VyIpAddress::GetParts() const
{
    return {m_ui->oPartA->text(), m_ui->oPartB->text(), m_ui->oPartC->text(), m_ui->oPartD->text()};
}

bool VyIpAddress::IsValidHostIp() const
{
    return IpAddressLogic::IsValidHostIp(GetParts());
}

bool VyIpAddress::IsValidMask() const
{
    return IpAddressLogic::IsValidMask(GetParts());
}

unsigned int VyIpAddress::GetULongIp() const
{
    return CCommonUtil::ToULongIp(GetText().toStdString());
}

std::string VyIpAddress::IpToString(unsigned int address)
{
    return CCommonUtil::ToStrIp(CCommonUtil::ToNetIp(address));
}

void VyIpAddress::OnTextChanged(const QString& /*text*/)
{
    const IpAddressLogic::Parts parts = GetParts();
    Q_EMIT textchanged(IpAddressLogic::JoinParts(parts));
    // Both signals are built from one read of the parts, so they agree.
    Q_EMIT text_changed(parts[0], parts[1], parts[2], parts[3]);
}

void VyIpAddress::OnTextEdited(const QString& /*text*/)
{
    Q_EMIT textedited(IpAddressLogic::JoinParts(GetParts()));
}

void VyIpAddress::setEnabled(bool enabled)
{
    // QWidget::setEnabled is not virtual, so this runs only when called through VyIpAddress, not
    // through a QWidget pointer.
    for (int i = 0; i < 4; ++i) {
        Part(i)->setEnabled(enabled);
    }
    QWidget::setEnabled(enabled);
}
