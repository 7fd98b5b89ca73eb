// The central tab area of the main window and of the auxiliary screens: page requests, full screen
// of the window that holds the page, and the bar's drag-out and shut-down passed on.
#include "gui/app/custom_tab_widget.h"
#include "gui/app/frame_central.h"
#include "gui/app/tab_ctrl_widget.h"
#include "gui/common/page_form.h"
#include "support/vym_gui_env.h"

#include <QList>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Stands in for every page of the main frame.
class StubPage : public PageForm
{
    Q_OBJECT

public:
    using PageForm::PageForm;

    // ResetForUser does nothing; the two counters below let each test check how many times an area
    // activated or closed this page.
    void ResetForUser() override {}
    void OnPageActivated() override { ++activated; }
    void OnPageClosed() override { ++closed; }

    // Counts OnPageActivated calls; a page shown once by InitTabs or OpenPage is expected to read
    // 1, and a later switch back to it is not checked.
    int activated = 0;
    // Counts OnPageClosed calls; closing a tab and ReleasePages each add one.
    int closed = 0;
};

// Stands in for the live and playback pages, which report full screen with their page id.
class VideoPage : public StubPage
{
    Q_OBJECT

public:
    using StubPage::StubPage;

Q_SIGNALS:
    // Tests emit this directly with Q_EMIT; only the area currently holding the page is expected
    // to relay it, as its own sig_full_screen carrying the flag.
    void sig_full_screen(int id, bool full);
};

// Builds one page per id except the settings dialog id, a main area laid out inside a frame widget
// and a parentless auxiliary area, both given the same page table.
class FrameCentralTest : public GuiTest
{
protected:
    // Both areas are initialised before being shown, so the main area has already opened its first
    // page when the tests start.
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = std::make_unique<QWidget>();
        m_frame->setObjectName(QStringLiteral("Frame"));
        // The settings dialog id gets no page, so its entry in m_pages stays null and the areas
        // must refuse to open it as a tab.
        for (int id = 0; id < FrameCentral::kPageCount; ++id) {
            if (id == FrameCentral::kSysConfigPage) {
                continue;
            }
            // Ids 1, 2 and 10 upward get a VideoPage so tests can emit sig_full_screen from them;
            // the tests use 1, 2, 10, 11 and 12.
            const bool video = id == 1 || id == 2 || id >= 10;
            // Every page is a child of m_frame, which lets tests check that a released or closed
            // page is handed back to that widget.
            m_owned[id].reset(video ? new VideoPage(m_frame.get()) : new StubPage(m_frame.get()));
            m_owned[id]->SetPageId(id);
            m_pages[id] = m_owned[id].get();
        }
        // The main area lives inside the frame; the auxiliary area has no parent, so it is a
        // window of its own.
        m_main = std::make_unique<FrameCentral>(m_frame.get());
        (new QVBoxLayout(m_frame.get()))->addWidget(m_main.get());
        m_aux = std::make_unique<FrameCentral>();
        // The flag marks the main window; only that area is expected to open page 0 during
        // InitTabs.
        ASSERT_EQ(m_main->InitTabs(m_pages, true), FrameCentral::kOk);
        ASSERT_EQ(m_aux->InitTabs(m_pages, false), FrameCentral::kOk);
        // Sizes give both areas room for their tab strips; both windows are shown so the drag
        // tests can drop on a visible strip.
        m_frame->resize(1600, 600);
        m_aux->resize(1024, 700);
        m_frame->show();
        m_aux->show();
    }

    void TearDown() override
    {
        // The pages belong to the main window: the areas give them back before they go.
        for (FrameCentral* area : {m_aux.get(), m_main.get()}) {
            // Skips an area that SetUp never created.
            if (area != nullptr) {
                area->ReleasePages();
            }
        }
        // Areas go first, then the pages, and the frame last, because every page is still one of
        // the frame's children.
        m_aux.reset();
        m_main.reset();
        for (auto& page : m_owned) {
            page.reset();
        }
        m_frame.reset();
        GuiTest::TearDown();
    }

    // Page and Video index m_owned directly; Video's cast holds only for ids that SetUp gave a
    // VideoPage.
    StubPage* Page(int id) const { return m_owned[id].get(); }
    VideoPage* Video(int id) const { return static_cast<VideoPage*>(m_owned[id].get()); }
    // Returns the current widget of the stacked layout inside the area's tab widget, or null when
    // there is no layout or nothing is shown.
    static QWidget* Shown(const FrameCentral& area)
    {
        auto* stack = area.GetTabWidget()->findChild<QStackedLayout*>();
        return stack != nullptr ? stack->currentWidget() : nullptr;
    }
    // The area's tab strip, used as the drop target in the drag test.
    static TabCtrlWidget* Strip(const FrameCentral& area) { return area.findChild<TabCtrlWidget*>(); }

    std::unique_ptr<QWidget> m_frame;
    // Owns the pages; m_pages is the plain table passed to InitTabs, with a null entry at the
    // settings id.
    std::unique_ptr<StubPage> m_owned[FrameCentral::kPageCount];
    QWidget* m_pages[FrameCentral::kPageCount] = {};
    std::unique_ptr<FrameCentral> m_main;
    std::unique_ptr<FrameCentral> m_aux;
};

}  // namespace

