#include "gui/common/csv_line.h"

namespace {

bool StartsFormula(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

bool NeedsQuotes(const QString& text)
{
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
    QString cell = StartsFormula(text) ? QLatin1Char('\'') + text : text;
    if (!NeedsQuotes(cell)) {
        return cell;
    }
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
    line += QLatin1Char('\n');
    return line;
}
