#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"
#include "gui/devices/group_camera_item.h"

#include <QList>

class TableViewEx;

// The group member table: check, name, shown address and state of the page's rows (read in place;
// the page owns them). Checks are kept by device id, so they follow a camera through sorting and
// reloads; the text colour tells on-line from off-line rows.
class GroupDevModelEx : public IdCheckModelEx<GroupCameraItem>
{
    Q_OBJECT

public:
    enum Column { kCheckColumn = 0, kNameColumn, kAddressColumn, kStateColumn, kColumnCount };

    GroupDevModelEx(TableViewEx* view, QList<GroupCameraItem>* rows, QObject* parent = nullptr);
    ~GroupDevModelEx() override;

    static bool IsOnline(int state);
    // "Online", or "Offline(<the code's inline text>)".
    static QString StateText(int state);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The header of the check column (ToggleCheckAll under the name the page calls).
    void ToggleAllChecked() { ToggleCheckAll(); }
};
