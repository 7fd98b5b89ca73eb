#include "gui/discovery/cloud_dev_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "records/api_data_device.h"

CloudDevModelEx::CloudDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, const QHash<int, QString>* aliases,
                                 QObject* parent)
    : ModelEx(view, parent), m_pDevices(devices), m_pAliases(aliases)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Cloud Name"), tr("Local Name"), tr("Model"),
                               tr("Device Configuration"), tr("IP Address"), tr("Status")});
    SetIpColumn(kAddressColumn);
    connect(this, &ModelEx::changePos, this, &CloudDevModelEx::OnChangePos);
}

CloudDevModelEx::~CloudDevModelEx() = default;

int CloudDevModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pDevices == nullptr ? 0 : m_pDevices->size();
}

int CloudDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CloudDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const CDeviceBean& device = m_pDevices->at(index.row());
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
            case kCloudNameColumn:
                return QString::fromStdString(device.m_strName);
            case kLocalNameColumn:
                return m_pAliases != nullptr ? m_pAliases->value(device.m_nDevId) : QString();
            case kModelColumn:
                return QString::fromStdString(device.m_strModel);
            case kConfigColumn:
                return QString::fromStdString(device.m_strDevConfig);
            case kAddressColumn:
                return QString::fromStdString(device.m_strIp);
            case kStatusColumn:
                return CloudDevStatus::Text(device.m_nState, true);
            default:
                return QVariant();
        }
    }
    return ModelEx::data(index, role);
}

bool CloudDevModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn && index.row() < rowCount()) {
        const int state = value.toInt();
        if (state == Qt::Unchecked || state == Qt::Checked) {
            m_oChecked.SetChecked(m_pDevices->at(index.row()).m_nDevId, state == Qt::Checked);
            Q_EMIT dataChanged(index, index);
        }
    }
    return true;
}

QList<int> CloudDevModelEx::VisibleIds() const
{
    const TableViewEx* view = GetView();
    const bool filtered = view != nullptr && view->model() == this;
    QList<int> ids;
    for (int row = 0; row < rowCount(); ++row) {
        if (!filtered || !view->isRowHidden(row)) {
            ids.append(m_pDevices->at(row).m_nDevId);
        }
    }
    return ids;
}

void CloudDevModelEx::ToggleCheckAll()
{
    m_oChecked.ToggleAll(VisibleIds());
    RefreshAll();
}

int CloudDevModelEx::RefreshList()
{
    QList<int> listed;
    listed.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        listed.append(m_pDevices->at(row).m_nDevId);
    }
    m_oChecked.KeepListed(listed);
    return RefreshAll();
}

void CloudDevModelEx::OnChangePos(int first, int second)
{
    const int rows = rowCount();
    if (first >= 0 && second >= 0 && first < rows && second < rows) {
        m_pDevices->swapItemsAt(first, second);
    }
}
