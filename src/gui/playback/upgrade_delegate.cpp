/*
 * Paints the rows of a task tree whose node pointers sit in each index's internal pointer. Nodes
 * with children are drawn as job rows and nodes without as target rows. A job row's progress bar,
 * counts text and action icon all come from the static Summarize. TitleText, CountsText and
 * ActionIcon derive their text from the node alone, so they work without a painter. Every row is a
 * fixed 30 pixels high, and a row's band reaches kIndent pixels left of the cell to cover the
 * tree's indentation.
 */
#include "gui/playback/upgrade_delegate.h"

#include "gui/common/vy_palette.h"
#include "gui/playback/task_tree_node.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

constexpr int kIconSize = 24;
constexpr int kBarHeight = 15;
constexpr int kTitleWidth = 350;
constexpr int kVersionWidth = 200;
// Half of kRowHeight: a target's current and new version lines share the row as two 15-pixel rows.
constexpr int kHalfRow = 15;
// Compared with the node's GetRowKind alongside the CTaskItemBean kinds; kind 1 is the only one
// that shows the open-folder icon.
constexpr int kRowKindPlain = 0;
constexpr int kRowKindFolder = 1;

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

}  // namespace

UpgradeDelegate::UpgradeDelegate(QWidget* view, QObject* parent) : QStyledItemDelegate(parent), m_pView(view) {}

UpgradeDelegate::~UpgradeDelegate() = default;

QSize UpgradeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    // Every row is the same height whatever it holds; only the width follows the view.
    return QSize(option.rect.width(), kRowHeight);
}

UpgradeDelegate::Summary UpgradeDelegate::Summarize(const TaskTreeNode& job)
{
    // A job without targets keeps the defaults: average 0, nothing succeeded, not running.
    Summary summary;
    const int count = job.ChildCount();
    if (count == 0) {
        return summary;
    }
    int total = 0;
    for (const TaskTreeNode* child : job.Children()) {
        total += child->record.m_nProgress;
    }
    // Integer division truncates: progress 100, 50 and 49 sum to 199, and 199 / 3 gives an average
    // of 66.
    summary.average = total / count;
    // The loop stops at the first waiting target. For statuses succeeded, waiting, succeeded, the
    // result is running with one success. When nothing is waiting, every succeeded target is
    // counted.
    for (const TaskTreeNode* child : job.Children()) {
        if (child->record.m_nStatus == CTaskItemBean::kWaiting) {
            summary.running = true;
            break;
        }
        if (child->record.m_nStatus == CTaskItemBean::kSucceeded) {
            ++summary.succeeded;
        }
    }
    return summary;
}

QString UpgradeDelegate::TitleText(const TaskTreeNode& job)
{
    QString prefix;
    switch (job.GetRowKind()) {
        case CTaskItemBean::kRecplanCopy:
            prefix = tr("Recording Schedule Configuration(");
            break;
        case CTaskItemBean::kAlarmCopy:
            prefix = tr("Alarm Configuration(");
            break;
        case kRowKindPlain:
        case kRowKindFolder:
            // Unlike the null QString of the default case, this is an empty but non-null prefix,
            // so PaintJob still draws the title.
            prefix = QLatin1String("");
            break;
        default:
            return QString();
    }
    return prefix + QString::number(job.ChildCount()) + tr(" Items)");
}

QString UpgradeDelegate::CountsText(const TaskTreeNode& job)
{
    const Summary summary = Summarize(job);
    // Every target that has not succeeded counts as failed: with 3 targets and 2 succeeded, failed
    // is 3 - 2 = 1.
    return tr("%1 succeeded, ").arg(summary.succeeded) + tr("%1 failed.").arg(job.ChildCount() - summary.succeeded);
}

QString UpgradeDelegate::ActionIcon(const TaskTreeNode& job, bool hovered)
{
    const Summary summary = Summarize(job);
    // Because the average is truncated, the finished icons appear only when every target reports
    // 100.
    if (summary.average >= 100) {
        if (job.GetRowKind() == kRowKindFolder) {
            return hovered ? QStringLiteral(":/images/task_openfolder_2.png")
                           : QStringLiteral(":/images/task_openfolder.png");
        }
        return QString();
    }
    return hovered ? QStringLiteral(":/images/task_stop_highlight.png") : QStringLiteral(":/images/task_stop.png");
}

void UpgradeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The node is read before the validity check; an invalid index is then rejected before the
    // node is used.
    const auto* node = static_cast<const TaskTreeNode*>(index.internalPointer());
    if (!index.isValid() || node == nullptr) {
        return;
    }
    // The paint helpers change the pen freely; save and restore keep those changes from reaching
    // the view's next cell.
    painter->save();
    if (node->HasChildren()) {
        PaintJob(painter, option, *node);
    } else {
        PaintTarget(painter, option, *node);
    }
    painter->restore();
}

