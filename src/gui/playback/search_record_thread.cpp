/*
 * Thread task that passes the stored cameras, time span, type and search id to the service's
 * record search in one call.
 */
#include "gui/playback/search_record_thread.h"

#include "api/api_service.h"

SearchRecordThread::SearchRecordThread(std::list<VY_ULONGLONG> cameras, int start, int end, unsigned type,
                                       unsigned searchId)
    : m_oCameras(std::move(cameras)), m_nStart(start), m_nEnd(end), m_uType(type), m_uSearchId(searchId)
{}

SearchRecordThread::~SearchRecordThread() = default;

int SearchRecordThread::DoTask()
{
    // The service takes a std::list of unsigned long long, so the ids are copied into one.
    const std::list<unsigned long long> cameras(m_oCameras.begin(), m_oCameras.end());
    return CServiceManager::GetInstance()->AvSearchRecord(cameras, m_nStart, m_nEnd, m_uType, m_uSearchId);
}
