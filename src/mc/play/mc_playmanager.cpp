/*
 * Keeps three process-wide maps behind one recursive mutex: window to play control, screen id to
 * multi-window play, and window to last contents rectangle. Lookups copy what they need under the
 * lock, and panes are called only after it is released. GetOrCreatePlayCtrl builds a pane outside
 * the lock, binds it only when the window's slot is still empty, and keeps it in m_oCreated for
 * the manager's life. Contents rectangles reach panes through DeliverContentsRect, which repeats
 * until the rectangle last delivered is the one stored.
 */
#include "mc/play/mc_playmanager.h"

#include "common/api_log.h"
#include "common/common_singleton.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"

std::atomic<CPlayManager*> CPlayManager::sm_pInstance{nullptr};
std::mutex CPlayManager::sm_oInstanceMutex;

CPlayManager::CPlayManager() : m_pMutex(std::make_unique<std::recursive_mutex>()) {}

// Never run while the process lives: the instance is kept to the end. It leaves the play
// controls and multi-window plays it does not own alone.
CPlayManager::~CPlayManager() = default;

CPlayManager* CPlayManager::GetInstance()
{
    // The lambda is the only place an instance is built; the constructor is private.
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CPlayManager(); });
}

void CPlayManager::AttachPlayCtrl(void* window, CPlayCtrl* playCtrl)
{
    VYM_DEBUG("CPlayManager::AttachPlayCtrl %p:%p", window, static_cast<void*>(playCtrl));
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
        // operator[] overwrites an earlier binding; the previous pane pointer is simply dropped
        // from the map.
        m_mapPlayCtrl[window] = playCtrl;
    }
    // Delivered after the lock is released; with no stored rectangle for the window, nothing is
    // passed.
    DeliverContentsRect(window);
}

void CPlayManager::DetachPlayCtrl(void* window)
{
    VYM_DEBUG("CPlayManager::DetachPlayCtrl %p", window);
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    m_mapPlayCtrl.erase(window);
    // The stored rectangle goes too, so a later attach gets none until SetContentsRectMap stores
    // one again.
    m_mapContentsRect.erase(window);
}

CPlayCtrl* CPlayManager::GetPlayCtrl(void* window)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    const auto it = m_mapPlayCtrl.find(window);
    return it != m_mapPlayCtrl.end() ? it->second : nullptr;
}

CPlayCtrl* CPlayManager::GetPlayCtrl(long long streamHandle)
{
    // The panes are asked outside the lock; play controls are never deleted, so the copied
    // pointers stay valid.
    std::vector<CPlayCtrl*> panes;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
        panes.reserve(m_mapPlayCtrl.size());
        // The map is ordered by window pointer, so the first match below is the pane with the
        // smallest window handle. Null entries are skipped.
        for (const auto& entry : m_mapPlayCtrl) {
            if (entry.second != nullptr) {
                panes.push_back(entry.second);
            }
        }
    }
    for (CPlayCtrl* pane : panes) {
        if (pane->GetCurrentStreamHandle() == streamHandle) {
            return pane;
        }
    }
    return nullptr;
}

CPlayCtrl* CPlayManager::GetOrCreatePlayCtrl(void* window)
{
    // The common path: an existing binding is returned without building anything.
    if (CPlayCtrl* existing = GetPlayCtrl(window)) {
        return existing;
    }
    // Built before the lock is taken, so the CPlayCtrl constructor never runs under the manager's
    // lock.
    auto created = std::make_unique<CPlayCtrl>(0);
    CPlayCtrl* bound = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
        CPlayCtrl*& slot = m_mapPlayCtrl[window];
        // Another thread may have bound a pane since the lookup above. Then ours stays in created
        // and is destroyed at the end of this function, and the caller gets the other pane.
        if (slot == nullptr) {
            slot = created.get();
            m_oCreated.push_back(std::move(created));
        }
        bound = slot;
    }
    // Only the caller whose control was bound passes the rectangle; a loser's control was never
    // seen by anyone and goes with created.
    if (created == nullptr) {
        VYM_DEBUG("CPlayManager::AttachPlayCtrl %p:%p", window, static_cast<void*>(bound));
        DeliverContentsRect(window);
    }
    return bound;
}

