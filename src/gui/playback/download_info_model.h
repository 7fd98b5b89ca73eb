#pragma once

#include "gui/common/model_ex.h"
#include "gui/playback/download_info.h"

#include <QList>

class RecDownloadTableView;
class RecordDownloadDelegate;

// The "Recording Download" table over the task window's rows (read in place, newest first): six
// columns painted by RecordDownloadDelegate, checks kept per row (by DownloadInfo::rowKey), never by
// task id: a running row and a finished one may carry the same id.
class DownloadInfoModel : public ModelEx
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kRowHeight = 50;

    DownloadInfoModel(RecDownloadTableView* view, const QList<DownloadInfo>* rows);
    ~DownloadInfoModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Repaints the cells from topLeft to bottomRight.
    int RefreshRange(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    bool IsChecked(int row) const;
    bool HasChecked() const { return !m_oCheckedKeys.isEmpty(); }
    // Unchecks a row that is about to leave the list.
    int ForgetRow(int row);
    RecordDownloadDelegate* GetDelegate() const { return m_pDelegate; }

private:
    const QList<DownloadInfo>* m_pRows;
    RecDownloadTableView* m_pView;
    RecordDownloadDelegate* m_pDelegate;
    QList<unsigned long long> m_oCheckedKeys;
};
