// Entry of the GUI tests and the offscreen benchmarks: a QApplication (offscreen unless a platform is
// named), a program folder of the process's own, and every desktop link recorded instead of opened.
#include "gui/common/task_thread.h"
#include "support/vym_bound.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    QApplication app(argc, argv);
    UrlRecorder::Install();
    const int result = RUN_ALL_TESTS();
    // Windows a fixture kept to its end may have left tasks running: they end before the process.
    TaskThread::WaitForOrphans(QDeadlineTimer(ScaledBound(10000)));
    return result;
}
