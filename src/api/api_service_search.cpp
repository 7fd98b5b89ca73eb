// Record search: synchronous searches filed by mode, the asynchronous remote search with its
// events 37, snapshots and the month status.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_localrecordfinder.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_session.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Right numbers for local and remote playback, passed to the session.
constexpr int kRightLocalPlay = 200;
constexpr int kRightRemotePlay = 201;
// A recorder search files at most this many cameras; any further listed cameras are ignored.
constexpr int kMaxRecorderCameras = 16;
// Mode 100 hands the result straight back without filing it. Mode 1 is the playback result,
// filtered by the play record type; every other mode merges into the instant result.
constexpr int kSearchAllMode = 100;
constexpr int kPlaybackMode = 1;
// The event id that carries asynchronous remote search results to the service observers.
constexpr int kRemoteSearchEvent = 37;

bool HasTimes(const CRecordBean& record)
{
    // -1 in either time marks a section without usable times; such sections never reach a result.
    return record.m_nBeginTime != -1 && record.m_nEndTime != -1;
}

// 255 keeps all, 2 and 64 their own flag, any other mask the alarm flags.
bool PassesType(const CRecordBean& record, unsigned mask)
{
    // The switch goes by the mask as a whole, not by its bits. A mask of 6 falls to the default
    // case and keeps alarm flags rather than flag 2.
    const unsigned flags = static_cast<unsigned>(record.m_nRecordType);
    switch (mask) {
        case 255:
            return true;
        case 2:
            return (flags & 2U) != 0;
        case 64:
            return (flags & 64U) != 0;
        default:
            // Any mask other than 255, 2 or 64 keeps records carrying any of flags 1, 4, 8 or 16.
            return (flags & (1U | 4U | 8U | 16U)) != 0;
    }
}

std::list<CRecordBean> WithTimes(const std::list<CRecordBean>& records)
{
    std::list<CRecordBean> kept;
    for (const CRecordBean& record : records) {
        if (HasTimes(record)) {
            kept.push_back(record);
        }
    }
    return kept;
}

// The recorder of a channel camera, held while it is used.
CRefAutoPtr<CDevice> RecorderOf(const CDevice& camera)
{
    CRefAutoPtr<CDevice> parent = CDevManager::GetDevice(camera.GetParentId());
    // Only a parent that is a CVodrelDevice counts as a recorder; any other parent yields an empty
    // pointer, as if no parent were found.
    if (!parent || dynamic_cast<CVodrelDevice*>(parent.Get()) == nullptr) {
        return CRefAutoPtr<CDevice>();
    }
    return parent;
}

void File(CSearchResult& result, unsigned long long key, std::list<CRecordBean> records, int code)
{
    // The record list and the result code are filed under the same camera key, so readers can pair
    // them.
    result.m_oRecordMap.emplace(key, std::move(records));
    result.m_oResultMap.emplace(key, code);
}

// One recorder camera of a synchronous search; false when the camera gets no entry.
template <class Search>
bool SearchOnRecorder(CSearchResult& result, unsigned long long key, bool searchable, int source, Search search)
{
    const int devId = CCommonUtil::DevIdOfCameraId(key);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found in CServiceManager::AvSearchRecord", devId);
        return false;
    }
    if (CFacadeRights::CheckCamera(kRightRemotePlay, key, "AvSearchRecord") != 0) {
        File(result, key, {}, CFacadeRights::kNoRight);
        return true;
    }
    // A camera whose type the caller cannot search, or one with no parent, gets an empty entry
    // with code 0. A refused camera gets kNoRight instead.
    if (!searchable || device->GetParentId() == -1) {
        File(result, key, {}, 0);
        return true;
    }
    const CRefAutoPtr<CDevice> recorder = RecorderOf(*device.Get());
    if (!recorder) {
        VYM_ERROR("device(id:%d) not found in CServiceManager::AvSearchRecord", device->GetParentId());
        return false;
    }
    std::list<CRecordBean> records;
    const int status =
        search(*static_cast<CVodrelDevice*>(recorder.Get()), CCommonUtil::GroupIdOfCameraId(key), devId, records);
    if (status != 0) {
        // The recorder's own code: the caller tells why, not only that the search failed.
        result.m_nSource = -1;
        File(result, key, {}, status);
        return true;
    }
    // m_nSource holds the value set by the last camera filed. A later success overwrites the -1
    // left by an earlier failure.
    result.m_nSource = source;
    File(result, key, WithTimes(records), 0);
    return true;
}

}  // namespace

