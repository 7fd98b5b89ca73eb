#pragma once

#include "common/common_export.h"

// A play that fills the panes of one screen at once (a group, a view, an alarm's cameras, a
// sequence over several panes). The base holds the screen's window table; each kind decides
// which camera goes into which pane.
class VYM_SVC_EXPORT CMultiPlay
{
public:
    static constexpr int kWindowCount = 64;

    CMultiPlay();
    virtual ~CMultiPlay();

    CMultiPlay(const CMultiPlay&) = delete;
    CMultiPlay& operator=(const CMultiPlay&) = delete;

    virtual int StartPlay() = 0;
    virtual int StopPlay() = 0;

    // Stores the screen id and copies the screen's kWindowCount window handles (a null table
    // clears them).
    void SetPlayWnd(int screenId, void** windows);
    // 1 when the window is one of the screen's windows, else 0 (also for a null window).
    int CheckPlayWnd(void* window) const;
    int GetScreenId() const;
    // 0 group and alarm-view play, 1 view play, 0x1000 and 0x1001 the sequence displays; -1 unset.
    int GetPlayKind() const;

protected:
    void* m_pWnd[kWindowCount];
    int m_nScreenId = -1;
    int m_nPlayKind = -1;
};
