/*
 * Stops one screen's playback through the service as a task; a failure is logged and the task
 * still reports 0.
 */
#include "gui/live/close_all_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"

CloseAllThread::CloseAllThread(int screen) : m_nScreenId(screen) {}

CloseAllThread::~CloseAllThread() = default;

int CloseAllThread::DoTask()
{
    const int result = CServiceManager::GetInstance()->AvStopPlay(m_nScreenId);
    if (result != 0) {
        VYM_WARN("stop screen(%d) failed(retcode:%d)", m_nScreenId, result);
    }
    return 0;
}
