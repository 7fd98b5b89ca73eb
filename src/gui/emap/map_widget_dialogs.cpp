// The map view's two dialogs: the hot spot's alarm dialog and the map information dialog.
#include "gui/emap/map_alarm_dlg.h"
#include "gui/emap/map_chosen.h"
#include "gui/emap/map_widget.h"

#include <QEvent>

namespace {

// The view's dialogs are windows of their own, so a lock of the frame's windows does not reach them:
// while hidden they take no input at all, shown they do.
class InputWhileShown : public QObject
{
public:
    explicit InputWhileShown(QWidget* dialog) : QObject(dialog)
    {
        dialog->setEnabled(false);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            static_cast<QWidget*>(watched)->setEnabled(event->type() == QEvent::Show);
        }
        return false;
    }
};

}  // namespace

void MapWidget::createDialogs()
{
    m_pAlarmDlg = new MapAlarmDlg(this);
    m_pAlarmDlg->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_pAlarmDlg->hide();
    new InputWhileShown(m_pAlarmDlg);
    m_isAlarmDlgPending = false;
    m_isAlarmDlgShown = false;

    m_pMapChosen = new MapChosen(this);
    m_pMapChosen->hide();
    new InputWhileShown(m_pMapChosen);
    connect(m_pMapChosen, &MapChosen::selectedMap, this, &MapWidget::getMapInfoSlot);
}

void MapWidget::pressAlarmDlg()
{
    m_pAlarmDlg->close();
    if (m_isAlarmDlgPending) {
        // Opened from an item's menu just now: it survives this one press.
        m_pAlarmDlg->restartTimer();
        m_pAlarmDlg->show();
        m_isAlarmDlgShown = true;
    } else {
        m_isAlarmDlgShown = false;
    }
    m_isAlarmDlgPending = false;
}

void MapWidget::showAlarmDlgAgain()
{
    if (m_isAlarmDlgShown) {
        m_pAlarmDlg->restartTimer();
        m_pAlarmDlg->show();
    }
}

void MapWidget::hideAlarmDlg()
{
    m_pAlarmDlg->hide();
}

void MapWidget::closeAlarmDlg()
{
    m_pAlarmDlg->close();
    m_isAlarmDlgPending = false;
    m_isAlarmDlgShown = false;
}
