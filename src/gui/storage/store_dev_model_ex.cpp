/*
 * Table model over the page's StoreDevItem rows. IdCheckModelEx holds the rows and keeps checks by
 * id, and data turns each row into cell text. DeviceTableRole answers the shared roles first,
 * using the row's online flag and check, and other non-display roles fall to ModelEx. Display text
 * comes from the static helpers StateText and ServiceText, which callers outside the table can use
 * too.
 */
#include "gui/storage/store_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/device_table_roles.h"
#include "gui/devices/encode_dev_model_ex.h"

#include <QCoreApplication>

namespace {
// Translates in the "StoreDevModelEx" context, the same one the class's tr uses, so the static
// helpers and the headers share one set of translations.
QString Tr(const char* text)
{
    return QCoreApplication::translate("StoreDevModelEx", text);
}
}  // namespace

StoreDevModelEx::StoreDevModelEx(TableViewEx* view, QList<StoreDevItem>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const StoreDevItem& row) { return row.id; }, CheckInput::kExactStates, parent)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Name"), tr("IP Address"), tr("Status"),
                               tr("Free Space(GB)"), tr("Service Status")});
    SetIpColumn(kAddressColumn);
}

StoreDevModelEx::~StoreDevModelEx() = default;

// Both device kinds use the same online test, so they always agree on what counts as online.
bool StoreDevModelEx::IsOnline(int state)
{
    // A storage device logs in as an encoding device does.
    return EncodeDevModelEx::IsOnline(state);
}

QString StoreDevModelEx::StateText(int state)
{
    if (IsOnline(state)) {
        return Tr("Online");
    }
    // The raw state code goes to TxtErrCode, and its inline text fills the brackets.
    return Tr("Offline(%1)").arg(TxtErrCode::GetInstance()->GetInlineText(state));
}

QString StoreDevModelEx::ServiceText(int status)
{
    switch (status) {
        case StoreDevItem::kStarted:
            return Tr("Started");
        case StoreDevItem::kStopped:
            return Tr("Stopped");
        case StoreDevItem::kUnavailable:
            return Tr("Unavailable");
        default:
            // Any other status shows as an empty cell.
            return QString();
    }
}

int StoreDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant StoreDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const StoreDevItem& row = m_oRows.At(index.row());
    // Any valid shared-role answer returns before the column switch below.
    const QVariant common = DeviceTableRole(*this, index, role, IsOnline(row.state), m_oRows.IsCheckedAt(index.row()));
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
            return QString::fromStdString(row.name);
        case kAddressColumn:
            return QString::fromStdString(row.address);
        case kStateColumn:
            return StateText(row.state);
        case kFreeColumn:
            // Free space in GB, shown through an unsigned cast.
            return QString::number(static_cast<unsigned int>(row.freeSpace));
        case kServiceColumn:
            return ServiceText(row.serviceStatus);
        default:
            return QVariant();
    }
}
