/*
 * A table model over the tab's device records, built on IdCheckModelEx, which keys each row's
 * check state by its device id. data answers the check column's state, a state colour for every
 * row but the hovered one, and the display text of each column; every other role goes to
 * ModelEx::data. Local names come from the tab's alias hash, looked up by device id.
 */
#include "gui/discovery/cloud_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "records/api_data_device.h"

CloudDevModelEx::CloudDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, const QHash<int, QString>* aliases,
                                 QObject* parent)
    : IdCheckModelEx(
          view, devices, [](const CDeviceBean& row) { return row.m_nDevId; }, CheckInput::kExactStates, parent),
      m_pAliases(aliases)
{
    // The check column's header is the square-root sign used as a check mark.
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Cloud Name"), tr("Local Name"), tr("Model"),
                               tr("Device Configuration"), tr("IP Address"), tr("Status")});
    SetIpColumn(kAddressColumn);
}

CloudDevModelEx::~CloudDevModelEx() = default;

int CloudDevModelEx::columnCount(const QModelIndex& parent) const
{
    // A flat table: an item has no child columns.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CloudDevModelEx::data(const QModelIndex& index, int role) const
{
    // Rows past the end give nothing.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CDeviceBean& device = m_oRows.At(index.row());
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return m_oRows.CheckStateAt(index.row());
    }
    // The hovered row gets no colour here and falls through to ModelEx::data.
    if (role == Qt::ForegroundRole && index.row() != GetHoverRow()) {
        return CloudDevStatus::Colour(device.m_nState, m_oRows.IsCheckedAt(index.row()));
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
                return QString();
            case kCloudNameColumn:
                return QString::fromStdString(device.m_strName);
            case kLocalNameColumn:
                // Without a hash, or for an id it lacks, the local name is empty.
                return m_pAliases != nullptr ? m_pAliases->value(device.m_nDevId) : QString();
            case kModelColumn:
                return QString::fromStdString(device.m_strModel);
            case kConfigColumn:
                return QString::fromStdString(device.m_strDevConfig);
            case kAddressColumn:
                return QString::fromStdString(device.m_strIp);
            case kStatusColumn:
                // The own-devices table passes true, so a state of 4 shows the text of code 5023.
                return CloudDevStatus::Text(device.m_nState, true);
            default:
                return QVariant();
        }
    }
    return ModelEx::data(index, role);
}
