// Recording-plan templates: the cache, the three tables and the operation log.

#include "test_groups_env.h"

#include "api/api_service.h"
#include "mc/groups/mc_plantemplatemanager.h"
#include "records/api_data_misc.h"
#include "support/vym_service_env.h"

#include <atomic>
#include <thread>

namespace {

// A manager whose cache a test may read without a copy.
class TestTemplateManager : public CPlanTemplateManager
{
public:
    // Reads the size of the static template map under the manager's own recursive mutex. It counts
    // every cached template, so a test can check that a refused delete left all of them in place:
    // 10 seeded plus 60 bulk gives 70.
    static std::size_t CacheSize()
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        return sm_oTemplateMap.size();
    }
};

// Builds one time section from its begin and end texts; the times are not checked here, so a test
// can hand the manager times it must refuse.
CTimeSectBean Sect(const char* begin, const char* end)
{
    CTimeSectBean section;
    section.m_strBegin = begin;
    section.m_strEnd = end;
    return section;
}

// Copies the given sections into the holiday's slots from slot 0 in the given order; slots not
// given are left as the bean has them.
CExPlanBean Holiday(const char* date, std::initializer_list<CTimeSectBean> sections)
{
    CExPlanBean holiday;
    holiday.m_strDate = date;
    int slot = 0;
    for (const CTimeSectBean& section : sections) {
        holiday.m_oSect[slot++] = section;
    }
    return holiday;
}

// A day's or holiday's sections as "begin-end" texts, empty ones as "-".
template <class Day>
std::string Sections(const Day& day)
{
    std::string out;
    for (const CTimeSectBean& section : day.m_oSect) {
        // A section counts as empty only when both ends are "00:00:00", so "00:00:00-23:59:59" is
        // printed in full. Each entry ends with a space: one full-day section followed by three
        // empty ones gives "00:00:00-23:59:59 - - - ".
        const bool empty = section.m_strBegin == "00:00:00" && section.m_strEnd == "00:00:00";
        out += (empty ? std::string("-") : section.m_strBegin + "-" + section.m_strEnd) + " ";
    }
    return out;
}

// Joins each holiday as "date: sections| " in list order, so a comparison also checks the order in
// which the manager returns the dates.
std::string Holidays(const CPlanTemplateBean& t)
{
    std::string out;
    for (const CExPlanBean& holiday : t.m_oPlan.m_oExPlanList) {
        out += holiday.m_strDate + ": " + Sections(holiday) + "| ";
    }
    return out;
}

class TemplateTest : public GroupTest
{
protected:
    // Releases the manager before the base class tears its environment down.
    void TearDown() override
    {
        m_pTemplates.reset();
        GroupTest::TearDown();
    }

    TestTemplateManager& Templates()
    {
        // Creates the manager on first use; tests that only need the tables loaded call this and
        // drop the result.
        if (!m_pTemplates) {
            m_pTemplates = std::make_unique<TestTemplateManager>();
        }
        return *m_pTemplates;
    }

    // The next start: a new manager loads the tables again.
    TestTemplateManager& Reload()
    {
        // The old manager is destroyed before the new one is built, so the new one fills the cache
        // from the tables rather than from what the old one held.
        m_pTemplates.reset();
        return Templates();
    }

    // Reads through the static GetPlanTemplate, that is from the shared cache rather than from one
    // manager. A failed read is reported with the id and a default bean is returned.
    static CPlanTemplateBean Cached(int id)
    {
        CPlanTemplateBean t;
        EXPECT_EQ(CPlanTemplateManager::GetPlanTemplate(id, t), 0) << id;
        return t;
    }

    // Ids come back in the manager's list order; the seeded set is expected as 1 to 10 ascending,
    // and an added template as the last entry.
    std::list<int> Ids()
    {
        std::list<int> ids;
        Templates().GetPlanTemplateIdList(ids);
        return ids;
    }

