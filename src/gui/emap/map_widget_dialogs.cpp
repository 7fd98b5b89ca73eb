// The map view's two dialogs: the hot spot's alarm dialog and the map information dialog.
#include "gui/emap/map_widget.h"

void MapWidget::createDialogs()
{
    m_isAlarmDlgPending = false;
    m_isAlarmDlgShown = false;
}

void MapWidget::pressAlarmDlg()
{
    m_isAlarmDlgShown = false;
    m_isAlarmDlgPending = false;
}

void MapWidget::showAlarmDlgAgain() {}

void MapWidget::hideAlarmDlg() {}

void MapWidget::closeAlarmDlg()
{
    m_isAlarmDlgPending = false;
    m_isAlarmDlgShown = false;
}
