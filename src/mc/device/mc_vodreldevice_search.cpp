// The recorder's record searches and downloads.

#include "mc/device/mc_vodreldevice.h"

#include "common/api_log.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "util/api_util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Every record built by a device search is marked with this source value.
constexpr int kDeviceSearchSource = 260;
// These record types are bit-like values. The converters return them, the request's type selects
// them, and records carry them in m_nRecordType.
constexpr int kRecordGeneral = 2;
constexpr int kRecordAlarm = 4;
constexpr int kRecordManual = 8;
constexpr int kRecordOther = 64;
// Every result of a smart (grid) search gets this type.
constexpr int kRecordSmart = 32;
constexpr int kRecordAll = 255;
// StartDownload copies at most this many characters of a record's file name.
constexpr int kPlaybackNameLimit = 259;

// An SDK search that is closed when its search ends, whatever way it ends. Every search has its
// own: one search can never close another's.
class CFindHandle
{
public:
    CFindHandle() = default;
    ~CFindHandle() { Close(); }
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;

    // Gives the SDK the address to write a newly opened handle into. Get reads the handle back.
    long long* Out() { return &m_llHandle; }
    long long Get() const { return m_llHandle; }
    // 0, or the close's code; a search that never opened needs no close.
    int Close()
    {
        // The handle is reset to -1 before closing, so an explicit Close followed by the
        // destructor closes only once.
        const long long handle = m_llHandle;
        m_llHandle = -1;
        if (handle == -1 || handle == 0) {
            return 0;
        }
        return CVodrelSdkUtil::GetInstance()->VODREL_CloseVodFind(handle);
    }

private:
    // -1 marks a handle that was never opened. 0 is treated the same way by Close.
    long long m_llHandle = -1;
};

// Searches [begin, end] piece by piece: pieces of at most piece + 1 seconds that do not overlap, in
// 64 bits so that a span reaching the end of the int range ends. The first piece that fails ends
// the search with its code and hands over nothing: part of a span would read as all of it. A
// recorder that is not logged in is not asked at all: its callers are told it is offline.
template <class Search>
int SearchSpan(bool online, int begin, int end, long long piece, std::list<CRecordBean>& records, Search search)
{
    // The offline check applies only to a non-empty span. When begin > end, 0 is returned and
    // records is untouched, even if the recorder is offline.
    if (!online && begin <= end) {
        VYM_ERROR("record search of [%d, %d] failed: the recorder is offline", begin, end);
        return DEV_STATE_OFFLINE;
    }
    std::list<CRecordBean> found;
    long long from = begin;
    const long long to = end;
    while (from <= to) {
        // With piece 86399, the span [0, 200000] is searched as [0, 86399], [86400, 172799] and
        // [172800, 200000].
        const long long pieceEnd = from + piece < to ? from + piece : to;
        const int result = search(static_cast<int>(from), static_cast<int>(pieceEnd), found);
        if (result != 0) {
            VYM_ERROR("record search of [%lld, %lld] failed(retcode:%d)", from, pieceEnd, result);
            return result;
        }
        // In 64 bits, pieceEnd + 1 can pass INT_MAX without wrapping, so a span ending there
        // stops.
        from = pieceEnd + 1;
    }
    // Records are handed over only after every piece has succeeded.
    records.splice(records.end(), found);
    return 0;
}

CRecordBean MakeRecord(int group, int camera, const std::string& address, const tagVODRELEventFindData& data, int type)
{
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(CCommonUtil::MakeCameraId(group, camera));
    record.m_nSource = kDeviceSearchSource;
    record.m_oUrl.m_strFileName = std::string(data.szFileName, ::strnlen(data.szFileName, sizeof(data.szFileName)));
    record.m_oUrl.m_strDevIp = address;
    // The SDK's 64-bit times are cut to int for the record.
    record.m_nBeginTime = static_cast<int>(data.llBegin);
    record.m_nEndTime = static_cast<int>(data.llEnd);
    record.m_nRecordType = type;
    return record;
}

// The largest event type of a search entry, 0 for an entry without any.
int LargestEventType(const tagVODRELEventFindData& data)
{
    // Clamps the entry's type count to [0, VODREL_MAX_EVENT_TYPES].
    const int count = std::max(0, std::min(data.nTypeCount, static_cast<int>(VODREL_MAX_EVENT_TYPES)));
    int largest = 0;
    for (int i = 0; i < count; ++i) {
        // The search starts at 0, so negative types never win. For example, types {3, 7, 2} give
        // 7.
        largest = std::max(largest, data.nTypes[i]);
    }
    return largest;
}

