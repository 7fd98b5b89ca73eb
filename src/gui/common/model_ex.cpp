/*
 * Implements the shared table model behaviour over a subclass that owns the rows and cells.
 * Filtering hides view rows by matching each cell's display text. Sorting is a bubble sort that
 * only decides swaps and emits changePos, so the subclass moves its rows. RefreshAll resets the
 * model, then replays the kept filter and sort. The view is held through a QPointer, so
 * view-dependent steps check it first. Filtering and ShownRows touch hidden rows only while the
 * view shows this model.
 */
#include "gui/common/model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/vy_palette.h"
#include "util/api_util.h"

ModelEx::ModelEx(TableViewEx* view, QObject* parent) : QAbstractTableModel(parent), m_pView(view)
{
    // Also passes the flag on to the view when there is one.
    SetCheckable(true);
    if (view != nullptr) {
        // The mouse leaving the view clears the hover row.
        connect(view, &TableViewEx::mouse_over_reset, this, &ModelEx::OnMouseLeaveView);
    }
}

ModelEx::~ModelEx() = default;

TableViewEx* ModelEx::GetView() const
{
    return m_pView.data();
}

void ModelEx::SetCheckable(bool checkable)
{
    m_bCheckable = checkable;
    if (m_pView) {
        m_pView->SetCheckable(checkable);
    }
}

int ModelEx::SetHoverRow(int row)
{
    // -1 means no hover row. Anything lower is refused without a repaint.
    if (row < -1) {
        return kErrBadArgument;
    }
    if (row != m_nHoverRow) {
        const int old = m_nHoverRow;
        m_nHoverRow = row;
        // Both rows are repainted. RepaintRow ignores -1 and out-of-range rows, so moving from or
        // to no row is harmless.
        RepaintRow(old);
        RepaintRow(row);
    }
    return kOk;
}

void ModelEx::OnMouseLeaveView()
{
    SetHoverRow(-1);
}

int ModelEx::SetIpColumn(int column)
{
    if (column < -1) {
        return kErrBadArgument;
    }
    m_nIpColumn = column;
    return kOk;
}

int ModelEx::Filter(const QString& text)
{
    if (!m_pView) {
        return kErrNoView;
    }
    // Before the view shows this model, its rows are another model's: keep the text for the refresh.
    if (m_pView->model() == this) {
        // A row stays shown when the display text of any of its columns contains the filter.
        const int rows = rowCount();
        const int columns = columnCount();
        for (int r = 0; r < rows; ++r) {
            bool matches = false;
            for (int c = 0; c < columns && !matches; ++c) {
                matches = data(index(r, c), Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive);
            }
            m_pView->setRowHidden(r, !matches);
        }
    }
    // Kept even when nothing was hidden, so RefreshAll and sort apply it later.
    m_strFilter = text;
    return kOk;
}

QList<int> ModelEx::ShownRows() const
{
    // Rows are hidden only in a view that shows this model.
    const TableViewEx* view = m_pView.data();
    const bool filtered = view != nullptr && view->model() == this;
    QList<int> rows;
    const int count = rowCount();
    for (int row = 0; row < count; ++row) {
        // With no view showing this model, every row counts as shown.
        if (!filtered || !view->isRowHidden(row)) {
            rows.append(row);
        }
    }
    return rows;
}

int ModelEx::RefreshAll()
{
    // The reset comes first, so the filter and sort below read the owner's new rows.
    beginResetModel();
    endResetModel();
    // A copy: Filter assigns the kept text.
    const QString filter = m_strFilter;
    Filter(filter);
    // A sort is replayed only if one is kept. sort itself applies the filter once more.
    if (m_nSortColumn >= 0) {
        sort(m_nSortColumn, m_eSortOrder);
    }
    return kOk;
}

QVariant ModelEx::data(const QModelIndex& index, int role) const
{
    // Only the hover row's colour roles come from here. Every other row and role gives an empty
    // QVariant.
    if (index.isValid() && index.row() == m_nHoverRow) {
        if (role == Qt::BackgroundRole) {
            return VyPalette::kHoverBackground;
        }
        if (role == Qt::ForegroundRole) {
            return VyPalette::kHoverText;
        }
    }
    return QVariant();
}

QVariant ModelEx::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        // Sections beyond the texts get an empty title rather than the default numbering.
        return section >= 0 && section < m_oHeaders.size() ? m_oHeaders.at(section) : QString();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModelEx::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Only column 0 can be checked, and only while the model is checkable.
    if (index.column() == 0 && m_bCheckable) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ModelEx::MustSwap(const QModelIndex& first, const QModelIndex& second, Qt::SortOrder order) const
{
    const QString a = data(first, Qt::DisplayRole).toString();
    const QString b = data(second, Qt::DisplayRole).toString();
    int compared = 0;
    // Decided by the first index's column. sort passes the same column for both indexes.
    if (first.column() == m_nIpColumn) {
        // Not a dotted address: 255.255.255.255, the conversion's failure value.
        const unsigned int ipA = CCommonUtil::ToULongIp(a.toStdString());
        const unsigned int ipB = CCommonUtil::ToULongIp(b.toStdString());
        compared = ipA < ipB ? -1 : (ipA > ipB ? 1 : 0);
    } else {
        compared = QString::compare(a, b, Qt::CaseInsensitive);
    }
    // Equal cells never move: the sort is stable.
    if (order == Qt::AscendingOrder) {
        return compared > 0;
    }
    if (order == Qt::DescendingOrder) {
        return compared < 0;
    }
    return false;
}

void ModelEx::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount()) {
        m_nSortColumn = -1;
    } else {
        // Kept so RefreshAll can repeat it.
        m_nSortColumn = column;
        m_eSortOrder = order;
        // The row count is asked at every step: a subclass may change it while it swaps.
        for (int i = 0; i < rowCount() - 1; ++i) {
            for (int j = 0; j < rowCount() - 1 - i; ++j) {
                const QModelIndex first = index(j, column);
                const QModelIndex second = index(j + 1, column);
                // The next comparison reads data after changePos returns, so the subclass must
                // have swapped by then. For example, ascending B, A, C swaps rows 0 and 1, then
                // compares B with C.
                if (first.isValid() && second.isValid() && MustSwap(first, second, order)) {
                    Q_EMIT changePos(j, j + 1);
                }
            }
        }
    }
    // The filter is replayed because hidden flags belong to view row positions, not to the rows
    // that moved.
    if (m_pView) {
        const QString filter = m_strFilter;
        Filter(filter);
        // repaint draws the viewport at once rather than scheduling an update.
        m_pView->viewport()->repaint();
    }
}

void ModelEx::RepaintRow(int row)
{
    const int columns = columnCount();
    // Rows out of range, -1 and a model with no columns emit nothing. The roles limit the change
    // to the hover colours.
    if (row >= 0 && row < rowCount() && columns > 0) {
        Q_EMIT dataChanged(index(row, 0), index(row, columns - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}
