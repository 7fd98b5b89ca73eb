// The auxiliary screen window and its title bar: the title bar's button zone, maximised to the
// available area, pages handed back on closing, and the window asking to go once it is empty.
#include "gui/app/auxiliary_monitor_form.h"
#include "gui/app/auxiliary_title_form.h"
#include "gui/app/custom_tab_widget.h"
#include "gui/app/frame_central.h"
#include "gui/app/tab_ctrl_widget.h"
#include "gui/common/page_form.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page that counts its OnPageClosed calls and declares sig_full_screen, so tests can fire that
// signal by hand and watch the window holding the page hide and reappear.
class AuxPage : public PageForm
{
    Q_OBJECT

public:
    using PageForm::PageForm;

    void ResetForUser() override {}
    // Each call bumps the counter; the closing test compares it with its value before the close,
    // so a window close must reach the page exactly once.
    void OnPageClosed() override { ++closed; }

    int closed = 0;

Q_SIGNALS:
    void sig_full_screen(int id, bool full);
};

// Builds a shown top-level "Frame" holding one AuxPage per id, and a FrameCentral set up as the
// main window over the same page table. Every auxiliary window made here shares that table, so a
// page can be open in only one place at a time.
class AuxiliaryMonitorFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The tab bars hand pages back to the top-level window named "Frame".
        m_frame = std::make_unique<QWidget>();
        m_frame->setObjectName(QStringLiteral("Frame"));
        // The kSysConfigPage slot is skipped and stays null in m_pages, so the table that the main
        // and auxiliary windows receive has a hole at that id.
        for (int id = 0; id < AuxiliaryMonitorForm::kPageCount; ++id) {
            if (id == FrameCentral::kSysConfigPage) {
                continue;
            }
            m_owned[id] = std::make_unique<AuxPage>(m_frame.get());
            m_owned[id]->SetPageId(id);
            m_pages[id] = m_owned[id].get();
        }
        m_main = new FrameCentral(m_frame.get());
        (new QVBoxLayout(m_frame.get()))->addWidget(m_main);
        // The true argument marks this central area as the main one; an auxiliary window's central
        // area reports IsMainWindow false.
        ASSERT_EQ(m_main->InitTabs(m_pages, true), FrameCentral::kOk);
        m_frame->resize(1600, 600);
        m_frame->show();
    }

    void TearDown() override
    {
        // Guards of windows that asked to go and were taken by deleteLater are already null, and
        // deleting null does nothing, so only the survivors are destroyed here.
        for (const QPointer<AuxiliaryMonitorForm>& window : m_windows) {
            delete window.data();
        }
        m_windows.clear();
        // Pages are reset before the frame: a page deleted first leaves its parent's child list,
        // whereas deleting the frame first would destroy the pages under their unique_ptrs, which
        // would then delete them a second time.
        for (auto& page : m_owned) {
            page.reset();
        }
        m_frame.reset();
        GuiTest::TearDown();
    }

    // A window as the main frame makes one: its own page table, no parent, shown, and destroyed
    // later once it asks for it.
    AuxiliaryMonitorForm* NewWindow()
    {
        auto* window = new AuxiliaryMonitorForm(m_pages);
        m_windows.emplace_back(window);
        // The delete is deferred, so the window still exists right after emitting the signal; Gone
        // flushes the queued delete when a test wants it done.
        QObject::connect(window, &AuxiliaryMonitorForm::delete_aux_screen, window, &QObject::deleteLater);
        window->show();
        return window;
    }

    static bool Gone(const QPointer<AuxiliaryMonitorForm>& window)
    {
        // Posted deferred deletes run here for every object; the QPointer turns null only if the
        // window was among them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    // The geometry a maximised window must take: the available area of the window's screen, grown
    // to the window's minimum size. With an available area of 1920x1040 at (0,0) and a 1024x768
    // minimum it is (0,0,1920,1040); an 800x600 area would still give 1024x768 at that area's
    // top-left.
    static QRect Maximised(const QWidget& window)
    {
        const QRect available = QApplication::desktop()->availableGeometry(&window);
        return {available.topLeft(), available.size().expandedTo(window.minimumSize())};
    }

    static void Mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        // A move carries no button of its own, only the held mask; presses, releases and
        // double-clicks report the left button, with the held mask passed as given, so a release
        // is sent with nothing held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    AuxPage* Page(int id) const { return m_owned[id].get(); }

    std::unique_ptr<QWidget> m_frame;
    std::unique_ptr<AuxPage> m_owned[AuxiliaryMonitorForm::kPageCount];
    QWidget* m_pages[AuxiliaryMonitorForm::kPageCount] = {};
    FrameCentral* m_main = nullptr;
    // Windows the test still holds; deleteLater takes the ones that asked to go.
    std::vector<QPointer<AuxiliaryMonitorForm>> m_windows;
};

}  // namespace