// Fetches the entries of an open search until the SDK says there are no more, each made into a
// record by `make`. Any other failing fetch fails the whole search with its code, and `records`
// is left as it was: the entries so far are not what the recorder holds.
template <class Make>
int FetchEntries(long long find, std::list<CRecordBean>& records, Make make)
{
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    std::list<CRecordBean> found;
    for (;;) {
        tagVODRELEventFindData data;
        std::memset(&data, 0, sizeof(data));
        const int result = sdk->VODREL_FindNextFileByEventOrSmart(find, &data);
        // The end code stops the loop normally. The handle is not closed here; the caller's
        // CFindHandle does that.
        if (result == CVodrelSdkUtil::kFindEnd) {
            VYM_DEBUG("VODREL_GetNextVodFile finish");
            break;
        }
        if (result != 0) {
            VYM_ERROR("VODREL_FindNextFileByEventOrSmart failed(retcode:%d)", result);
            return result;
        }
        found.push_back(make(data));
    }
    records.splice(records.end(), found);
    return 0;
}

}  // namespace

CVodrelCamera* CVodrelDevice::FindCamera(int camera, CRefAutoPtr<CDevice>& holder)
{
    // holder keeps the device referenced while the caller uses the returned pointer. The result is
    // null when the device is missing or is not a CVodrelCamera.
    holder = CDevManager::GetDevice(camera);
    auto* found = dynamic_cast<CVodrelCamera*>(holder.Get());
    if (found == nullptr) {
        VYM_ERROR("device(id:%d) not found", camera);
    }
    return found;
}

int CVodrelDevice::ChannelOf(const CDevice& camera)
{
    const std::string code = camera.GetDevCode();
    // The channel is the leading number of the camera part of the device code.
    return static_cast<int>(std::atol(GetCamCode(code)));
}

// ------------------------------------------------------------------ spans

int CVodrelDevice::SearchRemoteRecord(int group, int camera, int begin, int end, unsigned int type,
                                      std::list<CRecordBean>& records)
{
    // Whether the recorder is online is judged once, up front. Each piece then fetches the login
    // block again itself.
    return SearchSpan(BlockFor(GetLoginBlock()) != nullptr, begin, end, kSearchPieceSeconds, records,
                      [&](int from, int to, std::list<CRecordBean>& found) {
                          return SearchRecordMaxInterv24Hours(group, camera, from, to, type, found);
                      });
}

int CVodrelDevice::SearchRemoteRecordType(int group, int camera, int begin, int end, std::list<CRecordBean>& records)
{
    return SearchSpan(BlockFor(GetLoginBlock()) != nullptr, begin, end, kSearchPieceSeconds, records,
                      [&](int from, int to, std::list<CRecordBean>& found) {
                          return SearchRecordMaxInterv24HoursType(group, camera, from, to, found);
                      });
}

int CVodrelDevice::SearchRemoteRecord(int group, int camera, int begin, int end, CMacroBlockInfoBean& grid,
                                      std::list<CRecordBean>& records)
{
    return SearchSpan(BlockFor(GetLoginBlock()) != nullptr, begin, end, kSearchPieceSeconds, records,
                      [&](int from, int to, std::list<CRecordBean>& found) {
                          return SearchRecordMaxInterv24Hours(group, camera, from, to, grid, found);
                      });
}

int CVodrelDevice::QueryRemoteRecordByMonth(int /*group*/, int /*camera*/, int /*year*/, int /*month*/,
                                            CRecordMonthStatus& /*status*/)
{
    // Returns 4 and leaves status unfilled.
    return 4;
}

// ------------------------------------------------------------------ one piece

