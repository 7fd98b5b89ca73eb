#pragma once

#include "common/common_types.h"
#include "gui/playback/play_back_timeline_delegate.h"

#include <QList>
#include <QTableView>

#include <functional>

class TimeLineViewHeader;

// The timeline table: a row per playback pane, the pane label, the record bars under the time ruler
// and a narrow end column. Presses on bars become play requests, the wheel becomes zoom steps.
class TimelineView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 26;
    // Whether the keys or a press may make a row current; an empty filter takes every row.
    using RowFilter = std::function<bool(int row)>;

    explicit TimelineView(QWidget* parent = nullptr);
    ~TimelineView() override;

    // Connected after the view's own handlers: a reset of the model keeps the current row highlighted.
    void setModel(QAbstractItemModel* model) override;

    int SetRecordData(const TimelineRecordMap* recordMap, const QList<VY_ULONGLONG>* cameras,
                      const QList<int>* playTimes, const QList<int>* downloadBegins);
    int SetSyncMode(bool on);
    bool IsSyncMode() const { return m_bSync; }
    int SetRecordType(int type);

    // The selected pane's row, framed by the delegate and highlighted by the view alike; a row
    // outside the table (the file list's pane) leaves none highlighted. A row made current is
    // scrolled into sight.
    void SetCurrentRow(int row);
    // The keys move only among the rows the filter takes and stay put where none lies ahead; a
    // press on a row it refuses changes nothing and plays nothing.
    void SetRowFilter(RowFilter filter) { m_oRowFilter = std::move(filter); }

    PlayBackTimelineDelegate* GetDelegate() const { return m_pDelegate; }
    TimeLineViewHeader* GetHeader() const { return m_pHeader; }

Q_SIGNALS:
    void playRecord(VY_ULONGLONG camera, VY_INT row, VY_INT time);
    // One wheel step: true zooms in, false out.
    void time_line_change(bool zoomIn);
    void cur_row_changed(int row);

public Q_SLOTS:
    void onTimeLineChanged(long lCenterTime, long lShowTime);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // The keyboard moved the highlight: the frame follows and the row's pane is asked for.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Scrolls the row into sight (the time column stretches: only the rows scroll).
    void ScrollToRow(int row);

    bool m_bSettingRow = false;  // SetCurrentRow or a press moves the view's current row
    RowFilter m_oRowFilter;
    const QList<VY_ULONGLONG>* m_pCameraList = nullptr;
    bool m_bSync = false;
    PlayBackTimelineDelegate* m_pDelegate = nullptr;
    TimeLineViewHeader* m_pHeader = nullptr;
};
