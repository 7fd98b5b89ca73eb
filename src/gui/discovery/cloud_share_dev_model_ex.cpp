#include "gui/discovery/cloud_share_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"

CloudShareDevModelEx::CloudShareDevModelEx(TableViewEx* view, QList<CloudShareDevItem>* rows, QObject* parent)
    : ModelEx(view, parent), m_pRows(rows)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Device Name"), tr("Model"), tr("Device Configuration"),
                               tr("IP Address"), tr("Status"), tr("Owner"), tr("Valid Until")});
    SetIpColumn(kAddressColumn);
    connect(this, &ModelEx::changePos, this, &CloudShareDevModelEx::OnChangePos);
}

CloudShareDevModelEx::~CloudShareDevModelEx() = default;

int CloudShareDevModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int CloudShareDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CloudShareDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CloudShareDevItem& row = m_pRows->at(index.row());
    const CDeviceBean& device = row.device;
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return m_oChecked.IsChecked(device.m_nDevId) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ForegroundRole && index.row() != GetHoverRow()) {
        return CloudDevStatus::Colour(device.m_nState, m_oChecked.IsChecked(device.m_nDevId));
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
                return QString::fromStdString(row.share.m_strOtherUser);
            case kValidUntilColumn:
                return CloudDevStatus::ValidUntil(row.share.m_nValidTime);
            default:
                return QVariant();
        }
    }
    return ModelEx::data(index, role);
}

bool CloudShareDevModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn && index.row() < rowCount()) {
        const int state = value.toInt();
        if (state == Qt::Unchecked || state == Qt::Checked) {
            m_oChecked.SetChecked(m_pRows->at(index.row()).device.m_nDevId, state == Qt::Checked);
            Q_EMIT dataChanged(index, index);
        }
    }
    return true;
}

QList<int> CloudShareDevModelEx::VisibleIds() const
{
    const TableViewEx* view = GetView();
    const bool filtered = view != nullptr && view->model() == this;
    QList<int> ids;
    for (int row = 0; row < rowCount(); ++row) {
        if (!filtered || !view->isRowHidden(row)) {
            ids.append(m_pRows->at(row).device.m_nDevId);
        }
    }
    return ids;
}

void CloudShareDevModelEx::ToggleCheckAll()
{
    m_oChecked.ToggleAll(VisibleIds());
    RefreshAll();
}

int CloudShareDevModelEx::RefreshList()
{
    QList<int> listed;
    listed.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        listed.append(m_pRows->at(row).device.m_nDevId);
    }
    m_oChecked.KeepListed(listed);
    return RefreshAll();
}

void CloudShareDevModelEx::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pRows->swapItemsAt(first, second);
    }
}
