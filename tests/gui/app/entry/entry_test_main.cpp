// Entry of the start-up tests: the application object is the program's own, with its local server,
// and the socket, the lock and every temporary folder lie in a folder of this run.
#include "gui/app/single_application.h"
#include "support/vym_gui_env.h"

#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    qputenv("TMPDIR", processDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", processDir.path().toUtf8());
    SingleApplication app(argc, argv);
    if (app.isRunning()) {
        std::cerr << "another copy answered in a fresh temporary folder\n";
        return 1;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    UrlRecorder::Install();
    return RUN_ALL_TESTS();
}
