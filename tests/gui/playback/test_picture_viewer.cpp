/*
 * Tests for the picture viewer and the picture table. The fixture shows a 534x353
 * CShowPictureWidget and writes PNG snapshots into a temporary folder. It drives the viewer with
 * button clicks and with wheel and mouse events sent straight to it, so each event is handled
 * before the next line reads the index, zoom, offset or rendered pixels. A list must be set with
 * SetPictureList before zoom or drag have a picture to act on. The last test checks on its own
 * that TimelineViewPic reports a row once per change of the current row.
 */
#include "gui/playback/show_picture_widget.h"
#include "gui/playback/timeline_view_pic.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Colours of the four quadrants; kBackground is what Render finds where no picture covers the
// widget.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBackground = qRgb(45, 45, 45);

// Returns the first argument of each recorded emission and clears the spy, so each call sees only
// the signals since the previous one.
QList<int> Args(QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& signal : spy) {
        values << signal.at(0).toInt();
    }
    spy.clear();
    return values;
}

class PictureViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_oDir.isValid());
        // The expected pixels and offsets are computed from this size; for example, 267 is its
        // middle column.
        m_oViewer.resize(534, 353);
        // Shown, so that resizes arrive at once.
        m_oViewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oViewer));
        // Both buttons are found by object name; the ASSERTs below stop any test whose form lacks
        // either one.
        m_pPrev = m_oViewer.findChild<QPushButton*>(QStringLiteral("btnPrevPicture"));
        m_pNext = m_oViewer.findChild<QPushButton*>(QStringLiteral("btnNextPicture"));
        ASSERT_NE(m_pPrev, nullptr);
        ASSERT_NE(m_pNext, nullptr);
    }

    // A picture in four quadrants (red, green / blue, yellow), or one colour.
    CSnapBean Snapshot(const QString& name, QRgb single = 0) const
    {
        // 200x100 gives four 100x50 quadrants. At zoom 1.0 the viewer stretches the picture over
        // the whole widget, so each quadrant covers a quarter of it.
        QImage image(200, 100, QImage::Format_RGB32);
        // A non-zero colour fills the whole picture, so any rendered pixel tells which picture is
        // shown.
        if (single != 0) {
            image.fill(single);
        } else {
            QPainter painter(&image);
            painter.fillRect(0, 0, 100, 50, QColor(kRed));
            painter.fillRect(100, 0, 100, 50, QColor(kGreen));
            painter.fillRect(0, 50, 100, 50, QColor(kBlue));
            painter.fillRect(100, 50, 100, 50, QColor(kYellow));
        }
        const QString path = m_oDir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        CSnapBean snap;
        // The path is kept in the local 8-bit encoding because the bean holds a std::string.
        snap.m_strFilePath = path.toLocal8Bit().toStdString();
        return snap;
    }

    QList<CSnapBean> ThreeSingleColours() const
    {
        return {Snapshot(QStringLiteral("a.png"), kRed), Snapshot(QStringLiteral("b.png"), kGreen),
                Snapshot(QStringLiteral("c.png"), kBlue)};
    }

    void Wheel(const QPoint& at, int delta)
    {
        // Only the vertical angle delta is set; the pixel delta stays empty.
        QWheelEvent event(at, m_oViewer.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers the event synchronously, so the zoom can be read as soon as Wheel
        // returns.
        QApplication::sendEvent(&m_oViewer, &event);
    }

    void Drag(const QPoint& from, const QPoint& to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_oViewer, &press);
        // The move carries LeftButton in its button state, as a drag in progress does; the tests
        // read the offset only after the release.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_oViewer, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_oViewer, &release);
    }

    QImage Render()
    {
        // Renders at the widget's current size, so image coordinates match widget coordinates.
        QImage image(m_oViewer.size(), QImage::Format_RGB32);
        m_oViewer.render(&image);
        return image;
    }

    QTemporaryDir m_oDir;
    CShowPictureWidget m_oViewer;
    QPushButton* m_pPrev = nullptr;
    QPushButton* m_pNext = nullptr;
};

