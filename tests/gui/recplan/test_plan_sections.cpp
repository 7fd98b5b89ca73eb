// The week grid's section rules without widgets: painting and erasing quarters, normalising,
// the row lookups, Copy To and the resource check.

#include "gui/recplan/plan_sections.h"
#include "records/api_data_record.h"

#include <QStringList>

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// "08:00-09:00/3,10:00-11:00" : sections with an optional resource after "/"; missing slots empty.
void Load(CTimeSectBean* sects, const char* text)
{
    // Every slot is cleared first, so slots past the listed sections are empty and a reused array
    // keeps nothing from before.
    for (int i = 0; i < PlanSections::kSlots; ++i)
        PlanSections::Clear(sects[i]);
    int slot = 0;
    // SkipEmptyParts makes an empty text load no sections at all; callers list at most kSlots
    // (four) parts.
    for (const QString& part : QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList resource = part.split(QLatin1Char('/'));
        const QStringList times = resource.first().split(QLatin1Char('-'));
        // Begin always gets ":00" seconds, so "08:00" becomes "08:00:00".
        sects[slot].m_strBegin = times.at(0).toStdString() + ":00";
        // An end that already holds seconds is kept, so "23:59:59" stays as written while "09:00"
        // becomes "09:00:00".
        sects[slot].m_strEnd = times.at(1).toStdString() + (times.at(1).count(QLatin1Char(':')) == 2 ? "" : ":00");
        // Without "/r" the kind is -1, the value Show treats as no resource.
        sects[slot].m_nKind = resource.size() > 1 ? resource.at(1).toInt() : -1;
        ++slot;
    }
}

// The non-empty sections as "HH:mm-HH:mm[:ss]/r", empty ones as "-"; resources only when asked.
std::string Show(const CTimeSectBean* sects, bool resources = false)
{
    std::string out;
    for (int i = 0; i < PlanSections::kSlots; ++i) {
        if (!out.empty())
            out += ",";
        // When resources are asked for, an empty slot still shows a kind other than -1. This lets
        // the resource tests prove that an emptied slot was reset.
        if (PlanSections::IsEmpty(sects[i])) {
            out += "-";
            if (resources && sects[i].m_nKind != -1)
                out += "/" + std::to_string(sects[i].m_nKind);
            continue;
        }
        std::string end = sects[i].m_strEnd;
        // A whole-minute end drops its seconds, while "23:59:59" keeps them to match the day-end
        // cases.
        if (end.size() == 8 && end.substr(5) == ":00")
            end = end.substr(0, 5);
        // Begin is cut to HH:mm, so the loaded "08:00:00" shows as "08:00".
        out += sects[i].m_strBegin.substr(0, 5) + "-" + end;
        if (resources)
            out += "/" + std::to_string(sects[i].m_nKind);
    }
    return out;
}

int Q(int hour, int minute)
{
    // Quarter index of a time of day. Quarter 95 is 23:45 in the tables, which makes kQuarter 900
    // seconds; so Q(8, 30) = 30600 / 900 = 34.
    return (hour * 3600 + minute * 60) / PlanSections::kQuarter;
}

// One quarter added to or erased from the day's sections as loaded: the step's result and the sections after.
struct QuarterCase {
    // Sections as Load reads them.
    const char* before;
    // Quarter index that is painted or erased.
    int quarter;
    // Code the step is expected to return.
    int result;
    // Show's text after the step, without resources.
    const char* after;
};

template <size_t N>
void CheckQuarterCases(const QuarterCase (&cases)[N], int (*step)(int, CTimeSectBean*), const char* sign)
{
    // Each case starts from a freshly loaded array, so no case leaks into another. Failure
    // messages show the starting text, the sign and the quarter.
    for (const QuarterCase& c : cases) {
        CTimeSectBean sects[PlanSections::kSlots];
        Load(sects, c.before);
        // The return code and the resulting text are both checked on the same array after a single
        // step.
        EXPECT_EQ(step(c.quarter, sects), c.result) << c.before << sign << c.quarter;
        EXPECT_EQ(Show(sects), c.after) << c.before << sign << c.quarter;
    }
}

