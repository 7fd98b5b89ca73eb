/*
 * Accepts drops only of page tabs, recognised by a "type" property on the drag's mime data, and
 * emits drop_enter with the dropped page's id as a move.
 */
#include "gui/app/tab_ctrl_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {
// Only the program's own page-tab drags carry "type" 1003 and an "id".
bool IsPageTab(const QMimeData* data)
{
    if (data == nullptr) {
        return false;
    }
    bool ok = false;
    // The payload lives in dynamic properties of the mime data object, not in its formats; a
    // missing property gives an invalid value, so ok stays false.
    const int type = data->property("type").toInt(&ok);
    return ok && type == TabCtrlWidget::kPageTabDrag;
}
}  // namespace

TabCtrlWidget::TabCtrlWidget(QWidget* parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

TabCtrlWidget::~TabCtrlWidget() = default;

void TabCtrlWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsPageTab(event->mimeData())) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TabCtrlWidget::dropEvent(QDropEvent* event)
{
    if (!IsPageTab(event->mimeData())) {
        event->ignore();
        return;
    }
    bool ok = false;
    const int id = event->mimeData()->property("id").toInt(&ok);
    if (!ok) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT drop_enter(id);
}
