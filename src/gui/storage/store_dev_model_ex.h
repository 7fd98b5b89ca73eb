#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/storage/store_dev_item.h"

#include <QList>

class TableViewEx;

// The storage device table: name, shown address, state, free space and storage service state of the
// page's rows (read in place; the page owns them and the sort reorders them). Checks are kept by
// device id; the rows' text colour tells on-line from off-line.
class StoreDevModelEx : public IdCheckModelEx<StoreDevItem>
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kNameColumn,
        kAddressColumn,
        kStateColumn,
        kFreeColumn,
        kServiceColumn,
        kColumnCount
    };

    StoreDevModelEx(TableViewEx* view, QList<StoreDevItem>* rows, QObject* parent = nullptr);
    ~StoreDevModelEx() override;

    // State 0 or 2014.
    static bool IsOnline(int state);
    // "Online" or "Offline(<the code's inline text>)".
    static QString StateText(int state);
    // "Started", "Stopped", "Unavailable"; empty for another value.
    static QString ServiceText(int status);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
