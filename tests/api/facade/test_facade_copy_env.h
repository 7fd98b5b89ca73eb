#pragma once

// Recording plans and copies: recorders and cameras of the test's own put straight into the
// started registry (a storage journal, chosen answers, a chosen bit rate), and a log of the
// type-30 copy events that copies each payload while it is valid.

#include "test_facade_env.h"

#include "common/common_pooljob.h"
#include "mc/device/mc_ipcdevice.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "support/vym_notify_log.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

// A recorder whose storage answers the test chooses; every storage call is journalled.
class FakeStorageRecorder : public CVodrelDevice
{
public:
    int GetStoreCapacity(CStoreCapBean& capacity) override
    {
        Note("GetStoreCapacity", -1);
        capacity.m_nFreeSpace = m_nCapacity;
        return 0;
    }
    int GetStoreRes(int camera, CStoreSrcBean& source) override
    {
        Note("GetStoreRes", camera);
        if (m_nStoreResAnswer == 0) {
            source = m_oHeld;
        }
        return m_nStoreResAnswer;
    }
    int SetStoreRes(int camera, const CStoreSrcBean& source) override
    {
        Note("SetStoreRes", camera);
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oLastSet = source;
        return m_nWriteAnswer;
    }
    int DelStoreRes(int camera, unsigned int /*stream*/) override
    {
        Note("DelStoreRes", camera);
        return m_nDelAnswer;
    }
    int GetStorePlan(int camera, unsigned int /*stream*/, CPlanBean& /*plan*/) override
    {
        Note("GetStorePlan", camera);
        return 0;
    }
    int SetStorePlan(int camera, unsigned int /*stream*/, const CPlanBean& /*plan*/) override
    {
        Note("SetStorePlan", camera);
        std::unique_lock<std::mutex> lock(m_oGateMutex);
        ++m_nWaiting;
        m_oGate.notify_all();
        m_oGate.wait_for(lock, std::chrono::milliseconds(ScaledBound(60000)), [this] { return m_bOpen; });
        --m_nWaiting;
        return m_nWriteAnswer;
    }
    int DelStorePlan(int camera, unsigned int /*stream*/) override
    {
        Note("DelStorePlan", camera);
        return 0;
    }
    int GetStorePlanState(int camera, unsigned int /*stream*/, int* state) override
    {
        Note("GetStorePlanState", camera);
        *state = 1;
        return 0;
    }
    int SetStorePlanState(int camera, unsigned int /*stream*/, int /*state*/) override
    {
        Note("SetStorePlanState", camera);
        return m_nWriteAnswer;
    }

    // While closed, a plan write waits for it to open (bounded).
    void CloseGate()
    {
        std::lock_guard<std::mutex> lock(m_oGateMutex);
        m_bOpen = false;
    }
    void OpenGate()
    {
        {
            std::lock_guard<std::mutex> lock(m_oGateMutex);
            m_bOpen = true;
        }
        m_oGate.notify_all();
    }
    // True once a plan write waits at the closed gate.
    bool WaitForWriteAtGate()
    {
        std::unique_lock<std::mutex> lock(m_oGateMutex);
        return m_oGate.wait_for(lock, std::chrono::milliseconds(ScaledBound(10000)), [this] { return m_nWaiting > 0; });
    }

    std::vector<std::string> TakeJournal()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        std::vector<std::string> out;
        out.swap(m_oJournal);
        return out;
    }
    CStoreSrcBean LastSet()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oLastSet;
    }

    int m_nCapacity = 0;
    int m_nStoreResAnswer = 0;
    int m_nWriteAnswer = 0;
    int m_nDelAnswer = 0;
    CStoreSrcBean m_oHeld;

private:
    void Note(const char* call, int camera)
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oJournal.push_back(std::string(call) + "(" + std::to_string(camera) + ")");
    }

    std::mutex m_oMutex;
    std::vector<std::string> m_oJournal;
    CStoreSrcBean m_oLastSet;
    std::mutex m_oGateMutex;
    std::condition_variable m_oGate;
    bool m_bOpen = true;
    int m_nWaiting = 0;
};

// A camera whose main stream has the bit rate the test chooses; it never logs in.
class FakeRateCamera : public CVodrelCamera
{
public:
    using CVodrelCamera::GetStreamInfo;
    explicit FakeRateCamera(int kbps) : m_nKbps(kbps) {}
    int GetStreamInfo(unsigned int /*stream*/, CStreamBean& info) override
    {
        info.m_nBitRate = m_nKbps;
        return 0;
    }

private:
    int m_nKbps;
};

// One type-30 event with copies of what its payload pointed to.
struct CopyEvent {
    long long objectId = 0;
    long long p1 = 0;
    long long kind = 0;
    std::vector<unsigned long long> cameras;  // kind 2
    std::vector<int> devices;                 // kind 4
    int taskId = -1;                          // kinds 3 and 5
    unsigned long long target = 0;            // kind 3 camera key, kind 5 device id
    int result = -1;                          // kinds 3 and 5
    int idTakenAtEnd = -1;                    // kinds 6 and 7: the id a new batch task got then
};

class CopyEventLog : public FencedObserver<CEventBean>
{
public:
    explicit CopyEventLog(CServiceManager* service) : m_pService(service) {}