void UpgradeDelegate::PaintJob(QPainter* painter, const QStyleOptionViewItem& option, const TaskTreeNode& job) const
{
    const QRect cell = option.rect;
    // The band also covers the tree's indentation.
    const QRect band = cell.adjusted(-kIndent, 0, 0, 0);
    painter->fillRect(band, VyPalette::kTaskListLine);
    painter->setPen(VyPalette::kProgressText);
    painter->drawLine(band.bottomLeft(), band.bottomRight());

    const QString fold =
        job.IsExpanded() ? QStringLiteral(":/png/tree_fold.png") : QStringLiteral(":/png/tree_unfold.png");
    // The fold icon sits 20 pixels left of the cell, inside the indentation the band covers. In a
    // 30-pixel row it is centred at (30 - 24) / 2 = 3 pixels down.
    painter->drawPixmap(QPoint(cell.left() - 20, cell.top() + (cell.height() - kIconSize) / 2), QPixmap(fold));

    const QString title = TitleText(job);
    if (title.isNull()) {
        // A node of an unknown kind gets only its band and fold icon: no title, summary or action
        // icon.
        return;
    }
    painter->setPen(VyPalette::kProgressText);
    painter->drawText(cell, kTextFlags, title);

    const Summary summary = Summarize(job);
    // The summary spans from 232 to 32 pixels left of the right edge, 200 pixels wide. In a
    // 30-pixel row its top lies (30 - 15) / 2 = 7 pixels down, and it ends clear of the action
    // icon's square.
    const QRect area(QPoint(cell.right() - kSummaryLeft, cell.top() + (cell.height() - kBarHeight) / 2),
                     QPoint(cell.right() - kActionSize, cell.bottom()));
    if (summary.running) {
        QStyleOptionProgressBar bar;
        bar.rect = area;
        // The bar keeps the area's top and width but is cut to 15 pixels, whatever the row's
        // height.
        bar.rect.setHeight(kBarHeight);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = summary.average;
        bar.text = QString::number(summary.average) + QLatin1Char('%');
        bar.textVisible = true;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    } else {
        painter->drawText(area, kTextFlags, CountsText(job));
    }

    const QString icon = ActionIcon(job, option.state.testFlag(QStyle::State_MouseOver));
    if (!icon.isEmpty()) {
        // The 32-pixel square in a 30-pixel row starts (30 - 32) / 2 = -1 pixel, one pixel above
        // the cell.
        const QRect square(cell.right() - kActionSize, cell.top() + (cell.height() - kActionSize) / 2, kActionSize,
                           kActionSize);
        painter->drawPixmap(square, QPixmap(icon));
    }
}

void UpgradeDelegate::PaintTarget(QPainter* painter, const QStyleOptionViewItem& option,
                                  const TaskTreeNode& target) const
{
    const QRect cell = option.rect;
    const QRect band = cell.adjusted(-kIndent, 0, 0, 0);
    QColor fill = VyPalette::kUpgradeRow;
    // Selection wins over hover; with neither, the row keeps its plain fill.
    if (option.state.testFlag(QStyle::State_Selected)) {
        fill = VyPalette::kUpgradeSelected;
    } else if (option.state.testFlag(QStyle::State_MouseOver)) {
        fill = VyPalette::kUpgradeHover;
    }
    painter->fillRect(band, fill);
    painter->setPen(VyPalette::kProgressBorder);
    painter->drawLine(band.bottomLeft(), band.bottomRight());

    painter->setPen(VyPalette::kProgressText);
    const CTaskItemBean& record = target.record;
    // Names from the service are drawn as plain text.
    painter->drawText(QRect(cell.left(), cell.top(), kTitleWidth, kRowHeight), kTextFlags, record.m_strTitle);
    if (record.m_nKind == CTaskItemBean::kUpgrade) {
        painter->drawText(QRect(cell.left() + kTitleWidth, cell.top(), kVersionWidth, kHalfRow), kTextFlags,
                          tr("Current Version") + record.m_strCurrentVersion);
        painter->drawText(QRect(cell.left() + kTitleWidth, cell.top() + kHalfRow, kVersionWidth, kHalfRow), kTextFlags,
                          tr("New Version") + record.m_strNewVersion);
    }
    // The same horizontal span as a job row's summary area, so the status lines up under the job's
    // bar or counts.
    const QRect status(QPoint(cell.right() - kSummaryLeft, cell.top()),
                       QPoint(cell.right() - kActionSize, cell.bottom()));
    painter->drawText(status, kTextFlags, record.m_strStatusText);
}
