/*
 * Draws the grid's fixed-height header: the name column gets only its bottom and right border, and
 * the time column a 24-hour ruler of 96 quarter-hour ticks, labelled every two hours in black.
 */
#include "gui/recplan/rec_plan_view_header.h"

#include "gui/common/vy_palette.h"

#include <QPainter>

RecPlanViewHeader::RecPlanViewHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setFixedHeight(kHeight);
}

void RecPlanViewHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->setPen(VyPalette::kRecPlan1);
    const int left = rect.left();
    const int top = rect.top();
    const int bottom = rect.bottom();
    const int right = rect.right();
    if (logicalIndex == 0) {
        painter->drawLine(left, bottom, right, bottom);
        painter->drawLine(right, bottom, right, top);
        painter->restore();
        return;
    }
    // u is an eighth of the height; tick tops and the label baseline are placed in these units.
    const int u = rect.height() / 8;
    const double w = rect.width();
    const int baseline = static_cast<int>(top + 4 * u + 2);
    painter->setPen(QColor(0, 0, 0));
    painter->drawText(QPoint(left + 3, baseline), QStringLiteral("0"));
    painter->setPen(VyPalette::kRecPlan1);
    painter->drawLine(left, bottom, right, bottom);
    // Quarter ticks rise to 7u from the top, half hours to 5u, hours to 3u and every second hour
    // to full height; i = 8 draws a full tick at w/12 labelled "2". Hour 24 at the right edge gets
    // no label.
    for (int i = 1; i <= 96; ++i) {
        const int x = static_cast<int>(left + w * i / 96);
        int reach = top + 7 * u;
        if (i % 2 == 0)
            reach = top + 5 * u;
        if (i % 4 == 0)
            reach = top + 3 * u;
        if (i % 8 == 0)
            reach = top;
        painter->drawLine(x, bottom, x, reach);
        if (i % 8 == 0 && i < 96) {
            painter->setPen(QColor(0, 0, 0));
            painter->drawText(QPoint(static_cast<int>(left + w * i / 96 + 3), baseline), QString::number(i / 4));
            painter->setPen(VyPalette::kRecPlan1);
        }
    }
    painter->restore();
}
