// Wall windows, screens and panes on the real service, whose TV wall operations all answer 4 (not
// supported): unbound screens, selection, keys, splice refusals and layouts, drops and the status bar.

#include "decoder_test_env.h"

#include "gui/common/pop_info.h"
#include "gui/tvwall/my_sub_window.h"
#include "gui/tvwall/wall_form.h"
#include "gui/tvwall/wall_edge_areas.h"
#include "gui/tvwall/wall_grid.h"
#include "gui/tvwall/wall_pane.h"
#include "gui/tvwall/wall_pane_layout.h"
#include "gui/tvwall/wall_pane_status.h"
#include "gui/tvwall/wall_screen.h"
#include "gui/tvwall/wall_wnd.h"
#include "records/api_data_misc.h"
#include "support/vym_gui_env.h"
#include "support/vym_test_env.h"
#include "ui_wall_pane_status.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects the text of every pop message in order, so a test can compare the whole message
// sequence against one QStringList in a single check.
QStringList Texts(const QList<PopMsg>& messages)
{
    QStringList texts;
    for (const PopMsg& message : messages) {
        texts.append(message.text);
    }
    return texts;
}

// Builds the mime data a tree drag carries, with type, lNodeType, id and nCount as dynamic
// properties and nCount always 0. The object has no parent, so the caller owns it: the tests
// either wrap it in a unique_ptr or hand it to a QDrag through setMimeData.
QMimeData* TreeNode(int type, int kind, const QVariant& id)
{
    auto* data = new QMimeData;
    data->setProperty("type", type);
    data->setProperty("lNodeType", kind);
    data->setProperty("id", id);
    data->setProperty("nCount", 0);
    return data;
}

// Wall record with id 3 and the geometry QRect(10, 20, 400, 300); the sub-window built from it is
// later expected to take exactly this rectangle.
CTvwallBean Wall(int rows, int columns, const std::string& name = "North")
{
    return WallRecord(3, name, rows, columns, QRect(10, 20, 400, 300));
}

// The windows come from the page's AddWallWnd, as the page makes them.
class WallWindowTest : public GuiTest
{
protected:
    // The pop info is registered on m_oMain before the page exists, so messages the page raises
    // while it is built and shown already have somewhere to go.
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterPopInfo(&m_oMain);
        m_pPage = new WallForm;
        m_pPage->resize(1000, 800);
        m_pPage->show();
        m_pArea = m_pPage->findChild<QMdiArea*>();
        // The page's own "not supported" from reading the walls.
        while (!PopMessages().isEmpty()) {
            PopInfo::GetInstance()->OnTimeout();
        }
    }

    void TearDown() override
    {
        // The page goes before the GUI environment is torn down, taking its sub-windows, walls and
        // panes with it.
        delete m_pPage;
        GuiTest::TearDown();
    }

    // The sub-window is taken as the last one in creation order, i.e. the one AddWallWnd just
    // made; the check confirms it holds the returned WallWnd. The mode is set before Settle so the
    // panes are rebuilt in the chosen mode.
    MySubWindow* AddWall(const CTvwallBean& wall, bool config)
    {
        WallWnd* made = m_pPage->AddWallWnd(wall);
        auto* sub = qobject_cast<MySubWindow*>(m_pArea->subWindowList(QMdiArea::CreationOrder).last());
        EXPECT_EQ(sub->GetWallWnd(), made);
        sub->SetConfigState(config);
        Settle();
        return sub;
    }

    // The screens rebuild their panes from the event loop.
    static void Settle()
    {
        // Several passes are used because events posted while one pass is handled are only
        // delivered in a later pass.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Returns null rather than failing when a screen has no panes, so callers can assert on it.
    static WallPane* FirstPane(WallScreen* screen)
    {
        const QList<WallPane*> panes = screen->GetPanes();
        return panes.isEmpty() ? nullptr : panes.first();
    }

    QWidget m_oMain;
    WallForm* m_pPage = nullptr;
    QMdiArea* m_pArea = nullptr;
};

}  // namespace