std::shared_ptr<CMultiPlay> CPlayManager::AttachMultiPlay(int screenId, std::shared_ptr<CMultiPlay> multiPlay)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    std::shared_ptr<CMultiPlay>& slot = m_mapMultiPlay[screenId];
    // The old play is moved out before the new one is stored, so it can be returned. A null
    // multiPlay erases the key rather than leaving an empty entry.
    std::shared_ptr<CMultiPlay> replaced = std::move(slot);
    slot = std::move(multiPlay);
    if (!slot) {
        m_mapMultiPlay.erase(screenId);
    }
    return replaced;
}

std::shared_ptr<CMultiPlay> CPlayManager::DetachMultiPlay(int screenId)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    const auto it = m_mapMultiPlay.find(screenId);
    if (it == m_mapMultiPlay.end()) {
        return nullptr;
    }
    std::shared_ptr<CMultiPlay> found = std::move(it->second);
    m_mapMultiPlay.erase(it);
    return found;
}

void CPlayManager::EndSequences()
{
    std::map<int, std::shared_ptr<CMultiPlay>> plays;
    std::vector<CPlayCtrl*> panes;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
        // The swap empties the map under the lock, so only plays bound before this call are
        // stopped here.
        plays.swap(m_mapMultiPlay);
        for (const auto& entry : m_mapPlayCtrl) {
            if (entry.second != nullptr) {
                panes.push_back(entry.second);
            }
        }
    }
    // Outside the lock: a stop waits for threads that may ask this manager for a pane.
    for (const auto& entry : plays) {
        if (entry.second) {
            entry.second->StopPlay();
        }
    }
    // Pane sequences end only after every multi-window play has stopped.
    for (CPlayCtrl* pane : panes) {
        pane->EndSeqDisplay();
    }
}

std::shared_ptr<CMultiPlay> CPlayManager::GetMultiPlay(int screenId)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    const auto it = m_mapMultiPlay.find(screenId);
    return it != m_mapMultiPlay.end() ? it->second : nullptr;
}

std::shared_ptr<CMultiPlay> CPlayManager::GetMultiPlay(void* window)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    // Screens are visited in ascending id order; CheckPlayWnd is called while the lock is held.
    for (const auto& entry : m_mapMultiPlay) {
        if (entry.second && entry.second->CheckPlayWnd(window) != 0) {
            return entry.second;
        }
    }
    return nullptr;
}

int CPlayManager::GetMultiplayScreenId(void* window, int* screenId)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    for (const auto& entry : m_mapMultiPlay) {
        if (entry.second && entry.second->CheckPlayWnd(window) != 0) {
            // A null screenId is allowed: then only the return value says the window was found.
            if (screenId != nullptr) {
                *screenId = entry.first;
            }
            return 0;
        }
    }
    return 8;
}

void CPlayManager::SetContentsRectMap(void* window, const QRect& rect)
{
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
        m_mapContentsRect[window] = rect;
    }
    DeliverContentsRect(window);
}

// Example: thread A stores R1 and delivers it outside the lock while thread B stores R2. A's next
// pass sees R2 differ from R1 and delivers R2, so the pane ends with the newest rectangle whoever
// delivers last. The loop stops when the window is unbound or has no stored rectangle.
void CPlayManager::DeliverContentsRect(void* window)
{
    bool delivered = false;
    QRect last;
    for (;;) {
        CPlayCtrl* pane = nullptr;
        QRect rect;
        {
            std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
            const auto bound = m_mapPlayCtrl.find(window);
            const auto stored = m_mapContentsRect.find(window);
            if (bound == m_mapPlayCtrl.end() || bound->second == nullptr || stored == m_mapContentsRect.end()) {
                return;
            }
            // The first pass always delivers; later passes stop once the stored rectangle equals
            // the one just delivered.
            if (delivered && stored->second == last) {
                return;
            }
            pane = bound->second;
            rect = stored->second;
        }
        // Called without the manager's lock, so the pane may call back into the manager.
        pane->SetContentsRect(rect);
        delivered = true;
        last = rect;
    }
}
