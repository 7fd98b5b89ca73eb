#pragma once

#include <QString>

// The wall classes' messages to the operator: kind 0 for service failures (the code's text) and
// refusals, kind 1 for hints; always without path and id.
class WallPop
{
public:
    static void Error(int code);
    static void Post(int kind, const QString& text);
};
