/*
 * Checks the playback calendar at two levels. The bare VyCalendarPlayback grid must hide Qt's own
 * navigation and header and paint its cells through paintCell. On the VyCalendar form, the year
 * and month buttons step the grid's page, and selection_changed reports each newly chosen day
 * once. Cell painting is checked by painting into an off-screen image and sampling pixels against
 * the colour constants. The form tests find every child by object name in SetUp, so a renamed
 * child fails there before any check runs.
 */
#include "gui/playback/vy_calendar.h"
#include "gui/playback/vy_calendar_playback.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

// Expected painted colours: fills and outlines are compared exactly, text only through Near.
const QRgb kSelectedFill = qRgb(0x4A, 0x96, 0xE5);
const QRgb kFill = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kTodayOutline = qRgb(0x31, 0x58, 0x91);
const QRgb kSelectedText = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kText = qRgb(0x20, 0x20, 0x20);
const QRgb kOtherMonthText = qRgb(0xC8, 0xC8, 0xC8);

// Opens the grid's cell painting to the test.
class CellGrid : public VyCalendarPlayback
{
public:
    using VyCalendarPlayback::paintCell;
};

// The colour of the text: the pixel farthest from the fill (glyph cores are drawn unblended).
QRgb TextColour(const QImage& cell, QRgb fill)
{
    // Starting at the fill with distance 0 means an image of nothing but fill returns the fill
    // itself. The strict comparison keeps the first of several equally distant pixels.
    QRgb farthest = fill;
    int distance = 0;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb p = cell.pixel(x, y);
            // Distance is the sum of the three channel differences: a pixel of (10, 20, 30)
            // against a fill of (0, 0, 0) is 60 away.
            const int d =
                std::abs(qRed(p) - qRed(fill)) + std::abs(qGreen(p) - qGreen(fill)) + std::abs(qBlue(p) - qBlue(fill));
            if (d > distance) {
                distance = d;
                farthest = p;
            }
        }
    }
    return farthest;
}

