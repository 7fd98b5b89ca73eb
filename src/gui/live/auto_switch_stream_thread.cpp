/*
 * Runs the service's stream re-selection for one screen's listed play windows as a task; a failure
 * is only logged.
 */
#include "gui/live/auto_switch_stream_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"

#include <list>

AutoSwitchStreamThread::AutoSwitchStreamThread(int screen, const QList<void*>& windows)
    : m_nScreenId(screen), m_oWnds(windows)
{}

AutoSwitchStreamThread::~AutoSwitchStreamThread() = default;

int AutoSwitchStreamThread::DoTask()
{
    // The QList is copied into the std::list that the service call takes.
    std::list<void*> windows(m_oWnds.cbegin(), m_oWnds.cend());
    const int result = CServiceManager::GetInstance()->AvLayoutChanged(m_nScreenId, windows);
    if (result != 0) {
        VYM_WARN("stream switch of screen(%d) failed(retcode:%d)", m_nScreenId, result);
    }
    return 0;
}
