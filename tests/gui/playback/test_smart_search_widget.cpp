/*
 * Tests CSmartSearchWidget, a grid of cells laid over an optional snapshot picture. The fixture
 * resizes the grid to 440 x 360 and renders it, so the widget knows its cell size. It then sends
 * synthetic mouse presses, moves and releases straight to the widget and reads the marks back
 * through GetAreaData as a flat row-major bool array. The tests cover single-click toggling,
 * rectangular drags that mark or unmark according to the press cell, the dotted outline drawn only
 * during left drags, and releases outside the grid. They also cover SetSnapshotFile, which deletes
 * the file it is given whether or not it decodes.
 */
#include "gui/playback/smart_search_widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The colour of the outline's dots, as counted along the top edge of a drag.
const QRgb kWhite = qRgb(255, 255, 255);

// On 440 x 360 every cell is 20 x 20.
class SmartGridTest : public ::testing::Test
{
protected:
    // Each test starts from a fresh, painted grid.
    void SetUp() override { Fresh(); }

    // A new grid with nothing marked; the cell size comes from the last paint.
    void Fresh()
    {
        m_pGrid = std::make_unique<CSmartSearchWidget>();
        m_pGrid->resize(440, 360);
        // The render is needed because the widget takes its cell size from the last paint; without
        // it, mouse positions would not map to cells.
        Render();
    }

    QImage Render()
    {
        // The image is filled black first, so any area the widget leaves unpainted stays
        // distinguishable.
        QImage image(m_pGrid->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        m_pGrid->render(&image);
        return image;
    }

    // sendEvent delivers the event synchronously, so the grid's marks are already updated when
    // this returns.
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(m_pGrid.get(), &event);
    }

    // A press, a single move and a release; a click is a drag whose start and end points are the
    // same. The move carries the button as held, as a real drag would.
    void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, from, button, button);
        Send(QEvent::MouseMove, to, Qt::NoButton, button);
        Send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }

    // Counts the true entries among all kCells flags.
    int Marked() const
    {
        const bool* area = m_pGrid->GetAreaData();
        return static_cast<int>(std::count(area, area + CSmartSearchWidget::kCells, true));
    }

    // Row-major: cell (row, column) sits at row * kColumns + column.
    bool IsMarked(int row, int column) const
    {
        return m_pGrid->GetAreaData()[row * CSmartSearchWidget::kColumns + column];
    }

    std::unique_ptr<CSmartSearchWidget> m_pGrid;
};

TEST_F(SmartGridTest, AClickInvertsItsCellAndASecondClickBringsItBack)
{
    EXPECT_TRUE(m_pGrid->IsAreaEmpty());
    // (25, 45) falls in column 25/20 = 1 and row 45/20 = 2, which is index 2 * 22 + 1 = 45 with 22
    // columns of 20 pixels.
    Drag(QPoint(25, 45), QPoint(25, 45));
    EXPECT_TRUE(m_pGrid->GetAreaData()[45]);
    EXPECT_EQ(Marked(), 1);
    EXPECT_FALSE(m_pGrid->IsAreaEmpty());
    // Marked cells are tinted green over the grey background; the others are not.
    const QImage image = Render();
    // (30, 50) lies in the marked cell and (50, 50) in the unmarked cell beside it.
    EXPECT_GT(qGreen(image.pixel(30, 50)), qRed(image.pixel(30, 50)));
    EXPECT_EQ(qGreen(image.pixel(50, 50)), qRed(image.pixel(50, 50)));

    // A different point in the same cell still hits that cell and clears it.
    Drag(QPoint(30, 50), QPoint(30, 50));
    EXPECT_EQ(Marked(), 0);
    EXPECT_TRUE(m_pGrid->IsAreaEmpty());
}

TEST_F(SmartGridTest, ADragMarksFromAnUnmarkedCellAndUnmarksFromAMarkedOne)
{
    // The press cell is unmarked, so the drag marks every cell the rectangle covers, here the
    // whole grid.
    Drag(QPoint(5, 5), QPoint(435, 355));
    EXPECT_EQ(Marked(), CSmartSearchWidget::kCells);
    EXPECT_FALSE(m_pGrid->IsAreaEmpty());

    // Up and to the left works the same way.
    Drag(QPoint(65, 65), QPoint(5, 25));
    // The press at (65, 65) is cell (3, 3), which is marked, so the drag unmarks rows 1 to 3 and
    // columns 0 to 3: 3 x 4 = 12 cells. Row 0 and row 4 stay marked.
    EXPECT_EQ(Marked(), CSmartSearchWidget::kCells - 4 * 3);
    EXPECT_FALSE(IsMarked(1, 0));
    EXPECT_FALSE(IsMarked(3, 3));
    EXPECT_TRUE(IsMarked(0, 0));
    EXPECT_TRUE(IsMarked(4, 3));

    // A right-button drag shows no outline but fills at release all the same.
    Drag(QPoint(205, 205), QPoint(245, 205), Qt::RightButton);
    EXPECT_EQ(Marked(), CSmartSearchWidget::kCells - 4 * 3 - 3);
    EXPECT_FALSE(IsMarked(10, 12));
}

