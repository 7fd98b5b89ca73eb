#include "gui/playback/timeline_view_pic.h"

#include <QItemSelection>
#include <QMouseEvent>

TimelineViewPic::TimelineViewPic(QWidget* parent) : TableViewEx(parent) {}

TimelineViewPic::~TimelineViewPic() = default;

void TimelineViewPic::mousePressEvent(QMouseEvent* event)
{
    TableViewEx::mousePressEvent(event);
}

void TimelineViewPic::mouseMoveEvent(QMouseEvent* event)
{
    TableViewEx::mouseMoveEvent(event);
}

void TimelineViewPic::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // The view sets the current index before it selects, so this is the row just chosen.
    const int row = currentIndex().row();
    if (row != -1) {
        Q_EMIT row_sel_changed(row);
    }
}