TEST_F(WallWindowTest, UnboundScreensShowOnePaneAndTheirState)
{
    MySubWindow* sub = AddWall(Wall(2, 2), false);
    WallWnd* wall = sub->GetWallWnd();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("North"));
    EXPECT_EQ(sub->GetTitleLabel()->text(), QStringLiteral("North"));
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 400, 300));
    EXPECT_TRUE(wall->GetWall().m_nRows == 2 && wall->GetWall().m_nColumns == 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            WallScreen* screen = wall->GetScreen(r, c);
            ASSERT_NE(screen, nullptr);
            // Screen ids run row by row: id = row * columns + column, so in this 2x2 wall cell (1,
            // 0) has id 2 and cell (1, 1) has id 3.
            EXPECT_EQ(screen->GetScreenId(), r * 2 + c);
            EXPECT_FALSE(screen->IsBound());
            ASSERT_EQ(screen->GetPanes().size(), 1);
            WallPane* pane = FirstPane(screen);
            EXPECT_EQ(pane->GetLabelText(), QStringLiteral("No bound channel"));
            EXPECT_EQ(pane->GetCamera(), WallPane::kNoCamera);
            EXPECT_FALSE(pane->acceptDrops()) << "an unbound pane outside configuration takes no drops";
            Ui::WallPaneStatus* bar = pane->GetStatusBar()->m_ui;
            EXPECT_TRUE(bar->btnClose->isHidden());
            EXPECT_TRUE(bar->btnStatus->isHidden());
            EXPECT_TRUE(bar->btnAlarm->isHidden());
            EXPECT_TRUE(bar->labelAlarming->isHidden());
            // Even with its buttons hidden, the status bar stays a thin strip of at most 24
            // pixels.
            EXPECT_LE(pane->GetStatusBar()->height(), 24);
        }
    }
    // Row 2 lies outside a wall of two rows, so there is no screen there.
    EXPECT_EQ(wall->GetScreen(2, 0), nullptr);
    EXPECT_TRUE(PopMessages().isEmpty()) << "building a wall asks the service without messages";

    // In configuration mode the one pane names its screen.
    sub->SetConfigState(true);
    Settle();
    // The label text is row-column, so cell (1, 0) reads "1-0".
    EXPECT_EQ(FirstPane(wall->GetScreen(1, 0))->GetLabelText(), QStringLiteral("1-0"));
    EXPECT_TRUE(FirstPane(wall->GetScreen(1, 0))->GetStatusBar()->m_ui->btnClose->isHidden());
    EXPECT_FALSE(sub->GetCloseButton()->isHidden());
}

TEST_F(WallWindowTest, AWallOfTwelveRowsBuildsTenWithItsOwnScreenIds)
{
    // Only rows 0 to 9 are built, yet ids still use the wall's three columns: cell (9, 2) has id 9
    // * 3 + 2 = 29.
    WallWnd* wall = AddWall(Wall(12, 3), false)->GetWallWnd();
    EXPECT_NE(wall->GetScreen(9, 2), nullptr);
    EXPECT_EQ(wall->GetScreen(10, 0), nullptr);
    EXPECT_EQ(wall->GetScreen(9, 2)->GetScreenId(), 9 * 3 + 2);
}

TEST_F(WallWindowTest, ClicksSelectScreensAndActivationLossClearsThem)
{
    MySubWindow* sub = AddWall(Wall(2, 2), false);
    MySubWindow* other = AddWall(Wall(1, 1, "South"), false);
    m_pArea->setActiveSubWindow(sub);
    WallWnd* wall = sub->GetWallWnd();
    // Counts select_changed over the five clicks below: the click on a, the Control-click on b,
    // the Control-Shift click on b and both Control-clicks on a each emit once.
    QSignalSpy changed(wall, &WallWnd::select_changed);
    WallPane* a = FirstPane(wall->GetScreen(0, 0));
    WallPane* b = FirstPane(wall->GetScreen(1, 1));

    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(wall->GetSelectedScreens(), QList<WallScreen*>{wall->GetScreen(0, 0)});
    EXPECT_TRUE(a->IsSelected());
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(wall->GetSelectedScreens(), (QList<WallScreen*>{wall->GetScreen(0, 0), wall->GetScreen(1, 1)}));
    EXPECT_EQ(wall->GetSelectedPane(false), nullptr) << "two screens name no pane";
    // Control with another modifier or the right button is a plain click.
    QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    // The Control-Shift click acts like a plain click, leaving b's screen as the only selection.
    EXPECT_EQ(wall->GetSelectedScreens(), QList<WallScreen*>{wall->GetScreen(1, 1)});
    EXPECT_FALSE(a->IsSelected());
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(wall->GetSelectedScreens(), QList<WallScreen*>{wall->GetScreen(1, 1)});
    EXPECT_FALSE(a->IsSelected()) << "a second Control-click takes the screen out and clears its pane";
    // With exactly one screen selected, its pane is the selected pane.
    EXPECT_EQ(wall->GetSelectedPane(false), b);
    EXPECT_EQ(changed.count(), 5);

    // Activating the other sub-window clears this wall's selection; Settle lets the activation
    // events arrive first.
    m_pArea->setActiveSubWindow(other);
    Settle();
    EXPECT_TRUE(wall->GetSelectedScreens().isEmpty());
    EXPECT_FALSE(b->IsSelected());
    // Asking with false stays silent; asking with true posts the message checked on the next line.
    // Reading PopMessages leaves the list as it was.
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_EQ(wall->GetSelectedPane(true), nullptr);
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("Please select a window.")});
}

