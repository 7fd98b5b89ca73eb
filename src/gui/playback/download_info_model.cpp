/*
 * Shows the task window's DownloadInfo list as a six-column table; it reads that list through a
 * pointer and never changes it. The constructor installs the delegate and the row height on the
 * view. Checks are stored as row keys in m_oCheckedKeys, so a check follows its row when indexes
 * shift. ForgetRow has to run before a row leaves the list, while its index still names it.
 */
#include "gui/playback/download_info_model.h"

#include "gui/common/vy_palette.h"
#include "gui/playback/rec_download_table_view.h"
#include "gui/playback/record_download_delegate.h"

#include <QHeaderView>

DownloadInfoModel::DownloadInfoModel(RecDownloadTableView* view, const QList<DownloadInfo>* rows)
    : ModelEx(nullptr, nullptr), m_pRows(rows), m_pView(view), m_pDelegate(new RecordDownloadDelegate(rows, nullptr))
{
    // The model never deletes the delegate: the view's owner does (see TaskWindow).
    m_pView->setItemDelegate(m_pDelegate);
    m_pView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SetHeaderTexts(QStringList{QString(), QString(), QString(), QString(), QString(), QString()});
}

DownloadInfoModel::~DownloadInfoModel() = default;

int DownloadInfoModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: valid parents have no children, and a missing list gives an empty table.
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int DownloadInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant DownloadInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    // Only column 0 has a check state. The foreground is set for every cell; other roles go to
    // ModelEx.
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ForegroundRole) {
        return VyPalette::kProgressText;
    }
    return ModelEx::data(index, role);
}

bool DownloadInfoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == 0 && index.row() < rowCount()) {
        // Keys are never added twice, so a single removeOne is enough to uncheck a row.
        const unsigned long long key = m_pRows->at(index.row()).rowKey;
        const int state = value.toInt();
        if (state == Qt::Unchecked) {
            m_oCheckedKeys.removeOne(key);
        } else if (state == Qt::Checked && !m_oCheckedKeys.contains(key)) {
            m_oCheckedKeys.append(key);
        }
        Q_EMIT dataChanged(index, index);
    }
    // Returns true for any valid index, even when the role or column stored nothing.
    return true;
}

int DownloadInfoModel::RefreshRange(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid()) {
        return kErrBadArgument;
    }
    Q_EMIT dataChanged(topLeft, bottomRight);
    return kOk;
}

bool DownloadInfoModel::IsChecked(int row) const
{
    return row >= 0 && row < rowCount() && m_oCheckedKeys.contains(m_pRows->at(row).rowKey);
}

int DownloadInfoModel::ForgetRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        return kErrBadArgument;
    }
    m_oCheckedKeys.removeAll(m_pRows->at(row).rowKey);
    return kOk;
}
