#include "gui/pane/vy_slider.h"

#include <QMouseEvent>

#include <algorithm>

CVySlider::CVySlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

CVySlider::~CVySlider() = default;

int CVySlider::PositionOf(int x, int width)
{
    if (width <= 0) {
        return 0;
    }
    const int pos = static_cast<int>(static_cast<double>(x) / width * static_cast<double>(kScale));
    // A release dragged beyond either end still names a point of the span.
    return std::clamp(pos, 0, kScale);
}

void CVySlider::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT moveToPos(PositionOf(event->pos().x(), geometry().width()));
    QSlider::mouseReleaseEvent(event);
}
