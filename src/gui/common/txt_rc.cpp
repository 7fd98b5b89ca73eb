/*
 * Builds pieces of a query condition into a where string the caller owns. Each builder checks the
 * field against a column-name pattern first, then formats its fragment, quoting text through
 * QuoteText, and hands it to Append. Time ranges are converted by ToStoredTime first. The rights
 * and tool-tip helpers stand apart from the builders.
 */
#include "gui/common/txt_rc.h"

#include "util/api_util.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace {

bool IsColumnName(const QString& field)
{
    // Compiled once, on the first call. Anchored at both ends, so "fl_type" passes while "a.b",
    // "1col", "x y" and an empty field fail.
    static const QRegularExpression kColumn(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kColumn.match(field).hasMatch();
}

void Append(const QString& fragment, QString& where)
{
    if (!where.isEmpty()) {
        where.append(QLatin1String("AND "));
    }
    where.append(fragment);
}

// The UTC text of a local time as the log and alarm tables store it; empty when it cannot be converted.
QString ToStoredTime(const QDateTime& time)
{
    if (!time.isValid()) {
        return QString();
    }
    // Rendered in local wall time whatever zone the value carries, since the library takes a local
    // time text, passed as UTF-8 bytes.
    const QByteArray local = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    return QString::fromStdString(CCommonUtil::AscLocalTime2SysTime(local.constData()));
}

}  // namespace

TxtRc::TxtRc(QObject* parent) : QObject(parent) {}

int TxtRc::AddIntCondition(const QString& field, int value, QString& where)
{
    return AddIntCompare(true, field, value, where);
}

int TxtRc::AddIntCompare(bool equal, const QString& field, int value, QString& where)
{
    if (!IsColumnName(field)) {
        return kErrParam;
    }
    // Equal false, field fl_type and value 3 give "fl_type!= 3 "; an int formats as digits and a
    // sign only, so it needs no quotes.
    const QString format = equal ? QStringLiteral("%1= %2 ") : QStringLiteral("%1!= %2 ");
    Append(format.arg(field).arg(value), where);
    return kOk;
}

int TxtRc::AddLikeCondition(const QString& field, const QString& value, QString& where)
{
    if (!IsColumnName(field)) {
        return kErrParam;
    }
    QString pattern;
    pattern.reserve(value.size() + 8);
    bool escaped = false;
    // The value "5%_a" becomes "5\%\_a", so the finished fragment reads LIKE '%5\%\_a%' and finds
    // the literal text anywhere.
    for (const QChar c : value) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            pattern.append(QLatin1Char('\\'));
            escaped = true;
        }
        pattern.append(c);
    }
    // Built by concatenation: a "%1" inside the value must not be read as a placeholder.
    QString fragment = field + QLatin1String(" LIKE ") + QuoteText(QLatin1Char('%') + pattern + QLatin1Char('%'));
    // ESCAPE is added only when a backslash was put into the pattern.
    if (escaped) {
        fragment.append(QLatin1String(" ESCAPE '\\'"));
    }
    Append(fragment, where);
    return kOk;
}

int TxtRc::AddStringCompare(bool equal, const QString& field, const QString& value, QString& where)
{
    if (!IsColumnName(field)) {
        return kErrParam;
    }
    const QLatin1String op = equal ? QLatin1String(" = ") : QLatin1String(" != ");
    Append(field + op + QuoteText(value) + QLatin1Char(' '), where);
    return kOk;
}

int TxtRc::AddTimeRange(const QString& field, const QDateTime& start, const QDateTime& end, QString& where)
{
    if (!IsColumnName(field)) {
        return kErrParam;
    }
    // An empty text in the range would not match nothing: '' is below every stored time.
    const QString from = ToStoredTime(start);
    const QString to = ToStoredTime(end);
    // Both ends are needed, and the check comes before Append, so a refused range leaves where
    // untouched.
    if (from.isEmpty() || to.isEmpty()) {
        return kErrParam;
    }
    Append(field + QLatin1String(" BETWEEN ") + QuoteText(from) + QLatin1String(" AND ") + QuoteText(to) +
               QLatin1Char(' '),
           where);
    return kOk;
}

int TxtRc::SetWidgetRight(QWidget* widget, bool hasRight)
{
    if (widget == nullptr) {
        return kErrParam;
    }
    widget->setEnabled(hasRight);
    widget->setToolTip(hasRight ? QString() : tr("No Rights"));
    return kOk;
}

QString TxtRc::PlainToolTip(const QString& text)
{
    // An empty tip shows nothing, while converting it would give markup; a name such as "<b>" is
    // shown as typed.
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text);
}

QString TxtRc::QuoteText(const QString& value)
{
    QString quoted = value;
    // a'b becomes 'a''b'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
