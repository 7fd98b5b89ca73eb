// The forms the program never opens: the empty main-window and widget forms, and the bar graph.
#include "gui/app/form.h"
#include "gui/app/main_window.h"
#include "gui/app/paint_widget.h"
#include "support/vym_gui_env.h"

#include <QImage>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Fixture for widget-only tests. The override below stops GuiTest from starting its service, so
// these forms are built without any backend.
class DefaultFormsTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    // Rows of column x, bottom up, that carry the colour.
    static int RowsOf(const QImage& image, int x, QRgb colour)
    {
        int rows = 0;
        for (int y = image.height() - 1; y >= 0 && image.pixel(x, y) == colour; --y) {
            ++rows;
        }
        return rows;
    }
};

// These are compared with exact equality against grabbed pixels. The bars below show unflagged
// samples in grey, flagged ones in red, and the threshold line in black.
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

}  // namespace

TEST_F(DefaultFormsTest, EmptyFormsCarryTheirWidgetsAndTitles)
{
    // Both empty forms are expected at 400x300 with their class name as the title.
    MainWindow mainWindow;
    EXPECT_EQ(mainWindow.size(), QSize(400, 300));
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("MainWindow"));
    ASSERT_NE(mainWindow.menuBar(), nullptr);
    EXPECT_EQ(mainWindow.menuBar()->parentWidget(), &mainWindow);
    EXPECT_EQ(mainWindow.findChildren<QToolBar*>().size(), 1);
    ASSERT_NE(mainWindow.centralWidget(), nullptr);
    // The central widget exists but holds nothing.
    EXPECT_TRUE(mainWindow.centralWidget()->children().isEmpty());
    EXPECT_NE(mainWindow.findChild<QStatusBar*>(), nullptr);

    Form form;
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
    // The Form has no child widget of any kind.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
}

TEST_F(DefaultFormsTest, BarGraphKeepsTheLast300SamplesAndItsThreshold)
{
    PaintWidget graph;
    // The height of 200 sets the threshold scale: the threshold is percent of the height, so 50
    // gives 100.
    graph.resize(400, 200);
    EXPECT_EQ(graph.GetThreshold(), 0);
    EXPECT_TRUE(graph.GetSamples().isEmpty());
    EXPECT_EQ(graph.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(graph.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    // Pairs of percent and expected threshold at height 200. 33 gives 66, and 101 gives 202, so
    // the threshold is not clamped to the height.
    const struct {
        unsigned int percent;
        int threshold;
    } thresholds[] = {{0, 0}, {50, 100}, {33, 66}, {100, 200}, {101, 202}};
    for (const auto& t : thresholds) {
        // The fourth argument set to true clears the samples, and the sample just added is cleared
        // with them, so the list stays empty after every row.
        graph.AddValue(t.percent, 1, false, true);
        EXPECT_EQ(graph.GetThreshold(), t.threshold) << t.percent;
        EXPECT_TRUE(graph.GetSamples().isEmpty()) << t.percent;  // clear takes the new sample too
    }

    // Adds 301 samples with values 1 to 301, flagged on even i, at 10 percent. One more than the
    // cap, so the oldest (value 1) is dropped. The first kept sample is value 2 (even, flag 1) and
    // the last is 301 (odd, flag 0). The threshold becomes 10% of 200 = 20.
    for (int i = 1; i <= 301; ++i) {
        graph.AddValue(10, i, i % 2 == 0, false);
    }
    ASSERT_EQ(graph.GetSamples().size(), PaintWidget::kMaxSamples);
    EXPECT_EQ(graph.GetSamples().first().value, 2);  // the first went
    EXPECT_EQ(graph.GetSamples().first().flag, 1);
    EXPECT_EQ(graph.GetSamples().last().value, 301);
    EXPECT_EQ(graph.GetSamples().last().flag, 0);
    EXPECT_EQ(graph.GetThreshold(), 20);
}

TEST_F(DefaultFormsTest, BarsStandRightAlignedAtColumn300UnderTheThresholdLine)
{
    PaintWidget graph;
    graph.resize(400, 100);
    // Sampled before any sample exists, away from where bars and the line would be drawn, to serve
    // as the background colour.
    const QRgb background = graph.grab().toImage().pixel(200, 50);

    // No sample and threshold 0: the threshold line lies just below the last row.
    QImage empty = graph.grab().toImage();
    // Rows 0, 50 and 99 at x=10 must all be background, so nothing is drawn inside the widget.
    for (int y : {0, 50, 99}) {
        EXPECT_EQ(empty.pixel(10, y), background) << y;
    }

    const struct {
        int value;
        bool flag;
    } samples[] = {{40, false}, {0, true}, {25, true}};
    // A percent of 0 keeps the threshold at 0 while adding bars. Each new sample lands at x=300
    // and moves the older ones one pixel left, so the three samples end at 298, 299 and 300.
    for (const auto& s : samples) {
        graph.AddValue(0, s.value, s.flag, false);
    }
    QImage image = graph.grab().toImage();
    // Oldest at 298, newest at 300.
    EXPECT_EQ(RowsOf(image, 298, kGrey), 40);
    // Row 59 (99 - 40), right above the 40-row grey bar, is background, so the bar is exactly 40
    // tall.
    EXPECT_EQ(image.pixel(298, 99 - 40), background);
    // A zero value draws nothing even when flagged: no red at the bottom of column 299.
    EXPECT_EQ(RowsOf(image, 299, kRed), 0);
    EXPECT_EQ(image.pixel(299, 99), background);
    EXPECT_EQ(RowsOf(image, 300, kRed), 25);
    // Nothing is drawn right of the newest bar or left of the oldest.
    EXPECT_EQ(image.pixel(301, 99), background);
    EXPECT_EQ(image.pixel(297, 99), background);

    // At 30 percent the black line crosses the whole width, over the bars.
    graph.AddValue(30, 10, false, false);
    image = graph.grab().toImage();
    for (int x : {0, 150, 299, 399}) {
        EXPECT_EQ(image.pixel(x, 100 - 30), kBlack) << x;
    }
    // The new unflagged sample of 10 takes column 300. The red bar of 25 moves to 299.
    EXPECT_EQ(RowsOf(image, 300, kGrey), 10);
    EXPECT_EQ(RowsOf(image, 299, kRed), 25);
}
