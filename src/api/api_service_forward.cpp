// The facade's forwarding families: recording-plan templates and custom split layouts.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/groups/mc_customsplitmanager.h"
#include "mc/groups/mc_plantemplatemanager.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"

#include <memory>

namespace {

// The right that EditTemplates hands to EditStarted for every template add, change and delete.
constexpr int kRightRecordPlan = 900;

// Templates are shared by every camera: edited only with the recording-plan right, once started.
template <class Edit>
int EditTemplates(const std::shared_ptr<CPlanTemplateManager>& manager, const char* operation, Edit edit)
{
    return EditStarted(kRightRecordPlan, manager, operation, edit);
}

// The layouts keep no state, so a manager made on the spot answers as the start-up's would.
std::shared_ptr<CCustomSplitManager> SplitManager(std::shared_ptr<CCustomSplitManager> manager)
{
    return manager ? manager : std::make_shared<CCustomSplitManager>();
}

}  // namespace

// Before start-up the template manager is null: ids is left as the caller passed it, and the call
// still returns 0.
int CServiceManager::TempQueryElement(std::list<int>& ids) const
{
    if (const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager) {
        manager->GetPlanTemplateIdList(ids);
    }
    return 0;
}

int CServiceManager::TempAddElement(CPlanTemplateBean& plan)
{
    // The lambda captures plan by reference, so any change AddElement makes to it reaches the
    // caller.
    return EditTemplates(d->planTemplateManager, "TempAddElement",
                         [&](CPlanTemplateManager& manager) { return manager.AddElement(plan); });
}

int CServiceManager::TempModifyElement(CPlanTemplateBean& plan)
{
    return EditTemplates(d->planTemplateManager, "TempModifyElement", [&](CPlanTemplateManager& manager) {
        // The template to change is picked by the bean's own m_nTemplateId, not by a separate
        // argument.
        return manager.ModifyElement(plan.m_nTemplateId, plan);
    });
}

int CServiceManager::TempDelElement(int id)
{
    return EditTemplates(d->planTemplateManager, "TempDelElement",
                         [&](CPlanTemplateManager& manager) { return manager.DelElement(id); });
}

int CServiceManager::TempDelElements(std::list<int>& ids)
{
    return EditTemplates(d->planTemplateManager, "TempDelElements",
                         [&](CPlanTemplateManager& manager) { return manager.DelElements(ids); });
}

int CServiceManager::TempGetElement(int id, CPlanTemplateBean& plan) const
{
    // A static call: it answers whether or not the manager was started, and it runs no right
    // check.
    return CPlanTemplateManager::GetPlanTemplate(id, plan);
}

int CServiceManager::CustomSplitGetTblInfo(std::list<CCustomSplitInfo>& infos)
{
    // atomic_load copies the pointer in one step, because a start-up on another thread may replace
    // customSplitManager meanwhile; the copy keeps the manager alive for the call.
    return SplitManager(std::atomic_load(&d->customSplitManager))->GetTblSplitInfo(infos);
}

int CServiceManager::CustomSplitGetInfo(CCustomSplitInfo& info, std::list<CCustomSplitBean>& windows)
{
    return SplitManager(std::atomic_load(&d->customSplitManager))->GetSplitInfo(info, windows);
}

int CServiceManager::CustomSplitSaveInfo(CCustomSplitInfo info, std::list<CCustomSplitBean> windows)
{
    // info and windows arrive by value, so SaveSplitInfo works on copies and the caller's objects
    // stay as they were.
    return SplitManager(std::atomic_load(&d->customSplitManager))->SaveSplitInfo(info, windows);
}
