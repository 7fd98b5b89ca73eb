// The TV wall's rules without widgets: splice checks and blocks, pane layouts, pane looks, screen
// names and alarm marks, the sub-window's edge areas and anchored resizes, grid lines, the play bar's
// tables, the layout chooser's limits, the wall dialog's counts and the record query's day bounds.

#include "gui/common/gui_meta_types.h"
#include "gui/tvwall/wall_edge_areas.h"
#include "gui/tvwall/wall_grid.h"
#include "gui/tvwall/wall_info.h"
#include "gui/tvwall/wall_layout.h"
#include "gui/tvwall/wall_pane_layout.h"
#include "gui/tvwall/wall_pane_look.h"
#include "gui/tvwall/wall_play_ctrl.h"
#include "gui/tvwall/wall_query_record.h"
#include "gui/tvwall/wall_screen_marks.h"
#include "gui/tvwall/wall_splice.h"
#include "records/api_data_misc.h"
#include "ui_wall_play_ctrl.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>

#include <array>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// All bits set marks a screen or alarm slot with no channel: the unbound cell carries it,
// ToggleAlarmChannel refuses it, and Refresh treats it as "no alarm channel".
constexpr VY_ULONGLONG kNone = ~0ULL;

// Puts the decoder in the high 32 bits and the channel index in the low 32, so Channel(5, 3) is (5
// << 32) | 3; two channels share a decoder exactly when their high halves match.
VY_ULONGLONG Channel(unsigned decoder, unsigned index)
{
    return (static_cast<VY_ULONGLONG>(decoder) << 32) | index;
}

// Gives each cell a channel index of row * 10 + column, so cells in one case never share a
// channel; Bound(1, 2) binds Channel(7, 12). Decoder 7 and "not spliced" are the defaults, so only
// the arguments a case changes can trip a refusal.
WallSplice::Cell Bound(int row, int column, unsigned decoder = 7, bool spliced = false)
{
    return {row, column, spliced, Channel(decoder, static_cast<unsigned>(row * 10 + column))};
}

}  // namespace

// Each case breaks one or more rules, and the expected code fixes which refusal Check reports for
// that mix. With too few cells, a spliced cell, an unbound cell, a second decoder, a ragged shape
// or a gap, the result names that fault even when other cells are fine.
TEST(WallSpliceTest, RefusalsComeInTheirOrder)
{
    struct Case {
        const char* name;
        QList<WallSplice::Cell> cells;
        int result;
    };
    // Sits at (0, 1) next to Bound(0, 0), so the pair is a contiguous one-row matrix and the
    // missing binding is the only thing wrong.
    const WallSplice::Cell unbound{0, 1, false, kNone};
    const std::vector<Case> cases = {
        {"none", {}, WallSplice::kTooFew},
        {"one", {Bound(0, 0)}, WallSplice::kTooFew},
        {"spliced before unbound", {Bound(0, 0), Bound(0, 1, 7, true), unbound}, WallSplice::kSpliced},
        {"unbound", {Bound(0, 0), unbound}, WallSplice::kUnbound},
        {"unbound first", {unbound, Bound(0, 0)}, WallSplice::kUnbound},
        {"other decoder", {Bound(0, 0), Bound(0, 1, 8)}, WallSplice::kOtherDecoder},
        {"row lacks a column", {Bound(0, 0), Bound(0, 1), Bound(1, 0)}, WallSplice::kNotMatrix},
        {"gap in a row", {Bound(0, 0), Bound(0, 2)}, WallSplice::kNotContiguous},
        {"gap in a column", {Bound(0, 1), Bound(2, 1)}, WallSplice::kNotContiguous},
        {"gap in both", {Bound(0, 0), Bound(0, 2), Bound(2, 0), Bound(2, 2)}, WallSplice::kNotContiguous},
    };
    for (const Case& c : cases) {
        // The -1 sentinel lets the next check prove that Check leaves the block untouched whenever
        // it refuses.
        WallSplice::Block block{-1, -1, -1, -1};
        EXPECT_EQ(WallSplice::Check(c.cells, &block), c.result) << c.name;
        EXPECT_EQ(block.row, -1) << c.name << ": a refusal writes no block";
    }
    // Only four texts exist: kOtherDecoder shares kUnbound's wording and kNotMatrix shares
    // kNotContiguous's, as the two equality checks below pin down.
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kTooFew),
              QStringLiteral("Please select a screen which is not spliced."));
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kSpliced),
              QStringLiteral("Please select screen which is not spliced."));
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kUnbound),
              QStringLiteral("Please select screens bound to channels of same DC."));
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kOtherDecoder), WallSplice::RefusalText(WallSplice::kUnbound));
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kNotContiguous),
              QStringLiteral("Please select matrix of screen to splice."));
    EXPECT_EQ(WallSplice::RefusalText(WallSplice::kNotMatrix), WallSplice::RefusalText(WallSplice::kNotContiguous));
}

