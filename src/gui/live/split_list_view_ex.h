#pragma once

#include "common/common_types.h"
#include "gui/common/table_view_ex.h"

// The custom layout dialog's list of stored layouts: one row of 50 px per layout, one selected.
// A left press on a row names its layout before the row becomes current, so the editor stores the
// open layout and loads the pressed one first.
class CSplitListViewEx : public TableViewEx
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 50;

    explicit CSplitListViewEx(QWidget* parent = nullptr);
    ~CSplitListViewEx() override;

Q_SIGNALS:
    void sendSplitId(VY_INT id);
    // After a press has been handled, selection included: the owner marks the open layout's row.
    void pressHandled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
