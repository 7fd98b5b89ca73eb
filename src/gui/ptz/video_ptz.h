#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <list>

class CEventBean;
class CResourceBean;
class QPushButton;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class VideoPtz;
}

// The PTZ pop-up of a video pane: a frameless panel the live page and the alarm video page float
// over the selected pane. It steers the bound camera through the facade (directions, lens, speed,
// auxiliary switches, the pane's 3D positioning) and keeps its presets, patrol routes and track.
// Service events of type 12 (a patrol stopped by a command) come through the event relay.
//
// The sources: video_ptz.cpp (structure, commands, 3D, closing, dragging, events) and
// video_ptz_patrol.cpp (the preset and patrol pages).
class VideoPtz : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    // Commands sent to the camera (passed unchanged to PtzSetCommand).
    enum Command {
        kCmdUp = 0x0402,
        kCmdDown = 0x0404,
        kCmdLeft = 0x0504,
        kCmdRight = 0x0502,
        kCmdUpLeft = 0x0702,
        kCmdDownLeft = 0x0704,
        kCmdUpRight = 0x0802,
        kCmdDownRight = 0x0804,
        kCmdZoomIn = 0x0302,
        kCmdZoomOut = 0x0304,
        kCmdFocusPlus = 0x0204,
        kCmdFocusMinus = 0x0202,
        kCmdStop = 0x0901,
        kCmdStopFocus = 0x0907,
        kCmdWiperOn = 0x0A01,
        kCmdWiperOff = 0x0A02,
        kCmdLightOn = 0x0B01,
        kCmdLightOff = 0x0B02,
        kCmdHeatOn = 0x0C01,
        kCmdHeatOff = 0x0C02,
        kCmdSnowOn = 0x0E01,
        kCmdSnowOff = 0x0E02,
    };
    static constexpr int kEventPtz = 12;
    static constexpr int kCollapsedWidth = 411;
    static constexpr int kCollapsedHeight = 153;
    static constexpr int kExpandedHeight = 243;
    // With the type flag set the service addresses the track as route 100.
    static constexpr int kTrackDeviceNumber = 100;
    static const char kTrackText[];  // "0[ ]", the track's list text

    explicit VideoPtz(QWidget* parent = nullptr);
    ~VideoPtz() override;

    // Binds the panel to a pane: its title ("Window%1"), camera id, pane index and window handle.
    void SetCamera(const QString& title, VY_ULONGLONG cameraId, int paneIndex, void* window);

    bool IsOpened() const { return m_bOpened; }
    void SetOpened(bool opened) { m_bOpened = opened; }

    // Any thread: hands type-12 events to the relay; the device test runs on the GUI thread.
    void Update(const CEventBean& event) override;

    // Route numbering between the list (direction 0: device to list) and the device (direction 1).
    static void ConvertRouteNumber(bool typeFlag, int& number, QString& name, int direction);

    // What the panel is bound to and what it selected, for its hosts and tests.
    int GetDeviceId() const { return m_nDevId; }
    VY_ULONGLONG GetCameraId() const { return m_ullCameraId; }
    int GetPaneIndex() const { return m_nPaneIndex; }
    void* GetWindow() const { return m_pWindow; }
    bool GetTypeFlag() const { return m_bTypeFlag; }
    int GetSelectedRouteNumber() const { return m_nSelRouteNo; }
    QString GetSelectedRouteName() const { return m_strSelRouteName; }
    int GetTrackNumber() const { return m_nTrackNo; }
    int GetStartedRouteNumber() const { return m_nStartedRouteNo; }
    int GetFocusFlag() const { return m_nFocusFlag; }
    const std::list<CResourceBean>& GetPresetList() const { return m_oPresetList; }
    // The widgets by their form names (the style names replace the objectNames).
    Ui::VideoPtz* GetForm() const { return ui; }

Q_SIGNALS:
    void ptzClosed();
    void report_event();
    void setDigitalOffSig(VY_INT paneIndex);
    void sizeChanged();