int CVodrelDevice::SearchRecordMaxInterv24Hours(int group, int camera, int begin, int end, unsigned int type,
                                                std::list<CRecordBean>& records)
{
    CRefAutoPtr<CDevice> holder;
    if (FindCamera(camera, holder) == nullptr) {
        // A missing camera gives 8 before anything is asked of the SDK.
        return 8;
    }
    tagVODRELEventFindCond condition;
    std::memset(&condition, 0, sizeof(condition));
    // The helper sets the flag and appends each type, counting them in nTypeCount.
    auto setTypes = [&condition](int flag, std::initializer_list<int> types) {
        condition.nFlag = flag;
        for (const int eventType : types) {
            condition.nTypes[condition.nTypeCount++] = eventType;
        }
    };
    switch (type) {
        case kRecordGeneral:
            setTypes(0, {1});
            break;
        case kRecordAlarm:
            setTypes(1, {2, 3, 4, 5});
            break;
        case kRecordOther:
            setTypes(1, {6, 7, 8, 9});
            break;
        case kRecordAll:
            setTypes(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
            break;
        // Any other type, including kRecordManual and kRecordSmart, returns 1 without searching.
        default:
            return 1;
    }
    condition.nChannel = ChannelOf(*holder.Get());
    condition.llBegin = begin;
    condition.llEnd = end;

    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    VYM_DEBUG("VODREL_FindVodFileByEvent start!");
    CFindHandle find;
    // The find handle closes when find leaves scope, after FetchEntries returns. The close's code
    // is not checked on this path.
    const int result = sdk->VODREL_FindVodFileByEvent(BlockFor(block), &condition, find.Out());
    if (result != 0) {
        VYM_ERROR("VODREL_FindVodFileByEvent failed(retcode:%d)", result);
        return result;
    }
    const std::string address = GetIp();
    return FetchEntries(find.Get(), records, [&](const tagVODRELEventFindData& data) {
        const int recordType =
            type == kRecordAll ? ConvertTypeVodRelToVy(LargestEventType(data)) : static_cast<int>(type);
        return MakeRecord(group, camera, address, data, recordType);
    });
}

int CVodrelDevice::SearchRecordMaxInterv24HoursType(int group, int camera, int begin, int end,
                                                    std::list<CRecordBean>& records)
{
    CRefAutoPtr<CDevice> holder;
    if (FindCamera(camera, holder) == nullptr) {
        return 8;
    }
    tagVODRELEventFindCond condition;
    std::memset(&condition, 0, sizeof(condition));
    // Event types 1 and 2 are requested.
    condition.nFlag = 1;
    condition.nTypeCount = 2;
    condition.nTypes[0] = 1;
    condition.nTypes[1] = 2;
    condition.nChannel = ChannelOf(*holder.Get());
    condition.llBegin = begin;
    condition.llEnd = end;

    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    CFindHandle find;
    int result = sdk->VODREL_FindFileByEvent(BlockFor(block), &condition, find.Out());
    if (result != 0) {
        VYM_ERROR("VODREL_FindFileByEvent failed(retcode:%d)", result);
        // If opening this search fails, the same piece is searched again with all event types, and
        // that search's result is returned.
        return SearchRecordMaxInterv24Hours(group, camera, begin, end, kRecordAll, records);
    }
    const std::string address = GetIp();
    std::list<CRecordBean> found;
    result = FetchEntries(find.Get(), found, [&](const tagVODRELEventFindData& data) {
        return MakeRecord(group, camera, address, data,
                          ConvertRecordType(static_cast<unsigned char>(data.nTypes[0] & 0xFF)));
    });
    // The search is closed explicitly so its code can be checked. A fetch error takes precedence
    // over a close error, and in either case records stays as it was.
    const int closed = find.Close();
    if (result != 0) {
        return result;
    }
    if (closed != 0) {
        VYM_ERROR("VODREL_FindClose failed(errcode:%d)", closed);
        return closed;
    }
    records.splice(records.end(), found);
    return 0;
}

int CVodrelDevice::SearchRecordMaxInterv24Hours(int group, int camera, int begin, int end, CMacroBlockInfoBean& grid,
                                                std::list<CRecordBean>& records)
{
    tagVODRELSmartFindCond condition;
    // The two grids have the same size, so the memcpy copies the caller's whole grid.
    static_assert(sizeof(grid.m_byBlocks) == sizeof(condition.byGrid), "smart search grid size");
    std::memset(&condition, 0, sizeof(condition));
    condition.nSensitivity = grid.m_bySensitivity;
    condition.llBegin = begin;
    condition.llEnd = end;
    std::memcpy(condition.byGrid, grid.m_byBlocks, sizeof(condition.byGrid));
    CRefAutoPtr<CDevice> holder;
    // The camera is looked up only after the condition has been filled. A miss still returns 8
    // before any SDK call.
    if (FindCamera(camera, holder) == nullptr) {
        return 8;
    }
    condition.nChannel = ChannelOf(*holder.Get());

    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    CFindHandle find;
    int result = sdk->VODREL_FindFileBySmart(BlockFor(block), &condition, find.Out());
    if (result != 0) {
        VYM_ERROR("VODREL_FindVodFile failed(retcode:%d)", result);
        return result;
    }
    const std::string address = GetIp();
    std::list<CRecordBean> found;
    result = FetchEntries(find.Get(), found, [&](const tagVODRELEventFindData& data) {
        return MakeRecord(group, camera, address, data, kRecordSmart);
    });
    const int closed = find.Close();
    if (result != 0) {
        return result;
    }
    if (closed != 0) {
        VYM_ERROR("envr find vod stream failed(errcode:%d)", closed);
        return closed;
    }
    records.splice(records.end(), found);
    return 0;
}

int CVodrelDevice::ConvertTypeVodRelToVy(int type)
{
    if (type == 2) {
        return kRecordManual;
    }
    if (type >= 3 && type <= 5) {
        return kRecordAlarm;
    }
    if (type >= 6 && type <= 11) {
        return kRecordOther;
    }
    return kRecordGeneral;
}

int CVodrelDevice::ConvertRecordType(unsigned char type)
{
    // This mapping differs from ConvertTypeVodRelToVy: 4 gives 1 and 6 gives alarm.
    switch (type) {
        case 2:
            return kRecordManual;
        case 3:
        case 5:
        case 6:
            return kRecordAlarm;
        case 4:
            return 1;
        default:
            return kRecordGeneral;
    }
}

// ------------------------------------------------------------------ downloads

int CVodrelDevice::StartDownload(int /*reserved*/, const CRecordBean& record, const char* path, long long* handle)
{
    if (path == nullptr || handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    // Refused with DEV_STATE_OFFLINE when there is no login, before anything is built.
    if (BlockFor(block) == nullptr) {
        VYM_ERROR("download of device(id:%d) refused: the recorder is offline", GetDevId());
        return DEV_STATE_OFFLINE;
    }
    tagVODRELPlayBackInfo info;
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.szName, record.m_oUrl.m_strFileName.c_str(), kPlaybackNameLimit);
    info.llBegin = record.m_nBeginTime;
    info.llEnd = record.m_nEndTime;
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_GetFileByName(BlockFor(block), &info, path, record.m_nRecordType, handle);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::VODREL_GetFileByName Failed(retcode:%d) in CVodrelDevice::StartDownload", result);
        return result;
    }
    return 0;
}

