#include "mc/play/mc_multiplay.h"

#include <algorithm>

CMultiPlay::CMultiPlay() : m_pWnd{} {}

CMultiPlay::~CMultiPlay() = default;

void CMultiPlay::SetPlayWnd(int screenId, void** windows)
{
    m_nScreenId = screenId;
    if (windows == nullptr) {
        std::fill(m_pWnd, m_pWnd + kWindowCount, nullptr);
        return;
    }
    std::copy(windows, windows + kWindowCount, m_pWnd);
}

int CMultiPlay::CheckPlayWnd(void* window) const
{
    if (window == nullptr) {
        return 0;
    }
    return std::find(m_pWnd, m_pWnd + kWindowCount, window) != m_pWnd + kWindowCount ? 1 : 0;
}

int CMultiPlay::GetScreenId() const
{
    return m_nScreenId;
}

int CMultiPlay::GetPlayKind() const
{
    return m_nPlayKind;
}