int CServiceManager::AvSearchRecord(int mode, const std::list<unsigned long long>& cameras, int source, int begin,
                                    int end, CSearchResult& result)
{
    CSearchResult found;
    found.m_nSearchMode = mode;
    // Source 0 searches local files, and source 1 asks each camera's recorder. Any other source
    // files nothing but still passes the empty result through ProcessSearchRecord.
    if (source == 0) {
        CLocalRecordFinder finder;
        finder.InitVideoFinder();
        for (const unsigned long long key : cameras) {
            const int devId = CCommonUtil::DevIdOfCameraId(key);
            // A camera whose device is unknown gets no entry at all, unlike a refused camera,
            // which is filed with kNoRight.
            if (!CDevManager::GetDevice(devId)) {
                VYM_ERROR("device(id:%d) not found in CServiceManager::AvSearchRecord", devId);
                continue;
            }
            if (CFacadeRights::CheckCamera(kRightLocalPlay, key, "AvSearchRecord") != 0) {
                File(found, key, {}, CFacadeRights::kNoRight);
                continue;
            }
            std::list<CRecordBean> records;
            finder.SearchRecordVideo(CCommonUtil::GroupIdOfCameraId(key), devId, begin, end, records);
            found.m_nSource = 0;
            File(found, key, WithTimes(records), 0);
        }
    } else if (source == 1) {
        int taken = 0;
        for (const unsigned long long key : cameras) {
            // taken equals 16 on the 17th camera, so only the first 16 are searched.
            if (taken++ == kMaxRecorderCameras) {
                break;
            }
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(CCommonUtil::DevIdOfCameraId(key));
            const int type = device ? device->GetDevType() : -1;
            // Only these four device types are searched remotely; the others get an empty entry
            // with code 0.
            const bool searchable = type == 49 || type == 99 || type == 112 || type == 113;
            // This value becomes m_nSource on success: 257 for types 112 and 113, 260 for the
            // searchable rest.
            const int code = type == 112 || type == 113 ? 257 : 260;
            SearchOnRecorder(found, key, searchable, code,
                             [&](CVodrelDevice& recorder, int group, int devId, std::list<CRecordBean>& records) {
                                 return recorder.SearchRemoteRecordType(group, devId, begin, end, records);
                             });
        }
    } else {
        VYM_WARN("Enter into unusual branch in CServiceManager::AvSearchRecord");
    }
    ProcessSearchRecord(mode, found, result);
    return 0;
}

int CServiceManager::AvSearchRecord(int mode, const std::list<unsigned long long>& cameras, int source, int begin,
                                    int end, bool* area, int sensitivity, CSearchResult& result)
{
    if (area == nullptr) {
        VYM_ERROR("invalid param in CServiceManager::AvSearchRecord smart search");
        return 2;
    }
    CMacroBlockInfoBean grid;
    for (int i = 0; i < CMacroBlockInfoBean::BLOCK_COUNT; ++i) {
        // Only the low bit of each of the BLOCK_COUNT entries is used. area must hold at least
        // that many elements.
        grid.m_byBlocks[i] = (static_cast<unsigned char>(area[i]) & 1U) != 0 ? 1 : 0;
    }
    // Only the low byte is kept, so a sensitivity of 300 becomes 44.
    grid.m_bySensitivity = static_cast<unsigned char>(sensitivity & 0xFF);

    CSearchResult found;
    found.m_nSearchMode = mode;
    if (source == 1) {
        for (const unsigned long long key : cameras) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(CCommonUtil::DevIdOfCameraId(key));
            const int type = device ? device->GetDevType() : -1;
            // The smart search accepts only types 49 and 99, and its source is always 260.
            SearchOnRecorder(found, key, type == 49 || type == 99, 260,
                             [&](CVodrelDevice& recorder, int group, int devId, std::list<CRecordBean>& records) {
                                 return recorder.SearchRemoteRecord(group, devId, begin, end, grid, records);
                             });
        }
    } else {
        VYM_WARN("Enter into unusual branch in CServiceManager::AvSearchRecord smart search");
    }
    ProcessSearchRecord(mode, found, result);
    return 0;
}