TEST(PlanSections, AddRulesTable)
{
    // The cases cover the empty day and a quarter already inside a section. They also cover
    // growing a section at either side and bridging two sections whose gap is that quarter.
    // Further cases replace a section smaller than the quarter and add a new section before a
    // later one. Quarter 95 ends at 23:59:59, not 24:00. On a full day of four sections, kFull is
    // returned when a new section would be needed, and kAdded when the quarter only extends the
    // last one.
    const QuarterCase cases[] = {
        {"", Q(8, 0), PlanSections::kAdded, "08:00-08:15,-,-,-"},
        {"08:00-09:00", Q(8, 30), PlanSections::kCovered, "08:00-09:00,-,-,-"},
        {"08:00-08:45", Q(8, 45), PlanSections::kAdded, "08:00-09:00,-,-,-"},              // extend right, touching
        {"09:00-10:00", Q(8, 45), PlanSections::kAdded, "08:45-10:00,-,-,-"},              // extend left
        {"08:00-08:45,09:00-10:00", Q(8, 45), PlanSections::kAdded, "08:00-10:00,-,-,-"},  // bridge
        {"08:05-08:10", Q(8, 0), PlanSections::kAdded, "08:00-08:15,-,-,-"},               // replace
        {"10:00-11:00", Q(8, 0), PlanSections::kAdded, "08:00-08:15,10:00-11:00,-,-"},
        {"", 95, PlanSections::kAdded, "23:45-23:59:59,-,-,-"},
        {"23:00-23:59:59", 95, PlanSections::kAdded, "23:00-23:59:59,-,-,-"},
        {"", 0, PlanSections::kAdded, "00:00-00:15,-,-,-"},
        {"01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00", Q(10, 0), PlanSections::kFull,
         "01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00"},
        {"01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00", Q(8, 0), PlanSections::kAdded,
         "01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:15"},
    };
    // AddQuarter and EraseQuarter share the signature int(int, CTimeSectBean*), so one checker
    // drives both tables.
    CheckQuarterCases(cases, &PlanSections::AddQuarter, " + ");
}

TEST(PlanSections, EraseRulesTable)
{
    // Erasing inside a section splits it into two sections, using a free slot. Erasing at either
    // end trims the section, and erasing a section exactly one quarter long empties it. Erasing
    // quarter 95 from a section ending at 23:59:59 trims it back to 23:45.
    const QuarterCase cases[] = {
        {"10:00-11:00", Q(10, 15), PlanSections::kErased, "10:00-10:15,10:30-11:00,-,-"},  // split
        {"10:00-11:00", Q(10, 0), PlanSections::kErased, "10:15-11:00,-,-,-"},             // cut start
        {"10:00-11:00", Q(10, 45), PlanSections::kErased, "10:00-10:45,-,-,-"},            // cut end
        {"10:00-10:15", Q(10, 0), PlanSections::kErased, "-,-,-,-"},                       // clear
        {"08:00-09:00,10:00-10:15", Q(10, 0), PlanSections::kErased, "08:00-09:00,-,-,-"},
        {"", Q(3, 0), PlanSections::kErased, "-,-,-,-"},
        {"23:00-23:59:59", 95, PlanSections::kErased, "23:00-23:45,-,-,-"},
        // No empty slot for the second half: that section stays whole, the others are still cut.
        {"01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00", Q(5, 15), PlanSections::kNoSplitSlot,
         "01:00-02:00,03:00-04:00,05:00-06:00,07:00-08:00"},
    };
    CheckQuarterCases(cases, &PlanSections::EraseQuarter, " - ");
}

TEST(PlanSections, ResourcesStayWithTheirSections)
{
    const struct {
        const char* before;
        bool add;
        int quarter;
        const char* after;
    } cases[] = {
        // A section drawn before another does not take that one's route.
        {"10:00-11:00/5", true, Q(8, 0), "08:00-08:15/-1,10:00-11:00/5,-,-"},
        // A merge keeps the first section's route; the slot it empties has none.
        {"08:00-09:00/3,09:15-10:00/4", true, Q(9, 0), "08:00-10:00/3,-,-,-"},
        {"08:00-09:00/3,09:15-10:00/4,11:00-12:00/6", true, Q(9, 0), "08:00-10:00/3,11:00-12:00/6,-,-"},
        // An erased section's slot has no route, so a new section never inherits it.
        {"08:00-08:15/7,10:00-11:00/2", false, Q(8, 0), "10:00-11:00/2,-,-,-"},
    };
    // Show with resources also prints the kind of empty slots. The expected texts therefore prove
    // that an emptied slot is reset to -1, as well as that live sections keep their kind; the
    // erase case also shows later sections moving up.
    for (const auto& c : cases) {
        CTimeSectBean sects[PlanSections::kSlots];
        Load(sects, c.before);
        if (c.add)
            PlanSections::AddQuarter(c.quarter, sects);
        else
            PlanSections::EraseQuarter(c.quarter, sects);
        EXPECT_EQ(Show(sects, true), c.after) << c.before;
    }
    // Erasing a section and then painting elsewhere: the new section shows -1, not the erased
    // section's 7.
    CTimeSectBean sects[PlanSections::kSlots];
    Load(sects, "08:00-08:15/7");
    PlanSections::EraseQuarter(Q(8, 0), sects);
    PlanSections::AddQuarter(Q(9, 0), sects);
    EXPECT_EQ(Show(sects, true), "09:00-09:15/-1,-,-,-");
}

