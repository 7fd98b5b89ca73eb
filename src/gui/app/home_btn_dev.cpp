/*
 * Sets up a wide tile's form, caption and description and, for a tile that is not a copy itself,
 * builds its hot copy.
 */
#include "gui/app/home_btn_dev.h"

#include "ui_home_btn_dev.h"

HomeBtnDev::HomeBtnDev(const QString& normalPic, const QString& disabledPic, const QString& caption,
                       const QString& desc, QWidget* parent, bool hot)
    : HomeBtn(normalPic, disabledPic, parent), m_ui(std::make_unique<Ui::HomeBtnDev>())
{
    m_ui->setupUi(this);
    m_ui->label->setText(caption);
    m_ui->desc->setText(desc);
    if (!hot) {
        // The copy gets the same parent, so it is a sibling, and hot true keeps it from building a
        // copy of its own.
        SetHotBtn(new HomeBtnDev(normalPic, disabledPic, caption, desc, parent, true));
    }
}

HomeBtnDev::~HomeBtnDev() = default;