TEST_F(AuxiliaryMonitorFormTest, WindowStartsEmptyUnderItsOwnTitleBar)
{
    // The title bar's application name is built from this product setting plus a fixed suffix, as
    // the check below expects.
    SetProduct({{"manager", "Yard Station"}});
    AuxiliaryMonitorForm* window = NewWindow();

    EXPECT_EQ(window->objectName(), QStringLiteral("AuxiliaryMonitorForm"));
    EXPECT_EQ(window->windowFlags(), Qt::Tool | Qt::CustomizeWindowHint);
    EXPECT_EQ(window->minimumSize(), QSize(1024, 768));
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_TRUE(window->IsCoverAll());
    EXPECT_TRUE(window->GetTabIds().isEmpty());
    EXPECT_FALSE(window->GetCentral()->IsMainWindow());
    EXPECT_FALSE(window->IsMaximized());

    AuxiliaryTitleForm* title = window->GetTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->height(), 36);
    EXPECT_LT(title->geometry().bottom(), window->GetCentral()->geometry().top());
    EXPECT_EQ(title->GetAppName(), QStringLiteral("Yard Station Video Management Software"));
    EXPECT_EQ(title->GetCloseButton()->objectName(), QStringLiteral("FrameClose"));
    EXPECT_NE(title->findChild<QFrame*>(QStringLiteral("FrameTitle")), nullptr);
    // While the window is not maximised, the max button shows the max image; the maximise test
    // checks that it swaps to the restore image and back.
    EXPECT_TRUE(title->GetMaxButton()->styleSheet().contains(QStringLiteral(":/png/frame_max_inactive.png")));
}

TEST_F(AuxiliaryMonitorFormTest, PagesOpenAtTheEndAndAreShownWhereTheyAreHeld)
{
    AuxiliaryMonitorForm* window = NewWindow();
    // Each OpenPage appends: opening 2 then 10 gives {2, 10}, and the page opened last becomes
    // current.
    ASSERT_EQ(window->OpenPage(2), FrameCentral::kOk);
    ASSERT_EQ(window->OpenPage(10), FrameCentral::kOk);
    EXPECT_EQ(window->GetTabIds(), (QList<int>{2, 10}));
    EXPECT_EQ(window->GetCurrentPageId(), 10);
    EXPECT_TRUE(Page(2)->IsOpened());

    EXPECT_TRUE(window->ShowPage(2, false, true));
    EXPECT_EQ(window->GetCurrentPageId(), 2);
    // ShowPage only selects a page the window already holds; 3 was never opened here, so it
    // returns false.
    EXPECT_FALSE(window->ShowPage(3, false, true));
    // The two refusals come back as different codes: 9 as not a tab and 13 as a bad page id.
    EXPECT_EQ(window->OpenPage(9), FrameCentral::kErrNotATab);
    EXPECT_EQ(window->OpenPage(13), FrameCentral::kErrBadPageId);
    // One window at a time holds a page.
    EXPECT_EQ(m_main->OpenPage(10, false, true), FrameCentral::kErrOpenElsewhere);
    EXPECT_EQ(window->GetTabIds(), (QList<int>{2, 10}));
}