void CServiceManager::ProcessSearchRecord(int mode, const CSearchResult& found, CSearchResult& out)
{
    // This mode takes no lock and leaves both filed results untouched.
    if (mode == kSearchAllMode) {
        out = found;
        return;
    }
    // The lock guards both filed results and covers reading playRecordType.
    std::lock_guard<std::mutex> lock(d->searchResultMutex);
    if (mode != kPlaybackMode) {
        // Each camera's newest sections replace only its own: panes searching different cameras at
        // once each find theirs when they play.
        CSearchResult& filed = d->instantSearchResult;
        // Cameras absent from this search keep their earlier sections and codes in the filed
        // result.
        filed.m_nSearchMode = found.m_nSearchMode;
        filed.m_nSource = found.m_nSource;
        for (const auto& entry : found.m_oRecordMap) {
            filed.m_oRecordMap[entry.first] = entry.second;
        }
        for (const auto& entry : found.m_oResultMap) {
            filed.m_oResultMap[entry.first] = entry.second;
        }
        out = found;
        return;
    }
    // The stored playback result stays unfiltered, so the type mask is applied to each caller's
    // copy only.
    d->playbackSearchResult = found;
    const unsigned mask = d->playRecordType;
    out = d->playbackSearchResult;
    if (mask == 255) {
        return;
    }
    // Only the record map is rebuilt; the result codes are kept as searched.
    out.m_oRecordMap.clear();
    for (const auto& entry : d->playbackSearchResult.m_oRecordMap) {
        // operator[] creates the entry first, so a camera whose records all fail the mask still
        // appears with an empty list.
        std::list<CRecordBean>& kept = out.m_oRecordMap[entry.first];
        for (const CRecordBean& record : entry.second) {
            if (PassesType(record, mask)) {
                kept.push_back(record);
            }
        }
    }
}

int CServiceManager::AvSearchRecord(const std::list<unsigned long long>& cameras, int begin, int end, unsigned int type,
                                    unsigned int searchId)
{
    // The task searches without asking again: a camera without the right is left out here.
    std::list<unsigned long long> allowed;
    for (const unsigned long long key : cameras) {
        // A refused camera is only logged; unlike the synchronous search, it gets no kNoRight
        // entry.
        if (CFacadeRights::CheckCamera(kRightRemotePlay, key, "AvSearchRecord") == 0) {
            allowed.push_back(key);
        }
    }
    // With no allowed camera, no task starts and no event 37 is sent, yet the call still returns
    // 0.
    if (!allowed.empty()) {
        (new CMTSearchRecTaskThread(allowed, begin, end, type, searchId))->StartTask();
    }
    return 0;
}

int CServiceManager::AvSearchRecordRemote(unsigned long long camera, int begin, int end, unsigned int type)
{
    // The caller's search carries search id 0 and is checked for the right, unlike the task's
    // searches.
    return d->SearchRemote(camera, begin, end, type, true, 0);
}