// On success Check writes the block's origin as the smallest row and smallest column, whatever the
// cell order. It writes the span as a column count and a row count. For example, cells (1,2) and
// (0,2) give row 0, column 2, 1 column, 2 rows. The aggregate order is row, column, columns, rows.
TEST(WallSpliceTest, BlocksAnchorAtTheSmallestCell)
{
    struct Case {
        QList<WallSplice::Cell> cells;
        WallSplice::Block block;
    };
    const std::vector<Case> cases = {
        {{Bound(0, 0), Bound(0, 1)}, {0, 0, 2, 1}},
        {{Bound(1, 2), Bound(0, 2)}, {0, 2, 1, 2}},
        {{Bound(2, 2), Bound(1, 1), Bound(2, 1), Bound(1, 2)}, {1, 1, 2, 2}},
        {{Bound(3, 0), Bound(3, 1), Bound(3, 2), Bound(4, 0), Bound(4, 1), Bound(4, 2)}, {3, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        WallSplice::Block block;
        // ASSERT rather than EXPECT, because the field checks after it mean nothing if Check
        // refused.
        ASSERT_EQ(WallSplice::Check(c.cells, &block), WallSplice::kOk);
        EXPECT_EQ(block.row, c.block.row);
        EXPECT_EQ(block.column, c.block.column);
        EXPECT_EQ(block.columns, c.block.columns);
        EXPECT_EQ(block.rows, c.block.rows);
    }
}

// FitsWall is called with the block as row, column, columns, rows and a 3 by 3 wall. A block fits
// only with positive spans and its far edges inside the wall. {1,1,3,2} fails because column 1
// plus 3 columns reaches 4. The kHuge cases make row + rows or column + columns overflow an int,
// so the check must refuse them instead of letting the sum wrap into range.
TEST(WallSpliceTest, AReportedBlockMustLieInsideTheWall)
{
    constexpr int kHuge = std::numeric_limits<int>::max();
    const struct {
        int row, column, columns, rows;
        bool fits;
    } cases[] = {
        {0, 0, 2, 2, true},          {1, 1, 2, 2, true},       {1, 1, 3, 2, false},     {2, 0, 1, 2, false},
        {0, 0, 0, 2, false},         {0, 0, 2, -1, false},     {1, 0, 1, kHuge, false}, {0, 1, kHuge, 1, false},
        {2, 2, kHuge, kHuge, false}, {0, 0, -kHuge, 1, false},
    };
    // Each mismatch prints the block's origin and span, so a failing row of the table can be found
    // at once.
    for (const auto& c : cases) {
        EXPECT_EQ(WallSplice::FitsWall(c.row, c.column, c.columns, c.rows, 3, 3), c.fits)
            << c.row << "," << c.column << " spanning " << c.columns << " x " << c.rows;
    }
}

// Cells(code) lists one entry per pane, with an origin and row and column spans. Every code from 0
// to 22 is walked; codes missing from the map must give a single pane.
TEST(WallPaneLayoutTest, CodesGivePanesCellsAndSpans)
{
    // Maps layout code to pane count; code 12 has 16 panes, 14 has 25 and 16 has 36.
    const std::map<int, int> counts = {{0, 1}, {1, 3}, {2, 4}, {6, 7}, {7, 8}, {8, 9}, {12, 16}, {14, 25}, {16, 36}};
    for (int code = 0; code <= 22; ++code) {
        const auto found = counts.find(code);
        const int expected = found != counts.end() ? found->second : 1;
        const QList<WallPaneLayout::Cell> cells = WallPaneLayout::Cells(code);
        EXPECT_EQ(cells.size(), expected) << "code " << code;
        // No two panes share a cell.
        std::set<std::pair<int, int>> taken;
        for (const WallPaneLayout::Cell& cell : cells) {
            for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) {
                for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                    EXPECT_TRUE(taken.insert({r, c}).second) << "code " << code << " cell " << r << "," << c;
                }
            }
        }
    }
    // Single cells of the seven-, eight- and nine-pane layouts (codes 6, 7 and 8).
    using Cell = WallPaneLayout::Cell;
    // A pointer to an int member of Cell lets one table check any field. The loop applies it with
    // .*, so {6, 0, &Cell::rowSpan, 3} reads Cells(6).at(0).rowSpan.
    const struct {
        int code;
        int pane;
        int Cell::*field;
        int value;
    } picks[] = {
        {6, 0, &Cell::rowSpan, 3}, {6, 0, &Cell::columnSpan, 1}, {6, 1, &Cell::row, 0},
        {6, 1, &Cell::column, 1},  {6, 6, &Cell::row, 2},        {6, 6, &Cell::column, 2},
        {7, 5, &Cell::column, 5},  {7, 6, &Cell::row, 1},        {7, 6, &Cell::columnSpan, 3},
        {7, 7, &Cell::column, 3},  {7, 7, &Cell::columnSpan, 3}, {8, 5, &Cell::row, 1},
        {8, 5, &Cell::column, 2},
    };
    for (const auto& pick : picks) {
        EXPECT_EQ(WallPaneLayout::Cells(pick.code).at(pick.pane).*pick.field, pick.value)
            << "code " << pick.code << " pane " << pick.pane;
    }
    // The zoom rule splits the codes: 0, 1, 2, 6, 8 and 12 hide the other panes when one is
    // zoomed, while 7, 14, 16 and the single-pane code 3 do not.
    for (int code : {0, 1, 2, 6, 8, 12}) {
        EXPECT_TRUE(WallPaneLayout::HidesOthersOnZoom(code)) << code;
    }
    for (int code : {7, 14, 16, 3}) {
        EXPECT_FALSE(WallPaneLayout::HidesOthersOnZoom(code)) << code;
    }
}

