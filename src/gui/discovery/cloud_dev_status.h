#pragma once

#include <QColor>
#include <QString>

// What the two cloud device tables show of a device's state and of a share's end: the status text,
// the row colour, the "Valid Until" text, and the add limit of the own-devices tab.
class CloudDevStatus
{
public:
    static constexpr int kStateOnline = 0;
    static constexpr int kStateServerMode = 2014;
    // A state of 4 is told as a timed-out request in the own-devices table.
    static constexpr int kStateNotSupported = 4;
    static constexpr int kTimedOut = 5023;
    // The own-devices tab adds no device once its list holds this many.
    static constexpr int kMaxOwnDevices = 1024;

    // 0 and 2014; every other state is the reason the device is off line.
    static bool IsOnline(int state);
    // "Online", "Online(server mode)" or "Offline(<the code's in-sentence text>)"; with ownTab a state
    // of 4 reads as code 5023.
    static QString Text(int state, bool ownTab);
    // On line #2D2D2D; off line #C8C8C8 when checked, #AFAFAF when not.
    static QColor Colour(int state, bool checked);
    // The share's end as local "yyyy-MM-dd HH:mm:ss"; empty for 0 (no end known).
    static QString ValidUntil(int endTime);
    // Whether Add may open its dialog with this many devices listed.
    static bool MayAdd(int listed) { return listed < kMaxOwnDevices; }
};
