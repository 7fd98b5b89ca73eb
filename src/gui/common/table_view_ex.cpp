#include "gui/common/table_view_ex.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

TableViewEx::TableViewEx(QWidget* parent) : QTableView(parent)
{
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // No column is sorted until the operator clicks one: turning sorting on sorts by the indicator.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    verticalHeader()->setVisible(false);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setMouseTracking(true);
    // The rows' moves reach the view through its viewport.
    viewport()->setMouseTracking(true);
    resizeColumnsToContents();
    resizeRowsToContents();
    connect(header, &QHeaderView::sectionPressed, this, &TableViewEx::onHeaderClicked);
}

TableViewEx::~TableViewEx() = default;

void TableViewEx::SetCheckable(bool checkable)
{
    m_bCheckColumn = checkable;
    // Turning sorting on again would sort once more by the indicator's column.
    if (!isSortingEnabled()) {
        setSortingEnabled(true);
    }
    horizontalHeader()->setSortIndicatorShown(false);
}

void TableViewEx::onHeaderClicked(int section)
{
    const bool hide = (section == 0 && m_bCheckColumn) || !isSortingEnabled();
    horizontalHeader()->setSortIndicatorShown(!hide);
}

void TableViewEx::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    ChecksFollowSelection(event);
}

void TableViewEx::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    ChecksFollowSelection(event);
}

void TableViewEx::ChecksFollowSelection(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        if (selection != nullptr) {
            selection->clearSelection();
        }
        return;
    }
    // A check box of column 0 is the delegate's business.
    if (index.column() == 0 || selection == nullptr) {
        return;
    }
    // Only the rows shown: a range or an earlier selection may span rows the filter hides, and those
    // keep their states.
    QAbstractItemModel* items = model();
    const int rows = items->rowCount(rootIndex());
    for (int r = 0; r < rows; ++r) {
        if (!isRowHidden(r)) {
            items->setData(items->index(r, 0, rootIndex()), Qt::Unchecked, Qt::CheckStateRole);
        }
    }
    const QModelIndexList selected = selection->selectedIndexes();
    for (const QModelIndex& cell : selected) {
        if (cell.column() == 0 && !isRowHidden(cell.row())) {
            items->setData(cell, Qt::Checked, Qt::CheckStateRole);
        }
    }
}

void TableViewEx::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if (!indexAt(event->pos()).isValid()) {
        Q_EMIT mouse_over_reset();
    }
}

void TableViewEx::leaveEvent(QEvent* /*event*/)
{
    Q_EMIT mouse_over_reset();
    viewport()->repaint();
}
