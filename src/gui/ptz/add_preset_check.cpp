/*
 * Validates Add preset input in a fixed order: an empty number, then an empty name, then a name
 * that another preset number already carries.
 */
#include "gui/ptz/add_preset_check.h"

int AddPresetCheck::Check(const QString& numberText, const QString& name, const QMap<int, QString>& known)
{
    if (numberText.isEmpty())
        return kNoNumber;
    if (name.isEmpty())
        return kNoName;
    bool ok = false;
    const int number = numberText.toInt(&ok, 10);
    const QString current = ok ? known.value(number) : QString();
    // Keeping the number's own name skips the search.
    if (current != name) {
        for (const QString& other : known) {
            if (other == name)
                return kNameTaken;
        }
    }
    return kOk;
}
