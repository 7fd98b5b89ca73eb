#include "mail/mimetext.h"

namespace {

// A mail line holds at most 998 bytes before its CR LF (RFC 5322); CR and LF each end a line once
// the text is sent.
constexpr int kMaxLineBytes = 998;

bool HasOverlongLine(const QByteArray& bytes)
{
    int run = 0;
    for (const char c : bytes) {
        if (c == '\0') {
            break;
        }
        if (c == '\r' || c == '\n') {
            run = 0;
        } else if (++run > kMaxLineBytes) {
            return true;
        }
    }
    return false;
}

}  // namespace

MimeText::MimeText(const QString& value) : text(value)
{
    cType = QStringLiteral("text/plain");
    cCharset = QStringLiteral("utf-8");
    cEncoding = _8Bit;
}

MimeText::~MimeText() = default;

void MimeText::setText(const QString& value)
{
    this->text = value;
}

const QString& MimeText::getText() const
{
    return text;
}

void MimeText::prepare()
{
    content = text.toUtf8();
    // 8bit is sent unfolded: a text with a line beyond the limit goes quoted-printable, which
    // folds it, and every other text keeps its 8bit form. The chosen encoding stays as set.
    const Encoding chosen = cEncoding;
    if (cEncoding == _8Bit && HasOverlongLine(content)) {
        content.truncate(static_cast<int>(qstrlen(content.constData())));  // 8bit ends at a zero byte too
        cEncoding = QuotedPrintable;
    }
    MimePart::prepare();
    cEncoding = chosen;
}
