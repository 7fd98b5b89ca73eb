/*
 * Folds text already encoded for the mail body by counting characters: plain mode inserts hard CR
 * LF breaks, and quoted-printable mode inserts soft breaks that keep each line within max_length.
 */
#include "mail/mimecontentformatter.h"

MimeContentFormatter::MimeContentFormatter(int maxLength) : max_length(maxLength) {}

void MimeContentFormatter::setMaxLength(int length)
{
    max_length = length;
}

int MimeContentFormatter::getMaxLength() const
{
    return max_length;
}

QString MimeContentFormatter::format(const QString& content, bool quotedPrintable) const
{
    QString out;
    // Reserves room for about one break per line; a length below 1 counts as 1, so the division is
    // defined.
    out.reserve(content.size() + content.size() / qMax(max_length, 1) * 3 + 3);
    int chars = 0;
    for (const QChar c : content) {
        ++chars;
        if (!quotedPrintable) {
            if (chars > max_length) {
                out.append(QLatin1String("\r\n"));
                chars = 1;
            }
        } else {
            // A newline from the content is copied as is and restarts the count.
            if (c == QLatin1Char('\n')) {
                out.append(c);
                chars = 0;
                continue;
            }
            // Room for the soft break's "=", and an escape stays whole on its line.
            if (chars > max_length - 1 || (c == QLatin1Char('=') && chars > max_length - 3)) {
                // Worked with max 76: a character that would be the 76th gets a soft break before
                // it, so the line holds 75 characters plus "=". An "=" that would be the 74th or
                // later moves to the next line with its two hex digits.
                out.append(QLatin1String("=\r\n"));
                chars = 1;
            }
        }
        out.append(c);
    }
    return out;
}