    // Rows of the three tables that belong to the template.
    static int Rows(int id)
    {
        // Adds the counts from the template, schedule and feast tables for one id. For example, 9
        // is one template row, three weekday sections and five holiday sections.
        const std::string key = std::to_string(id);
        return Scalar("SELECT (SELECT COUNT(*) FROM tbl_plantemplate WHERE fl_template_id=" + key +
                      ") + (SELECT COUNT(*) FROM tbl_plantemplate_schedule WHERE fl_template_id=" + key +
                      ") + (SELECT COUNT(*) FROM tbl_plantemplate_feast WHERE fl_template_id=" + key + ")");
    }

    static int AllRows()
    {
        // The total over all three tables; a test compares it before and after a refused call to
        // prove that nothing was written or left behind.
        return Scalar(
            "SELECT (SELECT COUNT(*) FROM tbl_plantemplate) + (SELECT COUNT(*) FROM tbl_plantemplate_schedule) + "
            "(SELECT COUNT(*) FROM tbl_plantemplate_feast)");
    }

    static int TemplateLogRows(MURV_LOGMSG_E message, int result, const std::string& name)
    {
        // Counts log rows that match the message, the result code the call returned, and the
        // template name. A failed add is therefore found by passing the code that AddElement
        // returned.
        return Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_type=1 AND fl_log_module=5 AND fl_log_result=" +
                      std::to_string(result) + " AND fl_log_str=" + std::to_string(message) + " AND fl_log_devname='" +
                      name + "'");
    }

    // Counts log rows for these three message numbers, whatever their result or name.
    static int AnyTemplateLogRows() { return Scalar("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str IN (81, 82, 83)"); }

    // Only the name is set; the plan stays default, that is with every section empty.
    static CPlanTemplateBean Named(const std::string& name)
    {
        CPlanTemplateBean t;
        t.m_strName = name;
        return t;
    }

    std::unique_ptr<TestTemplateManager> m_pTemplates;
};

}  // namespace

TEST_F(TemplateTest, SeededTemplatesLoad)
{
    Templates();
    // Ten seeded templates are loaded into the cache when the manager starts.
    EXPECT_EQ(Ids(), (std::list<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const CPlanTemplateBean all = Cached(1);
    const CPlanTemplateBean work = Cached(2);
    EXPECT_EQ(all.m_strName, "<allday>");
    EXPECT_EQ(work.m_strName, "<workday>");
    // Template 1 has one full-day section on every day. Template 2 has one only on days 1 to 5, so
    // days 0 and 6 print as four empty sections.
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(all.m_oPlan.m_oWeek[day].m_nWeekday, day);
        EXPECT_EQ(Sections(all.m_oPlan.m_oWeek[day]), "00:00:00-23:59:59 - - - ") << day;
        EXPECT_EQ(Sections(work.m_oPlan.m_oWeek[day]), day >= 1 && day <= 5 ? "00:00:00-23:59:59 - - - " : "- - - - ")
            << day;
    }
    // Template 3 is seeded with an empty name and a default plan.
    EXPECT_EQ(Cached(3).m_strName, "");
    EXPECT_EQ(Cached(3).m_oPlan, CPlanBean());
}

TEST_F(TemplateTest, SectionsAfterAnEmptyOneAreKeptAndHolidaysComeBackByDate)
{
    CPlanTemplateBean t = Named("shifts");
    // The id carried in is ignored. AddElement hands out 11, the next id after the ten seeded
    // ones, and writes it back into the record.
    t.m_nTemplateId = 77;
    CWeekPlanBean& wednesday = t.m_oPlan.m_oWeek[3];
    wednesday.m_nWeekday = 6;  // the index counts, not the field
    // Slots 0 and 2 stay empty. When read back, the sections in slots 1 and 3 come first and in
    // that order, so the gaps are closed up rather than ending the day.
    wednesday.m_oSect[1] = Sect("08:00:00", "12:00:00");
    wednesday.m_oSect[3] = Sect("13:00:00", "23:59:59");
    t.m_oPlan.m_oWeek[0].m_oSect[0] = Sect("00:00:00", "23:59:59");
    // The two 2026-12-25 entries come back as one date holding at most four sections, so
    // 18:00:00-19:00:00 is not kept. The empty first section of 2026-01-01 is dropped, and
    // 2026-05-01 has no rows at all and does not come back. The dates return in ascending order.
    t.m_oPlan.m_oExPlanList = {
        Holiday("2026-12-25", {Sect("10:00:00", "11:00:00")}),
        Holiday("2026-01-01", {Sect("00:00:00", "00:00:00"), Sect("01:00:00", "02:00:00")}),
        Holiday("2026-05-01", {}),  // nothing to store
        Holiday("2026-12-25", {Sect("12:00:00", "13:00:00"), Sect("14:00:00", "15:00:00"), Sect("16:00:00", "17:00:00"),
                               Sect("18:00:00", "19:00:00")}),
    };
    ASSERT_EQ(Templates().AddElement(t), 0);
    EXPECT_EQ(t.m_nTemplateId, 11);
    EXPECT_EQ(Ids().back(), 11);
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_ADD, 0, "shifts"), 1);
    // 3 weekday sections, 1 + 4 holiday rows (one date holds four at most), the template row.
    EXPECT_EQ(Rows(11), 9);

    const char* const holidays =
        "2026-01-01: 01:00:00-02:00:00 - - - | 2026-12-25: 10:00:00-11:00:00 12:00:00-13:00:00 "
        "14:00:00-15:00:00 16:00:00-17:00:00 | ";
    // The same checks run twice: on the cache filled by the add, and after a new manager has read
    // the tables. This shows that the cache and the stored rows agree.
    for (const bool reloaded : {false, true}) {
        if (reloaded) {
            Reload();
        }
        const CPlanTemplateBean read = Cached(11);
        EXPECT_EQ(read.m_strName, "shifts");
        EXPECT_EQ(Sections(read.m_oPlan.m_oWeek[3]), "08:00:00-12:00:00 13:00:00-23:59:59 - - ") << reloaded;
        // The weekday comes back as the slot index 3, not the 6 that was set in the field.
        EXPECT_EQ(read.m_oPlan.m_oWeek[3].m_nWeekday, 3);
        EXPECT_EQ(Sections(read.m_oPlan.m_oWeek[0]), "00:00:00-23:59:59 - - - ") << reloaded;
        EXPECT_EQ(Sections(read.m_oPlan.m_oWeek[6]), "- - - - ") << reloaded;
        EXPECT_EQ(Holidays(read), holidays) << reloaded;
    }
}

