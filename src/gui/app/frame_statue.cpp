/*
 * Builds the bottom status strip from its form, names its buttons for the style sheet and shows
 * the session user's name. It creates the task window hidden; the task button toggles it, and the
 * pop-up service's show_task selects that kind's tab and brings it forward.
 */
#include "gui/app/frame_statue.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/playback/task_window.h"
#include "ui_frame_statue.h"

#include <string>

FrameStatue::FrameStatue(QWidget* parent) : QWidget(parent), m_ui(new Ui::FrameStatue)
{
    m_ui->setupUi(this);
    // The buttons' pictures come from the style sheet by these names.
    m_ui->btnAlarm->setObjectName(QStringLiteral("FrameAlarm"));
    m_ui->btnInfo->setObjectName(QStringLiteral("FrameInfo"));
    m_ui->btnTask->setObjectName(QStringLiteral("FrameTask"));
    connect(m_ui->btnTask, &QPushButton::clicked, this, &FrameStatue::showDownLoadWin_slot);

    m_pTaskWindow = new TaskWindow(this);
    m_pTaskWindow->hide();
    ShowCurrentUser();
    connect(PopInfo::GetInstance(), &PopInfo::show_task, this, &FrameStatue::OnShowTask);
}

FrameStatue::~FrameStatue()
{
    // Deleting the task window before Qt deletes the children removes it from this strip's child
    // list, so it is deleted once.
    delete m_pTaskWindow;
    delete m_ui;
}

QPushButton* FrameStatue::GetAlarmButton() const
{
    return m_ui->btnAlarm;
}

QPushButton* FrameStatue::GetInfoButton() const
{
    return m_ui->btnInfo;
}

QPushButton* FrameStatue::GetTaskButton() const
{
    return m_ui->btnTask;
}

QLabel* FrameStatue::GetUserLabel() const
{
    return m_ui->user;
}

void FrameStatue::ShowCurrentUser()
{
    std::string name;
    CServiceManager::GetInstance()->SessionGetCurrentUsername(name);
    m_ui->user->setText(QString::fromStdString(name));
}

void FrameStatue::showDownLoadWin_slot()
{
    if (m_pTaskWindow->isHidden()) {
        m_pTaskWindow->show();
        m_pTaskWindow->setWindowState(Qt::WindowActive);
    } else {
        m_pTaskWindow->hide();
    }
}

void FrameStatue::OnShowTask(VY_INT kind)
{
    m_pTaskWindow->SelectTabByType(kind);
    m_pTaskWindow->show();
    m_pTaskWindow->setWindowState(Qt::WindowActive);
    // Also when it was open already, behind other windows.
    m_pTaskWindow->raise();
}
