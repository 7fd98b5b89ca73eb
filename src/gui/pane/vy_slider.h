#pragma once

#include <QSlider>

// The pane's progress slider: a release anywhere on it reports that point as a position of 0 to
// 1000, so a click seeks there.
class CVySlider : public QSlider
{
    Q_OBJECT

public:
    static constexpr int kScale = 1000;

    CVySlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CVySlider() override;

    // The position of x on a slider `width` pixels wide, 0 to 1000 (a release outside clamps).
    static int PositionOf(int x, int width);

Q_SIGNALS:
    void moveToPos(int pos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
