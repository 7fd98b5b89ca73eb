/*
 * Task that starts live play of a camera stream in a window. The service code is the result, and
 * showError is only stored for the owner.
 */
#include "gui/pane/play_stream_thread.h"

#include "api/api_service.h"

PlayStreamThread::PlayStreamThread(unsigned long long camera, void* handle, int stream, bool showError)
    : m_ullCamera(camera), m_pHandle(handle), m_nStream(stream), m_bShowError(showError)
{}

PlayStreamThread::~PlayStreamThread() = default;

int PlayStreamThread::DoTask()
{
    return CServiceManager::GetInstance()->AvRealPlay(m_ullCamera, m_pHandle, m_nStream);
}