TEST_F(AuxiliaryMonitorFormTest, TitleBarDragsAndMaximisesOnlyOutsideItsButtonZone)
{
    QWidget window;
    auto* title = new AuxiliaryTitleForm(&window);
    window.resize(912, 200);
    title->setGeometry(0, 0, 912, 36);
    window.show();
    // Read back after show, so the zone edges follow the bar's real width. With the bar 912 wide,
    // x = 912 - kButtonArea - 1 is the last pixel that drags and x = 912 - kButtonArea is the
    // first pixel of the button zone.
    const int w = title->width();
    QSignalSpy maxAsked(title, &AuxiliaryTitleForm::showMax);

    const struct {
        int x;
        bool maximised;  // the bar's drag block
        bool asksMax;    // a double-click asks to maximise
        bool drags;
    } cases[] = {
        {0, false, true, true},
        {w - AuxiliaryTitleForm::kButtonArea - 1, false, true, true},
        {w - AuxiliaryTitleForm::kButtonArea, false, false, false},
        {w - 1, false, false, false},
        {10, true, true, false},
    };
    for (const auto& c : cases) {
        // The maximised flag only blocks dragging: the last case, at x 10, still asks for max on a
        // double-click but leaves the host where it was.
        title->SetMaximized(c.maximised);
        // Every case starts from (100, 100), so a drag is judged by the exact (30, 20) pointer
        // offset.
        window.move(100, 100);
        const QPoint start = window.pos();
        maxAsked.clear();

        const QPoint at(c.x, 10);
        Mouse(title, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(title, QEvent::MouseMove, at + QPoint(30, 20), Qt::LeftButton);
        Mouse(title, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::NoButton);
        // A drag moves the host by the pointer's own offset, from (100, 100) to (130, 120);
        // outside the drag zone the host stays put.
        const QPoint dragged = c.drags ? start + QPoint(30, 20) : start;
        EXPECT_EQ(window.pos(), dragged) << c.x << c.maximised;

        // After the release, or without the left button, a move drags nothing.
        Mouse(title, QEvent::MouseMove, at + QPoint(60, 40), Qt::LeftButton);
        EXPECT_EQ(window.pos(), dragged) << c.x << c.maximised;
        Mouse(title, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(title, QEvent::MouseMove, at + QPoint(60, 40), Qt::RightButton);
        Mouse(title, QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(window.pos(), dragged) << c.x << c.maximised;

        // Exactly one showMax is expected in the drag zone and none in the button zone.
        Mouse(title, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(title, QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(maxAsked.count(), c.asksMax ? 1 : 0) << c.x << c.maximised;
    }

    // The buttons speak straight through the bar's signals.
    QSignalSpy closeAsked(title, &AuxiliaryTitleForm::closeWnd);
    maxAsked.clear();
    title->GetMaxButton()->click();
    EXPECT_EQ(maxAsked.count(), 1);
    EXPECT_EQ(closeAsked.count(), 0);
    title->GetCloseButton()->click();
    EXPECT_EQ(closeAsked.count(), 1);
    EXPECT_EQ(maxAsked.count(), 1);
}

TEST_F(AuxiliaryMonitorFormTest, MaximisedWindowKeepsTheAvailableAreaUntilRestored)
{
    AuxiliaryMonitorForm* window = NewWindow();
    window->setGeometry(40, 30, 1100, 800);
    QPushButton* maxButton = window->GetTitle()->GetMaxButton();

    // The click goes through the title bar's showMax, which puts both the window and the bar into
    // the maximised state.
    maxButton->click();
    ASSERT_TRUE(window->IsMaximized());
    EXPECT_TRUE(window->GetTitle()->IsMaximized());
    EXPECT_EQ(window->geometry(), Maximised(*window));
    EXPECT_TRUE(maxButton->styleSheet().contains(QStringLiteral(":/png/frame_restore_inactive.png")));

    // Any resize snaps back; the title bar cannot drag it away.
    window->setGeometry(200, 150, 1300, 900);
    // Any other geometry set while maximised is replaced by the available area again.
    EXPECT_EQ(window->geometry(), Maximised(*window));
    const QPoint at(10, 10);
    Mouse(window->GetTitle(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(window->GetTitle(), QEvent::MouseMove, at + QPoint(50, 50), Qt::LeftButton);
    Mouse(window->GetTitle(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(window->geometry(), Maximised(*window));

    // A double-click on the bar restores it; resizing is free again.
    Mouse(window->GetTitle(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_FALSE(window->IsMaximized());
    EXPECT_FALSE(window->GetTitle()->IsMaximized());
    EXPECT_TRUE(maxButton->styleSheet().contains(QStringLiteral(":/png/frame_max_inactive.png")));
    window->setGeometry(200, 150, 1300, 900);
    EXPECT_EQ(window->geometry(), QRect(200, 150, 1300, 900));
}

TEST_F(AuxiliaryMonitorFormTest, ClosingHandsThePagesBackClosedThenAsksToGo)
{
    struct Case {
        const char* what;
        void (*close)(AuxiliaryMonitorForm* window);
    };
    const Case cases[] = {
        {"close button", [](AuxiliaryMonitorForm* w) { w->GetTitle()->GetCloseButton()->click(); }},
        // The window system's request is refused: the window goes its own way.
        {"close request", [](AuxiliaryMonitorForm* w) { EXPECT_FALSE(w->close()); }},
    };
    for (const Case& c : cases) {
        QPointer<AuxiliaryMonitorForm> window = NewWindow();
        ASSERT_EQ(window->OpenPage(2), FrameCentral::kOk) << c.what;
        ASSERT_EQ(window->OpenPage(12), FrameCentral::kOk) << c.what;
        const int closedBefore = Page(2)->closed;
        // The native window id is taken before closing; the close signal must carry this same
        // value as its first argument.
        const VY_POINTER id = reinterpret_cast<VY_POINTER>(window->winId());
        QSignalSpy asked(window.data(), &AuxiliaryMonitorForm::delete_aux_screen);

        c.close(window.data());
        ASSERT_EQ(asked.count(), 1) << c.what;
        EXPECT_EQ(asked.at(0).at(0).value<VY_POINTER>(), id) << c.what;
        for (int page : {2, 12}) {
            EXPECT_FALSE(Page(page)->IsOpened()) << c.what << page;
            EXPECT_EQ(Page(page)->parentWidget(), m_frame.get()) << c.what << page;
        }
        EXPECT_EQ(Page(2)->closed, closedBefore + 1) << c.what;
        // The window is still there after its signal; the owner's deferred delete takes it.
        ASSERT_FALSE(window.isNull()) << c.what;
        EXPECT_TRUE(Gone(window)) << c.what;

        // Requested again, the pages open in the main window.
        ASSERT_EQ(m_main->OpenPage(2, false, true), FrameCentral::kOk) << c.what;
        ASSERT_EQ(m_main->OpenPage(12, false, true), FrameCentral::kOk) << c.what;
        m_main->CloseTabById(2);
        m_main->CloseTabById(12);
    }
}

TEST_F(AuxiliaryMonitorFormTest, WindowEmptiedByADragAsksToGoOnce)
{
    const struct {
        const char* what;
        bool dropOnMain;
        QList<int> mainTabs;
        int draggedOut;
    } cases[] = {
        {"dropped on the main strip", true, {0, 11}, 0},
        {"dropped nowhere", false, {0}, 1},
    };
    for (const auto& c : cases) {
        QPointer<AuxiliaryMonitorForm> window = NewWindow();
        ASSERT_EQ(window->OpenPage(11), FrameCentral::kOk) << c.what;
        QSignalSpy asked(window.data(), &AuxiliaryMonitorForm::delete_aux_screen);
        QSignalSpy out(window.data(), &AuxiliaryMonitorForm::dragTab_out);

        auto* strip = m_main->findChild<TabCtrlWidget*>();
        const bool onMain = c.dropOnMain;
        // The intercepted drag either drops on the main window's strip at (5, 5) or ends with no
        // action, as a drop outside any window would.
        InterceptDrags([strip, onMain](QDrag* drag) {
            return onMain ? DropOn(strip, drag, {5, 5}) : Qt::IgnoreAction;
        });
        // Starts the page drag straight from the auxiliary bar; the intercept set up above runs
        // inside this call.
        window->GetCentral()->GetTabWidget()->OnDragStart(11);

        // Only a drop nowhere emits dragTab_out, carrying page id 11; a drop on the main strip
        // moves page 11 there, right after the home tab.
        ASSERT_EQ(out.count(), c.draggedOut) << c.what;
        if (c.draggedOut != 0) {
            EXPECT_EQ(out.at(0).at(0).toInt(), 11) << c.what;
        }
        EXPECT_EQ(m_main->GetTabIds(), c.mainTabs) << c.what;
        // The shut-down is queued: the drag has ended before the window asks to go.
        EXPECT_EQ(asked.count(), 0) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.count(), 1) << c.what;
        EXPECT_TRUE(Gone(window)) << c.what;
        // Takes page 11 out of the main window so the next case can open it in a new window.
        m_main->CloseTabById(11);
    }
}

TEST_F(AuxiliaryMonitorFormTest, FullScreenOfAHeldPageHidesTheWindow)
{
    AuxiliaryMonitorForm* window = NewWindow();
    ASSERT_EQ(window->OpenPage(2), FrameCentral::kOk);
    // Page 2 is held by this window, so its full-screen signal hides the whole window.
    Q_EMIT Page(2)->sig_full_screen(2, true);
    EXPECT_FALSE(window->isVisible());
    // A signal from a page this window does not hold leaves the window hidden, even though the
    // signal says false.
    Q_EMIT Page(10)->sig_full_screen(10, false);  // held nowhere
    EXPECT_FALSE(window->isVisible());
    Q_EMIT Page(2)->sig_full_screen(2, false);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AuxiliaryMonitorFormTest, WindowDestroyedWithPagesLeavesThemToTheMainWindow)
{
    auto* window = new AuxiliaryMonitorForm(m_pages);
    ASSERT_EQ(window->OpenPage(5), FrameCentral::kOk);
    // Deleting the window directly, without a close, must still hand page 5 back to the frame
    // unopened, so the main window can take it.
    delete window;
    EXPECT_FALSE(Page(5)->IsOpened());
    EXPECT_EQ(Page(5)->parentWidget(), m_frame.get());
    EXPECT_EQ(m_main->OpenPage(5, false, true), FrameCentral::kOk);
}

#include "test_auxiliary_monitor_form.moc"
