#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <list>
#include <map>
#include <mutex>
#include <string>

// The hot spots (tbl_emap_hotspot): cameras placed on maps, a camera id being group id << 32 |
// device id. One static cache answers every read; each spot may hold up to ten alarm marks,
// newest first. The spots of a removed map leave the cache on the e-map manager's event 21.
//
// Locks: the cache lock and the mark lock are never held together, and neither is held while the
// hot-zone manager is called (its mark lock comes before this cache lock). The cache lock may be
// held while the connection's lock is taken, never the other way round.
class VYM_SVC_EXPORT CHotspotManager : public IManager<CHotspotBean>, public CDbManager, public IObserver<CEventBean>
{
public:
    static constexpr int NAME_IN_USE = 2029;
    static constexpr int kMaxAlarmMarks = 10;

    // Loads every spot into a fresh cache and follows the e-map manager's removals.
    CHotspotManager();
    // Stops following the group and e-map managers; the cache is left to the next manager.
    ~CHotspotManager() override;

    CHotspotManager(const CHotspotManager&) = delete;
    CHotspotManager& operator=(const CHotspotManager&) = delete;

    // Empties the cache and loads it again. Always 0: a failed load is logged.
    int Initialize();

    // 0 with the new id in the record and no marks under it; 1000 or the insert's code with the
    // record unchanged.
    int AddElement(CHotspotBean& spot) override;
    // 0 also for an id without a row; the spot's marks and the zone marks of its device go with
    // it. Else the delete's code with cache and marks unchanged.
    int DelElement(int id) override;
    // Deletes every listed spot in one transaction: 0, or the delete's code with nothing deleted.
    int DelElements(const std::list<int>& ids) override;
    // Rewrites the row of the record (id must be the record's own id): 0; 2 for another id; 1000
    // or the update's code.
    int ModifyElement(int id, CHotspotBean& spot) override;
    // Caches the rows matching the condition (a filter over tbl_emap_hotspot alone, run under the
    // read-only authorizer; null: every row); cached spots keep their copy. The list, when given,
    // is emptied and receives the rows read. 0, 1000 or 1001.
    int QueryElement(const char* where, std::list<CHotspotBean>* result) override;

    // Map removals (event 21, p1 2): the map's spots leave the cache; their marks stay.
    void Update(const CEventBean& event) override;

    // 0 with a copy, or 8 with the record unchanged.
    static int GetHotspot(int id, CHotspotBean& spot);
    // Appends a copy of every cached spot in ascending id order. Always 0.
    static int GetHotspotList(std::list<CHotspotBean>& spots);
    // The ids, ascending, of the spots whose name contains the text (case counts; empty: all).
    // The list is emptied first. Always 0.
    int GetHotspotList(const std::string& text, std::list<int>& ids) const;
    // Every spot of the device, whatever group it was placed from; the list is emptied first. 0.
    int GetHotspot(int deviceId, std::list<CHotspotBean>& spots) const;
    // The ids, ascending, of the camera's spots (never those of the unset camera id): 0, or 8
    // when there is none. The list is emptied first.
    int GetHotspotIds(unsigned long long cameraId, std::list<int>& ids) const;
    // The camera's spots leave the cache (their rows went by trigger); their marks stay. 0.
    int DeleteSpot(unsigned long long cameraId) const;
    // Gives every spot of the camera the name, in the table and the cache, and appends their ids
    // (ascending) to the list. A spot whose update fails keeps its old name. Always 0.
    int ModifyHotSpotName(unsigned long long cameraId, const std::string& name, std::list<int>& ids);

    // Puts a copy of the alarm first in the spot's marks, keeping the ten newest. Always 0.
    int SetHotspotAlarmMess(int id, const CAlarmTrapBean& alarm);
    // The spot's marks, newest first, replacing the list; without marks the list stays. 0.
    int GetHotspotAlarmMess(int id, std::list<CAlarmTrapBean>& marks);
    // 0 with every mark of the spot removed, or 8 when it had none.
    int ClearHotspotAlarmMess(int id);
    // Clears the spot's marks, then the marks of its device in the zone linking to its map; zoneId
    // becomes that zone when it holds no marks any more, else -1. 8 when the spot had no marks.
    int EmapClearHotspotAlarmMess(int id, int& zoneId);

    // 2029 when another cached spot (other id) of the same group has the record's name; else 0.
    int CheckHotspotExist(const CHotspotBean& spot) const;
    // Cache steps: 7 when cached already; 8 when not cached; removal always 0.
    int AddMemHotspot(CHotspotBean& spot) const;
    int ModifyMemHotspot(const CHotspotBean& spot) const;
    int DelMemHotspot(int id);

protected:
    static std::map<int, CHotspotBean> sm_oHotspotMap;
    static std::recursive_mutex sm_hCacheSection;  // guards sm_oHotspotMap
    std::map<int, std::list<CAlarmTrapBean>> m_oHotspotAlarmTrapMap;
    std::recursive_mutex m_hCriticalSection;  // guards m_oHotspotAlarmTrapMap
};
