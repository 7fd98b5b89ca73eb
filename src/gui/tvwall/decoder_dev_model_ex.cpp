/*
 * Table model over the page's decoder records, with checks kept by device id through
 * IdCheckModelEx. data first asks DeviceTableRole, passing the online state from
 * CTreeItemBean::IsOnlineState and the row's check. It then builds display text per column and
 * sends every other role to ModelEx. StateText uses the same online test, with TxtErrCode's inline
 * text for offline codes.
 */
#include "gui/tvwall/decoder_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/device_table_roles.h"

namespace {

QString Utf8(const std::string& text)
{
    // Converts through c_str, so the text ends at the first NUL byte.
    return QString::fromUtf8(text.c_str());
}

}  // namespace

DecoderDevModelEx::DecoderDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent)
    : IdCheckModelEx(
          view, devices, [](const CDeviceBean& row) { return row.m_nDevId; }, CheckInput::kExactStates, parent)
{
    SetHeaderTexts(
        QStringList{QStringLiteral("\u221A"), tr("Device Name"), tr("IP Address"), tr("Serial No."), tr("Status")});
    // The address column is declared as the IP column.
    SetIpColumn(kAddressColumn);
}

DecoderDevModelEx::~DecoderDevModelEx() = default;

QString DecoderDevModelEx::StateText(int state)
{
    if (CTreeItemBean::IsOnlineState(state)) {
        return tr("Online");
    }
    return tr("Offline(%1)").arg(TxtErrCode::GetInstance()->GetInlineText(state));
}

int DecoderDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DecoderDevModelEx::data(const QModelIndex& index, int role) const
{
    // Columns past the last are rejected as well, so the switch below only sees known columns.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return QVariant();
    }
    const CDeviceBean& device = m_oRows.At(index.row());
    const QVariant common = DeviceTableRole(*this, index, role, CTreeItemBean::IsOnlineState(device.m_nState),
                                            m_oRows.IsCheckedAt(index.row()));
    if (common.isValid()) {
        return common;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kNameColumn:
                return Utf8(device.m_strName);
            case kAddressColumn:
                // The resolved address is shown when present, else the configured one.
                return Utf8(device.m_strRealIp.empty() ? device.m_strIp : device.m_strRealIp);
            case kStateColumn:
                return StateText(device.m_nState);
            default:
                // The check and serial columns show empty text.
                return QString();
        }
    }
    // Only roles other than display reach this point.
    return ModelEx::data(index, role);
}
