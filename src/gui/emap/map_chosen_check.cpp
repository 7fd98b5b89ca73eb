/*
 * Checks the map dialog's two values in order and turns a refusal into a message translated under
 * MapChosen's context.
 */
#include "gui/emap/map_chosen_check.h"

#include <QCoreApplication>

MapChosenCheck::Result MapChosenCheck::Check(const QString& name, const QString& path)
{
    // The name is checked first, so when both fields are empty the answer is kNoName.
    if (name.isEmpty()) {
        return kNoName;
    }
    if (path.isEmpty()) {
        return kNoPath;
    }
    return kOk;
}

QString MapChosenCheck::Message(Result result)
{
    switch (result) {
        case kNoName:
            // The "MapChosen" context keeps these texts with the dialog's own translations.
            return QCoreApplication::translate("MapChosen", "Please enter a map name.");
        case kNoPath:
            return QCoreApplication::translate("MapChosen", "Please select a map.");
        case kOk:
            break;
    }
    return QString();
}
