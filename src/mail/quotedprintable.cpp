/*
 * Converts bytes to and from quoted-printable text. encode keeps space and printable ASCII other
 * than "=" and writes every other byte as "=" plus two upper-case hex digits. decode turns each
 * well-formed escape back into its byte and copies everything else character by character.
 */
#include "mail/quotedprintable.h"

namespace {

// Value of a hexadecimal digit, -1 for any other character.
int HexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}

}  // namespace

QString QuotedPrintable::encode(const QByteArray& input)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    // Each input byte yields at most three characters, so this capacity covers the whole output
    // without growing.
    out.reserve(input.size() * 3);
    for (const char ch : input) {
        const auto byte = static_cast<unsigned char>(ch);
        // For example, "a" stays as it is, "=" becomes "=3D", byte 0xC3 becomes "=C3", and CR and
        // LF become "=0D" and "=0A". The result therefore holds no line breaks of its own.
        if (byte == ' ' || (byte >= 33 && byte <= 126 && byte != '=')) {
            out.append(QLatin1Char(static_cast<char>(byte)));
        } else {
            out.append(QLatin1Char('='));
            out.append(QLatin1Char(kHex[byte >> 4]));
            out.append(QLatin1Char(kHex[byte & 0x0F]));
        }
    }
    return out;
}

QByteArray QuotedPrintable::decode(const QString& input)
{
    QByteArray out;
    out.reserve(input.size());
    for (int i = 0; i < input.size(); ++i) {
        // The bound makes sure both digit characters exist. An input ending in "=4" is copied
        // unchanged, and "=G1" fails the digit check and is also kept as written.
        if (input.at(i) == QLatin1Char('=') && i + 2 < input.size()) {
            const int high = HexValue(input.at(i + 1));
            const int low = HexValue(input.at(i + 2));
            if (high >= 0 && low >= 0) {
                out.append(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        // Not an escape (or cut short at the end): the text stays as it was written.
        out.append(input.at(i).toLatin1());
    }
    return out;
}
