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
    static constexpr int kMaxVolume = 255;
    // Result of a setter given a value outside its range.
    static constexpr int kErrParam = 2;

    explicit VideoVolume(QWidget* parent = nullptr);
    ~VideoVolume() override;

    // Names the box "Silent" (true) or "Mute" (false) and fits the width to the text.
    int SetMuteCaption(bool silent);
    // 0 to 255; another value changes nothing (kErrParam).
    int SetVolume(int volume);
    int GetVolume() const;
    // Volume 100 and the box checked without a click: the slider stays enabled.
    int ResetVolume();
    int SetMute(bool mute);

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