int CVodrelDevice::StopDownload(long long handle)
{
    // Stops the download behind a handle that StartDownload or StartMultiSectionDownload filled.
    // The SDK code is returned.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopGetFile(handle);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::VODREL_StopGetFile Failed(retcode:%d) in CVodrelDevice::StopDownload", result);
    }
    return result;
}

int CVodrelDevice::QueryDownloadTime(long long handle, int* time)
{
    if (time == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The SDK writes the position as a 64-bit number.
    long long position = 0;
    // *time is written only on success, and the 64-bit position is cut to int.
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_PlayBackControl(handle, VODREL_PLAYCTRL_GET_TIME, &position);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::QueryDownloadTime Failed(retcode:%d)", result);
        return result;
    }
    *time = static_cast<int>(position);
    return 0;
}

int CVodrelDevice::StartMultiSectionDownload(int camera, unsigned int format, int begin, int end, const char* path,
                                             long long* handle)
{
    if (path == nullptr || handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    CRefAutoPtr<CDevice> holder;
    if (FindCamera(camera, holder) == nullptr) {
        return 8;
    }
    tagVODRELPlayBackCondition condition;
    std::memset(&condition, 0, sizeof(condition));
    condition.nChannel = ChannelOf(*holder.Get());
    condition.llBegin = begin;
    condition.llEnd = end;
    // The stream type is always 1. The format argument goes to the SDK separately.
    condition.nStreamType = 1;

    const int parentId = holder->GetParentId();
    CRefAutoPtr<CDevice> parentHolder = CDevManager::GetDevice(parentId);
    auto* parent = dynamic_cast<CVodrelDevice*>(parentHolder.Get());
    if (parent == nullptr) {
        VYM_ERROR("device(id:%d) not found", parentId);
        return 8;
    }
    // The connect mode is taken from the camera's parent device: 3 for direct login, otherwise 0.
    condition.nConnectType = parent->GetConnMode() == WUX_LOGIN_DIRECT ? 3 : 0;

    // The login used is this recorder's, not the parent's found above.
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    if (BlockFor(block) == nullptr) {
        VYM_ERROR("download of device(id:%d) refused: the recorder is offline", camera);
        return DEV_STATE_OFFLINE;
    }
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_GetFileByTime(BlockFor(block), &condition, path, format, handle);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::VODREL_GetFileByTime Failed(retcode:%d) in CVodrelDevice::StartDownload", result);
        return result;
    }
    return 0;
}

int CVodrelDevice::StopMultiSectionDownload(long long handle)
{
    // This behaves the same as StopDownload, apart from the text it logs on failure.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopGetFile(handle);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::VODREL_StopGetFile Failed(retcode:%d) in CVodrelDevice::StopMultiSectionDownload",
                  result);
    }
    return result;
}
