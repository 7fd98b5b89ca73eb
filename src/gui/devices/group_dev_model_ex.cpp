#include "gui/devices/group_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_palette.h"

#include <QCoreApplication>

namespace {
constexpr int kStateOnline = 0;
constexpr int kStateServerMode = 2014;
}  // namespace

GroupDevModelEx::GroupDevModelEx(TableViewEx* view, QList<GroupCameraItem>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Name"), tr("IP Address"), tr("Status")});
    SetIpColumn(kAddressColumn);
    connect(this, &ModelEx::changePos, this, &GroupDevModelEx::OnChangePos);
}

GroupDevModelEx::~GroupDevModelEx() = default;

bool GroupDevModelEx::IsOnline(int state)
{
    return state == kStateOnline || state == kStateServerMode;
}

QString GroupDevModelEx::StateText(int state)
{
    if (IsOnline(state)) {
        return QCoreApplication::translate("GroupDevModelEx", "Online");
    }
    return QCoreApplication::translate("GroupDevModelEx", "Offline(%1)")
        .arg(TxtErrCode::GetInstance()->GetInlineText(state));
}

int GroupDevModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int GroupDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant GroupDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const GroupCameraItem& row = m_pRows->at(index.row());
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return m_oChecked.IsChecked(row.deviceId) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ForegroundRole) {
        if (IsOnline(row.state)) {
            return VyPalette::kDeviceOnlineText;
        }
        return m_oChecked.IsChecked(row.deviceId) ? VyPalette::kDeviceOfflineCheckedText
                                                  : VyPalette::kDeviceOfflineText;
    }
    // A text cut short by its column is read whole in the tool tip.
    if (role == Qt::ToolTipRole && index.column() != kCheckColumn) {
        return data(index, Qt::DisplayRole);
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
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

bool GroupDevModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn && index.row() < rowCount()) {
        m_oChecked.SetChecked(m_pRows->at(index.row()).deviceId, value.toInt() != Qt::Unchecked);
        Q_EMIT dataChanged(index, index);
    }
    return true;
}

QList<int> GroupDevModelEx::VisibleIds() const
{
    // Rows are hidden only in a view that shows this model.
    const TableViewEx* view = GetView();
    const bool filtered = view != nullptr && view->model() == this;
    QList<int> ids;
    for (int row = 0; row < rowCount(); ++row) {
        if (!filtered || !view->isRowHidden(row)) {
            ids.append(m_pRows->at(row).deviceId);
        }
    }
    return ids;
}

void GroupDevModelEx::ToggleAllChecked()
{
    m_oChecked.ToggleAll(VisibleIds());
    RefreshAll();
}

int GroupDevModelEx::RefreshList()
{
    QList<int> listed;
    for (int row = 0; row < rowCount(); ++row) {
        listed.append(m_pRows->at(row).deviceId);
    }
    m_oChecked.KeepListed(listed);
    return RefreshAll();
}

void GroupDevModelEx::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pRows->swapItemsAt(first, second);
    }
}
