#pragma once

#include "common/common_asyncevent.h"
#include "common/common_export.h"
#include "common/common_gcthread.h"
#include "common/common_observer.h"
#include "common/common_ref.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

class CDevice;
class CStoreSrcBean;

// The registry of device objects, one per device id, loaded from tbl_device by StartDevices and
// kept logged in by each device's login-retry thread. Lookups run on every thread of the service
// under the registry's read lock and hand out counted references; changes take the write lock.
//
// Device events reach the manager on the notifying thread and are relayed, one at a time, to the
// thread that created the manager (the main thread), where they are re-published on the manager's
// event subject; the kinds that concern the registry (a recorder's channel list, a device that
// learned its kind) are acted on there first.
//
// Adding and modifying run their duplicate check and their change under one add lock, so two
// adds of the same device cannot both pass the check. Device passwords are kept scrambled in
// tbl_device and plain in the device records.
class VYM_SVC_EXPORT CDevManager : public CDbManager, public CAsyncEvent, public IManager<CDeviceBean>
{
public:
    // Devices that are not stored in tbl_device get ids above this one.
    static constexpr int kFirstMemoryId = 0x7F000000;

    // Ends a manager through Shutdown(), before any of its destructors runs.
    struct ShutdownDeleter {
        void operator()(CDevManager* manager) const
        {
            manager->Shutdown();
            delete manager;
        }
    };
    template <class Manager>
    using Owner = std::unique_ptr<Manager, ShutdownDeleter>;

    // A manager of the given kind, started once it is whole: a device's login thread calls into
    // the manager (virtually), so no device may be registered while a part of it is unmade. The
    // owner ends it through Shutdown() for the same reason.
    template <class Manager = CDevManager, class... Args>
    static Owner<Manager> Create(Args&&... args)
    {
        Owner<Manager> manager(new Manager(std::forward<Args>(args)...));
        manager->StartDevices();
        return manager;
    }

    // Registers nothing: StartDevices does.
    CDevManager();
    // Shutdown(), when the owner has not.
    ~CDevManager() override;

    // Loads every stored device and starts its login-retry thread without waiting; from then on
    // the SDK's reports reach the devices. Once, after construction.
    void StartDevices();
    // Drops the SDK's reports, closes the relay, takes every device out and deletes it (bounded
    // for devices other threads still hold), then ends the collector and the relay thread:
    // afterwards every device's login thread has ended, its login is given back, and nothing
    // calls into the manager, which registers and takes out nothing more. The registry's lock is
    // not held while it waits, so login threads can still look devices up. Later calls do
    // nothing. The owner's thread calls it (the facade's clean-up does, before it lets go).
    void Shutdown();

    CDevManager(const CDevManager&) = delete;
    CDevManager& operator=(const CDevManager&) = delete;

    // Creates the device object of the record's type code, attaches the manager to its events,
    // starts its login-retry thread and registers it, as one step under the write lock.
    // 0; 7 when the id is registered already; 4 for a type code without a device kind here; 8
    // once the manager has shut down.
    int AddMemElement(CDeviceBean& record);

    // ---- table maintenance
    // Stores a device (memory-only kinds get an id above kFirstMemoryId instead of a row), creates
    // its object and announces it (event 17, p1 0). A stored channel's name gets its channel number
    // in front ("001_Gate"); a channel of a camera of the first family (0, 97) is named after the
    // camera's current name. 0 with the id set; 7 duplicate; 2 a password that cannot be stored;
    // 1000 no database; else the insert's result.
    int AddElement(CDeviceBean& record) override;
    // Deletes the device with its sub-devices, rows and everything hanging on them (event 17, p1
    // 2, per device). 0; 8 not registered; else the delete's result, with the device as it was
    // (the sub-devices went first, each deleted on its own).
    int DelElement(int id) override;
    // Removes the device and its sub-devices from memory; 0.
    int DelMemElement(int id);
    // In list order; stops at the first failure and returns it (earlier ones stay deleted).
    int DelElements(const std::list<int>& ids) override;
    // Changes name, address, port and credentials; a changed connection logs the device in again
    // (event 17, p1 1). A rename of a camera of the first family (0, 97) reaches the channels that
    // still carry the name they were added under, in the same form of the new name and the same
    // transaction (event 17, p1 1 for each after its own); a channel named otherwise keeps its name.
    // 0; 7 duplicate; 2 a password that cannot be stored; 1000 no database; else the update's result.
    int ModifyElement(int id, CDeviceBean& record) override;
    // The in-memory half of ModifyElement: 0, or 8 when the id is not registered.
    int ModifyMemElement(int id, const CDeviceBean& record) const;
    // The rows of tbl_device, in the table's order, into out (cleared first) when given. The
    // condition (null or empty: every row) may only read tbl_device. 0; 1000 without connection;
    // 1001 when the query fails.
    int QueryElement(const char* where, std::list<CDeviceBean>* out) override;
    // Adds delta to the channel counter of the type's class: 0, or 1 for a type of neither class.
    int ChangeDevChannelNum(int delta, int type);
    // 1 when the counter of the type's class exceeds room, or for a type of neither class.
    int IsMaxDevChannel(int room, int type);
    int RebootSystem(const std::list<int>& ids) const;
    // Not offered: 1.
    int SyncZoneTime(const std::list<int>& ids, int zone, int dst) const;
    // Points the recorders at an NTP server (dotted IPv4 text). 0; 2 for a server text that is no
    // IPv4 address (no device is touched). Failures of single devices are logged.
    int SyncNtpTime(const std::list<int>& ids, int enable, const char* server) const;

