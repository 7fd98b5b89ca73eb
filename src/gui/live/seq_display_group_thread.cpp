/*
 * Runs a background task that starts a camera group's sequence display in one window of a screen
 * and lets the service choose the stream. A warning is logged if the start fails.
 */
#include "gui/live/seq_display_group_thread.h"

#include "api/api_service.h"
#include "common/api_log.h"

namespace {
// The service picks the stream for the screen's layout.
constexpr int kAutoStream = 255;
}  // namespace

SeqDisplayGroupThread::SeqDisplayGroupThread(int groupId, int screen, void* window)
    : m_nGroupId(groupId), m_nScreenId(screen), m_pWnd(window)
{}

SeqDisplayGroupThread::~SeqDisplayGroupThread() = default;

int SeqDisplayGroupThread::DoTask()
{
    const int result = CServiceManager::GetInstance()->AvSeqDisplay(m_nGroupId, m_nScreenId, m_pWnd, kAutoStream);
    if (result != 0) {
        VYM_WARN("sequence of group(%d) on screen(%d) failed(retcode:%d)", m_nGroupId, m_nScreenId, result);
    }
    return 0;
}
