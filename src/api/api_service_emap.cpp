// The facade's e-map family: maps, hot zones and hot spots forwarded to their managers, with the
// operation-log rows, the alarm marks the facade alone keeps and their notices.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/groups/mc_emapmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/groups/mc_hotspotmanager.h"
#include "mc/groups/mc_hotzonemanager.h"
#include "mc/users/mc_session.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

// Serves the facade's map, zone and spot calls and keeps alarm marks: two id lists in emapAlarms,
// one of alarmed spots and one of the zones that lead to them. Edits go through Edit300 with right
// 300, and most write a log row. A deletion drops the marks first, while the rows still show the
// links, then forgets the ids once the row is gone. An alarm trap marks its camera's spots and the
// zones above them; clearing a spot walks back up only while no other mark keeps a map alarmed.
// Every change of marks is announced with a snapshot taken under gHotspotAlarmSecetion.
constexpr int kRightEmap = 300;
// Returned when the manager a call needs has not been created.
constexpr int kNotStarted = 1;
constexpr int kBadArgument = 2;
// Kinds of notice on emapSpotSubject: spots removed with their camera, or renamed with it.
constexpr int kSpotKindRemoved = 0;
constexpr int kSpotKindRenamed = 1;
// Group-event kinds read from m_llParam1; any other kind is ignored.
constexpr long long kMemberLeft = 2;
constexpr long long kMemberChanged = 1;

// Guards every step on the mark lists and every copy of them. Alarms mark on the alarm handler's
// pool threads while the program clears, so one alarm's marking and one clear also hold it
// whole: a clear never leaves half an alarm's zone chain behind. It is never held while
// observers run or the database is written. A standard mutex, so that race checkers see it.
std::recursive_mutex gHotspotAlarmSecetion;
using MarkLock = std::lock_guard<std::recursive_mutex>;

// Appends without checking, so one id may sit in a list more than once; RemoveMark's list::remove
// drops every copy.
void AppendMark(std::list<int>& marks, int id)
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    marks.push_back(id);
}

void RemoveMark(std::list<int>& marks, int id)
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    marks.remove(id);
}

// An alarm that came between a deletion's clearing and the row's removal may have marked the id
// again: once the row is gone no alarm can, so its marks go for good and a reused id starts clean.
void ForgetMarks(std::list<int>& marks, const std::list<int>& ids)
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    for (const int id : ids) {
        marks.remove(id);
    }
}

// Copies under the lock so the copy can be scanned or sent without holding it.
std::list<int> CopyMarks(const std::list<int>& marks)
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    return marks;
}

CEmapAlarmBean Snapshot(const CEmapAlarmBean& alarms)
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    return alarms;
}

// Writes an operation row in the e-map module for the current user, with the call's result and the
// element's name.
void Log(MURV_LOGMSG_E message, int result, const std::string& name)
{
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_EMAP, CSession::GetCurrentUserName(), result, message, name,
                      std::string());
}

// A change of maps, zones or spots: right 300 unless the change is open, then a started manager.
template <class Manager, class Edit>
int Edit300(const std::shared_ptr<Manager>& manager, bool checked, const char* operation, Edit edit)
{
    return EditStarted(checked ? kRightEmap : 0, manager, operation, edit);
}

// The first zone (ascending id) that opens the map: true with its id.
bool ZoneOpening(int emapId, int& zoneId)
{
    return CHotzoneManager::GetHotzone(emapId, zoneId) == 0;
}

// Every zone that opens the map, in ascending id order.
std::list<int> ZonesOpening(int emapId)
{
    // A zone opens the map its m_nEmapId names and lies on the map its m_nParentEmapId names; the
    // whole zone list is read from the manager on each call.
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    std::list<int> ids;
    for (const CHotzoneBean& zone : zones) {
        if (zone.m_nEmapId == emapId) {
            ids.push_back(zone.m_nHotzoneId);
        }
    }
    return ids;
}

}  // namespace

// ------------------------------------------------------------------ marks

void CServiceManager::Private::ResetEmapMarks()
{
    // Clears both lists under the lock without sending a notice.
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    emapAlarms.m_oHotspotList.clear();
    emapAlarms.m_oHotzoneList.clear();
}

