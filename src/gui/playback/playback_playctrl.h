#pragma once

#include "common/common_types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class CSmartSearchWidget;
class QPushButton;

namespace Ui {
class PlaybackPlayctrl;
}

// The control strip under the playback page's panes: view tabs (timeline or file list), play and
// pause, close all windows, the speed slider with its label, synchronous or normal playback, smart
// search with its sensitivity, and the full-screen pair. It owns which of them show and are enabled
// for the page's record source, view, sync mode, smart-search state, full screen and the selected
// pane's play state. It calls no service: the page hears it through its signals and drives it
// through the setters.
class PlaybackPlayctrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrParam = 2;  // a value the bar does not know; nothing changed

    // Record sources.
    static constexpr int kSourceLocal = 0;
    static constexpr int kSourceDevice = 1;
    static constexpr int kSourcePictures = 16;
    // Show modes (views).
    static constexpr int kShowTimeline = 0;
    static constexpr int kShowFiles = 1;
    static constexpr int kShowNothing = 2;
    // Normal speed, as the page and the panes know it.
    static constexpr int kNormalSpeed = 9;

    explicit PlaybackPlayctrl(QWidget* parent = nullptr);
    ~PlaybackPlayctrl() override;

    // The speed tables: the local one for source 0, the device one for any other source. A
    // position outside the table gives -1 and an empty text; an unknown code position -1.
    static int SpeedPositions(int source);
    static int SpeedCodeAt(int source, int position);
    static QString SpeedTextAt(int source, int position);
    static int SpeedPositionOf(int source, int code);

    // 1 device recordings (timeline), 0 local recordings (file list), 16 local pictures (nothing
    // but the full-screen pair); another value is refused.
    int SetRecordSource(int source);
    // The selected pane: play state (0 nothing plays), paused, speed code, smart search allowed.
    int SetPaneState(int playState, bool paused, int speedCode, bool smartSearchAllowed);
    // Moves the slider to the code's position in the current table; an unknown code keeps it.
    int SetSpeedCode(int speedCode);
    int SetSyncPlaying(bool playing);
    // Stores the flag only; the next refresh shows it.
    int SetPaused(bool paused);
    int SetFullScreen(bool fullScreen);
    int LeaveSmartSearch();
    // While the page's smart search runs the smart-search button is off: it cannot start twice.
    int SetSmartSearching(bool searching);
    bool IsSmartSearching() const { return m_bSmartSearching; }
    // 1 to 8.
    int GetSensitivity() const;
    // The page's area overlay, asked before a search starts; not owned.
    int SetSmartSearchWidget(CSmartSearchWidget* widget);
    // Whether the mouse cursor is strictly inside the bar.
    bool IsCursorOver() const;

    // The buttons the page binds to its own slots.
    QPushButton* GetCloseAllButton() const;
    QPushButton* GetFullScreenButton() const;
    QPushButton* GetRestoreScreenButton() const;

    int GetRecordSource() const { return m_nRecordSource; }
    int GetShowMode() const { return m_nShowMode; }
    bool IsSyncMode() const { return m_bSyncMode; }
    bool IsSyncPlaying() const { return m_bSyncPlaying; }
    bool IsSmartMode() const { return m_bSmartMode; }
    bool IsAreaEditing() const { return m_bAreaEditing; }
    bool IsFullScreen() const { return m_bFullScreen; }

Q_SIGNALS:
    void play_record(bool play);
    void changePlaySpeed(int speedCode);
    void setPlaySpeed(int speedCode);
    void sync_play(bool sync);
    void showModeChange(VY_INT showMode);
    void smartModeChanged(bool smart);

public Q_SLOTS:
    void on_btnPlay_clicked();
    void on_btnPause_clicked();
    void on_btnSync_clicked();
    void on_btnSync1_clicked();
    void on_btnTimeline_clicked();
    void on_btnFile_clicked();
    void OnSpeedChanged(int position);
    void OnBtnSmartSearchClicked();
    void OnBtnExitSmartSearchClicked();

private:
    // Which control groups show; kept between refreshes where the rules leave them.
    struct Shown {
        bool timelineTab = false;
        bool fileTab = false;
        bool play = false;
        bool pause = false;
        bool closeAll = false;
        bool speedSlider = false;
        bool speedLabel = false;
        bool syncButtons = false;
        bool sensitivity = false;
        bool smartSearch = false;
        bool exitSmartSearch = false;
    };

    void SetSyncMode(bool sync);
    void RefreshControls();
    // The smart-search button's look: entering (or editing the area) or the area set.
    void SetSmartSearchLook(bool areaSet);

    std::unique_ptr<Ui::PlaybackPlayctrl> m_ui;
    bool m_bSyncMode = false;
    int m_nPaneState = 0;
    bool m_bPaused = true;
    bool m_bSyncPlaying = false;
    bool m_bSmartAllowed = false;
    int m_nShowMode = kShowTimeline;
    int m_nRecordSource = kSourceDevice;
    bool m_bSmartMode = false;
    bool m_bAreaEditing = false;
    bool m_bSmartSearching = false;
    bool m_bFullScreen = false;
    Shown m_oShown;
    QPointer<CSmartSearchWidget> m_pSmartSearch;
};