TEST_F(WallWindowTest, EscapeLeavesTheWallOpen)
{
    MySubWindow* sub = AddWall(Wall(1, 2), false);
    WallWnd* wall = sub->GetWallWnd();
    wall->setFocus();
    // WallWnd is a QDialog, so Escape would normally reject and hide it; the spy shows it does
    // neither.
    QSignalSpy rejected(wall, &QDialog::rejected);
    QTest::keyClick(wall, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(wall->isVisible());
}

TEST_F(WallWindowTest, SplicesOfUnboundScreensAreRefusedAndBlocksLayOut)
{
    WallWnd* wall = AddWall(Wall(3, 3), true)->GetWallWnd();
    // With one unbound screen selected, Splice fails with the "not spliced" message. After a
    // second screen joins the selection, it fails with the "same DC" message, in that order.
    QTest::mouseClick(FirstPane(wall->GetScreen(0, 0)), Qt::LeftButton);
    EXPECT_FALSE(wall->Splice(false));
    QTest::mouseClick(FirstPane(wall->GetScreen(0, 1)), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(wall->Splice(false));
    EXPECT_EQ(Texts(PopMessages()),
              (QStringList{QStringLiteral("Please select a screen which is not spliced."),
                           QStringLiteral("Please select screens bound to channels of same DC.")}));

    // The block's layout without the service: the anchor spans it, the others hide and name it.
    wall->ApplySplice(1, 1, 2, 2);
    // The block starts at cell (1, 1) and covers two rows and two columns of the 3x3 wall, so it
    // takes in cells (1, 2), (2, 1) and (2, 2).
    WallScreen* anchor = wall->GetScreen(1, 1);
    EXPECT_EQ(anchor->GetColumnSpan(), 2);
    EXPECT_EQ(anchor->GetRowSpan(), 2);
    for (WallScreen* merged : {wall->GetScreen(1, 2), wall->GetScreen(2, 1), wall->GetScreen(2, 2)}) {
        EXPECT_TRUE(merged->isHidden());
        EXPECT_TRUE(merged->IsMerged());
        EXPECT_TRUE(merged->IsSpliced());
    }
    EXPECT_EQ(anchor->GetName(), QStringLiteral("1-1")) << "an unbound screen names its own cell only";
    // The covered screens are listed row by row: (1, 2), then (2, 1), then (2, 2).
    EXPECT_EQ(anchor->GetSplicedScreens(),
              (QList<WallScreen*>{wall->GetScreen(1, 2), wall->GetScreen(2, 1), wall->GetScreen(2, 2)}));
    // Both flags start opposite to the expected results, so the checks prove GetEditState writes
    // each of them.
    bool spliced = false;
    bool alarm = true;
    QTest::mouseClick(FirstPane(anchor), Qt::LeftButton);
    wall->GetEditState(&spliced, &alarm);
    EXPECT_TRUE(spliced);
    EXPECT_FALSE(alarm);
    // A restore asks the service first, which refuses; the layout stays.
    EXPECT_FALSE(wall->RestoreSplice(nullptr));
    EXPECT_TRUE(wall->GetScreen(2, 2)->isHidden());
    // UndoSplice puts the layout back locally without asking the service, unlike RestoreSplice
    // above.
    wall->UndoSplice(anchor);
    for (WallScreen* back : {wall->GetScreen(1, 2), wall->GetScreen(2, 1), wall->GetScreen(2, 2)}) {
        EXPECT_FALSE(back->isHidden());
        EXPECT_FALSE(back->IsMerged());
    }
    EXPECT_FALSE(anchor->IsSpliced());
    EXPECT_TRUE(anchor->GetSplicedScreens().isEmpty());
    // A screen spanning one cell restores nothing, without a message.
    const int before = PopMessages().size();
    EXPECT_FALSE(wall->RestoreSplice(nullptr));
    EXPECT_EQ(PopMessages().size(), before);
}

TEST_F(WallWindowTest, EachLayoutCodeBuildsItsPanes)
{
    WallScreen* screen = AddWall(Wall(1, 1), false)->GetWallWnd()->GetScreen(0, 0);
    // Codes 0 to 22 each rebuild the panes with force and without store. Each time, the pane count
    // matches WallPaneLayout::Cells for that code, and the panes are numbered 0 upward in order.
    for (int code = 0; code <= 22; ++code) {
        EXPECT_TRUE(screen->SetLayout(code, true, false)) << code;
        const QList<WallPane*> panes = screen->GetPanes();
        EXPECT_EQ(panes.size(), WallPaneLayout::Cells(code).size()) << code;
        for (int i = 0; i < panes.size(); ++i) {
            EXPECT_EQ(panes.at(i)->GetPaneIndex(), i) << code;
        }
        // The stored code stays 0 through every rebuild because none of these calls stores.
        EXPECT_EQ(screen->GetLayoutCode(), 0) << "a rebuild without store keeps the stored code";
    }
    EXPECT_TRUE(PopMessages().isEmpty());
    // Storing asks the service, which refuses: the panes stay.
    EXPECT_FALSE(screen->SetLayout(8, false, true));
    EXPECT_EQ(screen->GetPanes().size(), 1);
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("Function not supported.")});
    EXPECT_FALSE(screen->SetLayout(0, false, false)) << "the stored code without force changes nothing";
}

