#pragma once

#include "common/common_types.h"
#include "gui/tvwall/wall_alarm_state.h"
#include "records/api_data_misc.h"

#include <QDialog>
#include <QList>

class VideoPlay;
class WallPane;
class WallScreen;

namespace Ui {
class WallWnd;
}

// One video wall as a grid of screens (at most 10 x 10): it keeps the selection of screens, splices
// selected screens into one and cancels splices, and relays the page's requests to the selected
// screens. The widget of a MySubWindow; GUI thread only.
class WallWnd : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxCells = 10;
    // BindCamera's answer when no single selected screen took the request.
    static constexpr int kErrNoScreen = 1;

    explicit WallWnd(bool configMode, QWidget* parent = nullptr);
    ~WallWnd() override;

    WallWnd(const WallWnd&) = delete;
    WallWnd& operator=(const WallWnd&) = delete;

    void SetWall(const CTvwallBean& wall);
    CTvwallBean GetWall() const { return m_oWall; }
    QString GetWallName() const;
    void ModifyWall();
    void DeleteWall(bool* deleted);
    void SaveSize(const QSize& size);
    void SavePos(const QPoint& point);
    void UpdateStretch();
    void BindChannel(bool bind, VY_ULONGLONG channel);
    // The pane's result when binding to the single selected screen; kErrNoScreen otherwise.
    int BindCamera(bool bind, VY_ULONGLONG camera);
    void SetLayout(int layoutCode);
    bool GetScreenNum(int* count);
    void StopPlay();
    bool PreviewCamera(VideoPlay* view);
    WallPane* GetSelectedPane(bool warn);
    bool Splice(bool checkOnly);
    bool RestoreSplice(WallScreen* screen);
    void ApplySplice(int row, int column, int columns, int rows);
    void UndoSplice(WallScreen* screen);
    void GetEditState(bool* spliced, bool* alarmChannel) const;
    bool SeqDisplay(int groupId);
    void SetSeqState(bool on);
    void SetSeqCamera(int wallId, int screenId, int paneIndex, VY_ULONGLONG camera, int value);
    bool ToggleAlarmChannel(VY_ULONGLONG* alarmChannel);
    void RefreshAlarm(const WallAlarmState& state);

    WallScreen* GetScreen(int row, int column) const;
    const QList<WallScreen*>& GetSelectedScreens() const { return m_oSelected; }
    bool IsConfigMode() const { return m_bConfigMode; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void select_changed();
    void cam_list_changed();

public Q_SLOTS:
    void OnScreenSelected(WallScreen* screen, bool additive);
    void OnConfigState(bool configMode);
    void OnSubWndStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

private:
    int Rows() const;
    int Columns() const;
    QList<WallScreen*> AllScreens() const;

    Ui::WallWnd* m_ui;
    QList<WallScreen*> m_oSelected;
    WallScreen* m_pGrid[kMaxCells][kMaxCells];
    CTvwallBean m_oWall;
    bool m_bConfigMode;
    int m_nStretchedRows = 1;
    int m_nStretchedColumns = 1;
};
