/*
 * Paints each row of the custom layout list. It drops the focus state, lets a row's foreground
 * colour stand in for the highlighted text colour and fills a selected row with a blue band, then
 * lets the base style draw the row and puts the layout icon over column 0.
 */
#include "gui/live/split_list_delegate.h"

#include "gui/live/split_list_view_ex.h"

#include <QPainter>

namespace {
const QColor kSelectedColor(126, 179, 239);
}  // namespace

// The icon is rendered once at 24 x 24 from the resource and reused for every paint.
CSplitListDelegate::CSplitListDelegate(const QList<CCustomSplitInfo>* layouts, QObject* parent)
    : QStyledItemDelegate(parent),
      m_pLayouts(layouts),
      m_oIcon(QIcon(QStringLiteral(":/png/screen16-2.png")).pixmap(kIconSize, kIconSize))
{}

CSplitListDelegate::~CSplitListDelegate() = default;

void CSplitListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    item.state &= ~QStyle::State_HasFocus;
    // When the model gives a foreground colour, it replaces the highlighted text colour, so a
    // selected row still shows that colour.
    const QVariant hover = index.data(Qt::ForegroundRole);
    if (hover.isValid()) {
        item.palette.setColor(QPalette::All, QPalette::HighlightedText, hover.value<QColor>());
    }
    if ((item.state & QStyle::State_Selected) != 0) {
        painter->fillRect(item.rect, kSelectedColor);
    }
    QStyledItemDelegate::paint(painter, item, index);
    // After the base paint: the style's selected background would cover it otherwise.
    if (index.column() == 0 && !m_oIcon.isNull()) {
        // Centres the icon in the 50 px row: with a 24 px icon, top is the row's top plus (50 -
        // 24) / 2 = 13.
        const int top = item.rect.top() + (CSplitListViewEx::kRowHeight - kIconSize) / 2;
        painter->drawPixmap(QRect(kIconLeft, top, kIconSize, kIconSize), m_oIcon);
    }
}
