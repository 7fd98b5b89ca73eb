#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <list>
#include <map>
#include <mutex>
#include <string>

// The e-maps (tbl_emap), kept in one static cache from which every read is answered. Names are
// unique among the cached maps. When a map leaves the cache (deleted, or its group deleted) event
// 21 (object id the map id, p1 2) goes to the observers of sm_oEventSubject: the hot-zone and
// hot-spot managers, which drop what lay on it.
//
// Locks: the cache lock may be held while the connection's lock is taken, never the other way
// round. Event 21 is sent with no lock of the manager held.
class VYM_SVC_EXPORT CEmapManager : public IManager<CEmapBean>, public CDbManager, public IObserver<CEventBean>
{
public:
    static constexpr int NAME_IN_USE = 2028;
    static constexpr int kEventEmapRemoved = 21;

    // Loads every e-map into a fresh cache and follows the group manager's group deletions.
    CEmapManager();
    // Stops following the group manager; the cache is left to the next manager.
    ~CEmapManager() override;

    CEmapManager(const CEmapManager&) = delete;
    CEmapManager& operator=(const CEmapManager&) = delete;

    // Empties the cache and loads it again. Always 0: a failed load is logged.
    int Initialize();

    // 0 with the new id in the record; 2028, 1000 or the insert's code with the record unchanged.
    int AddElement(CEmapBean& emap) override;
    // 0 also for an id without a row; else the delete's code with the cache unchanged.
    int DelElement(int id) override;
    // Deletes every listed map in one transaction: 0, or the delete's code with nothing deleted.
    int DelElements(const std::list<int>& ids) override;
    // Rewrites the row of the record (id must be the record's own id): 0; 2 for another id; 2028;
    // 1000 or the update's code.
    int ModifyElement(int id, CEmapBean& emap) override;
    // Caches the rows matching the condition (a filter over tbl_emap alone, run under the read-only
    // authorizer; null: every row); maps cached already keep their cached copy. The list, when
    // given, is emptied and receives the rows read. 0, 1000 or 1001.
    int QueryElement(const char* where, std::list<CEmapBean>* result) override;

    // Group deletions (event 19, p1 2): the group's maps leave the cache, event 21 for each.
    void Update(const CEventBean& event) override;

    // 0 with a copy, or 8 with the record unchanged.
    static int GetEmap(int id, CEmapBean& emap);
    // Appends a copy of every cached map in ascending id order. Always 0.
    static int GetEmapList(std::list<CEmapBean>& emaps);

    static int AttachObserver(IObserver<CEventBean>* observer);
    static int DetachObserver(IObserver<CEventBean>* observer);

    // 2028 when another cached map (other id) has the record's name, byte for byte; else 0.
    int CheckEmapExist(const CEmapBean& emap) const;
    // Cache steps: 7 when the id is cached already; 8 when not cached; removal always 0 and
    // sends event 21 when the id was cached.
    int AddMemEmap(CEmapBean& emap) const;
    int DelMemEmap(int id) const;
    int ModifyMemEmap(const CEmapBean& emap) const;

protected:
    static std::map<int, CEmapBean> sm_oEmapMap;
    // Guards sm_oEmapMap; a standard mutex, so that race checkers see it.
    static std::recursive_mutex sm_hCriticalSection;
    static CSubject<CEventBean> sm_oEventSubject;  // event 21

private:
    static void NotifyRemoved(const std::list<int>& ids);
};
