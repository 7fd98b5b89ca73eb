/*
 * Shows externally held (code, text) rows as a three-column check table: column 0 has a check box,
 * column 2 the text, and the hovered row gets a highlight colour. Checked state is a list of
 * codes, not of row positions. setData checks or unchecks one code and emits check_toggled.
 * ToggleCheckAll either clears all checks or checks every row the view does not hide, and Refresh
 * resets the whole view.
 */
#include "gui/users/privilege_model.h"

#include <QColor>
#include <QTableView>

PrivilegeModel::PrivilegeModel(QTableView* view, const Rows* rows, QObject* parent)
    : QAbstractTableModel(parent), m_pRows(rows), m_pView(view)
{
    m_oHeaders << QStringLiteral("\u221A") << QStringLiteral(" ") << tr("User Permissions");
}

PrivilegeModel::~PrivilegeModel() = default;

int PrivilegeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int PrivilegeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

int PrivilegeModel::CodeAt(int row) const
{
    // Returns -1 for a row outside the list or when there are no rows.
    return m_pRows != nullptr && row >= 0 && row < m_pRows->size() ? m_pRows->at(row).first : -1;
}

QVariant PrivilegeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    switch (role) {
        case Qt::BackgroundRole:
            // Only the hover row has a background; every other row uses the view's default.
            return index.row() == m_nHoverRow ? QVariant(QColor(0xBD, 0xDC, 0xFF)) : QVariant();
        case Qt::CheckStateRole:
            if (index.column() == 0) {
                return m_oChecked.contains(CodeAt(index.row())) ? Qt::Checked : Qt::Unchecked;
            }
            return QVariant();
        case Qt::DisplayRole:
            return index.column() == 2 ? QVariant(m_pRows->at(index.row()).second) : QVariant();
        default:
            return QVariant();
    }
}

bool PrivilegeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        const int code = CodeAt(index.row());
        const int state = value.toInt();
        bool changed = false;
        // Unchecking removes the code and checking adds it once; a repeated or partial state
        // changes nothing and emits nothing.
        if (state == Qt::Unchecked) {
            changed = m_oChecked.removeOne(code);
        } else if (state == Qt::Checked && !m_oChecked.contains(code)) {
            m_oChecked.append(code);
            changed = true;
        }
        if (changed) {
            Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
            Q_EMIT check_toggled(index);
        }
    }
    // Returns true for any valid index, even when nothing changed or the role was not the check
    // state.
    return true;
}

QVariant PrivilegeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_oHeaders.size()) {
        return m_oHeaders.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PrivilegeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.column() == 0) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void PrivilegeModel::SetHoverRow(int row)
{
    if (row == m_nHoverRow) {
        return;
    }
    const int old = m_nHoverRow;
    m_nHoverRow = row;
    // Both the old and the new hover row repaint; a row out of range, such as a negative one, is
    // skipped.
    for (int r : {old, row}) {
        if (r >= 0 && r < rowCount()) {
            Q_EMIT dataChanged(index(r, 0), index(r, 2), {Qt::BackgroundRole});
        }
    }
}

void PrivilegeModel::ToggleCheckAll()
{
    const int checked = m_oChecked.size();
    m_oChecked.clear();
    // The count is taken before clearing. When every row was checked, all end unchecked; otherwise
    // each row the view does not hide is checked, so 2 of 5 checked with 1 hidden gives 4 checked.
    if (checked == rowCount()) {
        m_bAllChecked = false;
    } else {
        m_bAllChecked = true;
        for (int row = 0; row < rowCount(); ++row) {
            if (m_pView == nullptr || !m_pView->isRowHidden(row)) {
                m_oChecked.append(CodeAt(row));
            }
        }
    }
    Refresh();
}

// A full reset makes the view reread every check state at once, with no per-row dataChanged.
void PrivilegeModel::Refresh()
{
    beginResetModel();
    endResetModel();
}
