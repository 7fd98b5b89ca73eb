// The page base: what the main frame and the tab bars rely on.
#include "gui/common/first_need.h"
#include "gui/common/page_form.h"
#include "gui/common/splitter_panel.h"
#include "gui/common/task_thread.h"
#include "gui/common/wait_widget.h"
#include "support/vym_gui_env.h"

#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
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

// A page whose panel is made at its first show.
class LatePage : public PageForm
{
public:
    using PageForm::PageForm;

    void ResetForUser() override {}
    void Build() { EnsureBuilt(); }

    int builds = 0;
    QLabel* panel = nullptr;

protected:
    void BuildOnFirstShow() override
    {
        ++builds;
        panel = new QLabel(QStringLiteral("made late"), this);
    }
};

// Two sides of a splitter with a side that needs 150 px; T is the sides' class.
template <class T>
QSplitter* SplitterOf(QWidget* parent)
{
    auto* splitter = new QSplitter(parent);
    for (int width : {150, 40}) {
        auto* side = new T(splitter);
        auto* layout = new QVBoxLayout(side);
        auto* label = new QLabel(QStringLiteral("side"), side);
        label->setMinimumWidth(width);
        layout->addWidget(label);
        splitter->addWidget(side);
    }
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

using PageFormTest = GuiTest;

}  // namespace

// What a page makes at its first show is made once, then and not at construction; a call that needs it
// earlier makes it then, and the show makes nothing again.
TEST_F(PageFormTest, PartsOfTheFirstShowAreMadeOnce)
{
    for (const bool early : {false, true}) {
        LatePage page;
        EXPECT_EQ(page.builds, 0) << early;
        if (early) {
            page.Build();
            EXPECT_EQ(page.builds, 1);
        }
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        EXPECT_EQ(page.builds, 1) << early;
        ASSERT_NE(page.panel, nullptr);
        EXPECT_TRUE(page.panel->isVisible()) << early;
        page.hide();
        page.show();
        page.Build();
        EXPECT_EQ(page.builds, 1) << early;
    }
}

// A splitter whose sides ask for no size until shown lays them out as plain sides once shown.
TEST_F(PageFormTest, SplitterSidesMeasuredAtTheFirstShowMatchPlainSides)
{
    QWidget plainWindow;
    QWidget lateWindow;
    QSplitter* plain = SplitterOf<QWidget>(&plainWindow);
    QSplitter* late = SplitterOf<SplitterPanel>(&lateWindow);
    EXPECT_FALSE(late->widget(0)->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(late->widget(0)->sizeHint().isValid());
    for (QWidget* window : {&plainWindow, &lateWindow}) {
        window->resize(600, 300);
        window->findChild<QSplitter*>()->resize(600, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    EXPECT_EQ(late->widget(0)->sizeHint(), plain->widget(0)->sizeHint());
    EXPECT_EQ(late->widget(0)->minimumSizeHint(), plain->widget(0)->minimumSizeHint());
    EXPECT_EQ(late->sizes(), plain->sizes());
    EXPECT_GE(late->sizes().front(), 150);
}

// A part made at its first need is made once, and a part whose parent took it is not made again.
TEST_F(PageFormTest, APartOfFirstNeedIsMadeOnce)
{
    auto owner = std::make_unique<QWidget>();
    int made = 0;
    FirstNeed<QLabel> part([&] {
        ++made;
        return new QLabel(owner.get());
    });
    EXPECT_EQ(part.IfMade(), nullptr);
    EXPECT_FALSE(part.Made());
    QLabel* first = part.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(part.Get(), first);
    EXPECT_EQ(part.IfMade(), first);
    owner.reset();
    EXPECT_EQ(part.Get(), nullptr);
    EXPECT_EQ(made, 1);
}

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