TEST(PlanSections, DragRightToLeftEqualsLeftToRight)
{
    // Painting and erasing must both give the same result whichever way a drag runs across the
    // quarters.
    for (const bool add : {true, false}) {
        CTimeSectBean forward[PlanSections::kSlots];
        CTimeSectBean backward[PlanSections::kSlots];
        Load(forward, "07:00-08:00,12:30-13:00");
        Load(backward, "07:00-08:00,12:30-13:00");
        // Covers 07:30 through 12:45 quarter by quarter. Painting joins 07:00-08:00 and
        // 12:30-13:00 into 07:00-13:00; erasing leaves only 07:00-07:30.
        for (int q = Q(7, 30); q <= Q(12, 45); ++q)
            add ? PlanSections::AddQuarter(q, forward) : PlanSections::EraseQuarter(q, forward);
        for (int q = Q(12, 45); q >= Q(7, 30); --q)
            add ? PlanSections::AddQuarter(q, backward) : PlanSections::EraseQuarter(q, backward);
        // Compared with resources, so a kind that depended on the direction would also show up.
        EXPECT_EQ(Show(forward, true), Show(backward, true));
        EXPECT_EQ(Show(forward), add ? "07:00-13:00,-,-,-" : "07:00-07:30,-,-,-");
    }
}

TEST(PlanSections, GeometryAndLookups)
{
    // 100 px names, 960 px time line: 10 px a quarter.
    EXPECT_EQ(PlanSections::QuarterAt(100, 100, 960), 0);
    // At 10 px per quarter, 109 is still in quarter 0 and 110 starts quarter 1: (110 - 100) / 10 =
    // 1.
    EXPECT_EQ(PlanSections::QuarterAt(109, 100, 960), 0);
    EXPECT_EQ(PlanSections::QuarterAt(110, 100, 960), 1);
    // 1059 - 100 = 959 px, and 959 / 10 gives 95, the last quarter.
    EXPECT_EQ(PlanSections::QuarterAt(1059, 100, 960), 95);
    EXPECT_EQ(PlanSections::QuarterAt(95, 100, 960), 0);  // truncated toward zero
    // (80 - 100) / 10 = -2: a point left of the time line gives a negative quarter, with no
    // clamping.
    EXPECT_EQ(PlanSections::QuarterAt(80, 100, 960), -2);
    // The same offset scaled to seconds: 480 px of 960 is half the day, 43200.
    EXPECT_EQ(PlanSections::SecondAt(580, 100, 960), 43200);

    CTimeSectBean sects[PlanSections::kSlots];
    Load(sects, "08:00-09:00");
    // A section covers its begin second but not its end second. It is free at 07:59:59 and busy
    // from 08:00:00 through 08:59:59.
    EXPECT_TRUE(PlanSections::IsFreeAt(8 * 3600 - 1, sects));
    EXPECT_FALSE(PlanSections::IsFreeAt(8 * 3600, sects));
    EXPECT_FALSE(PlanSections::IsFreeAt(9 * 3600 - 1, sects));
    EXPECT_TRUE(PlanSections::IsFreeAt(9 * 3600, sects));  // the end second is free
    Load(sects, "");
    EXPECT_TRUE(PlanSections::IsFreeAt(0, sects));

    CPlanBean plan;
    // Rows start with Monday (weekday 1 in m_oWeek) and end with Sunday (weekday 0); rows past 6
    // belong to holidays.
    EXPECT_EQ(PlanSections::WeekdayOfRow(0), 1);
    EXPECT_EQ(PlanSections::WeekdayOfRow(6), 0);  // row 6 is Sunday
    EXPECT_EQ(PlanSections::RowSections(plan, 6), plan.m_oWeek[0].m_oSect);
    // Row 7 has no sections until a holiday is inserted, and -1 is out of range too.
    EXPECT_EQ(PlanSections::RowSections(plan, 7), nullptr);
    EXPECT_EQ(PlanSections::RowSections(plan, -1), nullptr);
    ASSERT_TRUE(PlanSections::InsertExtraDay(plan, "2024-03-07"));
    // After numbering, both lookups map row 7 to the first holiday; number 8 finds nothing, since
    // there is only one holiday.
    PlanSections::NumberExtraDays(plan);
    EXPECT_EQ(PlanSections::RowSections(plan, 7), plan.m_oExPlanList.front().m_oSect);
    EXPECT_EQ(PlanSections::RowSectionsByNumber(plan, 7), plan.m_oExPlanList.front().m_oSect);
    EXPECT_EQ(PlanSections::RowSectionsByNumber(plan, 8), nullptr);
}

