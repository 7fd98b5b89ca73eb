#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/module_table.h"
#include "gui/common/first_need.h"
#include "gui/common/page_form.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"

#include <QDate>
#include <QList>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CDeviceBean;
class CEventBean;
class CShowPictureWidget;
class CSmartSearchWidget;
class CVoiceStatusBean;
class QTimer;
class RelayChannel;
class RecorderSearchThread;
class RelayedEvent;
class SearchRecordThread;
class SplitGrid;
class SyncTimeTaskThread;
class TaskThread;
class VideoCameraInfo;
class VideoPlay;

namespace Ui {
class PlayBackForm;
}

// The camera tree's filter of the playback page: cameras the user may play locally (right 200) or
// remotely (right 201).
bool PlayBackFormCamFilter(int groupId, const CDeviceBean* device);

// The playback page (page id 2): device recordings of a day, local recordings or snapshots of a
// span, smart search in a marked area; up to 16 cameras played on the timeline panes 0 to 15, one
// at a time or on a common clock, pane 16 for the file list. Its 64 panes are the service's
// screen 1. Service events come through the event relay; every facade call is made on the GUI
// thread except those of its task threads.
class PlayBackForm : public PageForm, public IObserver<CEventBean>, public IObserver<CVoiceStatusBean>
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kPlaybackPage;
    static constexpr int kOk = 0;
    static constexpr int kErrBadPeriod = 2;    // the period ends before it begins; nothing played
    static constexpr int kErrBadPane = 16;     // OnPlayRecord for a pane that is no playback pane
    static constexpr int kErrPaneHidden = 17;  // OnPlayRecord for a pane the grid does not show
    static constexpr int kErrNoRight = 2026;   // the service's code for a right the user lacks
    static constexpr int kScreen = 1;
    static constexpr int kPaneCount = 64;
    static constexpr int kTimelinePanes = 16;
    static constexpr int kFilePane = 16;
    static constexpr int kMaxCameras = 16;
    static constexpr int kDeviceTimePanelHeight = 300;  // the time panel under device recordings
    static constexpr int kLocalTimePanelHeight = 100;   // and under local ones
    // Record sources.
    static constexpr int kSourceLocal = 0;
    static constexpr int kSourceDevice = 1;
    static constexpr int kSourcePictures = 16;
    // Record types.
    static constexpr int kTypeAll = 255;
    static constexpr int kTypeGeneral = 2;
    static constexpr int kTypeAlarm = 4;
    // Rights.
    static constexpr int kRightLocalPlay = 200;
    static constexpr int kRightRemotePlay = 201;
    static constexpr int kRightDownload = 202;
    // Full screen: the bar hides after this many idle ticks of kPanelTickMs.
    static constexpr int kPanelTicks = 15;
    static constexpr int kPanelTickMs = 200;
    static constexpr int kFullScreenDelayMs = 100;
    // Device type on which smart search works.
    static constexpr int kSmartDeviceType = 49;
    // A device result of a day not yet over when it came is reused this long, then searched again.
    static constexpr qint64 kLiveResultMs = 60000;
    // Player report: the speed went back to normal.
    static constexpr int kReportNormalSpeed = 2005;
    static constexpr int kNormalSpeed = 9;

    // The clock the device results' age is read on, in milliseconds since 1970; tests put a function
    // in its place (empty: the system clock).
    using Clock = std::function<qint64()>;
    static void SetClock(Clock clock);

    explicit PlayBackForm(QWidget* parent = nullptr);
    // Waits for its search and time-sync threads: none is deleted while it runs.
    ~PlayBackForm() override;

    void ResetForUser() override;
    void OnPageClosed() override;

    // On the notifying thread: hand the record to the relay, nothing else.
    void Update(const CEventBean& event) override;
    void Update(const CVoiceStatusBean& status) override;

    // Read-outs for the frame and the tests.
    const QList<VY_ULONGLONG>& GetRequestedCameras() const { return m_oRequestedCameras; }
    VY_TIME_T GetRequestedBegin() const { return m_nRequestedBegin; }
    VY_TIME_T GetRequestedEnd() const { return m_nRequestedEnd; }
    Ui::PlayBackForm* GetForm() const { return m_ui; }
    VideoPlay* GetPane(int index) const;
    SplitGrid* GetSplitGrid() const { return m_pSplitGrid; }
    int GetSelPane() const { return m_nSelPane; }
    int GetRecordSource() const { return m_nRecordSource; }
    bool IsSyncMode() const { return m_bSyncMode; }
    bool IsSyncPaused() const { return m_bSyncPaused; }
    int GetSyncStarted() const { return m_nSyncStarted; }
    int GetSyncFailed() const { return m_nSyncFailed; }
    int GetCommonSpeed() const { return m_nCommonSpeed; }
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsPaneMaximized() const { return m_bPaneMaximized; }
    bool IsSmartMode() const { return m_bSmartMode; }
    bool IsSmartAreaShown() const { return m_bSmartAreaShown; }
    VY_ULONGLONG GetSmartCamera() const { return m_ullSmartCamera; }
    int GetTimelineView() const { return m_nTimelineView; }
    int GetSavedSplitMode() const { return m_nSavedSplitMode; }
    int GetPanelTicks() const { return m_nPanelTicks; }
    QTimer* GetPanelTimer() const { return m_pPanelTimer; }
    const QList<VY_ULONGLONG>& GetQueriedCameras() const { return m_oQueriedCameras; }
    QDate GetQueryDate() const { return m_oQueryDate; }
    int GetQueryRecordType() const { return m_nQueryRecordType; }
    const std::map<VY_ULONGLONG, std::list<CRecordBean>>& GetDeviceResults() const { return m_oDeviceResults; }
    const std::map<VY_ULONGLONG, int>& GetSearchFailures() const { return m_oSearchFailures; }
    SearchRecordThread* GetSearchThread() const { return m_pSearchThread; }
    // The smart search while it runs.
    RecorderSearchThread* GetSmartSearchThread() const { return m_pSmartSearchThread; }
    int RunningSyncTimeTasks() const { return static_cast<int>(m_oSyncTasks.size()); }
    bool IsClosingAll() const { return IsBusy(); }
    int HeldPlays() const { return static_cast<int>(m_oHeldPlays.size()); }
    // The stream information window, made on first need.
    VideoCameraInfo* GetCameraInfo();
    CSmartSearchWidget* GetSmartSearchWidget() const { return m_pSmartSearch; }
    CShowPictureWidget* GetPictureWidget() const { return m_pPicture; }

