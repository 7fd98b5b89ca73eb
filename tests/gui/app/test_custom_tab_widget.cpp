// The module tab bar on small test pages: where tabs go in the main and in an auxiliary bar, the
// overflow list, closing, and page drags through the drag seam (dropped on a strip, or nowhere).

#include "gui/app/custom_tab_button.h"
#include "gui/app/custom_tab_widget.h"
#include "gui/app/home_btn.h"
#include "gui/app/tab_ctrl_widget.h"
#include "gui/common/page_form.h"
#include "support/vym_gui_env.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A page of a fixed 400x300 that counts activations and closes, so tests can tell a page brought
// forward from one opened again, and a page handed back from one closed.
class TestPage : public PageForm
{
public:
    TestPage(int id, QWidget* parent) : PageForm(parent)
    {
        SetPageId(id);
        resize(400, 300);
    }
    void ResetForUser() override {}
    void OnPageActivated() override { ++m_nActivated; }
    void OnPageClosed() override { ++m_nClosed; }

    int m_nActivated = 0;
    int m_nClosed = 0;
};

class TabBarTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        m_pFrame = std::make_unique<QWidget>();
        m_pFrame->setObjectName(QStringLiteral("Frame"));
        for (int id = 0; id < CCustomTabWidget::kPageCount; ++id) {
            // Id 9 gets no page, which leaves a hole in the table; every other page starts as a
            // child of the frame.
            m_pages[id] = id == 9 ? nullptr : new TestPage(id, m_pFrame.get());
        }
    }

    void TearDown() override
    {
        m_bars.clear();
        m_pFrame.reset();
        GuiTest::TearDown();
    }

    // A shown bar of its own window; the main one opens the home page as its central area does.
    CCustomTabWidget* MakeBar(bool isMain, int width)
    {
        // Each bar is a separate top-level widget sharing the one page table. InitTabs comes
        // first, then ConnectMenuActions, and only a main bar opens the home page, so an auxiliary
        // bar starts with no tabs.
        m_bars.push_back(std::make_unique<CCustomTabWidget>());
        CCustomTabWidget* bar = m_bars.back().get();
        EXPECT_EQ(bar->InitTabs(m_pages, isMain), CCustomTabWidget::kOk);
        EXPECT_EQ(bar->ConnectMenuActions(), CCustomTabWidget::kOk);
        if (isMain) {
            EXPECT_EQ(bar->AddPage(0, m_pages[0]), CCustomTabWidget::kOk);
            EXPECT_TRUE(bar->ShowPage(0, false, true));
        }
        bar->resize(width, 400);
        bar->show();
        // Lets the layout triggered by resize and show run before the bar is used.
        Settle();
        return bar;
    }

    static void Settle() { QApplication::processEvents(); }

    void Open(CCustomTabWidget* bar, int id, bool append = false)
    {
        EXPECT_EQ(bar->AddPage(id, m_pages[id]), CCustomTabWidget::kOk) << id;
        // By default a tab opens at the front of the order; with append it goes to the end
        // instead, as a restored tab does.
        EXPECT_TRUE(bar->ShowPage(id, append, !append)) << id;
        Settle();
    }

    void Resize(CCustomTabWidget* bar, int width)
    {
        bar->resize(width, 400);
        Settle();
    }

    static CCustomTabButton* Tab(CCustomTabWidget* bar, int id)
    {
        for (CCustomTabButton* tab : bar->findChildren<CCustomTabButton*>()) {
            if (tab->GetTabId() == id) {
                return tab;
            }
        }
        return nullptr;
    }

    // The tabs shown in the row, left to right on the screen.
    static QList<int> Shown(CCustomTabWidget* bar)
    {
        QList<CCustomTabButton*> tabs;
        for (CCustomTabButton* tab : bar->findChildren<CCustomTabButton*>()) {
            // Tabs pushed into the overflow menu are hidden, so they are left out here.
            if (tab->isVisibleTo(bar)) {
                tabs.append(tab);
            }
        }
        // Child order does not follow screen position, so the tabs are sorted by x.
        std::sort(tabs.begin(), tabs.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QList<int> ids;
        for (CCustomTabButton* tab : tabs) {
            ids.append(tab->GetTabId());
        }
        return ids;
    }

    static QStringList MenuEntries(CCustomTabWidget* bar)
    {
        QStringList entries;
        // The overflow button; there are no entries unless it is visible and has a menu.
        auto* more = bar->findChild<QPushButton*>(QStringLiteral("MainCustomTabAdd"));
        if (more != nullptr && more->isVisibleTo(bar) && more->menu() != nullptr) {
            for (QAction* action : more->menu()->actions()) {
                entries.append(action->text());
            }
        }
        return entries;
    }

    // Width of the row's tabs as laid out.
    static int RowWidth(CCustomTabWidget* bar)
    {
        int total = 0;
        // The tests add kReservedWidth to this sum to get the narrowest bar that still shows every
        // tab.
        for (int id : Shown(bar)) {
            total += Tab(bar, id)->width();
        }
        return total;
    }

    // Holds a tab's left button and leaves the bar downwards: the page drag runs from inside.
    static void DragOut(CCustomTabWidget* bar, int id)
    {
        CCustomTabButton* tab = Tab(bar, id);
        ASSERT_NE(tab, nullptr);
        const QPoint press(20, 10);
        // Fifteen pixels below the bottom is past the ten-pixel margin a tab needs before it
        // starts a drag; on a 40 px tab the move lands at y 55.
        const QPoint below(20, tab->height() + 15);
        QMouseEvent down(QEvent::MouseButtonPress, press, tab->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tab, &down);
        QMouseEvent move(QEvent::MouseMove, below, tab->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // The page drag runs inside this move's handling, so InterceptDrags must be set up before
        // the call.
        QApplication::sendEvent(tab, &move);
    }

    static TabCtrlWidget* Strip(CCustomTabWidget* bar) { return bar->findChild<TabCtrlWidget*>(); }

    // Null for id 9, which has no page.
    TestPage* Page(int id) const { return static_cast<TestPage*>(m_pages[id]); }
    static QString Caption(int id) { return HomeBtn::GetTabName(id); }

    std::unique_ptr<QWidget> m_pFrame;
    QWidget* m_pages[CCustomTabWidget::kPageCount] = {};
    std::vector<std::unique_ptr<CCustomTabWidget>> m_bars;
};

using Ids = QList<int>;

}  // namespace

