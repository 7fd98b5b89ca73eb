/*
 * Presents the panel's shown rows as a seven-column table that reads straight from the list the
 * panel owns, through m_pRows. Check states live in the rows themselves and are written by
 * setData. The header toggle builds a visibility list from the view and hands the decision to
 * DevSearchLists::ToggleCheckAll. ModelEx's changePos signal swaps the same two entries in the
 * list, so data order and table order stay in step.
 */
#include "gui/discovery/on_line_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/discovery/dev_search_lists.h"

#include <string>

namespace {

QString Utf8(const std::string& text)
{
    // The size is passed explicitly, so the text is taken to its full length rather than to a
    // first zero byte.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

OnLineDevModelEx::OnLineDevModelEx(TableViewEx* view, QList<OnLineDevInfo>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("IP Address"), tr("Model"), tr("Device Configuration"),
                               tr("Serial No."), tr("Version Info"), tr("Added")});
    SetIpColumn(kAddressColumn);
    // Position changes made through ModelEx are mirrored into the owned list by OnChangePos.
    connect(this, &ModelEx::changePos, this, &OnLineDevModelEx::OnChangePos);
}

OnLineDevModelEx::~OnLineDevModelEx() = default;

int OnLineDevModelEx::rowCount(const QModelIndex& /*parent*/) const
{
    // A null list gives an empty table.
    return m_pRows == nullptr ? 0 : m_pRows->size();
}

int OnLineDevModelEx::columnCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no columns.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant OnLineDevModelEx::data(const QModelIndex& index, int role) const
{
    // A null list gives zero rows, so every index is refused here before m_pRows is dereferenced.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return QVariant();
    }
    const OnLineDevInfo& row = m_pRows->at(index.row());
    // The check state is given only for the check column; other columns have none.
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return row.m_bChecked ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole) {
        const CDiscoveryBean& device = row.m_oDevice;
        switch (index.column()) {
            case kCheckColumn:
                // The check column shows only its box, with no text.
                return QString();
            case kAddressColumn:
                return Utf8(device.m_strIp);
            case kModelColumn:
                return Utf8(device.m_strModel);
            case kConfigColumn:
                return Utf8(device.m_strDevConfig);
            case kSerialColumn:
                return Utf8(device.m_strSerialNo);
            case kVersionColumn:
                return Utf8(device.m_strVersion);
            case kAddedColumn:
                return row.m_bAdded ? tr("Yes") : tr("No");
            default:
                return QVariant();
        }
    }
    // Every other role is left to ModelEx.
    return ModelEx::data(index, role);
}

bool OnLineDevModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    // Only the check role on the check column within range changes a row. Any value other than
    // Qt::Checked, including partially checked, unchecks it.
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn && index.row() < rowCount()) {
        (*m_pRows)[index.row()].m_bChecked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index);
    }
    return true;
}

void OnLineDevModelEx::ToggleCheckAll()
{
    if (m_pRows == nullptr) {
        return;
    }
    // Rows are hidden only in a view that shows this model.
    const TableViewEx* view = GetView();
    // When the view shows another model, its hidden rows say nothing about this one, so every row
    // counts as visible.
    const bool filtered = view != nullptr && view->model() == this;
    QList<bool> visible;
    for (int row = 0; row < rowCount(); ++row) {
        visible.append(!filtered || !view->isRowHidden(row));
    }
    DevSearchLists::ToggleCheckAll(*m_pRows, visible);
    // The shared helper changed the checks directly in the list, so the table is refreshed
    // afterwards.
    RefreshAll();
}

QList<CDiscoveryBean> OnLineDevModelEx::CheckedShown() const
{
    QList<CDiscoveryBean> devices;
    // ShownRows gives the rows the view shows, in table order; only the checked ones are
    // collected.
    for (const int row : ShownRows()) {
        const OnLineDevInfo& shown = m_pRows->at(row);
        if (shown.m_bChecked) {
            devices.append(shown.m_oDevice);
        }
    }
    return devices;
}

void OnLineDevModelEx::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    // Both positions must lie within the list; equal positions leave it unchanged.
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pRows->swapItemsAt(first, second);
    }
}
