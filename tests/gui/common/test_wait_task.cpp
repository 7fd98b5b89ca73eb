/*
 * Tests the task runners WaitTaskWidget and WaitTaskDialog. Each test starts ProbeTask threads in
 * one of four ways (covered, coverAll, live or dialog), which MakeSubject builds, and then checks
 * the busy state, overlay visibility, close handling, completion delivery and log lines. ProbeTask
 * adds to a shared atomic run counter and, when gated, blocks on the fixture's semaphore, so the
 * test decides when a task ends by releasing one permit. Recording wraps a runner, appends each
 * result to a vector the test owns and can call a hook. The fixture tracks every task through
 * QPointer; TearDown frees all gated tasks and waits until each one is deleted.
 */
#include "common/api_log.h"
#include "gui/common/dialog_title.h"
#include "gui/common/task_thread.h"
#include "gui/common/wait_task_dialog.h"
#include "gui/common/wait_task_widget.h"
#include "gui/common/wait_widget.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Returns its result; a gated task first waits until the test opens the gate.
class ProbeTask : public TaskThread
{
public:
    // The gate and the run counter are borrowed and must outlive the task. A null gate makes the
    // task return at once.
    ProbeTask(int result, QSemaphore* gate, std::atomic<int>* runs) : m_nResult(result), m_pGate(gate), m_pRuns(runs) {}

protected:
    int DoTask() override
    {
        // The counter rises before the task blocks, so a test that waits for it knows the task is
        // inside its body and held there.
        ++*m_pRuns;
        if (m_pGate != nullptr) {
            // Each acquire takes one permit, so one release by the test frees exactly one gated
            // task.
            m_pGate->acquire();
        }
        return m_nResult;
    }

private:
    const int m_nResult;
    QSemaphore* const m_pGate;
    std::atomic<int>* const m_pRuns;
};

// A runner that notes each completion in a list that outlives it.
template <class Base>
class Recording : public Base
{
public:
    // The remaining arguments go to the runner's own constructor. The results vector is borrowed
    // and must outlive this object.
    template <class... Args>
    explicit Recording(std::vector<int>* results, Args&&... args)
        : Base(std::forward<Args>(args)...), m_pResults(results)
    {}

    // An optional hook that runs after the result is recorded. Tests use it to offer another task
    // from inside the completion.
    std::function<void(int, TaskThread*)> onComplete;

protected:
    // The result is recorded before the hook runs, so a hook that reads the list already sees its
    // own completion.
    void OnTaskComplete(int result, TaskThread* thread) override
    {
        m_pResults->push_back(result);
        if (onComplete) {
            onComplete(result, thread);
        }
    }

private:
    std::vector<int>* m_pResults;
};
using RecordingWidget = Recording<WaitTaskWidget>;
using RecordingDialog = Recording<WaitTaskDialog>;

// The four ways a task is run.
enum class Way { Covered, CoverAll, Live, Dialog };

// Each looping test runs once per entry. The text is appended to failure messages so a failure
// names its way.
const struct WayCase {
    Way way;
    const char* what;
} kWays[] = {
    {Way::Covered, "covered task of a widget"},
    {Way::CoverAll, "coverAll task of a page"},
    {Way::Live, "live task"},
    {Way::Dialog, "task of a dialog"},
};

// A shown window with a runner: the window itself, or for coverAll a page inside a runner window.
struct Subject {
    // Owns the top-level window. For CoverAll the runner page is a child of this window and is
    // destroyed with it.
    std::unique_ptr<QWidget> window;
    QWidget* runner = nullptr;
    std::function<void(TaskThread*)> start;
    std::function<bool()> busy;
    // Up while the task runs; null for a live task.
    WaitWidget* overlay = nullptr;
    // Every overlay that a live task must leave alone.
    WaitWidget* ownOverlay = nullptr;
    // Installs the completion hook on the Recording runner, whichever class it wraps.
    std::function<void(std::function<void(int, TaskThread*)>)> setOnComplete;
};

