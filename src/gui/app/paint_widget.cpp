/*
 * Holds up to 300 samples and a threshold and paints them as a bar graph. AddValue updates both,
 * and paintEvent draws one vertical line per sample, right-aligned, then the threshold line across
 * the full width.
 */
#include "gui/app/paint_widget.h"

#include <QPainter>
#include <QPen>

PaintWidget::PaintWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PaintWidget::~PaintWidget() = default;

// The threshold uses the height at call time, so a later resize does not rescale it: height 200
// and percent 30 give 60.
void PaintWidget::AddValue(unsigned int percent, int value, bool flag, bool clear)
{
    // In 64 bits, so a large percent cannot overflow before the division.
    m_nThreshold = static_cast<int>(static_cast<long long>(height()) * percent / 100);
    m_oSamples.append(Sample{flag ? 1 : 0, value});
    if (m_oSamples.size() > kMaxSamples) {
        m_oSamples.removeFirst();
    }
    if (clear) {
        m_oSamples.clear();
    }
}

void PaintWidget::paintEvent(QPaintEvent* /*event*/)
{
    const int h = height();
    const int n = m_oSamples.size();
    const QPen grey(QColor(128, 128, 128), 1);
    const QPen red(QColor(255, 0, 0), 1);
    const QPen black(QColor(0, 0, 0), 1);

    QPainter painter(this);
    for (int i = 0; i < n; ++i) {
        const Sample& sample = m_oSamples.at(i);
        // Right-aligned: the newest sample stands at column 300.
        const int x = i - n + kMaxSamples + 1;
        painter.setPen(sample.flag != 0 ? red : grey);
        painter.drawLine(x, h, x, h - sample.value);
    }
    painter.setPen(black);
    painter.drawLine(0, h - m_nThreshold, width(), h - m_nThreshold);
}
