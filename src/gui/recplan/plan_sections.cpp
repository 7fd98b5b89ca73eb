/*
 * Edits one day's four time-section slots as plain seconds of the day, adding or erasing intervals
 * or single quarter hours. Each call that changes slots ends with NormalizeSections, which
 * restores the slot order. Times pass through Seconds and Text, so every comparison is between
 * second counts. Other helpers map grid rows and Copy To indices to a plan's weekday and extra-day
 * sections, read resource numbers from item texts, and keep the extra-day list sorted and
 * numbered. A small throttle counts elapsed milliseconds between messages.
 */
#include "gui/recplan/plan_sections.h"

#include "records/api_data_record.h"
#include "util/api_util.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// 86399 is written in place of a section end of 86400.
constexpr int kLastSecond = PlanSections::kDaySeconds - 1;

struct Span {
    int s;
    int t;
};

Span SpanOf(const CTimeSectBean& sect)
{
    return {PlanSections::Seconds(sect.m_strBegin), PlanSections::Seconds(sect.m_strEnd)};
}

void SetTimes(CTimeSectBean& sect, int begin, int end)
{
    sect.m_strBegin = PlanSections::Text(begin);
    sect.m_strEnd = PlanSections::Text(end);
}
}  // namespace

int PlanSections::Seconds(const std::string& text)
{
    return CCommonUtil::TimeStringToSecCount2(text.c_str());
}

std::string PlanSections::Text(int seconds)
{
    std::string text;
    CCommonUtil::SecCountToString2(seconds, text);
    return text;
}

bool PlanSections::IsEmpty(const CTimeSectBean& sect)
{
    // A section that starts at midnight is still non-empty as long as its end is later than 0.
    return Seconds(sect.m_strBegin) == 0 && Seconds(sect.m_strEnd) == 0;
}

void PlanSections::Clear(CTimeSectBean& sect)
{
    SetTimes(sect, 0, 0);
    // Clearing drops the resource as well as the times.
    sect.m_nKind = kNoResource;
}

// Only the first slot that overlaps or touches [begin, end] changes; NormalizeSections then merges
// it with any later section it now reaches. Example: slots 1000–2000 and 3000–4000 plus 1500–3500
// extend the first slot to 3500, and the merge gives 1000–4000.
int PlanSections::AddInterval(int begin, int end, CTimeSectBean* sects)
{
    const int b = begin;
    const int e = end;
    for (int i = 0; i < kSlots; ++i) {
        const Span span = SpanOf(sects[i]);
        // The interval lies within one section, so kCovered is returned and nothing is normalised.
        if (span.s <= b && span.t >= e)
            return kCovered;
        // The interval starts inside the section or at its end and runs past it, so the end moves
        // out to e. Touching counts: 0–900 plus 900–1800 gives 0–1800.
        if (span.s <= b && b <= span.t && span.t < e) {
            sects[i].m_strEnd = Text(e);
            NormalizeSections(sects);
            return kAdded;
        }
        // The interval starts before the section and ends inside it or at its begin, so the begin
        // moves back to b.
        if (b < span.s && span.s <= e && e < span.t) {
            sects[i].m_strBegin = Text(b);
            NormalizeSections(sects);
            return kAdded;
        }
        // The interval encloses the section, so the slot takes the whole interval.
        if (b < span.s && span.t < e) {
            SetTimes(sects[i], b, e);
            NormalizeSections(sects);
            return kAdded;
        }
    }
    // A new section: every empty slot takes it; normalising folds the copies into one.
    bool placed = false;
    for (int i = 0; i < kSlots; ++i) {
        if (IsEmpty(sects[i])) {
            SetTimes(sects[i], b, e);
            placed = true;
        }
    }
    // Every slot holds a section that neither overlaps nor touches the interval; the slots stay
    // exactly as they were.
    if (!placed)
        return kFull;
    NormalizeSections(sects);
    return kAdded;
}

// Each slot is cut against [begin, end] on its own, and the erased interval's edges become the
// kept parts' edges. Example: erasing 4500–5400 from 3600–7200 leaves 3600–4500 and, in an empty
// slot, 5400–7200.
int PlanSections::EraseInterval(int begin, int end, CTimeSectBean* sects)
{
    const int b = begin;
    const int e = end;
    int result = kErased;
    for (int i = 0; i < kSlots; ++i) {
        const Span span = SpanOf(sects[i]);
        // The erased interval covers the whole section, so the slot empties and loses its
        // resource.
        if (b <= span.s && e >= span.t) {
            Clear(sects[i]);
        } else if (b <= span.s && e >= span.s) {
            sects[i].m_strBegin = Text(e);
        } else if (b <= span.t && e >= span.t) {
            sects[i].m_strEnd = Text(b);
        } else if (b > span.s && e < span.t) {
            int free = -1;
            for (int j = 0; j < kSlots && free < 0; ++j) {
                if (IsEmpty(sects[j]))
                    free = j;
            }
            if (free < 0) {
                // With no empty slot this section stays whole. The loop still cuts the other
                // slots, so the result reports the miss while the other changes apply.
                result = kNoSplitSlot;
                continue;
            }
            SetTimes(sects[free], e, span.t);
            sects[i].m_strEnd = Text(b);
        }
    }
    NormalizeSections(sects);
    return result;
}

