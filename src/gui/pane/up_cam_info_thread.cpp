/*
 * Polling loop that reads a pane's stream information every 200 ms and emits it, queued, to the
 * pane. It runs until Stop sets the flag and wakes the wait.
 */
#include "gui/pane/up_cam_info_thread.h"

#include "gui/pane/video_play.h"

#include <QMutexLocker>

CUPCamInfoThread::CUPCamInfoThread(VideoPlay* pane)
    : m_pHandle(pane->GetPlayWnd()), m_pResolutionWanted(pane->ResolutionWantedFlag())
{
    connect(this, &CUPCamInfoThread::setUpCamInfo, pane, &VideoPlay::OnShowUpdateCamInfo, Qt::QueuedConnection);
}

CUPCamInfoThread::~CUPCamInfoThread() = default;

void CUPCamInfoThread::Stop()
{
    // Setting the flag under the mutex means a pass between its check and its wait cannot miss the
    // wake.
    QMutexLocker lock(&m_oMutex);
    m_bStop.store(true);
    m_oWake.wakeAll();
}

void CUPCamInfoThread::freeThread()
{
    DeleteWhenFinished();
}

int CUPCamInfoThread::DoTask()
{
    QString resolution;
    QString bitRate;
    while (!m_bStop.load()) {
        VideoPlay::UpdateStreamInfo(m_pHandle, *m_pResolutionWanted, resolution, bitRate);
        Q_EMIT setUpCamInfo(bitRate, resolution);
        QMutexLocker lock(&m_oMutex);
        // Checking the flag again under the lock skips the wait when Stop came during the pass.
        if (!m_bStop.load()) {
            m_oWake.wait(&m_oMutex, kIntervalMs);
        }
    }
    return 0;
}