TEST_F(TemplateTest, NamesClashOnlyWithOtherTemplates)
{
    Templates();
    CPlanTemplateBean taken = Named("<allday>");
    const int rows = AllRows();
    // 7 is returned when another template already has the name; afterwards the record's id reads
    // -1.
    EXPECT_EQ(Templates().AddElement(taken), 7);
    EXPECT_EQ(taken.m_nTemplateId, -1);
    taken.m_nTemplateId = 1;  // the id a record carries in does not make it that template
    EXPECT_EQ(Templates().AddElement(taken), 7);
    CPlanTemplateBean work = Cached(2);
    work.m_strName = "<allday>";
    // A rename to another template's name is refused in the same way. Neither refusal writes rows,
    // and the cache keeps the old name.
    EXPECT_EQ(Templates().ModifyElement(2, work), 7);
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(Cached(2).m_strName, "<workday>");

    // Its own name, and any number of unnamed ones.
    CPlanTemplateBean same = Cached(1);
    // Keeping its own name is no clash. Empty names never clash, so both unnamed adds succeed and
    // the list grows from 10 to 12.
    EXPECT_EQ(Templates().ModifyElement(1, same), 0);
    for (int n = 0; n < 2; ++n) {
        CPlanTemplateBean unnamed;
        EXPECT_EQ(Templates().AddElement(unnamed), 0);
    }
    EXPECT_EQ(Ids().size(), 12u);
}

