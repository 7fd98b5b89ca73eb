// The week grid inside the schedule editor: pressing selects then paints, dragging paints quarters,
// the day editor follows its row, extra days are deleted from it, and the cells and the scale as
// drawn at a 960-pixel time line.

#include "gui/common/vy_palette.h"
#include "gui/recplan/plan_model.h"
#include "gui/recplan/plan_sections.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/rec_plan_view_header.h"
#include "recplan_test_env.h"
#include "records/api_data_record.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class WeekGridTest : public RecPlanTest
{
protected:
    // An editable editor whose time line is exactly 960 px wide (10 px a quarter).
    void Build(const CPlanBean& plan, int height = 420)
    {
        m_pEditor = std::make_unique<RecPlanEdit>();
        m_pEditor->resize(1100, height);
        m_pEditor->show();
        m_pEditor->SetPlan(plan);
        m_pEditor->SetEditable(true);
        RecPlanTableViewEx* grid = m_pEditor->GetGrid();
        for (int pass = 0; pass < 4 && grid->columnWidth(1) != 960; ++pass) {
            m_pEditor->resize(m_pEditor->width() + 960 - grid->columnWidth(1), height);
            QApplication::processEvents();
        }
        // The name column: 100 px, wider where a day's name would not fit in the font.
        ASSERT_GE(grid->columnWidth(0), 100);
        ASSERT_EQ(grid->columnWidth(1), 960);
        m_nW0 = grid->columnWidth(0);
    }

    RecPlanTableViewEx* Grid() const { return m_pEditor->GetGrid(); }

    // The viewport point at the middle of a quarter in a row's band.
    QPoint At(int row, int quarter) const
    {
        return QPoint(m_nW0 + quarter * 10 + 5, Grid()->rowViewportPosition(row) + 11);
    }

    void Mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, Grid()->viewport()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Grid()->viewport(), &event);
    }

    std::string Monday(int slot) const
    {
        const CTimeSectBean& sect = m_pEditor->GetEditedTemplate().m_oPlan.m_oWeek[1].m_oSect[slot];
        return sect.m_strBegin + "-" + sect.m_strEnd;
    }

    std::unique_ptr<RecPlanEdit> m_pEditor;
    int m_nW0 = 100;
};

TEST_F(WeekGridTest, TheFirstPressSelectsTheSecondPaints)
{
    Build(CPlanBean());
    const QPoint eight = At(0, 32);
    Mouse(QEvent::MouseButtonPress, eight, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, eight, Qt::NoButton);
    EXPECT_EQ(Grid()->GetCurrentRow(), 0);
    EXPECT_EQ(Grid()->rowHeight(0), RecPlanTableViewEx::kOpenHeight);
    EXPECT_TRUE(Grid()->GetEditor()->isVisible());
    EXPECT_EQ(Monday(0), "00:00:00-00:00:00");
    Mouse(QEvent::MouseButtonPress, At(0, 32), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(0, 32), Qt::NoButton);
    EXPECT_EQ(Monday(0), "08:00:00-08:15:00");
    // A press on a painted quarter erases it.
    Mouse(QEvent::MouseButtonPress, At(0, 32), Qt::LeftButton);
    EXPECT_EQ(Grid()->GetPaintMode(), RecPlanTableViewEx::kPaintErase);
    Mouse(QEvent::MouseButtonRelease, At(0, 32), Qt::NoButton);
    EXPECT_EQ(Monday(0), "00:00:00-00:00:00");
    EXPECT_EQ(Grid()->GetLastQuarter(), -1);
}

TEST_F(WeekGridTest, ADragPaintsEveryQuarterOnTheCurrentRow)
{
    Build(CPlanBean());
    Grid()->SelectRow(0);
    Mouse(QEvent::MouseButtonPress, At(0, 32), Qt::LeftButton);
    // Dragging over another row still paints the current one; jumps paint the quarters between.
    Mouse(QEvent::MouseMove, At(2, 35), Qt::LeftButton);
    Mouse(QEvent::MouseMove, At(2, 39), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(0, 39), Qt::NoButton);
    EXPECT_EQ(Monday(0), "08:00:00-10:00:00");
    EXPECT_EQ(Monday(1), "00:00:00-00:00:00");
    CPlanBean plan;
    m_pEditor->GetPlan(plan);
    EXPECT_TRUE(PlanSections::IsEmpty(plan.m_oWeek[3].m_oSect[0]));
    // Erasing right to left from inside the section.
    Mouse(QEvent::MouseButtonPress, At(0, 39), Qt::LeftButton);
    Mouse(QEvent::MouseMove, At(0, 36), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(0, 36), Qt::NoButton);
    EXPECT_EQ(Monday(0), "08:00:00-09:00:00");
}