TEST_F(TabBarTest, OpenedTabGoesToTheFrontInTheMainAndInAnAuxiliaryBar)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    for (int id : {4, 8, 2}) {
        Open(main, id);
    }
    // Opening 4, 8 and 2 puts each new tab right after the home tab, giving {0, 2, 8, 4}; the last
    // one opened is current and checked.
    EXPECT_EQ(main->GetTabIds(), Ids({0, 2, 8, 4}));
    EXPECT_EQ(Shown(main), Ids({2, 8, 4, 0}));  // the home tab at the right end
    EXPECT_EQ(main->GetCurrentPageId(), 2);
    EXPECT_TRUE(Tab(main, 2)->isChecked());
    EXPECT_FALSE(Tab(main, 8)->isChecked());
    EXPECT_EQ(Tab(main, 0)->objectName().toStdString(), "CCustomTabMainButton");

    CCustomTabWidget* aux = MakeBar(false, 1200);
    EXPECT_TRUE(aux->GetTabIds().isEmpty());
    for (int id : {5, 7}) {
        Open(aux, id);
    }
    // Without a home tab, the newest tab heads the order and starts at x 0.
    EXPECT_EQ(aux->GetTabIds(), Ids({7, 5}));
    EXPECT_EQ(Shown(aux), Ids({7, 5}));
    EXPECT_EQ(Tab(aux, 7)->x(), 0);
    // Page 5 was activated once, when it opened; opening 7 after it did not activate it again.
    EXPECT_EQ(Page(5)->m_nActivated, 1);
    EXPECT_TRUE(Page(5)->IsOpened());
}