TEST_F(TemplateTest, ModifyReplacesEverythingAndRefusesWhatItCannotStore)
{
    Templates();
    CPlanTemplateBean t = Named("renamed");
    t.m_nTemplateId = 1;
    // An empty plan replaces everything: the schedule rows of template 1 are removed, and only its
    // template row is left.
    ASSERT_EQ(Templates().ModifyElement(1, t), 0);
    EXPECT_EQ(Rows(1), 1);
    // A fresh manager reads the new name and the empty plan back from the tables, and the change
    // is logged under the new name with result 0.
    EXPECT_EQ(Reload().GetPlanTemplate(1, t), 0);
    EXPECT_EQ(t.m_strName, "renamed");
    EXPECT_EQ(t.m_oPlan, CPlanBean());
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_MODIFY, 0, "renamed"), 1);

    const int rows = AllRows();
    const int logRows = AnyTemplateLogRows();
    // Each case puts one bad section into a copy of template 2: an hour of 24, a time not in the
    // form HH:MM:SS, letters, a holiday with an empty date, or minute 60 in a holiday.
    const struct {
        const char* what;
        CTimeSectBean section;
        const char* date;  // null: a weekday section
    } cases[] = {
        {"hour 24", Sect("24:00:00", "23:59:59"), nullptr},
        {"short time", Sect("8:00", "09:00:00"), nullptr},
        {"letters", Sect("08:00:00", "xx:00:00"), nullptr},
        {"holiday without a date", Sect("08:00:00", "09:00:00"), ""},
        {"holiday time", Sect("08:00:00", "09:60:00"), "2026-01-01"},
    };
    for (const auto& c : cases) {
        CPlanTemplateBean bad = Cached(2);
        if (c.date == nullptr) {
            bad.m_oPlan.m_oWeek[4].m_oSect[1] = c.section;
        } else {
            bad.m_oPlan.m_oExPlanList.push_back(Holiday(c.date, {c.section}));
        }
        // Modify and Add both refuse the bad record with 2. After the refused add the record still
        // carries id 2, so no new id was given out.
        EXPECT_EQ(Templates().ModifyElement(2, bad), 2) << c.what;
        bad.m_strName = "new";
        EXPECT_EQ(Templates().AddElement(bad), 2) << c.what;
        EXPECT_EQ(bad.m_nTemplateId, 2) << c.what;
    }
    // Another id than the record's.
    CPlanTemplateBean other = Cached(3);
    // The record carries id 3 but is offered as template 4; this mismatch is also refused with 2.
    EXPECT_EQ(Templates().ModifyElement(4, other), 2);
    // None of the refused calls above wrote a row or a log entry.
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(AnyTemplateLogRows(), logRows);
}

TEST_F(TemplateTest, ModifyOfAnUnknownIdWritesNothing)
{
    Templates();
    const int rows = AllRows();
    CPlanTemplateBean ghost = Named("ghost");
    ghost.m_nTemplateId = 42;
    ghost.m_oPlan.m_oWeek[1].m_oSect[0] = Sect("01:00:00", "02:00:00");
    // An id not in the cache returns 8 before anything is stored, so no rows are written under 42
    // and nothing is logged.
    EXPECT_EQ(Templates().ModifyElement(42, ghost), 8);
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(Rows(42), 0);
    EXPECT_EQ(AnyTemplateLogRows(), 0);
    CPlanTemplateBean untouched = Named("kept");
    // A read of an unknown id returns 8 and leaves the caller's record as it was.
    EXPECT_EQ(CPlanTemplateManager::GetPlanTemplate(42, untouched), 8);
    EXPECT_EQ(untouched.m_strName, "kept");
}

