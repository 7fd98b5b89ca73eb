/*
 * Escapes CSV fields in two forms with the same rules: one on QString and one on bytes already in
 * the file's encoding. Field puts the formula apostrophe first and then decides on quoting. Join
 * runs Field over each field of a line. AppendField builds a byte line in place, one field per
 * call, and EndLine closes it.
 */
#include "gui/common/csv_line.h"

namespace {

bool StartsFormula(const QString& text)
{
    // An empty field is never guarded or quoted, so it comes out as an empty cell.
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

bool NeedsQuotes(const QString& text)
{
    // Any one of these characters is enough to need quotes.
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString CsvLine::Field(const QString& text)
{
    // The apostrophe goes in before quoting, so it lands inside the quotes: -1,5 becomes "'-1,5".
    QString cell = StartsFormula(text) ? QLatin1Char('\'') + text : text;
    if (!NeedsQuotes(cell)) {
        return cell;
    }
    // Each quote is doubled: a"b is written as "a""b".
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString CsvLine::Join(const QStringList& fields)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += QLatin1Char(',');
        }
        line += Field(fields.at(i));
    }
    // The newline is added even for an empty list, so Join({}) gives just "\n".
    line += QLatin1Char('\n');
    return line;
}

void CsvLine::AppendField(QByteArray& line, const char* data, int size, bool first)
{
    if (!first) {
        line.append(',');
    }
    bool quote = false;
    // The scan stops at the first character that needs quotes.
    for (int i = 0; i < size && !quote; ++i) {
        const char c = data[i];
        quote = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    // The size check keeps data[0] from being read for an empty field.
    const bool formula = size > 0 && (data[0] == '=' || data[0] == '+' || data[0] == '-' || data[0] == '@' ||
                                      data[0] == '\t' || data[0] == '\r');
    if (!quote) {
        if (formula) {
            line.append('\'');
        }
        line.append(data, size);
        return;
    }
    line.append('"');
    if (formula) {
        line.append('\'');
    }
    // Each quote byte is written twice and every other byte once, as Field does on text.
    for (int i = 0; i < size; ++i) {
        if (data[i] == '"') {
            line.append('"');
        }
        line.append(data[i]);
    }
    line.append('"');
}
