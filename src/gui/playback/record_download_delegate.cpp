/*
 * Paints the download table. The standard cell is drawn first, then each column's own content on
 * top, taken from the DownloadInfo at the same row in a list the delegate reads but does not own.
 * Names and times take two stacked lines. The progress column shows a bar or, once finished, the
 * outcome, and the last column shows an icon and tooltip that depend on state and hover.
 * TimesWidth gives a width that fits any time line in the given font.
 */
#include "gui/playback/record_download_delegate.h"

#include "gui/common/vy_palette.h"
#include "util/api_util.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QToolTip>

namespace {

// Column numbers match the view's; kButton equals RecDownloadTableView::kButtonColumn, 5.
enum Column { kCheck = 0, kNames = 1, kTimes = 2, kProgress = 3, kPercent = 4, kButton = 5 };

// Space kept free at the right of the text, used both when eliding and in TimesWidth.
constexpr int kElideMargin = 10;

// The top band of the cell, running kLineHeight down from the cell's top.
QRect FirstLine(const QRect& cell)
{
    return QRect(QPoint(cell.left(), cell.top()),
                 QPoint(cell.right(), cell.top() + RecordDownloadDelegate::kLineHeight));
}

// The second band starts on the first band's bottom row. With top 100 and a line height of 20, the
// first covers 100 to 120 and the second 120 to 140, ends included.
QRect SecondLine(const QRect& cell)
{
    const QRect first = FirstLine(cell);
    return QRect(QPoint(cell.left(), first.bottom()),
                 QPoint(cell.right(), first.bottom() + RecordDownloadDelegate::kLineHeight));
}

// Formatting is CCommonUtil's, from a count of seconds.
QString TimeText(int seconds)
{
    return QString::fromStdString(CCommonUtil::GetLocalTimeString(seconds));
}

}  // namespace

RecordDownloadDelegate::RecordDownloadDelegate(const QList<DownloadInfo>* rows, QObject* parent)
    : QStyledItemDelegate(parent), m_pRows(rows)
{}

RecordDownloadDelegate::~RecordDownloadDelegate() = default;

QString RecordDownloadDelegate::OutcomeText(const DownloadInfo& row)
{
    return row.IsFailed() ? tr("Download failed.") : tr("Download finished.");
}

int RecordDownloadDelegate::TimesWidth(const QFontMetrics& metrics)
{
    // Every time has the same form: its digits all set to the widest one make the longest.
    QChar widest = QLatin1Char('0');
    // Starts from 0 and takes a digit only if it is strictly wider, so ties keep the lower digit.
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
            widest = QLatin1Char(digit);
        }
    }
    // A sample time fixes the form; each of its digits then becomes the widest one, for example
    // all 8s if 8 is widest.
    QString stamp = TimeText(0);
    for (QChar& c : stamp) {
        if (c.isDigit()) {
            c = widest;
        }
    }
    // The wider of the two labels, since either may be drawn before the time.
    const int label = qMax(metrics.horizontalAdvance(tr("Start Time:")), metrics.horizontalAdvance(tr("End Time:")));
    return label + metrics.horizontalAdvance(stamp) + kElideMargin;
}

void RecordDownloadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // A copy lets the focus frame be dropped without touching the caller's option.
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    const QColor foreground = index.data(Qt::ForegroundRole).value<QColor>();
    // Selected rows keep their dark text.
    copy.palette.setColor(QPalette::All, QPalette::HighlightedText, foreground);
    QStyledItemDelegate::paint(painter, copy, index);

    // Without the list or a matching row, only the standard painting is done.
    if (m_pRows == nullptr || index.row() < 0 || index.row() >= m_pRows->size()) {
        return;
    }
    const DownloadInfo& row = m_pRows->at(index.row());
    const QRect cell = option.rect;
    // Hover chooses the icon variant and triggers the tooltip in the button column.
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);

    painter->save();
    painter->setPen(VyPalette::kProgressText);
    switch (index.column()) {
        case kNames: {
            // Elision measures with the application font.
            const QFontMetrics metrics(QApplication::font());
            const int width = cell.width() - kElideMargin;
            // Names from the service are plain text, never markup.
            const QString camera = QString::fromStdString(row.cameraName);
            // File names are decoded from the local 8-bit encoding; camera names go through
            // fromStdString's UTF-8 reading.
            const QString file = QString::fromLocal8Bit(row.request.m_strFileName.c_str());
            painter->drawText(FirstLine(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              metrics.elidedText(camera, Qt::ElideRight, width));
            painter->drawText(SecondLine(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              metrics.elidedText(file, Qt::ElideRight, width));
            break;
        }
        case kTimes:
            painter->drawText(FirstLine(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              tr("Start Time:") + TimeText(row.request.m_nBeginTime));
            painter->drawText(SecondLine(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              tr("End Time:") + TimeText(row.request.m_nEndTime));
            break;
        case kProgress:
            // A finished row shows OutcomeText instead of the bar.
            if (row.IsFinished()) {
                painter->drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, OutcomeText(row));
            } else {
                QStyleOptionProgressBar bar;
                // Centres the bar vertically: a 40-pixel cell with a bar 10 high starts 15 pixels
                // down.
                bar.rect = cell.adjusted(0, (cell.height() - kBarHeight) / 2, 0, 0);
                bar.rect.setHeight(kBarHeight);
                bar.minimum = 0;
                bar.maximum = 100;
                // Progress is read as 0 to 100 against the bar's range.
                bar.progress = static_cast<int>(row.task.m_oTaskInfo.m_uProgress);
                bar.textVisible = false;
                bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
                QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
            }
            break;
        case kPercent:
            // Finished rows leave the percent cell blank.
            if (!row.IsFinished()) {
                painter->drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                                  QString::number(row.task.m_oTaskInfo.m_uProgress) + QLatin1Char('%'));
            }
            break;
        case kButton: {
            // The icon sits at the cell's left, centred vertically by the same offset rule as the
            // bar.
            const QPoint corner(cell.left(), cell.top() + (cell.height() - kIconSize) / 2);
            QString icon;
            QString tip;
            if (row.IsFinished()) {
                icon = hovered ? QStringLiteral(":/png/openFolder-2.png") : QStringLiteral(":/png/openFolder.png");
                tip = tr("Open Folder");
            } else {
                icon = hovered ? QStringLiteral(":/png/stopDown-2.png") : QStringLiteral(":/png/stopDown.png");
                tip = tr("Stop Download");
            }
            painter->drawPixmap(corner, QPixmap(icon));
            if (hovered) {
                // The tooltip is shown from paint, at the cursor, whenever a hovered button cell
                // is repainted.
                QToolTip::showText(QCursor::pos(), tip);
            }
            break;
        }
        default:
            break;
    }
    // A separator under every cell.
    painter->setPen(VyPalette::kProgressBorder);
    // Drawn for every column, the default case included, after the content.
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}