// Builds and shows a 400x300 window for the chosen way. A dialog is both window and runner.
// Otherwise the window is a RecordingWidget whose third argument is true only for CoverAll. For
// CoverAll a second coverAll RecordingWidget, 200x150 inside the window, is the runner, and the
// overlay checked is the window's rather than the page's. Live starts through StartLiveTask and
// gets no overlay to check while running.
Subject MakeSubject(Way way, std::vector<int>* results)
{
    Subject s;
    if (way == Way::Dialog) {
        auto* dialog = new RecordingDialog(results);
        s.window.reset(dialog);
        s.runner = dialog;
        s.start = [dialog](TaskThread* t) { dialog->StartTask(t); };
        s.busy = [dialog] { return dialog->IsBusy(); };
        s.overlay = s.ownOverlay = dialog->GetWaitWidget();
        s.setOnComplete = [dialog](std::function<void(int, TaskThread*)> f) { dialog->onComplete = std::move(f); };
    } else {
        auto* window = new RecordingWidget(results, nullptr, way == Way::CoverAll);
        s.window.reset(window);
        RecordingWidget* runner = window;
        if (way == Way::CoverAll) {
            // The page is a child of the window, so deleting the window also deletes it, while
            // deleting the page leaves the window.
            runner = new RecordingWidget(results, window, true);
            runner->setGeometry(0, 0, 200, 150);
        }
        s.runner = runner;
        if (way == Way::Live) {
            s.start = [runner](TaskThread* t) { runner->StartLiveTask(t); };
        } else {
            s.start = [runner](TaskThread* t) { runner->StartTask(t); };
        }
        s.busy = [runner] { return runner->IsBusy(); };
        s.ownOverlay = window->GetWaitWidget();
        // A null overlay makes the tests skip visibility checks during a live run, while
        // ownOverlay is still checked for staying hidden.
        s.overlay = way == Way::Live ? nullptr : window->GetWaitWidget();
        s.setOnComplete = [runner](std::function<void(int, TaskThread*)> f) { runner->onComplete = std::move(f); };
    }
    s.window->resize(400, 300);
    s.window->show();
    return s;
}

}  // namespace

class WaitTaskTest : public GuiTest
{
protected:
    void TearDown() override
    {
        // Lets every blocked task end and waits until each one is gone.
        m_oGate.release(1000);
        // A QPointer turns null once its task is deleted, so this wait ends only when the runners
        // have freed every task the test made.
        EXPECT_TRUE(WaitUntil([this] {
            for (const QPointer<TaskThread>& task : m_oTasks) {
                if (!task.isNull()) {
                    return false;
                }
            }
            return true;
        }));
        // The count of open coverAll tasks must be back at zero, or the next test would start with
        // overlays counted as raised.
        EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 0);
        GuiTest::TearDown();
    }

    // The task goes to whichever runner it is offered to, and the tests expect that runner to
    // delete it. The QPointer only observes it.
    TaskThread* Make(int result, bool gated)
    {
        auto* task = new ProbeTask(result, gated ? &m_oGate : nullptr, &m_nRuns);
        m_oTasks.append(task);
        return task;
    }

    // The log up to a fresh line of our own: every line logged before it is there.
    QByteArray Log()
    {
        // The marker number grows with each call, so a marker from an earlier call cannot end this
        // wait too early.
        const QByteArray marker = QByteArray("log mark ") + QByteArray::number(++m_nMarks);
        VYM_WARN("%s", marker.constData());
        const QString path = AppPath(QStringLiteral("log/VYM00.log"));
        EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(path).contains(marker); })) << marker.constData();
        return ReadFileBytes(path);
    }

    QSemaphore m_oGate;
    std::atomic<int> m_nRuns{0};
    QList<QPointer<TaskThread>> m_oTasks;
    int m_nMarks = 0;
};

