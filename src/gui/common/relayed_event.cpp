/*
 * Turns a CEventBean whose numeric fields may hold addresses of the sender's records into a
 * self-contained value. CopyOf decides by event type, and for task progress by m_llParam2, which
 * fields point at which records. It copies each record into the matching optional slot of a
 * Payload and zeroes the field; the getters return a pointer into that slot or null. Copies of a
 * RelayedEvent share one Payload through the shared_ptr, so copying is cheap and the records live
 * as long as any copy.
 */
#include "gui/common/relayed_event.h"

#include "records/api_data_alarm.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>

// One optional slot per record kind. CopyOf fills only the slots its event type names, so most
// stay empty.
struct RelayedEvent::Payload {
    std::optional<std::array<int, kPlayTimeCount>> playTimes;
    std::optional<CAlarmTrapBean> alarmTrap;
    std::optional<QList<CLinkLiveViewBean>> linkLiveViews;
    std::optional<CPtzCmdParam> ptzCmd;
    std::optional<CMultiPlayStatusBean> multiPlayStatus;
    std::optional<CNewDownloadTaskBean> newDownloadTask;
    std::optional<CDownloadTaskBean> downloadTask;
    std::optional<std::list<unsigned long long>> cameraIds;
    std::optional<CNewSubRecplanBean> subRecplan;
    std::optional<std::list<int>> deviceIds;
    std::optional<CNewCopySubAlarmCfgBean> copySubAlarmCfg;
    std::optional<CTvwallSeqDisplayEventBean> tvwallSeqDisplay;
    std::optional<std::string> recordFile;
    std::optional<std::list<CRecordBean>> records;
    std::optional<CSearchRecResultBean> searchResult;
};

namespace {

template <class T>
const T* At(long long address)
{
    // Both 0 and -1 mean no record. A field of -1 gives null, so Take leaves the slot empty but
    // still zeroes the field.
    if (address == 0 || address == -1) {
        return nullptr;
    }
    // The long long is read as an address through quintptr. The sender must keep the record alive
    // until CopyOf has copied it.
    return reinterpret_cast<const T*>(static_cast<quintptr>(address));
}

// Copies the record at the field's address into the slot and clears the field: the value keeps no
// address of the sender.
template <class T>
void Take(long long& field, std::optional<T>& slot)
{
    if (const T* record = At<T>(field)) {
        slot.emplace(*record);
    }
    // The field is zeroed even when there was no record, so m_oEvent never keeps an address or a
    // -1 marker.
    field = 0;
}

// Element by element: the copy shares no data with the sender's list.
void TakeViews(long long& field, std::optional<QList<CLinkLiveViewBean>>& slot)
{
    if (const auto* views = At<QList<CLinkLiveViewBean>>(field)) {
        QList<CLinkLiveViewBean> copy;
        // Reserving the sender's size avoids regrowth while appending.
        copy.reserve(views->size());
        for (const CLinkLiveViewBean& view : *views) {
            copy.append(view);
        }
        slot.emplace(std::move(copy));
    }
    field = 0;
}

}  // namespace

RelayedEvent::RelayedEvent() = default;
RelayedEvent::~RelayedEvent() = default;
// Copies share one payload through the shared_ptr. No shown member changes it after CopyOf, and
// the getters give only const access.
RelayedEvent::RelayedEvent(const RelayedEvent& other) = default;
RelayedEvent& RelayedEvent::operator=(const RelayedEvent& other) = default;

