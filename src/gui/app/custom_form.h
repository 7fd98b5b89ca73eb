#pragma once

#include "gui/common/page_form.h"

#include <array>
#include <memory>

class ModuleBtn;
class QButtonGroup;

namespace Ui {
class CustomForm;
}

// The module home page, page 0 when the product customisation asks for it: the nine modules as wide
// tiles in two blocks, each column under a "BlueBar" strip. The tiles themselves open the pages.
class CustomForm : public PageForm
{
    Q_OBJECT

public:
    explicit CustomForm(QWidget* parent = nullptr);
    ~CustomForm() override;

    // The same rights as the tile home page: System Configuration on right 1100, Device Management
    // for every level but operator.
    void ResetForUser() override;

    // The tile of a page id; null for an id without one.
    ModuleBtn* GetTile(int pageId) const;

    // buttonClicked(int) carries the page id of the clicked tile; the main frame connects it.
    QButtonGroup* m_pBtnGroup = nullptr;

private:
    std::unique_ptr<Ui::CustomForm> m_ui;
    std::unique_ptr<QButtonGroup> m_pOwnedGroup;
    std::array<ModuleBtn*, kMaxPageId + 1> m_pTiles{};
};
