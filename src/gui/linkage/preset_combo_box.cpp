/*
 * Fills the preset box with the camera's PTZ presets, read from the service for the box's device
 * id.
 */
#include "gui/linkage/preset_combo_box.h"

#include "api/api_service.h"
#include "records/api_data_device.h"

int PresetComboBox::ReadList(int deviceId, std::list<CResourceBean>& list) const
{
    return CServiceManager::GetInstance()->PtzGetPresetList(deviceId, list);
}
