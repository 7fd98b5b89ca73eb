#pragma once

#include "gui/common/id_check_rows.h"
#include "records/api_data_device.h"

#include <QList>

class TableViewEx;

// The media server table: name, shown address and port of the page's device records (read in place;
// the page owns them and the sort reorders them). Checks are kept by device id; the rows' text colour
// tells on-line from off-line. The port sorts as text, like every column but the address.
class MediaDevModelEx : public IdCheckModelEx<CDeviceBean>
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNameColumn, kAddressColumn, kPortColumn, kColumnCount };

    MediaDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent = nullptr);
    ~MediaDevModelEx() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