// Returns 1 when value is in marks, else 0.
int CServiceManager::ListContainsElement(std::list<int> marks, int value) const
{
    std::lock_guard<std::recursive_mutex> lock(gHotspotAlarmSecetion);
    return std::find(marks.begin(), marks.end(), value) != marks.end() ? 1 : 0;
}

// Marks one alarm trap: every spot of the trap's device, the first zone opening each spot's map,
// and every zone above that. Observers then get a snapshot, even when no spot manager exists and
// nothing was marked.
void CServiceManager::Update(const CAlarmTrapBean& trap)
{
    const std::shared_ptr<CHotspotManager> spots = d->hotspotManager;
    if (spots) {
        const MarkLock lock(gHotspotAlarmSecetion);
        std::list<CHotspotBean> found;
        spots->GetHotspot(trap.m_nDevId, found);
        for (const CHotspotBean& spot : found) {
            AppendMark(d->emapAlarms.m_oHotspotList, spot.m_nHotspotId);
            spots->SetHotspotAlarmMess(spot.m_nHotspotId, trap);
            // The spot's own map marks the first zone that opens it; above that, every zone that
            // opens a map on the way up is marked, so clearing goes through all of them.
            int zoneId = -1;
            // Example: map A holds zone Z, which opens map B, and spot S of the device lies on B;
            // S and Z are marked, then every zone opening A, and so on upward.
            if (ZoneOpening(spot.m_nEmapId, zoneId)) {
                AppendMark(d->emapAlarms.m_oHotzoneList, zoneId);
                addParentAlarmZone(zoneId);
            }
        }
    }
    d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
}

// seen starts with the zone itself, so a chain of maps that leads back to it stops instead of
// recursing forever.
void CServiceManager::addParentAlarmZone(int hotzoneId)
{
    const MarkLock lock(gHotspotAlarmSecetion);
    std::set<int> seen{hotzoneId};
    d->MarkAncestors(hotzoneId, seen);
}

// Clears a zone, the spots on the map it opens and the zones beneath it; the marks above it stay.
void CServiceManager::removeChildAlarms(int hotzoneId)
{
    const MarkLock lock(gHotspotAlarmSecetion);
    std::set<int> seen;
    d->ClearBeneath(hotzoneId, seen);
}

// Clears a zone and all beneath it, then the zones above it for as long as their maps hold no
// other mark.
void CServiceManager::removeParentZone(int hotzoneId)
{
    const MarkLock lock(gHotspotAlarmSecetion);
    std::set<int> seen;
    d->ClearUpwards(*this, hotzoneId, seen);
}

// Unmarks one spot and, unless its map keeps another mark, every zone that opens the map and,
// through ClearUpwards, the zones above those. A map still counts as alarmed while a zone lying on
// it or another spot on it is marked. An unknown spot returns the manager's code after its own
// mark is gone.
int CServiceManager::clearHotspotAlarm(int hotspotId)
{
    const MarkLock lock(gHotspotAlarmSecetion);
    RemoveMark(d->emapAlarms.m_oHotspotList, hotspotId);
    CHotspotBean spot;
    const int found = CHotspotManager::GetHotspot(hotspotId, spot);
    if (found != 0) {
        return found;
    }
    const int emapId = spot.m_nEmapId;
    bool stillAlarmed = false;
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    for (const CHotzoneBean& zone : zones) {
        if (zone.m_nParentEmapId == emapId && d->ZoneMarked(*this, zone.m_nHotzoneId)) {
            stillAlarmed = true;
            break;
        }
    }
    if (!stillAlarmed) {
        std::list<CHotspotBean> others;
        CHotspotManager::GetHotspotList(others);
        for (const CHotspotBean& other : others) {
            if (other.m_nHotspotId != hotspotId && other.m_nEmapId == emapId &&
                d->SpotMarked(*this, other.m_nHotspotId)) {
                stillAlarmed = true;
                break;
            }
        }
    }
    // Every zone that opens the map: the marking chose the first, but an alarm beneath the map
    // marked them all.
    if (!stillAlarmed) {
        for (const int zoneId : ZonesOpening(emapId)) {
            removeParentZone(zoneId);
        }
    }
    return 0;
}

// The marks are copied under the lock, then scanned.
bool CServiceManager::Private::SpotMarked(const CServiceManager& service, int id) const
{
    return service.ListContainsElement(CopyMarks(emapAlarms.m_oHotspotList), id) == 1;
}

