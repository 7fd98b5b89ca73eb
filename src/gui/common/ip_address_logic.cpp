/*
 * Implements the IP edit's address rules as static functions over four text parts. A part's digits
 * are checked and read by hand in decimal. SplitAddress accepts a whole dotted address by pattern
 * before splitting it. The value, text, host and mask functions all read parts through PartValue,
 * so an empty or malformed part counts as 0.
 */
#include "gui/common/ip_address_logic.h"

#include <QRegularExpression>

namespace {
constexpr unsigned int kPartMax = 255;
constexpr int kPartDigits = 3;
}  // namespace

bool IpAddressLogic::IsPartText(const QString& text)
{
    // The length test comes first, so the loop never sees more than three digits. For example,
    // "256" passes the digit test but fails 256 <= 255. An empty text passes with value 0.
    if (text.size() > kPartDigits) {
        return false;
    }
    unsigned int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
        value = value * 10 + static_cast<unsigned int>(c.unicode() - '0');
    }
    return value <= kPartMax;
}

unsigned int IpAddressLogic::PartValue(const QString& part)
{
    // Read digit by digit: a system parser would take a leading 0 for octal.
    if (!IsPartText(part)) {
        return 0;
    }
    unsigned int value = 0;
    for (const QChar c : part) {
        value = value * 10 + static_cast<unsigned int>(c.unicode() - '0');
    }
    return value;
}

int IpAddressLogic::SplitAddress(const QString& address, Parts* parts)
{
    // Each number is 250 to 255, 200 to 249, or one to three digits whose first is 0 or 1. So
    // "010" and "7" match, while "256" and "1.2.3" fail. \A and \z anchor the whole string.
    static const QRegularExpression kDotted(
        QStringLiteral("\\A((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\z"));
    *parts = Parts{};
    // The parts were emptied before the test, so a rejected address leaves four empty parts.
    if (!kDotted.match(address).hasMatch()) {
        return kErrNotAddress;
    }
    // The pattern guarantees exactly four pieces, so at(i) stays in range for i below 4.
    const QStringList pieces = address.split(QLatin1Char('.'));
    for (size_t i = 0; i < parts->size(); ++i) {
        (*parts)[i] = pieces.at(static_cast<int>(i));
    }
    return kOk;
}

QString IpAddressLogic::JoinParts(const Parts& parts)
{
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0], parts[1], parts[2], parts[3]);
}

QString IpAddressLogic::AddressText(const Parts& parts)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(PartValue(parts[0]))
        .arg(PartValue(parts[1]))
        .arg(PartValue(parts[2]))
        .arg(PartValue(parts[3]));
}

quint32 IpAddressLogic::AddressValue(const Parts& parts)
{
    quint32 value = 0;
    for (const QString& part : parts) {
        // Each step moves the earlier parts up one byte: "192","168","1","10" gives 0xC0A8010A.
        value = (value << 8) | PartValue(part);
    }
    return value;
}

bool IpAddressLogic::IsValidHostIp(const Parts& parts)
{
    const unsigned int first = PartValue(parts[0]);
    const unsigned int last = PartValue(parts[3]);
    return first != 0 && first != 127 && first < 224 && last != 0 && last != 255;
}

bool IpAddressLogic::IsValidMask(const Parts& parts)
{
    // The inverse of a mask is a run of one bits at the bottom, so adding 1 carries through all of them.
    const quint32 inverse = ~AddressValue(parts);
    return (inverse & (inverse + 1u)) == 0;
}
