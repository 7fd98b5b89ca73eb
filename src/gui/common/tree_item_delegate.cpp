/*
 * Paints and sizes the rows of a TreeModel's view from the model's nodes. paint stores each cell's
 * rect in its node before anything else. It then draws column 0 only, in layers: background, fold
 * image, check box, icon and overlays, text, and finally the buttons. Every position comes from
 * TreeRowGeometry. Images are read through the process-wide QPixmapCache, keyed by their resource
 * path.
 */
#include "gui/common/tree_item_delegate.h"

#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_row_geometry.h"
#include "gui/common/vy_palette.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace {
// Every row paints the same few pictures: keep them decoded.
QPixmap Image(const QString& path)
{
    QPixmap image;
    // An empty path yields a null pixmap and never touches the cache.
    if (path.isEmpty()) {
        return image;
    }
    // A path not yet cached is decoded once and stored under the path itself as the key.
    if (!QPixmapCache::find(path, &image)) {
        image.load(path);
        QPixmapCache::insert(path, image);
    }
    return image;
}

void DrawImage(QPainter* painter, const QPoint& at, const QString& path)
{
    const QPixmap image = Image(path);
    // A null image, from an empty path or a failed load, draws nothing.
    if (!image.isNull()) {
        painter->drawPixmap(at, image);
    }
}
}  // namespace

TreeItemDelegate::TreeItemDelegate(bool checkable, QObject* parent)
    : QStyledItemDelegate(parent), m_bCheckable(checkable)
{}

TreeItemDelegate::~TreeItemDelegate() = default;

void TreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TreeModel*>(index.model());
    // An index of any other model has no node and paints nothing.
    TreeNode* node = model != nullptr ? model->GetNode(index) : nullptr;
    if (node == nullptr) {
        return;
    }
    const QRect& cell = option.rect;
    // The rect is stored before the column test, so the node holds the cell that was painted last.
    node->SetRect(cell);
    if (index.column() != 0) {
        return;
    }

    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool hovered = (option.state & QStyle::State_MouseOver) != 0;
    // Selection wins over hover: a selected row under the mouse still gets the selected colour.
    painter->fillRect(TreeRowGeometry::BackgroundRect(cell), selected  ? VyPalette::kTreeSelected
                                                             : hovered ? VyPalette::kTreeHover
                                                                       : VyPalette::kTreeRow);

    // Leaf rows get no fold image; an expanded row shows tree_fold and a collapsed one
    // tree_unfold.
    if (node->HasChildren()) {
        DrawImage(painter, TreeRowGeometry::FoldPos(cell),
                  node->IsExpanded() ? QStringLiteral(":/png/tree_fold.png") : QStringLiteral(":/png/tree_unfold.png"));
    }
    if (m_bCheckable) {
        // The check state is read from the model's CheckStateRole, where a parent row's state
        // depends on its visible children.
        const bool checked = index.data(Qt::CheckStateRole).toBool();
        DrawImage(painter, TreeRowGeometry::CheckBoxPos(cell),
                  checked ? QStringLiteral(":/png/checkbox_checked.png") : QStringLiteral(":/png/checkbox.png"));
    }
    const QPoint iconPos = TreeRowGeometry::IconPos(cell, m_bCheckable);
    DrawImage(painter, iconPos, node->GetIcon());
    // Overlays are drawn at the icon's own point, in list order, on camera rows only.
    if (node->GetBean().m_nKind == CTreeItemBean::kKindCamera) {
        for (const QString& overlay : node->m_oOverlayIcons) {
            DrawImage(painter, iconPos, overlay);
        }
    }

    const bool buttonsShown = selected || hovered;
    painter->save();
    // The text rect leaves room for the buttons only while they are shown; otherwise the text may
    // use that space.
    painter->drawText(TreeRowGeometry::TextRect(cell, m_bCheckable, buttonsShown ? node->m_oButtons.size() : 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();

    if (!buttonsShown) {
        return;
    }
    for (int i = 0; i < node->m_oButtons.size(); ++i) {
        // A button shows its hover image only when it is the one under the mouse and a hover icon
        // exists at its position; otherwise it shows its plain image.
        const bool hoverImage = hovered && node->GetHoveredButton() == i && i < node->m_oHoverIcons.size();
        DrawImage(painter, TreeRowGeometry::ButtonRect(cell, i).topLeft(),
                  hoverImage ? node->m_oHoverIcons.at(i) : node->m_oButtons.at(i).image);
    }
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Wide enough for the whole text, so that a column sized to its contents cuts no name.
    const auto* model = qobject_cast<const TreeModel*>(index.model());
    const TreeNode* node = model != nullptr ? model->GetNode(index) : nullptr;
    const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    const int width = TreeRowGeometry::CellWidthFor(text, m_bCheckable, node != nullptr ? node->m_oButtons.size() : 0);
    // The width never falls below the current cell width, and the height is the same for every
    // row.
    return QSize(qMax(option.rect.width(), width), TreeRowGeometry::kRowHeight);
}
