/*
 * Gives the answers the device tables share, so each table model asks here first and answers only
 * the roles that come back invalid.
 */
#include "gui/devices/device_table_roles.h"

#include "gui/common/txt_rc.h"
#include "gui/common/vy_palette.h"

#include <QAbstractItemModel>

namespace {
constexpr int kCheckColumn = 0;
}  // namespace

QVariant DeviceTableRole(const QAbstractItemModel& model, const QModelIndex& index, int role, bool online, bool checked)
{
    // Other columns get no check state, so only column 0 shows a box.
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return checked ? Qt::Checked : Qt::Unchecked;
    }
    // The colour applies to every column of the row.
    if (role == Qt::ForegroundRole) {
        if (online) {
            return VyPalette::kDeviceOnlineText;
        }
        return checked ? VyPalette::kDeviceOfflineCheckedText : VyPalette::kDeviceOfflineText;
    }
    // A text cut short by its column is read whole in the tool tip.
    if (role == Qt::ToolTipRole && index.column() != kCheckColumn) {
        // The text comes from the calling model's DisplayRole, which this function never answers,
        // so asking for it does not loop back here.
        return TxtRc::PlainToolTip(model.data(index, Qt::DisplayRole).toString());
    }
    // Invalid tells the caller to answer the role itself.
    return QVariant();
}
