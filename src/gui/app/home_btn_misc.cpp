/*
 * Sets up a small tile's form and name and, for a tile that is not a copy itself, builds its hot
 * copy.
 */
#include "gui/app/home_btn_misc.h"

#include "ui_home_btn_misc.h"

HomeBtnMisc::HomeBtnMisc(const QString& normalPic, const QString& disabledPic, const QString& caption, QWidget* parent,
                         bool hot)
    : HomeBtn(normalPic, disabledPic, parent), m_ui(std::make_unique<Ui::HomeBtnMisc>())
{
    m_ui->setupUi(this);
    m_ui->label->setText(caption);
    if (!hot) {
        // The same parent makes the copy a sibling; hot true stops it building another.
        SetHotBtn(new HomeBtnMisc(normalPic, disabledPic, caption, parent, true));
    }
}

HomeBtnMisc::~HomeBtnMisc() = default;
