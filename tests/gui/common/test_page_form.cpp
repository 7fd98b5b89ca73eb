// The page base: what the main frame and the tab bars rely on.
#include "gui/common/page_form.h"
#include "gui/common/task_thread.h"
#include "gui/common/wait_widget.h"
#include "support/vym_gui_env.h"

#include <QPointer>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class GatedTask : public TaskThread
{
public:
    GatedTask(QSemaphore* gate, int result) : m_pGate(gate), m_nResult(result) {}

protected:
    int DoTask() override
    {
        m_pGate->acquire();
        return m_nResult;
    }

private:
    QSemaphore* const m_pGate;
    const int m_nResult;
};

class ProbePage : public PageForm
{
public:
    using PageForm::PageForm;

    void ResetForUser() override { ++resets; }

    int resets = 0;
    std::vector<int> results;

protected:
    void OnTaskComplete(int result, TaskThread* /*thread*/) override { results.push_back(result); }
};

using PageFormTest = GuiTest;

}  // namespace

TEST_F(PageFormTest, PageStartsWithoutIdClosedAndTakesOnlyPageIds)
{
    QWidget holder;
    ProbePage page(&holder);
    EXPECT_EQ(page.parentWidget(), &holder);
    EXPECT_EQ(page.GetPageId(), -1);
    EXPECT_FALSE(page.IsOpened());
    EXPECT_TRUE(page.IsCoverAll());
    EXPECT_FALSE(page.IsBusy());

    const struct {
        int id;
        int result;
        int kept;
    } cases[] = {{0, PageForm::kOk, 0},
                 {12, PageForm::kOk, 12},
                 {13, PageForm::kErrBadPageId, 12},
                 {-1, PageForm::kErrBadPageId, 12},
                 {8, PageForm::kOk, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(page.SetPageId(c.id), c.result) << c.id;
        EXPECT_EQ(page.GetPageId(), c.kept) << c.id;
    }

    page.SetOpened(true);
    EXPECT_TRUE(page.IsOpened());
    PageForm* base = &page;
    base->OnPageActivated();
    base->OnPageClosed();
    base->ResetForUser();
    EXPECT_EQ(page.resets, 1);
    EXPECT_TRUE(page.IsOpened());
}

TEST_F(PageFormTest, PageTaskCoversEveryShownPageUntilItEnds)
{
    ProbePage live;
    ProbePage log;
    for (ProbePage* page : {&live, &log}) {
        page->resize(300, 200);
        page->show();
    }
    QSemaphore gate;
    QPointer<TaskThread> task = new GatedTask(&gate, 5);
    log.StartTask(task);
    ASSERT_TRUE(log.IsBusy());
    EXPECT_TRUE(log.GetWaitWidget()->isVisible());
    EXPECT_TRUE(live.GetWaitWidget()->isVisible());

    gate.release();
    ASSERT_TRUE(WaitUntil([&] { return !log.results.empty(); }));
    EXPECT_EQ(log.results, std::vector<int>{5});
    EXPECT_TRUE(live.results.empty());
    EXPECT_FALSE(log.GetWaitWidget()->isVisible());
    EXPECT_FALSE(live.GetWaitWidget()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return task.isNull(); }));
}