int CServiceManager::Private::SearchRemote(unsigned long long camera, int begin, int end, unsigned type,
                                           bool checkRight, unsigned searchId)
{
    const int devId = CCommonUtil::DevIdOfCameraId(camera);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        // Codes 8 and 1 are returned without an event when the device is missing; the event forms
        // below send code 8 or the recorder's own code.
        return 8;
    }
    VYM_WARN("AvSearchRecordRemote Start %d!", devId);
    if (checkRight && CFacadeRights::CheckCamera(kRightRemotePlay, camera, "AvSearchRecordRemote") != 0) {
        return CFacadeRights::kNoRight;
    }
    // The event's list and notice live until every observer has returned; observers copy them. A
    // search that failed is told with its code and no sections, so that no observer takes it for
    // a camera that recorded nothing.
    const auto tell = [this, camera, devId, begin, end, type, searchId](std::list<CRecordBean> sections, int code) {
        const auto found = std::make_unique<std::list<CRecordBean>>(std::move(sections));
        auto notice = std::make_unique<CSearchRecResultBean>(begin, end, type, static_cast<unsigned>(code));
        notice->m_uSearchId = searchId;
        serviceEvents.Notify(CEventBean(
            kRemoteSearchEvent, devId, static_cast<long long>(reinterpret_cast<intptr_t>(found.get())),
            CCommonUtil::GroupIdOfCameraId(camera), static_cast<long long>(reinterpret_cast<intptr_t>(notice.get()))));
    };
    std::list<CRecordBean> records;
    const int kind = device->GetDevType();
    // A camera that is not a type 49 or 99 channel camera skips the recorder. It reports an empty
    // list with code 0.
    if (device->GetParentId() != -1 && (kind == 49 || kind == 99)) {
        const CRefAutoPtr<CDevice> recorder = RecorderOf(*device.Get());
        if (!recorder) {
            VYM_ERROR("device(id:%d) not found", devId);
            tell({}, 8);
            return 8;
        }
        const int status =
            static_cast<CVodrelDevice*>(recorder.Get())
                ->SearchRemoteRecord(CCommonUtil::GroupIdOfCameraId(camera), devId, begin, end, type, records);
        if (status != 0) {
            VYM_ERROR("AvSearchRecordRemote of device(id:%d) failed(retcode:%d)", devId, status);
            tell({}, status);
            // The caller gets 1, while observers get the recorder's own status in the notice.
            return 1;
        }
    }
    std::list<CRecordBean> found;
    for (const CRecordBean& record : records) {
        // The type mask here follows the same rules as PassesType, so 255 keeps every timed
        // section.
        if (HasTimes(record) && PassesType(record, type)) {
            found.push_back(record);
        }
    }
    tell(std::move(found), 0);
    VYM_WARN("AvSearchRecordRemote End %d!", devId);
    return 0;
}

int CServiceManager::AvSearchSnap(const std::list<unsigned long long>& cameras, int begin, int end,
                                  std::map<unsigned long long, std::list<CSnapBean>>& snaps) const
{
    CLocalRecordFinder finder;
    finder.InitSnapFinder();
    for (const unsigned long long key : cameras) {
        // Either playback right is enough for snapshots.
        if (CSession::QueryUserPermission(kRightLocalPlay, key) != 1 &&
            CSession::QueryUserPermission(kRightRemotePlay, key) != 1) {
            VYM_WARN("AvSearchSnap: no right %d or %d on camera 0x%llx", kRightLocalPlay, kRightRemotePlay, key);
            // A camera without either right is skipped and gets no map entry.
            continue;
        }
        std::list<CSnapBean> found;
        finder.SearchRecordSnap(CCommonUtil::GroupIdOfCameraId(key), CCommonUtil::DevIdOfCameraId(key), begin, end,
                                found);
        // If the key is already in the map, this camera's snapshots are not filed.
        snaps.emplace(key, std::move(found));
    }
    return 0;
}

int CServiceManager::AvQureryRecordMonthStatus(unsigned long long camera, int first, int second,
                                               CRecordMonthStatus& status) const
{
    const int devId = CCommonUtil::DevIdOfCameraId(camera);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    if (CFacadeRights::CheckCamera(kRightRemotePlay, camera, "AvQureryRecordMonthStatus") != 0) {
        return CFacadeRights::kNoRight;
    }
    // Only a type 49 camera with a parent has a month status. Any other camera gets 1 after the
    // right check passes.
    if (device->GetParentId() == -1 || device->GetDevType() != 49) {
        return 1;
    }
    const CRefAutoPtr<CDevice> recorder = RecorderOf(*device.Get());
    if (!recorder) {
        VYM_ERROR("device(id:%d) not found", device->GetParentId());
        return 8;
    }
    // The recorder's code is returned unchanged.
    return static_cast<CVodrelDevice*>(recorder.Get())
        ->QueryRemoteRecordByMonth(CCommonUtil::GroupIdOfCameraId(camera), devId, first, second, status);
}

void CServiceManager::Private::InstallSearchFunction()
{
    CMTSearchRecTaskThread::SetSearchFunction(
        [this](unsigned long long camera, int begin, int end, unsigned int type, unsigned int searchId) {
            // The task's searches skip the right check because AvSearchRecord already left out
            // refused cameras. They carry the task's search id into each notice.
            return SearchRemote(camera, begin, end, type, false, searchId);
        });
}
