/*
 * A disk table that paints through its own DiskDistributeDelegate and turns a drag across a disk's
 * bar into a pending amount. SetData hands the same disk and pending lists to both the view and
 * the delegate. mouseMoveEvent writes the pending entry in place and emits data_changed for that
 * cell. Whole rows are selected, and cells cannot be edited.
 */
#include "gui/storage/dev_disk_table_view.h"

#include "gui/storage/disk_amounts.h"
#include "gui/storage/disk_distribute_delegate.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
constexpr int kBarColumn = 1;
}  // namespace

DevDiskTableView::DevDiskTableView(QWidget* parent) : QTableView(parent), m_pDelegate(new DiskDistributeDelegate())
{
    setItemDelegate(m_pDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

DevDiskTableView::~DevDiskTableView()
{
    // The delegate is detached before it is deleted, so the view holds no pointer to a freed
    // delegate.
    setItemDelegate(nullptr);
    delete m_pDelegate;
}

void DevDiskTableView::SetData(const QList<CDiskBean>* disks, QList<int>* pending)
{
    m_pDisks = disks;
    m_pPending = pending;
    m_pDelegate->SetData(disks, pending);
}

void DevDiskTableView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
}

void DevDiskTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
}

void DevDiskTableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    // Plain hovering changes nothing; only a move with a button held updates an amount.
    if (event->buttons() == Qt::NoButton) {
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    // Both lists must be set and long enough for the row, since either may be shorter than the
    // other.
    if (index.column() == kBarColumn && m_pDisks != nullptr && m_pPending != nullptr && row < m_pDisks->size() &&
        row < m_pPending->size()) {
        int pending = 0;
        // The bar's left edge is the right edge of column 0, and its width is one pixel less than
        // the bar column. DragPending decides from the cursor's x whether the move counts and what
        // amount it gives.
        if (DiskAmounts::DragPending(m_pDisks->at(row), event->pos().x(), columnWidth(0), columnWidth(kBarColumn) - 1,
                                     &pending)) {
            (*m_pPending)[row] = pending;
            Q_EMIT data_changed(index);
        }
    }
    // The viewport repaints on every move with a button held, even when no amount changed.
    viewport()->update();
}
