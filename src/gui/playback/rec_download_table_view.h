#pragma once

#include "gui/common/table_view_ex.h"

// The download table: a TableViewEx whose last column is each row's action button (stop or open the
// folder). The whole cell is the button.
class RecDownloadTableView : public TableViewEx
{
    Q_OBJECT

public:
    static constexpr int kButtonColumn = 5;

    explicit RecDownloadTableView(QWidget* parent = nullptr);
    ~RecDownloadTableView() override;

Q_SIGNALS:
    void push_on_btn(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
