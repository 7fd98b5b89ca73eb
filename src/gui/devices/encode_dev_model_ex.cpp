/*
 * Table model over the page's list of device records. IdCheckModelEx keeps the rows and their
 * checks keyed by m_nDevId. data asks DeviceTableRole first for check, colour and tool tip, then
 * maps each column to a text of the record, and hands every other role to ModelEx. The static
 * helpers are public, so other code can give the same state texts and addresses as the table.
 */
#include "gui/devices/encode_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/device_table_roles.h"
#include "records/api_data_device.h"

#include <QCoreApplication>

namespace {

constexpr int kStateOnline = 0;
constexpr int kStateServerMode = 2014;

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

EncodeDevModelEx::EncodeDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent)
    : IdCheckModelEx(
          view, devices, [](const CDeviceBean& row) { return row.m_nDevId; }, CheckInput::kAnyCheck, parent)
{
    // Seven header texts, one per Column value; the check column's header is a single symbol.
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Name"), tr("IP Address"), tr("Status"), tr("Model"),
                               tr("Device Configuration"), tr("Version Info")});
    SetIpColumn(kAddressColumn);
}

EncodeDevModelEx::~EncodeDevModelEx() = default;

bool EncodeDevModelEx::IsOnline(int state)
{
    // These are the only two states counted as online; every other state is treated as a failure
    // code.
    return state == kStateOnline || state == kStateServerMode;
}

QString EncodeDevModelEx::StateText(int state)
{
    if (state == kStateOnline) {
        return QCoreApplication::translate("EncodeDevModelEx", "Online");
    }
    if (state == kStateServerMode) {
        return QCoreApplication::translate("EncodeDevModelEx", "Online(server mode)");
    }
    // Example: state 5 shows "Offline(" followed by the inline text TxtErrCode has for code 5 and
    // ")".
    return QCoreApplication::translate("EncodeDevModelEx", "Offline(%1)")
        .arg(TxtErrCode::GetInstance()->GetInlineText(state));
}

QString EncodeDevModelEx::ShownAddress(const CDeviceBean& device)
{
    // An empty resolved address falls back to the configured one, so the cell is empty only when
    // both are.
    return Utf8(device.m_strRealIp.empty() ? device.m_strIp : device.m_strRealIp);
}

int EncodeDevModelEx::columnCount(const QModelIndex& parent) const
{
    // A flat table: child indexes have no columns.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant EncodeDevModelEx::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows answer nothing instead of reading past the list.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CDeviceBean& device = m_oRows.At(index.row());
    const QVariant common =
        DeviceTableRole(*this, index, role, IsOnline(device.m_nState), m_oRows.IsCheckedAt(index.row()));
    // Shared answers win, so a table's own texts never override the check box, colour or tool tip.
    if (common.isValid()) {
        return common;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
                // The check column has no text, only the check state given above.
                return QString();
            case kNameColumn:
                return Utf8(device.m_strName);
            case kAddressColumn:
                return ShownAddress(device);
            case kStateColumn:
                return StateText(device.m_nState);
            case kModelColumn:
                return Utf8(device.m_strModel);
            case kConfigColumn:
                return Utf8(device.m_strDevConfig);
            case kVersionColumn:
                return Utf8(device.m_strVersion);
            default:
                return QVariant();
        }
    }
    // Roles neither this model nor DeviceTableRole answers fall back to the base model.
    return ModelEx::data(index, role);
}