bool CServiceManager::Private::ZoneMarked(const CServiceManager& service, int id) const
{
    return service.ListContainsElement(CopyMarks(emapAlarms.m_oHotzoneList), id) == 1;
}

// Marks every zone that opens the map this zone lies on, then their ancestors in turn; seen stops
// revisits. A zone the manager does not know marks nothing above it.
void CServiceManager::Private::MarkAncestors(int zoneId, std::set<int>& seen)
{
    CHotzoneBean zone;
    if (CHotzoneManager::GetHotzone(zoneId, zone) != 0) {
        return;
    }
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    for (const CHotzoneBean& parent : zones) {
        if (parent.m_nEmapId == zone.m_nParentEmapId && seen.insert(parent.m_nHotzoneId).second) {
            AppendMark(emapAlarms.m_oHotzoneList, parent.m_nHotzoneId);
            MarkAncestors(parent.m_nHotzoneId, seen);
        }
    }
}

// Unmarks a zone, every spot on the map it opens, and recursively the zones lying on that map;
// seen keeps a loop of maps from recursing forever. For an unknown zone only its own mark goes.
void CServiceManager::Private::ClearBeneath(int zoneId, std::set<int>& seen)
{
    seen.insert(zoneId);
    RemoveMark(emapAlarms.m_oHotzoneList, zoneId);
    CHotzoneBean zone;
    if (CHotzoneManager::GetHotzone(zoneId, zone) != 0) {
        return;
    }
    const int child = zone.m_nEmapId;
    std::list<CHotspotBean> spots;
    CHotspotManager::GetHotspotList(spots);
    for (const CHotspotBean& spot : spots) {
        if (spot.m_nEmapId == child) {
            RemoveMark(emapAlarms.m_oHotspotList, spot.m_nHotspotId);
        }
    }
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    for (const CHotzoneBean& below : zones) {
        if (below.m_nParentEmapId == child && seen.count(below.m_nHotzoneId) == 0) {
            ClearBeneath(below.m_nHotzoneId, seen);
        }
    }
}

// Clears a zone and all beneath it, then checks the map it lies on. The walk stops if no zone
// opens that map, or if a spot there or another zone lying there is still marked; otherwise it
// continues into each zone that opens that map.
void CServiceManager::Private::ClearUpwards(const CServiceManager& service, int zoneId, std::set<int>& seen)
{
    seen.insert(zoneId);
    RemoveMark(emapAlarms.m_oHotzoneList, zoneId);
    std::set<int> beneath;
    ClearBeneath(zoneId, beneath);
    CHotzoneBean zone;
    if (CHotzoneManager::GetHotzone(zoneId, zone) != 0) {
        return;
    }
    const int parentMap = zone.m_nParentEmapId;
    const std::list<int> parentZones = ZonesOpening(parentMap);
    // Example: zone Z lies on map A, which zone Y opens; with no other mark on A, Y is cleared
    // next, and then the map Y lies on is checked the same way.
    if (parentZones.empty()) {
        return;
    }
    std::list<CHotspotBean> spots;
    CHotspotManager::GetHotspotList(spots);
    for (const CHotspotBean& spot : spots) {
        if (spot.m_nEmapId == parentMap && SpotMarked(service, spot.m_nHotspotId)) {
            return;
        }
    }
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    for (const CHotzoneBean& sibling : zones) {
        if (sibling.m_nHotzoneId != zoneId && sibling.m_nParentEmapId == parentMap &&
            ZoneMarked(service, sibling.m_nHotzoneId)) {
            return;
        }
    }
    // Marking went up through every zone that opens the map, so clearing does too; each one
    // checks its own map for other marks.
    for (const int parentZone : parentZones) {
        if (seen.count(parentZone) == 0) {
            ClearUpwards(service, parentZone, seen);
        }
    }
}