TEST_F(TemplateTest, AFailingSectionInsertRollsTheTemplateBack)
{
    Templates();
    // The trigger aborts only the insert of the section that starts at 13:00:00. By then the
    // template row and the 08:00:00 section have been written, so both must be undone.
    Exec(
        "CREATE TRIGGER test_refuse_section BEFORE INSERT ON tbl_plantemplate_schedule WHEN "
        "NEW.fl_schedule_begintime = '13:00:00' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int rows = AllRows();
    const CPlanTemplateBean before = Cached(1);

    CPlanTemplateBean t = Named("late");
    t.m_nTemplateId = 77;
    t.m_oPlan.m_oWeek[2].m_oSect[0] = Sect("08:00:00", "12:00:00");
    t.m_oPlan.m_oWeek[5].m_oSect[0] = Sect("13:00:00", "14:00:00");
    const int added = Templates().AddElement(t);
    // On failure the id is not written back, yet the add is still logged with the code it
    // returned.
    EXPECT_NE(added, 0);
    EXPECT_EQ(t.m_nTemplateId, 77);
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_ADD, added, "late"), 1);

    CPlanTemplateBean changed = t;
    changed.m_nTemplateId = 1;
    // A modify that would store the same sections fails on the same trigger and is logged with its
    // own code.
    const int modified = Templates().ModifyElement(1, changed);
    EXPECT_NE(modified, 0);
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_MODIFY, modified, "late"), 1);

    // The row total, the id list, the cache entry and the rows that a fresh manager reads are all
    // as they were before, so both failed writes were rolled back in full.
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(Ids().size(), 10u);
    EXPECT_EQ(Cached(1), before);
    EXPECT_EQ(Reload().GetPlanTemplate(1, changed), 0);
    EXPECT_EQ(changed, before);
}

TEST_F(TemplateTest, DeletesAreWholeAndLogged)
{
    // Sixty templates 100 to 159: a list delete runs in two batches.
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 159) "
        "INSERT INTO tbl_plantemplate(fl_template_id, fl_template_name) SELECT i, 'bulk' || i FROM n");
    // Template 100 gets one schedule row, so the delete has to remove rows from the schedule table
    // as well.
    Exec(
        "INSERT INTO tbl_plantemplate_schedule(fl_template_id, fl_schedule_weekday, fl_schedule_begintime, "
        "fl_schedule_endtime) VALUES(100, 1, '01:00:00', '02:00:00')");
    Templates();
    std::list<int> ids;
    for (int id = 100; id <= 159; ++id) {
        ids.push_back(id);
    }
    // Only the delete of template 155 is refused, which makes the list delete fail part way
    // through.
    Exec(
        "CREATE TRIGGER test_refuse_delete BEFORE DELETE ON tbl_plantemplate WHEN OLD.fl_template_id = 155 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    const int rows = AllRows();
    // The failed list delete leaves every row in place, all 70 templates in the cache and no log
    // entry.
    EXPECT_NE(Templates().DelElements(ids), 0);
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(TestTemplateManager::CacheSize(), 70u);
    EXPECT_EQ(AnyTemplateLogRows(), 0);

    Exec("DROP TRIGGER test_refuse_delete");
    // Once the trigger is dropped, all 60 templates go, together with the schedule row of 100, and
    // one log row is written for each.
    EXPECT_EQ(Templates().DelElements(ids), 0);
    EXPECT_EQ(Ids().size(), 10u);
    EXPECT_EQ(Rows(100), 0);
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_DELETE, 0, "bulk100"), 1);
    EXPECT_EQ(AnyTemplateLogRows(), 60);

    // Unknown ids and an empty list delete nothing and log nothing; a seeded one goes like any.
    EXPECT_EQ(Templates().DelElement(4242), 0);
    EXPECT_EQ(Templates().DelElements({}), 0);
    EXPECT_EQ(AnyTemplateLogRows(), 60);
    EXPECT_EQ(Templates().DelElement(1), 0);
    EXPECT_EQ(Rows(1), 0);
    EXPECT_EQ(TemplateLogRows(LOGMSG_TEMPLATE_DELETE, 0, "<allday>"), 1);
}

