/*
 * Paints the file tree's rows and turns clicks on the column 0 check box into check-state changes.
 * For each cell, paint looks up the node behind the index in FileTreeModel. It draws the
 * background and a bottom line, the check box, and in mode 1 a download icon in column 3. It then
 * draws either a camera cell (fold arrow and name) or a recording cell (centred text, record icon,
 * playing mark). Pictures come from the pixmap cache, keyed by path and size.
 */
#include "gui/playback/file_tree_delegate.h"

#include "gui/common/vy_palette.h"
#include "gui/playback/file_tree_model.h"
#include "gui/playback/file_tree_node.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTreeView>

namespace {
// Edge lengths in pixels of the square pictures drawn in a row.
constexpr int kCheckBoxSize = 16;
constexpr int kDownloadSize = 22;
constexpr int kIconSize = 20;
constexpr int kPlayingSize = 24;
// The row colour also covers the indentation in front of column 0.
constexpr int kIndentCover = 50;

// The pictures are drawings: render each once at the size the row gives it.
QPixmap Picture(const QString& path, int size)
{
    // The size is part of the key, so the same file drawn at two sizes gets two cache entries.
    const QString key = QStringLiteral("filetree:%1:%2").arg(path).arg(size);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        QImageReader reader(path);
        // Scaling in the reader renders each drawing at the target size instead of stretching a
        // rendered bitmap.
        reader.setScaledSize(QSize(size, size));
        // A file that cannot be read gives a null pixmap, which DrawPicture skips.
        picture = QPixmap::fromImage(reader.read());
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

void DrawPicture(QPainter* painter, int x, int y, const QString& path, int size)
{
    const QPixmap picture = Picture(path, size);
    if (!picture.isNull()) {
        painter->drawPixmap(x, y, picture);
    }
}

int CentredTop(const QRect& cell, int size)
{
    // For example, a cell 50 high at top 100 with size 16 gives 100 + (50 - 16) / 2 = 117.
    return cell.top() + (cell.height() - size) / 2;
}
}  // namespace

FileTreeDelegate::FileTreeDelegate(QTreeView* view, QObject* parent) : QStyledItemDelegate(parent), m_pView(view) {}

FileTreeDelegate::~FileTreeDelegate() = default;

QRect FileTreeDelegate::CheckBoxRect(const QRect& cell)
{
    // Both paint and editorEvent use this, so the drawn box and the clickable area are always the
    // same rectangle.
    return QRect(cell.left() + 3, CentredTop(cell, kCheckBoxSize), kCheckBoxSize, kCheckBoxSize);
}

void FileTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const FileTreeModel*>(index.model());
    // An index from another model, or one without a node, paints nothing at all, not even the
    // background.
    const FileTreeNode* node = model != nullptr ? model->GetNode(index) : nullptr;
    if (node == nullptr) {
        return;
    }
    const QRect& cell = option.rect;
    const int column = index.column();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool hovered = (option.state & QStyle::State_MouseOver) != 0;

    painter->save();
    QRect background = cell;
    if (column == 0) {
        background.setLeft(background.left() - kIndentCover);
    }
    // Selected takes precedence over hovered.
    painter->fillRect(background, selected  ? VyPalette::kFileTreeSelected
                                  : hovered ? VyPalette::kFileTreeHover
                                            : VyPalette::kFileTreeRow);
    painter->setPen(VyPalette::kFileTreeLine);
    painter->drawLine(background.bottomLeft(), background.bottomRight());

    if (column == 0) {
        // Any non-zero check state, partial included, draws the checked picture.
        const bool checked = index.data(Qt::CheckStateRole).toInt() != 0;
        const QRect box = CheckBoxRect(cell);
        DrawPicture(painter, box.left(), box.top(),
                    checked ? QStringLiteral(":/png/checkbox_checked.png") : QStringLiteral(":/png/checkbox.png"),
                    kCheckBoxSize);
    }
    if (column == 3 && m_nMode == 1) {
        // The icon lights only while the cell is hovered and the node's download hover value is 0.
        const bool hot = hovered && node->GetDownloadHover() == 0;
        DrawPicture(painter, cell.left(), CentredTop(cell, kDownloadSize),
                    hot ? QStringLiteral(":/png/file_down-2.png") : QStringLiteral(":/png/file_down.png"),
                    kDownloadSize);
    }
    painter->setPen(VyPalette::kFileTreeText);

    // Camera rows draw content only in column 0; their other columns keep just the background and
    // the line.
    if (node->IsCamera()) {
        if (column == 0) {
            PaintCameraCell(painter, option, index, node->IsExpanded());
        }
        painter->restore();
        return;
    }
    // Names and times are plain text, never markup.
    painter->drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    if (column == 0) {
        // The check box spans 3 to 19 pixels from the left, so the record icon starts just after
        // it.
        const int x = cell.left() + 23;
        DrawPicture(painter, x, CentredTop(cell, kIconSize), QStringLiteral(":/png/record.png"), kIconSize);
        // The 24-pixel playing mark shares the 20-pixel icon's top-left corner, so it overhangs
        // the icon by 4 pixels to the right and below.
        if (index.data(Qt::UserRole).toBool()) {
            DrawPicture(painter, x, CentredTop(cell, kIconSize), QStringLiteral(":/png/playing_sign.png"),
                        kPlayingSize);
        }
    }
    painter->restore();
}

void FileTreeDelegate::PaintCameraCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                       bool expanded) const
{
    const QRect& cell = option.rect;
    // The fold arrow sits left of the cell, in the indentation that the background covers.
    DrawPicture(painter, cell.left() - kIconSize, CentredTop(cell, kIconSize),
                expanded ? QStringLiteral(":/png/filetree_unfold.png") : QStringLiteral(":/png/filetree_fold.png"),
                kIconSize);
    painter->drawText(cell.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
}

QSize FileTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    // Every row gets the same fixed height, whatever its content.
    return QSize(option.rect.width(), kRowHeight);
}

bool FileTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!mouse) {
        // Space and Select keep the base delegate's handling.
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    // Only an enabled, checkable column 0 cell in an enabled view reacts. Other mouse events
    // return false unhandled.
    if (model == nullptr || index.column() != 0 || (model->flags(index) & Qt::ItemIsUserCheckable) == 0 ||
        (model->flags(index) & Qt::ItemIsEnabled) == 0 || (option.state & QStyle::State_Enabled) == 0) {
        return false;
    }
    const QVariant state = index.data(Qt::CheckStateRole);
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    // Clicks with another button, or outside the box, are left to the view, for example for
    // selection.
    if (!state.isValid() || mouseEvent->button() != Qt::LeftButton ||
        !CheckBoxRect(option.rect).contains(mouseEvent->pos())) {
        return false;
    }
    // The press and a double click on the box are taken; the release toggles.
    if (type != QEvent::MouseButtonRelease) {
        return true;
    }
    // Checked becomes Unchecked, and any other state, partial included, becomes Checked.
    return model->setData(index, state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
