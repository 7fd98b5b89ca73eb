/*
 * Table model over the page's media server records. IdCheckModelEx holds the rows and keeps their
 * checks keyed by device id, and data answers each cell. DeviceTableRole answers the shared roles
 * first, from the device's online flag and the row's check. Only display text is built here; other
 * roles fall through to ModelEx.
 */
#include "gui/storage/media_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/devices/device_table_roles.h"
#include "gui/storage/store_dev_model_ex.h"

MediaDevModelEx::MediaDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent)
    : IdCheckModelEx(
          view, devices, [](const CDeviceBean& row) { return row.m_nDevId; }, CheckInput::kExactStates, parent)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Name"), tr("IP Address"), tr("Port")});
    // Only the address column is declared as the IP column.
    SetIpColumn(kAddressColumn);
}

MediaDevModelEx::~MediaDevModelEx() = default;

int MediaDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant MediaDevModelEx::data(const QModelIndex& index, int role) const
{
    // Indexes past the current row count get an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CDeviceBean& device = m_oRows.At(index.row());
    // The online test is StoreDevModelEx::IsOnline on the device state. Any valid answer from
    // DeviceTableRole wins over the cases below.
    const QVariant common = DeviceTableRole(*this, index, role, StoreDevModelEx::IsOnline(device.m_nState),
                                            m_oRows.IsCheckedAt(index.row()));
    if (common.isValid()) {
        return common;
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    switch (index.column()) {
        case kCheckColumn:
            return QString();
        case kNameColumn:
            return QString::fromStdString(device.m_strName);
        case kAddressColumn:
            // The resolved address wins; the configured address shows only while the resolved one
            // is empty.
            return QString::fromStdString(device.m_strRealIp.empty() ? device.m_strIp : device.m_strRealIp);
        case kPortColumn:
            // The port is shown as decimal text.
            return QString::number(device.m_nPort);
        default:
            return QVariant();
    }
}
