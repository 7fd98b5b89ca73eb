/*
 * Runs a background task that stops a screen's playback and then starts a saved view on it in the
 * given play mode. A warning is logged if the start fails.
 */
#include "gui/live/play_view_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"

PlayViewThread::PlayViewThread(int screen, int viewId, int mode)
    : m_nViewId(viewId), m_nScreenId(screen), m_nPlayMode(mode)
{}

PlayViewThread::~PlayViewThread() = default;

int PlayViewThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    service->AvStopPlay(m_nScreenId);
    const int result = service->AvViewPlay(m_nScreenId, m_nViewId, m_nPlayMode);
    if (result != 0) {
        VYM_WARN("play view(%d, mode %d) on screen(%d) failed(retcode:%d)", m_nViewId, m_nPlayMode, m_nScreenId,
                 result);
    }
    return 0;
}