TEST_F(WallWindowTest, DragsEnterByModeAndNodeKind)
{
    // One pane in configuration mode, one on an unbound screen outside it, and a standalone bound
    // pane together cover the three drop rules.
    WallWnd* configWall = AddWall(Wall(1, 1), true)->GetWallWnd();
    WallWnd* liveWall = AddWall(Wall(1, 1), false)->GetWallWnd();
    WallPane* config = FirstPane(configWall->GetScreen(0, 0));
    WallPane* unbound = FirstPane(liveWall->GetScreen(0, 0));
    // A pane of a bound screen outside configuration (the service binds none here).
    WallPane bound(3, 0, 0, false, true);
    bound.show();
    EXPECT_TRUE(config->acceptDrops());
    EXPECT_TRUE(bound.acceptDrops());
    struct Case {
        WallPane* pane;
        int type;
        int kind;
        bool accepted;
    };
    // Only type 1002 can enter. A configuration pane takes only channel nodes, a bound pane
    // outside configuration takes camera and group nodes, and an unbound pane outside
    // configuration takes none. Type 1001, type 0 and kind 3 are always refused.
    const std::vector<Case> cases = {
        {config, 1002, WallPane::kChannelNode, true},  {config, 1002, WallPane::kCameraNode, false},
        {config, 1002, WallPane::kGroupNode, false},   {config, 1001, WallPane::kChannelNode, false},
        {&bound, 1002, WallPane::kCameraNode, true},   {&bound, 1002, WallPane::kGroupNode, true},
        {&bound, 1002, WallPane::kChannelNode, false}, {&bound, 1002, 3, false},
        {&bound, 0, WallPane::kCameraNode, false},     {unbound, 1002, WallPane::kCameraNode, false},
        {unbound, 1002, WallPane::kGroupNode, false},  {unbound, 1002, WallPane::kChannelNode, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data(TreeNode(c.type, c.kind, QVariant::fromValue<qulonglong>(5)));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // The accepted flag is cleared first so that isAccepted afterwards reflects only what the
        // pane's drag-enter handler decided.
        enter.ignore();
        QCoreApplication::sendEvent(c.pane, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << "pane "
                                                  << (c.pane == config    ? "config"
                                                      : c.pane == unbound ? "unbound"
                                                                          : "bound")
                                                  << " type " << c.type << " kind " << c.kind;
    }
    // Binding later does not switch drops on.
    unbound->SetChannelBound(true);
    // Whether a pane takes drops is settled when it is built, so a later SetChannelBound(true)
    // leaves acceptDrops false.
    EXPECT_FALSE(unbound->acceptDrops());
}

TEST_F(WallWindowTest, ADroppedCameraPlaysOnlyAfterItsBind)
{
    // Built bound, its screen's channel gone since: drops stay on, the bind is refused.
    WallPane pane(3, 0, 0, false, true);
    // The pane was built bound, so it keeps taking drops after SetChannelBound(false); only the
    // bind itself is then refused.
    pane.show();
    pane.SetChannelBound(false);
    QSignalSpy selected(&pane, &WallPane::pane_selected);
    auto* drag = new QDrag(&pane);
    // The id packs 3 into the upper 32 bits and 9 into the lower ones, i.e. 3 * 2^32 + 9 =
    // 12884901897.
    drag->setMimeData(TreeNode(1002, WallPane::kCameraNode, QVariant::fromValue<qulonglong>((3ULL << 32) | 9)));
    // DropOn returns the action the drop completed with, here MoveAction, even though the bind
    // that follows fails.
    EXPECT_EQ(DropOn(&pane, drag, QPoint(10, 10)), Qt::MoveAction);
    // Only the refusal: no live-play request follows a failed bind.
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("Please bind a channel first.")});
    EXPECT_EQ(pane.GetCamera(), WallPane::kNoCamera);
    EXPECT_TRUE(pane.IsSelected());
    // The drop selects the pane and emits pane_selected once, with false as its second argument.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_FALSE(selected.at(0).at(1).toBool());
    delete drag;

    // Bound: the service refuses the bind (4) and no play request follows either.
    pane.SetChannelBound(true);
    drag = new QDrag(&pane);
    drag->setMimeData(TreeNode(1002, WallPane::kCameraNode, QVariant::fromValue<qulonglong>((3ULL << 32) | 9)));
    EXPECT_EQ(DropOn(&pane, drag, QPoint(10, 10)), Qt::MoveAction);
    // Messages from the earlier drop are still listed, so the service's "Function not supported."
    // for this bind follows the first refusal. No further message from a play request comes after
    // it.
    EXPECT_EQ(Texts(PopMessages()),
              (QStringList{QStringLiteral("Please bind a channel first."), QStringLiteral("Function not supported.")}));
    EXPECT_EQ(pane.GetCamera(), WallPane::kNoCamera);
    delete drag;
}

