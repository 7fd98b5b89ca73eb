/*
 * Holds the facade's saved-view calls and its screen tables. Single-view and list reads go
 * straight to CViewManager's static calls. Adds, changes, deletes and observer calls take the
 * current manager with std::atomic_load, and answer DB_ERR_NO_DATABASE (or 8 for observers) when
 * there is none. Window rows live in d->screens, and each screen's layout code sits in its own
 * atomic, indexed 0..5.
 */
#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_greater.h"
#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "mc/play/mc_viewmanager.h"
#include "records/api_data_user.h"

#include <algorithm>
#include <memory>

// Recursive lock held around a synchronized playback task's StartTask in the playback file.
std::recursive_mutex gTaskCriticalSecetion;

namespace {

// Answer of the layout calls for a screen outside 0..kScreenCount-1.
constexpr int kInvalidScreen = 5000;

}  // namespace

// ------------------------------------------------------------------ saved views

void CServiceManager::Private::CreateViewManager()
{
    // A second start-up adds the views of the database opened now to the shared cache.
    std::atomic_store(&viewManager, std::make_shared<CViewManager>());
}

int CServiceManager::ViewGetElement(int id, CViewBean& view) const
{
    // Uses the static lookup, so it answers even when no manager instance exists.
    return CViewManager::GetView(id, view);
}

int CServiceManager::ViewQueryElement(std::list<CViewBean>& views, int order) const
{
    // GetViewList's answer is ignored, so this call always answers 0; order is handed to
    // SortByName with CViewGreater.
    CViewManager::GetViewList(views);
    SortByName<CViewBean, CViewGreater>(views, order);
    return 0;
}

int CServiceManager::ViewAddElement(CViewBean& view)
{
    // The local shared_ptr keeps the manager alive for the call even if clean-up or a start-up
    // replaces it meanwhile.
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->AddElement(view) : DB_ERR_NO_DATABASE;
}

int CServiceManager::ViewModifyElement(CViewBean& view)
{
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->ModifyElement(view.m_nViewId, view) : DB_ERR_NO_DATABASE;
}

int CServiceManager::ViewDelElement(int id)
{
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->DelElement(id) : DB_ERR_NO_DATABASE;
}

int CServiceManager::ViewDelElements(std::list<int>& ids)
{
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->DelElements(ids) : DB_ERR_NO_DATABASE;
}

int CServiceManager::ViewAttachEvent(IObserver<CEventBean>* observer)
{
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->AttachEvent(observer) : 8;
}

int CServiceManager::ViewDetachEvent(IObserver<CEventBean>* observer)
{
    const std::shared_ptr<CViewManager> manager = std::atomic_load(&d->viewManager);
    return manager ? manager->DetachEvent(observer) : 8;
}

// ------------------------------------------------------------------ screens and layouts

void CServiceManager::AvSetScreenWnd(int screen, void** windows)
{
    // The screen is checked before the pointer; either failure only logs, and the rows stay as
    // they were.
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return;
    }
    if (windows == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return;
    }
    CScreenWindows::Row row;
    // Exactly kWindows (64) handles are read, so the caller's array must hold at least 64; the row
    // is replaced whole under the table's lock.
    std::copy(windows, windows + CScreenWindows::kWindows, row.begin());
    d->screens.SetRow(screen, row);
}

int CServiceManager::GetScreenId(void* window) const
{
    int screen = -1;
    int index = -1;
    // The first match in screen, then slot, order wins; a null or unregistered window gives -1.
    return d->screens.Find(window, screen, index) ? screen : -1;
}

int CServiceManager::IsPlayRecordWnd(void* window) const
{
    // 1 only for a handle in slots 0..15 of the playback screen.
    return d->screens.PlaybackIndex(window) != -1 ? 1 : 0;
}

int CServiceManager::AvGetLayout(int screen, int& layout) const
{
    if (screen < 0 || screen >= Private::kScreenCount) {
        return kInvalidScreen;
    }
    // Atomic, so no lock is taken; a screen never set reads kDefaultScreenLayout (2).
    layout = d->screenLayouts[screen].load();
    return 0;
}

int CServiceManager::AvSetLayout(int screen, int layout)
{
    if (screen < 0 || screen >= Private::kScreenCount) {
        return kInvalidScreen;
    }
    // Any layout code is stored unchecked.
    d->screenLayouts[screen].store(layout);
    return 0;
}