    // ---- duplicate checks and names
    // 7 when a registered device other than the record's own id counts as the same device.
    static int CheckElementExist(const CDeviceBean& record);
    // 7 when a device carries the data text (when given) or else the address, else 0.
    static int CheckElementExist(const char* dataText, const char* address);
    // A display name of at most 64 bytes: mode nonzero for a discovered device (model, address),
    // mode 0 for a channel of a device (device name, channel name).
    static std::string MakeupDevCamName(int mode, const char* first, const char* second);
    // Puts the channel number of code in front of name ("15#3", "Door" gives "003_Door").
    static void RenameByChaNum(std::string code, std::string& name);
    // name,address,model,user,#scrambled-password, (texts in the local encoding).
    static std::string DeviceToString(const CDeviceBean& record);

    // ---- time and storage
    // Sets one device's clock: 0, the camera's code, 1 for a device of the wrong class, 8 when the
    // id is not registered.
    int SyncTime(int id) const;
    // Sets the clock of every recorder (types 0 and 48) that does not take it from NTP.
    void SyncDeviceTime() const;
    // Where the camera records: 0 (storage id -1 kept when nobody answered), 8 camera or parent
    // not found, or the recorder's own result.
    int QueryStorageResource(int cameraId, int* storageId, CStoreSrcBean& source) const;

    // ---- device events
    // Stores a device's learned type code in tbl_device: 0, 1000, or the update's result.
    int UpdateDevType(int id, int type) const;
    // Logs in again every channel camera of the recorder the event names (without waiting).
    void UpdateChannel(const CEventBean& bean);
    // Channel counting and channel take-over of a recorder whose channel list is ready (event 25).
    int OnDevLogined(const CEventBean& bean);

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
    // The same among the recorders only: a recorder's channel cameras claim its handle too, and
    // may come first in id order.
    static CRefAutoPtr<CDevice> GetRecorder(void* handleBlock);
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
    // The devices whose parent is parentId, ascending; none for -1. The object form holds a
    // reference on each.
    void GetSubDevList(int parentId, std::list<int>& ids) const;
    void GetSubDevList(int parentId, std::list<CRefAutoPtr<CDevice>>& devices) const;
    void GetSubDevList(int parentId, std::list<CDeviceBean>& records) const;
    // Every encoding and cloud device with its cameras; a recorder that is not online gets an empty
    // entry. Entries already in map are kept.
    void GetAllDevAndCameraMap(std::map<int, std::list<CCameraInfo>>& map) const;

    // Observers of the manager's events (the facade, the voice manager, the pages).
    int AttachEvent(IObserver<CEventBean>* observer);
    int DetachEvent(IObserver<CEventBean>* observer);

    // Copies what an event points to (types 9 and 10) and posts it to the manager's thread.
    void PostEvent(const CEventBean& bean) override;
    // Acts on a device event and re-publishes it on the manager's subject; manager's thread.
    void OnEvent(const CEventBean& bean) override;

    // Channels counted against the software limits: devices reached directly (types 0, 32, 48,
    // -1) and cloud devices (96, 97, 98); guarded by the channel mutex.
    static int m_lDevCount;
    static int m_lCloudCount;

    static std::map<int, CDevice*> sm_oDevMap;  // the registry; holds the reference each object was made with
    static std::shared_mutex sm_oRwLock;        // guards sm_oDevMap; not recursive

protected:
    bool event(QEvent* event) override;
    // Event 32: puts a device of the learned kind in the place of the device that learned it.
    void ReplaceDevice(const CEventBean& bean);
    // Recorder state changes reach the recorder's channel cameras.
    void ForwardStateToChannels(const CEventBean& bean);
    // The device object of a type code, or null for a code without a device kind here.
    static CDevice* CreateDevice(int type);
    // The first half of TakeOutDevice: erased (or replaced) under the write lock. The device, still
    // holding the registry's reference, or null when the id is not registered or the manager has
    // shut down.
    CDevice* EraseDevice(int id, CDevice* replacement = nullptr);
    // The second half: PreDestroy, detached from the manager and handed to the collector.
    void RetireDevice(CDevice* device);
    // Deletes the sub-devices of id, each through DelElement; the result is not looked at.
    void DelSubDevices(int id);
    // Deletes the device's row and the rows of its sub-devices in one transaction: 0, or the
    // failure, with every row kept.
    int DeleteDeviceRows(int id) const;
    // The rest of a removal from the registry: the operation-log row, the device retired and the
    // removal announced (event 17, p1 2). Nothing for a null device.
    void AnnounceRemoval(int id, CDevice* device);
    // Ids of the registered devices whose type code is in types (-1 in types matches type -1).
    static void ListIdsOfTypes(std::initializer_list<int> types, std::list<int>& ids);

    CSubject<CEventBean> m_oEventSubject;
    CGcThread m_oGc;
    std::mutex m_oCounterMutex;  // guards m_nMemoryId
    int m_nMemoryId = 0;
    std::unique_ptr<std::recursive_mutex> m_pChannelMutex;  // guards the channel counting
    std::mutex m_oAddMutex;                                 // a duplicate check and the change it guards form one step
    std::atomic<bool> m_bShutDown{false};  // set under the write lock by the call that ends the manager
};
