/*
 * Formats patrol route texts as "number[name]" and parses them back.
 */
#include "gui/ptz/patrol_route_text.h"

QString PatrolRouteText::Format(int number, const QString& name)
{
    return QStringLiteral("%1[%2]").arg(QString::number(number), name);
}

int PatrolRouteText::Parse(const QString& text, int& number, QString& name)
{
    const int open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return kNoRoute;
    bool ok = false;
    const int value = text.left(open).toInt(&ok, 10);
    number = ok ? value : 0;
    // A "]" that lies only before the "[" (as in "]7[ab") counts as absent, so the name runs to
    // the end.
    const int close = text.lastIndexOf(QLatin1Char(']'));
    name = close > open ? text.mid(open + 1, close - open - 1) : text.mid(open + 1);
    return kOk;
}
