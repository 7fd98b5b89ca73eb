/*
 * Paints the device status table from the model's display, fold, background and foreground data,
 * using status pictures that are loaded once and kept in mutable slots. Every cell gets a bottom
 * grid line and a background that stops one pixel above it. Column 0 then adds the fold mark and
 * the indented name, the kind and address columns draw elided text, and the status columns draw a
 * word and an icon chosen by StatusCell. Any other column goes to the base delegate.
 */
#include "gui/devices/dev_status_view_delegate.h"

#include "gui/common/vy_palette.h"
#include "gui/devices/encode_dev_status_model_ex.h"

#include <QPainter>

namespace {
const QString kFoldPath = QStringLiteral(":/png/tree_fold.png");
const QString kUnfoldPath = QStringLiteral(":/png/tree_unfold.png");
const QString kOnlinePath = QStringLiteral(":/png/online.png");
const QString kOfflinePath = QStringLiteral(":/png/offline.png");
const QString kRecordingPath = QStringLiteral(":/png/recording.png");
const QString kNotRecordingPath = QStringLiteral(":/png/not_recording.png");

// The picture drawn in a square of this side, loaded once on first paint.
const QPixmap& Loaded(QPixmap& slot, const QString& path)
{
    // A null pixmap marks a slot not yet loaded, so each picture is read from its path only on
    // first use.
    if (slot.isNull()) {
        slot = QPixmap(path);
    }
    return slot;
}

// Kept free at a cell's right end, so that a text never runs into the next column's.
constexpr int kRightGap = 6;

// A text wider than its room ends in an ellipsis rather than being cut off at the cell's edge.
void DrawText(QPainter* painter, const QRect& cell, int indent, const QString& text)
{
    // Example: a 120 px cell with indent 20 gives a 100 px area, and the text is shortened to fit
    // in 94 px.
    const QRectF area(cell.left() + indent, cell.top(), cell.width() - indent, cell.height());
    const QString shown =
        painter->fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(area.width()) - kRightGap);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
}  // namespace

DevStatusViewDelegate::DevStatusViewDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

DevStatusViewDelegate::~DevStatusViewDelegate() = default;

const QPixmap& DevStatusViewDelegate::Picture(const QString& path) const
{
    // Each known path has its own cached slot; any other path is served the not-recording picture.
    if (path == kFoldPath) {
        return Loaded(m_oFold, path);
    }
    if (path == kUnfoldPath) {
        return Loaded(m_oUnfold, path);
    }
    if (path == kOnlinePath) {
        return Loaded(m_oOnline, path);
    }
    if (path == kOfflinePath) {
        return Loaded(m_oOffline, path);
    }
    if (path == kRecordingPath) {
        return Loaded(m_oRecording, path);
    }
    return Loaded(m_oNotRecording, kNotRecordingPath);
}

void DevStatusViewDelegate::StatusCell(int column, const QVariant& display, QString& text, QString& iconPath)
{
    text.clear();
    iconPath.clear();
    // The online column holds a bool, so it is read as one rather than as text.
    if (column == EncodeDevStatusModelEx::kOnlineColumn) {
        const bool online = display.toBool();
        text = online ? tr("Online") : tr("Offline");
        iconPath = online ? kOnlinePath : kOfflinePath;
        return;
    }
    // The remaining columns are matched against the strings RecordingText produces; anything else,
    // such as a disk text, is shown as it is, with no icon but still at the icon-text indent.
    const QString shown = display.toString();
    if (shown == QLatin1String("true")) {
        text = tr("Yes");
        iconPath = kRecordingPath;
    } else if (shown == QLatin1String("false")) {
        text = tr("No");
        iconPath = kNotRecordingPath;
    } else if (shown == QLatin1String("NA")) {
        text = QStringLiteral("--");
        iconPath = kNotRecordingPath;
    } else {
        text = shown;
    }
}

void DevStatusViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool deviceRow = index.data(EncodeDevStatusModelEx::kDeviceRowRole).toBool();
    const QRect& cell = option.rect;

    painter->save();
    painter->setPen(VyPalette::kGridLine);
    // The grid line gets its own save and restore so that its pen does not carry over into the
    // cell's text.
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();

    painter->save();
    painter->fillRect(QRect(cell.topLeft(), QSize(cell.width(), cell.height() - 1)),
                      index.data(Qt::BackgroundRole).value<QColor>());
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());

    const int column = index.column();
    if (column == EncodeDevStatusModelEx::kNameColumn) {
        const int fold = index.data(EncodeDevStatusModelEx::kFoldRole).toInt();
        // Fold value 1 draws the unfold picture and 2 the fold picture; any other value draws no
        // mark, yet the name keeps its indent.
        if (fold == 1 || fold == 2) {
            const QRect square(cell.left(), cell.top() + (cell.height() - kFoldSize) / 2, kFoldSize, kFoldSize);
            painter->drawPixmap(square, Picture(fold == 1 ? kUnfoldPath : kFoldPath));
        }
        DrawText(painter, cell, deviceRow ? kDeviceIndent : kChannelIndent, index.data(Qt::DisplayRole).toString());
    } else if (column == EncodeDevStatusModelEx::kKindColumn || column == EncodeDevStatusModelEx::kAddressColumn) {
        DrawText(painter, cell, 0, index.data(Qt::DisplayRole).toString());
    } else if (column >= EncodeDevStatusModelEx::kOnlineColumn && column <= EncodeDevStatusModelEx::kDiskColumn) {
        QString text;
        QString icon;
        StatusCell(column, index.data(Qt::DisplayRole), text, icon);
        if (!text.isEmpty()) {
            if (!icon.isEmpty()) {
                const QRect square(cell.left(), cell.top() + (cell.height() - kIconSize) / 2, kIconSize, kIconSize);
                painter->drawPixmap(square, Picture(icon));
            }
            DrawText(painter, cell, kIconTextIndent, text);
        }
    } else {
        // The painter is restored before the base paint so that it starts from the caller's state,
        // and the early return keeps it from being restored twice.
        painter->restore();
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->restore();
}

QSize DevStatusViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = option.rect.size();
    // Only the first row gets the fixed height of 24; every other row keeps the size the option
    // already has.
    if (index.row() == 0) {
        size.setHeight(kFirstRowHeight);
    }
    return size;
}
