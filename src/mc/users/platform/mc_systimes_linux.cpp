/*
 * Reads the first line of /proc/stat and turns its clock ticks into seconds of idle, kernel and
 * user processor time; any failure returns false and leaves the three outputs untouched.
 */
#include "mc/users/mc_systimes.h"

#include <QFile>
#include <QList>

#include <unistd.h>

// The first line of /proc/stat: "cpu user nice system idle iowait irq softirq steal ...", in
// clock ticks.
bool ReadSystemTimes(double& idle, double& kernel, double& user)
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    // Only the aggregate line is accepted, and it needs at least seven values after "cpu".
    if (fields.size() < 8 || fields[0] != "cpu") {
        return false;
    }
    double ticks[7] = {};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        ticks[i] = fields[i + 1].toDouble(&ok);
        if (!ok) {
            return false;
        }
    }
    const long perSecond = sysconf(_SC_CLK_TCK);
    // At 100 ticks per second the scale is 0.01, so 250 user ticks give 2.5 s; the same 0.01 is
    // used when sysconf fails.
    const double scale = perSecond > 0 ? 1.0 / static_cast<double>(perSecond) : 0.01;
    user = (ticks[0] + ticks[1]) * scale;
    // Kernel time adds system, irq and softirq ticks; idle time adds iowait to idle.
    kernel = (ticks[2] + ticks[5] + ticks[6]) * scale;
    idle = (ticks[3] + ticks[4]) * scale;
    return true;
}
