// Where the group list's row buttons stand: on their group's row, 40 and 20 pixels in from the table's
// right edge, and only while the row is wholly in sight.
#include "gui/devices/group_row_buttons.h"

#include <gtest/gtest.h>

TEST(GroupRowButtonsTest, ButtonsSitOnTheirRowAndHideWhenTheRowIsNotWhollyInSight)
{
    // A table at (10, 30) of 200 x 300 whose viewport is the whole table (no header, no frame):
    // rows show from y 30 to y 329.
    const QRect table(10, 30, 200, 300);
    const QSize button(16, 16);
    const struct {
        const char* what;
        QRect row;
        bool shown;
    } cases[] = {
        {"no row: the group is gone", QRect(), false},
        {"in the middle", QRect(10, 100, 200, 30), true},
        {"first row, top edge on the viewport's", QRect(10, 30, 200, 30), true},
        {"last row, bottom edge on the viewport's", QRect(10, 300, 200, 30), true},
        {"cut by the bottom, its buttons still inside", QRect(10, 305, 200, 30), false},
        {"cut by the bottom, the buttons too", QRect(10, 312, 200, 30), false},
        {"cut by the top", QRect(10, 20, 200, 30), false},
        {"scrolled out below", QRect(10, 400, 200, 30), false},
        {"scrolled out above", QRect(10, -60, 200, 30), false},
    };
    for (const auto& c : cases) {
        const GroupRowButtons::Placement placement = GroupRowButtons::Place(c.row, table, table, button, button);
        EXPECT_EQ(placement.deleteShown, c.shown) << c.what;
        EXPECT_EQ(placement.editShown, c.shown) << c.what;
        if (c.row.isValid()) {
            EXPECT_EQ(placement.deletePos, QPoint(170, c.row.top() + 4)) << c.what;
            EXPECT_EQ(placement.editPos, QPoint(190, c.row.top() + 4)) << c.what;
        }
    }
}

TEST(GroupRowButtonsTest, AButtonReachingTheTablesEdgeHidesAlone)
{
    // A viewport taller than the table's inside (a frame of its own): a whole row whose tall Delete
    // button would reach the table's bottom edge shows only the Edit button.
    const QRect table(0, 0, 200, 100);
    const QRect viewport(0, 0, 200, 110);
    const GroupRowButtons::Placement placement =
        GroupRowButtons::Place(QRect(0, 70, 200, 30), table, viewport, QSize(16, 40), QSize(16, 16));
    EXPECT_FALSE(placement.deleteShown);
    EXPECT_TRUE(placement.editShown);
}
