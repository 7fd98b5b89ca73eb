#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class VideoSpeed;
class VideoVolume;

namespace Ui {
class VideoPlayCtrl;
}

// The strip of buttons at the foot of a video pane, with the stream information at its right end.
// Play, pause and stop become signals, the speed button opens the speed pop-up and the sound buttons
// the volume pop-up; the pane connects the other buttons to its own slots and shows or hides them by
// its play state.
class VideoPlayCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPlayCtrl(QWidget* parent = nullptr);
    ~VideoPlayCtrl() override;

    // The buttons by their form names, for the pane to connect and show.
    Ui::VideoPlayCtrl* GetForm() const { return m_ui.get(); }
    VideoVolume* GetVolume() const { return m_volume; }
    VideoSpeed* GetSpeed() const { return m_speed; }

    // "(bit rate, resolution)   "; empty without a bit rate.
    void SetCamInfo(const QString& first, const QString& second);
    // Shows a speed code 9 to 13 on the speed button and moves the pop-up's slider; others change nothing.
    void SetSpeed(int code);

    // The text SetCamInfo shows.
    static QString CamInfoText(const QString& first, const QString& second);

Q_SIGNALS:
    void video_play();
    void video_pause();
    void video_stop();
    void setPlaySpeed(int code);

private Q_SLOTS:
    void on_btnPlay_clicked();
    void on_btnPause_clicked();
    void on_btnStop_clicked();
    void on_btnAudio_clicked();
    void on_btnStopAudio_clicked();
    void on_btnSpeed_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Stands the pop-up directly above the button, left edges aligned.
    void ShowAbove(QWidget* popup, const QPushButton* button);

    std::unique_ptr<Ui::VideoPlayCtrl> m_ui;
    VideoVolume* m_volume = nullptr;
    VideoSpeed* m_speed = nullptr;
};
