#pragma once

#include "gui/common/page_form.h"

#include <array>
#include <memory>

class HomeBtn;
class QButtonGroup;

namespace Ui {
class HomeForm;
}

// Page 0 of the main window: one picture tile per module in a 4 by 4 mosaic. Only the tiles' hot
// copies are in the button group, so a page opens through the copy shown over an enabled tile.
class HomeForm : public PageForm
{
    Q_OBJECT

public:
    explicit HomeForm(QWidget* parent = nullptr);
    ~HomeForm() override;

    // Enables every tile, then greys System Configuration without right 1100 and Device Management
    // for an operator.
    void ResetForUser() override;

    // The session user's rights both home pages apply: right 1100 for System Configuration, and any
    // level but operator for Device Management.
    static int QueryModuleRights(bool& sysConfigAllowed, bool& deviceAllowed);
    static constexpr int kSysConfigPage = 9;
    static constexpr int kDevicePage = 4;

    // The tile of a page id (the tiles are made now if they were not yet); null for an id without one.
    HomeBtn* GetTile(int pageId);

    // buttonClicked(int) carries the page id of the clicked copy; the main frame connects it.
    QButtonGroup* m_pBtnGroup = nullptr;

public Q_SLOTS:
    // Hides the copies of all tiles but this one, so that at most one copy shows.
    void OnHotBtnShow(HomeBtn* btn);

protected:
    void BuildOnFirstShow() override;

private:
    void ApplyRights();

    std::unique_ptr<Ui::HomeForm> m_ui;
    bool m_bRightsSet = false;
    std::array<HomeBtn*, kMaxPageId + 1> m_pTiles{};
};