TEST_F(PictureViewerTest, ButtonsWrapAroundAndReportTheIndex)
{
    // The spy exists before the first click, so the clicks made with no list are recorded too.
    QSignalSpy spy(&m_oViewer, &CShowPictureWidget::pic_index_changed);
    // Without pictures the buttons only report the unchanged index.
    QTest::mouseClick(m_pNext, Qt::LeftButton);
    QTest::mouseClick(m_pPrev, Qt::LeftButton);
    // With no list the index is -1, and each click still emits it once.
    EXPECT_EQ(Args(spy), (QList<int>{-1, -1}));

    m_oViewer.SetPictureList(ThreeSingleColours());
    EXPECT_EQ(m_oViewer.GetCurrentIndex(), 0);
    // Setting a list moves the index to 0 without emitting pic_index_changed.
    EXPECT_TRUE(spy.isEmpty());
    // Prev from index 0 wraps to the last index, 2, and Next from 2 wraps back to 0. The point
    // (267, 20) lies in the top middle, which a single-colour picture fills.
    const struct {
        QPushButton* button;
        int index;
        QRgb colour;
    } steps[] = {
        {m_pPrev, 2, kBlue}, {m_pNext, 0, kRed}, {m_pNext, 1, kGreen}, {m_pNext, 2, kBlue}, {m_pNext, 0, kRed}};
    for (const auto& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(Args(spy), QList<int>{s.index});
        EXPECT_EQ(m_oViewer.GetCurrentIndex(), s.index);
        EXPECT_EQ(Render().pixel(267, 20), s.colour) << s.index;
    }

    // An empty list keeps the index and shows only the background.
    m_oViewer.SetPictureList({});
    EXPECT_EQ(m_oViewer.GetCurrentIndex(), 0);
    EXPECT_FALSE(m_oViewer.HasPicture());
    EXPECT_EQ(Render().pixel(267, 20), kBackground);
}

TEST_F(PictureViewerTest, TheTableRowShowsItsPictureSilentlyAndOutOfRangeDoesNothing)
{
    m_oViewer.SetPictureList(ThreeSingleColours());
    QSignalSpy spy(&m_oViewer, &CShowPictureWidget::pic_index_changed);
    const struct {
        int row;
        int index;
    } cases[] = {{1, 1}, {5, 1}, {3, 1}, {-1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        m_oViewer.On_RowselChanged(c.row);
        EXPECT_EQ(m_oViewer.GetCurrentIndex(), c.index) << c.row;
    }
    // On_RowselChanged moves the index without emitting pic_index_changed, unlike the buttons.
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(PictureViewerTest, WheelZoomsInHalfStepsBetweenOneAndFive)
{
    m_oViewer.SetPictureList({Snapshot(QStringLiteral("q.png"))});
    const QPoint at(10, 10);
    // Each +120 adds 0.5, up to 5.0, and each negative delta, even -1, takes off 0.5, down to 1.0.
    // A zero delta, or a step past either bound, leaves the zoom as it is.
    const struct {
        int delta;
        double zoom;
    } steps[] = {{120, 1.5},  {120, 2.0},  {0, 2.0},    {120, 2.5},  {120, 3.0},  {120, 3.5},  {120, 4.0},
                 {120, 4.5},  {120, 5.0},  {120, 5.0},  {-120, 4.5}, {-1, 4.0},   {-120, 3.5}, {-120, 3.0},
                 {-120, 2.5}, {-120, 2.0}, {-120, 1.5}, {-120, 1.0}, {-120, 1.0}, {0, 1.0}};
    for (const auto& s : steps) {
        const double before = m_oViewer.GetZoom();
        Wheel(at, s.delta);
        EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), s.zoom) << before << " by " << s.delta;
    }
}