// Removes the marks tied to a map about to be deleted, while the rows still link them: the zones
// that open it and what lies above them, the spots on it, and the zones lying on it.
void CServiceManager::Private::DropMapMarks(CServiceManager& service, int emapId)
{
    const MarkLock lock(gHotspotAlarmSecetion);
    const std::list<int> opening = ZonesOpening(emapId);
    // All of them first: one still marked would make the others' maps look alarmed.
    for (const int zoneId : opening) {
        RemoveMark(emapAlarms.m_oHotzoneList, zoneId);
    }
    for (const int zoneId : opening) {
        service.removeParentZone(zoneId);
    }
    // A top-level map has no zone to clear beneath: its own spots and zones are dropped here.
    std::list<CHotspotBean> spots;
    CHotspotManager::GetHotspotList(spots);
    for (const CHotspotBean& spot : spots) {
        if (spot.m_nEmapId == emapId) {
            RemoveMark(emapAlarms.m_oHotspotList, spot.m_nHotspotId);
        }
    }
    std::list<CHotzoneBean> zones;
    CHotzoneManager::GetHotzoneList(zones);
    for (const CHotzoneBean& zone : zones) {
        if (zone.m_nParentEmapId == emapId) {
            RemoveMark(emapAlarms.m_oHotzoneList, zone.m_nHotzoneId);
        }
    }
}

// ------------------------------------------------------------------ group member changes

void CServiceManager::Private::OnGroupEventForEmaps(CServiceManager* service, const CEventBean& bean)
{
    // Follows a camera's group membership. When the camera leaves, its spots' alarms are cleared,
    // observers get the marks, and the spots are deleted. When it changes, its spots take the
    // camera's new name. Both cases end with a spot notice.
    const long long kind = bean.m_llParam1;
    if (kind != kMemberLeft && kind != kMemberChanged) {
        return;
    }
    const std::shared_ptr<CHotspotManager> spots = hotspotManager;
    if (!spots) {
        return;
    }
    const int groupId = static_cast<int>(bean.m_llParam2);
    const int devId = static_cast<int>(bean.m_llObjectId);
    // Spots are keyed by the camera id built from group and device id.
    const unsigned long long key = CGroupManager::MakeCameraId(groupId, devId);
    CEmapSpotBean notice;
    notice.m_nKind = kind == kMemberLeft ? kSpotKindRemoved : kSpotKindRenamed;
    if (kind == kMemberLeft) {
        {
            const MarkLock lock(gHotspotAlarmSecetion);
            spots->GetHotspotIds(key, notice.m_oHotspotList);
            for (const int id : notice.m_oHotspotList) {
                service->clearHotspotAlarm(id);
            }
        }
        // Sent after the lock is released, because observers never run under it.
        emapAlarmSubject.Notify(Snapshot(emapAlarms));
        // Deletion comes after the clearing, which still needs the spot rows.
        spots->DeleteSpot(key);
    } else {
        // A camera that is not found any more renames nothing, rather than blank its spots' names.
        CCameraBean camera;
        if (CGroupManager::GetCameraInfo(groupId, devId, camera) == 0) {
            spots->ModifyHotSpotName(key, camera.m_strName, notice.m_oHotspotList);
        }
    }
    emapSpotSubject.Notify(notice);
}

// ------------------------------------------------------------------ maps

int CServiceManager::EmapQueryElement(std::list<CEmapBean>& emaps) const
{
    // Reads go straight to the managers' static calls, without a right check or a started manager.
    return CEmapManager::GetEmapList(emaps);
}

int CServiceManager::EmapGetElement(int id, CEmapBean& emap) const
{
    return CEmapManager::GetEmap(id, emap);
}

int CServiceManager::EmapAddElement(CEmapBean& emap, int flag)
{
    // Adding a map always checks the right; a log row is written only for a nonzero flag.
    return Edit300(d->emapManager, true, "EmapAddElement", [&](CEmapManager& manager) {
        const int result = manager.AddElement(emap);
        if (flag != 0) {
            Log(LOGMSG_EMAP_ADD, result, emap.m_strName);
        }
        return result;
    });
}

int CServiceManager::EmapModifyElement(CEmapBean& emap, int flag)
{
    // Flag 0 checks the right and logs the change; any other flag does neither.
    return Edit300(d->emapManager, flag == 0, "EmapModifyElement", [&](CEmapManager& manager) {
        const int result = manager.ModifyElement(emap.m_nEmapId, emap);
        if (flag == 0) {
            Log(LOGMSG_EMAP_MODIFY, result, emap.m_strName);
        }
        return result;
    });
}

