/*
 * A QCalendarWidget reduced to its day grid. Its own navigation tool buttons are hidden by their
 * object names, and its weekday header is turned off. Each cell is painted with the shared
 * palette, so the selected day, today and days outside the shown month are told apart.
 */
#include "gui/playback/vy_calendar_playback.h"

#include "gui/common/vy_palette.h"

#include <QPainter>
#include <QToolButton>

VyCalendarPlayback::VyCalendarPlayback(QWidget* parent) : QCalendarWidget(parent)
{
    // The calendar that holds this grid brings its own year and month bar.
    for (const char* name :
         {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        // A button not found under its name is simply left alone.
        if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
            button->hide();
        }
    }
    setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
}

VyCalendarPlayback::~VyCalendarPlayback() = default;

void VyCalendarPlayback::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    const bool selected = date == selectedDate();
    painter->save();
    painter->fillRect(rect, selected ? VyPalette::kCalendarSelectedFill : VyPalette::kCalendarFill);
    // Today gets an outline only when it is not selected. The outline is inset one pixel so it
    // stays inside the cell's fill.
    if (!selected && date == QDate::currentDate()) {
        painter->setPen(QPen(VyPalette::kCalendarTodayOutline, 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    // The selection wins over the month.
    QColor text = VyPalette::kCalendarSelectedText;
    if (!selected) {
        text = date.month() == monthShown() ? VyPalette::kCalendarText : VyPalette::kCalendarOtherMonthText;
    }
    painter->setPen(text);
    painter->drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(date.day()));
    painter->restore();
}