// A null task on every way must leave the runner idle and its overlay hidden, and must log no
// "Task is" line at all.
TEST_F(WaitTaskTest, NullThreadChangesNothingAndLogsNothing)
{
    for (const WayCase& c : kWays) {
        std::vector<int> results;
        Subject s = MakeSubject(c.way, &results);
        s.start(nullptr);
        EXPECT_FALSE(s.busy()) << c.what;
        EXPECT_TRUE(s.ownOverlay->isHidden()) << c.what;
    }
    EXPECT_FALSE(Log().contains("Task is"));
}

TEST_F(WaitTaskTest, BusyRunnerDeletesTheOfferedTaskUnrunAndKeepsItsOwn)
{
    for (const WayCase& c : kWays) {
        std::vector<int> results;
        Subject s = MakeSubject(c.way, &results);
        s.start(Make(7, true));
        // Waits until task 7 is held in its body, so the runner is surely busy before the other
        // offers are made.
        ASSERT_TRUE(WaitUntil([&] { return m_nRuns == 1; })) << c.what;

        std::vector<QPointer<TaskThread>> offered;
        offered.emplace_back(Make(8, false));
        s.start(offered.back());
        // A widget gets a second offer through the other start kind: StartTask for Live and
        // StartLiveTask otherwise.
        if (c.way != Way::Dialog) {
            // The other kind of start shares the one slot.
            auto* runner = static_cast<WaitTaskWidget*>(s.runner);
            offered.emplace_back(Make(9, false));
            if (c.way == Way::Live) {
                runner->StartTask(offered.back());
            } else {
                runner->StartLiveTask(offered.back());
            }
        }
        for (const QPointer<TaskThread>& task : offered) {
            // Each offered task was deleted unrun, which the run count of 1 below confirms.
            EXPECT_TRUE(task.isNull()) << c.what;
        }
        EXPECT_TRUE(s.busy()) << c.what;
        if (s.overlay != nullptr) {
            EXPECT_TRUE(s.overlay->isVisible()) << c.what;
        }

        m_oGate.release();
        ASSERT_TRUE(WaitUntil([&] { return !s.busy(); })) << c.what;
        EXPECT_EQ(results, std::vector<int>{7}) << c.what;
        EXPECT_TRUE(s.ownOverlay->isHidden()) << c.what;
        EXPECT_EQ(m_nRuns, 1) << c.what;
        m_nRuns = 0;
    }
    // One line per refused offer: one for the dialog and two for each of the three widget ways, so
    // 1 + 3 × 2 = 7.
    EXPECT_EQ(Log().count("Task is running"), 7);
}

TEST_F(WaitTaskTest, CoverAllOverlaysEveryVisibleRunnerWindowUntilTheLastTaskEnds)
{
    std::vector<int> results;
    RecordingWidget mainWindow(&results, nullptr, true);
    RecordingWidget screen(&results, nullptr, true);
    RecordingWidget hidden(&results, nullptr, true);
    QWidget plain;  // not a runner
    RecordingWidget pageA(&results, &mainWindow, true);
    RecordingWidget pageB(&results, &screen, true);
    for (QWidget* w : {static_cast<QWidget*>(&mainWindow), static_cast<QWidget*>(&screen), &plain}) {
        w->resize(320, 240);
        w->show();
    }

    // Two coverAll tasks from pages in different windows. Each raises the overlay on every shown
    // runner window (mainWindow and screen), but not on the never-shown one, the plain QWidget or
    // the pages themselves.
    pageA.StartTask(Make(1, true));
    pageB.StartTask(Make(2, true));
    EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 2);
    for (RecordingWidget* w : {&mainWindow, &screen}) {
        EXPECT_TRUE(w->GetWaitWidget()->isVisible());
        // The overlay fills the whole 320x240 window from its origin.
        EXPECT_EQ(w->GetWaitWidget()->geometry(), QRect(0, 0, 320, 240));
        EXPECT_TRUE(w->GetWaitWidget()->IsRunning());
        // Close requests are swallowed while the overlay shows.
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(hidden.GetWaitWidget()->isHidden());
    EXPECT_TRUE(pageA.GetWaitWidget()->isHidden());
    EXPECT_TRUE(pageB.GetWaitWidget()->isHidden());

    // The first task to end leaves the overlays up for the other.
    m_oGate.release();
    // One gated task is freed. The check holds whichever of the two ends first, since one is still
    // open.
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 1);
    EXPECT_TRUE(mainWindow.GetWaitWidget()->isVisible());
    EXPECT_TRUE(screen.GetWaitWidget()->isVisible());

    m_oGate.release();
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 2; }));
    // After the last task the count is zero, both overlays are hidden with their animation
    // stopped, and close is accepted again.
    EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 0);
    for (RecordingWidget* w : {&mainWindow, &screen}) {
        EXPECT_TRUE(w->GetWaitWidget()->isHidden());
        EXPECT_FALSE(w->GetWaitWidget()->IsRunning());
        EXPECT_TRUE(w->close());
    }
}

