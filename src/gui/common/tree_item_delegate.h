#pragma once

#include <QStyledItemDelegate>

// Paints every row of a TreeModel's view: background, fold image, check box, icon with its overlay
// marks, text, and the row buttons while the row is selected or under the mouse. Stores each row's
// cell in its node, which the view hit-tests the buttons with. Editing and check toggling stay with
// the base.
class TreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TreeItemDelegate(bool checkable, QObject* parent = nullptr);
    ~TreeItemDelegate() override;

    void SetCheckable(bool checkable) { m_bCheckable = checkable; }
    bool IsCheckable() const { return m_bCheckable; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Every row is 30 px high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_bCheckable;
};