TEST_F(WallWindowTest, RequestsWithoutOneScreenOrChannelReportFailure)
{
    WallWnd* wall = AddWall(Wall(1, 2), false)->GetWallWnd();
    // With nothing selected, BindCamera returns kErrNoScreen without a message; the next check
    // shows the list then holds only the channel refusal.
    EXPECT_EQ(wall->BindCamera(true, 7), WallWnd::kErrNoScreen);
    QTest::mouseClick(FirstPane(wall->GetScreen(0, 1)), Qt::LeftButton);
    // One selected screen without a channel gives WallPane's kErrNoChannel and the "bind a
    // channel" message.
    EXPECT_EQ(wall->BindCamera(true, 7), WallPane::kErrNoChannel);
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("Please bind a channel first.")});
    QTest::mouseClick(FirstPane(wall->GetScreen(0, 0)), Qt::LeftButton, Qt::ControlModifier);
    // Two selected screens count as no single screen: kErrNoScreen again, this time with "Please
    // select a screen."
    EXPECT_EQ(wall->BindCamera(true, 7), WallWnd::kErrNoScreen);
    EXPECT_EQ(Texts(PopMessages()).last(), QStringLiteral("Please select a screen."));
}

TEST_F(WallWindowTest, AGroupDroppedUnbindsThePanesFirst)
{
    WallPane pane(3, 0, 0, false, true);
    pane.show();
    QSignalSpy unbind(&pane, &WallPane::setUnBindCamera);
    auto* drag = new QDrag(&pane);
    // The id is a plain int here rather than a packed qulonglong.
    drag->setMimeData(TreeNode(1002, WallPane::kGroupNode, 4));
    EXPECT_EQ(DropOn(&pane, drag, QPoint(10, 10)), Qt::MoveAction);
    // The group drop emits setUnBindCamera exactly once; the request that follows is refused by
    // the service with the single message checked next.
    EXPECT_EQ(unbind.count(), 1);
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("Function not supported.")});
    delete drag;
}

