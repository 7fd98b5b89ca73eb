#pragma once

#include <QStyledItemDelegate>

// Item delegate of the grid-less tables: no focus frame, a one-pixel row separator along each cell's
// bottom, and a selected row keeps the text colour its model gives. It has no parent: the page that
// installs it with setItemDelegate keeps it alive as long as the view.
class QNoFocusDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    QNoFocusDelegate();
    ~QNoFocusDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
