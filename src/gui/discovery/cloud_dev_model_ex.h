#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "records/api_data_device.h"

#include <QHash>
#include <QList>

class TableViewEx;

// The own-devices table of the cloud account: cloud name, local name, model, configuration, address
// and status of the tab's device records (read in place; the tab owns them and their local names).
// Checks are kept by device id: each id once, and a reload drops the ids it no longer lists.
class CloudDevModelEx : public IdCheckModelEx<CDeviceBean>
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kCloudNameColumn,
        kLocalNameColumn,
        kModelColumn,
        kConfigColumn,
        kAddressColumn,
        kStatusColumn,
        kColumnCount
    };

    // aliases: the local name of each listed device id, read by the tab once per reload.
    CloudDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, const QHash<int, QString>* aliases,
                    QObject* parent = nullptr);
    ~CloudDevModelEx() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QHash<int, QString>* m_pAliases;
};
