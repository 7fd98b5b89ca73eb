#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class VideoVolume;
}

// Pop-up with a volume slider (0 to 255) and a mute box that the control bars open above their sound
// buttons. It only reports what the operator does; the owner applies it and places the pop-up.
class VideoVolume : public QWidget
{
    Q_OBJECT

public:
    explicit VideoVolume(QWidget* parent = nullptr);
    ~VideoVolume() override;

    // Names the box "Silent" (true) or "Mute" (false) and fits the width to the text.
    void SetMuteCaption(bool silent);
    void SetVolume(int volume);
    int GetVolume() const;
    // Volume 100 and the box checked without a click: the slider stays enabled.
    void ResetVolume();
    void SetMute(bool mute);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void set_silence(bool silent);
    void set_volume(int volume);

private Q_SLOTS:
    void on_checkBox_clicked();
    void on_verticalSlider_valueChanged(int value);

private:
    std::unique_ptr<Ui::VideoVolume> m_ui;
};
