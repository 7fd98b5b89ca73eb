#pragma once

#include <QFileSystemModel>

// The file model of the file management page: the file system with the headers "Name" and "Size",
// centred.
class VySortFilter : public QFileSystemModel
{
public:
    explicit VySortFilter(QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
