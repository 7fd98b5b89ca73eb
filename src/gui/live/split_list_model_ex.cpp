/*
 * Presents the dialog's list of custom layouts as a three-column table. It reads the list through
 * a pointer at every call and never changes it. Display text comes from each layout's name and
 * window count, and every other role goes to the base model.
 */
#include "gui/live/split_list_model_ex.h"

#include "gui/common/table_view_ex.h"

CSplitListModelEx::CSplitListModelEx(TableViewEx* view, const QList<CCustomSplitInfo>* layouts)
    : ModelEx(view, nullptr), m_pLayouts(layouts)
{
    SetCheckable(true);
}

CSplitListModelEx::~CSplitListModelEx() = default;

int CSplitListModelEx::GetSplitId(int row, int& id) const
{
    // A null list counts as empty, so every row is rejected and id is left unchanged.
    if (m_pLayouts == nullptr || row < 0 || row >= m_pLayouts->size()) {
        return kErrBadRow;
    }
    id = m_pLayouts->at(row).m_nId;
    return kOk;
}

int CSplitListModelEx::RowOf(int id) const
{
    // Linear search from the first row; when ids repeat, the first match wins, and a null list
    // gives -1.
    for (int row = 0; m_pLayouts != nullptr && row < m_pLayouts->size(); ++row) {
        if (m_pLayouts->at(row).m_nId == id) {
            return row;
        }
    }
    return -1;
}

int CSplitListModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pLayouts == nullptr ? 0 : m_pLayouts->size();
}

int CSplitListModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CSplitListModelEx::data(const QModelIndex& index, int role) const
{
    // An invalid index, a null list or a row past the end of the list gives an empty value for
    // every role.
    if (!index.isValid() || m_pLayouts == nullptr || index.row() >= m_pLayouts->size()) {
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        const CCustomSplitInfo& layout = m_pLayouts->at(index.row());
        if (index.column() == kNameColumn) {
            return QString::fromStdString(layout.m_strName);
        }
        if (index.column() == kCountColumn) {
            return layout.m_nWndCount;
        }
        // Column 0 has no text: the delegate paints the layout icon there.
        return QVariant();
    }
    return ModelEx::data(index, role);
}

// Accepts any edit of a valid index without storing it or emitting dataChanged, so the layout list
// itself never changes through the model.
bool CSplitListModelEx::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    return index.isValid();
}
