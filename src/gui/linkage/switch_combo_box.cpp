/*
 * Fills the alarm-output box with the device's alarm outputs, read from the service for the box's
 * device id.
 */
#include "gui/linkage/switch_combo_box.h"

#include "api/api_service.h"
#include "records/api_data_device.h"

int SwitchComboBox::ReadList(int deviceId, std::list<CResourceBean>& list) const
{
    return CServiceManager::GetInstance()->DevGetSwitchOutList(deviceId, list);
}
