/*
 * Paints the page tree's rows itself, instead of leaving them to the base style. The fill colour
 * depends on the row's state, rows with children get a fold or unfold icon, and then the text is
 * drawn. The icon choice asks the tree whether the row is expanded, so the delegate must have the
 * QTreeView as its parent; with any other parent no icon is drawn. Every row is kRowHeight high.
 */
#include "gui/storage/dev_store_config_tree_delegate.h"

#include "gui/common/vy_palette.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

DevStoreConfigTreeDelegate::DevStoreConfigTreeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

DevStoreConfigTreeDelegate::~DevStoreConfigTreeDelegate() = default;

void DevStoreConfigTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QRect background = option.rect;
    // Widened to the left so the fill also covers the indentation and the icon area.
    background.setLeft(background.left() - kBackgroundReach);
    // Selected wins over hover.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(background, VyPalette::kTreeSelected);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(background, VyPalette::kTreeHover);
    } else {
        painter->fillRect(background, VyPalette::kTreeRow);
    }

    auto* tree = qobject_cast<QTreeView*>(parent());
    if (tree != nullptr && index.model() != nullptr && index.model()->hasChildren(index)) {
        const QString path =
            tree->isExpanded(index) ? QStringLiteral(":/png/tree_fold.png") : QStringLiteral(":/png/tree_unfold.png");
        // The icon is loaded from the resources on every paint.
        const QPixmap icon = QPixmap::fromImage(QImage(path));
        // The icon is centred as if it were kRowHeight tall: a 24-high row draws it at the row's
        // top.
        painter->drawPixmap(option.rect.left() - kIconLeft, option.rect.top() + (option.rect.height() - kRowHeight) / 2,
                            icon);
    }

    // Saved and restored around the text so drawing it leaves the painter's state for later rows.
    painter->save();
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize DevStoreConfigTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    // The width comes from the option; every row has the same height.
    return QSize(option.rect.width(), kRowHeight);
}