TEST(PlanSections, ExtraDaysKeepDateOrderWithoutDuplicates)
{
    CPlanBean plan;
    // Inserted out of date order; the list comes out sorted.
    for (const char* date : {"2024-05-01", "2024-01-01", "2025-01-05", "2024-03-07"})
        EXPECT_TRUE(PlanSections::InsertExtraDay(plan, date));
    // A repeated date is refused and not added a second time.
    EXPECT_FALSE(PlanSections::InsertExtraDay(plan, "2024-03-07"));
    PlanSections::NumberExtraDays(plan);
    std::string order;
    // After NumberExtraDays, numbers run from 1 in date order, and each inserted day starts with
    // an empty first slot.
    int number = 1;
    for (const CExPlanBean& day : plan.m_oExPlanList) {
        order += day.m_strDate + " ";
        EXPECT_EQ(day.m_nIndex, number++);
        EXPECT_TRUE(PlanSections::IsEmpty(day.m_oSect[0]));
    }
    EXPECT_EQ(order, "2024-01-01 2024-03-07 2024-05-01 2025-01-05 ");
}

TEST(PlanSections, CopyToTargets)
{
    // Each case gets a fresh plan with two holidays (rows 7 and 8) and Monday's 08:00-09:00
    // section with resource 2 as source row 0.
    auto fresh = [] {
        CPlanBean plan;
        PlanSections::InsertExtraDay(plan, "2024-01-01");
        PlanSections::InsertExtraDay(plan, "2024-02-01");
        PlanSections::NumberExtraDays(plan);
        Load(plan.m_oWeek[1].m_oSect, "08:00-09:00/2");  // Monday, row 0
        return plan;
    };
    // The rows holding the copy after each index, Monday's source row 0 always.
    const struct {
        int index;
        const char* rows;  // one character per row 0..8: 'x' copied
    } cases[] = {
        {0, "xxxxxxxxx"}, {7, "x.....x.."}, {1, "x........"}, {8, "x......x."}, {9, "x.......x"}, {10, "x........"},
    };
    // Index 0 copies to every row and 7 only to row 6 (Sunday). Index 1 leaves only row 0 itself,
    // 8 and 9 copy to holiday rows 7 and 8, and 10 copies nowhere. CopyTo returns false only for
    // 10.
    for (const auto& c : cases) {
        CPlanBean plan = fresh();
        EXPECT_EQ(PlanSections::CopyTo(plan, 0, c.index), c.index != 10) << c.index;
        std::string rows;
        for (int row = 0; row < 9; ++row) {
            const CTimeSectBean* sects = PlanSections::RowSections(plan, row);
            // A row counts as copied only if its whole text, resource included, equals the source
            // row's text.
            rows += Show(sects, true) == "08:00-09:00/2,-,-,-" ? 'x' : '.';
        }
        EXPECT_EQ(rows, c.rows) << c.index;
    }
}

