/*
 * A read-only table model over a snapshot list that the model does not own: the list's pointer is
 * given at construction, and rows are counted from it on every call, so the view follows the list
 * as long as the owner signals its changes. Display text is built per column on demand, and any
 * other role goes to ModelEx. setData keeps nothing and answers only whether the index is valid.
 */
#include "gui/playback/play_back_snap_model_ex.h"

#include "gui/common/table_view_ex.h"
#include "util/api_util.h"

PlayBackSnapModelEx::PlayBackSnapModelEx(TableViewEx* view, const QList<CSnapBean>* snapshots, QObject* parent)
    : ModelEx(view, parent), m_pSnapList(snapshots)
{
    SetHeaderTexts({tr("Name"), tr("File Name"), tr("Time"), tr("File Size(KB)")});
}

PlayBackSnapModelEx::~PlayBackSnapModelEx() = default;

int PlayBackSnapModelEx::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_pSnapList == nullptr) {
        return 0;
    }
    return m_pSnapList->size();
}

int PlayBackSnapModelEx::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant PlayBackSnapModelEx::data(const QModelIndex& index, int role) const
{
    // The row is checked against the current list size, so an index counted before the list shrank
    // yields an empty value instead of reading past the end.
    if (!index.isValid() || m_pSnapList == nullptr || index.row() >= m_pSnapList->size()) {
        return QVariant();
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    const CSnapBean& snap = m_pSnapList->at(index.row());
    switch (index.column()) {
        case 0:
            return QString::fromLocal8Bit(snap.m_strName.c_str(), static_cast<int>(snap.m_strName.size()));
        case 1:
            return QString::fromLocal8Bit(snap.m_strFilePath.c_str(), static_cast<int>(snap.m_strFilePath.size()));
        case 2:
            return QString::fromStdString(CCommonUtil::GetLocalTimeString(snap.m_nCreateTime));
        case 3:
            // The stored size is divided by 1024 and shown with two decimals: 1536 gives "1.50".
            return QString::number(snap.m_nFileSize / 1024.0, 'f', 2);
        default:
            return QVariant();
    }
}

bool PlayBackSnapModelEx::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Q_UNUSED(value);
    Q_UNUSED(role);
    return index.isValid();
}
