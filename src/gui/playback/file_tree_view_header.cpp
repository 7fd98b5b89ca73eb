/*
 * Draws the recording list's header by hand. Each section is filled with the palette's header
 * colour, gets its title centred when SectionTitle has one, and gets a line along its bottom edge.
 * The constructor fixes the header's height and lowers the minimum section width.
 */
#include "gui/playback/file_tree_view_header.h"

#include "gui/common/vy_palette.h"

#include <QPainter>

FileTreeViewHeader::FileTreeViewHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(kHeight);
    // The download and filler columns are narrower than the style's usual minimum.
    setMinimumSectionSize(kMinimumSection);
}

FileTreeViewHeader::~FileTreeViewHeader() = default;

QString FileTreeViewHeader::SectionTitle(int logicalIndex)
{
    switch (logicalIndex) {
        case 0:
            return tr("Start Time");
        case 1:
            return tr("Duration");
        case 2:
            return tr("Recording Type");
        default:
            return QString();
    }
}

void FileTreeViewHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // save and restore keep the pen changes below from reaching the header's other painting.
    painter->save();
    painter->fillRect(rect, VyPalette::kFileHeaderFill);
    const QString title = SectionTitle(logicalIndex);
    // The download and filler columns have no title and show only the fill and the line.
    if (!title.isEmpty()) {
        painter->setPen(VyPalette::kFileHeaderText);
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
    painter->setPen(VyPalette::kFileHeaderLine);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
