/*
 * Runs one recording search through the service. The plain constructor takes a source; the smart
 * one fixes the source at 1 and adds a motion area and sensitivity. DoTask picks the matching
 * service overload and fills m_oResult for the owner to read afterwards.
 */
#include "gui/pane/recorder_search_thread.h"

#include "api/api_service.h"

#include <memory>

RecorderSearchThread::RecorderSearchThread(int mode, std::list<unsigned long long> cameras, int source, int begin,
                                           int end)
    : m_nMode(mode),
      m_oCameras(std::move(cameras)),
      m_nSource(source),
      m_nBegin(begin),
      m_nEnd(end),
      m_bSmart(false),
      m_nSensitivity(0)
{}

RecorderSearchThread::RecorderSearchThread(int mode, std::list<unsigned long long> cameras, int begin, int end,
                                           std::vector<bool> area, int sensitivity)
    : m_nMode(mode),
      m_oCameras(std::move(cameras)),
      m_nSource(1),
      m_nBegin(begin),
      m_nEnd(end),
      m_bSmart(true),
      m_oArea(std::move(area)),
      m_nSensitivity(sensitivity)
{}

RecorderSearchThread::~RecorderSearchThread() = default;

// Looks the camera up in the result map. A camera with no entry returns absent as given.
int RecorderSearchThread::CodeOf(unsigned long long camera, int absent) const
{
    const auto code = m_oResult.m_oResultMap.find(camera);
    return code != m_oResult.m_oResultMap.end() ? code->second : absent;
}

int RecorderSearchThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    if (!m_bSmart) {
        return service->AvSearchRecord(m_nMode, m_oCameras, m_nSource, m_nBegin, m_nEnd, m_oResult);
    }
    // The service reads the area as an array of flags.
    const auto cells = std::make_unique<bool[]>(m_oArea.size());
    for (size_t i = 0; i < m_oArea.size(); ++i) {
        cells[i] = m_oArea[i];
    }
    return service->AvSearchRecord(m_nMode, m_oCameras, m_nSource, m_nBegin, m_nEnd, cells.get(), m_nSensitivity,
                                   m_oResult);
}