bool Near(QRgb a, QRgb b)
{
    // Each channel may be off by up to 24, so a text colour slightly changed by glyph rendering
    // still matches.
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

TEST(CalendarGridTest, HidesQtsNavigationAndHeaders)
{
    VyCalendarPlayback grid;
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // These are Qt's internal child names; finding each one proves the child is still there but
    // hidden, not removed.
    for (const char* name :
         {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        auto* button = grid.findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isVisible()) << name;
    }
    EXPECT_EQ(grid.horizontalHeaderFormat(), QCalendarWidget::NoHorizontalHeader);
}

TEST(CalendarGridTest, PaintsSelectedTodayAndNeighbouringMonthCells)
{
    const QDate today = QDate::currentDate();
    // A day five away that stays in the same month. A day below 15 moves to at most 19, and any
    // other day to at least 10; for example, the 28th gives the 23rd.
    const QDate other = today.day() < 15 ? today.addDays(5) : today.addDays(-5);
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate lastOfPrevious = firstOfMonth.addDays(-1);
    const struct {
        const char* what;
        QDate selected;
        QDate cell;
        QRgb fill;
        bool outline;
        QRgb text;
    } cases[] = {
        {"today, not selected", other, today, kFill, true, kText},
        {"today, selected", today, today, kSelectedFill, false, kSelectedText},
        {"another day of the month", today, other, kFill, false, kText},
        {"a day of the month before", today, lastOfPrevious, kFill, false, kOtherMonthText},
        {"a selected day of the month before", lastOfPrevious, lastOfPrevious, kSelectedFill, false, kSelectedText},
    };
    for (const auto& c : cases) {
        // A fresh grid for each case, so the selection from one case cannot colour another.
        CellGrid grid;
        grid.setSelectedDate(c.selected);
        // The page decides which cells count as another month, so it is pinned to today's month
        // whatever the selection.
        grid.setCurrentPage(today.year(), today.month());
        QImage cell(40, 30, QImage::Format_RGB32);
        // The image starts black, so any pixel that paintCell leaves untouched fails the fill
        // checks.
        cell.fill(Qt::black);
        {
            QPainter painter(&cell);
            grid.paintCell(&painter, cell.rect(), c.cell);
        }
        // The samples describe a one-pixel outline inset by one pixel. Column 0 and row 2 are
        // always fill. Column 1 and row 1 carry the outline only when today's cell is not
        // selected.
        EXPECT_EQ(cell.pixel(0, 15), c.fill) << c.what;
        EXPECT_EQ(cell.pixel(1, 15), c.outline ? kTodayOutline : c.fill) << c.what;
        EXPECT_EQ(cell.pixel(20, 1), c.outline ? kTodayOutline : c.fill) << c.what;
        EXPECT_EQ(cell.pixel(20, 2), c.fill) << c.what;
        // The text sits inside the outline.
        const QImage inner = cell.copy(3, 3, 34, 24);
        EXPECT_TRUE(Near(TextColour(inner, c.fill), c.text)) << c.what << ": " << std::hex << TextColour(inner, c.fill);
    }
}

class CalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGrid = m_oCalendar.findChild<VyCalendarPlayback*>(QStringLiteral("calendarWidget"));
        ASSERT_NE(m_pGrid, nullptr);
        // The six form buttons are kept by name; Year, Month and Click use at(), which throws for
        // any name not in this list.
        for (const char* name : {"btnYearPrevious", "btnYearInCalendar", "btnYearNext", "btnMonthPrevious",
                                 "btnMonthInCalendar", "btnMonthNext"}) {
            m_oButtons[name] = m_oCalendar.findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(m_oButtons[name], nullptr) << name;
        }
    }

    QString Year() const { return m_oButtons.at("btnYearInCalendar")->text(); }
    QString Month() const { return m_oButtons.at("btnMonthInCalendar")->text(); }
    void Click(const char* name) { QTest::mouseClick(m_oButtons.at(name), Qt::LeftButton); }

    VyCalendar m_oCalendar;
    VyCalendarPlayback* m_pGrid = nullptr;
    std::map<std::string, QPushButton*> m_oButtons;
};

TEST_F(CalendarTest, OpensOnTodayWithTheWeekdaysInTheGridsOrder)
{
    EXPECT_EQ(m_oCalendar.GetSelectedDate(), QDate::currentDate());
    EXPECT_EQ(Year(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(m_oCalendar.objectName(), QStringLiteral("VyCalendar"));
    EXPECT_NE(m_oCalendar.findChild<QWidget*>(QStringLiteral("oFrameYearMonthInCalendar")), nullptr);
    EXPECT_NE(m_oCalendar.findChild<QWidget*>(QStringLiteral("oFrameWeekInCalendar")), nullptr);
    EXPECT_EQ(m_pGrid->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);

    const QStringList names = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt numbers Monday as 1 through Sunday as 7, so label i shows names[(first - 1 + i) % 7].
    // With Sunday first, label 0 gets names[6] = Sun and label 1 gets Mon.
    const int first = static_cast<int>(m_pGrid->firstDayOfWeek());
    const char* const labels[] = {"label", "label_2", "label_3", "label_4", "label_5", "label_6", "label_7"};
    for (int i = 0; i < 7; ++i) {
        auto* label = m_oCalendar.findChild<QLabel*>(QLatin1String(labels[i]));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), names.at((first - 1 + i) % 7)) << i;
    }

    // The grid paints its own cells: the selected day shows in the calendar's blue.
    m_oCalendar.resize(382, 200);
    QImage image(m_oCalendar.size(), QImage::Format_RGB32);
    m_oCalendar.render(&image);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            blue += image.pixel(x, y) == kSelectedFill ? 1 : 0;
        }
    }
    // Only exact kSelectedFill pixels count; more than 50 of them means the selected cell was
    // painted with the grid's own fill.
    EXPECT_GT(blue, 50);
}

