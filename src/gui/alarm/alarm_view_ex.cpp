/*
 * Turns a left-button double click in the alarm table into the hiddenAlarmList signal, letting
 * QTableView handle the click as well, and hides the header's sort indicator after every section
 * press.
 */
#include "gui/alarm/alarm_view_ex.h"

#include <QHeaderView>
#include <QMouseEvent>

AlarmViewEx::AlarmViewEx(QWidget* parent) : TableViewEx(parent)
{
    // After the base's own handling of the same signal.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, &AlarmViewEx::onHeaderClicked);
}

AlarmViewEx::~AlarmViewEx() = default;

void AlarmViewEx::onHeaderClicked(int /*section*/)
{
    horizontalHeader()->setSortIndicatorShown(false);
}

void AlarmViewEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Q_EMIT hiddenAlarmList();
    }
    QTableView::mouseDoubleClickEvent(event);
}