int PlanSections::AddQuarter(int quarter, CTimeSectBean* sects)
{
    // Example: quarter 4 is 3600–4500, i.e. 01:00–01:15.
    const int b = quarter * kQuarter;
    return AddInterval(b, b + kQuarter, sects);
}

int PlanSections::EraseQuarter(int quarter, CTimeSectBean* sects)
{
    const int b = quarter * kQuarter;
    return EraseInterval(b, b + kQuarter, sects);
}

void PlanSections::NormalizeSections(CTimeSectBean* sects)
{
    const std::string endOfDay = Text(kLastSecond);
    bool changed = true;
    // Passes repeat until one changes nothing. Swaps move a section only one slot per step, so it
    // can take several passes to reach its place.
    while (changed) {
        changed = false;
        for (int i = 0; i + 1 < kSlots; ++i) {
            CTimeSectBean& first = sects[i];
            CTimeSectBean& second = sects[i + 1];
            for (CTimeSectBean* sect : {&first, &second}) {
                // The clamp sets changed, but the next pass finds 86399 and leaves it alone.
                if (Seconds(sect->m_strEnd) == kDaySeconds) {
                    sect->m_strEnd = endOfDay;
                    changed = true;
                }
            }
            // An empty second slot has nothing to move forward or merge.
            if (IsEmpty(second))
                continue;
            const Span a = SpanOf(first);
            const Span c = SpanOf(second);
            // Empty slots drift behind non-empty ones, and non-empty sections order by begin.
            if (IsEmpty(first) || a.s > c.s) {
                // The whole section moves, its resource with it.
                std::swap(first, second);
                changed = true;
            } else if (a.t >= c.s) {
                first.m_strEnd = Text(std::max(a.t, c.t));
                Clear(second);
                changed = true;
            }
        }
    }
}

int PlanSections::QuarterAt(int x, int w0, int w1)
{
    // A zero or negative column width yields -1 instead of a division by zero.
    if (w1 <= 0)
        return -1;
    // Example: w0 = 100, w1 = 960, x = 340 gives 96 * 240 / 960 = 24, the quarter starting at
    // 06:00.
    return static_cast<int>(std::trunc(double(kQuarters) * (x - w0) / w1));
}

int PlanSections::SecondAt(int x, int w0, int w1)
{
    if (w1 <= 0)
        return -1;
    return static_cast<int>(std::trunc(double(kDaySeconds) * (x - w0) / w1));
}

// The interval is half-open, so a section's end second counts as free, and an empty 0–0 slot holds
// no second.
bool PlanSections::IsFreeAt(int second, const CTimeSectBean* sects)
{
    for (int i = 0; i < kSlots; ++i) {
        const Span span = SpanOf(sects[i]);
        if (span.s <= second && second < span.t)
            return false;
    }
    return true;
}

int PlanSections::WeekdayOfRow(int row)
{
    // Row 0 maps to 1 and row 6 to 0, so m_oWeek is indexed with Sunday at 0.
    return (row + 1) % kWeekdays;
}

CTimeSectBean* PlanSections::RowSections(CPlanBean& plan, int row)
{
    if (row < 0)
        return nullptr;
    if (row < kWeekdays)
        return plan.m_oWeek[WeekdayOfRow(row)].m_oSect;
    // This looks up by list position, not by m_nIndex.
    const int position = row - kWeekdays;
    if (position >= static_cast<int>(plan.m_oExPlanList.size()))
        return nullptr;
    auto it = plan.m_oExPlanList.begin();
    std::advance(it, position);
    return it->m_oSect;
}

CTimeSectBean* PlanSections::RowSectionsByNumber(CPlanBean& plan, int row)
{
    // The non-const overload shares the search with the const one.
    return const_cast<CTimeSectBean*>(RowSectionsByNumber(static_cast<const CPlanBean&>(plan), row));
}

