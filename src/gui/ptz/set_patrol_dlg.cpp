#include "gui/ptz/set_patrol_dlg.h"

#include "gui/ptz/live_patrol_route.h"
#include "ui_set_patrol_dlg.h"

SetPatrolDlg::SetPatrolDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::SetPatrolDlg)
{
    // The pop-up dialogs' style name; the form keeps a name that is already set.
    setObjectName(QStringLiteral("PopDialog"));
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

SetPatrolDlg::~SetPatrolDlg()
{
    delete m_ui;
}

QWidget* SetPatrolDlg::GetTabPage(int index) const
{
    return m_ui->tabWidget->widget(index);
}