TEST_F(FrameCentralTest, MainAreaStartsOnTheHomePageAndAnAuxiliaryAreaWithoutTabs)
{
    for (const FrameCentral* area : {m_main.get(), m_aux.get()}) {
        ASSERT_NE(area->GetTabWidget(), nullptr);
        // Both kinds of area share the tab widget name and have it fill the whole area.
        EXPECT_EQ(area->GetTabWidget()->objectName(), QStringLiteral("MainCustomTab"));
        EXPECT_EQ(area->GetTabWidget()->parentWidget(), area);
        EXPECT_EQ(area->GetTabWidget()->geometry(), area->rect());
    }
    EXPECT_TRUE(m_main->IsMainWindow());
    EXPECT_EQ(m_main->GetTabIds(), QList<int>{0});
    EXPECT_EQ(m_main->GetCurrentPageId(), 0);
    EXPECT_EQ(Shown(*m_main), Page(0));
    EXPECT_TRUE(Page(0)->IsOpened());
    // Page 0 was activated once, by the main area's InitTabs.
    EXPECT_EQ(Page(0)->activated, 1);

    EXPECT_FALSE(m_aux->IsMainWindow());
    EXPECT_TRUE(m_aux->GetTabIds().isEmpty());
    EXPECT_EQ(Shown(*m_aux), nullptr);

    // The table is taken once.
    EXPECT_EQ(m_main->InitTabs(m_pages, false), FrameCentral::kErrInitialised);
    EXPECT_TRUE(m_main->IsMainWindow());
    FrameCentral fresh;
    // A null table is refused with kErrNoPage and leaves the area without tabs.
    EXPECT_EQ(fresh.InitTabs(nullptr, true), FrameCentral::kErrNoPage);
    EXPECT_TRUE(fresh.GetTabIds().isEmpty());
}

TEST_F(FrameCentralTest, RequestsOutsideThePagesOrForTheSettingsDialogChangeNothing)
{
    // Starting state for every case: main holds 0 and 3 with 3 current, and the auxiliary area
    // holds 2.
    ASSERT_EQ(m_main->OpenPage(3, false, true), FrameCentral::kOk);
    ASSERT_EQ(m_aux->OpenPage(2, true, false), FrameCentral::kOk);
    QSignalSpy shown(m_main->GetTabWidget(), &CCustomTabWidget::show_page);

    // Slot calls return void, so their lambdas return 0 to match the expected result.
    const struct {
        const char* what;
        std::function<int()> call;
        int result;
        QList<int> announced;  // show_page of the main bar
    } cases[] = {
        {"show -1",
         [&] {
             m_main->showTab_slot(-1);
             return 0;
         },
         0,
         {}},
        {"show 13",
         [&] {
             m_main->showTab_slot(13);
             return 0;
         },
         0,
         {}},
        {"show 9",
         [&] {
             // Id 9 is still announced on show_page even though no tab changes.
             m_main->showTab_slot(9);
             return 0;
         },
         0,
         {9}},
        {"open 9", [&] { return m_main->OpenPage(9, false, true); }, FrameCentral::kErrNotATab, {}},
        {"open 13", [&] { return m_main->OpenPage(13, true, false); }, FrameCentral::kErrBadPageId, {}},
        {"open -1", [&] { return m_main->OpenPage(-1, false, true); }, FrameCentral::kErrBadPageId, {}},
        {"at end -1", [&] { return m_main->ShowTabAtEnd(-1); }, FrameCentral::kErrBadPageId, {}},
        {"at end 13", [&] { return m_main->ShowTabAtEnd(13); }, FrameCentral::kErrBadPageId, {}},
        // Held by no area yet, or by the auxiliary one: announced, not shown here.
        {"at end 5", [&] { return m_main->ShowTabAtEnd(5); }, FrameCentral::kErrNotShown, {5}},
        {"open 2", [&] { return m_main->OpenPage(2, false, true); }, FrameCentral::kErrOpenElsewhere, {}},
    };
    // The spy is cleared before each case so that only that call's announcements are compared, and
    // every case must leave both areas exactly as they started.
    for (const auto& c : cases) {
        shown.clear();
        EXPECT_EQ(c.call(), c.result) << c.what;
        QList<int> announced;
        for (const QList<QVariant>& args : shown) {
            // The first argument of each show_page emission is the page id.
            announced.append(args.at(0).toInt());
        }
        EXPECT_EQ(announced, c.announced) << c.what;
        EXPECT_EQ(m_main->GetTabIds(), (QList<int>{0, 3})) << c.what;
        EXPECT_EQ(m_main->GetCurrentPageId(), 3) << c.what;
        EXPECT_EQ(Shown(*m_main), Page(3)) << c.what;
        EXPECT_EQ(m_aux->GetTabIds(), QList<int>{2}) << c.what;
        EXPECT_FALSE(Page(5)->IsOpened()) << c.what;
    }
    // No case reactivated pages 2 or 3.
    EXPECT_EQ(Page(2)->activated, 1);
    EXPECT_EQ(Page(3)->activated, 1);
}

