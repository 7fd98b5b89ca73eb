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

// The hot zones (tbl_emap_hotzone): areas on a parent map that stand for a linked map. One static
// cache answers every read; names are unique among the cached zones. Each zone may hold up to
// ten alarm marks, newest first. The zones on or linking to a removed map leave the cache on the
// e-map manager's event 21.
//
// Locks: the cache lock and the mark lock are never held together. The mark lock is taken before
// the hot-spot manager's cache lock (ClearHotzonetAlarmMess); the cache lock may be held while the
// connection's lock is taken, never the other way round.
class VYM_SVC_EXPORT CHotzoneManager : public IManager<CHotzoneBean>, public CDbManager, public IObserver<CEventBean>
{
public:
    static constexpr int NAME_IN_USE = 2030;
    static constexpr int kMaxAlarmMarks = 10;

    // Loads every zone into a fresh cache and follows the e-map manager's removals.
    CHotzoneManager();
    // Stops following the e-map manager; cache and marks are left to the next manager.
    ~CHotzoneManager() override;

    CHotzoneManager(const CHotzoneManager&) = delete;
    CHotzoneManager& operator=(const CHotzoneManager&) = delete;

    // Empties the cache and the marks and loads the cache again. Always 0: a failed load is logged.
    int Initialize();

    // 0 with the new id in the record and no marks under it; 2030, 1000 or the insert's code with
    // the record unchanged.
    int AddElement(CHotzoneBean& zone) override;
    // 0 also for an id without a row; the zone's marks go with it. Else the delete's code.
    int DelElement(int id) override;
    // Deletes every listed zone in one transaction: 0, or the delete's code with nothing deleted.
    int DelElements(const std::list<int>& ids) override;
    // Rewrites the row of the record (id must be the record's own id): 0; 2 for another id; 2030;
    // 1000 or the update's code.
    int ModifyElement(int id, CHotzoneBean& zone) override;
    // Caches the rows matching the condition (a filter over tbl_emap_hotzone alone, run under the
    // read-only authorizer; null: every row); cached zones keep their copy. The list, when given,
    // is emptied and receives the rows read. 0, 1000 or 1001.
    int QueryElement(const char* where, std::list<CHotzoneBean>* result) override;

    // Map removals (event 21, p1 2): the zones on the map or linking to it leave the cache with
    // their marks.
    void Update(const CEventBean& event) override;

    // 0 with a copy, or 8 with the record unchanged.
    static int GetHotzone(int id, CHotzoneBean& zone);
    // Appends a copy of every cached zone in ascending id order. Always 0.
    static int GetHotzoneList(std::list<CHotzoneBean>& zones);
    // The ids, ascending, of the zones whose name contains the text (case counts; empty: all).
    // The list is emptied first. Always 0.
    int GetHotzoneList(const std::string& text, std::list<int>& ids) const;
    // The first zone (ascending id) linking to the map: 0 with its id, or 8 with zoneId unchanged.
    static int GetHotzone(int emapId, int& zoneId);

    // The zone's marks, newest first, replacing the list; a zone without entry leaves it as it is.
    static int GetHotzoneAlarmMess(int zoneId, std::list<CAlarmTrapBean>& marks);
    // Puts a copy of the alarm first in the zone's marks, keeping the ten newest. Always 0.
    int SetHotzoneAlarmMess(int zoneId, const CAlarmTrapBean& alarm) const;
    // Drops the zone's marks of the hot spot's device (the low half of its camera id). Always 0.
    static int ClearHotzonetAlarmMess(int zoneId, int hotspotId);

    // 2030 when another cached zone (other id) has the record's name, byte for byte; else 0.
    int CheckHotzoneExist(const CHotzoneBean& zone) const;
    // Cache steps: 7 when cached already; 8 when not cached; removal (with the marks) always 0.
    int AddMemHotzone(CHotzoneBean& zone) const;
    int DelMemHotzone(int id) const;
    int ModifyMemHotzone(const CHotzoneBean& zone) const;

protected:
    static std::map<int, CHotzoneBean> sm_oHotzoneMap;
    static std::recursive_mutex sm_hCacheSection;  // guards sm_oHotzoneMap
    static std::map<int, std::list<CAlarmTrapBean>> sm_oHotzoneAlarmTrapMap;
    static std::recursive_mutex m_hCriticalSection;  // guards sm_oHotzoneAlarmTrapMap

private:
    static void DropMarks(const std::list<int>& ids);
};
