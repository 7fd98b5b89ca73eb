/*
 * Sends every drag through one replaceable function: when a runner has been set it replaces
 * QDrag::exec, otherwise Qt's own loop runs.
 */
#include "gui/common/drag_seam.h"

#include <QDrag>

namespace {
DragSeam::Runner& CurrentRunner()
{
    static DragSeam::Runner runner;
    return runner;
}
}  // namespace

Qt::DropAction DragSeam::Exec(QDrag* drag, Qt::DropActions supported, Qt::DropAction preferred)
{
    const Runner& runner = CurrentRunner();
    if (runner) {
        return runner(drag, supported, preferred);
    }
    return drag->exec(supported, preferred);
}

void DragSeam::SetRunner(Runner runner)
{
    CurrentRunner() = std::move(runner);
}
