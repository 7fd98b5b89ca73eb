#pragma once

#include "records/api_data_misc.h"

#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints the custom layout list: no focus frame, the hover text colour on the row under the mouse,
// a blue band on the selected row and the layout icon in column 0.
class CSplitListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 24;
    static constexpr int kIconLeft = 2;

    explicit CSplitListDelegate(const QList<CCustomSplitInfo>* layouts, QObject* parent = nullptr);
    ~CSplitListDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    const QPixmap& GetIcon() const { return m_oIcon; }

private:
    const QList<CCustomSplitInfo>* m_pLayouts;
    QPixmap m_oIcon;
};
