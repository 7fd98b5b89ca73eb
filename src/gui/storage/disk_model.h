#pragma once

#include "gui/common/model_ex.h"
#include "records/api_data_device.h"

#include <QList>

// The disk table's model: one row per disk of the page's list (read in place), three header texts,
// no cell texts (the delegate paints every cell from the list).
class DiskModel : public ModelEx
{
    Q_OBJECT

public:
    DiskModel(TableViewEx* view, const QList<CDiskBean>* disks, QObject* parent = nullptr);
    ~DiskModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QList<CDiskBean>* m_pDisks;
};
