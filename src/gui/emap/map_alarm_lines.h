#pragma once

#include <QStringList>

#include <list>

class CAlarmTrapBean;

// The lines of a hot spot's alarm box: "time  type" for each pending alarm in the service's order
// (newest first), then empty lines, always exactly kLines of them.
class MapAlarmLines
{
public:
    static constexpr int kLines = 10;

    static QStringList Build(const std::list<CAlarmTrapBean>& alarms);
    // One alarm's line; a type without a name leaves the time and two blanks.
    static QString Line(const CAlarmTrapBean& alarm);
};
