#pragma once

#include "gui/app/home_btn.h"

#include <memory>

namespace Ui {
class HomeBtnMisc;
}

// A small home tile (208 x 136): the picture and the module name, no description.
// With hot false it builds its own hot copy (hot true) as a sibling.
class HomeBtnMisc : public HomeBtn
{
    Q_OBJECT

public:
    HomeBtnMisc(const QString& normalPic, const QString& disabledPic, const QString& caption, QWidget* parent,
                bool hot);
    ~HomeBtnMisc() override;

private:
    std::unique_ptr<Ui::HomeBtnMisc> m_ui;
};
