// The screens' window table.

#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes 64 distinct handles for a screen as 0x10000 * (screen + 1) + 16 * i. For example, screen 0
// index 1 gives 0x10010. The largest offset, 16 * 63 = 1008, stays below 0x10000, so no two
// screens' rows overlap.
std::vector<void*> Handles(int screen)
{
    std::vector<void*> row(64);
    for (int i = 0; i < 64; ++i) {
        row[static_cast<size_t>(i)] = reinterpret_cast<void*>(static_cast<quintptr>(0x10000 * (screen + 1) + 16 * i));
    }
    return row;
}

}  // namespace

// After six rows are registered, GetScreenId finds the screen of any handle and returns -1 for
// null or unknown ones. IsPlayRecordWnd returns 1 only for the first 16 windows of screen 1.
TEST_F(FacadeTest, WindowTableMapsHandlesToScreensAndPlaybackWindows)
{
    std::vector<std::vector<void*>> rows;
    for (int screen = 0; screen < 6; ++screen) {
        rows.push_back(Handles(screen));
        Service()->AvSetScreenWnd(screen, rows.back().data());
    }
    EXPECT_EQ(Service()->GetScreenId(rows[0][0]), 0);
    EXPECT_EQ(Service()->GetScreenId(rows[5][63]), 5);
    EXPECT_EQ(Service()->GetScreenId(nullptr), -1);
    EXPECT_EQ(Service()->GetScreenId(reinterpret_cast<void*>(0x8)), -1);
    EXPECT_EQ(Service()->IsPlayRecordWnd(rows[1][0]), 1);
    EXPECT_EQ(Service()->IsPlayRecordWnd(rows[1][15]), 1);
    EXPECT_EQ(Service()->IsPlayRecordWnd(rows[1][16]), 0);
    EXPECT_EQ(Service()->IsPlayRecordWnd(rows[0][0]), 0);
    EXPECT_EQ(Service()->IsPlayRecordWnd(nullptr), 0);

    // Screens outside 0..5 and a null table change nothing.
    const std::vector<void*> other = Handles(9);
    std::vector<void*> copy = other;
    Service()->AvSetScreenWnd(6, copy.data());
    Service()->AvSetScreenWnd(-1, copy.data());
    Service()->AvSetScreenWnd(2, nullptr);
    EXPECT_EQ(Service()->GetScreenId(other[0]), -1);
    EXPECT_EQ(Service()->GetScreenId(rows[2][7]), 2);
}