TEST_F(FrameCentralTest, PagesOpenAtTheFrontOrAtTheEndAndCloseBackToTheMainWindow)
{
    // On the main area 3 and then 4 give 0, 4, 3: each new page lands right after the home tab.
    // The auxiliary area appends, giving 2, 10.
    for (int id : {3, 4}) {
        ASSERT_EQ(m_main->OpenPage(id, false, true), FrameCentral::kOk) << id;
    }
    for (int id : {2, 10}) {
        ASSERT_EQ(m_aux->OpenPage(id, true, false), FrameCentral::kOk) << id;
    }
    EXPECT_EQ(m_main->GetTabIds(), (QList<int>{0, 4, 3}));
    EXPECT_EQ(m_aux->GetTabIds(), (QList<int>{2, 10}));
    EXPECT_EQ(m_aux->GetCurrentPageId(), 10);

    // Switching among held pages keeps the tabs where they are.
    EXPECT_EQ(m_main->ShowTabAtEnd(3), FrameCentral::kOk);
    EXPECT_TRUE(m_aux->ShowPage(2, false, true));
    // ShowPage returns false for a page that another area holds.
    EXPECT_FALSE(m_aux->ShowPage(3, false, true));
    EXPECT_EQ(m_main->GetCurrentPageId(), 3);
    EXPECT_EQ(m_aux->GetCurrentPageId(), 2);
    EXPECT_EQ(Shown(*m_aux), Page(2));

    QSignalSpy shown(m_main->GetTabWidget(), &CCustomTabWidget::show_page);
    // Closing the current tab 3 falls back to the home page 0, announces 0 once, closes page 3 and
    // gives it back to the frame.
    m_main->CloseTabById(3);
    EXPECT_EQ(m_main->GetTabIds(), (QList<int>{0, 4}));
    EXPECT_EQ(m_main->GetCurrentPageId(), 0);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(Page(3)->IsOpened());
    EXPECT_EQ(Page(3)->closed, 1);
    EXPECT_EQ(Page(3)->parentWidget(), m_frame.get());

    // An auxiliary window about to close hands every page back, closed.
    EXPECT_EQ(m_aux->ReleasePages(), FrameCentral::kOk);
    for (int id : {2, 10}) {
        EXPECT_FALSE(Page(id)->IsOpened()) << id;
        EXPECT_EQ(Page(id)->closed, 1) << id;
        EXPECT_EQ(Page(id)->parentWidget(), m_frame.get()) << id;
    }
    // No area holds page 2 after the release, so the main area may open it.
    ASSERT_EQ(m_main->OpenPage(2, false, true), FrameCentral::kOk);
    EXPECT_EQ(m_main->GetCurrentPageId(), 2);
}

