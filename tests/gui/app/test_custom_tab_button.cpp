// The module tab button: what the home tab leaves out, how wide a tab gets, when a held pointer
// starts a page drag, and the icon that follows the pointer and the selection.

#include "gui/app/custom_tab_button.h"
#include "gui/app/home_btn.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Sends a synthetic event straight to the widget; a move carries only the held mask, and every
// other event reports the left button.
void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class TabButtonTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    // A tab of id on a bar, 40 px high, at x 100.
    CCustomTabButton* MakeTab(int id)
    {
        // The caption and both icons come from the id's tables. The tab sits at x 100 in the bar
        // at its minimum width, and the drag and release checks below count from that x.
        auto* tab = new CCustomTabButton(HomeBtn::GetTabName(id), CCustomTabButton::InactiveIcon(id),
                                         CCustomTabButton::ActiveIcon(id), &m_oBar);
        tab->SetTabId(id);
        tab->setGeometry(100, 0, tab->minimumWidth(), 40);
        return tab;
    }

    // The first label is the icon label, the only label the home tab has; the result is empty when
    // the tab has no label at all.
    static QString IconSheet(const CCustomTabButton* tab)
    {
        const QList<QLabel*> labels = tab->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->styleSheet();
    }

    QWidget m_oBar;
};

}  // namespace

// The table runs from 0 to 13 for inactive icons and from 14 to 27 for active ones, with 13 and 27
// empty and anything outside 0 to 27 empty. ActiveIcon(id) is entry id + 14 and InactiveIcon(id)
// is entry id: for id 8 that means entries 8 and 22, the two alarm record images.
TEST(TabIconTable, HoldsInactiveThenActiveIconsOfTheThirteenIds)
{
    const struct {
        int entry;
        const char* icon;
    } cases[] = {{0, "tab_home_inactive.png"},
                 {1, "tab_live_inactive.png"},
                 {8, "tab_alarmrcd_inactive.png"},
                 {9, "tab_live_inactive.png"},
                 {12, "tab_live_inactive.png"},
                 {13, ""},
                 {14, "tab_home_active.png"},
                 {17, "tab_map_active.png"},
                 {22, "tab_alarmrcd_active.png"},
                 {26, "tab_live_active.png"},
                 {27, ""},
                 {-1, ""},
                 {28, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCustomTabButton::TabIcon(c.entry).toStdString(), c.icon) << c.entry;
    }
    for (int id = 0; id <= 12; ++id) {
        EXPECT_EQ(CCustomTabButton::ActiveIcon(id), CCustomTabButton::TabIcon(id + 14)) << id;
        EXPECT_EQ(CCustomTabButton::InactiveIcon(id), CCustomTabButton::TabIcon(id)) << id;
    }
}

