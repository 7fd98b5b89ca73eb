#pragma once

#include "common/common_types.h"
#include "gui/tvwall/wall_alarm_state.h"

#include <QList>
#include <QString>
#include <QWidget>

class VideoPlay;
class WallPane;

namespace Ui {
class WallScreen;
}

// One monitor of a TV wall, fed by one decoder output channel: it owns the panes its layout code
// gives, binds and unbinds its channel, zooms a pane, carries its part of a splice and the alarm
// marks, and forwards the wall window's requests to its selected pane. GUI thread only.
class WallScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr VY_ULONGLONG kNoChannel = ~0ULL;
    // Answers for requests that reached no pane.
    static constexpr int kErrNoPane = 1;

    WallScreen(int wallId, int row, int column, int screenId, QWidget* parent = nullptr);
    ~WallScreen() override;

    WallScreen(const WallScreen&) = delete;
    WallScreen& operator=(const WallScreen&) = delete;

    void SetConfigState(bool on);
    // false when nothing changed (same code without force, or the service refused).
    bool SetLayout(int layoutCode, bool force, bool store);
    void AddPane(int paneIndex, int row, int column, int rowSpan, int columnSpan);
    void Deselect();
    void BindChannel(bool bind, VY_ULONGLONG channel);
    void CloseChannel();
    // The selected pane's BindCamera result when binding (kErrNoPane without one); 0 for an unbind.
    int BindCamera(bool bind, VY_ULONGLONG camera);
    void StopPlay();
    bool PreviewCamera(VideoPlay* view);
    void SetSeqState(bool on);
    void SetSeqCamera(int screenId, int paneIndex, VY_ULONGLONG camera, int value);
    bool GetScreenNum(int* count);
    void ConfigVideoOut();
    bool SetSplice(int columns, int rows);
    bool DelSplice();
    void AddSplicedScreen(WallScreen* screen);
    void ClearSplicedScreens();
    bool ToggleAlarmChannel(VY_ULONGLONG* alarmChannel);
    void RefreshAlarm(const WallAlarmState& state);
    QString GetName() const;
    QString GetAlarmCameraName() const;
    bool IsBound() const { return m_ullChannel != kNoChannel; }
    bool IsSpliced() const { return m_bMerged || m_nColumnSpan > 1 || m_nRowSpan > 1; }
    bool IsAlarmChannel() const { return m_bAlarmChannel; }
    VY_ULONGLONG GetChannel() const { return m_ullChannel; }
    void GetPosition(int* row, int* column) const
    {
        *row = m_nRow;
        *column = m_nColumn;
    }
    WallPane* GetCurrentPane() const { return m_pSelectedPane; }

    // The splice block and merge mark, set by the wall window.
    int GetColumnSpan() const { return m_nColumnSpan; }
    int GetRowSpan() const { return m_nRowSpan; }
    void SetSpans(int columns, int rows);
    bool IsMerged() const { return m_bMerged; }
    void SetMerged(bool merged) { m_bMerged = merged; }
    const QList<WallScreen*>& GetSplicedScreens() const { return m_oSplicedScreens; }

    int GetScreenId() const { return m_nScreenId; }
    int GetLayoutCode() const { return m_nLayoutCode; }
    bool IsConfigMode() const { return m_bConfigMode; }
    bool IsAlarming() const { return m_bAlarming; }
    VY_ULONGLONG GetAlarmCamera() const { return m_ullAlarmCamera; }
    // The panes in grid order.
    QList<WallPane*> GetPanes() const;

Q_SIGNALS:
    void ScreenSelected(WallScreen*, bool);
    void select_changed();
    void cam_list_changed();
    void update_pane();

public Q_SLOTS:
    void OnDoubleClickPane(int paneIndex);
    void OnRefreshAllWnd();
    void onPaneSelected(WallPane* pane, bool additive);
    void setPaneLayout();
    void UpdatePane();
    void UnBindCamera();

private:
    void ShowOtherPanes(int paneIndex, bool show);

    Ui::WallScreen* m_ui;
    WallPane* m_pSelectedPane = nullptr;
    bool m_bAlarmChannel = false;
    bool m_bAlarming = false;
    VY_ULONGLONG m_ullAlarmCamera = WallAlarmState::kNone;
    bool m_bConfigMode = false;
    int m_nRow;
    int m_nColumn;
    int m_nWallId;
    int m_nScreenId;
    int m_nLayoutCode = 0;
    VY_ULONGLONG m_ullChannel = kNoChannel;
    QList<WallScreen*> m_oSplicedScreens;
    int m_nColumnSpan = 1;
    int m_nRowSpan = 1;
    bool m_bMerged = false;
};
