/*
 * Runs a background task that stops whatever plays on a screen and then starts a camera group
 * there in a given split mode. Each service call is logged under the live page's source name. A
 * failed group start is only logged as a warning.
 */
#include "gui/live/play_group_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"

#include <QCoreApplication>

namespace {

// The records are the live page's: they carry its source name.
void LiveLog(unsigned int line, const char* text)
{
    CServiceManager::SysLog(static_cast<unsigned long>(QCoreApplication::applicationPid()), VymThreadId(),
                            LOG_LEVEL_INFO, "live_form.cpp", line, "%s", text);
}

}  // namespace

PlayGroupThread::PlayGroupThread(int screen, int groupId, int layout)
    : m_nScreenId(screen), m_nGroupId(groupId), m_nLayout(layout)
{}

PlayGroupThread::~PlayGroupThread() = default;

int PlayGroupThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    LiveLog(__LINE__, "Svc::AvStopPlay");
    // Stopping first leaves the screen clear for the group.
    service->AvStopPlay(m_nScreenId);
    LiveLog(__LINE__, "Svc::AvGroupPlay");
    const int result = service->AvGroupPlay(m_nScreenId, m_nGroupId, m_nLayout);
    if (result != 0) {
        VYM_WARN("play group(%d) on screen(%d) failed(retcode:%d)", m_nGroupId, m_nScreenId, result);
    }
    LiveLog(__LINE__, "Task Svc::AvGroupPlay finished");
    return 0;
}