TEST_F(WaitTaskTest, OverlayFollowsItsOwnerAndSwallowsCloseOnlyWhileShown)
{
    WaitTaskWidget owner(nullptr, false);
    owner.resize(300, 200);
    owner.show();
    WaitWidget* overlay = owner.GetWaitWidget();
    EXPECT_EQ(overlay->GetOwner(), &owner);
    EXPECT_EQ(overlay->parentWidget(), &owner);
    EXPECT_FALSE(overlay->isWindow());

    // ShowWaiting raises the overlay directly, without any task.
    owner.ShowWaiting(true);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 300, 200));
    // The 100x100 label is centred in 300x200: x = (300 − 100) / 2 = 100 and y = (200 − 100) / 2 =
    // 50.
    EXPECT_EQ(overlay->GetLabel()->geometry(), QRect(100, 50, 100, 100));
    EXPECT_TRUE(overlay->IsRunning());

    // The overlay follows; the animation stays where it was placed.
    owner.resize(500, 400);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 500, 400));
    // After the resize to 500x400 the label stays at (100, 50) and does not move to the new centre
    // at (200, 150).
    EXPECT_EQ(overlay->GetLabel()->pos(), QPoint(100, 50));
    EXPECT_FALSE(owner.close());
    EXPECT_TRUE(owner.isVisible());

    owner.ShowWaiting(false);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_FALSE(overlay->IsRunning());
    owner.resize(320, 240);
    // A hidden overlay stops tracking its owner: it keeps 500x400 after the owner shrinks to
    // 320x240.
    EXPECT_EQ(overlay->size(), QSize(500, 400));
    EXPECT_TRUE(owner.close());
}

TEST_F(WaitTaskTest, LoadingAnimationIsOurOwnHundredPixelLoop)
{
    QMovie movie(QStringLiteral(":/gif/loading.gif"));
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    EXPECT_EQ(first.size(), QSize(100, 100));
    // A ring of dots around a transparent middle, the leading dot at the top.
    EXPECT_EQ(qAlpha(first.pixel(50, 50)), 0);
    // In the first frame, the pixel at (50, 16) is opaque and light, with a gray value above 200.
    EXPECT_EQ(qAlpha(first.pixel(50, 16)), 255);
    EXPECT_GT(qGray(first.pixel(50, 16)), 200);
    ASSERT_TRUE(movie.jumpToFrame(1));
    // The second frame differs from the first, so the movie actually animates.
    EXPECT_NE(movie.currentImage(), first);
}

