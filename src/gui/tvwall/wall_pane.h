#pragma once

#include "common/common_types.h"
#include "records/api_data_misc.h"

#include <QString>
#include <QWidget>

#include <list>

class CRecordBean;
class QAction;
class QActionGroup;
class VideoPlay;
class WallPaneStatus;

namespace Ui {
class WallPane;
}

// One display window of a decoder output on a TV wall screen, addressed at the service by (wall id,
// screen id, pane index). It binds cameras, plays live video, recordings and sequences there, keeps the
// play status the service reports and restyles itself from it. Runs on the GUI thread only.
class WallPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr VY_ULONGLONG kNoCamera = ~0ULL;
    static constexpr int kAnyStream = 255;
    static constexpr VY_UINT kNormalSpeed = 9;
    static constexpr VY_UINT kDefaultInterval = 20;
    // BindCamera's answer when the screen has no channel (the notice is posted).
    static constexpr int kErrNoChannel = 1;
    // Drags from the camera and decoder trees.
    static constexpr int kTreeDragType = 1002;
    enum NodeKind { kGroupNode = 0, kCameraNode = 1, kChannelNode = 2 };

    WallPane(int wallId, int screenId, int paneIndex, bool configMode, bool channelBound, QWidget* parent = nullptr);
    ~WallPane() override;

    WallPane(const WallPane&) = delete;
    WallPane& operator=(const WallPane&) = delete;

    void RefreshStatus();
    void UpdateDisplay();
    bool HasCamera() const;
    QString GetCameraText() const;
    // 0 once the service bound it; the failure's code otherwise (kErrNoChannel without channel).
    int BindCamera(VY_ULONGLONG camera);
    void RealPlay(int stream);
    void PlayLive();
    void ChlSeqDisplay(int groupId);
    void SeqDisplay(int groupId);
    void RecordPlay(int startTime, VY_UINT speed, const std::list<CRecordBean>& records);
    void Pause();
    void Resume();
    void Prev();
    void Next();
    void SetSpeed(VY_UINT speed);
    VY_UINT GetSpeed();
    void SetInterval(VY_UINT seconds);
    VY_UINT GetInterval();
    void StopPlay();
    void UnbindCamera();
    void UnbindIfCamera(VY_ULONGLONG camera);
    void ClosePane();
    void Deselect();
    bool PreviewCamera(VideoPlay* view);
    void SetAlarmState(bool alarmChannel, bool alarming);
    void SetSeqState(bool on);
    void SetSeqCamera(int paneIndex, VY_ULONGLONG camera, int value);
    void SetRecordList(VY_ULONGLONG camera, const std::list<CRecordBean>& records);
    bool IsPaused() const { return m_oPlayStatus.m_nPauseState == 1; }
    int GetPlayType() const { return m_oPlayStatus.m_nPlayType; }
    VY_ULONGLONG GetCamera() const { return m_ullCamera; }
    bool IsSeqPlaying() const { return GetPlayType() == 6 || GetPlayType() == 7; }
    void SetChannelBound(bool bound)
    {
        m_bChannelBound = bound;
        UpdateDisplay();
    }
    static bool IsCameraOnWall(VY_ULONGLONG camera);

    int GetPaneIndex() const { return m_nPaneIndex; }
    bool IsSelected() const { return m_bSelected; }
    bool IsAlarming() const { return m_bAlarming; }
    bool IsAlarmChannel() const { return m_bAlarmChannel; }
    const CTvwallPlayStatus& GetPlayStatus() const { return m_oPlayStatus; }
    int GetSeqValue() const { return m_oPlayStatus.m_nSeqValue; }
    QString GetLabelText() const;
    WallPaneStatus* GetStatusBar() const { return m_pStatus; }
    // Whether a tree drag of this kind may drop here now.
    bool AcceptsNode(int kind) const;

Q_SIGNALS:
    void refresh_all_wnd();
    void double_click_pane(int);
    void pane_selected(WallPane*, bool);
    void setPaneLayoutSig();
    void cam_list_changed();
    void setUnBindCamera();

public Q_SLOTS:
    void OnClose();
    void OnClickMainStream();
    void OnClickSubStream();
    void OnClickThirdStream();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LayoutStatusBar();
    void OnStreamChosen(int stream);
    void ReadPlayStatus();

    WallPaneStatus* m_pStatus;
    Ui::WallPane* m_ui;
    bool m_bChannelBound;
    bool m_bSelected = false;
    bool m_bConfigMode;
    bool m_bAlarming = false;
    bool m_bAlarmChannel = false;
    int m_nWallId;
    int m_nScreenId;
    int m_nPaneIndex;
    VY_ULONGLONG m_ullCamera = kNoCamera;
    std::list<CRecordBean>* m_pRecords;
    CTvwallPlayStatus m_oPlayStatus;
    QAction* m_pMainStream;
    QAction* m_pSubStream;
    QAction* m_pThirdStream;
    QActionGroup* m_pStreamGroup;
};