TEST_F(WeekGridTest, TheDayEditorFollowsItsRowAndHidesWhenScrolledOut)
{
    CPlanBean plan;
    for (int day = 1; day <= 16; ++day)
        PlanSections::InsertExtraDay(plan,
                                     QStringLiteral("2024-01-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString());
    Build(plan, 300);
    ASSERT_EQ(m_pEditor->GetModel()->rowCount(), 23);
    RecPlanTimeSection* day = Grid()->GetEditor();
    QScrollBar* bar = Grid()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 8);
    for (const int row : {1, 8}) {
        bar->setValue(0);
        Grid()->SelectRow(row);
        EXPECT_EQ(day->DeleteButton()->isVisibleTo(day), row > 6) << row;
        // At every scroll position the editor sits under its row, and shows exactly while it lies
        // wholly inside the grid's viewport.
        int shown = 0;
        for (int value = 0; value <= bar->maximum(); ++value) {
            bar->setValue(value);
            EXPECT_EQ(day->y(), Grid()->y() + Grid()->rowViewportPosition(row) + RecPlanTableViewEx::kEditorOffset)
                << row << " " << value;
            const QRect area = Grid()->viewport()->geometry();
            const bool inside = day->geometry().top() >= area.top() && day->geometry().bottom() <= area.bottom();
            EXPECT_EQ(day->isVisible(), inside) << row << " " << value;
            shown += day->isVisible() ? 1 : 0;
        }
        EXPECT_GT(shown, 0) << row;
        EXPECT_LT(shown, bar->maximum() + 1) << row;
    }
    EXPECT_EQ(Grid()->rowHeight(1), RecPlanTableViewEx::kRowHeight);
    EXPECT_EQ(Grid()->rowHeight(8), RecPlanTableViewEx::kOpenHeight);
}

// Rows rebuilt under an open row (Clear, a template, a holiday added): the grid forgets the row,
// and neither a new layout nor a finished edit in the day editor brings the old day back.
TEST_F(WeekGridTest, RebuiltRowsForgetTheOpenRow)
{
    const struct {
        const char* action;
        int row;
        int holidays;
    } cases[] = {{"clear", 0, 2}, {"template", 0, 2}, {"holiday", 0, 2}, {"clear", 8, 16}};
    for (const auto& c : cases) {
        CPlanBean plan;
        plan.m_oWeek[1].m_oSect[0].m_strBegin = "08:00:00";
        plan.m_oWeek[1].m_oSect[0].m_strEnd = "12:00:00";
        for (int day = 1; day <= c.holidays; ++day)
            PlanSections::InsertExtraDay(plan,
                                         QStringLiteral("2024-01-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString());
        Build(plan, 300);
        Grid()->verticalScrollBar()->setValue(c.row);
        Grid()->SelectRow(c.row);
        ASSERT_TRUE(Grid()->GetEditor()->isVisible()) << c.action << " " << c.row;
        const std::string action = c.action;
        if (action == "clear") {
            m_pEditor->on_oClearBtn_clicked();
        } else if (action == "template") {
            m_pEditor->OnActionTriggered(m_pEditor->TemplateAction(1));
        } else {
            AnswerHoliday(QDate(2025, 1, 5));
            m_pEditor->on_oAddHolidayBtn_clicked();
        }
        CPlanBean rebuilt;
        m_pEditor->GetPlan(rebuilt);
        const int rows = m_pEditor->GetModel()->rowCount();
        ASSERT_EQ(rows, 7 + static_cast<int>(rebuilt.m_oExPlanList.size())) << c.action;
        m_pEditor->resize(m_pEditor->width() + 40, 320);
        QApplication::processEvents();
        EXPECT_EQ(Grid()->GetCurrentRow(), -1) << c.action << " " << c.row;
        EXPECT_FALSE(Grid()->GetEditor()->isVisible()) << c.action << " " << c.row;
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(Grid()->rowHeight(row), RecPlanTableViewEx::kRowHeight) << c.action << " " << row;
        Grid()->GetEditor()->OnTimeEdited();
        CPlanBean edited;
        m_pEditor->GetPlan(edited);
        EXPECT_EQ(edited, rebuilt) << c.action << " " << c.row << ": Monday " << Monday(0);
    }
}

// A press on a row that is not open yet arms the drag by the row as it was pressed, wherever the
// open row shrinks to.
TEST_F(WeekGridTest, APressDragOnANewRowPaints)
{
    for (const int open : {-1, 0, 4}) {
        Build(CPlanBean());
        Grid()->SelectRow(open);
        const QPoint press = At(2, 32);
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        EXPECT_EQ(Grid()->GetPaintMode(), RecPlanTableViewEx::kPaintAdd) << open;
        Mouse(QEvent::MouseMove, QPoint(m_nW0 + 35 * 10 + 5, press.y()), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(m_nW0 + 35 * 10 + 5, press.y()), Qt::NoButton);
        EXPECT_EQ(Grid()->GetCurrentRow(), 2) << open;
        const CTimeSectBean& wednesday = m_pEditor->GetEditedTemplate().m_oPlan.m_oWeek[3].m_oSect[0];
        EXPECT_EQ(wednesday.m_strBegin + "-" + wednesday.m_strEnd, "08:00:00-09:00:00") << open;
    }
}

// A press on the lowest row the grid shows opens it with its day editor in sight: the grid scrolls
// the opened row in, also where the grid had nothing to scroll before the row opened.
TEST_F(WeekGridTest, APressOnTheLowestRowShownShowsItsDayEditor)
{
    const struct {
        int holidays;
        int viewportHeight;
    } cases[] = {{16, 200}, {0, 7 * RecPlanTableViewEx::kRowHeight + 4}, {2, 100}};
    for (const auto& c : cases) {
        CPlanBean plan;
        for (int day = 1; day <= c.holidays; ++day)
            PlanSections::InsertExtraDay(plan,
                                         QStringLiteral("2024-01-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString());
        Build(plan);
        for (int pass = 0; pass < 4 && Grid()->viewport()->height() != c.viewportHeight; ++pass) {
            m_pEditor->resize(m_pEditor->width(),
                              m_pEditor->height() + c.viewportHeight - Grid()->viewport()->height());
            QApplication::processEvents();
        }
        ASSERT_EQ(Grid()->viewport()->height(), c.viewportHeight) << c.holidays;
        const int bottom = Grid()->viewport()->height() - 1;
        // Below the last row there is no row: the last one is then the lowest shown.
        const int row = Grid()->rowAt(bottom) >= 0 ? Grid()->rowAt(bottom) : m_pEditor->GetModel()->rowCount() - 1;
        const QPoint press(m_nW0 + 40 * 10 + 5, qMin(Grid()->rowViewportPosition(row) + 11, bottom));
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, press, Qt::NoButton);
        QApplication::processEvents();
        EXPECT_EQ(Grid()->GetCurrentRow(), row) << c.holidays;
        EXPECT_EQ(Grid()->rowHeight(row), RecPlanTableViewEx::kOpenHeight) << c.holidays;
        EXPECT_TRUE(Grid()->GetEditor()->isVisible()) << c.holidays << ": row " << row;
    }
}

// However narrow the editor is made, the grid keeps its day editor whole: an extra day's Delete
// inside the viewport and clear of the Copy To choice.
TEST_F(WeekGridTest, TheDayEditorFitsTheGrid)
{
    UseShippedLook();
    CPlanBean plan;
    PlanSections::InsertExtraDay(plan, "2024-03-07");
    for (const int width : {700, 713, 1000}) {
        Build(plan);
        m_pEditor->resize(width, m_pEditor->height());
        QApplication::processEvents();
        Grid()->SelectRow(7);
        RecPlanTimeSection* day = Grid()->GetEditor();
        ASSERT_TRUE(day->isVisible()) << width;
        const QRect area = Grid()->viewport()->geometry();
        EXPECT_EQ(day->width(), Grid()->EditorWidth()) << width;
        EXPECT_LE(day->geometry().right(), area.right()) << width;
        QPushButton* remove = day->DeleteButton();
        ASSERT_TRUE(remove->isVisible()) << width;
        const QRect box(remove->mapTo(Grid(), QPoint(0, 0)), remove->size());
        EXPECT_TRUE(area.contains(box)) << width << ": Delete at " << box.left() << ".." << box.right()
                                        << ", viewport to " << area.right();
        const QRect choice(day->CopyToCombo()->mapTo(Grid(), QPoint(0, 0)), day->CopyToCombo()->size());
        EXPECT_FALSE(box.intersects(choice)) << width;
        GrabShipped(m_pEditor.get(), QStringLiteral("recplan-day-editor-%1").arg(width));
    }
}

TEST_F(WeekGridTest, DeletingAnExtraDayEmitsDelRowAndRenumbers)
{
    CPlanBean plan;
    for (const char* date : {"2024-01-01", "2024-02-01", "2024-03-01"})
        PlanSections::InsertExtraDay(plan, date);
    Build(plan);
    QSignalSpy deleted(Grid(), &RecPlanTableViewEx::del_row);
    Grid()->SelectRow(8);  // the second extra day
    Grid()->GetEditor()->DeleteButton()->click();
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(Grid()->GetCurrentRow(), -1);
    EXPECT_FALSE(Grid()->GetEditor()->isVisible());
    ASSERT_EQ(m_pEditor->GetModel()->rowCount(), 9);
    EXPECT_EQ(m_pEditor->GetModel()->index(8, 0).data().toString(), QStringLiteral("2024-03-01"));
    const auto& days = m_pEditor->GetEditedTemplate().m_oPlan.m_oExPlanList;
    EXPECT_EQ(days.back().m_nIndex, 2);
}

TEST_F(WeekGridTest, ARenderAt960Pixels)
{
    CPlanBean plan;
    plan.m_oWeek[1].m_oSect[0].m_strBegin = "08:00:00";
    plan.m_oWeek[1].m_oSect[0].m_strEnd = "12:00:00";
    PlanSections::InsertExtraDay(plan, "2024-03-07");
    Build(plan);
    const QImage image = Grid()->viewport()->grab().toImage();
    const int y = Grid()->rowViewportPosition(0) + 10;
    // 08:00 to 12:00 is x 320 to 480 of the time line: filled, and nothing just outside.
    for (const int x : {322, 405, 478})
        EXPECT_EQ(QColor(image.pixel(m_nW0 + x, y)), VyPalette::kRecPlan4) << x;
    for (const int x : {300, 318, 482, 600})
        EXPECT_NE(QColor(image.pixel(m_nW0 + x, y)), VyPalette::kRecPlan4) << x;
    // The extra day's background covers its name column too.
    const int extra = Grid()->rowViewportPosition(7) + 10;
    EXPECT_EQ(QColor(image.pixel(5, extra)), VyPalette::kRecPlan3);
    EXPECT_EQ(QColor(image.pixel(600, extra)), VyPalette::kRecPlan3);
    EXPECT_EQ(m_pEditor->GetModel()->index(6, 0).data().toString(), QStringLiteral("Sunday"));

    // The scale: a dark label right of every second hour, "0" to "22", none after the last tick.
    QHeaderView* header = Grid()->horizontalHeader();
    const QImage scale = header->grab().toImage();
    auto darkIn = [&scale](int left, int right) {
        for (int x = left; x < right && x < scale.width(); ++x) {
            for (int row = 0; row < scale.height(); ++row) {
                if (qGray(scale.pixel(x, row)) < 80)
                    return true;
            }
        }
        return false;
    };
    const int origin = header->sectionViewportPosition(1);
    for (int hour = 0; hour <= 22; hour += 2) {
        const int x = origin + hour * 40 + 3;
        EXPECT_TRUE(darkIn(x, x + 8)) << hour;
    }
    const int lastLabelEnd = origin + 22 * 40 + 3 + header->fontMetrics().horizontalAdvance(QStringLiteral("22")) + 2;
    EXPECT_FALSE(darkIn(lastLabelEnd, origin + 24 * 40 - 2));
}

}  // namespace