TEST_F(SmartGridTest, OnlyALeftDragDrawsTheDottedOutline)
{
    // Counts white pixels on row 105, the outline's top edge for a press at (105, 105), across
    // eight pixels just right of the press point.
    const auto whiteOnTopEdge = [this] {
        const QImage image = Render();
        int white = 0;
        for (int x = 111; x < 119; ++x) {
            white += image.pixel(x, 105) == kWhite ? 1 : 0;
        }
        return white;
    };
    Send(QEvent::MouseButtonPress, QPoint(105, 105), Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseMove, QPoint(305, 205), Qt::NoButton, Qt::RightButton);
    // While a right-button drag is in progress, no outline is drawn.
    EXPECT_EQ(whiteOnTopEdge(), 0);
    Send(QEvent::MouseButtonRelease, QPoint(305, 205), Qt::RightButton, Qt::NoButton);

    Send(QEvent::MouseButtonPress, QPoint(105, 105), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, QPoint(305, 205), Qt::NoButton, Qt::LeftButton);
    const int dots = whiteOnTopEdge();
    // A dotted line leaves some of the eight pixels white, but not all of them.
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, 8);
    Send(QEvent::MouseButtonRelease, QPoint(305, 205), Qt::LeftButton, Qt::NoButton);
    // After the release the outline is gone.
    EXPECT_EQ(whiteOnTopEdge(), 0);
}

TEST_F(SmartGridTest, AReleaseOutsideTheGridKeepsOnlyThePressCell)
{
    const struct {
        const char* what;
        QPoint release;
        int marked;
    } cases[] = {
        {"at the right edge", {440, 100}, 1},
        {"beyond the right edge", {600, 100}, 1},
        {"at the bottom edge", {100, 360}, 1},
        {"a cell above the top", {100, -20}, 1},
        {"a cell left of the left edge", {-20, 100}, 1},
        // Less than a cell out still counts as column 0 or row 0.
        {"just left of the left edge", {-19, 105}, 6},
        {"just above the top", {105, -19}, 6},
    };
    for (const auto& c : cases) {
        // A fresh grid per case, so marks from the previous case do not add up.
        Fresh();
        Drag(QPoint(105, 105), c.release);
        EXPECT_EQ(Marked(), c.marked) << c.what;
        EXPECT_TRUE(IsMarked(5, 5)) << c.what;
    }
}

TEST_F(SmartGridTest, TheSnapshotFileIsConsumedReadOrNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("snap.png"));
    // A red 176 x 144 image saved as PNG gives a snapshot that decodes.
    QImage red(176, 144, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(good, "PNG"));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Text under a .jpg name, which does not decode as a picture.
        file.write("no picture here");
    }
    // An empty file that is never passed to the widget, to show that only the given file is
    // deleted.
    const QString keep = dir.filePath(QStringLiteral("keep.txt"));
    {
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    EXPECT_EQ(m_pGrid->SetSnapshotFile(good), 0);
    // The widget consumes the file: it is gone after loading.
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_TRUE(m_pGrid->HasPicture());
    // Stretched over the whole widget, under the grid.
    EXPECT_EQ(Render().pixel(430, 350), qRgb(255, 0, 0));

    // An empty path keeps the picture and deletes nothing.
    EXPECT_EQ(m_pGrid->SetSnapshotFile(QString()), CSmartSearchWidget::kErrNoFile);
    EXPECT_TRUE(m_pGrid->HasPicture());
    // Only broken.jpg and keep.txt are left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A file that does not decode still returns 0 and is deleted, and it drops the picture loaded
    // before.
    EXPECT_EQ(m_pGrid->SetSnapshotFile(broken), 0);
    EXPECT_FALSE(QFile::exists(broken));
    EXPECT_FALSE(m_pGrid->HasPicture());
    EXPECT_NE(Render().pixel(430, 350), qRgb(255, 0, 0));
    EXPECT_TRUE(QFile::exists(keep));
}

}  // namespace