// For(state) turns a pane's state into its text colour, its background, and whether the close
// button, status image, alarm label and alarm button show. Backgrounds are checked with contains,
// since the full background string holds more than the colour.
TEST(WallPaneLookTest, StateGivesColoursAndIndicators)
{
    const QString selectedConfig = QStringLiteral("color: rgb(0, 161, 255);");
    const QString selectedLive = QStringLiteral("color: rgb(255, 210, 0);");
    const QString plain = QStringLiteral("color: rgb(49, 52, 56);");
    const QString playing = QStringLiteral("rgba(129, 130, 92, 255)");
    const QString bound = QStringLiteral("rgba(78, 117, 143, 255)");
    const QString unbound = QStringLiteral("rgba(98, 106, 115, 255)");
    struct Case {
        const char* name;
        WallPaneLook::State state;  // config, selected, bound, camera, play type, alarming, alarm channel
        QString colour;
        QString background;
        bool close;
        QString status;
        bool alarmLabel;
        bool alarmButton;
    };
    // In config mode, selection gives the config colour, and a bound pane keeps the bound
    // background even with a camera. Live panes get the playing background only with a bound
    // screen and a play type that plays. A camera on an unbound screen looks unbound. Type 7
    // without a camera still shows the sequence image but no close button.
    const std::vector<Case> cases = {
        {"fresh unbound",
         {false, false, false, false, 0, false, false},
         plain,
         unbound,
         false,
         QString(),
         false,
         false},
        {"config selected bound",
         {true, true, true, false, 0, false, false},
         selectedConfig,
         bound,
         true,
         QString(),
         false,
         false},
        {"config unbound",
         {true, false, false, false, 2, false, false},
         plain,
         unbound,
         false,
         QString(),
         false,
         false},
        {"config camera stays bound look",
         {true, false, true, true, 2, false, false},
         plain,
         bound,
         true,
         QString(),
         false,
         false},
        {"live selected",
         {false, true, true, true, 2, false, false},
         selectedLive,
         playing,
         true,
         QStringLiteral(":/png/wall-live-status.png"),
         false,
         false},
        {"camera on unbound screen",
         {false, false, false, true, 0, false, false},
         plain,
         unbound,
         false,
         QString(),
         false,
         false},
        {"bound no camera", {false, false, true, false, 0, false, false}, plain, bound, false, QString(), false, false},
        {"sequence without camera",
         {false, false, true, false, 7, false, false},
         plain,
         playing,
         false,
         QStringLiteral(":/png/wall-seq-status.png"),
         false,
         false},
        {"sequence 6",
         {false, false, true, true, 6, false, false},
         plain,
         playing,
         true,
         QStringLiteral(":/png/wall-seq-status.png"),
         false,
         false},
        {"recording",
         {false, false, true, true, 4, false, false},
         plain,
         playing,
         true,
         QStringLiteral(":/png/wall-rec-status.png"),
         false,
         false},
        {"idle type 3", {false, false, true, true, 3, false, false}, plain, playing, true, QString(), false, false},
        {"alarm channel", {false, false, true, false, 0, false, true}, plain, bound, false, QString(), false, true},
        {"alarming", {false, false, true, false, 0, true, true}, plain, bound, false, QString(), true, false},
    };
    // The status image is visible exactly when a path is expected. The style sheet must begin with
    // the .WallGrid block and the chosen colour, so the text colour reaches the stylesheet.
    for (const Case& c : cases) {
        const WallPaneLook look = WallPaneLook::For(c.state);
        EXPECT_EQ(look.textColour, c.colour) << c.name;
        EXPECT_TRUE(look.background.contains(c.background)) << c.name << ": " << look.background.toStdString();
        EXPECT_EQ(look.closeVisible, c.close) << c.name;
        EXPECT_EQ(look.statusVisible, !c.status.isEmpty()) << c.name;
        EXPECT_EQ(look.statusImage, c.status) << c.name;
        EXPECT_EQ(look.alarmLabelVisible, c.alarmLabel) << c.name;
        EXPECT_EQ(look.alarmButtonVisible, c.alarmButton) << c.name;
        EXPECT_TRUE(look.StyleSheet().startsWith(QStringLiteral(".WallGrid{") + c.colour + QLatin1Char(' '))) << c.name;
    }
    const QString style = WallPaneLook::StatusStyle(QStringLiteral(":/png/wall-rec-status.png"));
    // StatusStyle wraps the image path in a fixed QPushButton rule: a max-height prefix, 36
    // spaces, the background-image url and a closing border rule.
    EXPECT_TRUE(style.startsWith(QStringLiteral("QPushButton{max-height:24px;") + QString(36, QLatin1Char(' '))));
    EXPECT_TRUE(style.contains(QStringLiteral("background-image: url(:/png/wall-rec-status.png);")));
    EXPECT_TRUE(style.endsWith(QStringLiteral("border:0px;}")));
}

