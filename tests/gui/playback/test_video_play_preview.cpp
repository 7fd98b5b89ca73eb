/*
 * Checks that a VideoPlayPreview placed hidden inside an ordinary pane gets its own native window
 * handle once the page is shown. It returns the same handle on every call, stays hidden, and
 * leaves the pane and its sibling label without native ids.
 */
#include "gui/playback/video_play_preview.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

TEST(VideoPlayPreviewTest, OwnsANativeWindowWithoutMakingThePaneNative)
{
    QWidget page;
    auto* pane = new QWidget(&page);
    auto* sibling = new QLabel(pane);
    auto* preview = new VideoPlayPreview(pane);
    EXPECT_EQ(preview->size(), QSize(400, 300));
    EXPECT_TRUE(preview->windowTitle().isEmpty());
    EXPECT_TRUE(preview->children().isEmpty());
    preview->hide();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The handle is requested while the preview is still hidden, and asking for it must not show
    // it.
    void* handle = preview->GetPlayWnd();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, reinterpret_cast<void*>(preview->internalWinId()));
    EXPECT_EQ(preview->GetPlayWnd(), handle);
    EXPECT_TRUE(preview->isHidden());
    // Only the preview is native: the pane and its other children stay alien.
    EXPECT_EQ(pane->internalWinId(), WId(0));
    EXPECT_EQ(sibling->internalWinId(), WId(0));
}