TEST_F(TabBarTest, ExactFitStaysAndOverflowReturnsInTheOrderItLeft)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    for (int id : {4, 8, 2}) {
        Open(main, id);
    }
    // fit is the combined width of tabs 2, 8, 4 and 0 as laid out at 1200.
    const int fit = RowWidth(main);
    Resize(main, fit + CCustomTabWidget::kReservedWidth);
    EXPECT_EQ(Shown(main), Ids({2, 8, 4, 0}));
    EXPECT_TRUE(MenuEntries(main).isEmpty());

    // One pixel short, the tab nearest the home tab, 4, leaves the row for the overflow menu.
    Resize(main, fit + CCustomTabWidget::kReservedWidth - 1);
    EXPECT_EQ(Shown(main), Ids({2, 8, 0}));
    EXPECT_EQ(MenuEntries(main), QStringList({Caption(4)}));
    // Overflow only changes what is displayed: the tab order is unchanged.
    EXPECT_EQ(main->GetTabIds(), Ids({0, 2, 8, 4}));

    // Narrower: the tab next to the home tab leaves first and heads the overflow list.
    Resize(main, fit + CCustomTabWidget::kReservedWidth - Tab(main, 4)->width() - 1);
    EXPECT_EQ(Shown(main), Ids({2, 0}));
    EXPECT_EQ(MenuEntries(main), QStringList({Caption(8), Caption(4)}));

    // Widening brings back the overflow list's first, the one that left last.
    Resize(main, fit + CCustomTabWidget::kReservedWidth - Tab(main, 4)->width());
    EXPECT_EQ(Shown(main), Ids({2, 8, 0}));
    EXPECT_EQ(MenuEntries(main), QStringList({Caption(4)}));
    Resize(main, 1200);
    EXPECT_EQ(Shown(main), Ids({2, 8, 4, 0}));
    EXPECT_TRUE(MenuEntries(main).isEmpty());
}

TEST_F(TabBarTest, RestoredTabsAppendInOrderThenGoStraightToTheOverflowList)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    const int home = Tab(main, 0)->width();
    // Room for the home tab, Playback, Alarm Records and 125 px more, which would take E-map (122).
    const int room = home + Tab(main, 2)->minimumWidth() + Tab(main, 8)->minimumWidth() + 125;
    ASSERT_LE(Tab(main, 3)->minimumWidth(), 125);
    Resize(main, room + CCustomTabWidget::kReservedWidth);
    // Appended in order: 4 already overflows, and 3 goes to the menu after it even though 3 alone
    // would fit, so the order holds.
    for (int id : {2, 8, 4, 3}) {
        Open(main, id, true);
    }
    EXPECT_EQ(main->GetTabIds(), Ids({0, 2, 8, 4, 3}));
    EXPECT_EQ(Shown(main), Ids({2, 8, 0}));
    EXPECT_FALSE(Tab(main, 3)->isVisibleTo(main));
    EXPECT_EQ(MenuEntries(main), QStringList({Caption(4), Caption(3)}));
    // The last page opened is current and activated even though its tab is hidden in the menu.
    EXPECT_EQ(main->GetCurrentPageId(), 3);
    EXPECT_EQ(Page(3)->m_nActivated, 1);
}

TEST_F(TabBarTest, OverflowMenuEntryComesToTheFront)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    for (int id : {4, 8, 2}) {
        Open(main, id);
    }
    // Room for the home tab, Playback and Alarm Records: Device Management waits in the menu.
    Resize(main,
           Tab(main, 0)->width() + Tab(main, 2)->width() + Tab(main, 8)->width() + CCustomTabWidget::kReservedWidth);
    ASSERT_EQ(MenuEntries(main), QStringList({Caption(4)}));
    QSignalSpy shown(main, &CCustomTabWidget::show_page);

    auto* more = main->findChild<QPushButton*>(QStringLiteral("MainCustomTabAdd"));
    // The menu's first action is tab 4; triggering it emits show_page(4).
    more->menu()->actions().first()->trigger();
    Settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 4);
    EXPECT_EQ(main->GetCurrentPageId(), 4);
    // What no longer fits went to the menu, the tab nearest the home tab first.
    EXPECT_EQ(Shown(main), Ids({4, 0}));
    // Brought forward, 4 moves right after the home tab, which pushes 2 and 8 out of the row.
    EXPECT_EQ(main->GetTabIds(), Ids({0, 4, 2, 8}));
    EXPECT_EQ(MenuEntries(main), QStringList({Caption(2), Caption(8)}));
    EXPECT_EQ(Page(4)->m_nActivated, 1);  // brought forward, not opened again
}