// UnboundName joins two numbers with a dash. BoundName writes the decoder name, a colon and the
// channel's low index plus one, then appends each extra name after a '+'. Channel(5, 3) under
// "Dec" gives "Dec:4", and the decoder half (5) never appears.
TEST(WallScreenMarksTest, NamesOfScreens)
{
    EXPECT_EQ(WallScreenMarks::UnboundName(1, 2), QStringLiteral("1-2"));
    EXPECT_EQ(WallScreenMarks::UnboundName(0, 10), QStringLiteral("0-10"));
    EXPECT_EQ(WallScreenMarks::BoundName(QStringLiteral("D"), Channel(5, 0), {WallScreenMarks::UnboundName(0, 1)}),
              QStringLiteral("D:1+0-1"));
    EXPECT_EQ(WallScreenMarks::BoundName(QStringLiteral("Dec"), Channel(5, 3), {}), QStringLiteral("Dec:4"));
    EXPECT_EQ(
        WallScreenMarks::BoundName(QStringLiteral("D"), Channel(5, 0), {QStringLiteral("1-0"), QStringLiteral("1-1")}),
        QStringLiteral("D:1+1-0+1-1"));
}

// ToggleAlarmChannel refuses an unbound screen and leaves the alarm slot as it was. Toggling the
// current alarm channel clears the slot to kNone. Any other channel is proposed and written into
// the slot.
TEST(WallScreenMarksTest, AlarmToggleAndRefresh)
{
    VY_ULONGLONG alarm = Channel(5, 1);
    EXPECT_EQ(WallScreenMarks::ToggleAlarmChannel(kNone, &alarm), WallScreenMarks::kRefusedUnbound);
    EXPECT_EQ(alarm, Channel(5, 1));
    EXPECT_EQ(WallScreenMarks::ToggleAlarmChannel(Channel(5, 1), &alarm), WallScreenMarks::kCleared);
    EXPECT_EQ(alarm, kNone);
    EXPECT_EQ(WallScreenMarks::ToggleAlarmChannel(Channel(5, 2), &alarm), WallScreenMarks::kProposed);
    EXPECT_EQ(alarm, Channel(5, 2));

    // Both states name camera 77 and differ only in whether the alarm is playing, so the cases
    // isolate that flag.
    WallAlarmState playing;
    playing.m_ullAlarmCamera = 77;
    playing.m_bAlarmPlaying = true;
    WallAlarmState idle;
    idle.m_ullAlarmCamera = 77;
    // The marks before the refresh: alarming, marked as alarm channel, with camera 77. Refresh
    // receives them so it can keep or drop each mark.
    WallScreenMarks::Marks before;
    before.alarming = true;
    before.alarmChannel = true;
    before.alarmCamera = 77;
    struct Case {
        const char* name;
        VY_ULONGLONG service;
        VY_ULONGLONG screen;
        WallAlarmState state;
        bool alarmChannel;
        bool alarming;
        VY_ULONGLONG camera;
    };
    // Refresh(service channel, screen channel, state, before). With no service alarm channel, the
    // screen loses the channel mark and camera but keeps alarming from before. On the matching
    // screen, the camera and alarming follow the playing flag. Another screen loses every mark.
    const std::vector<Case> cases = {
        {"no alarm channel keeps alarming", kNone, Channel(5, 1), playing, false, true, kNone},
        {"this screen, playing", Channel(5, 1), Channel(5, 1), playing, true, true, 77},
        {"this screen, idle", Channel(5, 1), Channel(5, 1), idle, true, false, kNone},
        {"another screen", Channel(5, 2), Channel(5, 1), playing, false, false, kNone},
    };
    for (const Case& c : cases) {
        const WallScreenMarks::Marks marks = WallScreenMarks::Refresh(c.service, c.screen, c.state, before);
        EXPECT_EQ(marks.alarmChannel, c.alarmChannel) << c.name;
        EXPECT_EQ(marks.alarming, c.alarming) << c.name;
        EXPECT_EQ(marks.alarmCamera, c.camera) << c.name;
    }
}