TEST_F(CalendarTest, YearAndMonthButtonsStepThePage)
{
    QSignalSpy selections(&m_oCalendar, &VyCalendar::selection_changed);
    // Selecting the day also moves the page to March 2017, where the steps start. The spy is then
    // cleared so this selection is not counted.
    m_pGrid->setSelectedDate(QDate(2017, 3, 15));
    selections.clear();
    // Each step starts from the page the previous step left. Going back from January 2016 crosses
    // into December 2015, and clicking the year or month caption leaves the page unchanged.
    const struct {
        const char* button;
        const char* year;
        const char* month;
    } steps[] = {
        {"btnYearNext", "2018", "March"},          {"btnYearPrevious", "2017", "March"},
        {"btnYearPrevious", "2016", "March"},      {"btnMonthPrevious", "2016", "February"},
        {"btnMonthPrevious", "2016", "January"},   {"btnMonthPrevious", "2015", "December"},
        {"btnMonthNext", "2016", "January"},       {"btnYearInCalendar", "2016", "January"},
        {"btnMonthInCalendar", "2016", "January"},
    };
    for (const auto& s : steps) {
        Click(s.button);
        EXPECT_EQ(Year(), QLatin1String(s.year)) << s.button;
        EXPECT_EQ(Month(), QLatin1String(s.month)) << s.button;
    }
    // Stepping shows another page; the chosen day stays.
    EXPECT_EQ(m_oCalendar.GetSelectedDate(), QDate(2017, 3, 15));
    EXPECT_TRUE(selections.isEmpty());

    // December 2017 to January 2018 changes both.
    m_pGrid->setCurrentPage(2017, 12);
    Click("btnMonthNext");
    EXPECT_EQ(Year(), QStringLiteral("2018"));
    EXPECT_EQ(Month(), QStringLiteral("January"));
}

TEST_F(CalendarTest, ReportsEachNewDayOnce)
{
    m_oCalendar.resize(382, 200);
    m_oCalendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oCalendar));
    m_pGrid->setSelectedDate(QDate(2017, 3, 15));
    // The spy starts after the first selection, so only the cases below are reported.
    QSignalSpy selections(&m_oCalendar, &VyCalendar::selection_changed);

    const auto clickDay = [this](const QDate& day) {
        auto* view = m_pGrid->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        // The grid's cells hold their day numbers; the shown month's day is the one in the middle rows.
        for (int row = 1; row < model->rowCount() - 1; ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // The first cell holding the day number wins; only days that land in the middle
                // rows, such as 16 March 2017, can be clicked this way.
                if (model->data(index).toInt() == day.day()) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      view->visualRect(index).center());
                    return;
                }
            }
        }
        // FAIL returns from the lambda only, but the failure is still recorded for the test.
        FAIL() << "no cell for " << qPrintable(day.toString());
    };
    // Cases run in order on one calendar. The second click and the second setSelectedDate repeat a
    // day already chosen, so they must report nothing.
    const struct {
        const char* what;
        std::function<void()> action;
        QList<QDate> reported;
    } cases[] = {
        {"a click on another day", [&] { clickDay(QDate(2017, 3, 16)); }, {QDate(2017, 3, 16)}},
        {"a click on the same day", [&] { clickDay(QDate(2017, 3, 16)); }, {}},
        {"the page selects a day", [&] { m_pGrid->setSelectedDate(QDate(2017, 4, 2)); }, {QDate(2017, 4, 2)}},
        {"the same day again", [&] { m_pGrid->setSelectedDate(QDate(2017, 4, 2)); }, {}},
    };
    for (const auto& c : cases) {
        c.action();
        QList<QDate> reported;
        // Reported days are gathered per case and the spy is then cleared, so each case sees only
        // its own signals.
        for (const QList<QVariant>& signal : selections) {
            reported << signal.at(0).toDate();
        }
        selections.clear();
        EXPECT_EQ(reported, c.reported) << c.what;
    }
    EXPECT_EQ(m_oCalendar.GetSelectedDate(), QDate(2017, 4, 2));
}

}  // namespace