const CTimeSectBean* PlanSections::RowSectionsByNumber(const CPlanBean& plan, int row)
{
    if (row < 0)
        return nullptr;
    if (row < kWeekdays)
        return plan.m_oWeek[WeekdayOfRow(row)].m_oSect;
    for (const CExPlanBean& day : plan.m_oExPlanList) {
        // Row 7 matches number 1. The match relies on numbers set by NumberExtraDays, which are
        // stale after an insert until renumbered.
        if (day.m_nIndex == row - 6)
            return day.m_oSect;
    }
    return nullptr;
}

bool PlanSections::CopyTo(CPlanBean& plan, int sourceRow, int index)
{
    const CTimeSectBean* found = RowSectionsByNumber(plan, sourceRow);
    if (found == nullptr || index < 0)
        return false;
    // The snapshot keeps std::copy from ever copying a row onto itself, which index 0 and the
    // source's own index would otherwise cause.
    CTimeSectBean source[kSlots];
    std::copy(found, found + kSlots, source);
    auto copyInto = [&source](CTimeSectBean* target) { std::copy(source, source + kSlots, target); };
    if (index == 0) {
        for (CWeekPlanBean& day : plan.m_oWeek)
            copyInto(day.m_oSect);
        for (CExPlanBean& day : plan.m_oExPlanList)
            copyInto(day.m_oSect);
        return true;
    }
    if (index <= kWeekdays) {
        // Index 7 maps to m_oWeek[0], Sunday, the same slot as grid row 6; indexes 1..6 map to
        // Monday..Saturday.
        copyInto(plan.m_oWeek[index % kWeekdays].m_oSect);
        return true;
    }
    for (CExPlanBean& day : plan.m_oExPlanList) {
        // Example: index 8 looks for number 1, which is grid row 7.
        if (day.m_nIndex == index - kWeekdays) {
            copyInto(day.m_oSect);
            return true;
        }
    }
    return false;
}

int PlanSections::FirstRowWithoutResource(const CPlanBean& plan)
{
    auto lacks = [](const CTimeSectBean* sects) {
        for (int i = 0; i < kSlots; ++i) {
            // Begin and end are compared as texts, so a section with identical begin and end texts
            // counts as not drawn.
            if (sects[i].m_strBegin != sects[i].m_strEnd && sects[i].m_nKind == kNoResource)
                return true;
        }
        return false;
    };
    for (int row = 0; row < kWeekdays; ++row) {
        if (lacks(plan.m_oWeek[WeekdayOfRow(row)].m_oSect))
            return row;
    }
    // Extra days count by list position, as in RowSections.
    int row = kWeekdays;
    for (const CExPlanBean& day : plan.m_oExPlanList) {
        if (lacks(day.m_oSect))
            return row;
        ++row;
    }
    return -1;
}

int PlanSections::ResourceOfText(const QString& text)
{
    const int open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return kNoResource;
    bool ok = false;
    // Example: "12[...]" gives 12, and "A[...]" gives 0.
    const int value = text.left(open).toInt(&ok, 10);
    return ok ? value : 0;
}

void PlanSections::NumberExtraDays(CPlanBean& plan)
{
    // Call this after InsertExtraDay and before any lookup by number.
    int number = 1;
    for (CExPlanBean& day : plan.m_oExPlanList)
        day.m_nIndex = number++;
}

bool PlanSections::InsertExtraDay(CPlanBean& plan, const std::string& date)
{
    CExPlanBean day;
    day.m_strDate = date;
    // Both times at 0 mark every slot as empty; the resources keep the bean's defaults.
    for (CTimeSectBean& sect : day.m_oSect)
        SetTimes(sect, 0, 0);
    auto it = plan.m_oExPlanList.begin();
    // The list stays in ascending string order of the date texts. An equal date found before the
    // first later one returns false, and nothing is inserted.
    for (; it != plan.m_oExPlanList.end(); ++it) {
        if (it->m_strDate == date)
            return false;
        if (it->m_strDate > date)
            break;
    }
    plan.m_oExPlanList.insert(it, day);
    return true;
}

MessageThrottle::MessageThrottle(int intervalMs) : m_nInterval(intervalMs), m_llLast(Now()) {}

void MessageThrottle::SetClock(Clock clock)
{
    m_oClock = std::move(clock);
    // The last time restarts on the new clock, so values from two clocks are never compared.
    m_llLast = Now();
}

bool MessageThrottle::Allow()
{
    const std::int64_t now = Now();
    // Example with a 500 ms interval and the last message at 1000: at 1400 the message is refused
    // and the last time is unchanged; at 1500 it passes and 1500 becomes the last time.
    if (now - m_llLast < m_nInterval)
        return false;
    m_llLast = now;
    return true;
}

std::int64_t MessageThrottle::Now() const
{
    if (m_oClock)
        return m_oClock();
    // One static timer is shared by every throttle without a clock, and it starts on the first
    // call.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}
