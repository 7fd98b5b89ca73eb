#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class CPlanBean;
class CTimeSectBean;

// The rules by which the week grid edits the time sections of a plan, without widgets. A day has
// four slots; times are wall-clock texts "HH:mm:ss" read and written as seconds of the day, never
// through a date or a time zone. The grid paints in quarter hours of 900 seconds.
class PlanSections
{
public:
    static constexpr int kSlots = 4;
    static constexpr int kQuarter = 900;
    static constexpr int kQuarters = 96;
    static constexpr int kDaySeconds = 86400;
    static constexpr int kWeekdays = 7;
    static constexpr int kNoResource = -1;

    enum AddResult {
        kAdded = 0,    // the slots changed and were normalised
        kCovered = 1,  // the interval was covered already: nothing changed
        kFull = 2,     // no slot to extend and none empty: nothing changed
    };
    enum EraseResult {
        kErased = 0,
        kNoSplitSlot = 1,  // a section had to be split but no slot was empty; the others were processed
    };

    // Seconds of a time text (missing fields count 0) and the text of a second count.
    static int Seconds(const std::string& text);
    static std::string Text(int seconds);
    static bool IsEmpty(const CTimeSectBean& sect);
    static void Clear(CTimeSectBean& sect);

    static int AddInterval(int begin, int end, CTimeSectBean* sects);
    static int EraseInterval(int begin, int end, CTimeSectBean* sects);
    static int AddQuarter(int quarter, CTimeSectBean* sects);
    static int EraseQuarter(int quarter, CTimeSectBean* sects);
    // Non-empty sections first, by begin, none overlapping or touching; empty slots last; an end of
    // 86400 becomes "23:59:59". A section keeps its resource wherever it moves; a merge keeps the
    // first section's, and the slot it empties gets none.
    static void NormalizeSections(CTimeSectBean* sects);

    // The quarter and the second of the day under x, with the name column w0 and the time column w1
    // wide (truncated toward zero; outside 0..95 and 0..86399 for points outside the time column).
    static int QuarterAt(int x, int w0, int w1);
    static int SecondAt(int x, int w0, int w1);
    // No section holds the second (a section holds begin <= s < end).
    static bool IsFreeAt(int second, const CTimeSectBean* sects);

    // Grid rows: 0..6 are Monday..Sunday (weekday (row + 1) mod 7), then the extra days.
    static int WeekdayOfRow(int row);
    // The four sections of a row: a weekday, or the extra day at list position row - 7.
    static CTimeSectBean* RowSections(CPlanBean& plan, int row);
    // The same, the extra day found by its number row - 6.
    static CTimeSectBean* RowSectionsByNumber(CPlanBean& plan, int row);
    static const CTimeSectBean* RowSectionsByNumber(const CPlanBean& plan, int row);
    // Copies the source row's four sections (begin, end, resource) to the targets of a Copy To
    // index: 0 every weekday and extra day, 1..7 Monday..Sunday, n >= 8 the extra day numbered
    // n - 7. false when the source or the target is missing.
    static bool CopyTo(CPlanBean& plan, int sourceRow, int index);
    // The first grid row holding a drawn section (begin text unlike its end text) without a
    // resource: weekday rows first, then the extra days in list order; -1 when every one has one.
    static int FirstRowWithoutResource(const CPlanBean& plan);
    // The resource number of a resource item text: the integer before the first "[" (0 when that is
    // no number); -1 for a text without "[".
    static int ResourceOfText(const QString& text);
    // Numbers the extra days 1, 2, ... in list order.
    static void NumberExtraDays(CPlanBean& plan);
    // Inserts an extra day with empty sections keeping the date order; false when the date is taken.
    static bool InsertExtraDay(CPlanBean& plan, const std::string& date);
};

// Lets a message through at most once per interval, by a clock that tests may replace.
class MessageThrottle
{
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds

    explicit MessageThrottle(int intervalMs = 500);
    // Empty: a monotonic clock.
    void SetClock(Clock clock);
    // true when the last message let through is at least the interval ago (or none was); it then
    // counts as the last one.
    bool Allow();

private:
    std::int64_t Now() const;

    int m_nInterval;
    Clock m_oClock;
    std::int64_t m_llLast;
};
