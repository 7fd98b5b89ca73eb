/*
 * Presents the devices other accounts share with this one as an eight-column checkable table over
 * the row list it is given. IdCheckModelEx keys each row's check by the device id the lambda
 * returns, so a check follows its device rather than a row position. The constructor fixes the
 * header titles and marks the address column. data answers check state, state colour and cell
 * texts, and passes every other role on to ModelEx.
 */
#include "gui/discovery/cloud_share_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"

CloudShareDevModelEx::CloudShareDevModelEx(TableViewEx* view, QList<CloudShareDevItem>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const CloudShareDevItem& row) { return row.device.m_nDevId; }, CheckInput::kExactStates,
          parent)
{
    // The titles follow the Column order, so the first one, a single sign, heads the check column.
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Device Name"), tr("Model"), tr("Device Configuration"),
                               tr("IP Address"), tr("Status"), tr("Owner"), tr("Valid Until")});
    SetIpColumn(kAddressColumn);
}

CloudShareDevModelEx::~CloudShareDevModelEx() = default;

int CloudShareDevModelEx::columnCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has columns, so any child index reports none.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CloudShareDevModelEx::data(const QModelIndex& index, int role) const
{
    // An index at or past the end gets an empty value, e.g. row 5 when rowCount is 5.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CloudShareDevItem& row = m_oRows.At(index.row());
    const CDeviceBean& device = row.device;
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return m_oRows.CheckStateAt(index.row());
    }
    // The hovered row keeps the foreground that ModelEx gives it; every other row is coloured from
    // its device state and whether it is checked.
    if (role == Qt::ForegroundRole && index.row() != GetHoverRow()) {
        return CloudDevStatus::Colour(device.m_nState, m_oRows.IsCheckedAt(index.row()));
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
                return QString();
            case kNameColumn:
                return QString::fromStdString(device.m_strName);
            case kModelColumn:
                return QString::fromStdString(device.m_strModel);
            case kConfigColumn:
                return QString::fromStdString(device.m_strDevConfig);
            case kAddressColumn:
                return QString::fromStdString(device.m_strIp);
            case kStatusColumn:
                return CloudDevStatus::Text(device.m_nState, false);
            case kOwnerColumn:
                // Owner and end time come from the share record, not the device record.
                return QString::fromStdString(row.share.m_strOtherUser);
            case kValidUntilColumn:
                return CloudDevStatus::ValidUntil(row.share.m_nValidTime);
            default:
                return QVariant();
        }
    }
    // Roles not handled above, including display roles of the hovered row's colour, fall through
    // to the base model.
    return ModelEx::data(index, role);
}