// Update(200 x 100) lays out twelve 3 px strips. Each corner is 15 px long, split into a
// horizontal and a vertical piece: top-left is 0,0,15,3 plus 0,3,3,12 (15 - 3). The top edge runs
// from 15 for 200 - 30 = 170 px. The right strips start at x 197, which is 200 - 3.
TEST(WallEdgeAreasTest, TwelveAreasAndTheirCursors)
{
    WallEdgeAreas edges;
    edges.Update(QSize(200, 100));
    struct Case {
        int area;
        QRect rect;
        Qt::CursorShape cursor;
    };
    const std::vector<Case> cases = {
        {WallEdgeAreas::kTopLeftH, {0, 0, 15, 3}, Qt::SizeFDiagCursor},
        {WallEdgeAreas::kTopLeftV, {0, 3, 3, 12}, Qt::SizeFDiagCursor},
        {WallEdgeAreas::kTop, {15, 0, 170, 3}, Qt::SizeVerCursor},
        {WallEdgeAreas::kTopRightV, {197, 0, 3, 15}, Qt::SizeBDiagCursor},
        {WallEdgeAreas::kTopRightH, {185, 0, 12, 3}, Qt::SizeBDiagCursor},
        {WallEdgeAreas::kLeft, {0, 15, 3, 70}, Qt::SizeHorCursor},
        {WallEdgeAreas::kRight, {197, 15, 3, 70}, Qt::SizeHorCursor},
        {WallEdgeAreas::kBottomLeftV, {0, 85, 3, 12}, Qt::SizeBDiagCursor},
        {WallEdgeAreas::kBottomLeftH, {0, 97, 15, 3}, Qt::SizeBDiagCursor},
        {WallEdgeAreas::kBottom, {15, 97, 170, 3}, Qt::SizeVerCursor},
        {WallEdgeAreas::kBottomRightH, {185, 97, 12, 3}, Qt::SizeFDiagCursor},
        {WallEdgeAreas::kBottomRightV, {197, 85, 3, 15}, Qt::SizeFDiagCursor},
    };
    // Probing each rect's centre checks that CursorAt hit-tests the same strips Rect reports. The
    // top-left and bottom-right corners give FDiag, the other two corners BDiag.
    for (const Case& c : cases) {
        EXPECT_EQ(edges.Rect(c.area), c.rect) << "area " << c.area;
        EXPECT_EQ(edges.CursorAt(c.rect.center()), c.cursor) << "area " << c.area;
    }
    // Away from every strip, CursorAt gives the arrow. With the arrow, DragFor gives kMove near
    // the top (y 20) but nothing at y 30 or outside the widget. A resize cursor plus the point
    // picks the edge or corner, so SizeVer means top at y 1 and bottom at y 98. A cursor of no
    // strip gives kNone.
    EXPECT_EQ(edges.CursorAt(QPoint(100, 50)), Qt::ArrowCursor);
    EXPECT_EQ(edges.DragFor(Qt::ArrowCursor, QPoint(100, 20)), WallEdgeAreas::kMove);
    EXPECT_EQ(edges.DragFor(Qt::ArrowCursor, QPoint(100, 30)), WallEdgeAreas::kNone);
    EXPECT_EQ(edges.DragFor(Qt::ArrowCursor, QPoint(-1, -1)), WallEdgeAreas::kNone);
    EXPECT_EQ(edges.DragFor(Qt::SizeVerCursor, QPoint(50, 1)), WallEdgeAreas::kTopEdge);
    EXPECT_EQ(edges.DragFor(Qt::SizeVerCursor, QPoint(50, 98)), WallEdgeAreas::kBottomEdge);
    EXPECT_EQ(edges.DragFor(Qt::SizeHorCursor, QPoint(1, 50)), WallEdgeAreas::kLeftEdge);
    EXPECT_EQ(edges.DragFor(Qt::SizeBDiagCursor, QPoint(198, 1)), WallEdgeAreas::kTopRight);
    EXPECT_EQ(edges.DragFor(Qt::SizeBDiagCursor, QPoint(1, 98)), WallEdgeAreas::kBottomLeft);
    EXPECT_EQ(edges.DragFor(Qt::SizeFDiagCursor, QPoint(1, 1)), WallEdgeAreas::kTopLeft);
    EXPECT_EQ(edges.DragFor(Qt::SizeFDiagCursor, QPoint(198, 98)), WallEdgeAreas::kBottomRight);
    EXPECT_EQ(edges.DragFor(Qt::WaitCursor, QPoint(1, 1)), WallEdgeAreas::kNone);
}

// Requested turns a drag and mouse position into a raw size, expandedTo clamps it to the minimum,
// and Placed then places the rect so the edges opposite the drag stay where they were. Dragging
// the top edge to y 145 would give a height of 5; it is clamped to 100 and placed at 150 - 100 =
// 50, keeping the bottom at 150.
TEST(WallEdgeAreasTest, ResizesKeepTheAnchoredEdges)
{
    const QRect geometry(50, 40, 120, 110);  // right edge 170, bottom edge 150
    const QSize minimum(100, 100);
    struct Case {
        WallEdgeAreas::Drag drag;
        QPoint mouse;
        QRect expected;
    };
    // Growing needs no clamp: the top edge to y 20 gives a height of 150 - 20 = 130 at y 20, and
    // the right edge to x 250 gives a width of 250 - 50 = 200.
    const std::vector<Case> cases = {
        // Pulled far past the minimum: held at 100 x 100 with the bottom (and right) edge in place.
        {WallEdgeAreas::kTopEdge, {80, 145}, {50, 50, 120, 100}},
        {WallEdgeAreas::kTopLeft, {165, 145}, {70, 50, 100, 100}},
        {WallEdgeAreas::kLeftEdge, {160, 60}, {70, 40, 100, 110}},
        {WallEdgeAreas::kTopRight, {60, 145}, {50, 50, 100, 100}},
        {WallEdgeAreas::kBottomLeft, {160, 60}, {70, 40, 100, 100}},
        // Growing.
        {WallEdgeAreas::kTopEdge, {80, 20}, {50, 20, 120, 130}},
        {WallEdgeAreas::kTopLeft, {30, 20}, {30, 20, 140, 130}},
        {WallEdgeAreas::kBottomEdge, {80, 200}, {50, 40, 120, 160}},
        {WallEdgeAreas::kRightEdge, {250, 60}, {50, 40, 200, 110}},
        {WallEdgeAreas::kBottomRight, {250, 200}, {50, 40, 200, 160}},
    };
    for (const Case& c : cases) {
        const QSize actual = WallEdgeAreas::Requested(c.drag, geometry, c.mouse).expandedTo(minimum);
        // The last argument is the grab offset; resizes here pass (-1, -1).
        const QPoint at = WallEdgeAreas::Placed(c.drag, geometry, actual, c.mouse, QPoint(-1, -1));
        EXPECT_EQ(QRect(at, actual), c.expected) << "drag " << c.drag;
    }
    // A move places the widget at the mouse minus the grab offset: (300, 200) - (40, 10) = (260,
    // 190), with the size unchanged.
    EXPECT_EQ(WallEdgeAreas::Placed(WallEdgeAreas::kMove, geometry, geometry.size(), QPoint(300, 200), QPoint(40, 10)),
              QPoint(260, 190));
}

