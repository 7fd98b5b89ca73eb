/*
 * Lists cameras by window number and name. Names are looked up from the service once per
 * SetCameras call, so data() never calls the service.
 */
#include "gui/alarm/alarm_link_dev_model_ex.h"

#include "api/api_service.h"
#include "records/api_data_device.h"

#include <QColor>

AlarmLinkDevModelEx::AlarmLinkDevModelEx(TableViewEx* view, QObject* parent) : ModelEx(view, parent)
{
    SetCheckable(false);
    SetHeaderTexts({tr("Window"), tr("Triggered Device Name")});
}

AlarmLinkDevModelEx::~AlarmLinkDevModelEx() = default;

void AlarmLinkDevModelEx::SetCameras(const QList<unsigned long long>& cameras)
{
    m_oCameras = cameras;
    // Names are rebuilt alongside the keys, so m_oNames stays index-aligned with m_oCameras.
    m_oNames.clear();
    for (const unsigned long long key : cameras) {
        // A camera the service does not have keeps an empty name.
        CCameraBean camera;
        CServiceManager::GetInstance()->GroupGetCamera(key, camera);
        m_oNames << QString::fromUtf8(camera.m_strName.c_str());
    }
}

int AlarmLinkDevModelEx::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_oCameras.size();
}

int AlarmLinkDevModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AlarmLinkDevModelEx::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_oCameras.size()) {
        return QVariant();
    }
    if (role == Qt::ForegroundRole) {
        // Every valid cell, in every column, gets the same dark grey text.
        return QColor(45, 45, 45);
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    switch (index.column()) {
        case 0:
            // Window numbers are one-based: row 0 shows 1.
            return index.row() + 1;
        case 1:
            // value() gives an empty string if no name exists for the row.
            return m_oNames.value(index.row());
        default:
            return QVariant();
    }
}

void AlarmLinkDevModelEx::sort(int /*column*/, Qt::SortOrder /*order*/)
{
    // Rows stay in pane order.
}