TEST_F(TabBarTest, ReleasedTabTakesItsPlaceByTheCentresOfTheOthers)
{
    const struct {
        const char* what;
        int at;  // 0: left of every tab, 1: between Playback and Alarm Records, 2: right of them
        Ids expected;
    } cases[] = {{"left of every tab", 0, {0, 4, 2, 8}},
                 {"between two centres", 1, {0, 2, 4, 8}},
                 {"right of the last centre", 2, {0, 2, 8, 4}}};
    for (const auto& c : cases) {
        CCustomTabWidget* main = MakeBar(true, 1200);
        for (int id : {4, 8, 2}) {
            Open(main, id);
        }
        const int centre2 = Tab(main, 2)->geometry().center().x();
        const int centre8 = Tab(main, 8)->geometry().center().x();
        // There are three release targets in bar coordinates: tab 2's left edge, the midpoint
        // between the centres of 2 and 8, and one pixel past 8's centre.
        const int x[] = {Tab(main, 2)->x(), (centre2 + centre8) / 2, centre8 + 1};
        CCustomTabButton* tab = Tab(main, 4);
        const QPoint press(20, 10);
        // The release is given in tab coordinates as the target minus the tab's x, because the tab
        // reports a release as its x plus the release x.
        const QPoint release(x[c.at] - tab->x(), 10);
        QMouseEvent down(QEvent::MouseButtonPress, press, tab->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tab, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, release, tab->mapToGlobal(release), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(tab, &up);
        Settle();
        // Tab 4 lands before every tab whose centre lies right of the release point, giving {0, 4,
        // 2, 8}, {0, 2, 4, 8} or {0, 2, 8, 4}.
        EXPECT_EQ(main->GetTabIds(), c.expected) << c.what;
        EXPECT_EQ(main->GetCurrentPageId(), 4) << c.what;
        // The pages go back to the frame before the next case's bar takes them.
        EXPECT_EQ(main->ReleasePages(), CCustomTabWidget::kOk);
        EXPECT_FALSE(Page(4)->IsOpened());
        EXPECT_EQ(Page(4)->parentWidget(), m_pFrame.get());
        // Destroys this case's bar so the next case builds a fresh one.
        m_bars.clear();
    }
}

TEST_F(TabBarTest, ClosingATabShowsTheHomePageAndHandsThePageBack)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    Open(main, 8);
    Open(main, 2);
    QSignalSpy shown(main, &CCustomTabWidget::show_page);
    QSignalSpy shutDown(main, &CCustomTabWidget::shut_down_aux);
    // Closing the current tab in the main bar shows the home page and emits show_page(0) once. It
    // also returns page 2 to the frame and calls its OnPageClosed once; a main bar never asks to
    // shut down.
    Tab(main, 2)->findChild<QPushButton*>(QStringLiteral("TabCloseBtn"))->click();
    Settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 0);
    EXPECT_EQ(main->GetCurrentPageId(), 0);
    EXPECT_EQ(main->findChild<QStackedLayout*>()->currentWidget(), m_pages[0]);
    EXPECT_EQ(main->GetTabIds(), Ids({0, 8}));
    EXPECT_EQ(Page(2)->parentWidget(), m_pFrame.get());
    EXPECT_FALSE(Page(2)->IsOpened());
    EXPECT_EQ(Page(2)->m_nClosed, 1);
    EXPECT_TRUE(shutDown.isEmpty());
    // A second close of 2 finds no tab, and the home tab refuses to close, so its page is never
    // closed.
    EXPECT_EQ(main->CloseTab(2, true), CCustomTabWidget::kErrNoTab);
    EXPECT_EQ(main->CloseTab(0, true), CCustomTabWidget::kErrHomeTab);
    EXPECT_EQ(main->GetTabIds(), Ids({0, 8}));
    EXPECT_EQ(Page(0)->m_nClosed, 0);

    CCustomTabWidget* aux = MakeBar(false, 1200);
    Open(aux, 5);
    QSignalSpy auxShown(aux, &CCustomTabWidget::show_page);
    QSignalSpy auxShutDown(aux, &CCustomTabWidget::shut_down_aux);
    // Closing the only tab of an auxiliary bar still emits show_page(0), then shut_down_aux once,
    // because the bar is now empty.
    Tab(aux, 5)->findChild<QPushButton*>(QStringLiteral("TabCloseBtn"))->click();
    ASSERT_EQ(auxShown.size(), 1);
    EXPECT_EQ(auxShown.at(0).at(0).toInt(), 0);
    EXPECT_EQ(auxShutDown.size(), 1);
    EXPECT_TRUE(aux->GetTabIds().isEmpty());
    EXPECT_EQ(Page(5)->parentWidget(), m_pFrame.get());
}

