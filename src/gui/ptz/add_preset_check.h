#pragma once

#include <QMap>
#include <QString>

// The checks of the Add preset dialog, without widgets.
class AddPresetCheck
{
public:
    enum Result {
        kOk = 0,
        kNoNumber = 1,   // the number field is empty
        kNoName = 2,     // the name field is empty
        kNameTaken = 3,  // another preset carries the name (exact, case-sensitive)
    };

    // Keeping the name the number already carries, or a new name for an existing number, passes.
    static int Check(const QString& numberText, const QString& name, const QMap<int, QString>& known);
};