TEST_F(FrameCentralTest, FullScreenHidesOnlyTheWindowHoldingThePage)
{
    // Main holds 0 and 1; the auxiliary area holds 2 and 12.
    ASSERT_EQ(m_main->OpenPage(1, false, true), FrameCentral::kOk);
    ASSERT_EQ(m_aux->OpenPage(2, true, false), FrameCentral::kOk);
    ASSERT_EQ(m_aux->OpenPage(12, true, false), FrameCentral::kOk);
    QSignalSpy mainFull(m_main.get(), &FrameCentral::sig_full_screen);
    QSignalSpy auxFull(m_aux.get(), &FrameCentral::sig_full_screen);

    const struct {
        int page;
        bool full;
        QList<bool> main;
        QList<bool> aux;
    } cases[] = {
        {2, true, {}, {true}}, {2, false, {}, {false}}, {12, true, {}, {true}},
        {1, true, {true}, {}}, {1, false, {false}, {}}, {10, true, {}, {}},  // open nowhere
    };
    // Each case emits from the page and collects the flag argument from each area's spy; page 10
    // is held by no area, so neither spy hears anything.
    for (const auto& c : cases) {
        mainFull.clear();
        auxFull.clear();
        Q_EMIT Video(c.page)->sig_full_screen(c.page, c.full);
        QList<bool> gotMain;
        QList<bool> gotAux;
        for (const QList<QVariant>& args : mainFull) {
            gotMain.append(args.at(0).toBool());
        }
        for (const QList<QVariant>& args : auxFull) {
            gotAux.append(args.at(0).toBool());
        }
        EXPECT_EQ(gotMain, c.main) << c.page << c.full;
        EXPECT_EQ(gotAux, c.aux) << c.page << c.full;
    }

    // A page that moves follows: the area holding it now is the one that hears it.
    m_aux->CloseTabById(12);
    // The page leaves the auxiliary area and is opened on the main one before emitting again.
    ASSERT_EQ(m_main->OpenPage(12, false, true), FrameCentral::kOk);
    mainFull.clear();
    auxFull.clear();
    Q_EMIT Video(12)->sig_full_screen(12, true);
    EXPECT_EQ(mainFull.count(), 1);
    EXPECT_EQ(auxFull.count(), 0);
}

TEST_F(FrameCentralTest, DragOutAndShutDownOfTheBarReachTheWindow)
{
    // The auxiliary area holds 10 and 11, so one tab is left after the first drag.
    ASSERT_EQ(m_aux->OpenPage(10, true, false), FrameCentral::kOk);
    ASSERT_EQ(m_aux->OpenPage(11, true, false), FrameCentral::kOk);
    QSignalSpy out(m_aux.get(), &FrameCentral::dragTab_out);
    QSignalSpy shutDown(m_aux.get(), &FrameCentral::shut_down_aux);
    QSignalSpy mainOut(m_main.get(), &FrameCentral::dragTab_out);
    QSignalSpy mainShutDown(m_main.get(), &FrameCentral::shut_down_aux);

    // Dropped nowhere: the window is asked to place the page; another tab is left.
    InterceptDrags([](QDrag*) { return Qt::IgnoreAction; });
    // With the drop ignored, the area emits dragTab_out with the page id and closes that page.
    m_aux->GetTabWidget()->OnDragStart(11);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.at(0).at(0).toInt(), 11);
    EXPECT_EQ(shutDown.count(), 0);
    EXPECT_FALSE(Page(11)->IsOpened());

    // The last tab dropped on the main window's strip: the page moves and the emptied area shuts down.
    InterceptDrags([&](QDrag* drag) { return DropOn(Strip(*m_main), drag, {5, 5}); });
    // A drop at (5, 5) on the main strip adds no dragTab_out; shut_down_aux is emitted once, and
    // page 10 goes after the home tab and becomes current.
    m_aux->GetTabWidget()->OnDragStart(10);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(shutDown.count(), 1);
    EXPECT_EQ(m_main->GetTabIds(), (QList<int>{0, 10}));
    EXPECT_EQ(m_main->GetCurrentPageId(), 10);
    EXPECT_TRUE(m_aux->GetTabIds().isEmpty());
    // The main area relays neither signal for a drag that started in the other area.
    EXPECT_EQ(mainOut.count(), 0);
    EXPECT_EQ(mainShutDown.count(), 0);
}

#include "test_frame_central.moc"
