#pragma once

#include "gui/common/table_view_ex.h"

// The group list's table view: a double click on a row asks for that group's new name
// (editCurrentGroup); a double click on empty space only clears the current row.
class DevManageGroupViewEx : public TableViewEx
{
    Q_OBJECT

public:
    explicit DevManageGroupViewEx(QWidget* parent = nullptr);
    ~DevManageGroupViewEx() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
