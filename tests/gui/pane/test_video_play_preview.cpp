#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_status.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/video_play_preview.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(VideoPlayPreviewTest, AnEmptyChildOfFourHundredByThreeHundred)
{
    QWidget pane;
    VideoPlayPreview preview(&pane);
    EXPECT_EQ(preview.size(), QSize(400, 300));
    EXPECT_TRUE(preview.windowTitle().isEmpty());
    EXPECT_TRUE(preview.children().isEmpty());
    EXPECT_FALSE(preview.isWindow());
}

TEST(VideoPlayPreviewTest, OnlyThePreviewOfAPaneIsNative)
{
    // A page holding a pane as the video panes are built: picture, bar, marks and hidden preview.
    QWidget page;
    auto* pane = new QWidget(&page);
    pane->setGeometry(0, 0, 400, 300);
    auto* picture = new VideoPlayWidget(pane);
    picture->setGeometry(0, 0, 400, 278);
    auto* bar = new VideoPlayCtrl(pane);
    bar->setGeometry(0, 278, 400, 22);
    auto* marks = new VideoPlayStatus(pane);
    auto* preview = new VideoPlayPreview(pane);
    preview->resize(pane->width() / 4, pane->height() / 4);
    preview->hide();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    void* handle = preview->GetPlayWnd();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, reinterpret_cast<void*>(preview->internalWinId()));
    EXPECT_EQ(preview->GetPlayWnd(), handle);
    EXPECT_NE(picture->Handle(), handle);
    EXPECT_TRUE(preview->isHidden());

    // The picture names itself by its own handle, never by a native window.
    for (const QWidget* alien :
         {pane, static_cast<QWidget*>(picture), static_cast<QWidget*>(bar), static_cast<QWidget*>(marks)}) {
        EXPECT_EQ(alien->internalWinId(), WId(0)) << alien->metaObject()->className();
    }
    for (const QWidget* child : bar->findChildren<QWidget*>()) {
        // The bar's pop-ups are windows of their own; its buttons stay alien.
        if (!child->isWindow()) {
            EXPECT_EQ(child->internalWinId(), WId(0)) << qPrintable(child->objectName());
        }
    }
}
