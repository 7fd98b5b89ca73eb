/*
 * Paints the disk table's cells on top of the default item painting, reading the disk list and the
 * per-row pending amounts through the pointers that SetData stores. paint lets the base class draw
 * the background and the selection first. Then, by column, it draws one of three things: the name,
 * the capacity bar with its total and drag arrow, or allocated plus pending. DiskAmounts::BarOf
 * turns a disk, its pending amount and the cell width into the pixel width of each bar part. Both
 * lists are read on every paint, so they must stay alive and in row order for as long as the view
 * shows them.
 */
#include "gui/storage/disk_distribute_delegate.h"

#include "gui/common/vy_palette.h"
#include "gui/storage/disk_amounts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {
constexpr int kNameColumn = 0;
constexpr int kBarColumn = 1;
constexpr int kAmountColumn = 2;
constexpr int kAmountIndent = 10;
}  // namespace

// With no QObject parent, nothing deletes the delegate through the object tree; whoever creates it
// has to free it.
DiskDistributeDelegate::DiskDistributeDelegate() : QStyledItemDelegate(nullptr) {}

DiskDistributeDelegate::~DiskDistributeDelegate() = default;

// Only the pointers are kept, and the lists are read in place on each paint. Either pointer may be
// null: no disk list means only the base painting, and no pending list means 0 pending for every
// row.
void DiskDistributeDelegate::SetData(const QList<CDiskBean>* disks, const QList<int>* pending)
{
    m_pDisks = disks;
    m_pPending = pending;
}

void DiskDistributeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    // Clearing the focus state keeps the style from drawing a focus frame around the cell.
    cell.state &= ~QStyle::State_HasFocus;
    // A valid foreground colour for the row also becomes the highlighted text colour, so a
    // selected row keeps its own text colour instead of the style's.
    const QColor foreground = index.data(Qt::ForegroundRole).value<QColor>();
    if (foreground.isValid()) {
        cell.palette.setColor(QPalette::All, QPalette::HighlightedText, foreground);
    }
    QStyledItemDelegate::paint(painter, cell, index);

    const int row = index.row();
    // Rows outside the disk list get only the base painting.
    if (m_pDisks == nullptr || row < 0 || row >= m_pDisks->size()) {
        return;
    }
    const CDiskBean& disk = m_pDisks->at(row);
    // A pending list shorter than the disk list counts the missing rows as 0 pending.
    const int pending = (m_pPending != nullptr && row < m_pPending->size()) ? m_pPending->at(row) : 0;
    const QRect rect = option.rect;
    switch (index.column()) {
        case kNameColumn:
            painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(disk.m_strName));
            break;
        case kBarColumn: {
            const int left = rect.left();
            const int top = rect.top() + kBarInset;
            const int bottom = rect.bottom() - kBarInset;
            const int height = bottom - top + 1;
            // The grey background stops 3 pixels short of the cell's right edge. For example, a
            // cell from x 0 to 199 gets a width of 199 - 3 - 0 + 1 = 197.
            painter->fillRect(QRect(left, top, rect.right() - 3 - left + 1, height), VyPalette::kDiskGrey);
            // BarOf measures against the whole cell width, not against the narrower grey
            // background.
            const DiskAmounts::Bar bar = DiskAmounts::BarOf(disk, pending, rect.width());
            if (!bar.empty) {
                // Each part begins on the last pixel column of the one before it.
                int x = left;
                // Each fill is one pixel wider than its part so that it reaches the column where
                // the next part begins. For example, unavailable 40 fills columns 0 to 40, and the
                // allocated part starts at 40. The red fill is drawn even when its width is 0.
                painter->fillRect(QRect(x, top, bar.unavailable + 1, height), VyPalette::kDiskRed);
                x += bar.unavailable;
                // The blue and green fills are skipped when the disk has nothing allocated or
                // nothing pending, so a zero part leaves no stray one-pixel column; x still
                // advances by the part's width.
                if (disk.m_nAllocated != 0) {
                    painter->fillRect(QRect(x, top, bar.allocated + 1, height), VyPalette::kDiskBlue);
                }
                x += bar.allocated;
                if (pending != 0) {
                    painter->fillRect(QRect(x, top, bar.pending + 1, height), VyPalette::kDiskGreen);
                }
                x += bar.pending;
                // The arrow image is loaded and scaled anew on every paint of a bar cell.
                const QPixmap arrow =
                    QPixmap::fromImage(QImage(QStringLiteral(":/png/arrow.png")))
                        .scaled(kArrowSize, kArrowSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                // The arrow is centred on x, the end of the pending part. Its top sits on the
                // bar's last row, so it hangs into the lower inset.
                QApplication::style()->drawItemPixmap(
                    painter, QRect(x - kArrowSize / 2, rect.bottom() - kBarInset, kArrowSize, kArrowSize),
                    Qt::AlignCenter, arrow);
            }
            painter->setPen(VyPalette::kDiskPen);
            // The total goes right-aligned into the top inset strip above the bar. setPen leaves
            // kDiskPen on the painter for the rest of this call.
            painter->drawText(QRect(left, rect.top(), rect.width(), kBarInset),
                              Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                              QString::number(static_cast<unsigned int>(disk.m_nTotal)));
            break;
        }
        case kAmountColumn:
            painter->drawText(rect.adjusted(kAmountIndent, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QString::number(static_cast<unsigned int>(disk.m_nAllocated + pending)));
            break;
        default:
            break;
    }
}
