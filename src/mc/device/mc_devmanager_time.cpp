// Device clocks and where a camera records.

#include "mc/device/mc_devmanager.h"

#include "common/api_log.h"
#include "common/common_types.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_recdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "records/api_data_device.h"
#include "util/api_util.h"

// Looks up the device and picks a time path by its type code; returns 0 on success or for any type
// not handled, 8 when the id is unknown, 1 when the device is not of the class its type implies,
// and otherwise the device's own error code.
int CDevManager::SyncTime(int id) const
{
    const CRefAutoPtr<CDevice> device = GetDevice(id);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", id);
        return 8;
    }
    int result = 0;
    switch (device->GetDevType()) {
        case 112: {
            auto* camera = dynamic_cast<CVodrelCamera*>(device.Get());
            if (camera == nullptr) {
                VYM_ERROR("null pointer");
                return 1;
            }
            // A camera is synced only while IsNTPOpen reports 0; otherwise nothing is sent and the
            // result stays 0.
            if (camera->IsNTPOpen() == 0) {
                const int set = camera->SyncTime();
                if (set != 0) {
                    result = set;
                    VYM_ERROR("Device(id:%d) SetSystemTime failed(err:%d)", id, set);
                }
            }
            break;
        }
        case 49: {
            auto* camera = dynamic_cast<CVodrelCamera*>(device.Get());
            if (camera == nullptr) {
                VYM_ERROR("null pointer");
                return 1;
            }
            // The zone falls back to 0 when GetTimeZone fails, and the local time for that zone is
            // then pushed together with the zone itself.
            int zone = 0;
            int reported = 0;
            if (camera->GetTimeZone(&reported) == 0) {
                zone = reported;
            }
            tagVyTime now{};
            CCommonUtil::GetTimeZoneTime(zone, &now);
            const int set = camera->SetSysTime(zone, &now);
            if (set != 0) {
                result = set;
                VYM_ERROR("Device(id:%d) SetSystemTime failed(err:%d)", id, set);
            }
            break;
        }
        case 48: {
            // Unlike the first case, this type syncs without checking the NTP state.
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR("null pointer");
                return 1;
            }
            const int set = recorder->SyncTime();
            if (set != 0) {
                result = set;
                VYM_ERROR("Device(id:%d) SetSystemTime failed(err:%d)", id, set);
            }
            break;
        }
        // Any other type is left untouched, yet still counts as success and logs "sync time
        // succeed".
        default:
            break;
    }
    if (result == 0) {
        VYM_DEBUG("sync time succeed");
    }
    return result;
}

// Runs two fixed passes over the devices of type 0 and type 48 and syncs each one whose NTP is not
// open; each failure is only logged, the loop goes on, and nothing is returned.
void CDevManager::SyncDeviceTime() const
{
    struct tagPass {
        int nType;
        const char* pszNotFound;
        const char* pszFailed;
    };
    static const tagPass kPasses[] = {
        {0, "IPCdevice(id:%d) not found", "IPCdevice(id:%d) SetSysTime failed(err:%d)"},
        {48, "ENVRdevice(id:%d) not found", "ENVRdevice(id:%d) SetSysTime failed(err:%d)"},
    };
    for (const tagPass& pass : kPasses) {
        std::list<int> ids;
        GetDevIdList(pass.nType, ids);
        for (const int id : ids) {
            const CRefAutoPtr<CDevice> device = GetDevice(id);
            // A null cast covers both an id that has vanished since GetDevIdList and a device that
            // is not a CVodrelDevice; both are logged as "not found".
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR(pass.pszNotFound, id);
                continue;
            }
            if (recorder->IsNTPOpen() != 0) {
                continue;
            }
            const int result = recorder->SyncTime();
            if (result != 0) {
                VYM_ERROR(pass.pszFailed, id, result);
            }
        }
    }
}

// A camera with a parent (-1 means none) is answered only by that parent; otherwise the first
// type-16 storage device whose GetStoreRes returns 0 answers, and its id goes to storageId.
int CDevManager::QueryStorageResource(int cameraId, int* storageId, CStoreSrcBean& source) const
{
    const CRefAutoPtr<CDevice> camera = GetDevice(cameraId);
    if (!camera) {
        VYM_ERROR("device(id:%d) not found", cameraId);
        return 8;
    }
    const int parentId = camera->GetParentId();
    if (parentId != -1) {
        const CRefAutoPtr<CDevice> parent = GetDevice(parentId);
        auto* recorder = dynamic_cast<CRecDevice*>(parent.Get());
        if (recorder == nullptr) {
            VYM_ERROR("device(id:%d) not found", parentId);
            return 8;
        }
        // An error from the parent is returned as is, and storageId is not written.
        const int result = recorder->GetStoreRes(cameraId, source);
        if (result != 0) {
            return result;
        }
        // storageId is optional; only source is always passed on to GetStoreRes.
        if (storageId != nullptr) {
            *storageId = parentId;
        }
        return 0;
    }
    std::list<int> storages;
    GetDevIdList(16, storages);
    for (const int id : storages) {
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        auto* storage = dynamic_cast<CRecDevice*>(device.Get());
        if (storage == nullptr) {
            VYM_ERROR("device(id:%d) not found", id);
            continue;
        }
        // A storage device that cannot answer is skipped, so the scan order of GetDevIdList
        // decides which storage device wins.
        if (storage->GetStoreRes(cameraId, source) != 0) {
            continue;
        }
        if (storageId != nullptr) {
            *storageId = id;
        }
        return 0;
    }
    // Also returns 0 when no storage device answered, and storageId is then left unwritten, so a
    // caller that needs to tell the two cases apart has to preset it.
    return 0;
}
