/*
 * Wraps the CServiceManager calls the device pages share. Each non-zero service result becomes a
 * refusal note, its text taken from TxtErrCode and shown through PopInfo. The bool results tell
 * the caller whether to go on.
 */
#include "gui/common/dev_page_ops.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"

#include <list>
#include <string>

namespace DevPageOps {

namespace {

constexpr int kRightDeviceConfig = 700;
constexpr int kNoRight = 2026;
constexpr int kWebConfig = 0;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

bool RequireRight(int right, unsigned long long resource)
{
    // Only an answer of exactly 1 counts as granted; any other answer posts the kNoRight text.
    if (Service()->SessionQueryUserPermission(right, resource) == 1) {
        return true;
    }
    Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(kNoRight));
    return false;
}

bool DeleteDevices(const QList<int>& ids)
{
    // The ids are copied into a std::list, the container the service call takes.
    std::list<int> list(ids.begin(), ids.end());
    const int result = Service()->DevDelElements(list);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return false;
    }
    return true;
}

bool SaveDevice(CDeviceBean& device, bool add)
{
    CServiceManager* service = Service();
    // Adding passes -1 as the group, which keeps the new device outside every group.
    const int result = add ? service->DevAddElement(device, -1) : service->DevModifyElement(device);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return false;
    }
    return true;
}

void OpenWebConfig(int id)
{
    // The device id itself is the resource whose kRightDeviceConfig right is checked.
    if (!RequireRight(kRightDeviceConfig, static_cast<unsigned long long>(id))) {
        return;
    }
    // The service checks the device's address before it opens anything.
    Service()->DevGotoRemoteConfig(id, kWebConfig);
}

}  // namespace DevPageOps
