#pragma once

#include "common/common_types.h"
#include "gui/common/gui_meta_types.h"
#include "gui/playback/play_back_timeline_delegate.h"
#include "records/api_data_record.h"

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <list>
#include <memory>

class FileTreeModel;
class PlayBackSnapModelEx;
class RecordResultModel;
class TimeLineViewHeader;

namespace Ui {
class PlayBackTimelineForm;
}

// The playback page's lower band: the timeline of the 16 panes under the time
// ruler with its zoom slider, the found recordings as a file list, or the found
// snapshots as a table. It keeps what the three show (the search result, the
// camera, played time and download-begin mark of every pane) and, during
// synchronised playback, a one-second play clock that moves the ruler and asks
// for pauses and seeks of the panes that drift or reach a gap. It only emits
// requests; the page plays. GUI thread.
class PlayBackTimelineForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanes = 16;
    static constexpr int kSpeedCodes = 22;
    static constexpr int kNormalSpeed = 9;
    static constexpr int kTickMs = 1000;
    // Every fifth tick compares played times with the clock; the others look for
    // gaps.
    static constexpr int kDriftTick = 1;
    static constexpr int kSliderMax = 11;
    static constexpr int kWholeDaySlider = 1;
    static constexpr int kOk = 0;
    static constexpr int kErrNotFound = 1;
    // Record sources, as the page's search mode.
    static constexpr int kDeviceFiles = 1;
    static constexpr int kLocalFiles = 0;
    static constexpr int kLocalPictures = 16;
    // Time-correction actions.
    static constexpr int kPause = 0;
    static constexpr int kResume = 1;

    explicit PlayBackTimelineForm(QWidget* parent = nullptr);
    ~PlayBackTimelineForm() override;

    // Seconds of recording per second of wall time at a play speed code 0 to 21;
    // 0 outside.
    static double SpeedFactor(int code);

    int SetTimeRange(int start, int end);
    // Row i shows cameras[i], rows beyond the list none; the record type goes to
    // the timeline and the zoom returns to the whole day.
    int SetCameras(const QList<VY_ULONGLONG>& cameras, int recordType);
    // The ruler centres on 12:00 local time of the date, within its day range.
    int SetDate(const QDate& date);
    int SetSearchResult(const TimelineRecordMap& result);
    // A camera already listed keeps its recordings.
    int AddCameraRecords(VY_ULONGLONG camera, const std::list<CRecordBean>& records);
    // The camera's recordings, in place of those listed before (a newer search of the same day).
    int ReplaceCameraRecords(VY_ULONGLONG camera, const std::list<CRecordBean>& records);
    // Sixteen empty panes and no recordings; refreshes nothing.
    int ResetRows();
    // 1 device recordings, 0 local recordings, 16 local pictures; empties the
    // lists.
    int SetFileType(int type);
    int GetFileType() const { return m_nFileType; }
    int SetSmartMode(bool on);
    int SetSnapshots(const QList<CSnapBean>& snapshots);
    int SelectSnapshotRow(int row);
    QList<VY_ULONGLONG> GetCameras() const { return m_lstCameras; }
    // -1 for a row outside 0 to 15.
    VY_ULONGLONG GetCameraOfRow(int row) const;
    // The camera of the framed row; -1 when none is framed.
    VY_ULONGLONG GetCurrentCamera() const;
    int SetCurrentRow(int row);
    // The rows the keys may make current; empty: every row.
    void SetRowFilter(std::function<bool(int row)> filter);
    // Asked where a synchronised play finds no recording after its time: true when it told the
    // operator why instead (rows whose search failed); else the form says there is none.
    void SetNothingAfterTeller(std::function<bool()> teller) { m_oNothingAfterTeller = std::move(teller); }
    // 1 for a camera without an entry, out untouched.
    int GetCameraRecords(VY_ULONGLONG camera, std::list<CRecordBean>& out) const;
    int GetRecordMap(TimelineRecordMap& out) const;
    // The file list's current recording: 1 for none or a camera row, out
    // untouched.
    int GetSelectedFileRecord(CRecordBean& out) const;
    // Marks in the file list the camera's recording that holds the time (record
    // as passed when none).
    int RefreshRecordBean(VY_ULONGLONG camera, int time, CRecordBean& record);
    int SetPlaySpeed(int code);
    int SetSyncMode(bool on);
    bool IsSyncMode() const { return m_bSyncMode; }
    int SetPaused(bool paused);
    bool IsRunning() const { return m_bRunning; }
    // Stopped: no time correction and played-time reports no longer switch
    // synchronised play on.
    int SetStopped(bool stopped);
    bool IsStopped() const { return m_bStopped; }
    int GetCurrentTime() const;
    int GetViewStartTime() const;
    int SetPlayClock(int time);
    double GetPlayClock() const { return m_dPlayClock; }
    // A report of the service's played times; the first after construction or
    // SetPanePlayTime is skipped.
    int UpdatePlayTimes(const QList<int>& times, bool syncPlay);
    const QList<int>& GetPlayTimes() const { return m_lstPlayTimes; }
    int SetPanePlayTime(int pane, int time);
    int SetPaneSynced(int pane);
    int SetDownloadBegin(int pane, int time);
    bool ResetDownloadBegin(int pane);
    const QList<int>& GetDownloadBegins() const { return m_lstDownloadBegins; }
    int ResetSyncState();
    int SetCamerasAndRange(const QList<VY_ULONGLONG>& cameras, int start, int end, int recordType);
    // Whether some camera of a device has a recording that ends after the time.
    bool HasRecordAfter(int time) const;
    bool IsClockRunning() const { return m_timer.isActive(); }
    // The view shown: 0 timeline, 1 file list, 2 snapshots.
    int GetShowMode() const { return m_nShowMode; }

    // The timeline's request to play, as the timeline view sends it.
    void on_PlayRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time);

