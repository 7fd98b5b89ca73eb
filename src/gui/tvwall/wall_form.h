#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/page_form.h"
#include "gui/tvwall/wall_alarm_state.h"

class CEventBean;
class CTvwallBean;
class PreviewPanel;
class RelayChannel;
class RelayedEvent;
class WallLayout;
class WallPane;
class WallWnd;

namespace Ui {
class WallForm;
}

// The TV wall page: video walls as windows of an MDI area, worked in configuration mode (decoder
// tree, edit bar: walls, splices, alarm channel) or operation mode (camera tree, play control bar,
// preview). It finds the active wall window and its selected pane and hands each request to them.
// Facade calls run on the GUI thread; service events come through the page's relay channel.
class WallForm : public PageForm, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    // BindCamera's answer when no wall window took the camera.
    static constexpr int kErrNoWall = 1;

    explicit WallForm(QWidget* parent = nullptr);
    ~WallForm() override;

    WallForm(const WallForm&) = delete;
    WallForm& operator=(const WallForm&) = delete;

    void ResetForUser() override;
    // Any thread: posts the events the page reads (6, 18, 31, 34) to the GUI thread.
    void Update(const CEventBean& event) override;

    void LoadWalls();
    void SetConfigState(bool config);
    bool IsConfigState() const { return m_bConfigMode; }
    WallWnd* AddWallWnd(const CTvwallBean& wall);
    void UpdateEditButtons(WallWnd* wall);
    void UpdatePlayCtrl(WallPane* pane);
    void RefreshAlarmChn();
    // The selected pane's bind result; kErrNoWall without an active wall window.
    int BindCamera(VY_ULONGLONG camera);
    WallPane* GetSelectedPane(bool warn);
    WallWnd* GetActiveWall() const;

    const WallAlarmState& GetAlarmState() const { return m_oAlarm; }
    WallLayout* GetLayoutChooser() const { return m_pLayout; }
    PreviewPanel* GetPreviewPanel() const { return m_pPreview; }
    Ui::WallForm* GetForm() const { return m_ui; }

public Q_SLOTS:
    void on_btnOper_clicked();
    void on_btnConf_clicked();
    void on_btnAdd_clicked();
    void on_btnEdit_clicked();
    void on_btnDel_clicked();
    void on_btnSplice_clicked();
    void on_btnRestore_clicked();
    void on_btnPreview_clicked();
    void OnBindChannel(bool bind, VY_ULONGLONG channel);
    void OnPlayStream(VY_ULONGLONG camera, VY_INT stream);
    void OnSeqInWallPane(VY_INT groupId);
    void OnSeqInMulWallPane(VY_INT groupId);
    void OnSeqInWall(VY_INT groupId);
    void OnPlayback(VY_ULONGLONG camera);
    void OnClickLive();
    void OnStop();
    void OnScreen();
    void OnSetLayout(VY_INT code);
    void OnSetInterval(int seconds);
    void OnSpeedPlay(VY_UINT code);
    void OnPause();
    void OnPrev();
    void OnNext();
    void OnResume();
    void OnSearchRecord();
    void OnSetAlarmChn();
    void OnSelChanged();
    void OnReportEvent(const RelayedEvent& event);
    void OnCamListChanged();
    void RefreshVideoPos(int width = 0, int height = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PostWallHint();
    // The active wall; with no wall window active the hint is posted and nullptr returned (also
    // nullptr when the active window holds no wall).
    WallWnd* ActiveWallOrHint();
    QList<WallWnd*> WallWindows() const;

    Ui::WallForm* m_ui;
    bool m_bConfigMode = false;
    WallLayout* m_pLayout = nullptr;
    PreviewPanel* m_pPreview = nullptr;
    WallAlarmState m_oAlarm;
    RelayChannel* m_pRelay = nullptr;
};
