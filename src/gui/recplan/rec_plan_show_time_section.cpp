/*
 * Builds the generated form, then replaces the window flags so the viewer is frameless and stays
 * on top; the destructor frees the form.
 */
#include "gui/recplan/rec_plan_show_time_section.h"

#include "ui_rec_plan_show_time_section.h"

RecPlanShowTimeSection::RecPlanShowTimeSection(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), m_ui(new Ui::RecPlanShowTimeSection)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

RecPlanShowTimeSection::~RecPlanShowTimeSection()
{
    delete m_ui;
}