Q_SIGNALS:
    void playRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time);
    void playSyncRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time);
    void cur_row_changed(int row);
    void play_file();
    void row_sel_changed(int row);
    void sync_time(QList<CSyncTime> entries);
    void downloadSig(CRecordBean record);

public Q_SLOTS:
    void on_pushButton_zoomin_clicked();
    void on_pushButton_zoomout_clicked();
    void on_verticalSlider_valueChanged(int value);
    void OnTimelineWheel(bool zoomIn);
    void OnSyncTimeOut();
    void on_oFileTree_clicked(const QModelIndex& index);
    void on_oFileTree_doubleClicked(const QModelIndex& index);
    void mouseEnterPicView(const QModelIndex& index);
    void onShowModeChanged(VY_INT mode);

private:
    TimeLineViewHeader* Ruler() const;
    void RepaintTimeline();
    void RebuildFileTree();
    void SetTimerActive(bool on);
    void AssignCameras(const QList<VY_ULONGLONG>& cameras, int recordType);
    CSyncTime MakeSyncTime(VY_ULONGLONG camera, int pane, int time, int action) const;
    bool TakesPart(int pane) const;
    void CheckDrift(double factor, int clock, QList<CSyncTime>& entries) const;
    void CheckGaps(int clock, QList<CSyncTime>& entries);
    static void ShowInfo(const QString& text);

    std::unique_ptr<Ui::PlayBackTimelineForm> ui;
    QTimer m_timer;
    double m_dPlayClock = -1.0;
    int m_nRecordState[kPanes];
    bool m_bPaneSync[kPanes];
    bool m_bTimesValid = false;
    QList<VY_ULONGLONG> m_lstCameras;
    QList<int> m_lstPlayTimes;
    QList<int> m_lstDownloadBegins;
    TimelineRecordMap m_recordMap;
    QList<CSnapBean> m_lstSnapshots;
    std::unique_ptr<RecordResultModel> m_pRecordModel;
    std::unique_ptr<FileTreeModel> m_pFileTreeModel;
    std::unique_ptr<PlayBackSnapModelEx> m_pSnapModel;
    int m_nRangeStart = -1;
    int m_nRangeEnd = -1;
    bool m_bSyncMode = false;
    int m_nPlaySpeed = kNormalSpeed;
    int m_nTick = 0;
    bool m_bRunning = false;
    int m_nFileType = kDeviceFiles;
    bool m_bStopped = false;
    int m_nShowMode = 0;
    std::function<bool()> m_oNothingAfterTeller;
};
