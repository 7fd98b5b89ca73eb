/*
 * Model for the device status table. It reads a list owned by the status window through a pointer
 * and keeps no rows of its own. A row is either a device or one of its channels (m_nDevRow), and
 * data answers each role from that row: a fold state for the name column, whether it is a device
 * row, a text colour from online state, a background from the view's current and hover rows, and
 * display texts built by DevStatusText. Colours are worked out on each call from the view's
 * current row, so they follow the selection with no stored state.
 */
#include "gui/devices/encode_dev_status_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/vy_palette.h"
#include "gui/devices/dev_status_bean.h"
#include "gui/devices/dev_status_text.h"

EncodeDevStatusModelEx::EncodeDevStatusModelEx(TableViewEx* view, const QList<CDevStatusBean>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows)
{
    SetHeaderTexts({tr("Name"), tr("Device Type"), tr("IP Address"), tr("Status"), tr("Recording"),
                    tr("Disk Status(Free/Total)")});
}

EncodeDevStatusModelEx::~EncodeDevStatusModelEx() = default;

int EncodeDevStatusModelEx::rowCount(const QModelIndex& parent) const
{
    // A null list pointer gives an empty table.
    if (parent.isValid() || m_pRows == nullptr) {
        return 0;
    }
    return m_pRows->size();
}

int EncodeDevStatusModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

bool EncodeDevStatusModelEx::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    // Reports success for any valid index but stores nothing; the rows stay as the window holds
    // them.
    return index.isValid();
}

int EncodeDevStatusModelEx::CurrentRow() const
{
    const TableViewEx* view = GetView();
    // -1 without a view, so no row counts as current.
    return view != nullptr ? view->currentIndex().row() : -1;
}

QVariant EncodeDevStatusModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_pRows == nullptr || index.row() >= m_pRows->size()) {
        return QVariant();
    }
    const CDevStatusBean& row = m_pRows->at(index.row());
    // Example: a device with channels that is unfolded gives 2, folded gives 1; a row without
    // channels gives 0.
    if (role == kFoldRole && index.column() == kNameColumn) {
        if (!row.m_bHasChildren) {
            return 0;
        }
        return row.m_bExpanded ? 2 : 1;
    }
    if (role == kDeviceRowRole) {
        return row.m_nDevRow != 0;
    }
    if (role == Qt::ForegroundRole) {
        // Any non-zero flag of a channel reads online for the colour.
        const bool online = row.m_nDevRow != 0 ? row.IsOnline() : row.m_oCamera.m_nOnline != 0;
        if (online) {
            return VyPalette::kDeviceOnlineText;
        }
        // An offline row that is the view's current row takes the offline-checked colour.
        return index.row() == CurrentRow() ? VyPalette::kDeviceOfflineCheckedText : VyPalette::kDeviceOfflineText;
    }
    if (role == Qt::BackgroundRole) {
        // The current row's background wins over the hover colour.
        if (index.row() == CurrentRow()) {
            return VyPalette::kTreeSelected;
        }
        return index.row() == GetHoverRow() ? VyPalette::kStatusHover : VyPalette::kStatusRow;
    }
    // Roles other than display go to the base model.
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    return DisplayText(index, row);
}

QVariant EncodeDevStatusModelEx::DisplayText(const QModelIndex& cell, const CDevStatusBean& row) const
{
    const bool device = row.m_nDevRow != 0;
    switch (cell.column()) {
        case kNameColumn:
            return QString::fromStdString(device ? row.m_oDevice.m_strName : row.m_oCamera.m_strName);
        case kKindColumn:
            return DevStatusText::KindText(row);
        case kAddressColumn:
            // Channel rows show no address.
            return device ? QString::fromStdString(row.GetShownAddress()) : QString();
        case kOnlineColumn:
            // The cell's display value is IsOnline's bool, not a text.
            return row.IsOnline();
        case kRecordingColumn:
            return DevStatusText::RecordingText(row);
        case kDiskColumn:
            // Only recorder rows show disk figures; others get what the base model answers for the
            // cell.
            if (row.IsRecorder()) {
                return DevStatusText::DiskText(row.m_oDiskStatus);
            }
            return ModelEx::data(cell, Qt::DisplayRole);
        default:
            return QVariant();
    }
}
