#pragma once

#include "api/api_data_device.h"
#include "api/api_data_event.h"
#include "common/common_asyncevent.h"
#include "common/common_export.h"
#include "common/common_gcthread.h"
#include "common/common_observer.h"
#include "common/common_ref.h"
#include "mc/mc_dbmanager.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

class CDevice;

// The registry of device objects, one per device id, loaded from tbl_device at construction and
// kept logged in by each device's login-retry thread. Lookups run on every thread of the service
// under the registry's read lock and hand out counted references; changes take the write lock.
//
// Device events reach the manager on the notifying thread and are relayed, one at a time, to the
// thread that created the manager (the main thread), where they are re-published on the manager's
// event subject.
class VYM_SVC_EXPORT CDevManager : public CDbManager, public CAsyncEvent
{
public:
    // Devices that are not stored in tbl_device get ids above this one.
    static constexpr int kFirstMemoryId = 0x7F000000;

    // Loads every stored device and starts its login-retry thread without waiting.
    CDevManager();
    // Hands every device to the collector and waits for the collector and the relay thread. The
    // registry's lock is not held while it waits, so login threads can still look devices up.
    ~CDevManager() override;

    CDevManager(const CDevManager&) = delete;
    CDevManager& operator=(const CDevManager&) = delete;

    // Creates the device object of the record's type code, attaches the manager to its events,
    // starts its login-retry thread and registers it, as one step under the write lock.
    // 0; 7 when the id is registered already; 4 for a type code without a device kind here.
    int AddMemElement(CDeviceBean& record);

    // The rows of tbl_device, in the table's order, into out (cleared first) when given. The
    // condition (null or empty: every row) may only read tbl_device. 0; 1000 without connection;
    // 1001 when the query fails.
    int QueryElement(const char* where, std::list<CDeviceBean>* out);

    // Takes a device out of the registry: erased (or, with replacement, replaced by it) under the
    // write lock; then, outside the lock, PreDestroy, detached from the manager and handed to the
    // collector, which deletes it once nobody holds it. Every removal and replacement goes through
    // here. 0; 8 when the id is not registered (a replacement then stays the caller's).
    int TakeOutDevice(int id, CDevice* replacement = nullptr);

    // Lookups: a counted reference taken under the read lock, null when nothing matches. Walks go
    // in ascending id order and stop at the first match.
    static CRefAutoPtr<CDevice> GetDevice(int id);
    // The first device whose Check claims the SDK login handle at the start of the block.
    static CRefAutoPtr<CDevice> GetDevice(void* handleBlock);
    // A recorder channel row (type 33) matches when its code text begins with code, any other
    // device when its code text equals it.
    static CRefAutoPtr<CDevice> GetDevice(const char* code);
    static CRefAutoPtr<CDevice> GetDevice(unsigned long long code);
    static CRefAutoPtr<CDevice> GetDevice(const std::string& registrationCode);
    // For the first device whose address text begins with address: the number after the first '#'
    // of its code text (0 when that is no number). 0; 2 for a null or empty address; 8 no match.
    static int GetDeviceMacAddrByIP(const char* address, unsigned long long& mac);

    // Id lists, ascending; the list is cleared first. Type -1 lists every device.
    static void GetDevIdList(int type, std::list<int>& ids);
    static void GetEncodingDeviceList(std::list<int>& ids);
    static void GetCameraDeviceList(std::list<int>& ids);
    static void GetStorageDeviceList(std::list<int>& ids);
    static void GetSmsDeviceList(std::list<int>& ids);
    static void GetDcDeviceList(std::list<int>& ids);
    void GetNimbraDeviceList(std::list<int>& ids) const;
    // Records of the cloud devices: listed on the cloud page's second list when their cloud list
    // flag is set, else on the first.
    void GetNimbraDeviceList(std::list<CDeviceBean>& first, std::list<CDeviceBean>& second) const;
    void GetSoftwareParam(CSoftwareParam& param) const;
    // Ids of the devices whose parent is parentId; none for -1.
    void GetSubDevList(int parentId, std::list<int>& ids) const;
    // Every encoding and cloud device with its cameras; recorders that are not online get no
    // entry. Entries already in map are kept.
    void GetAllDevAndCameraMap(std::map<int, std::list<CCameraInfo>>& map) const;

    // Observers of the manager's events (the facade, the voice manager, the pages).
    int AttachEvent(IObserver<CEventBean>* observer);
    int DetachEvent(IObserver<CEventBean>* observer);

    // Re-publishes a device event on the manager's subject; runs on the manager's thread.
    void OnEvent(const CEventBean& bean) override;

    static std::map<int, CDevice*> sm_oDevMap;  // the registry; holds the reference each object was made with
    static std::shared_mutex sm_oRwLock;        // guards sm_oDevMap; not recursive

protected:
    void Initialize();
    // The device object of a type code, or null for a code without a device kind here.
    static CDevice* CreateDevice(int type);
    // Ids of the registered devices whose type code is in types (-1 in types matches type -1).
    static void ListIdsOfTypes(std::initializer_list<int> types, std::list<int>& ids);

    CSubject<CEventBean> m_oEventSubject;
    CGcThread m_oGc;
    std::mutex m_oCounterMutex;  // guards m_nMemoryId
    int m_nMemoryId = 0;
    std::unique_ptr<std::recursive_mutex> m_pChannelMutex;  // guards the channel counting
};
