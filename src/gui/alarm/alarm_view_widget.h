#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/alarm/alarm_view_values.h"
#include "gui/common/page_form.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"

#include <QList>
#include <QMap>
#include <QModelIndex>

#include <array>
#include <atomic>
#include <list>

class AlarmLinkDevModelEx;
class AlarmSrcDevModelEx;
class GroupPlayViewThread;
class QThread;
class QTimer;
class RelayChannel;
class RelayedEvent;
class SplitGrid;
class VideoCameraInfo;
class VideoPlay;
class VideoPtz;

namespace Ui {
class AlarmViewWidget;
}

// The alarm video window (service screen 5): an alarm whose link gives cameras a live-view time
// (service event 9) brings it up; it plays those cameras in its panes for their time, lists the
// recent alarm sources with a repeat count and the cameras played. Cameras the logged-in user may
// not watch (right 100) or that no group holds are left out before any pane is counted, so panes,
// timed closes and the camera table always agree with what the service plays. Hiding the window
// leaves its video playing.
class AlarmViewWidget : public PageForm, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kPaneCount = 64;
    static constexpr int kMaxRows = 10;
    static constexpr int kTickMs = 1000;
    static constexpr int kDeferMs = 100;
    static constexpr int kRightLiveView = 100;
    static constexpr int kRightPtz = 101;

    explicit AlarmViewWidget(int screen, QWidget* parent = nullptr);
    ~AlarmViewWidget() override;

    int GetScreen() const { return m_nScreen; }
    // While off, the window ignores every service event; on after construction. Any thread.
    void SetLinkedViewEnabled(bool on) { m_bLinkedViewEnabled.store(on); }
    bool IsLinkedViewEnabled() const { return m_bLinkedViewEnabled.load(); }
    bool IsFullScreen() const { return m_bFullScreen; }

    // The window keeps what it shows across logins and user switches.
    void ResetForUser() override;

    // On the notifying thread: events 6, 9, 23 and 26 are copied and handled on the GUI thread.
    void Update(const CEventBean& event) override;

    // State, for the frame and the tests.
    const QList<AlarmSrcDevRow>& GetAlarmRows() const { return m_oAlarmRows; }
    const QMap<QString, QList<CLinkLiveViewBean>>& GetLinkLists() const { return m_oLinkLists; }
    const QList<VY_ULONGLONG>& GetPlayedCameras() const { return m_oPlayedCameras; }
    const QList<LinkedPaneEntry>& GetLinkedPanes() const { return m_oLinkedPanes; }
    int GetCloseTick() const { return m_nCloseTick; }
    int GetLongestDuration() const { return m_nLongestDuration; }
    int GetPlayedCount() const { return m_nPlayedCount; }
    int GetClosedCount() const { return m_nClosedCount; }
    int GetSelectedPane() const { return m_nSelectedPane; }
    bool IsRefreshOn() const { return m_bRefreshOn; }
    bool IsLayoutLocked() const { return m_bLayoutLocked; }
    bool HasWaitingPlay() const { return m_bPlayWaiting; }
    QTimer* GetCloseTimer() const { return m_pCloseTimer; }
    VideoPlay* GetPane(int index) const;
    SplitGrid* GetSplitGrid() const { return m_pGrid; }
    VideoPtz* GetPtz() const { return m_pPtz; }
    AlarmSrcDevModelEx* GetAlarmModel() const { return m_pAlarmModel; }
    AlarmLinkDevModelEx* GetLinkModel() const { return m_pLinkModel; }

Q_SIGNALS:
    // An alarm wants the window shown (emitted on the notifying thread, before it is handled).
    void showAlarmView();
    // The operator asked for the alarm records.
    void showAlarmRecordSig();
    void ptzOpened();
    // Starts the group-play worker; nothing emits it in this release.
    void groupPlayViewSig();

public Q_SLOTS:
    void OnReportEvent(const RelayedEvent& event);
    void SetSelPane(int pane);
    void OnDoubleClickPane(int pane);
    void OnShowPtz(int pane);
    void resetPtzPos();
    void resetPtzPos(int pane);
    void OnCloseWnd(int pane);
    void OnCloseAllInThread();
    void closeFinished();
    void VideoRefreshPlayStatus(int count);
    void OnViewCameraInfo(int pane);
    // Toggles between full screen and the normal window.
    void OnFullScreen();
    void OnFullScreenTimeout();
    void OnExitFullScreenTimeout();
    void on_btnFullScreen_clicked();
    void on_btnRestoreScreen_clicked();
    void lockWindow(bool on);
    void autoReflashWindow(bool paused);
    void reflashWindow(const QModelIndex& index);
    void closeVideo();
    void maxWdtSlot();
    void closeWdtSlot();
    void on_btnRecords_clicked();
    void SetPaneLayout(VY_INT layout);

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetScreen(int screen);
    void AddAlarmRow(const CAlarmTrapBean& alarm, const QList<CLinkLiveViewBean>& list);
    void RemoveOldestRow();
    // The linked cameras the logged-in user may watch and that a group holds, in list order.
    QList<CLinkLiveViewBean> Playable(const QList<CLinkLiveViewBean>& list) const;
    void PlayLinkedCameras(const QList<CLinkLiveViewBean>& list);
    // Starts the play task, or keeps it (the newest only) until the running task ends.
    void StartPlay(const std::list<unsigned long long>& keys, int layout);
    void RestoreGrid();
    void BindPtzToPane(int pane);
    void PlacePtz(int pane);
    void FillCameraInfo(int pane);
    bool PtzMayFollow(int pane) const;

    std::atomic<bool> m_bLinkedViewEnabled{true};
    bool m_bFullScreen = false;
    Ui::AlarmViewWidget* m_ui;
    SplitGrid* m_pGrid = nullptr;
    std::array<VideoPlay*, kPaneCount> m_oPanes{};
    std::array<QWidget*, kPaneCount> m_oGridPanes{};
    std::array<void*, kPaneCount> m_oPaneHandles{};
    int m_nSelectedPane = 0;
    bool m_bPaneMaximized = false;
    AlarmSrcDevModelEx* m_pAlarmModel = nullptr;
    AlarmLinkDevModelEx* m_pLinkModel = nullptr;
    QList<AlarmSrcDevRow> m_oAlarmRows;
    QMap<QString, QList<CLinkLiveViewBean>> m_oLinkLists;
    QList<VY_ULONGLONG> m_oPlayedCameras;
    int m_nScreen;
    bool m_bRefreshOn = true;
    bool m_bLayoutLocked = false;
    QTimer* m_pCloseTimer = nullptr;
    QList<LinkedPaneEntry> m_oLinkedPanes;
    int m_nCloseTick = 0;
    int m_nLongestDuration = -1;
    int m_nClosedCount = 0;
    QThread* m_pGroupPlayThread = nullptr;
    GroupPlayViewThread* m_pGroupPlayHelper = nullptr;
    int m_nPlayedCount = 0;
    // Counts the plays started; a close-all remembers the count it began under.
    int m_nPlayGeneration = 0;
    int m_nCloseAllGeneration = 0;
    VideoPtz* m_pPtz = nullptr;
    bool m_bPtzWasVisible = false;
    VideoCameraInfo* m_pCameraInfo = nullptr;
    bool m_bWindowMaximized = false;
    RelayChannel* m_pRelay = nullptr;
    // The newest play refused while another task ran, started when that one ends.
    bool m_bPlayWaiting = false;
    std::list<unsigned long long> m_oWaitingKeys;
    int m_nWaitingLayout = -1;
};
