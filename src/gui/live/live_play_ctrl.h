#pragma once

#include "common/common_types.h"

#include <QWidget>

class LiveSequenceInterval;
class PlayCtrlLayout;
class QPushButton;
class VideoVolume;

namespace Ui {
class LivePlayCtrl;
}

// The control bar under a live page's panes. It opens its own pop-ups (layouts, talk volume,
// sequence interval) above their buttons, runs the custom layout dialog and sends the talk-audio
// mute and microphone volume to the service; everything else its buttons start is the page's work,
// which connects their clicks and drives the paired buttons' state through the setters.
class LivePlayCtrl : public QWidget
{
    Q_OBJECT

public:
    // Split modes of the custom layouts 1 to 5.
    static constexpr int kFirstCustomMode = 18;
    static constexpr int kCustomModeCount = 5;

    // Tells the service that talk audio is not muted.
    explicit LivePlayCtrl(QWidget* parent = nullptr);
    ~LivePlayCtrl() override;

    // Pause or Resume, Full or Restore: one of each pair shows.
    void SetPauseState(bool paused);
    void SetFullScreenState(bool fullScreen);
    // The sequence buttons work only for a running sequence while no pane is shown alone.
    void SetSeqState(bool active, bool paused, int intervalSeconds, bool paneMaximised);
    // Only a shown custom view (type 1) can be saved over.
    void SetSaveEnabled(int viewType);
    // Mic or Mute shows, and the volume pop-up follows.
    void SetMuteState(bool muted);
    // Whether the mouse cursor lies strictly inside the bar on screen.
    bool IsCursorOver() const;
    int GetMicVolume() const;

    // The split mode of the custom layout at a stored position (18 for any position but 0 to 4).
    static int CustomModeOfPosition(int position);

    // What the page connects to.
    PlayCtrlLayout* GetLayoutPopup() const { return m_pLayout; }
    LiveSequenceInterval* GetIntervalPopup() const { return m_pInterval; }
    VideoVolume* GetVolumePopup() const { return m_pVolume; }
    QPushButton* GetLayoutButton() const;
    QPushButton* GetCustomLayoutButton() const;
    QPushButton* GetSaveButton() const;
    QPushButton* GetSaveAsButton() const;
    QPushButton* GetStopButton() const;
    QPushButton* GetPauseButton() const;
    QPushButton* GetResumeButton() const;
    QPushButton* GetPrevButton() const;
    QPushButton* GetNextButton() const;
    QPushButton* GetIntervalButton() const;
    QPushButton* GetMicButton() const;
    QPushButton* GetMuteButton() const;
    QPushButton* GetFullButton() const;
    QPushButton* GetRestoreButton() const;

Q_SIGNALS:
    // A custom layout's split mode (18 to 22), after the custom layout dialog was confirmed.
    void set_CustomLayout(VY_INT splitMode);

public Q_SLOTS:
    void on_btnLayout_clicked();
    void on_btnCustomLayout_clicked();
    void on_btnPause_clicked();
    void on_btnResume_clicked();
    void on_btnInterval_clicked();
    void on_btnMic_clicked();
    void on_btnMute_clicked();
    void OnSetMute(bool mute);
    void OnSetMicVolume(int volume);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The button's top-left corner on screen.
    QPoint Anchor(const QPushButton* button) const;
    void ToggleVolume();

    Ui::LivePlayCtrl* m_ui;
    PlayCtrlLayout* m_pLayout = nullptr;
    VideoVolume* m_pVolume = nullptr;
    LiveSequenceInterval* m_pInterval = nullptr;
};
