/*
 * Table model over the group member rows the page owns. IdCheckModelEx keeps the rows and their
 * checks keyed by deviceId, with any check input accepted. data takes the shared check, colour and
 * tool tip answers from DeviceTableRole, then gives name, address and state text per column, and
 * hands other roles to ModelEx.
 */
#include "gui/devices/group_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/device_table_roles.h"

#include <QCoreApplication>

namespace {
constexpr int kStateOnline = 0;
constexpr int kStateServerMode = 2014;
}  // namespace

GroupDevModelEx::GroupDevModelEx(TableViewEx* view, QList<GroupCameraItem>* rows, QObject* parent)
    : IdCheckModelEx(
          view, rows, [](const GroupCameraItem& row) { return row.deviceId; }, CheckInput::kAnyCheck, parent)
{
    // Four header texts, one per Column value before kColumnCount.
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Name"), tr("IP Address"), tr("Status")});
    SetIpColumn(kAddressColumn);
}

GroupDevModelEx::~GroupDevModelEx() = default;

bool GroupDevModelEx::IsOnline(int state)
{
    // The same two online states as the encoding-device table.
    return state == kStateOnline || state == kStateServerMode;
}

QString GroupDevModelEx::StateText(int state)
{
    // Server mode also shows plain "Online" here; this table has no separate text for it.
    if (IsOnline(state)) {
        return QCoreApplication::translate("GroupDevModelEx", "Online");
    }
    return QCoreApplication::translate("GroupDevModelEx", "Offline(%1)")
        .arg(TxtErrCode::GetInstance()->GetInlineText(state));
}

int GroupDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant GroupDevModelEx::data(const QModelIndex& index, int role) const
{
    // Rows past the list answer nothing.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const GroupCameraItem& row = m_oRows.At(index.row());
    // Shared answers come first, so the texts below never replace the check box, colour or tool
    // tip.
    const QVariant common = DeviceTableRole(*this, index, role, IsOnline(row.state), m_oRows.IsCheckedAt(index.row()));
    if (common.isValid()) {
        return common;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
                // The check column shows only its box, with no text.
                return QString();
            case kNameColumn:
                return row.name;
            case kAddressColumn:
                return row.address;
            case kStateColumn:
                return StateText(row.state);
            default:
                return QVariant();
        }
    }
    return ModelEx::data(index, role);
}
