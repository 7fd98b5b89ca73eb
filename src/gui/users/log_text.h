#pragma once

#include <QString>
#include <QStringList>

class CLogBean;

// The texts of operation-log rows: log types and modules, the description the table shows (with the
// user-management and configuration rules and the result wrap) and the fields of a CSV export line.
class LogText
{
public:
    // Context "LogForm"; empty for a code outside the table.
    static QString TypeText(int type);
    static QString ModuleText(int module);

    // The message code's text filled from the row, without the wrap.
    static QString Description(const CLogBean& row);
    // What the table's description column shows: for configuration and operation rows the description
    // inside "User ... operation result: ..." (context "LogModel").
    static QString TableText(const CLogBean& row);

    // The export's header and one row's fields: time, user, description (device name and parameter
    // filled in, no module rule, no wrap).
    static QStringList ExportHeader();
    static QStringList ExportFields(const CLogBean& row);
};