TEST_F(TabBarTest, ClosingInAnAuxiliaryBarLeavesAnOpenPageCurrent)
{
    // No home page there: closing the current tab makes the row's front tab current.
    const struct {
        const char* name;
        int close;
        int current;
        Ids left;
    } cases[] = {
        {"the current tab", 7, 3, {3, 5}},
        {"the last tab of the row", 5, 7, {7, 3}},
        {"the middle tab", 3, 7, {7, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCustomTabWidget* aux = MakeBar(false, 1200);
        for (int id : {5, 3, 7}) {
            Open(aux, id);
        }
        // Opened as 5, 3, 7: the newest tab is first and current.
        ASSERT_EQ(aux->GetTabIds(), Ids({7, 3, 5}));
        ASSERT_EQ(aux->GetCurrentPageId(), 7);
        QSignalSpy shutDown(aux, &CCustomTabWidget::shut_down_aux);

        Tab(aux, c.close)->findChild<QPushButton*>(QStringLiteral("TabCloseBtn"))->click();
        Settle();
        EXPECT_EQ(aux->GetTabIds(), c.left);
        EXPECT_EQ(aux->GetCurrentPageId(), c.current);
        EXPECT_EQ(aux->findChild<QStackedLayout*>()->currentWidget(), m_pages[c.current]);
        EXPECT_TRUE(Tab(aux, c.current)->isChecked());
        EXPECT_FALSE(Tab(aux, c.close)->isChecked());
        EXPECT_EQ(Page(c.close)->parentWidget(), m_pFrame.get());
        EXPECT_TRUE(shutDown.isEmpty());
        // The pages go back to the main window before the next case's bar.
        aux->ReleasePages();
    }
}

TEST_F(TabBarTest, TabDroppedOnItsOwnBarReturnsAtTheFront)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    for (int id : {4, 8, 2}) {
        Open(main, id);
    }
    QSignalSpy out(main, &CCustomTabWidget::dragTab_out);
    QSignalSpy shutDown(main, &CCustomTabWidget::shut_down_aux);
    int drags = 0;
    // The intercept runs while the drag is in progress; it checks what the drag carries, then
    // drops it on this bar's own strip.
    InterceptDrags([&](QDrag* drag) {
        ++drags;
        const QMimeData* data = drag->mimeData();
        // There are no mime formats: the drag carries only the type and id properties, with 8 as
        // the page id.
        EXPECT_TRUE(data->formats().isEmpty());
        EXPECT_EQ(data->property("type").toInt(), 1003);
        EXPECT_EQ(data->property("id").toInt(), 8);
        // The page at half its size, its aspect kept.
        const QSize half(m_pages[8]->width() / 2, m_pages[8]->height() / 2);
        EXPECT_FALSE(drag->pixmap().isNull());
        EXPECT_LE(drag->pixmap().width(), half.width());
        EXPECT_LE(drag->pixmap().height(), half.height());
        // The pixmap is the page scaled to half, within a pixel: 400x300 gives 200x150, and
        // rounding may give 199 or 149.
        EXPECT_GE(drag->pixmap().width(), half.width() - 1);
        EXPECT_GE(drag->pixmap().height(), half.height() - 1);
        // While the drag runs the page has left the bar.
        EXPECT_EQ(main->GetTabIds(), Ids({0, 2, 4}));
        EXPECT_FALSE(Page(8)->IsOpened());
        return DropOn(Strip(main), drag, {5, 5});
    });
    DragOut(main, 8);
    Settle();
    EXPECT_EQ(drags, 1);
    // Dropped on its own strip, 8 returns right after the home tab and becomes current. It was
    // activated twice, once on opening and once on returning, and never closed, and no dragTab_out
    // is emitted.
    EXPECT_EQ(main->GetTabIds(), Ids({0, 8, 2, 4}));
    EXPECT_EQ(main->GetCurrentPageId(), 8);
    EXPECT_EQ(Page(8)->m_nActivated, 2);
    EXPECT_EQ(Page(8)->m_nClosed, 0);
    EXPECT_TRUE(Page(8)->IsOpened());
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(shutDown.isEmpty());
}

TEST_F(TabBarTest, TabDroppedOnAnotherBarMovesThePageAndTheEmptyBarShutsDown)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    CCustomTabWidget* aux = MakeBar(false, 1200);
    Open(aux, 5);
    QSignalSpy out(aux, &CCustomTabWidget::dragTab_out);
    QSignalSpy shutDown(aux, &CCustomTabWidget::shut_down_aux);
    // The drop lands on the main bar's strip, not on the strip of the bar the tab came from.
    InterceptDrags([&](QDrag* drag) { return DropOn(Strip(main), drag, {5, 5}); });
    DragOut(aux, 5);
    Settle();
    EXPECT_TRUE(aux->GetTabIds().isEmpty());
    EXPECT_EQ(main->GetTabIds(), Ids({0, 5}));
    EXPECT_EQ(main->GetCurrentPageId(), 5);
    // The page now lives inside the main bar without having been closed, and the emptied auxiliary
    // bar asks once to shut down.
    EXPECT_TRUE(main->isAncestorOf(Page(5)));
    EXPECT_EQ(Page(5)->m_nClosed, 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(shutDown.size(), 1);
}

TEST_F(TabBarTest, TabDroppedNowhereOrCancelledAsksForAnAuxiliaryWindow)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    Open(main, 4);
    Open(main, 8);
    QSignalSpy out(main, &CCustomTabWidget::dragTab_out);
    QSignalSpy shutDown(main, &CCustomTabWidget::shut_down_aux);
    // IgnoreAction stands for a drop outside any strip or a cancelled drag.
    InterceptDrags([](QDrag*) { return Qt::IgnoreAction; });
    DragOut(main, 8);
    // The bar emits dragTab_out with the page id and hands page 8 back to the frame, unopened and
    // not closed. The home page becomes current, and as a main bar it does not shut down.
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.at(0).at(0).toInt(), 8);
    EXPECT_TRUE(shutDown.isEmpty());
    EXPECT_EQ(main->GetTabIds(), Ids({0, 4}));
    EXPECT_FALSE(Page(8)->IsOpened());
    EXPECT_EQ(Page(8)->parentWidget(), m_pFrame.get());
    EXPECT_EQ(Page(8)->m_nClosed, 0);
    EXPECT_EQ(main->GetCurrentPageId(), 0);
}