Q_SIGNALS:
    void playback_status_changed(int pane);
    void sig_full_screen(int pageId, bool full);

public Q_SLOTS:
    void SetSelPane(int pane);
    void OnReportEvent(const RelayedEvent& event);
    void OnVoiceStatus(const CVoiceStatusBean& status);
    void on_btnDeviceRecord_clicked();
    void on_btnLocalRecord_clicked();
    void OnRadioBtnClicked();
    void on_btnView_clicked();
    void on_btnGroup_clicked();
    void on_btnTime_clicked();
    void on_btnQuery_clicked();
    void OnCalendarParameterChanged();
    void OnGroupPanelParameterChanged();
    void OnViewPanelParameterChanged();
    void OnRecTypeParameterChanged();
    void OnQueryParameterChanged();
    void OnSwitchView(CViewBean& view);
    QList<VY_ULONGLONG> GetSelIdList();

    // Play control.
    void OnDoubleClickPane(int pane);
    void OnMouseMoveInPane();
    void OnFullScreen();
    void OnFullScreenTimeout();
    void OnShowPanelTimeout();
    void OnPlayBackStatusChanged(int pane);
    void OnSyncPlay(bool on);
    void OnViewCameraInfo(int pane);
    void OnRecordDownload(VY_ULONGLONG camera);
    void OnPicIndexChanged(int row);
    void OnRefreshRecordbean(int pane, int value, CRecordBean* record);
    void downloadSlot(CRecordBean record);
    void OnCloseWnd(int pane);
    void OnCloseAllWnd();
    void OnCloseAll();
    void OnCloseAllInThread();
    void RefreshAllStatus();
    void OnPausePlay(bool play);
    void OnChangeSpeed(int code);
    void OnSetAllPlaySpeed(int code);
    void OnSysCfg();
    int OnPlayRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time);
    void OnSyncTime(QList<CSyncTime> entries);
    void OnPlaySyncRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time);
    void OnSetDowStartTime(int row, int time);
    void OnSetDowEndTime(int row);
    void OnSyncPause(int pane);
    void OnShowModeChanged(VY_INT mode);
    void OnPlayFileRecord();
    void OnSmartModeChanged(bool on);
    void OnVideoSizeChanged(int pane);

    // Queries.
    // The recordings of cameras in [begin, end] (seconds since 1970, UTC), asked by the alarm
    // records: 0, or kErrBadPeriod for a period that runs backwards (nothing done).
    int OnRecordedPlayBack(const QList<VY_ULONGLONG>& cameras, VY_TIME_T begin, VY_TIME_T end);
    void OnSearchTaskFinished();

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Structure.
    void ApplyStyleNames();
    void ConnectSignals();
    void SetPaneCaptions(const QList<VY_ULONGLONG>& cameras);
    int PaneOfWindow(long long handle) const;
    // Whether the grid shows the pane (the page itself may be hidden).
    bool IsPaneShown(int pane) const;
    // Whether the selection may go to the pane's timeline row: the grid shows the pane, or will once
    // the maximised pane gives the grid back.
    bool IsRowSelectable(int row) const;
    // The timeline's current row moved (keys, a press, a drag): its pane is selected, the grid
    // given back first when a maximised pane hides it; a row the grid does not hold goes back to
    // the selected pane's.
    void OnTimelineRowChanged(int row);
    // Every change of the grid goes through here. `change` lays the panes out; then the selection,
    // its timeline row and the bar go to a pane the grid shows: the selected pane while it shows,
    // else `fallback` when it shows, else the first pane shown. The file list's pane counts as
    // shown only while the file list is up.
    void ChangeGrid(const std::function<void()>& change, int fallback = 0);
    void PostInfo(const QString& text) const;
    void PostError(const QString& text) const;
    QString CameraName(VY_ULONGLONG camera) const;
    QList<VY_ULONGLONG> CheckedCameras() const;

    // Play control.
    void UpdateControlBar();
    void ToggleMaximize(int pane);
    void RestoreFromMaximize();
    void RefreshCameraInfo(int pane);
    void ExitSmartIfActive();
    // Smart mode's page side ends: the timeline's look and rows, the camera's smart mode, the area
    // overlay, the maximised pane; with requery the panes are closed and the plain query runs.
    void EndSmartMode(bool requery);
    // For the page's close and a change of user, once a running smart search is dropped unheard
    // (DropSmartSearch): out of smart mode, with nothing closed or queried.
    void LeaveSmartModeForReset();
    void ShowPictureWidget(bool show);
    // The period fields and query button of local sources, or the calendar of device recordings,
    // with the time panel's height for each.
    void ShowLocalQueryFields(bool local);
    void PlaceSmartWidget();
    void PlaceOverSelectedPane(QWidget* widget);
    void OnSyncStarted(int pane, int result);
    void OnSyncTimeReached(long long handle);
    // Plays wait while a close-all runs: they start in order once it has ended.
    bool HoldWhileClosing(std::function<void()> play);
    void RunHeldPlays();
    int PlayRecordNow(VY_ULONGLONG camera, int pane, int time);
    // Where a play finds nothing: the camera's search failure, told, when its last search failed.
    bool TellSearchFailure(VY_ULONGLONG camera) const;
    // Where a synchronised play finds nothing: the failures of the rows' last searches, told, if any.
    bool TellRowSearchFailures() const;
    void PlaySyncRecordNow(int time);
    void OnSyncTimeTaskFinished();

    // Queries.
    void RunQuery();
    void QueryDeviceRecords(bool refreshTimeline);
    void QueryLocalRecords();
    void QuerySnapshots();
    void QuerySmartRecords();
    void StartSearchThread(SearchRecordThread* thread);
    // The smart search has answered: its result goes to the row, or its failure to the operator,
    // while the page still waits for it; a query held meanwhile runs instead.
    void OnSmartSearchFinished(quint64 query);
    // A running smart search is no longer waited for, and no query waits behind it.
    void DropSmartSearch();
    // The smart-search button is off, and the smart pane shows a busy pointer, while it runs.
    void ShowSmartSearching(bool searching);
    // The code of the camera's last search of what the page shows, when it failed; else 0.
    int SearchFailureOf(VY_ULONGLONG camera) const;
    // Whether the answer is that of the camera's newest device search (which it then no longer
    // waits for); an older search's answer is dropped unheard.
    bool TakeSearchAnswer(VY_ULONGLONG camera, unsigned searchId);
    void OnRemoteSearchResult(VY_ULONGLONG camera, int start, int end, int type, unsigned searchId,
                              const std::list<CRecordBean>& records);
    // A camera the recorder could not search: its row stays as it is, the next query searches it
    // again, and the operator hears of it once the query's other cameras have answered.
    void OnRemoteSearchFailed(VY_ULONGLONG camera, int start, int end, int type, unsigned searchId, int code);
    // Whether a result or failure belongs to the cached day and type.
    bool IsOfCachedQuery(int start, int end, int type) const;
    // An answer for the camera came: once no answer is awaited, the untold failures are told.
    void OnSearchAnswered(VY_ULONGLONG camera);
    // One message for the untold failures, the cameras in row order, grouped by what went wrong.
    void TellSearchFailures();
    // The message naming the cameras whose search failed (camera to code), in the order given.
    void PostSearchFailures(QList<VY_ULONGLONG> order, const std::map<VY_ULONGLONG, int>& failures) const;
    // Drops the failure bookkeeping of the cached query.
    void ClearSearchFailures();
    // A cached result of a day that was not over when it arrived, older than kLiveResultMs (or
    // stamped on a clock set back since).
    bool IsOutOfDate(VY_ULONGLONG camera, qint64 now) const;
    unsigned CurrentRecordType() const;
    void DayRange(const QDate& day, int& start, int& end) const;

    Ui::PlayBackForm* m_ui = nullptr;
    int m_nScreenIndex = kScreen;
    SplitGrid* m_pSplitGrid = nullptr;
    VideoPlay* m_pPanes[kPaneCount] = {};
    QWidget* m_pPaneWidgets[kPaneCount] = {};  // the same panes, as the grid reads them
    void* m_hWnds[kPaneCount] = {};
    SearchRecordThread* m_pSearchThread = nullptr;
    quint64 m_nSearchGeneration = 0;
    // The id of the newest device search started, and the id each camera's answer must carry.
    unsigned m_uSearchId = 0;
    std::map<VY_ULONGLONG, unsigned> m_oSearchIds;
    // The smart search while it runs (waited for before the page goes), the query it answers, a
    // query asked for meanwhile, a Play asked for meanwhile, and the code of the smart camera's
    // last search when it failed.
    RecorderSearchThread* m_pSmartSearchThread = nullptr;
    quint64 m_nSmartQuery = 0;
    bool m_bSmartQueryHeld = false;
    bool m_bPlayAfterSmartSearch = false;
    int m_nSmartFailure = kOk;
    bool m_bQueryHeld = false;  // a device query came while the search thread ran: its end runs it
    QTimer* m_pPanelTimer = nullptr;
    int m_nPanelTicks = 0;
    bool m_bFullScreen = false;
    bool m_bPaneMaximized = false;
    int m_nGridChanges = 0;  // ChangeGrid calls under way
    int m_nSelPane = -1;
    int m_nPaneBeforeFiles = 0;  // the pane selected when the file list took over
    bool m_bSyncMode = false;
    bool m_bSyncPaused = true;
    int m_nSyncStarted = 0;
    int m_nSyncFailed = 0;
    int m_nCommonSpeed = kNormalSpeed;
    bool m_bSpeedEnforcement = true;
    int m_nTimelineView = 1;
    int m_nSavedSplitMode = 2;
    int m_nRecordSource = kSourceDevice;
    FirstNeed<VideoCameraInfo> m_oCameraInfo;
    bool m_bSmartMode = false;
    bool m_bSmartAreaShown = false;
    CSmartSearchWidget* m_pSmartSearch = nullptr;
    CShowPictureWidget* m_pPicture = nullptr;
    VY_ULONGLONG m_ullSmartCamera = ~0ULL;
    QList<VY_ULONGLONG> m_oQueriedCameras;
    QDate m_oQueryDate;
    int m_nQueryRecordType = kTypeAll;
    std::map<VY_ULONGLONG, std::list<CRecordBean>> m_oDeviceResults;
    // When each cached result of a day not yet over arrived; a result without an entry came once
    // its day was over and stands.
    std::map<VY_ULONGLONG, qint64> m_oFetchedAt;
    // Cameras searched again for newer recordings: their result replaces the cached one.
    std::set<VY_ULONGLONG> m_oRefreshing;
    // Cameras whose last search of the cached query failed, with its code: no result is cached
    // for the failure, and the next query searches them again.
    std::map<VY_ULONGLONG, int> m_oSearchFailures;
    // The queried cameras whose last search failed, with its code, until a search of them succeeds:
    // Play on such a row tells why it is empty.
    std::map<VY_ULONGLONG, int> m_oFailedRows;
    // Cameras of the cached query whose answer is still to come, and the failures not yet told.
    std::set<VY_ULONGLONG> m_oAwaitedAnswers;
    std::map<VY_ULONGLONG, int> m_oUntoldFailures;

    RelayChannel* m_pRelay = nullptr;
    // Time-sync tasks run beside the close-all task, each deleted when it has finished.
    std::vector<SyncTimeTaskThread*> m_oSyncTasks;
    std::vector<std::function<void()>> m_oHeldPlays;
    bool m_bCloseAllAgain = false;
    QList<VY_ULONGLONG> m_oRequestedCameras;
    VY_TIME_T m_nRequestedBegin = 0;
    VY_TIME_T m_nRequestedEnd = 0;
};
