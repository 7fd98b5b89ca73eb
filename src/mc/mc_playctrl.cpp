/*
 * Holds one video pane's state: the contents rectangle behind its own mutex, the stream handle and
 * play type as atomics set and read without a lock, and the output kind, fixed at construction.
 */
#include "mc/mc_playctrl.h"

CPlayCtrl::CPlayCtrl(int outputKind) : m_nOutputKind(outputKind) {}

CPlayCtrl::~CPlayCtrl() = default;

void CPlayCtrl::SetContentsRect(const QRect& rect)
{
    std::lock_guard<std::mutex> lock(m_oRectMutex);
    m_oContentsRect = rect;
}

QRect CPlayCtrl::GetContentsRect() const
{
    std::lock_guard<std::mutex> lock(m_oRectMutex);
    return m_oContentsRect;
}

long long CPlayCtrl::GetCurrentStreamHandle() const
{
    return m_lStreamHandle.load();
}

void CPlayCtrl::SetCurrentStreamHandle(long long streamHandle)
{
    m_lStreamHandle = streamHandle;
}

int CPlayCtrl::GetPlayStatus(int* status) const
{
    // Loaded once, so *status and the return value agree even if another thread sets the type
    // meanwhile.
    const int playType = m_nPlayType.load();
    if (status != nullptr) {
        *status = playType;
    }
    return playType;
}

void CPlayCtrl::SetPlayStatus(int playType)
{
    m_nPlayType = playType;
}

int CPlayCtrl::GetOutputKind() const
{
    return m_nOutputKind;
}
