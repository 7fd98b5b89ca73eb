#pragma once

#include "gui/common/table_view_ex.h"

class QItemSelection;
class QMouseEvent;

// The snapshot table of the playback timeline: one row per snapshot found, in the order the picture
// viewer holds them. It reports the row that became current after each change of selection.
class TimelineViewPic : public TableViewEx
{
    Q_OBJECT

public:
    explicit TimelineViewPic(QWidget* parent = nullptr);
    ~TimelineViewPic() override;

Q_SIGNALS:
    void row_sel_changed(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};
