#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "records/api_data_device.h"

#include <QList>

class TableViewEx;

// The encoding-device table: name, shown address, state, model, configuration and version of the
// page's device records (read in place; the page owns them). Checks are kept by device id, so they
// follow a device through sorting and reloads; the rows' text colour tells on-line from off-line.
class EncodeDevModelEx : public IdCheckModelEx<CDeviceBean>
{
    Q_OBJECT

public:
    enum Column {
        kCheckColumn = 0,
        kNameColumn,
        kAddressColumn,
        kStateColumn,
        kModelColumn,
        kConfigColumn,
        kVersionColumn,
        kColumnCount
    };

    EncodeDevModelEx(TableViewEx* view, QList<CDeviceBean>* devices, QObject* parent = nullptr);
    ~EncodeDevModelEx() override;

    // On line: state 0, or 2014 (on line in server mode); any other state is the failed login's code.
    static bool IsOnline(int state);
    // "Online", "Online(server mode)" or "Offline(<the code's inline text>)".
    static QString StateText(int state);
    // The address the service resolved at login when there is one, else the configured one.
    static QString ShownAddress(const CDeviceBean& device);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The header of the check column (ToggleCheckAll under the name the page calls).
    void ToggleAllChecked() { ToggleCheckAll(); }
};
