#pragma once

#include <QString>

// The display text of a patrol route, "number[name]", as the PTZ panel lists it and the route
// dialogs hand it around. Names may hold "[" and "]" themselves, so the number ends at the first
// "[" and the name at the last "]".
class PatrolRouteText
{
public:
    enum Result {
        kOk = 0,
        kNoRoute = 1,  // no "[" (a text with only "]" counts as none): not a route text
    };

    // "%1[%2]".
    static QString Format(int number, const QString& name);

    // number: the text before the first "[" read as a decimal integer, 0 when it is none; name: the
    // text after that "[" up to the last "]" behind it, or to the end when no "]" follows. Both
    // are left untouched for kNoRoute.
    static int Parse(const QString& text, int& number, QString& name);

    // The track's text in the panel's list.
    static QString TrackText() { return QStringLiteral("0[ ]"); }
};
