/*
 * Unit tests for the plan, segment, task and device-block records in records/api_data.h. They
 * check default values, the validity and emptiness rules, which fields operator== compares, and
 * that copies are deep. FieldChange lists one mutation per field together with whether equality
 * must notice it. ExpectComparison applies each mutation to a fresh copy of a base record and
 * checks ==, its mirror and !=. SetSect and ExtraDay build sections and extra days so that each
 * table row stays short, and no state is shared between tests.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <utility>
#include <vector>

namespace {

// One change to a record and whether the record's operator== must notice it.
template <typename T>
struct FieldChange {
    // Used only as the failure message, so a failing row can be told apart from the others.
    const char* field;
    // Receives a copy of the base record, so one change never carries over into the next row.
    std::function<void(T&)> change;
    // True when the change must make the two records unequal, false when operator== must ignore
    // it.
    bool compared;
};

// Each row starts from its own copy of base, so changes never accumulate. == is checked in both
// argument orders so that an operator reading only one side's fields is caught. != is checked as
// the negation. For example, the row {"text", ..., false} expects changed == base and base ==
// changed to be true, and changed != base to be false.
template <typename T>
void ExpectComparison(const T& base, const std::vector<FieldChange<T>>& changes)
{
    for (const FieldChange<T>& c : changes) {
        T changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, !c.compared) << c.field;
        EXPECT_EQ(base == changed, !c.compared) << c.field;
        EXPECT_EQ(changed != base, c.compared) << c.field;
    }
}

// Sets all three fields at once so that a table row states a whole section: begin text, end text
// and kind.
void SetSect(CTimeSectBean& sect, const char* begin, const char* end, int kind)
{
    sect.m_strBegin = begin;
    sect.m_strEnd = end;
    sect.m_nKind = kind;
}

// Only the date is set. The sections keep their defaults, and the "one all-zero extra day" case
// relies on that.
CExPlanBean ExtraDay(const char* date)
{
    CExPlanBean day;
    day.m_strDate = date;
    return day;
}

}  // namespace

// Taken together, the rows pin IsValid to one rule. A section is valid when its kind is above 0,
// or when both texts are exactly "00:00:00" whatever the kind. Kind 0 counts as no kind for a
// non-zero span ({08-12, 0} is invalid). An empty text is not taken as midnight unless a positive
// kind is given.
TEST(PlanRecords, TimeSectionValidity)
{
    struct Case {
        const char* begin;
        const char* end;
        int kind;
        bool valid;
    };
    const Case cases[] = {
        {"00:00:00", "00:00:00", -1, true},  // unused section
        {"00:00:00", "00:00:00", 0, true},
        {"08:00:00", "12:00:00", -1, false},
        {"08:00:00", "12:00:00", 0, false},
        {"08:00:00", "12:00:00", 1, true},
        {"00:00:00", "12:00:00", -1, false},
        {"08:00:00", "00:00:00", -1, false},
        {"", "", -1, false},  // empty is not "00:00:00"
        {"", "", 2, true},
        {"", "00:00:00", -1, false},
    };
    // A fresh section for every row, so no field leaks from one case into the next.
    for (const Case& c : cases) {
        CTimeSectBean sect;
        SetSect(sect, c.begin, c.end, c.kind);
        // The texts are printed in quotes so that an empty begin or end can be seen in the failure
        // output.
        EXPECT_EQ(sect.IsValid(), c.valid) << "'" << c.begin << "'-'" << c.end << "' kind " << c.kind;
    }
}

// With every weekday section in the unused "00:00:00"/-1 form, a default plan counts as empty,
// valid and daily all at once.
TEST(PlanRecords, DefaultPlanIsEmptyValidAndDaily)
{
    const CPlanBean plan;
    EXPECT_TRUE(plan.IsEmpty());
    EXPECT_TRUE(plan.IsValid());
    EXPECT_TRUE(plan.IsDailyPlan());
    // m_nWeekday matches its index in m_oWeek, counting from 0 to WEEKDAY_COUNT - 1.
    for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
        EXPECT_EQ(plan.m_oWeek[day].m_nWeekday, day);
        for (const CTimeSectBean& sect : plan.m_oWeek[day].m_oSect) {
            EXPECT_EQ(sect.m_strBegin, "00:00:00");
            EXPECT_EQ(sect.m_strEnd, "00:00:00");
            EXPECT_EQ(sect.m_nKind, -1);
        }
    }
    // Extra days start numbered at 1, while weekdays start at 0.
    EXPECT_EQ(CExPlanBean().m_nIndex, 1);
}

// All three predicates are checked for each change. The rows show the following rules. IsEmpty
// ignores kinds and treats empty texts like zero times, but any extra day makes the plan
// non-empty. IsValid checks every section, including those of extra days. IsDailyPlan compares
// kinds and texts across the seven weekdays but ignores extra days.
TEST(PlanRecords, PlanRules)
{
    struct Case {
        const char* name;
        std::function<void(CPlanBean&)> change;
        bool empty;
        bool valid;
        bool daily;
    };
    const Case cases[] = {
        {"weekday 1 section without kind",
         [](CPlanBean& p) { SetSect(p.m_oWeek[1].m_oSect[0], "08:00:00", "12:00:00", -1); }, false, false, false},
        {"weekday 1 section with kind",
         [](CPlanBean& p) { SetSect(p.m_oWeek[1].m_oSect[0], "08:00:00", "12:00:00", 1); }, false, true, false},
        {"same section every day",
         [](CPlanBean& p) {
             // Slot 3 is set identically on every day, so the days still match one another and the
             // plan stays daily while no longer empty.
             for (CWeekPlanBean& day : p.m_oWeek) {
                 SetSect(day.m_oSect[3], "20:00:00", "23:59:59", 2);
             }
         },
         false, true, true},
        {"weekday 6 differs only in kind", [](CPlanBean& p) { p.m_oWeek[6].m_oSect[0].m_nKind = 1; }, true, true,
         false},
        {"empty texts count as zero but are invalid",
         [](CPlanBean& p) { SetSect(p.m_oWeek[2].m_oSect[1], "", "", -1); }, true, false, false},
        {"empty texts with a kind", [](CPlanBean& p) { SetSect(p.m_oWeek[2].m_oSect[1], "", "", 1); }, true, true,
         false},
        {"one all-zero extra day", [](CPlanBean& p) { p.m_oExPlanList.push_back(ExtraDay("2024-03-07")); }, false, true,
         true},
        {"invalid extra day",
         [](CPlanBean& p) {
             // The first extra day is valid. The second fails because kind 0 comes with a non-zero
             // span, which shows that IsValid looks past the first extra day.
             p.m_oExPlanList.push_back(ExtraDay("2024-03-07"));
             CExPlanBean bad = ExtraDay("2024-03-08");
             SetSect(bad.m_oSect[2], "01:00:00", "02:00:00", 0);
             p.m_oExPlanList.push_back(bad);
         },
         false, false, true},
    };
    // A fresh default plan for every case, changed by that case alone.
    for (const Case& c : cases) {
        CPlanBean plan;
        c.change(plan);
        EXPECT_EQ(plan.IsEmpty(), c.empty) << c.name;
        EXPECT_EQ(plan.IsValid(), c.valid) << c.name;
        EXPECT_EQ(plan.IsDailyPlan(), c.daily) << c.name;
    }
}

// CPlanBean equality ignores m_strText, the weekday numbers and the extra-day index. It compares
// every section's begin, end and kind, and the extra-day list element by element in order,
// including each day's date and sections.
TEST(PlanRecords, PlanComparison)
{
    CPlanBean base;
    SetSect(base.m_oWeek[0].m_oSect[0], "08:00:00", "18:00:00", 1);
    base.m_oExPlanList.push_back(ExtraDay("2024-01-01"));
    base.m_oExPlanList.push_back(ExtraDay("2024-05-01"));
    ExpectComparison<CPlanBean>(
        base, {
                  {"text", [](CPlanBean& p) { p.m_strText = "other"; }, false},
                  {"weekday numbers",
                   [](CPlanBean& p) {
                       // Setting every day to 3 makes the numbers disagree with their positions,
                       // yet the plans still compare equal.
                       for (CWeekPlanBean& day : p.m_oWeek) {
                           day.m_nWeekday = 3;
                       }
                   },
                   false},
                  {"extra day number", [](CPlanBean& p) { p.m_oExPlanList.front().m_nIndex = 9; }, false},
                  {"section begin", [](CPlanBean& p) { p.m_oWeek[0].m_oSect[0].m_strBegin = "09:00:00"; }, true},
                  {"section end", [](CPlanBean& p) { p.m_oWeek[6].m_oSect[3].m_strEnd = "01:00:00"; }, true},
                  {"section kind", [](CPlanBean& p) { p.m_oWeek[0].m_oSect[0].m_nKind = 2; }, true},
                  {"extra day added", [](CPlanBean& p) { p.m_oExPlanList.push_back(ExtraDay("2024-12-25")); }, true},
                  {"extra day removed", [](CPlanBean& p) { p.m_oExPlanList.pop_back(); }, true},
                  {"extra days reordered", [](CPlanBean& p) { p.m_oExPlanList.reverse(); }, true},
                  {"extra day date", [](CPlanBean& p) { p.m_oExPlanList.back().m_strDate = "2024-05-02"; }, true},
                  {"extra day section",
                   [](CPlanBean& p) { SetSect(p.m_oExPlanList.back().m_oSect[1], "00:00:00", "06:00:00", 1); }, true},
              });
    // Fewer extra days on this side than on the other, both ways round.
    CPlanBean shorter = base;
    // Clearing the list removes both extra days. The comparison is then checked both ways round,
    // because a length mismatch must make the plans unequal whichever side is longer.
    shorter.m_oExPlanList.clear();
    EXPECT_FALSE(shorter == base);
    EXPECT_FALSE(base == shorter);
}

// Template equality covers the id, the name and the plan. Its plan part keeps CPlanBean's rule of
// ignoring m_strText, as the "plan text" row shows.
TEST(PlanRecords, TemplateComparisonAndCopy)
{
    CPlanTemplateBean tpl;
    // -1 is the default id, before one is assigned.
    EXPECT_EQ(tpl.m_nTemplateId, -1);
    tpl.m_nTemplateId = 4;
    tpl.m_strName = "Office hours";
    SetSect(tpl.m_oPlan.m_oWeek[1].m_oSect[0], "08:00:00", "17:00:00", 1);
    tpl.m_oPlan.m_oExPlanList.push_back(ExtraDay("2024-12-25"));
    ExpectComparison<CPlanTemplateBean>(
        tpl, {
                 {"id", [](CPlanTemplateBean& t) { t.m_nTemplateId = 5; }, true},
                 {"name", [](CPlanTemplateBean& t) { t.m_strName = "Nights"; }, true},
                 {"plan", [](CPlanTemplateBean& t) { t.m_oPlan.m_oWeek[1].m_oSect[0].m_nKind = 3; }, true},
                 {"plan text", [](CPlanTemplateBean& t) { t.m_oPlan.m_strText = "x"; }, false},
             });

    // The copy is default-constructed first and then assigned, so this exercises operator= rather
    // than the copy constructor.
    CPlanTemplateBean copy;
    copy = tpl;
    // The original's extra day is changed after the assignment. The copy keeping the old date
    // shows that the list elements are not shared.
    tpl.m_oPlan.m_oExPlanList.front().m_strDate = "2025-01-01";
    EXPECT_EQ(copy.m_oPlan.m_oExPlanList.front().m_strDate, "2024-12-25");  // deep copy
}

// A local plan starts with zero state and flags, a default store source and an empty plan. A
// server plan starts with storage device -1.
TEST(PlanRecords, RecordPlanDefaults)
{
    const CLocalRecordPlanBean local;
    EXPECT_EQ(local.m_nPlanState, 0);
    EXPECT_EQ(local.m_nStoreFlag, 0);
    EXPECT_EQ(local.m_nHolidayFlag, 0);
    EXPECT_EQ(local.m_oStoreSrc, CStoreSrcBean());
    EXPECT_TRUE(local.m_oPlan.IsEmpty());
    EXPECT_EQ(CServerRecordPlanBean().m_nStorageDevId, -1);
}

// The rows show that IsEmpty looks only at the file name and the device address. A second text or
// a port alone leaves a URL empty.
TEST(SegmentRecords, UrlEmptinessAndComparison)
{
    struct Case {
        const char* file;
        const char* ext;
        const char* ip;
        unsigned short port;
        bool empty;
    };
    const Case cases[] = {
        {"", "", "", 0, true},   {"", "x", "", 0, true},  // the second text does not count
        {"", "", "", 554, true}, {"", "", "127.0.0.1", 0, false}, {"a.mp4", "", "", 0, false},
    };
    for (const Case& c : cases) {
        CUrlInfoBean url;
        url.m_strFileName = c.file;
        url.m_strExtText = c.ext;
        url.m_strDevIp = c.ip;
        url.m_usPort = c.port;
        EXPECT_EQ(url.IsEmpty(), c.empty) << c.file << "|" << c.ext << "|" << c.ip << "|" << c.port;
        // Clear runs on every row, including rows already empty. Comparing with a default URL
        // afterwards shows that it also resets the second text and the port.
        url.Clear();
        EXPECT_TRUE(url.IsEmpty());
        EXPECT_EQ(url, CUrlInfoBean());
    }

    CUrlInfoBean url;
    url.m_strFileName = "a.mp4";
    url.m_strExtText = "t";
    url.m_strDevIp = "127.0.0.1";
    url.m_usPort = 37777;
    // Although IsEmpty ignores the second text and the port, equality compares all four fields.
    ExpectComparison<CUrlInfoBean>(url, {
                                            {"file", [](CUrlInfoBean& u) { u.m_strFileName = "b.mp4"; }, true},
                                            {"second text", [](CUrlInfoBean& u) { u.m_strExtText = "u"; }, true},
                                            {"address", [](CUrlInfoBean& u) { u.m_strDevIp = "127.0.0.2"; }, true},
                                            {"port", [](CUrlInfoBean& u) { u.m_usPort = 1; }, true},
                                        });
}

// Defaults: camera -1, source -1, type 255 and an empty URL. Then source and flag are shown to be
// left out of equality.
TEST(SegmentRecords, RecordComparisonIgnoresSourceAndFlag)
{
    CRecordBean rec;
    EXPECT_EQ(rec.m_llCameraId, -1);
    EXPECT_EQ(rec.m_nSource, -1);
    EXPECT_EQ(rec.m_nRecordType, 255);
    EXPECT_TRUE(rec.m_oUrl.IsEmpty());

    // Group 2 goes in the high 32 bits and device 7 in the low bits. The later "camera" row keeps
    // the low part 7 and still differs, so all 64 bits are compared.
    rec.m_llCameraId = (2LL << 32) | 7;
    rec.m_nSource = 260;
    rec.m_nBeginTime = 1000;
    rec.m_nEndTime = 2000;
    rec.m_nRecordType = 2;
    rec.m_oUrl.m_strFileName = "seg";
    ExpectComparison<CRecordBean>(rec, {
                                           {"source", [](CRecordBean& r) { r.m_nSource = 0; }, false},
                                           {"flag", [](CRecordBean& r) { r.m_nFlag = 1; }, false},
                                           {"begin", [](CRecordBean& r) { r.m_nBeginTime = 999; }, true},
                                           {"end", [](CRecordBean& r) { r.m_nEndTime = 2001; }, true},
                                           {"type", [](CRecordBean& r) { r.m_nRecordType = 4; }, true},
                                           {"address", [](CRecordBean& r) { r.m_oUrl.m_usPort = 1; }, true},
                                           {"camera", [](CRecordBean& r) { r.m_llCameraId = 7; }, true},
                                       });
}

// The copy constructor duplicates both maps, so changing the original afterwards leaves the copy
// alone. The second half checks defaults and the argument order of related search records.
TEST(SegmentRecords, SearchResultsCopyDeep)
{
    CSearchResult result;
    EXPECT_EQ(result.m_nSearchMode, -1);
    EXPECT_EQ(result.m_nSource, -1);
    CRecordBean rec;
    rec.m_nBeginTime = 10;
    // operator[] creates the entry for key 5 before the segment is appended.
    result.m_oRecordMap[5].push_back(rec);
    result.m_oResultMap[5] = 2026;

    const CSearchResult copy(result);
    result.m_oRecordMap[5].front().m_nBeginTime = 11;
    result.m_oResultMap[5] = 0;
    // at() is used on the const copy. A missing key throws, which fails the test instead of
    // inserting an entry.
    EXPECT_EQ(copy.m_oRecordMap.at(5).front().m_nBeginTime, 10);
    EXPECT_EQ(copy.m_oResultMap.at(5), 2026);

    const CSearchRecResultBean blank;
    EXPECT_EQ(blank.m_nBeginTime, -1);
    EXPECT_EQ(blank.m_uRecordType, 255u);
    // ~0u is an unsigned value with every bit set.
    EXPECT_EQ(blank.m_uResult, ~0u);

    // The checks pin the argument order: mode, camera list, begin time, end time, record type.
    const CSearchThreadParam param(1, {3, 4}, 100, 200, 2);
    EXPECT_EQ(param.m_oCameraList, (std::list<unsigned long long>{3, 4}));
    EXPECT_EQ(param.m_nSearchMode, 1);
    EXPECT_EQ(param.m_nBeginTime, 100);
    EXPECT_EQ(param.m_nEndTime, 200);
    EXPECT_EQ(param.m_nRecordType, 2);
}

// GetSpan takes the least begin and the greatest end over the whole list, not over its first and
// last elements. Example "out of order": the begins 1800, 0 and 600 give 0, and the ends 3600,
// 1800 and 630 give 3600.
TEST(SegmentRecords, SpanRunsFromTheEarliestBeginToTheLatestEnd)
{
    struct Case {
        const char* layout;
        std::vector<std::pair<int, int>> sections;  // in list order
        int begin;
        int end;
    };
    const Case cases[] = {
        {"one", {{100, 200}}, 100, 200},
        {"clip inside, starting last", {{0, 3600}, {3000, 3030}}, 0, 3600},
        {"over the end", {{0, 3600}, {3590, 3620}}, 0, 3620},
        {"disjoint", {{0, 1200}, {2400, 3600}}, 0, 3600},
        {"out of order", {{1800, 3600}, {0, 1800}, {600, 630}}, 0, 3600},
    };
    for (const Case& c : cases) {
        std::list<CRecordBean> sections;
        for (const auto& times : c.sections) {
            sections.emplace_back();
            sections.back().m_nBeginTime = times.first;
            sections.back().m_nEndTime = times.second;
        }
        // -7 is not a valid time, so it shows whether GetSpan actually wrote each output.
        int begin = -7;
        int end = -7;
        // 0 means success.
        EXPECT_EQ(CRecordBean::GetSpan(sections, begin, end), 0) << c.layout;
        EXPECT_EQ(begin, c.begin) << c.layout;
        EXPECT_EQ(end, c.end) << c.layout;
    }
    int begin = -7;
    int end = -7;
    // An empty list returns non-zero and leaves both outputs untouched, still -7.
    EXPECT_NE(CRecordBean::GetSpan({}, begin, end), 0);
    EXPECT_EQ(begin, -7);
    EXPECT_EQ(end, -7);
}

// Pins default values and the positions of constructor arguments for the playback and download
// task records.
TEST(TaskRecords, DefaultsAndArgumentOrder)
{
    const CPlayStatusBean status;
    EXPECT_EQ(status.m_nPlayStatus, 0);
    EXPECT_EQ(status.m_ullCameraId, ~0ULL);
    EXPECT_EQ(status.m_nAutoStream, 1);
    EXPECT_EQ(status.m_nStream, 255);

    const CMultiPlayStatusBean blank;
    EXPECT_EQ(blank.m_hWnd, nullptr);
    EXPECT_EQ(blank.m_uStatus, ~0u);

    // A 32-bit -1 widened without sign, never a 64-bit -1.
    EXPECT_EQ(CNewDownloadTaskBean().m_llHandle, 4294967295LL);
    EXPECT_EQ(CNewDownloadTaskBean().m_ullCameraId, 4294967295ULL);
    EXPECT_EQ(CNewSubRecplanBean().m_ullCameraId, 4294967295ULL);
    EXPECT_EQ(CDownloadTaskBean().m_llHandle, 4294967295LL);
    EXPECT_EQ(CBatchTaskInfoBean().m_uTaskId, ~0u);
    EXPECT_EQ(CRecordDownloadWaitTaskBean().m_llTaskId, -1);

    // The first argument lands in m_nParentDevId and the second in m_llTaskId. An unsigned 32-bit
    // all-ones value stays positive once widened.
    const CRecordDownloadWaitTaskBean wait(6, 4294967295u);
    EXPECT_EQ(wait.m_llTaskId, 4294967295LL);
    EXPECT_EQ(wait.m_nParentDevId, 6);

    CNewDownloadTaskBean request;
    request.m_strFileName = "cam1.mp4";
    // Nine task id, 50 progress, then three ints of which the middle one (1) becomes m_nTaskType,
    // then handle 1234, device 7, and the request copied in.
    const CDownloadTaskBean task(9, 50, 0, 1, 0, 1234, 7, request);
    EXPECT_EQ(task.m_oTaskInfo.m_uTaskId, 9u);
    EXPECT_EQ(task.m_oTaskInfo.m_uProgress, 50u);
    EXPECT_EQ(task.m_oTaskInfo.m_nTaskType, 1);
    EXPECT_EQ(task.m_llHandle, 1234);
    EXPECT_EQ(task.m_nDevId, 7);
    EXPECT_EQ(task.m_oRequest.m_strFileName, "cam1.mp4");

    // The download info record starts with handle and last position at -1 and no repeats.
    const CDownloadInfo info;
    EXPECT_EQ(info.m_llHandle, -1);
    EXPECT_EQ(info.m_nLastPos, -1);
    EXPECT_EQ(info.m_nRepeatCount, 0);
}

// Both byte arrays start zeroed and are copied at their full length by the copy constructor and by
// assignment.
TEST(DeviceBlocks, ZeroedAndCopiedWhole)
{
    const CMacroBlockInfoBean area;
    EXPECT_TRUE(std::all_of(area.m_byBlocks, area.m_byBlocks + CMacroBlockInfoBean::BLOCK_COUNT,
                            [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(area.m_bySensitivity, 0);
    EXPECT_EQ(static_cast<int>(CMacroBlockInfoBean::BLOCK_COUNT), 396);

    // Block data are bytes, not texts: zeros inside must not end a copy.
    CMacroBlockInfoBean marked;
    // Only the last index is marked, so a copy that moves fewer than BLOCK_COUNT bytes would fail
    // here.
    marked.m_byBlocks[CMacroBlockInfoBean::BLOCK_COUNT - 1] = 1;
    marked.m_bySensitivity = 5;
    CMacroBlockInfoBean copy(marked);
    EXPECT_EQ(copy.m_byBlocks[CMacroBlockInfoBean::BLOCK_COUNT - 1], 1);
    EXPECT_EQ(copy.m_bySensitivity, 5);
    CMacroBlockInfoBean assigned;
    assigned = marked;
    // The original is changed after the assignment. The assigned object must keep its own bytes.
    marked.m_byBlocks[CMacroBlockInfoBean::BLOCK_COUNT - 1] = 0;
    EXPECT_EQ(assigned.m_byBlocks[CMacroBlockInfoBean::BLOCK_COUNT - 1], 1);

    CRecordMonthStatus month;
    EXPECT_TRUE(std::all_of(month.m_byStatus, month.m_byStatus + CRecordMonthStatus::STATUS_SIZE,
                            [](unsigned char b) { return b == 0; }));
    // The last of STATUS_SIZE bytes is marked so that the assignment must reach the end of the
    // array.
    month.m_byStatus[CRecordMonthStatus::STATUS_SIZE - 1] = 0xff;
    CRecordMonthStatus monthCopy;
    monthCopy = month;
    EXPECT_EQ(monthCopy.m_byStatus[CRecordMonthStatus::STATUS_SIZE - 1], 0xff);
    monthCopy = monthCopy;  // self-assignment keeps the block
    EXPECT_EQ(monthCopy.m_byStatus[CRecordMonthStatus::STATUS_SIZE - 1], 0xff);
}