TEST_F(WaitTaskTest, TaskOfferedFromInsideTheCompletionIsRefused)
{
    for (const WayCase& c : kWays) {
        std::vector<int> results;
        Subject s = MakeSubject(c.way, &results);
        QPointer<TaskThread> offered;
        bool busyDuringCall = false;
        // Starts true so that a hook that never runs fails the check below.
        bool overlayDuringCall = true;
        s.setOnComplete([&](int, TaskThread*) {
            busyDuringCall = s.busy();
            overlayDuringCall = s.overlay != nullptr && s.overlay->isVisible();
            // A task offered while the completion runs must be deleted unrun. The runner still
            // reports busy at that point, but its overlay is already down.
            offered = Make(5, false);
            s.start(offered);
        });
        s.start(Make(4, false));
        ASSERT_TRUE(WaitUntil([&] { return !results.empty(); })) << c.what;
        EXPECT_TRUE(busyDuringCall) << c.what;
        EXPECT_FALSE(overlayDuringCall) << c.what;
        EXPECT_TRUE(offered.isNull()) << c.what;
        EXPECT_FALSE(s.busy()) << c.what;
        // Draining lets any queued delivery happen, which shows that the refused task never
        // produced a second result.
        DrainEvents();
        EXPECT_EQ(results, std::vector<int>{4}) << c.what;
    }
    // One run per way. None of the four refused tasks ran.
    EXPECT_EQ(m_nRuns, 4);
    // As in the busy test, one line per refused offer: one per way.
    EXPECT_EQ(Log().count("Task is running"), 4);
}

TEST_F(WaitTaskTest, ThreadThatCannotStartLeavesNoOverlayAndTheWindowCloses)
{
    for (const WayCase& c : kWays) {
        std::vector<int> results;
        Subject s = MakeSubject(c.way, &results);
        QPointer<TaskThread> task = Make(3, false);
        // Below the system's minimum stack: the thread is never created.
        task->setStackSize(1);
        // Starting must delete the task at once, leave the runner idle with no overlay, and let
        // the window close.
        s.start(task);
        EXPECT_TRUE(task.isNull()) << c.what;
        EXPECT_FALSE(s.busy()) << c.what;
        EXPECT_TRUE(s.ownOverlay->isHidden()) << c.what;
        EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 0) << c.what;
        EXPECT_TRUE(s.window->close()) << c.what;
        DrainEvents();
        EXPECT_TRUE(results.empty()) << c.what;
    }
    EXPECT_EQ(m_nRuns, 0);
    // One line per way for a thread that could not start.
    EXPECT_EQ(Log().count("Task is is exist but not running"), 4);
}

TEST_F(WaitTaskTest, RunnerDestroyedMidTaskGetsNoCompletionAndTheTaskCleansUp)
{
    for (const WayCase& c : kWays) {
        for (const bool ended : {false, true}) {
            // Two cases for each way. In one, a gated task is held in its body. In the other, an
            // ungated task has already ended but its finished notice has not yet been delivered.
            const std::string what = std::string(c.what) + (ended ? ", ended, notice pending" : ", running");
            std::vector<int> results;
            Subject s = MakeSubject(c.way, &results);
            QPointer<TaskThread> task = Make(6, !ended);
            s.start(task);
            if (ended) {
                // No event loop meanwhile: the thread is done and its finished() notice waits in the queue.
                ASSERT_TRUE(task->wait(ScaledBound(5000))) << what;
            } else {
                ASSERT_TRUE(WaitUntil([&] { return m_nRuns == 1; })) << what;
            }
            // exchange checks that there was exactly one run and resets the counter for the next
            // iteration.
            EXPECT_EQ(m_nRuns.exchange(0), 1) << what;
            // When the runner is the window, resetting the window destroys it. For CoverAll only
            // the page is deleted and the window stays alive.
            if (s.runner == s.window.get()) {
                s.window.reset();
            } else {
                delete s.runner;
                // The window the page covered can be closed again.
                EXPECT_TRUE(s.ownOverlay->isHidden()) << what;
                EXPECT_TRUE(s.window->close()) << what;
            }
            EXPECT_EQ(WaitTaskWidget::OpenCoverAllTasks(), 0) << what;
            if (!ended) {
                EXPECT_FALSE(task.isNull()) << what;
                // Held in its body: the wait for the tasks of gone owners ends at its deadline,
                // long enough for a timer that may fire a little early.
                EXPECT_FALSE(TaskThread::WaitForOrphans(QDeadlineTimer(200))) << what;
                // Frees the held task so that its body returns and the next wait can succeed.
                m_oGate.release();
            }
            // As the wait returns, the task's end was delivered and the task is gone.
            ASSERT_TRUE(TaskThread::WaitForOrphans(QDeadlineTimer(ScaledBound(5000)))) << what;
            EXPECT_TRUE(task.isNull()) << what;
            DrainEvents();
            // The destroyed runner gets no completion, even after all queued events are drained.
            EXPECT_TRUE(results.empty()) << what;
        }
    }
}

