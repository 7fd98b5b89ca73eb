#pragma once

#include "gui/common/table_view_ex.h"

// The device status table: reports a press on the fold mark of a row, and a press below the last
// row takes the current row away.
class DevStatusTableView : public TableViewEx
{
    Q_OBJECT

public:
    // Presses left of this x in column 0 are on the fold mark.
    static constexpr int kFoldAreaWidth = 20;

    explicit DevStatusTableView(QWidget* parent = nullptr);
    ~DevStatusTableView() override;

Q_SIGNALS:
    void expand_row(int row);
    // Declared for the window; this view does not emit it.
    void row_sel_changed(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};
