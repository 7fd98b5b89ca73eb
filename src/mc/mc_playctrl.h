#pragma once

#include "common/common_export.h"

#include <QRect>

#include <atomic>
#include <mutex>

// The controller of one video pane, known to the service by its window handle. It keeps what the
// play manager hands it (the window's contents rectangle) and answers which SDK stream it plays.
class VYM_SVC_EXPORT CPlayCtrl
{
public:
    // outputKind: 0 a screen window, 1 a decoder output.
    explicit CPlayCtrl(int outputKind);
    virtual ~CPlayCtrl();

    CPlayCtrl(const CPlayCtrl&) = delete;
    CPlayCtrl& operator=(const CPlayCtrl&) = delete;

    // The window's contents rectangle, as the program last gave it.
    void SetContentsRect(const QRect& rect);
    QRect GetContentsRect() const;
    // The SDK stream handle the pane plays, -1 while idle.
    long long GetCurrentStreamHandle() const;
    void SetCurrentStreamHandle(long long streamHandle);
    // The pane's play type (0 idle, 2 live, 4 playback of a recording on a device, ...): written
    // to *status when given, and returned.
    int GetPlayStatus(int* status) const;
    void SetPlayStatus(int playType);
    int GetOutputKind() const;

private:
    const int m_nOutputKind;
    std::atomic<long long> m_lStreamHandle{-1};
    std::atomic<int> m_nPlayType{0};
    mutable std::mutex m_oRectMutex;  // guards m_oContentsRect
    QRect m_oContentsRect;
};
