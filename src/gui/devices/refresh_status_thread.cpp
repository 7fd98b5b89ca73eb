#include "gui/devices/refresh_status_thread.h"

#include "api/api_service.h"

#include <QDateTime>

namespace {
constexpr int kNoDevice = 8;
}  // namespace

RefreshStatusThread::RefreshStatusThread()
{
    connect(this, &TaskThread::ended, this, &RefreshStatusThread::OnPassFinished);
}

RefreshStatusThread::~RefreshStatusThread()
{
    Stop();
}

void RefreshStatusThread::SetItems(const QList<CDevStatusBean>& items)
{
    if (m_bPassActive) {
        // The running pass keeps its list; these are the next pass's, replacing older waiting ones.
        m_oPending = items;
        m_bHasPending = true;
        return;
    }
    m_bStop.store(false);
    m_oItems = items;
}

void RefreshStatusThread::StartPass()
{
    if (m_bPassActive) {
        return;
    }
    m_bStop.store(false);
    m_bPassActive = Launch(InheritPriority);
}

void RefreshStatusThread::Stop()
{
    m_bStop.store(true);
    m_oPending.clear();
    m_bHasPending = false;
    // The pass stops before its next item; the query it is in finishes first.
    Join();
}

void RefreshStatusThread::OnPassFinished()
{
    m_bPassActive = false;
    if (m_bHasPending && !m_bStop.load()) {
        m_oItems = m_oPending;
        m_oPending.clear();
        m_bHasPending = false;
        StartPass();
    }
    Q_EMIT pass_ended();
}

int RefreshStatusThread::IsRecording(const std::string& code)
{
    const int now = static_cast<int>(QDateTime::currentDateTime().toSecsSinceEpoch());
    int recording = 0;
    const int result = CServiceManager::GetInstance()->AvIsRecording(code, now, recording);
    if (result == kNoDevice) {
        // No device has the code (a cloud camera has none): nothing records under it.
        return CDevStatusBean::kNotRecording;
    }
    if (result != 0) {
        // Its recorder did not answer: that tells nothing about the recording, so unknown, not "no".
        return CDevStatusBean::kRecordingUnknown;
    }
    return recording != 0 ? CDevStatusBean::kRecording : CDevStatusBean::kNotRecording;
}

int RefreshStatusThread::GetDiskStatus(int deviceId, CDiskListInfo& disks)
{
    const int result = CServiceManager::GetInstance()->DevGetDiskStatus(deviceId, disks);
    if (result != 0) {
        disks.m_nStatus = -1;
    }
    return result;
}

int RefreshStatusThread::DoTask()
{
    // Read-only access: the list is shared with the rows the window keeps changing.
    const QList<CDevStatusBean>& items = m_oItems;
    for (int i = 0; i < items.size() && !m_bStop.load(); ++i) {
        const CDevStatusBean& item = items.at(i);
        const std::string& code = item.GetCode();
        const int recording = IsRecording(code);
        if (recording != item.m_nRecording) {
            Q_EMIT rec_status_changed(QString::fromStdString(code), recording);
        }
        if (item.IsRecorder()) {
            CDiskListInfo disks;
            GetDiskStatus(item.m_oDevice.m_nDevId, disks);
            Q_EMIT disk_status_changed(item.m_oDevice.m_nDevId, HandedOver<CDiskListInfo>(disks));
        }
    }
    return 0;
}
