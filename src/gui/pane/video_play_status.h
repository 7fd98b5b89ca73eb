#pragma once

#include <QWidget>

#include <memory>

class QMovie;
class QPushButton;

namespace Ui {
class VideoPlayStatus;
}

// The marks a video pane keeps in its top right corner: instant playback, pausing, recording and a
// close button, 16 pixels wide each. After every change of width it emits size_changed() so that the
// pane places it again.
class VideoPlayStatus : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemWidth = 16;
    // How long after ShowClose the strip follows the mouse.
    static constexpr int kCloseDelayMs = 20;

    explicit VideoPlayStatus(QWidget* parent = nullptr);
    ~VideoPlayStatus() override;

    void SetRecordMark(bool on);
    void SetPauseMark(bool on);
    void SetInstantMark(bool on);
    // The pane asks for the close button (mouse over the pane) or drops it; applied 20 ms later.
    void ShowClose(bool on);
    // Resizes the strip to its shown items and reports the new width.
    void AdjustSize();

    // The pane connects its clicked() to close itself.
    QPushButton* GetCloseButton() const;

public Q_SLOTS:
    void OnTimeOut();

Q_SIGNALS:
    void size_changed();

protected:
    void enterEvent(QEvent* event) override;

private:
    void ApplyCloseAndRecord();

    std::unique_ptr<Ui::VideoPlayStatus> m_ui;
    bool m_closeWanted = false;
    bool m_recording = false;
    bool m_paused = false;
    bool m_instant = false;
    std::unique_ptr<QMovie> m_recordMovie;
    std::unique_ptr<QMovie> m_pauseMovie;
};
