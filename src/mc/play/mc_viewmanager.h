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

// The saved views (tbl_view), kept in one static cache from which every read is answered. Each
// change goes to the table, then to the cache, then to the observers as event 22 (object id the
// view id; p1 2 added or deleted, 1 modified).
//
// Camera and stream maps are stored as texts of decimal numbers separated by ",", window 0
// first; -1 marks an empty window and is left out of the map when read back.
//
// Locks: the cache lock is taken before the connection's lock, never while it is held, so callers
// must not call in while they hold a statement or a transaction open. Observers are called with
// no lock of the manager held. Reads hand out copies.
class VYM_SVC_EXPORT CViewManager : public IManager<CViewBean>, public CDbManager
{
public:
    static constexpr int kNameExist = 2027;
    static constexpr int kAlreadyCached = 7;
    static constexpr int kNotFound = 8;
    static constexpr int kEventType = 22;
    // Texts hold at most this many windows: longer ones are cut when written and when read.
    static constexpr int kMaxTextWindows = 1024;

    // Loads every stored view into the cache (ids cached already keep their records).
    CViewManager();
    ~CViewManager() override;

    CViewManager(const CViewManager&) = delete;
    CViewManager& operator=(const CViewManager&) = delete;

    // Always 0; a failed load is logged and leaves the cache as it was.
    int Initialize();

    // Stores a new view: 0 with the database's new id in the record (missing windows below the
    // highest one added with 0); 2027 when the name is taken; 1000; or the statement's code with
    // the record's id unchanged.
    int AddElement(CViewBean& view) override;
    // Stores the record under its own id (the id argument is only logged). 0 also when no row
    // has the id; 2027; 1000; or the statement's code.
    int ModifyElement(int id, CViewBean& view) override;
    // 0 also for an id that does not exist; else the delete's code with the cache unchanged.
    int DelElement(int id) override;
    // All listed rows in one transaction, or none: 0, or the delete's code with nothing changed.
    int DelElements(const std::list<int>& ids) override;
    // Loads the rows matching the condition (a filter over tbl_view alone; null: every row) into
    // the cache and, when given, into result (cleared first). 0, 1000 or 1001.
    int QueryElement(const char* where, std::list<CViewBean>* result) override;

    // 0 with a copy of the cached view, or 8 with the record unchanged.
    static int GetView(int id, CViewBean& view);
    // Appends copies of the cached views in ascending id; 0.
    static int GetViewList(std::list<CViewBean>& views);
    // Appends copies of the cached views of type 1 in ascending id; 0.
    static int GetUserDefinedViewList(std::list<CViewBean>& views);

    // Stores the five default layouts under ids 1 to 5 when missing; 0.
    int AddDefaultView();
    // 2027 when another cached view bears the name and the view's id is -1 or above 5; else 0.
    int CheckViewExist(const CViewBean& view) const;
    // Cache steps: insert (7 when cached), removal (0), replace (8 when not cached).
    int AddMemView(CViewBean& view) const;
    int DelMemView(int id) const;
    int ModifyMemView(const CViewBean& view) const;

    // Text codec of the camera and stream columns; all answer 0. Readers add to the map without
    // clearing it; writers fill the windows missing below the highest one with 0, in the map too.
    static int GetWndIdDevIdMapByViewCameras(const std::string& text, std::map<int, unsigned long long>& cameras);
    static int GetStreamTypeMapByViewStream(const std::string& text, std::map<int, unsigned long long>& streams);
    static int MakeupViewCamerasByWndIdDevIdMap(std::map<int, unsigned long long>& cameras, std::string& text);
    static int MakeupViewStreamByWndIdStreamTypeMap(std::map<int, unsigned long long>& streams, std::string& text);

    // Observers of event 22: 0, 2 null, 7 already attached / 8 not attached.
    int AttachEvent(IObserver<CEventBean>* observer);
    int DetachEvent(IObserver<CEventBean>* observer);

protected:
    static std::map<int, CViewBean> sm_oViewMap;  // view id to view
    // The cache lock: guards sm_oViewMap and orders the writers, so that a name check and its
    // write are one step.
    static std::recursive_mutex sm_hCriticalSection;

private:
    static void ReadText(const std::string& text, std::map<int, unsigned long long>& out);
    static void WriteText(std::map<int, unsigned long long>& values, std::string& text);
    // Runs the insert or update with the record's five columns; 0 or the statement's code. On an
    // insert, rowId receives the new row's id.
    int WriteRow(CViewBean& view, bool insert, int& rowId) const;
    void Notify(int id, int change);

    CSubject<CEventBean> m_oEventSubject;
};