    void OnUpdate(const CEventBean& bean) override
    {
        if (bean.m_nType != 30 || bean.m_llParam3 != -1 || bean.m_llParam2 < 2) {
            return;
        }
        CopyEvent event;
        event.objectId = bean.m_llObjectId;
        event.p1 = bean.m_llParam1;
        event.kind = bean.m_llParam2;
        const void* payload = reinterpret_cast<const void*>(static_cast<intptr_t>(bean.m_llParam1));
        switch (event.kind) {
            case 2: {
                const auto* list = static_cast<const std::list<unsigned long long>*>(payload);
                event.cameras.assign(list->begin(), list->end());
                break;
            }
            case 4: {
                const auto* list = static_cast<const std::list<int>*>(payload);
                event.devices.assign(list->begin(), list->end());
                break;
            }
            case 3: {
                WaitWhileHeld();
                const auto* report = static_cast<const CNewSubRecplanBean*>(payload);
                event.taskId = report->m_nTaskId;
                event.target = report->m_ullCameraId;
                event.result = report->m_nResult;
                break;
            }
            case 5: {
                WaitWhileHeld();
                const auto* report = static_cast<const CNewCopySubAlarmCfgBean*>(payload);
                event.taskId = report->m_nTaskId;
                event.target = static_cast<unsigned long long>(report->m_nDevId);
                event.result = report->m_nResult;
                break;
            }
            case 6:
            case 7: {
                // The copy's own id must still be taken while its end is told.
                unsigned int id = 0;
                if (m_pService->GetBatchTaskId(id) == 0) {
                    event.idTakenAtEnd = static_cast<int>(id);
                    m_pService->FreeBatchTaskId(id);
                }
                break;
            }
            default:
                return;
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oEvents.push_back(event);
    }

    // While held, every copy stops at its first target's report for at most the bound: none ends,
    // none frees its id.
    void Hold(std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        std::lock_guard<std::mutex> lock(m_oGateMutex);
        m_bHeld = true;
        m_oHoldBound = bound;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_oGateMutex);
            m_bHeld = false;
        }
        m_oGate.notify_all();
    }

    // The copies stopped at the gate now.
    int Waiting() const
    {
        std::lock_guard<std::mutex> lock(m_oGateMutex);
        return m_nWaiting;
    }
    // Waits, within the bound, until that many copies stopped at the gate. Serves no events: a
    // copy held there holds the service-event subject, and a posted event that notifies a service
    // event would block the waiting thread until the hold ends.
    bool WaitForWaiting(int count, std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_oGateMutex);
        return m_oGate.wait_for(lock, bound, [this, count] { return m_nWaiting == count; });
    }

    std::vector<CopyEvent> Events() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oEvents;
    }
    // The events of the plan copy (kinds 2, 3, 6) or of the alarm copy (4, 5, 7).
    std::vector<CopyEvent> Of(bool plan) const
    {
        std::vector<CopyEvent> out;
        for (const CopyEvent& event : Events()) {
            const bool isPlan = event.kind == 2 || event.kind == 3 || event.kind == 6;
            if (isPlan == plan) {
                out.push_back(event);
            }
        }
        return out;
    }
    size_t Ends() const
    {
        size_t ends = 0;
        for (const CopyEvent& event : Events()) {
            ends += event.kind == 6 || event.kind == 7 ? 1 : 0;
        }
        return ends;
    }

private:
    void WaitWhileHeld()
    {
        std::unique_lock<std::mutex> lock(m_oGateMutex);
        ++m_nWaiting;
        m_oGate.notify_all();
        if (!m_oGate.wait_for(lock, m_oHoldBound, [this] { return !m_bHeld; })) {
            m_bHeld = false;  // a hold past its bound lets every copy go on
            m_oGate.notify_all();
        }
        --m_nWaiting;
    }

    CServiceManager* m_pService;
    mutable std::mutex m_oGateMutex;
    std::condition_variable m_oGate;
    bool m_bHeld = false;
    std::chrono::milliseconds m_oHoldBound{0};
    int m_nWaiting = 0;
    mutable std::mutex m_oMutex;
    std::vector<CopyEvent> m_oEvents;
};

class CopyFacadeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(Service()->AttachServiceEvent(&m_oCopies), 0);
    }

    void TearDown() override
    {
        // Every copy has ended once the pool is idle.
        EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
        Service()->DetachServiceEvent(&m_oCopies);
        m_oCopies.Settle();
        FacadeTest::TearDown();
    }

    // Puts a device object of the test's own into the started registry, which owns it from here
    // on and hands it to its collector at clean-up.
    template <class Device>
    static Device* Plant(Device* device, int id, int type, int parent)
    {
        CDeviceBean record = MakeDevice(id, type, "127.0.0.99", parent, kRecPort);
        device->SetDevInfo(record);
        std::unique_lock<std::shared_mutex> lock(CDevManager::sm_oRwLock);
        CDevManager::sm_oDevMap[id] = device;
        return device;
    }

    static FakeStorageRecorder* PlantRecorder(int id, int type)
    {
        return Plant(new FakeStorageRecorder(), id, type, -1);
    }
    static FakeRateCamera* PlantCamera(int id, int parent, int kbps = 4096)
    {
        return Plant(new FakeRateCamera(kbps), id, 49, parent);
    }

    bool WaitForEnds(size_t ends) const
    {
        return WaitUntil([this, ends] { return m_oCopies.Ends() >= ends; }) &&
               WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000));
    }

    CopyEventLog m_oCopies{CServiceManager::GetInstance()};
};
