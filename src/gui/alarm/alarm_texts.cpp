/*
 * Maps alarm type codes, levels and acknowledgement flags to translated texts, all under the
 * AlarmRecordForm context that the QT_TRANSLATE_NOOP marks use. It also decides whether a record
 * has a description and whether its level counts as severe.
 */
#include "gui/alarm/alarm_texts.h"

#include <QCoreApplication>

namespace {

// Must match the context string in the marks below; otherwise translate() finds no entry and
// returns the source text.
const char kContext[] = "AlarmRecordForm";

struct TypeText {
    int code;
    const char* text;
};

// Types of the same category follow each other; codes without a row (the 0x8000x system types among
// them) have no text.
const TypeText kTypeTexts[] = {
    {0x10001, QT_TRANSLATE_NOOP("AlarmRecordForm", "High Temperature")},
    {0x10002, QT_TRANSLATE_NOOP("AlarmRecordForm", "Low Temperature")},
    {0x10003, QT_TRANSLATE_NOOP("AlarmRecordForm", "Temperature Alarm Cleared")},
    {0x10004, QT_TRANSLATE_NOOP("AlarmRecordForm", "Device Online")},
    {0x10005, QT_TRANSLATE_NOOP("AlarmRecordForm", "Device Offline")},
    {0x20001, QT_TRANSLATE_NOOP("AlarmRecordForm", "Scheduled Recording Failure")},
    {0x20002, QT_TRANSLATE_NOOP("AlarmRecordForm", "Scheduled Recording Failure Cleared")},
    {0x20003, QT_TRANSLATE_NOOP("AlarmRecordForm", "Not Enough Storage Space")},
    {0x20004, QT_TRANSLATE_NOOP("AlarmRecordForm", "Storage Full")},
    {0x20005, QT_TRANSLATE_NOOP("AlarmRecordForm", "Stream Storage Failure")},
    {0x20006, QT_TRANSLATE_NOOP("AlarmRecordForm", "Stream Storage Failure Cleared")},
    {0x40001, QT_TRANSLATE_NOOP("AlarmRecordForm", "Motion Detection")},
    {0x40002, QT_TRANSLATE_NOOP("AlarmRecordForm", "Motion Detection Cleared")},
    {0x40003, QT_TRANSLATE_NOOP("AlarmRecordForm", "Alarm Input")},
    {0x40004, QT_TRANSLATE_NOOP("AlarmRecordForm", "Alarm Input Cleared")},
    {0x40005, QT_TRANSLATE_NOOP("AlarmRecordForm", "Manual Alarm")},
    {0x40006, QT_TRANSLATE_NOOP("AlarmRecordForm", "Audio Detection")},
    {0x40007, QT_TRANSLATE_NOOP("AlarmRecordForm", "Audio Detection Cleared")},
    {0x40008, QT_TRANSLATE_NOOP("AlarmRecordForm", "Tampering Detection")},
    {0x40009, QT_TRANSLATE_NOOP("AlarmRecordForm", "Tampering Detection Cleared")},
};

const char* const kLevelTexts[] = {
    QT_TRANSLATE_NOOP("AlarmRecordForm", "Critical"), QT_TRANSLATE_NOOP("AlarmRecordForm", "Major"),
    QT_TRANSLATE_NOOP("AlarmRecordForm", "Minor"),    QT_TRANSLATE_NOOP("AlarmRecordForm", "Warning"),
    QT_TRANSLATE_NOOP("AlarmRecordForm", "Info"),
};

constexpr int kLevelCount = static_cast<int>(sizeof(kLevelTexts) / sizeof(kLevelTexts[0]));

}  // namespace

QString AlarmTypeToText(int code)
{
    // A linear search; a code that is not listed gives an empty string, not the number.
    for (const TypeText& entry : kTypeTexts) {
        if (entry.code == code) {
            return QCoreApplication::translate(kContext, entry.text);
        }
    }
    return QString();
}

QString AlarmLevelToText(int level)
{
    // A level indexes kLevelTexts, where 0 is Critical and 4 is Info; anything outside 0 to 4
    // gives an empty string.
    if (level < 0 || level >= kLevelCount) {
        return QString();
    }
    return QCoreApplication::translate(kContext, kLevelTexts[level]);
}

QString AlarmStatusToText(int acknowledged)
{
    // Only 0 reads as not acknowledged; any other value, negative ones included, reads as
    // acknowledged.
    return acknowledged == 0 ? QCoreApplication::translate(kContext, "Not Acknowledged")
                             : QCoreApplication::translate(kContext, "Acknowledged");
}

bool AlarmHasDescription(const std::string& description)
{
    // "-1" marks a record without a description; every other string, the empty one included,
    // counts as having one.
    return description != "-1";
}

QString AlarmDescriptionText(const char* context, const std::string& description)
{
    // An empty description stays empty, without the prefix. Otherwise the prefix is translated in
    // the caller's context, not in kContext.
    if (description.empty()) {
        return QStringLiteral("");
    }
    return QCoreApplication::translate(context, "Switch:") + QString::fromStdString(description);
}

bool AlarmLevelIsSevere(int level)
{
    // Levels 0 and 1, which are Critical and Major in kLevelTexts.
    return level == 0 || level == 1;
}