// Lines(rect, columns, rows) returns columns - 1 vertical lines, then rows - 1 horizontal ones.
// Vertical lines run from top to rect.bottom() (79) and horizontal ones from left to rect.right()
// (100). With width 101 and 3 columns, the lines sit at 33 and 66, a truncated step of 33 taken
// twice rather than 101 * 2 / 3 = 67.
TEST(WallGridTest, DottedLinesSplitTheFrame)
{
    const QRect r(0, 0, 101, 80);
    EXPECT_TRUE(WallGrid::Lines(r, 1, 1).isEmpty());
    EXPECT_TRUE(WallGrid::Lines(r, 0, -3).isEmpty()) << "counts below 1 count as 1";
    const QList<QLine> half = WallGrid::Lines(r, 2, 1);
    ASSERT_EQ(half.size(), 1);
    EXPECT_EQ(half.at(0), QLine(50, 0, 50, 79));
    const QList<QLine> three = WallGrid::Lines(r, 3, 2);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three.at(0), QLine(33, 0, 33, 79));
    EXPECT_EQ(three.at(1), QLine(66, 0, 66, 79));
    EXPECT_EQ(three.at(2), QLine(0, 40, 100, 40));
}

// Twelve slider positions map to speed codes and labels, and PositionOf maps each code back. Every
// code outside the table gives -1. The loop reads the arrays up to kPositions, so they must keep
// one entry per position.
TEST(WallPlayCtrlTest, SpeedTableAndPlayStates)
{
    const VY_UINT codes[] = {21, 20, 2, 3, 4, 7, 8, 9, 10, 11, 16, 17};
    const char* const labels[] = {"-16x", "-8x", "-4x", "-2x", "-1x", "1/4x", "1/2x", "1x", "2x", "4x", "8x", "16x"};
    for (int i = 0; i < WallPlayCtrl::kPositions; ++i) {
        EXPECT_EQ(WallPlayCtrl::CodeAt(i), codes[i]);
        EXPECT_EQ(WallPlayCtrl::LabelAt(i), QLatin1String(labels[i]));
        EXPECT_EQ(WallPlayCtrl::PositionOf(codes[i]), i);
    }
    for (VY_UINT unknown : {0u, 1u, 5u, 6u, 12u, 13u, 14u, 15u, 18u, 19u, 22u, 100u}) {
        EXPECT_EQ(WallPlayCtrl::PositionOf(unknown), -1) << unknown;
    }
    // ControlsFor(type, paused) gives the visibility of nine bar controls. Types 0, 1, 3 and 5
    // show only live and rec. Type 2 shows stop and rec whether paused or not. Type 4 adds speed,
    // and paused swaps pause for resume. Types 6 and 7 show stop, prev, next and interval, with
    // pause or resume.
    struct Case {
        int playType;
        bool paused;
        // stop, live, rec, pause, resume, prev, next, interval, speed
        std::array<bool, 9> shown;
    };
    const std::vector<Case> cases = {
        {0, false, {false, true, true, false, false, false, false, false, false}},
        {1, true, {false, true, true, false, false, false, false, false, false}},
        {2, false, {true, false, true, false, false, false, false, false, false}},
        {2, true, {true, false, true, false, false, false, false, false, false}},
        {3, false, {false, true, true, false, false, false, false, false, false}},
        {4, false, {true, true, true, true, false, false, false, false, true}},
        {4, true, {true, true, true, false, true, false, false, false, true}},
        {5, false, {false, true, true, false, false, false, false, false, false}},
        {6, false, {true, false, false, true, false, true, true, true, false}},
        {6, true, {true, false, false, false, true, true, true, true, false}},
        {7, true, {true, false, false, false, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        const WallPlayCtrl::Controls s = WallPlayCtrl::ControlsFor(c.playType, c.paused);
        const std::array<bool, 9> got = {s.stop, s.live, s.rec, s.pause, s.resume, s.prev, s.next, s.interval, s.speed};
        EXPECT_EQ(got, c.shown) << "type " << c.playType << " paused " << c.paused;
    }
}

// SetMaxWindows shows the buttons whose window counts do not exceed the maximum. With counts 1, 3,
// 4, 7, 9, 16, 25 and 36, a maximum of 8 shows four buttons and 35 shows seven. Zero or a negative
// maximum hides them all. The loop checks that the shown ones are always a leading run.
TEST(WallLayoutTest, MaximumShowsTheButtonsThatFit)
{
    RegisterGuiMetaTypes();
    WallLayout chooser;
    struct Case {
        int maximum;
        int shown;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {-1, 0}, {4, 3}, {8, 4}, {9, 5}, {35, 7}, {36, 8}, {64, 8}}) {
        chooser.SetMaxWindows(c.maximum);
        int shown = 0;
        for (int i = 0; i < WallLayout::kButtons; ++i) {
            shown += chooser.GetButton(i)->isHidden() ? 0 : 1;
            EXPECT_EQ(chooser.GetButton(i)->isHidden(), i >= c.shown) << "maximum " << c.maximum << " button " << i;
        }
        EXPECT_EQ(shown, c.shown);
    }
    const int codes[] = {0, 1, 2, 6, 8, 12, 14, 16};
    const int windows[] = {1, 3, 4, 7, 9, 16, 25, 36};
    for (int i = 0; i < WallLayout::kButtons; ++i) {
        EXPECT_EQ(WallLayout::CodeAt(i), codes[i]);
        EXPECT_EQ(WallLayout::WindowsAt(i), windows[i]);
    }
    chooser.show();
    // A click emits OnClickLayout with that button's layout code, so button 4 sends 8, and the
    // chooser hides itself.
    QSignalSpy chosen(&chooser, &WallLayout::OnClickLayout);
    chooser.GetButton(4)->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 8);
    EXPECT_TRUE(chooser.isHidden());
    // Losing activation hides it without a choice; other objects' events pass the filter.
    chooser.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    // eventFilter lets a deactivation aimed at a button pass (returns false) without hiding. Only
    // the chooser's own WindowDeactivate hides it, and that emits no choice.
    EXPECT_FALSE(chooser.eventFilter(chooser.GetButton(0), &deactivate));
    EXPECT_FALSE(chooser.isHidden());
    QCoreApplication::sendEvent(&chooser, &deactivate);
    EXPECT_TRUE(chooser.isHidden());
    EXPECT_EQ(chosen.count(), 1);
}