RelayedEvent RelayedEvent::CopyOf(const CEventBean& event)
{
    RelayedEvent copy;
    // The whole bean is copied first. Each case below then replaces an address field with 0 once
    // its record is in the payload.
    copy.m_oEvent = event;
    CEventBean& fields = copy.m_oEvent;
    auto payload = std::make_shared<Payload>();
    switch (event.m_nType) {
        case kPlayTimes:
            // For play times the object id points at kPlayTimeCount ints, which are copied into a
            // fixed array. The sender must provide at least that many.
            if (const int* times = At<int>(fields.m_llObjectId)) {
                std::array<int, kPlayTimeCount> values{};
                std::copy(times, times + kPlayTimeCount, values.begin());
                payload->playTimes = values;
            }
            fields.m_llObjectId = 0;
            break;
        case kAlarmLiveView:
            Take(fields.m_llObjectId, payload->alarmTrap);
            TakeViews(fields.m_llParam1, payload->linkLiveViews);
            break;
        case kAlarmMail:
            Take(fields.m_llParam1, payload->alarmTrap);
            break;
        case kPtzCommand:
            Take(fields.m_llParam1, payload->ptzCmd);
            break;
        case kMultiPlayStatus:
            Take(fields.m_llParam1, payload->multiPlayStatus);
            break;
        case kTaskProgress:
            // The task kind in m_llParam2 decides what m_llParam1 points at. For example,
            // kDownload copies a CDownloadTaskBean and kAlarmCopyStart a list of device ids.
            switch (event.m_llParam2) {
                case kNewDownload:
                    Take(fields.m_llParam1, payload->newDownloadTask);
                    break;
                case kDownload:
                    Take(fields.m_llParam1, payload->downloadTask);
                    break;
                case kRecplanCopyStart:
                    Take(fields.m_llParam1, payload->cameraIds);
                    break;
                case kRecplanCopyCamera:
                    Take(fields.m_llParam1, payload->subRecplan);
                    break;
                case kAlarmCopyStart:
                    Take(fields.m_llParam1, payload->deviceIds);
                    break;
                case kAlarmCopyDevice:
                    Take(fields.m_llParam1, payload->copySubAlarmCfg);
                    break;
                default:  // the copy ends carry counts, no address
                    break;
            }
            break;
        case kTvwallSeqDisplay:
            Take(fields.m_llParam1, payload->tvwallSeqDisplay);
            break;
        case kRecordFinished:
            // The play control sends the text of its file name.
            if (const char* path = At<char>(fields.m_llParam1)) {
                // Copies the bytes up to the terminating null into a std::string.
                payload->recordFile.emplace(path);
            }
            fields.m_llParam1 = 0;
            break;
        case kRemoteRecords:
            Take(fields.m_llParam1, payload->records);
            // Remote records carry two addresses: the record list in m_llParam1 and the search
            // result in m_llParam3.
            Take(fields.m_llParam3, payload->searchResult);
            break;
        default:
            // Other types carry no addresses. The copy keeps its fields as sent and has no
            // payload, so every getter returns null.
            return copy;
    }
    // Reached only by types that may carry records. The payload is attached even if every slot
    // stayed empty.
    copy.m_pPayload = std::move(payload);
    return copy;
}

const std::array<int, RelayedEvent::kPlayTimeCount>* RelayedEvent::GetPlayTimes() const
{
    // The pointer goes into the shared payload and stays valid while this RelayedEvent or any copy
    // of it lives.
    return m_pPayload && m_pPayload->playTimes ? &*m_pPayload->playTimes : nullptr;
}

const CAlarmTrapBean* RelayedEvent::GetAlarmTrap() const
{
    return m_pPayload && m_pPayload->alarmTrap ? &*m_pPayload->alarmTrap : nullptr;
}

const QList<CLinkLiveViewBean>* RelayedEvent::GetLinkLiveViews() const
{
    return m_pPayload && m_pPayload->linkLiveViews ? &*m_pPayload->linkLiveViews : nullptr;
}

const CPtzCmdParam* RelayedEvent::GetPtzCmd() const
{
    return m_pPayload && m_pPayload->ptzCmd ? &*m_pPayload->ptzCmd : nullptr;
}

const CMultiPlayStatusBean* RelayedEvent::GetMultiPlayStatus() const
{
    return m_pPayload && m_pPayload->multiPlayStatus ? &*m_pPayload->multiPlayStatus : nullptr;
}

const CNewDownloadTaskBean* RelayedEvent::GetNewDownloadTask() const
{
    return m_pPayload && m_pPayload->newDownloadTask ? &*m_pPayload->newDownloadTask : nullptr;
}

const CDownloadTaskBean* RelayedEvent::GetDownloadTask() const
{
    return m_pPayload && m_pPayload->downloadTask ? &*m_pPayload->downloadTask : nullptr;
}

const std::list<unsigned long long>* RelayedEvent::GetCameraIds() const
{
    return m_pPayload && m_pPayload->cameraIds ? &*m_pPayload->cameraIds : nullptr;
}

const CNewSubRecplanBean* RelayedEvent::GetSubRecplan() const
{
    return m_pPayload && m_pPayload->subRecplan ? &*m_pPayload->subRecplan : nullptr;
}

const std::list<int>* RelayedEvent::GetDeviceIds() const
{
    return m_pPayload && m_pPayload->deviceIds ? &*m_pPayload->deviceIds : nullptr;
}

const CNewCopySubAlarmCfgBean* RelayedEvent::GetCopySubAlarmCfg() const
{
    return m_pPayload && m_pPayload->copySubAlarmCfg ? &*m_pPayload->copySubAlarmCfg : nullptr;
}

const CTvwallSeqDisplayEventBean* RelayedEvent::GetTvwallSeqDisplay() const
{
    return m_pPayload && m_pPayload->tvwallSeqDisplay ? &*m_pPayload->tvwallSeqDisplay : nullptr;
}

const std::string* RelayedEvent::GetRecordFile() const
{
    return m_pPayload && m_pPayload->recordFile ? &*m_pPayload->recordFile : nullptr;
}

const std::list<CRecordBean>* RelayedEvent::GetRecords() const
{
    return m_pPayload && m_pPayload->records ? &*m_pPayload->records : nullptr;
}

const CSearchRecResultBean* RelayedEvent::GetSearchResult() const
{
    return m_pPayload && m_pPayload->searchResult ? &*m_pPayload->searchResult : nullptr;
}
