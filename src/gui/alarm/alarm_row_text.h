#pragma once

#include <QVariant>

class CAlarmBean;

// The cells the alarm tables share: columns 1 to 5 (time, device, type, level, description) of a
// record, and the level colour. `context` translates the description's prefix.
namespace AlarmRowText {

QVariant Display(const CAlarmBean& alarm, int column, const char* context);
// Red for the level column of a Critical or Major record; invalid otherwise.
QVariant LevelColour(const CAlarmBean& alarm, int column, int levelColumn);

}  // namespace AlarmRowText
