#include "support/vym_test_env.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Qt 5 makes the calendar behind its date texts on first use, so a race between threads shows only
// in a fresh process: each child program asks for every time text on many threads at once, first
// thing, in a zone with daylight saving. A few children run side by side.
TEST(UtilTimeThreads, TextsAreWholeWhenThreadsAskFirstThingInAFreshProcess)
{
    constexpr int kRuns = 48;
    constexpr int kAtOnce = 8;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("CET-1CEST,M3.5.0,M10.5.0/3"));
    int failed = 0;
    QByteArray reports;
    for (int started = 0; started < kRuns; started += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int n = 0; n < kAtOnce; ++n) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->setProcessEnvironment(environment);
            children.back()->start(QStringLiteral(VYM_TIME_RACE_CHILD), QStringList());
        }
        for (const auto& child : children) {
            const bool finished = child->waitForFinished(ScaledBound(10000));
            if (!finished) {
                child->kill();
                child->waitForFinished(ScaledBound(10000));
            }
            if (!finished || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0) {
                ++failed;
                reports += child->readAllStandardError();
            }
        }
    }
    EXPECT_EQ(failed, 0) << "of " << kRuns << " processes:\n" << reports.constData();
}
