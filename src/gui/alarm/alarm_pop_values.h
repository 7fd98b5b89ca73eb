#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class CAlarmTrapBean;
class CEmailLetter;

// The lists of the alarm pop-up and the alarm video window hold a bounded number of alarms. When one
// too many has come, the one with the earliest alarm time goes, whatever the computer's clock says
// (device clocks may run ahead of it); a time that does not read as "yyyy-MM-dd hh:mm:ss" counts as
// the earliest, and of equal times the first to arrive goes. `times` lists the alarm times in
// arrival order; the index (in that order) of the one to drop, -1 for an empty list.
int OldestAlarmIndex(const QStringList& times);

// The alarm mail of an alarm whose link asks for one: subject "Alarm Mail" and an HTML body of four
// lines (time, source, type, level) joined by "<br>". Device names and the time text come from
// devices, so they are escaped before they go into the HTML.
class AlarmMailText
{
public:
    static constexpr const char* kSubject = "Alarm Mail";

    // The body from the alarm as the alarm handling reports it (its time already local) and the
    // name of its device ("" when the device is gone).
    static QString Body(const CAlarmTrapBean& trap, const std::string& deviceName);
    // Subject and body as UTF-8.
    static CEmailLetter Letter(const CAlarmTrapBean& trap, const std::string& deviceName);
};