TEST_F(WallWindowTest, TheStreamMenuFollowsThePlayType)
{
    // A menu that should not come up is closed by its watch, which remembers it.
    auto noMenu = [](QWidget* pane) {
        // The watch closes any menu that comes up; Seen tells afterwards whether one did.
        // processEvents gives a menu shown later a chance to appear before the check.
        MenuWatch watch([](QMenu* menu, const QStringList&) { menu->close(); });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
        QCoreApplication::sendEvent(pane, &event);
        QCoreApplication::processEvents();
        return !watch.Seen();
    };
    WallPane pane(3, 0, 0, false, true);
    pane.show();
    EXPECT_TRUE(noMenu(&pane)) << "an idle pane has no stream to choose";

    // In sequence state the pane offers three streams in the order main, sub, third, with none
    // checked yet.
    pane.SetSeqState(true);
    QStringList seen;
    MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
        seen = entries;
        for (QAction* action : menu->actions()) {
            EXPECT_FALSE(action->isChecked()) << "no stream chosen yet";
            if (action->text() == QStringLiteral("Sub Stream")) {
                // Triggering Sub Stream sends the choice to the service and sets the pane's play
                // type, which the test expects to be 6.
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent sequence(QContextMenuEvent::Mouse, QPoint(10, 10));
    QCoreApplication::sendEvent(&pane, &sequence);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Main Stream"), QStringLiteral("Sub Stream"),
                                 QStringLiteral("Third Stream")}));
    // A sequence's stream goes to the service without a message or redraw.
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_EQ(pane.GetPlayType(), 6);

    // The fourth constructor argument true puts the pane in configuration mode, which shows no
    // stream menu even in sequence state.
    WallPane config(3, 0, 0, true, true);
    config.SetSeqState(true);
    config.show();
    EXPECT_TRUE(noMenu(&config)) << "configuration mode offers no streams";
}