int CServiceManager::EmapDelElement(int id)
{
    // The marks go before the row so that the map's zones and spots can still be found; no log row
    // is written here.
    return Edit300(d->emapManager, true, "EmapDelElement", [&](CEmapManager& manager) {
        d->DropMapMarks(*this, id);
        const int result = manager.DelElement(id);
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        return result;
    });
}

int CServiceManager::EmapDelElements(std::list<int>& ids, int flag)
{
    // The last map's name is read before the deletion and, when flag is 0, logged as the batch's
    // one row.
    return Edit300(d->emapManager, true, "EmapDelElements", [&](CEmapManager& manager) {
        for (const int id : ids) {
            d->DropMapMarks(*this, id);
        }
        CEmapBean last;
        if (!ids.empty()) {
            CEmapManager::GetEmap(ids.back(), last);
        }
        const int result = manager.DelElements(ids);
        if (flag == 0) {
            Log(LOGMSG_EMAP_DELETE, result, last.m_strName);
        }
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        return result;
    });
}

// Reads the spot's pending alarm traps into alarms and returns 0 whatever the manager found.
int CServiceManager::EmapQueryHotsoptAlarmMess(int hotspotId, std::list<CAlarmTrapBean>& alarms)
{
    const std::shared_ptr<CHotspotManager> spots = d->hotspotManager;
    if (!spots) {
        return kNotStarted;
    }
    spots->GetHotspotAlarmMess(hotspotId, alarms);
    return 0;
}

// Clears the spot's pending traps, then the marks of every spot of its camera and the zones above
// them. A failed clear returns its code; a spot the manager no longer has returns 0 without a log
// row or notice.
int CServiceManager::EmapClearHotspotAlarmMess(int hotspotId)
{
    const std::shared_ptr<CHotspotManager> spots = d->hotspotManager;
    if (!spots) {
        return kNotStarted;
    }
    CHotspotBean spot;
    {
        const MarkLock lock(gHotspotAlarmSecetion);
        const int cleared = spots->ClearHotspotAlarmMess(hotspotId);
        if (cleared != 0) {
            return cleared;
        }
        if (CHotspotManager::GetHotspot(hotspotId, spot) != 0) {
            return 0;
        }
        // Every spot of the camera loses its mark; only this one lost its pending alarms.
        std::list<int> ids;
        spots->GetHotspotIds(spot.m_ullCameraId, ids);
        for (const int id : ids) {
            clearHotspotAlarm(id);
        }
    }
    Log(LOGMSG_HOTSPOT_ALARM_CLEAR, 0, spot.m_strName);
    d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
    return 0;
}

// found[1] gets the zones and found[0] the spots that match text, after earlier contents are
// cleared. Null text gives kBadArgument, and a missing manager kNotStarted.
int CServiceManager::EmapSearchHotzoneHotsopt(const char* text, std::map<int, std::list<int>>& found) const
{
    if (text == nullptr) {
        return kBadArgument;
    }
    const std::shared_ptr<CHotzoneManager> zones = d->hotzoneManager;
    const std::shared_ptr<CHotspotManager> spots = d->hotspotManager;
    if (!zones || !spots) {
        return kNotStarted;
    }
    found.clear();
    zones->GetHotzoneList(text, found[1]);
    spots->GetHotspotList(text, found[0]);
    return 0;
}

// ------------------------------------------------------------------ hot zones

int CServiceManager::HotzoneQueryElement(std::list<CHotzoneBean>& zones) const
{
    return CHotzoneManager::GetHotzoneList(zones);
}

int CServiceManager::HotzoneGetElement(int id, CHotzoneBean& zone) const
{
    return CHotzoneManager::GetHotzone(id, zone);
}

int CServiceManager::HotzoneAddElement(CHotzoneBean& zone)
{
    // Adding a zone always checks the right and logs the result.
    return Edit300(d->hotzoneManager, true, "HotzoneAddElement", [&](CHotzoneManager& manager) {
        const int result = manager.AddElement(zone);
        Log(LOGMSG_HOTZONE_ADD, result, zone.m_strName);
        return result;
    });
}