TEST_F(TemplateTest, ConditionsReadOnlyTheTemplateTable)
{
    std::list<CPlanTemplateBean> out;
    // A condition loads only the matching templates, including their weekday sections, and the
    // cache is narrowed to them.
    ASSERT_EQ(Templates().QueryElement("fl_template_name = '<workday>'", &out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().m_nTemplateId, 2);
    EXPECT_EQ(Sections(out.front().m_oPlan.m_oWeek[1]), "00:00:00-23:59:59 - - - ");
    EXPECT_EQ(Ids(), std::list<int>{2});

    // Each condition is refused with 1001: one reads another table, one adds a second statement,
    // and one runs a subquery on the log. The output list and the cache keep the result of the
    // previous query.
    for (const char* where : {"fl_template_id IN (SELECT fl_user_id FROM tbl_user)",
                              "1=1; DELETE FROM tbl_plantemplate", "fl_template_id = (SELECT COUNT(*) FROM tbl_log)"}) {
        EXPECT_EQ(Templates().QueryElement(where, &out), 1001) << where;
        EXPECT_EQ(out.size(), 1u) << where;
        EXPECT_EQ(Ids(), std::list<int>{2}) << where;
    }
    // The tables still hold the seeded row totals, so the DELETE in the second condition never
    // ran.
    EXPECT_EQ(AllRows(), Scalar("SELECT 10 + 7 + 5"));
    // A null condition with no output list loads all ten templates into the cache again.
    EXPECT_EQ(Templates().QueryElement(nullptr, nullptr), 0);
    EXPECT_EQ(Ids().size(), 10u);
}

TEST_F(TemplateTest, ReadersOnOtherThreadsSeeWholeTemplates)
{
    // A const reference is enough for the readers, since GetPlanTemplateList is called through it.
    const TestTemplateManager& manager = Templates();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        // Each reader lists the cache and then reads every listed template by id. A read that
        // fails because the template was deleted in between is skipped.
        readers.emplace_back([&manager, &stop, &torn] {
            while (!stop.load()) {
                std::list<CPlanTemplateBean> all;
                manager.GetPlanTemplateList(all);
                for (const CPlanTemplateBean& t : all) {
                    CPlanTemplateBean one;
                    // A busy template whose first Wednesday section is not 03:00:00 was seen
                    // without its sections, and this counts as torn.
                    if (CPlanTemplateManager::GetPlanTemplate(t.m_nTemplateId, one) == 0 &&
                        one.m_strName.rfind("busy", 0) == 0 &&
                        one.m_oPlan.m_oWeek[3].m_oSect[0].m_strBegin != "03:00:00") {
                        ++torn;
                    }
                }
            }
        });
    }
    // Twenty templates are added and every even-numbered one is deleted again, which leaves 10
    // seeded plus 10 busy templates, that is 20 ids.
    for (int n = 0; n < 20; ++n) {
        CPlanTemplateBean t = Named("busy" + std::to_string(n));
        t.m_oPlan.m_oWeek[3].m_oSect[0] = Sect("03:00:00", "04:00:00");
        ASSERT_EQ(Templates().AddElement(t), 0);
        if (n % 2 == 0) {
            ASSERT_EQ(Templates().DelElement(t.m_nTemplateId), 0);
        }
    }
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(Ids().size(), 20u);
}

// ------------------------------------------------------------------ the facade's managers

class LayoutServiceTest : public ServiceTest
{};

TEST_F(LayoutServiceTest, EachStartLoadsFreshManagers)
{
    CPlanTemplateBean t;
    ASSERT_EQ(CPlanTemplateManager::GetPlanTemplate(1, t), 0);
    EXPECT_EQ(t.m_strName, "<allday>");
    CCustomSplitInfo info;
    info.m_nId = 2;
    ASSERT_EQ(Service()->CustomSplitGetInfo(info), 0);
    EXPECT_EQ(info.m_nWndCount, 16);

    // While the service is stopped the tables are edited directly; after a start the managers show
    // the edited values, so they read the tables again rather than keeping the old cache.
    m_oService.Stop();
    Exec("UPDATE tbl_plantemplate SET fl_template_name = 'edited' WHERE fl_template_id = 1");
    Exec("UPDATE tbl_customsplit_param SET fl_splitnum = 3 WHERE fl_customsplit_id = 2");
    ASSERT_EQ(m_oService.Start(), 0);
    ASSERT_EQ(CPlanTemplateManager::GetPlanTemplate(1, t), 0);
    EXPECT_EQ(t.m_strName, "edited");
    ASSERT_EQ(Service()->CustomSplitGetInfo(info), 0);
    EXPECT_EQ(info.m_nWndCount, 3);
    info.m_nId = 99;
    // A custom split id that is not stored returns 8.
    EXPECT_EQ(Service()->CustomSplitGetInfo(info), 8);
}
