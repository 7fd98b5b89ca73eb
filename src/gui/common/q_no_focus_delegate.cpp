/*
 * Paints each cell through QStyledItemDelegate after changing a copy of the style option. The
 * focus state is cleared, the selected text colour becomes the model's foreground, and the bottom
 * grid line is drawn first.
 */
#include "gui/common/q_no_focus_delegate.h"

#include "gui/common/vy_palette.h"

#include <QBrush>
#include <QPainter>

QNoFocusDelegate::QNoFocusDelegate() : QStyledItemDelegate(nullptr) {}

QNoFocusDelegate::~QNoFocusDelegate() = default;

void QNoFocusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    item.state &= ~QStyle::State_HasFocus;

    // Models give their text colour as a QColor or a QBrush; none leaves an invalid colour.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor text = foreground.userType() == QMetaType::QBrush ? qvariant_cast<QBrush>(foreground).color()
                                                                   : qvariant_cast<QColor>(foreground);
    item.palette.setColor(QPalette::All, QPalette::HighlightedText, text);

    const QPen pen = painter->pen();
    painter->setPen(VyPalette::kGridLine);
    painter->drawLine(item.rect.bottomLeft(), item.rect.bottomRight());
    // Restores the caller's pen, so the painter leaves this cell as it came.
    painter->setPen(pen);

    QStyledItemDelegate::paint(painter, item, index);
}
