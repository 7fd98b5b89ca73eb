#pragma once

#include <QModelIndex>
#include <QVariant>

class QAbstractItemModel;

// What the device tables (group members, encoding devices) answer alike, before their own texts: the
// check state of column 0, the text colour (on-line; off-line; off-line and checked) and, outside the
// check column, a cell's whole text as its tool tip. An invalid QVariant for anything else.
QVariant DeviceTableRole(const QAbstractItemModel& model, const QModelIndex& index, int role, bool online,
                         bool checked);
