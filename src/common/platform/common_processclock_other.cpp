#include "common/common_processclock.h"

#include <QElapsedTimer>

namespace {

// Started while the library loads: the nearest this platform comes to the process's start.
QElapsedTimer& LoadClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock;
}

const bool kLoadClockStarted = LoadClock().isValid();

}  // namespace

qint64 MsSinceProcessStart()
{
    return kLoadClockStarted ? LoadClock().elapsed() : 0;
}