TEST_F(TabBarTest, StripRefusesEveryDragButAPageTab)
{
    CCustomTabWidget* main = MakeBar(true, 1200);
    QSignalSpy drops(Strip(main), &TabCtrlWidget::drop_enter);
    const struct {
        const char* what;
        QVariant type;
    } cases[] = {{"video pane", 1001}, {"tree row", 1002}, {"another program", QVariant()}};
    for (const auto& c : cases) {
        QDrag drag(Strip(main));
        auto* data = new QMimeData;
        data->setText(QStringLiteral("5"));
        if (c.type.isValid()) {
            // Only the type property differs between cases; the text and id 5 are set in each.
            data->setProperty("type", c.type);
        }
        data->setProperty("id", 5);
        drag.setMimeData(data);
        // Each refused drag returns IgnoreAction, emits no drop_enter and opens nothing.
        EXPECT_EQ(DropOn(Strip(main), &drag, {5, 5}), Qt::IgnoreAction) << c.what;
    }
    EXPECT_TRUE(drops.isEmpty());
    EXPECT_EQ(main->GetTabIds(), Ids({0}));
    EXPECT_FALSE(Page(5)->IsOpened());
}

TEST_F(TabBarTest, EveryCaptionShowsWholeInTheShippedLook)
{
    // Widths are measured under the real styling rather than the test default.
    UseShippedLook();
    CCustomTabWidget* main = MakeBar(true, 1900);
    for (int id = 1; id < CCustomTabWidget::kPageCount; ++id) {
        if (m_pages[id] != nullptr) {
            Open(main, id);
        }
    }
    for (int id = 1; id < CCustomTabWidget::kPageCount; ++id) {
        CCustomTabButton* tab = m_pages[id] != nullptr ? Tab(main, id) : nullptr;
        // Tabs hidden in the overflow menu are skipped; only captions that are laid out are
        // measured.
        if (tab == nullptr || !tab->isVisible()) {
            continue;
        }
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                // The caption must end before the close button's column, which starts at w - 17 on
                // a tab of width w.
                EXPECT_LE(label->geometry().right(), tab->width() - 17) << label->text().toStdString();
            }
        }
    }
}
