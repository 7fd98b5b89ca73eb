#pragma once

#include "gui/common/table_view_ex.h"

// The message history's table: a header click shows no sort indicator.
class AlarmHistoryViewEx : public TableViewEx
{
    Q_OBJECT

public:
    explicit AlarmHistoryViewEx(QWidget* parent = nullptr);
    ~AlarmHistoryViewEx() override;

public Q_SLOTS:
    void onHeaderClicked(int column);
};
