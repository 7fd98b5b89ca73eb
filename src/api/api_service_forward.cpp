// The facade's forwarding families: recording-plan templates and custom split layouts.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_misc.h"
#include "api/api_data_record.h"
#include "api/api_log.h"
#include "api/api_service_rights.h"
#include "mc/groups/mc_customsplitmanager.h"
#include "mc/groups/mc_plantemplatemanager.h"

#include <memory>

namespace {

constexpr int kRightRecordPlan = 900;
constexpr int kNotStarted = 1;

// The layouts keep no state, so a manager made on the spot answers as the start-up's would.
std::shared_ptr<CCustomSplitManager> SplitManager(std::shared_ptr<CCustomSplitManager> manager)
{
    return manager ? manager : std::make_shared<CCustomSplitManager>();
}

}  // namespace

int CServiceManager::TempQueryElement(std::list<int>& ids) const
{
    if (const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager) {
        manager->GetPlanTemplateIdList(ids);
    }
    return 0;
}

int CServiceManager::TempAddElement(CPlanTemplateBean& plan)
{
    // Templates are shared by every camera: edited only with the recording-plan right.
    const int refused = CFacadeRights::CheckShared(kRightRecordPlan, "TempAddElement");
    if (refused != 0) {
        return refused;
    }
    const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->AddElement(plan);
}

int CServiceManager::TempModifyElement(CPlanTemplateBean& plan)
{
    const int refused = CFacadeRights::CheckShared(kRightRecordPlan, "TempModifyElement");
    if (refused != 0) {
        return refused;
    }
    const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->ModifyElement(plan.m_nTemplateId, plan);
}

int CServiceManager::TempDelElement(int id)
{
    const int refused = CFacadeRights::CheckShared(kRightRecordPlan, "TempDelElement");
    if (refused != 0) {
        return refused;
    }
    const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->DelElement(id);
}

int CServiceManager::TempDelElements(std::list<int>& ids)
{
    const int refused = CFacadeRights::CheckShared(kRightRecordPlan, "TempDelElements");
    if (refused != 0) {
        return refused;
    }
    const std::shared_ptr<CPlanTemplateManager> manager = d->planTemplateManager;
    if (!manager) {
        VYM_ERROR("service not started");
        return kNotStarted;
    }
    return manager->DelElements(ids);
}

int CServiceManager::TempGetElement(int id, CPlanTemplateBean& plan) const
{
    return CPlanTemplateManager::GetPlanTemplate(id, plan);
}

int CServiceManager::CustomSplitGetTblInfo(std::list<CCustomSplitInfo>& infos)
{
    return SplitManager(std::atomic_load(&d->customSplitManager))->GetTblSplitInfo(infos);
}

int CServiceManager::CustomSplitGetInfo(CCustomSplitInfo& info, std::list<CCustomSplitBean>& windows)
{
    return SplitManager(std::atomic_load(&d->customSplitManager))->GetSplitInfo(info, windows);
}

int CServiceManager::CustomSplitSaveInfo(CCustomSplitInfo info, std::list<CCustomSplitBean> windows)
{
    return SplitManager(std::atomic_load(&d->customSplitManager))->SaveSplitInfo(info, windows);
}
