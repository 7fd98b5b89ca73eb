// Entry of the GUI tests and the offscreen benchmarks: a QApplication (offscreen unless a platform is
// named), a program folder of the process's own, and every desktop link recorded instead of opened.
#include "support/vym_gui_env.h"

#include <QApplication>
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
    return RUN_ALL_TESTS();
}
