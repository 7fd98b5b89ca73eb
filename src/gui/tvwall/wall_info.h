#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_misc.h"

#include <QString>

#include <functional>

namespace Ui {
class WallInfo;
}

// Adds a TV wall, or edits the name and grid of one, and stores it through the service; it closes
// only when the service took the wall. The caller reads m_wall after exec() returned 1.
class WallInfo : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 10;
    static constexpr int kNameMax = 32;

    // Null: a new wall.
    WallInfo(CTvwallBean* wall, QWidget* parent = nullptr);
    ~WallInfo() override;

    WallInfo(const WallInfo&) = delete;
    WallInfo& operator=(const WallInfo&) = delete;

    // A row or column field's text as the count stored: base 10, clamped into 1 to 10.
    static int ClampCount(const QString& text);
    // Visits the screen id (row x columns + column) of every screen a wall window builds for the
    // stored wall, in row order, until visit returns false.
    static void ForEachScreen(const CTvwallBean& wall, const std::function<bool(int screenId)>& visit);

    CTvwallBean m_wall;

public Q_SLOTS:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();

private:
    Ui::WallInfo* m_ui;
    bool m_bAddMode;
};