TEST_F(WaitTaskTest, EscapeAndTheTitleBarCloseLeaveABusyDialogOpenAndCloseItOnceTheTaskEnded)
{
    std::vector<int> results;
    RecordingDialog dialog(&results);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    // The title bar's close button is found by its object name.
    auto* titleClose = dialog.GetTitle()->findChild<QPushButton*>(QStringLiteral("FrameClose"));
    ASSERT_NE(titleClose, nullptr);
    dialog.resize(400, 300);
    QSignalSpy finished(&dialog, &QDialog::finished);
    const struct {
        const char* what;
        std::function<void()> reject;
    } ways[] = {
        // The key reaches the dialog from itself, from the control with the focus and from the overlay.
        {"Escape on the dialog", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"Escape on the focused control", [&] { QTest::keyClick(button, Qt::Key_Escape); }},
        {"Escape on the overlay", [&] { QTest::keyClick(dialog.GetWaitWidget(), Qt::Key_Escape); }},
        {"the title bar's close", [&] { QTest::mouseClick(titleClose, Qt::LeftButton); }},
    };
    int ran = 0;
    for (const auto& way : ways) {
        results.clear();
        finished.clear();
        // The dialog is opened again each round, because the previous round's reject closed it.
        dialog.open();
        // The focus is put on the button so that the focused-control path receives Escape.
        button->setFocus();
        dialog.StartTask(Make(7, true));
        // The run counter is never reset in this test, so the wait looks for the ran-th run, one
        // more per round.
        ++ran;
        ASSERT_TRUE(WaitUntil([&] { return m_nRuns == ran; })) << way.what;

        // While the task runs, the reject must leave the dialog open and emit no finished signal.
        way.reject();
        EXPECT_TRUE(dialog.isVisible()) << way.what;
        EXPECT_EQ(finished.count(), 0) << way.what;
        EXPECT_TRUE(dialog.IsBusy()) << way.what;

        m_oGate.release();
        ASSERT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); })) << way.what;
        EXPECT_EQ(results, std::vector<int>{7}) << way.what;

        // Once the task has ended, the same action closes the dialog, with exactly one finished
        // signal carrying Rejected, since the spy is cleared each round.
        way.reject();
        EXPECT_FALSE(dialog.isVisible()) << way.what;
        ASSERT_EQ(finished.count(), 1) << way.what;
        EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected) << way.what;
    }
}

// Twenty rounds per way. Each ungated task returns its round number, so after round n the results
// must be exactly 0 to n in order.
TEST_F(WaitTaskTest, EmptyTaskCompletesExactlyOnce)
{
    for (const WayCase& c : kWays) {
        std::vector<int> results;
        Subject s = MakeSubject(c.way, &results);
        std::vector<int> expected;
        for (int round = 0; round < 20; ++round) {
            s.start(Make(round, false));
            expected.push_back(round);
            ASSERT_TRUE(WaitUntil([&] { return !s.busy(); })) << c.what << " round " << round;
            // Draining after the runner turns idle would catch a late duplicate completion.
            DrainEvents();
            ASSERT_EQ(results, expected) << c.what << " round " << round;
        }
        EXPECT_TRUE(s.ownOverlay->isHidden()) << c.what;
    }
}
