#pragma once

#include <QMetaType>
#include <QString>

#include <string>

// One message for the corner notification (PopInfo): kind 0 a failure or warning (alarm icon), 1
// information, 2 a saved file whose folder path holds, 3 a started background task whose type id
// holds. Path "" and id -1 mean none.
class PopMsg
{
public:
    PopMsg() = default;
    // The text is kept whole (the pop-up cuts only what passes its lines); time is now, "hh:mm:ss".
    PopMsg(int kind, const QString& text, const std::string& path, int id);

    int kind = 1;
    QString text;
    QString time;
    std::string path;  // local 8-bit encoding
    int id = -1;
};

Q_DECLARE_METATYPE(PopMsg)
