#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_record.h"

#include <list>
#include <map>
#include <mutex>
#include <string>

// The recording-plan templates (tbl_plantemplate) with their weekday sections
// (tbl_plantemplate_schedule) and holidays (tbl_plantemplate_feast), kept in one static cache
// from which every read is answered.
//
// A template is cached as it reads back from the tables: the non-empty sections of a day packed
// from the first slot (at most four), holidays without a section dropped, holidays in date order
// with those of one date merged (at most four sections), and the fields the tables do not hold at
// their defaults. A section is empty when its begin and end are both "00:00:00" (or empty); the
// others need "HH:mm:ss" times.
//
// Locks: the cache lock is taken before the connection's lock, never while it is held, so callers
// must not call in while they hold a statement or a transaction open. Reads hand out copies.
class VYM_SVC_EXPORT CPlanTemplateManager : public IManager<CPlanTemplateBean>, public CDbManager
{
public:
    static constexpr int kInvalidParam = 2;
    static constexpr int kNameExist = 7;
    static constexpr int kNotFound = 8;

    // Loads every template into a fresh cache.
    CPlanTemplateManager();
    // Empties the cache.
    ~CPlanTemplateManager() override;

    CPlanTemplateManager(const CPlanTemplateManager&) = delete;
    CPlanTemplateManager& operator=(const CPlanTemplateManager&) = delete;

    // Empties the cache and loads it again from the tables; QueryElement's result.
    int Initialize();

    // Stores a new template in one transaction; 0 with the new id in the record. 2 for a
    // malformed time or a holiday without a date, 7 when a template has the name, 1000,
    // or the failing statement's code with nothing stored and the record's id unchanged. Every
    // attempt that reached the database writes its operation-log row with the result.
    int AddElement(CPlanTemplateBean& t) override;
    // Deletes a template with its sections (schema trigger). 0 also for an id that does not
    // exist; else the delete's code with the cache unchanged.
    int DelElement(int id) override;
    // Deletes the listed templates in one transaction: all or none. 0, or the delete's code with
    // tables and cache unchanged.
    int DelElements(const std::list<int>& ids) override;
    // Gives template id (which must be the record's own id) the record's name, sections and
    // holidays in one transaction. 0; 2 for another id or bad input; 7; 8 when the id has no row
    // (nothing written, no log row); 1000; or the failing step's code, everything rolled back.
    int ModifyElement(int id, CPlanTemplateBean& t) override;
    // Loads the templates matching the condition (a filter over tbl_plantemplate alone, run under
    // the read-only authorizer; null or empty: every template) into a cache holding only them,
    // and copies them into result when given. 0; 1000 or 1001 with cache and result unchanged.
    int QueryElement(const char* where, std::list<CPlanTemplateBean>* result) override;

    // Cached ids in ascending order (ids cleared first).
    void GetPlanTemplateIdList(std::list<int>& ids) const;
    // Copies of the cached templates in ascending id (out cleared first).
    void GetPlanTemplateList(std::list<CPlanTemplateBean>& out) const;
    // 0 with a copy of the cached template, or 8 with the record unchanged.
    static int GetPlanTemplate(int id, CPlanTemplateBean& t);

    // 7 when another template (other id) bears the record's non-empty name, byte for byte; else 0.
    int CheckElementExist(const CPlanTemplateBean& t) const;

    // Cache steps: insert (7 when the id is cached), replace (8 when not cached), removal with the
    // delete's operation-log row (always 0).
    int AddMemElement(const CPlanTemplateBean& t) const;
    int ModifyMemElement(int id, const CPlanTemplateBean& t) const;
    int DelMemElement(int id) const;

    // The record as it would read back from the tables, in out; 2 when it cannot be stored.
    static int StoredForm(const CPlanTemplateBean& t, CPlanTemplateBean& out);

protected:
    // Whether a cached template other than ownId (null: any) bears the non-empty name.
    static bool NameTaken(const std::string& name, const int* ownId);

    static std::map<int, CPlanTemplateBean> sm_oTemplateMap;  // template id to template
    // The cache lock: guards sm_oTemplateMap and orders the writers.
    static std::recursive_mutex sm_hCriticalSection;
};