int CServiceManager::HotzoneModifyElement(CHotzoneBean& zone, int flag)
{
    // As for maps, flag 0 checks the right and logs; any other flag does neither.
    return Edit300(d->hotzoneManager, flag == 0, "HotzoneModifyElement", [&](CHotzoneManager& manager) {
        const int result = manager.ModifyElement(zone.m_nHotzoneId, zone);
        if (flag == 0) {
            Log(LOGMSG_HOTZONE_MODIFY, result, zone.m_strName);
        }
        return result;
    });
}

int CServiceManager::HotzoneDelElement(int id)
{
    // The row is needed until the marks above it are cleared and its name is read for the log;
    // ForgetMarks then drops any mark an alarm set in between.
    return Edit300(d->hotzoneManager, true, "HotzoneDelElement", [&](CHotzoneManager& manager) {
        removeParentZone(id);
        CHotzoneBean zone;
        CHotzoneManager::GetHotzone(id, zone);
        const int result = manager.DelElement(id);
        ForgetMarks(d->emapAlarms.m_oHotzoneList, {id});
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        Log(LOGMSG_HOTZONE_DELETE, result, zone.m_strName);
        return result;
    });
}

int CServiceManager::HotzoneDelElements(std::list<int>& ids)
{
    return Edit300(d->hotzoneManager, true, "HotzoneDelElements", [&](CHotzoneManager& manager) {
        // As one by one: the zones' marks go first, so a freed id never shows an old alarm.
        for (const int id : ids) {
            removeParentZone(id);
        }
        // No log row is written for a batch of zones.
        const int result = manager.DelElements(ids);
        ForgetMarks(d->emapAlarms.m_oHotzoneList, ids);
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        return result;
    });
}

// ------------------------------------------------------------------ hot spots

int CServiceManager::HotspotQueryElement(std::list<CHotspotBean>& spots) const
{
    return CHotspotManager::GetHotspotList(spots);
}

int CServiceManager::HotspotGetElement(int id, CHotspotBean& spot) const
{
    return CHotspotManager::GetHotspot(id, spot);
}

int CServiceManager::HotspotAddElement(CHotspotBean& spot)
{
    return Edit300(d->hotspotManager, true, "HotspotAddElement", [&](CHotspotManager& manager) {
        const int result = manager.AddElement(spot);
        Log(LOGMSG_HOTSPOT_ADD, result, spot.m_strName);
        return result;
    });
}

int CServiceManager::HotspotModifyElement(CHotspotBean& spot, int flag)
{
    return Edit300(d->hotspotManager, flag == 0, "HotspotModifyElement", [&](CHotspotManager& manager) {
        const int result = manager.ModifyElement(spot.m_nHotspotId, spot);
        if (flag == 0) {
            Log(LOGMSG_HOTSPOT_MODIFY, result, spot.m_strName);
        }
        return result;
    });
}

int CServiceManager::HotspotDelElement(int id)
{
    // The spot is read first so that its name is still there for the log row.
    return Edit300(d->hotspotManager, true, "HotspotDelElement", [&](CHotspotManager& manager) {
        CHotspotBean spot;
        CHotspotManager::GetHotspot(id, spot);
        clearHotspotAlarm(id);
        const int result = manager.DelElement(id);
        ForgetMarks(d->emapAlarms.m_oHotspotList, {id});
        Log(LOGMSG_HOTSPOT_DELETE, result, spot.m_strName);
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        return result;
    });
}

int CServiceManager::HotspotDelElements(std::list<int>& ids)
{
    return Edit300(d->hotspotManager, true, "HotspotDelElements", [&](CHotspotManager& manager) {
        // As one by one: each spot's alarm is cleared, up through the zones that led to it.
        for (const int id : ids) {
            clearHotspotAlarm(id);
        }
        // No log row is written for a batch of spots.
        const int result = manager.DelElements(ids);
        ForgetMarks(d->emapAlarms.m_oHotspotList, ids);
        d->emapAlarmSubject.Notify(Snapshot(d->emapAlarms));
        return result;
    });
}

// Fills ids with the spots placed for the camera key; returns kNotStarted without a spot manager.
int CServiceManager::HotspotGetHotspotIDs(unsigned long long cameraKey, std::list<int>& ids) const
{
    const std::shared_ptr<CHotspotManager> spots = d->hotspotManager;
    if (!spots) {
        return kNotStarted;
    }
    return spots->GetHotspotIds(cameraKey, ids);
}
