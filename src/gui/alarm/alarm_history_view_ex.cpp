/*
 * A table view that hides the sort indicator whenever any header section is pressed.
 */
#include "gui/alarm/alarm_history_view_ex.h"

#include <QHeaderView>

AlarmHistoryViewEx::AlarmHistoryViewEx(QWidget* parent) : TableViewEx(parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, &AlarmHistoryViewEx::onHeaderClicked);
}

AlarmHistoryViewEx::~AlarmHistoryViewEx() = default;

void AlarmHistoryViewEx::onHeaderClicked(int /*column*/)
{
    horizontalHeader()->setSortIndicatorShown(false);
}
