#pragma once

#include "gui/common/table_view_ex.h"

// A table of alarm records that reports a left-button double click (hiddenAlarmList) and never shows
// a sort indicator.
class AlarmViewEx : public TableViewEx
{
    Q_OBJECT

public:
    explicit AlarmViewEx(QWidget* parent = nullptr);
    ~AlarmViewEx() override;

Q_SIGNALS:
    void hiddenAlarmList();

public Q_SLOTS:
    void onHeaderClicked(int section);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
