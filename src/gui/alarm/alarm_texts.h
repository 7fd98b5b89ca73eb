#pragma once

#include <QString>

#include <string>

// The texts every alarm list shows for an alarm's type code, level and acknowledged flag, translated
// under "AlarmRecordForm". Each call returns its own copy, so two calls in one expression never share
// a buffer.
QString AlarmTypeToText(int code);
QString AlarmLevelToText(int level);
QString AlarmStatusToText(int acknowledged);

// The description cell of an alarm record: "-1" (no input) gives no value at all, an empty description
// an empty text, any other the translated prefix "Switch:" (translated under `context`) before it.
bool AlarmHasDescription(const std::string& description);
QString AlarmDescriptionText(const char* context, const std::string& description);

// Levels 0 (Critical) and 1 (Major) are shown in red.
bool AlarmLevelIsSevere(int level);
