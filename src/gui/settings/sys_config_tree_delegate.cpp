/*
 * Paints the settings dialog's page tree. For each row it fills a colour by state, draws a fold
 * mark for items with children, and then draws the text. The row height is fixed at kRowHeight.
 */
#include "gui/settings/sys_config_tree_delegate.h"

#include <QPainter>
#include <QTreeWidget>

namespace {
// The selected, hovered and plain row colours, as RGB.
const QColor kSelected(0x7E, 0xB3, 0xEF);
const QColor kHovered(0xBD, 0xDC, 0xFF);
const QColor kPlain(0xFF, 0xFF, 0xFF);
}  // namespace

SysConfigTreeDelegate::SysConfigTreeDelegate(QTreeWidget* tree)
    : QStyledItemDelegate(tree),
      m_pTree(tree),
      m_oFold(QStringLiteral(":/png/tree_fold.png")),
      m_oUnfold(QStringLiteral(":/png/tree_unfold.png"))
{}

void SysConfigTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect fill = option.rect;
    // The fill starts kIndentFill pixels left of the item rectangle, so the row colour also covers
    // the indentation and the fold mark area.
    fill.setLeft(fill.left() - kIndentFill);
    // Selected wins over hovered.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(fill, kSelected);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(fill, kHovered);
    } else {
        painter->fillRect(fill, kPlain);
    }

    if (index.model()->hasChildren(index)) {
        // With no tree, or a collapsed item, the unfold mark is drawn. An expanded item gets the
        // fold mark.
        const QPixmap& mark = m_pTree != nullptr && m_pTree->isExpanded(index) ? m_oFold : m_oUnfold;
        // The mark sits kMarkOffset pixels left of the row and is centred on kRowHeight. For
        // example, a 30-pixel row puts its top 3 pixels below the row's top.
        painter->drawPixmap(option.rect.left() - kMarkOffset,
                            option.rect.top() + (option.rect.height() - kRowHeight) / 2, mark);
    }

    // save and restore keep the painter state unchanged for whatever the view paints next.
    painter->save();
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize SysConfigTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is always kRowHeight, whatever the text; the width is the option's.
    return QSize(option.rect.width(), kRowHeight);
}
