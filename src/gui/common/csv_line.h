#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One line of a CSV export, for the alarm and operation-log exports. A field holding a comma, a
// quote, a CR or an LF is quoted with its quotes doubled (RFC 4180); any other field is written as it
// is. A cell that begins with =, +, -, @, a tab or a CR gets a leading apostrophe (inside its quotes
// when quoted), so a spreadsheet keeps it as text instead of running it as a formula.
class CsvLine
{
public:
    // One field as it is written.
    static QString Field(const QString& text);
    // The fields joined by "," and ended by "\n".
    static QString Join(const QStringList& fields);

    // The same rules on encoded bytes, for writers that already hold their fields in the file's
    // encoding: appends one field (after a "," unless first) to line.
    static void AppendField(QByteArray& line, const char* data, int size, bool first);
    static void EndLine(QByteArray& line) { line.append('\n'); }
};
