/*
 * Replaces the horizontal header texts of the first two sections with "Name" and "Size",
 * translated in QFileSystemModel's context, and centres the header text in every section. All
 * other header data comes from the file system model unchanged.
 */
#include "gui/settings/vy_sort_filter.h"

#include <QCoreApplication>

VySortFilter::VySortFilter(QObject* parent) : QFileSystemModel(parent) {}

QVariant VySortFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0) {
            return QCoreApplication::translate("QFileSystemModel", "Name");
        }
        if (section == 1) {
            return QCoreApplication::translate("QFileSystemModel", "Size");
        }
    }
    // Centring applies to both orientations and to every section.
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(Qt::AlignCenter);
    }
    return QFileSystemModel::headerData(section, orientation, role);
}
