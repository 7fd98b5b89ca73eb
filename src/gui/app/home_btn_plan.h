#pragma once

#include "gui/app/home_btn.h"

#include <memory>

namespace Ui {
class HomeBtnPlan;
}

// A tall home tile (208 x 280): the picture with the module name and description under it.
// With hot false it builds its own hot copy (hot true) as a sibling.
class HomeBtnPlan : public HomeBtn
{
    Q_OBJECT

public:
    HomeBtnPlan(const QString& normalPic, const QString& disabledPic, const QString& caption, const QString& desc,
                QWidget* parent, bool hot);
    ~HomeBtnPlan() override;

private:
    std::unique_ptr<Ui::HomeBtnPlan> m_ui;
};