TEST_F(TabButtonTest, HomeTabShowsItsIconOnlyAndCannotBeDragged)
{
    CCustomTabButton* home = MakeTab(0);
    EXPECT_EQ(home->findChild<QPushButton*>(QStringLiteral("TabCloseBtn")), nullptr);
    EXPECT_EQ(home->findChildren<QLabel*>().size(), 1);
    // Icon only and no close button, yet the home tab still keeps a minimum width of at least 80.
    EXPECT_GE(home->minimumWidth(), 80);

    QSignalSpy starts(home, &CCustomTabButton::drag_start);
    Mouse(home, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
    // A left-held move of (50, 90) would start a drag on any other tab; the home tab neither
    // follows it nor emits drag_start.
    Mouse(home, QEvent::MouseMove, {70, 100}, Qt::LeftButton);
    EXPECT_EQ(home->pos(), QPoint(100, 0));
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(TabButtonTest, CaptionSetsTheWidthAndBringsAHiddenCloseButton)
{
    CCustomTabButton* tab = MakeTab(8);
    EXPECT_EQ(tab->GetCaption().toStdString(), "Alarm Records");
    EXPECT_GE(tab->minimumWidth(), 162);
    auto* close = tab->findChild<QPushButton*>(QStringLiteral("TabCloseBtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisibleTo(tab));
    m_oBar.show();
    tab->resize(200, 40);
    // The close button sits 1 px in from the right edge and 4 px down: at width 200 its left edge
    // is 200 - 16 - 1 = 183.
    EXPECT_EQ(close->geometry(), QRect(183, 4, 16, 16));

    QSignalSpy closes(tab, &CCustomTabButton::closeClicked);
    close->click();
    ASSERT_EQ(closes.size(), 1);
    // closeClicked carries the tab's own id.
    EXPECT_EQ(closes.at(0).at(0).toInt(), 8);
}

TEST_F(TabButtonTest, HeldPointerStartsADragOnlyBeyondTenPixels)
{
    const struct {
        int y;
        bool starts;
    } cases[] = {{-10, false}, {-11, true}, {39 + 10, false}, {39 + 11, true}, {20, false}};
    for (const auto& c : cases) {
        CCustomTabButton* tab = MakeTab(2);
        QSignalSpy starts(tab, &CCustomTabButton::drag_start);
        QSignalSpy clicks(tab, &CCustomTabButton::clicked);
        Mouse(tab, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
        Mouse(tab, QEvent::MouseMove, {26, c.y}, Qt::LeftButton);
        // The tab follows the pointer sideways only: the move is 6 px right, so x goes from 100 to
        // 106 and y stays 0.
        EXPECT_EQ(tab->pos(), QPoint(106, 0)) << c.y;
        EXPECT_EQ(starts.size(), c.starts ? 1 : 0) << c.y;
        if (!starts.isEmpty()) {
            EXPECT_EQ(starts.at(0).at(0).toInt(), 2);
        }
        // The press alone emits clicked once, whether or not a drag follows.
        EXPECT_EQ(clicks.size(), 1);
        // Without the left button held the tab stays where it is.
        Mouse(tab, QEvent::MouseMove, {60, c.y}, Qt::NoButton);
        EXPECT_EQ(tab->pos(), QPoint(106, 0)) << c.y;
        // Each case deletes its tab, so the next case begins at x 100 with fresh spies.
        delete tab;
    }
}

TEST_F(TabButtonTest, EveryReleaseReportsItsXInTheBar)
{
    CCustomTabButton* tab = MakeTab(3);
    QSignalSpy completed(tab, &CCustomTabButton::drag_completed);
    Mouse(tab, QEvent::MouseButtonPress, {7, 5}, Qt::LeftButton);
    Mouse(tab, QEvent::MouseButtonRelease, {7, 5}, Qt::NoButton);
    Mouse(tab, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    Mouse(tab, QEvent::MouseMove, {40, 5}, Qt::LeftButton);  // moved 30 px right
    Mouse(tab, QEvent::MouseButtonRelease, {10, 5}, Qt::NoButton);
    // drag_completed reports the release point in bar coordinates, which is the tab's x plus the
    // release x. Without a move that is 100 + 7 = 107; after the 30 px move puts the tab at 130,
    // it is 130 + 10 = 140.
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed.at(0).at(0).toInt(), 107);
    EXPECT_EQ(completed.at(1).at(0).toInt(), 140);
    EXPECT_FALSE(tab->isChecked());  // a press never toggles the tab
}

TEST_F(TabButtonTest, IconFollowsThePointerUnlessTheTabIsSelected)
{
    CCustomTabButton* tab = MakeTab(4);
    auto* close = tab->findChild<QPushButton*>(QStringLiteral("TabCloseBtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(IconSheet(tab).contains(QStringLiteral("url(:/png/tab_device_inactive.png)")));

    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tab, &enter);
    // Hovering swaps in the active icon and shows the close button; leaving undoes both.
    EXPECT_TRUE(IconSheet(tab).contains(QStringLiteral("url(:/png/tab_device_active.png)")));
    EXPECT_TRUE(close->isVisibleTo(tab));
    QApplication::sendEvent(tab, &leave);
    EXPECT_TRUE(IconSheet(tab).contains(QStringLiteral("url(:/png/tab_device_inactive.png)")));
    EXPECT_FALSE(close->isVisibleTo(tab));

    // Once selected, the tab is checked, takes its selected colour and keeps the active icon
    // through enter and leave; deselecting it sets the other colour.
    tab->SetSelected(true);
    EXPECT_TRUE(tab->isChecked());
    EXPECT_TRUE(tab->styleSheet().contains(QStringLiteral("#4a96e5")));
    QApplication::sendEvent(tab, &enter);
    QApplication::sendEvent(tab, &leave);
    EXPECT_TRUE(IconSheet(tab).contains(QStringLiteral("url(:/png/tab_device_active.png)")));
    tab->SetSelected(false);
    EXPECT_TRUE(tab->styleSheet().contains(QStringLiteral("#162741")));
}
