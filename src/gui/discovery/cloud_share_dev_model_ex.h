#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "gui/discovery/cloud_share_dev_item.h"

#include <QList>

class TableViewEx;

// The table of devices other cloud accounts share with this one: name, model, configuration,
// address, status, owner and the share's end. Checks are kept by device id as in the own-devices
// table.
class CloudShareDevModelEx : public IdCheckModelEx<CloudShareDevItem>
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kNameColumn,
        kModelColumn,
        kConfigColumn,
        kAddressColumn,
        kStatusColumn,
        kOwnerColumn,
        kValidUntilColumn,
        kColumnCount
    };

    CloudShareDevModelEx(TableViewEx* view, QList<CloudShareDevItem>* rows, QObject* parent = nullptr);
    ~CloudShareDevModelEx() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
