/*
 * Sets up the layout list view and turns a left press on a valid row into that row's layout id
 * before the base view moves the selection.
 */
#include "gui/live/split_list_view_ex.h"

#include "gui/live/split_list_model_ex.h"

#include <QHeaderView>
#include <QMouseEvent>

CSplitListViewEx::CSplitListViewEx(QWidget* parent) : TableViewEx(parent)
{
    horizontalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
}

CSplitListViewEx::~CSplitListViewEx() = default;

void CSplitListViewEx::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const auto* layouts = qobject_cast<const CSplitListModelEx*>(model());
    int id = 0;
    if (event->button() == Qt::LeftButton && index.isValid() && layouts != nullptr &&
        layouts->GetSplitId(index.row(), id) == CSplitListModelEx::kOk) {
        // The id is emitted before the base handling, so receivers still see the previous current
        // row.
        Q_EMIT sendSplitId(id);
    }
    TableViewEx::mousePressEvent(event);
    // Emitted after every press, whether left or not and whether on a row or not, once the
    // selection has been updated.
    Q_EMIT pressHandled();
}
