#pragma once

#include "records/api_data_device.h"

#include <QList>
#include <QTableView>

class DiskDistributeDelegate;

// The disk table: its delegate paints from the page's lists, and a drag with a button held inside a
// disk's bar sets that disk's pre-allocated amount in proportion to the distance from the end of its
// allocated part.
class DevDiskTableView : public QTableView
{
    Q_OBJECT

public:
    explicit DevDiskTableView(QWidget* parent = nullptr);
    ~DevDiskTableView() override;

    // The page's lists, read in place; the view writes pending entries while the operator drags.
    void SetData(const QList<CDiskBean>* disks, QList<int>* pending);
    DiskDistributeDelegate* GetDelegate() const { return m_pDelegate; }

Q_SIGNALS:
    void data_changed(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DiskDistributeDelegate* m_pDelegate;
    const QList<CDiskBean>* m_pDisks = nullptr;
    QList<int>* m_pPending = nullptr;
};