TEST_F(PictureViewerTest, AZoomStepKeepsThePointUnderThePointerAndDrawsThroughATransform)
{
    m_oViewer.SetPictureList({Snapshot(QStringLiteral("q.png"))});
    QImage image = Render();
    EXPECT_EQ(image.pixel(10, 10), kRed);
    EXPECT_EQ(image.pixel(524, 10), kGreen);
    EXPECT_EQ(image.pixel(10, 343), kBlue);
    EXPECT_EQ(image.pixel(524, 343), kYellow);

    // A sideways swipe changes nothing.
    Wheel(QPoint(267, 176), 0);
    EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.0);
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(0, 0));

    // Going from 1.0 to 1.5 at (267, 176): 534x353 times 1.5 is 801x529.5, shown as 801x529. The
    // offset is the pointer minus the pointer times 1.5: 267−400.5 and 176−264, giving (-133,
    // -88).
    Wheel(QPoint(267, 176), 120);
    EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.5);
    EXPECT_EQ(m_oViewer.GetDisplaySize(), QSize(801, 529));
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(-133, -88));
    // The picture's centre, where its quadrants meet, stays under the pointer.
    image = Render();
    // The quadrants meet at the display centre, 400.5−133 and 264.5−88, about (267.5, 176.5);
    // these four pixels lie about 5 px to either side of it.
    EXPECT_EQ(image.pixel(262, 171), kRed);
    EXPECT_EQ(image.pixel(273, 171), kGreen);
    EXPECT_EQ(image.pixel(262, 182), kBlue);
    EXPECT_EQ(image.pixel(273, 182), kYellow);

    // A sideways swipe while zoomed changes nothing either.
    Wheel(QPoint(10, 10), 0);
    EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.5);
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(-133, -88));
}

TEST_F(PictureViewerTest, DragsAndZoomsNeverUncoverTheBackground)
{
    m_oViewer.SetPictureList({Snapshot(QStringLiteral("q.png"))});
    // At zoom 1.0 the picture fills the widget and does not move.
    Drag(QPoint(100, 100), QPoint(300, 250));
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(0, 0));

    // Both steps at (0, 0) keep the offset at 0, because the point under the pointer is the
    // picture's origin; 534x353 times 2 gives 1068x706.
    Wheel(QPoint(0, 0), 120);
    Wheel(QPoint(0, 0), 120);
    ASSERT_DOUBLE_EQ(m_oViewer.GetZoom(), 2.0);
    EXPECT_EQ(m_oViewer.GetDisplaySize(), QSize(1068, 706));
    // Each drag moves the offset by its vector, clamped between widget minus display, (-534,
    // -353), and (0, 0). The first gives (-100, -50) and the second hits the lower bound. The
    // third gives (-534+100, -353+20) = (-434, -333), and the fourth hits the upper bound.
    const struct {
        QPoint from;
        QPoint to;
        QPoint offset;
    } drags[] = {
        {{300, 300}, {200, 250}, {-100, -50}},
        {{300, 300}, {-3000, -3000}, {-534, -353}},
        {{10, 10}, {110, 30}, {-434, -333}},
        {{0, 0}, {4000, 4000}, {0, 0}},
    };
    for (const auto& d : drags) {
        Drag(d.from, d.to);
        EXPECT_EQ(m_oViewer.GetOffset(), d.offset) << d.to.x() << "," << d.to.y();
    }
    // The offset is back at (0, 0), so the red top-left quadrant sits at the widget's corner.
    EXPECT_EQ(Render().pixel(2, 2), kRed);

    // Zooming out at the far corner pulls the picture back over the widget.
    Drag(QPoint(300, 300), QPoint(-3000, -3000));
    // Unclamped, this step from (-534, -353) would give (-400.5, -264.75). At display 801x529 the
    // lower bound is (534−801, 353−529) = (-267, -176), which is what remains, so the yellow
    // corner stays at the bottom-right.
    Wheel(QPoint(0, 0), -120);
    EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.5);
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(-267, -176));
    EXPECT_EQ(Render().pixel(531, 350), kYellow);
}

