// Test entry: one QCoreApplication on the main thread, and a program folder of the process's own
// so that nothing is written beside the test binaries.
#include "support/vym_test_env.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
