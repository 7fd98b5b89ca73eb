#pragma once

#include "common/common_types.h"
#include "records/api_data_record.h"

#include <QList>
#include <QStyledItemDelegate>

#include <list>
#include <map>

// What the timeline form found: camera id -> its recording segments in the order received.
using TimelineRecordMap = std::map<VY_ULONGLONG, std::list<CRecordBean>>;

// Paints every cell of the timeline: pane labels, and in column 1 the record bars of the row's camera
// inside the ruler's window, the download cut, the play position and the current-row frame. It reads
// the form's containers afresh at every paint and owns none of them.
class PlayBackTimelineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRows = 16;
    static constexpr int kBarInset = 4;
    static constexpr int kMinBarWidth = 5;

    explicit PlayBackTimelineDelegate(QObject* parent = nullptr);
    ~PlayBackTimelineDelegate() override;

    int SetData(const TimelineRecordMap* recordMap, const QList<VY_ULONGLONG>* cameras, const QList<int>* playTimes,
                const QList<int>* downloadBegins);
    int SetTimeLine(long centre, long span);
    int SetSyncMode(bool on);
    bool IsSyncMode() const { return m_bSync; }
    int SetRecordType(int type);
    int GetRecordType() const { return m_nRecordType; }
    // Rows 16 and above frame row 0; -1 frames none.
    int SetCurrentRow(int row);
    int GetCurrentRow() const { return m_nCurRow; }

    // The bar colour of a recording type.
    static QRgb RecordColor(int type);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintRecordCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintBars(QPainter* painter, const QRect& inner, VY_ULONGLONG camera) const;
    int TimeToX(qint64 t, const QRect& inner) const;

    const TimelineRecordMap* m_pRecordMap = nullptr;
    const QList<VY_ULONGLONG>* m_pCameraList = nullptr;
    const QList<int>* m_pPlayTimes = nullptr;
    const QList<int>* m_pDownloadBegins = nullptr;
    int m_nCurRow = -1;
    int m_nRecordType = 255;
    bool m_bSync = false;
    qint64 m_lCenterTime = 0;
    qint64 m_lShowTime = 0;
};
