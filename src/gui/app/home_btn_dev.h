#pragma once

#include "gui/app/home_btn.h"

#include <memory>

namespace Ui {
class HomeBtnDev;
}

// A wide home tile (424 x 136): the picture on the left, the module name and description from x = 140.
// With hot false it builds its own hot copy (hot true) as a sibling.
class HomeBtnDev : public HomeBtn
{
    Q_OBJECT

public:
    HomeBtnDev(const QString& normalPic, const QString& disabledPic, const QString& caption, const QString& desc,
               QWidget* parent, bool hot);
    ~HomeBtnDev() override;

private:
    std::unique_ptr<Ui::HomeBtnDev> m_ui;
};
