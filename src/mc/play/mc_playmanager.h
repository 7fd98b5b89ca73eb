#pragma once

#include "common/common_export.h"

#include <QRect>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CMultiPlay;
class CPlayCtrl;

// The process-wide registry of video panes: the play control of each window, the multi-window
// play of each screen and the last contents rectangle of each window.
//
// Every map is read and written under the manager's lock, and the lock is a leaf: no pane or
// camera is called while it is held (the multi-window plays' window-table check is a plain read).
// Play controls live as long as the process; the ones the manager creates it keeps.
class VYM_SVC_EXPORT CPlayManager
{
public:
    // The one instance, created on first use; safe from any thread.
    static CPlayManager* GetInstance();

    // Binds the play control to the window (replacing an earlier binding, which is neither
    // stopped nor deleted) and passes it the window's stored contents rectangle.
    void AttachPlayCtrl(void* window, CPlayCtrl* playCtrl);
    // Removes the window's binding and its stored rectangle; the play control stays as it is.
    void DetachPlayCtrl(void* window);
    CPlayCtrl* GetPlayCtrl(void* window);
    // The play control with the smallest window handle whose stream handle is the given one
    // (-1 finds an idle pane); null when none.
    CPlayCtrl* GetPlayCtrl(long long streamHandle);
    // The window's play control; one of output kind 0 is created and bound when there is none,
    // so concurrent callers for one window all get the same play control.
    CPlayCtrl* GetOrCreatePlayCtrl(void* window);

    // Multi-window plays are held in shared ownership: a counted reference handed out keeps the
    // play alive while another thread detaches and stops it.
    // Binds the multi-window play to the screen; returns the play it replaced (null when none),
    // which the caller stops.
    std::shared_ptr<CMultiPlay> AttachMultiPlay(int screenId, std::shared_ptr<CMultiPlay> multiPlay);
    // Removes the screen's binding and returns what was bound (null when none).
    std::shared_ptr<CMultiPlay> DetachMultiPlay(int screenId);
    std::shared_ptr<CMultiPlay> GetMultiPlay(int screenId);
    // Stops every screen's multi-window play and ends every pane's sequence thread: no sequence
    // thread may run on once the service is cleaned up.
    void EndSequences();
    // The multi-window play with the lowest screen id that holds the window, or null.
    std::shared_ptr<CMultiPlay> GetMultiPlay(void* window);
    // 0 and the screen id of the first multi-window play that holds the window; 8 when none
    // does (screenId untouched).
    int GetMultiplayScreenId(void* window, int* screenId);

    // Stores the window's contents rectangle and passes it to the window's play control.
    void SetContentsRectMap(void* window, const QRect& rect);

    CPlayManager(const CPlayManager&) = delete;
    CPlayManager& operator=(const CPlayManager&) = delete;

private:
    CPlayManager();
    virtual ~CPlayManager();

    // Passes the window's stored rectangle to its play control outside the lock, until what was
    // passed last is what is stored: a rectangle stored meanwhile by another thread is never
    // overwritten by an older one.
    void DeliverContentsRect(void* window);

    std::unique_ptr<std::recursive_mutex> m_pMutex;
    std::map<void*, CPlayCtrl*> m_mapPlayCtrl;
    std::map<int, std::shared_ptr<CMultiPlay>> m_mapMultiPlay;
    std::map<void*, QRect> m_mapContentsRect;
    std::vector<std::unique_ptr<CPlayCtrl>> m_oCreated;  // the play controls this manager made

    static std::atomic<CPlayManager*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};
