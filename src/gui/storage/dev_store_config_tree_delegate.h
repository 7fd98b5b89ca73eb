#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the storage device configuration's page tree: the whole row's background in
// the selection, hover or plain colour, a fold icon on group rows and the text; every row 24 high.
class DevStoreConfigTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 24;
    static constexpr int kBackgroundReach = 72;  // the fill reaches this far left of the text
    static constexpr int kIconLeft = 25;         // the fold icon starts this far left of the text

    explicit DevStoreConfigTreeDelegate(QObject* parent = nullptr);
    ~DevStoreConfigTreeDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
