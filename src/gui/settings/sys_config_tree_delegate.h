#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class QTreeWidget;

// Paints the settings dialog's page tree: a full-width row colour (selected, hovered, plain), a fold
// mark before items with children and the text; no style background or focus frame.
class SysConfigTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SysConfigTreeDelegate(QTreeWidget* tree);

    static constexpr int kRowHeight = 24;
    static constexpr int kIndentFill = 72;  // the fill reaches this far left over the indentation
    static constexpr int kMarkOffset = 25;  // the fold mark's left edge before the row's

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTreeWidget* m_pTree;
    // Loaded once, when the delegate is made.
    QPixmap m_oFold;
    QPixmap m_oUnfold;
};