TEST_F(PictureViewerTest, ResizingANewPictureOrANewListResetsTheZoom)
{
    const QList<CSnapBean> three = ThreeSingleColours();
    // Each action follows a zoom to 1.5 and must restore zoom 1.0, offset (0, 0) and a display the
    // size of the widget.
    const struct {
        const char* what;
        std::function<void()> action;
    } resets[] = {
        {"resize", [this] { m_oViewer.resize(600, 400); }},
        {"next picture", [this] { m_oViewer.on_btnNext_clicked(); }},
        {"table row", [this] { m_oViewer.On_RowselChanged(0); }},
        {"new list", [this, three] { m_oViewer.SetPictureList(three); }},
    };
    m_oViewer.SetPictureList(three);
    for (const auto& r : resets) {
        Wheel(QPoint(100, 100), 120);
        ASSERT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.5) << r.what;
        r.action();
        EXPECT_DOUBLE_EQ(m_oViewer.GetZoom(), 1.0) << r.what;
        EXPECT_EQ(m_oViewer.GetOffset(), QPoint(0, 0)) << r.what;
        EXPECT_EQ(m_oViewer.GetDisplaySize(), m_oViewer.size()) << r.what;
    }
}

TEST_F(PictureViewerTest, AnUnreadableFileShowsOnlyTheBackground)
{
    // The file holds text under a .png name, so it exists but cannot be loaded as a picture.
    const QString path = m_oDir.filePath(QStringLiteral("broken.png"));
    {
        // The inner scope closes the file before the viewer reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    CSnapBean broken;
    broken.m_strFilePath = path.toLocal8Bit().toStdString();
    m_oViewer.SetPictureList({broken});
    // The index still moves to 0 while HasPicture reports false; the wheel and the drag then find
    // no picture to zoom or move.
    EXPECT_EQ(m_oViewer.GetCurrentIndex(), 0);
    EXPECT_FALSE(m_oViewer.HasPicture());
    Wheel(QPoint(100, 100), 120);
    Drag(QPoint(100, 100), QPoint(50, 50));
    EXPECT_EQ(m_oViewer.GetOffset(), QPoint(0, 0));
    EXPECT_EQ(Render().pixel(267, 20), kBackground);
}

TEST(PictureTableTest, ReportsTheCurrentRowOncePerSelectionChange)
{
    // Three rows and two columns; the clicks below land on column 1.
    QStandardItemModel model(3, 2);
    TimelineViewPic table(nullptr);
    table.setModel(&model);
    table.resize(300, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QSignalSpy spy(&table, &TimelineViewPic::row_sel_changed);

    const auto clickRow = [&table, &model](int row) {
        const QRect cell = table.visualRect(model.index(row, 1));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // Selecting the row that is already current, clicking it again, or clearing the current index
    // emits nothing; a change to another row is reported once, with its number.
    const struct {
        const char* what;
        std::function<void()> action;
        QList<int> rows;
    } cases[] = {
        {"select row 1", [&table] { table.selectRow(1); }, {1}},
        {"the same row again", [&table] { table.selectRow(1); }, {}},
        {"click row 2", [&clickRow] { clickRow(2); }, {2}},
        {"click row 2 again", [&clickRow] { clickRow(2); }, {}},
        {"click row 0", [&clickRow] { clickRow(0); }, {0}},
        {"no current index left",
         [&table] { table.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear); },
         {}},
    };
    for (const auto& c : cases) {
        c.action();
        EXPECT_EQ(Args(spy), c.rows) << c.what;
    }
    // Clearing the current index with the Clear flag leaves no selection behind.
    EXPECT_FALSE(table.selectionModel()->hasSelection());
}

}  // namespace