public Q_SLOTS:
    void OnSetInfoTimeOut();
    void set3DOffSlot(VY_INT paneIndex);
    void InitPatorlRoute(const QString& routeText = QString());

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void on_btnN_pressed();
    void on_btnS_pressed();
    void on_btnW_pressed();
    void on_btnE_pressed();
    void on_btnNW_pressed();
    void on_btnNE_pressed();
    void on_btnSW_pressed();
    void on_btnSE_pressed();
    void on_btnZoomPlus_pressed();
    void on_btnZoomSub_pressed();
    void on_btnFocusPlus_pressed();
    void on_btnFocusSub_pressed();
    void on_btnStop_clicked();
    void on_sldSpeed_valueChanged(int value);
    void on_btnWiperOn_2_clicked();
    void on_btnWiperOff_2_clicked();
    void on_btnLightOn_2_clicked();
    void on_btnLightOff_2_clicked();
    void on_btnHeatOn_2_clicked();
    void on_btnHeatOff_2_clicked();
    void on_btnSnowOn_2_clicked();
    void on_btnSnowOff_2_clicked();
    void on_btnIROn_2_clicked();
    void on_btnIROff_2_clicked();
    void on_btn3D_clicked();
    void on_btn3DOff_clicked();
    void on_btnClose_clicked();
    void on_btnShowPtz_clicked();
    void on_btnHidePtz_clicked();
    void OnBtnReleased();
    void OnReportEvent();
    void OnRelayedEvent(const RelayedEvent& event);

    // Presets and patrols (video_ptz_patrol.cpp).
    void getPresetList();
    void on_btnGotoPreset_clicked();
    void on_btnAddPreset_clicked();
    void on_btnDelPreset_clicked();
    void on_btnSetHome_clicked();
    void on_btnPreset_clicked();
    void on_btnPatrol_clicked();
    void getCurrentInfo(int index = -1);
    void on_btnStartPatrol_clicked();
    void on_stopBtn_clicked();
    void on_btnDelPatrol_clicked();
    void on_btnRec_clicked();
    void on_stopRecordBtn_clicked();
    void on_btnPlan_clicked();

private:
    void SendCommand(int code);
    void Show3DState(bool on);
    void Refresh3DState();
    void SwapPair(int code, QPushButton* clicked, QPushButton* partner);
    void ResetAuxiliaryPairs();
    void PostError(int result) const;
    void PostInfo(const QString& text, int kind = 1) const;

    void ShowPresetPage(bool shown);
    void ShowPatrolPage(bool shown);
    void ConvertRouteNumber(int& number, QString& name, int direction) const;
    void RefreshPatrolInfo();
    void RefreshPatrolState();
    void SetPatrolStartShown(bool startShown);
    void SetTrackRecordShown(bool recordShown);
    void LockForTrackRecording(bool lock);
    // Enables the buttons by the selected list text ("0[ ]": record only; another route: the rest);
    // while a track records they stay locked.
    void EnableBySelection(const QString& text);
    // A list text as a selection in device numbering; false when the text names no route.
    bool SelectionOf(const QString& text, int& number, QString& name) const;
    // The number by which the device addresses a listed route.
    int DeviceNumberOf(const CResourceBean& route) const;

    Ui::VideoPtz* ui = nullptr;
    RelayChannel* m_pRelay = nullptr;
    bool m_bOpened = false;
    int m_nDevId = -1;
    VY_ULONGLONG m_ullCameraId = static_cast<VY_ULONGLONG>(-1);
    std::list<CResourceBean> m_oPresetList;  // complete in the sources
    QPoint m_oPressPos;
    int m_nSelRouteNo = -1;
    QString m_strSelRouteName;
    int m_nTrackNo = -1;
    int m_nStartedRouteNo = -1;
    // Set while a track records: the patrol buttons stay disabled whatever the list shows.
    bool m_bTrackLocked = false;
    void* m_pWindow = nullptr;
    bool m_bTypeFlag = false;
    int m_nFocusFlag = 0;
    int m_nPaneIndex = -1;
};