TEST(PlanSections, FirstRowWithoutResourceReportsTheFirstDayOnly)
{
    CPlanBean plan;
    // -1 means no row lacks a resource; here the plan has no sections at all.
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), -1);
    Load(plan.m_oWeek[0].m_oSect, "08:00-09:00");  // Sunday, row 6
    Load(plan.m_oWeek[3].m_oSect, "08:00-09:00");  // Wednesday, row 2
    // Rows are searched in grid order, Monday first. Wednesday's row 2 is therefore reported
    // before Sunday's row 6, even though m_oWeek[0] comes first in the array.
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), 2);
    plan.m_oWeek[3].m_oSect[0].m_nKind = 1;
    // Giving Wednesday a resource moves the report on to Sunday; a kind of 0 also counts as a
    // resource.
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), 6);
    plan.m_oWeek[0].m_oSect[0].m_nKind = 0;
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), -1);
    // Equal texts pass without a resource, even when they are not "00:00:00".
    plan.m_oWeek[2].m_oSect[1].m_strBegin = "10:00:00";
    plan.m_oWeek[2].m_oSect[1].m_strEnd = "10:00:00";
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), -1);
    PlanSections::InsertExtraDay(plan, "2024-01-01");
    PlanSections::InsertExtraDay(plan, "2024-02-01");
    Load(plan.m_oExPlanList.back().m_oSect, "01:00-02:00");
    // The first holiday (row 7) has no sections, so the second holiday, row 8, is the one
    // reported.
    EXPECT_EQ(PlanSections::FirstRowWithoutResource(plan), 8);
}

TEST(PlanSections, ResourceOfItemText)
{
    const struct {
        const char* text;
        int resource;
    } cases[] = {{"3[Gate]", 3}, {"0[ ]", 0}, {"x[Gate]", 0}, {"[a]", 0}, {"12[a[b]", 12}, {"Gate", -1}, {"", -1}};
    // The number before the first "[" is the resource, and a non-number before "[" gives 0. Text
    // without "[", including empty text, gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(PlanSections::ResourceOfText(QString::fromUtf8(c.text)), c.resource) << c.text;
}

TEST(PlanSections, LimitMessageAtMostOncePer500Ms)
{
    std::int64_t now = 1000;
    MessageThrottle throttle;
    // An injected clock replaces wall time, so each step sets the milliseconds exactly.
    throttle.SetClock([&now] { return now; });
    EXPECT_FALSE(throttle.Allow());  // the clock starts at construction
    now += 500;
    // 500 ms after construction passes, 499 ms after the last allowed call does not, and 500 ms
    // does.
    EXPECT_TRUE(throttle.Allow());
    now += 499;
    EXPECT_FALSE(throttle.Allow());
    now += 1;
    EXPECT_TRUE(throttle.Allow());
    // An allowed call restarts the window, so an immediate second call is refused.
    EXPECT_FALSE(throttle.Allow());
    now += 10000;
    EXPECT_TRUE(throttle.Allow());
}

// A seeded run of random paints and erases: after each the day stays well formed.
TEST(PlanSections, RandomPaintsKeepTheDayWellFormed)
{
    // A fixed seed makes the 10000 steps repeat exactly, so a reported step number can be
    // reproduced.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> quarter(0, PlanSections::kQuarters - 1);
    // Values 1 and 2 paint and 0 erases, so paints outnumber erases about two to one and the day
    // both fills and splits often.
    std::uniform_int_distribution<int> coin(0, 2);
    CTimeSectBean sects[PlanSections::kSlots];
    Load(sects, "");
    for (int step = 0; step < 10000; ++step) {
        const int q = quarter(random);
        if (coin(random) != 0)
            PlanSections::AddQuarter(q, sects);
        else
            PlanSections::EraseQuarter(q, sects);
        int previousEnd = -1;
        bool emptySeen = false;
        for (int i = 0; i < PlanSections::kSlots; ++i) {
            for (const std::string& text : {sects[i].m_strBegin, sects[i].m_strEnd}) {
                const int seconds = PlanSections::Seconds(text);
                // Every boundary is a multiple of a quarter except the day end, written
                // "23:59:59". Text must give back the same string, so no other spelling can
                // appear.
                ASSERT_TRUE(seconds % PlanSections::kQuarter == 0 || text == "23:59:59") << step << " " << text;
                ASSERT_EQ(PlanSections::Text(seconds), text) << step;
            }
            // Empty slots must all come after the live sections; a live section found after an
            // empty slot fails the test.
            if (PlanSections::IsEmpty(sects[i])) {
                emptySeen = true;
                continue;
            }
            ASSERT_FALSE(emptySeen) << "a section after an empty slot at step " << step;
            const int s = PlanSections::Seconds(sects[i].m_strBegin);
            const int t = PlanSections::Seconds(sects[i].m_strEnd);
            ASSERT_LT(s, t) << step;
            // Each begin must be strictly greater than the previous end. This keeps sections in
            // order and also fails a touching pair that should have merged.
            ASSERT_GT(s, previousEnd) << "overlapping or touching at step " << step;
            previousEnd = t;
        }
    }
}

}  // namespace