// ClampCount parses the text and clamps it into 1..10. Empty text gives 1, and a number too large
// for an int gives 10 rather than wrapping or failing to 1.
TEST(WallInfoTest, CountsClampIntoOneToTen)
{
    struct Case {
        const char* text;
        int count;
    };
    for (const Case& c : std::vector<Case>{
             {"15", 10}, {"0", 1}, {"1", 1}, {"10", 10}, {"7", 7}, {"", 1}, {"99999999999999999999999", 10}}) {
        EXPECT_EQ(WallInfo::ClampCount(QLatin1String(c.text)), c.count) << c.text;
    }
}

// Under TZ=Europe/Berlin (the variant of this executable) the two change days are 23 and 25 hours long.
TEST(WallInfoTest, TheSpliceCheckAsksOnlyAboutScreensAWallWindowBuilds)
{
    // ForEachScreen visits at most 10 rows and 10 columns, with id row * columns + column using
    // the wall's full column count. So 12 x 3 gives 30 visits ending at 29, and 4000 x 4000 gives
    // 100 ending at 9 * 4000 + 9. Zero or negative rows give none.
    constexpr int kHuge = std::numeric_limits<int>::max();
    const struct {
        int rows, columns;
        int visits;
        int last;
    } cases[] = {
        {2, 3, 6, 5},      {12, 3, 30, 29}, {0, 4, 0, -1}, {-3, 4, 0, -1}, {4000, 4000, 100, 9 * 4000 + 9},
        {kHuge, 1, 10, 9},
    };
    for (const auto& c : cases) {
        CTvwallBean wall;
        wall.m_nRows = c.rows;
        wall.m_nColumns = c.columns;
        std::vector<int> ids;
        // A stop well past any wall: an unbounded walk shows as 1000 visits.
        WallInfo::ForEachScreen(wall, [&ids](int screenId) {
            ids.push_back(screenId);
            return ids.size() < 1000;
        });
        EXPECT_EQ(static_cast<int>(ids.size()), c.visits) << c.rows << " x " << c.columns;
        EXPECT_EQ(ids.empty() ? -1 : ids.back(), c.last) << c.rows << " x " << c.columns;
    }
    // Screen ids past the int range are never asked about.
    CTvwallBean wide;
    wide.m_nRows = 3;
    wide.m_nColumns = kHuge;
    std::vector<int> ids;
    // With kHuge columns, any row after the first would need an id past the int range. The walk
    // must stop before that, so every id seen stays non-negative and there are at most 100.
    WallInfo::ForEachScreen(wide, [&ids](int screenId) {
        ids.push_back(screenId);
        return ids.size() < 1000;
    });
    EXPECT_LE(ids.size(), 100U);
    for (const int id : ids) {
        EXPECT_GE(id, 0);
    }
    // The visit decides when to stop.
    CTvwallBean wall;
    wall.m_nRows = 2;
    wall.m_nColumns = 2;
    int visits = 0;
    // Returning false ends the walk after that visit: id 0 continues and id 1 stops, giving two
    // visits.
    WallInfo::ForEachScreen(wall, [&visits](int screenId) {
        ++visits;
        return screenId < 1;
    });
    EXPECT_EQ(visits, 2);
}

