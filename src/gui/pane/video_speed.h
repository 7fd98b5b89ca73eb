#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class VideoSpeed;
}

// Play-speed pop-up: a vertical slider of five positions (1x to 16x) and a label with the chosen
// speed. Every change of position, by the operator or by SetValue, sends the position's speed code.
class VideoSpeed : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPositions = 5;
    // Result of a setter given a value outside its range.
    static constexpr int kErrParam = 2;

    explicit VideoSpeed(QWidget* parent = nullptr);
    ~VideoSpeed() override;

    // Moves the slider to a position 0 to 4; another value changes nothing (kErrParam).
    int SetValue(int position);

    // The playback speed code of a position (9 normal speed to 13), -1 outside 0 to 4.
    static int CodeAt(int position);
    // The position of a speed code, -1 for a code outside 9 to 13.
    static int PositionOf(int code);
    // "1x" to "16x"; empty outside 0 to 4.
    static QString LabelAt(int position);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void setPlaySpeed(int code);

private Q_SLOTS:
    void on_verticalSlider_valueChanged(int position);

private:
    std::unique_ptr<Ui::VideoSpeed> m_ui;
};
