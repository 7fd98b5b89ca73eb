/*
 * Table model over a disk list read through a stored pointer: one row per disk, three fixed
 * columns and header texts set at construction. data and flags pass valid indexes to ModelEx, and
 * setData accepts any valid index without storing anything.
 */
#include "gui/storage/disk_model.h"

namespace {
constexpr int kColumns = 3;
}  // namespace

DiskModel::DiskModel(TableViewEx* /*view*/, const QList<CDiskBean>* disks, QObject* parent)
    // The base gets no view: the disk table tracks no hovered row.
    : ModelEx(nullptr, parent), m_pDisks(disks)
{
    SetHeaderTexts(QStringList{tr("Disk"), tr("Total Space(GB)"), tr("Allocated(GB)")});
}

DiskModel::~DiskModel() = default;

int DiskModel::rowCount(const QModelIndex& parent) const
{
    // A null list or a child index gives no rows, which keeps the table flat.
    return parent.isValid() || m_pDisks == nullptr ? 0 : m_pDisks->size();
}

int DiskModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant DiskModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    return ModelEx::data(index, role);
}

bool DiskModel::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    // Reports success for any valid index while keeping no value.
    return index.isValid();
}

Qt::ItemFlags DiskModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return ModelEx::flags(index);
}