TEST_F(WallWindowTest, AStreamMenuOutlivesItsPane)
{
    // The screen rebuilds its panes (as a wall event does) while the pane's stream menu is open.
    WallScreen* screen = AddWall(Wall(1, 1), false)->GetWallWnd()->GetScreen(0, 0);
    // A QPointer clears itself when its pane is deleted, so the test can see the rebuild destroyed
    // the pane while its menu was open.
    QPointer<WallPane> pane = FirstPane(screen);
    ASSERT_FALSE(pane.isNull());
    pane->SetSeqState(true);
    MenuWatch watch([screen](QMenu* menu, const QStringList&) {
        // Rebuilding from inside the open menu deletes the pane whose handler is still running.
        // The test passes only if that handler does not touch the pane once the menu returns.
        screen->SetLayout(0, true, false);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    QCoreApplication::sendEvent(pane.data(), &event);
    EXPECT_TRUE(watch.Seen());
    EXPECT_TRUE(pane.isNull());
    EXPECT_EQ(screen->GetPanes().size(), 1);
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(WallWindowTest, TheSubWindowMovesResizesAndMaximisesByItsEdges)
{
    MySubWindow* sub = AddWall(Wall(2, 2), false);
    EXPECT_TRUE(sub->GetCloseButton()->isHidden()) << "operation mode hides the frame buttons";
    EXPECT_TRUE(sub->GetMaxButton()->isHidden());
    // The bottom edge area keeps 15 pixels clear at each side and is 3 pixels high. For the
    // 400x300 window that gives x 15, width 400 - 30 = 370, and y 300 - 3 = 297.
    EXPECT_EQ(sub->GetEdgeAreas().Rect(WallEdgeAreas::kBottom), QRect(15, 297, 370, 3));

    // Move events carry no button, while press and release name the left button; the buttons
    // argument gives the state held during the event.
    auto send = [sub](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, sub->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(sub, &event);
    };
    // Hovering sets the cursor; a drag from the top edge far down is held at the minimum height
    // with the bottom edge where it was.
    send(QEvent::MouseMove, QPoint(100, 1), Qt::NoButton);
    EXPECT_EQ(sub->cursor().shape(), Qt::SizeVerCursor);
    // Dragging the top edge from y 1 to y 280 would leave a height of about 21. It is held at 100,
    // with the bottom kept at 20 + 300 = 320, so the top lands at 220.
    send(QEvent::MouseButtonPress, QPoint(100, 1), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(100, 280), Qt::LeftButton);
    EXPECT_EQ(sub->geometry(), QRect(10, 220, 400, 100));
    send(QEvent::MouseButtonRelease, QPoint(100, 50), Qt::NoButton);
    // After the resize the bottom area follows the new height of 100: y = 100 - 3 = 97.
    EXPECT_EQ(sub->GetEdgeAreas().Rect(WallEdgeAreas::kBottom), QRect(15, 97, 370, 3));

    // The title strip moves it.
    send(QEvent::MouseMove, QPoint(100, 20), Qt::NoButton);
    EXPECT_EQ(sub->cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
    // The press at (100, 20) followed by a move to (130, 25) shifts the window by (30, 5), from
    // (10, 220) to (40, 225), without resizing it.
    send(QEvent::MouseMove, QPoint(130, 25), Qt::LeftButton);
    EXPECT_EQ(sub->geometry(), QRect(40, 225, 400, 100));
    send(QEvent::MouseButtonRelease, QPoint(130, 25), Qt::NoButton);

    // A double click in the top 30 pixels toggles maximised; lower down it does nothing.
    QTest::mouseDClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    EXPECT_FALSE(sub->isMaximized());
    QTest::mouseDClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(sub->isMaximized());
    // showWnd brings the maximised sub-window back to normal size.
    sub->showWnd();
    EXPECT_FALSE(sub->isMaximized());
}

TEST_F(WallWindowTest, AlarmMarksShowOnThePaneStatusBar)
{
    // A status bar built alone starts with all four indicators hidden and no animation running.
    WallPaneStatus fresh;
    for (QWidget* indicator :
         {static_cast<QWidget*>(fresh.m_ui->labelAlarming), static_cast<QWidget*>(fresh.m_ui->btnAlarm),
          static_cast<QWidget*>(fresh.m_ui->btnStatus), static_cast<QWidget*>(fresh.m_ui->btnClose)}) {
        EXPECT_TRUE(indicator->isHidden());
    }
    EXPECT_EQ(fresh.m_ui->btnAlarm->objectName(), QStringLiteral("AlarmChannel"));
    EXPECT_EQ(fresh.m_ui->btnClose->objectName(), QStringLiteral("CloseBtn2"));
    EXPECT_FALSE(fresh.IsAnimating());

    WallPane pane(3, 0, 0, false, true);
    pane.resize(300, 400);
    pane.show();
    // Inside a pane 300 pixels wide, the status bar sits at the top with a 2-pixel margin on each
    // side, so it is 296 pixels wide.
    EXPECT_EQ(pane.GetStatusBar()->geometry(), QRect(2, 0, 296, pane.GetStatusBar()->height()));
    EXPECT_LE(pane.GetStatusBar()->height(), 24);
    Ui::WallPaneStatus* bar = pane.GetStatusBar()->m_ui;
    // Alarming without the alarm channel is stored as not alarming.
    pane.SetAlarmState(false, true);
    EXPECT_FALSE(pane.IsAlarming());
    pane.SetAlarmState(true, false);
    EXPECT_TRUE(pane.IsAlarmChannel());
    EXPECT_FALSE(bar->btnAlarm->isHidden());
    EXPECT_TRUE(bar->labelAlarming->isHidden());
    // While alarming, the alarm button gives way to the alarming label and the bar animates.
    // Clearing the alarm hides the label and stops the animation.
    pane.SetAlarmState(true, true);
    EXPECT_TRUE(pane.IsAlarming());
    EXPECT_TRUE(bar->btnAlarm->isHidden());
    EXPECT_FALSE(bar->labelAlarming->isHidden());
    EXPECT_TRUE(pane.GetStatusBar()->IsAnimating());
    pane.SetAlarmState(false, true);
    EXPECT_FALSE(pane.IsAlarming());
    EXPECT_TRUE(bar->labelAlarming->isHidden());
    EXPECT_FALSE(pane.GetStatusBar()->IsAnimating());
    // A sequence shows its status picture.
    pane.SetSeqState(true);
    EXPECT_FALSE(bar->btnStatus->isHidden());
    // The status button's picture is given through its style sheet as a resource path.
    EXPECT_TRUE(bar->btnStatus->styleSheet().contains(QStringLiteral(":/png/wall-seq-status.png")));
    EXPECT_TRUE(PopMessages().isEmpty());
}
