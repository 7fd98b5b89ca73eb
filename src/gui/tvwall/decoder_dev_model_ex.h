#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "records/api_data_device.h"

#include <QList>

class TableViewEx;

// The decoder table: name, shown address, an empty serial number and the state of the page's
// decoder records (read in place; the page owns them). Checks are kept by device id, so they follow
// a decoder through sorting and reloads; the text colour tells online from offline.
class DecoderDevModelEx : public IdCheckModelEx<CDeviceBean>
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNameColumn, kAddressColumn, kSerialColumn, kStateColumn, kColumnCount };

    DecoderDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent = nullptr);
    ~DecoderDevModelEx() override;

    // "Online" for states 0 and 2014, else "Offline(<the code's inline text>)".
    static QString StateText(int state);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
