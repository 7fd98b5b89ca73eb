/*
 * Task body of the alarm view replay, run through TaskThread's DoTask hook.
 */
#include "gui/pane/alarm_view_play_thread.h"

#include "api/api_service.h"

AlarmViewPlayThread::AlarmViewPlayThread(int screen, const std::list<unsigned long long>& cameras, int layout)
    : m_nScreen(screen), m_oCameras(cameras), m_nLayout(layout)
{}

AlarmViewPlayThread::~AlarmViewPlayThread() = default;

int AlarmViewPlayThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // The stop comes before the group play, so the screen is cleared before the new cameras start.
    // The service results of both calls are ignored.
    service->AvStopPlay(m_nScreen);
    service->AlarmViewGroupPlay(m_nScreen, m_oCameras, m_nLayout);
    return 0;
}
