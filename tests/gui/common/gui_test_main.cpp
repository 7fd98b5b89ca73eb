// Entry of the widget tests: a QApplication (offscreen under CTest) and a program folder of the
// process's own.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
