/*
 * Builds the pane status bar's widgets, all hidden, and owns the alarm animation shown in its
 * alarm label. SetAlarming and IsAnimating only drive and report that animation, not which widgets
 * show.
 */
#include "gui/tvwall/wall_pane_status.h"

#include "ui_wall_pane_status.h"

#include <QMovie>

WallPaneStatus::WallPaneStatus(QWidget* parent) : QWidget(parent), m_ui(new Ui::WallPaneStatus)
{
    m_ui->setupUi(this);
    // The style sheet draws these two by name.
    m_ui->btnAlarm->setObjectName(QStringLiteral("AlarmChannel"));
    m_ui->btnClose->setObjectName(QStringLiteral("CloseBtn2"));
    // An empty format lets QMovie pick the format from the file. The movie has no parent, so the
    // destructor deletes it.
    m_pAlarmMovie = new QMovie(QStringLiteral(":/gif/alarm.gif"), QByteArray());
    m_ui->labelAlarming->setMovie(m_pAlarmMovie);
    m_ui->btnClose->hide();
    m_ui->btnStatus->hide();
    m_ui->btnAlarm->hide();
    m_ui->labelAlarming->hide();
}

WallPaneStatus::~WallPaneStatus()
{
    delete m_pAlarmMovie;
    delete m_ui;
}

void WallPaneStatus::SetAlarming(bool on)
{
    if (on) {
        m_pAlarmMovie->start();
    } else {
        m_pAlarmMovie->stop();
    }
}

bool WallPaneStatus::IsAnimating() const
{
    return m_pAlarmMovie->state() == QMovie::Running;
}
