#pragma once

#include "records/api_data_device.h"

#include <QList>
#include <QStyledItemDelegate>

// Paints every cell of the disk table from the page's lists: the disk name, the capacity bar
// (unavailable, allocated, pre-allocated on the available background) with the total above it and
// the drag arrow under the end of the pre-allocated part, and allocated + pre-allocated.
class DiskDistributeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kBarInset = 18;  // the bar lies this far inside the row's top and bottom
    static constexpr int kArrowSize = 14;

    DiskDistributeDelegate();
    ~DiskDistributeDelegate() override;

    void SetData(const QList<CDiskBean>* disks, const QList<int>* pending);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QList<CDiskBean>* m_pDisks = nullptr;
    const QList<int>* m_pPending = nullptr;
};
