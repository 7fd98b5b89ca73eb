#include "common/common_processclock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <ctime>

#include <unistd.h>

namespace {

// The process's start in clock ticks after boot: field 22 of /proc/self/stat, the 20th after the
// command name (which may hold spaces and parentheses, so the last ')' ends it). -1 when unreadable.
qint64 StartTicks()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0) {
        return -1;
    }
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    constexpr int kStartTimeAfterName = 19;
    if (fields.size() <= kStartTimeAfterName) {
        return -1;
    }
    bool ok = false;
    const qint64 ticks = fields.at(kStartTimeAfterName).toLongLong(&ok);
    return ok ? ticks : -1;
}

}  // namespace

qint64 MsSinceProcessStart()
{
    static QElapsedTimer firstCall;
    if (!firstCall.isValid()) {
        firstCall.start();
    }
    const qint64 ticks = StartTicks();
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The kernel counts the start from boot, suspended time included.
    if (ticks < 0 || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return firstCall.elapsed();
    }
    const qint64 nowMs = static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - ticks * 1000 / perSecond;
}
