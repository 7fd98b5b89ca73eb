/*
 * Paints each grid cell from the plan the editor hands over through SetPlan. Extra-day rows (row 7
 * on) get a background fill. Column 1 draws the row's sections as bars over 24 hour lines, and
 * column 0 draws the row name taken from the model. Sections are found with RowSectionsByNumber,
 * so an extra day shows bars only once NumberExtraDays has numbered it. The row equal to SetRow's
 * value gets an extra line under its band.
 */
#include "gui/recplan/rec_plan_delegate.h"

#include "gui/common/vy_palette.h"
#include "gui/recplan/plan_sections.h"
#include "records/api_data_record.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

RecPlanDelegate::RecPlanDelegate(QObject* parent) : QItemDelegate(parent) {}

void RecPlanDelegate::PaintSection(QPainter* painter, const QRect& rect, const std::string& begin,
                                   const std::string& end) const
{
    const int b = PlanSections::Seconds(begin);
    const int e = PlanSections::Seconds(end);
    // An empty 0–0 slot draws nothing.
    if (b == 0 && e == 0)
        return;
    const double w = rect.width();
    // x is proportional to the second. Example: in a 960-pixel cell, 06:00–12:00 (21600–43200
    // seconds) spans x 240 to 480.
    const int xs = static_cast<int>(double(b) / PlanSections::kDaySeconds * w);
    const int xe = static_cast<int>(double(e) / PlanSections::kDaySeconds * w);
    // Both edges included.
    painter->fillRect(QRect(QPoint(rect.left() + xs, rect.top() + 3), QPoint(rect.left() + xe, rect.top() + 18)),
                      VyPalette::kRecPlan4);
}

void RecPlanDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect rect = option.rect;
    const int row = index.row();
    // Saving and restoring the painter keeps this cell's pen changes from reaching the next cell.
    painter->save();
    if (row > 6)
        painter->fillRect(rect, VyPalette::kRecPlan3);
    if (index.column() == 1 && m_pPlan != nullptr) {
        if (const CTimeSectBean* sects = PlanSections::RowSectionsByNumber(*m_pPlan, row)) {
            for (int i = 0; i < PlanSections::kSlots; ++i)
                PaintSection(painter, rect, sects[i].m_strBegin, sects[i].m_strEnd);
        }
    }
    painter->setPen(VyPalette::kRecPlan1);
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->drawLine(rect.right(), rect.top() + kBand, rect.right(), rect.top());
    if (row == m_nRow)
        painter->drawLine(rect.left(), rect.top() + kBand, rect.right(), rect.top() + kBand);
    painter->setPen(QColor(0, 0, 0));
    if (index.column() == 0) {
        const QRect textRect(QPoint(rect.left() + 20, rect.top()), QPoint(rect.right(), rect.top() + kBand));
        QApplication::style()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter,
                                            QApplication::palette(), true, index.data(Qt::DisplayRole).toString());
    } else if (index.column() == 1) {
        painter->setPen(VyPalette::kRecPlan1);
        const double w = rect.width();
        // Every fourth quarter is an hour, which gives 24 lines, the last at the right edge.
        for (int i = 4; i <= 96; i += 4) {
            const int x = static_cast<int>(rect.left() + w * i / 96);
            painter->drawLine(x, rect.top() + kBand, x, rect.top());
        }
        painter->setPen(QColor(0, 0, 0));
    }
    painter->restore();
}
