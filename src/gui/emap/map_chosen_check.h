#pragma once

#include <QString>

// The map dialog's check of its two values: a name is needed first, then a picture. The name is
// taken as typed (blanks count); nothing checks here that the picture exists.
class MapChosenCheck
{
public:
    enum Result {
        kOk = 0,
        kNoName = 1,
        kNoPath = 2,
    };

    static Result Check(const QString& name, const QString& path);
    // The message of a refused check; empty for kOk.
    static QString Message(Result result);
};
