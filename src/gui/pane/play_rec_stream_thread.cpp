/*
 * Task body that asks the service to play a camera's recordings in a window from a given time. The
 * service's code becomes the task result.
 */
#include "gui/pane/play_rec_stream_thread.h"

#include "api/api_service.h"
#include "records/api_data_record.h"

PlayRecStreamThread::PlayRecStreamThread(unsigned long long camera, void* handle, int time,
                                         const std::list<CRecordBean>& records)
    : m_ullCamera(camera), m_pHandle(handle), m_nTime(time), m_oRecords(records)
{}

PlayRecStreamThread::~PlayRecStreamThread() = default;

int PlayRecStreamThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    const int result = service->AvRecordPlay(m_ullCamera, m_pHandle, m_nTime, m_oRecords);
    // On code 8 the window is stopped as well, and the code is still returned.
    if (result == kErrNothingThere) {
        service->AvStopPlay(m_pHandle);
    }
    return result;
}
