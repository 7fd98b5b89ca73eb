#pragma once

#include <QStyledItemDelegate>

class TaskTreeNode;

// Paints the batch task tree, 30 pixels a row: a job row as a band with its fold icon, its title with
// the item count, a progress bar while a target is pending or the counts once none is, and its action
// icon; a target row with its title and status text.
class UpgradeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 30;
    static constexpr int kIndent = 40;
    static constexpr int kSummaryLeft = 232;  // from the right edge
    static constexpr int kActionSize = 32;

    // What a job row sums up from its targets.
    struct Summary {
        int average = 0;    // mean progress, integer division
        int succeeded = 0;  // succeeded targets before the first pending one
        bool running = false;
    };

    UpgradeDelegate(QWidget* view, QObject* parent = nullptr);
    ~UpgradeDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static Summary Summarize(const TaskTreeNode& job);
    // "Alarm Configuration(3 Items)"; empty prefix for kinds 0 and 1; a null text for other kinds.
    static QString TitleText(const TaskTreeNode& job);
    // "2 succeeded, 1 failed."
    static QString CountsText(const TaskTreeNode& job);
    // The job row's action icon, empty for none.
    static QString ActionIcon(const TaskTreeNode& job, bool hovered);

private:
    void PaintJob(QPainter* painter, const QStyleOptionViewItem& option, const TaskTreeNode& job) const;
    void PaintTarget(QPainter* painter, const QStyleOptionViewItem& option, const TaskTreeNode& target) const;

    QWidget* m_pView;
};
