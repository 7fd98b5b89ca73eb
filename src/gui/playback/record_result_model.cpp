/*
 * Table model for the timeline with one row per camera in the caller's list. Its cells carry only
 * a label in column 0 and a light foreground. The record map, camera list and time lists are
 * handed to the view once, at construction. Other roles fall through to ModelEx.
 */
#include "gui/playback/record_result_model.h"

#include "gui/playback/timeline_view.h"

#include <QColor>

RecordResultModel::RecordResultModel(TimelineView* view, const TimelineRecordMap* recordMap,
                                     const QList<VY_ULONGLONG>* cameras, const QList<int>* playTimes,
                                     const QList<int>* downloadBegins, QObject* parent)
    : ModelEx(nullptr, parent), m_pCameraList(cameras)
{
    if (view != nullptr) {
        view->SetRecordData(recordMap, cameras, playTimes, downloadBegins);
    }
    // The ruler paints the header.
    SetHeaderTexts({QString(), QString(), QString()});
}

RecordResultModel::~RecordResultModel() = default;

int RecordResultModel::rowCount(const QModelIndex& parent) const
{
    // A null camera list gives an empty table, and no index has children.
    if (parent.isValid() || m_pCameraList == nullptr) {
        return 0;
    }
    return m_pCameraList->size();
}

int RecordResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecordResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    if (role == Qt::ForegroundRole) {
        // Every valid cell gets the same light text colour, whatever its column.
        return QColor(240, 240, 240);
    }
    if (role == Qt::DisplayRole && index.column() == 0) {
        // Labels are 1-based with no space: row 0 shows "Window1".
        return tr("Window") + QString::number(index.row() + 1);
    }
    return ModelEx::data(index, role);
}

bool RecordResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Q_UNUSED(value);
    Q_UNUSED(role);
    // Any valid index is accepted, but the value is not stored.
    return index.isValid();
}
