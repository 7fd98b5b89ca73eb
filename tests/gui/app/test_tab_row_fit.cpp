// The row fitting of the module tab bar: widths in, how many tabs stay in the row out.

#include "gui/app/tab_row_fit.h"

#include <gtest/gtest.h>

// Each case gives tab widths in row order, how many sit in the row now and the room in pixels.
// Tabs leave from the row's end while the sum exceeds the room. Overflow tabs return in order only
// while the next one fits, so {80, 200, 10} with room 250 keeps 1 even though the 10 would fit.
TEST(TabRowFit, RowLeavesFromItsEndAndOverflowReturnsFromItsFront)
{
    const struct {
        const char* what;
        QVector<int> widths;
        // Tabs in the row before fitting; a count above the number of widths acts as all of them,
        // as the last case shows.
        int rowCount;
        int room;
        int expected;
    } cases[] = {
        {"exact fit stays", {80, 137, 162}, 3, 379, 3},
        {"one pixel more moves the last out", {80, 137, 162}, 3, 378, 2},
        {"several leave until it fits", {80, 137, 162, 182}, 4, 220, 2},
        {"room for nothing empties the row", {80, 137}, 2, 79, 0},
        {"negative room", {80}, 1, -5, 0},
        {"the overflow's first comes back when it fits", {80, 137, 162}, 2, 379, 3},
        {"and the next after it", {80, 137, 162, 100}, 1, 500, 4},
        {"the overflow's first does not fit: none returns", {80, 200, 10}, 1, 250, 1},
        {"a row of nothing takes a tab that fits", {50}, 0, 50, 1},
        {"nothing at all", {}, 0, 100, 0},
        {"row count beyond the widths", {80}, 3, 100, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TabRowFit::Fit(c.widths, c.rowCount, c.room), c.expected) << c.what;
    }
}