// DayBounds gives the local midnight that starts the date and the next local midnight. An ordinary
// day therefore spans 86400 seconds, and daylight-saving change days span 23 or 25 hours.
TEST(WallQueryRecordTest, DayBoundsAreLocalMidnights)
{
    int start = 0;
    int end = 0;
    WallQueryRecord::DayBounds(QDate(2026, 6, 10), &start, &end);
    EXPECT_EQ(end - start, 86400);
    EXPECT_EQ(start, static_cast<int>(QDateTime(QDate(2026, 6, 10), QTime(0, 0), Qt::LocalTime).toTime_t()));
    // The change-day lengths depend on the zone, so they are checked only when TZ is exactly
    // Europe/Berlin.
    if (qgetenv("TZ") != "Europe/Berlin") {
        return;
    }
    WallQueryRecord::DayBounds(QDate(2026, 3, 29), &start, &end);
    EXPECT_EQ(end - start, 23 * 3600);
    WallQueryRecord::DayBounds(QDate(2026, 10, 25), &start, &end);
    EXPECT_EQ(end - start, 25 * 3600);
    // On the autumn change day, local midnight is still under summer time (UTC+2), so it falls two
    // hours before that day's UTC midnight.
    EXPECT_EQ(start, static_cast<int>(QDateTime(QDate(2026, 10, 25), QTime(0, 0), Qt::UTC).toTime_t()) - 2 * 3600);
}

// The test reads the bar's generated ui directly. Its slider has twelve positions (maximum 11),
// matching the speed table.
TEST(WallPlayCtrlTest, TheBarShowsItsStateAndMovesTheSlider)
{
    RegisterGuiMetaTypes();
    WallPlayCtrl bar;
    bar.show();
    Ui::WallPlayCtrl* ui = bar.m_ui;
    // Built with every control up and "1x" on the label while the slider sits at 9.
    EXPECT_FALSE(ui->btnPrev->isHidden());
    EXPECT_EQ(ui->label_speed->text(), QStringLiteral("1x"));
    EXPECT_EQ(ui->PlaybackSpeed->value(), 9);
    EXPECT_EQ(ui->PlaybackSpeed->maximum(), 11);

    // For every type, pause flag and enabled flag, SetPlayState must show exactly what ControlsFor
    // says. The speed label follows the speed flag. Live and rec take the enabled flag, and the
    // screen-layout button always stays visible.
    for (int type = 0; type <= 7; ++type) {
        for (bool paused : {false, true}) {
            for (bool enabled : {false, true}) {
                bar.SetPlayState(type, paused, enabled);
                const WallPlayCtrl::Controls c = WallPlayCtrl::ControlsFor(type, paused);
                const std::array<bool, 10> got = {!ui->btnStop->isHidden(),       !ui->btnLive->isHidden(),
                                                  !ui->btnRec->isHidden(),        !ui->btnPause->isHidden(),
                                                  !ui->btnResume->isHidden(),     !ui->btnPrev->isHidden(),
                                                  !ui->btnNext->isHidden(),       !ui->btnInterval->isHidden(),
                                                  !ui->PlaybackSpeed->isHidden(), !ui->label_speed->isHidden()};
                const std::array<bool, 10> want = {c.stop, c.live, c.rec,      c.pause, c.resume,
                                                   c.prev, c.next, c.interval, c.speed, c.speed};
                EXPECT_EQ(got, want) << "type " << type << " paused " << paused;
                EXPECT_EQ(ui->btnLive->isEnabled(), enabled);
                EXPECT_EQ(ui->btnRec->isEnabled(), enabled);
                EXPECT_FALSE(ui->btnScreenLayout->isHidden());
            }
        }
    }

    // SetSpeed(code) moves the slider to PositionOf(code), so code 9 puts it at position 7.
    // set_speed fires once, carrying the code.
    QSignalSpy speeds(&bar, &WallPlayCtrl::set_speed);
    bar.SetSpeed(9);
    EXPECT_EQ(ui->PlaybackSpeed->value(), 7);
    EXPECT_EQ(ui->label_speed->text(), QStringLiteral("1x"));
    ASSERT_EQ(speeds.count(), 1);
    EXPECT_EQ(speeds.at(0).at(0).value<VY_UINT>(), 9u);
    bar.SetSpeed(9);
    EXPECT_EQ(speeds.count(), 1) << "the position it holds reports nothing";
    // Codes missing from the table, including -1, leave the slider and signal count as they were.
    for (int unknown : {0, 1, 5, 6, 12, 13, 14, 15, 18, -1}) {
        bar.SetSpeed(unknown);
    }
    EXPECT_EQ(speeds.count(), 1);
    EXPECT_EQ(ui->PlaybackSpeed->value(), 7);
    // Moving the slider itself reports position 0's code 21, relabels it "-16x", and makes
    // GetSpeed return that code.
    ui->PlaybackSpeed->setValue(0);
    ASSERT_EQ(speeds.count(), 2);
    EXPECT_EQ(speeds.at(1).at(0).value<VY_UINT>(), 21u);
    EXPECT_EQ(ui->label_speed->text(), QStringLiteral("-16x"));
    EXPECT_EQ(bar.GetSpeed(), 21u);
}
