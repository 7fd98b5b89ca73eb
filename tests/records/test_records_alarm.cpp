/*
 * Checks the defaults, copying and equality of the alarm record types, and how the link-action
 * config creates, finds and clears its entries. A table-driven helper changes one field at a time
 * on a copy of a filled record. It then expects inequality in both directions and equality after
 * copy assignment, so a field left out of operator== or of copying shows up under its table name.
 * Config comparison is checked to ignore insertion order but to count the map keys.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

namespace {

// One change to a record; every field in these tables takes part in operator==.
template <typename T>
struct FieldChange {
    const char* field;
    std::function<void(T&)> change;
};

// Comparing in both orders catches a one-sided operator==. The copy is default-constructed and
// then assigned, so it is copy assignment that is checked. Each change must really alter base's
// value, or the first expectation fails even when operator== is correct.
template <typename T>
void ExpectEveryChangeDiffers(const T& base, const std::vector<FieldChange<T>>& changes)
{
    for (const FieldChange<T>& c : changes) {
        T changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.field;
        EXPECT_FALSE(base == changed) << c.field;
        T copy;
        copy = changed;
        EXPECT_TRUE(copy == changed) << c.field;
    }
}

}  // namespace

TEST(AlarmRecords, TrapDefaultsAndComparison)
{
    const CAlarmTrapBean blank;
    EXPECT_EQ(blank.m_llStreamHandle, 0);  // compared and copied, so it starts at "no stream"
    EXPECT_EQ(blank.m_nDevId, -1);
    EXPECT_EQ(blank.m_nAlarmType, -1);
    EXPECT_EQ(blank.m_nAlarmLevel, -1);
    EXPECT_TRUE(blank.m_strInputName.empty());
    EXPECT_TRUE(blank == CAlarmTrapBean());

    CAlarmTrapBean trap;
    // The handle needs more than 32 bits, so the copy check below catches a truncated stream
    // handle.
    trap.m_llStreamHandle = 0x7f0011223344LL;
    trap.m_nDevId = 3;
    trap.m_nAlarmType = 0x40005;
    trap.m_nAlarmLevel = 0;
    trap.m_strSource = "Gate";
    trap.m_strTime = "2024-03-07 10:00:00";
    trap.m_strInputName = "Input 1";
    const CAlarmTrapBean copy(trap);
    EXPECT_TRUE(copy == trap);
    EXPECT_EQ(copy.m_llStreamHandle, 0x7f0011223344LL);
    ExpectEveryChangeDiffers<CAlarmTrapBean>(trap, {
                                                       {"handle", [](CAlarmTrapBean& t) { t.m_llStreamHandle = 1; }},
                                                       {"device", [](CAlarmTrapBean& t) { t.m_nDevId = 4; }},
                                                       {"source", [](CAlarmTrapBean& t) { t.m_strSource = "Yard"; }},
                                                       {"type", [](CAlarmTrapBean& t) { t.m_nAlarmType = 5093; }},
                                                       {"level", [](CAlarmTrapBean& t) { t.m_nAlarmLevel = 1; }},
                                                       {"time", [](CAlarmTrapBean& t) { t.m_strTime = "x"; }},
                                                       {"input", [](CAlarmTrapBean& t) { t.m_strInputName = ""; }},
                                                   });
}

TEST(AlarmRecords, AlarmComparesAllTwelveFields)
{
    CAlarmBean alarm;
    EXPECT_EQ(alarm.m_nAlarmId, -1);
    EXPECT_EQ(alarm.m_nChecked, 0);
    EXPECT_EQ(alarm.m_nRecorded, 0);
    EXPECT_EQ(alarm.m_nDevId, -1);
    alarm.m_nAlarmId = 1;
    alarm.m_strSource = "Gate";
    alarm.m_nAlarmType = 2;
    alarm.m_nAlarmLevel = 3;
    alarm.m_strTime = "2024-03-07 10:00:00";
    alarm.m_strDesc = "d";
    alarm.m_strCheckUser = "u";
    alarm.m_strCheckTime = "t";
    alarm.m_strCheckDesc = "r";
    alarm.m_nDevId = 8;
    ExpectEveryChangeDiffers<CAlarmBean>(alarm, {
                                                    {"id", [](CAlarmBean& a) { a.m_nAlarmId = 9; }},
                                                    {"source", [](CAlarmBean& a) { a.m_strSource = "x"; }},
                                                    {"type", [](CAlarmBean& a) { a.m_nAlarmType = 9; }},
                                                    {"level", [](CAlarmBean& a) { a.m_nAlarmLevel = 9; }},
                                                    {"time", [](CAlarmBean& a) { a.m_strTime = "x"; }},
                                                    {"desc", [](CAlarmBean& a) { a.m_strDesc = "x"; }},
                                                    {"checked", [](CAlarmBean& a) { a.m_nChecked = 1; }},
                                                    {"check user", [](CAlarmBean& a) { a.m_strCheckUser = "x"; }},
                                                    {"check time", [](CAlarmBean& a) { a.m_strCheckTime = "x"; }},
                                                    {"check remark", [](CAlarmBean& a) { a.m_strCheckDesc = "x"; }},
                                                    {"recorded", [](CAlarmBean& a) { a.m_nRecorded = 1; }},
                                                    {"device id", [](CAlarmBean& a) { a.m_nDevId = 9; }},
                                                });
}

TEST(AlarmRecords, LinkActComparesEveryField)
{
    // The static_assert makes compilation fail unless CAlarmLinkActBean has a virtual destructor.
    static_assert(std::has_virtual_destructor<CAlarmLinkActBean>::value, "link actions are deleted through bases");
    CAlarmLinkActBean act;
    act.m_nLinkDevId = 5;
    ExpectEveryChangeDiffers<CAlarmLinkActBean>(
        act, {
                 {"device", [](CAlarmLinkActBean& a) { a.m_nLinkDevId = 6; }},
                 {"record", [](CAlarmLinkActBean& a) { a.m_nRecord = 1; }},
                 {"tv wall", [](CAlarmLinkActBean& a) { a.m_nTvwall = 1; }},
                 {"preset", [](CAlarmLinkActBean& a) { a.m_nPresetId = 2; }},
                 {"live window", [](CAlarmLinkActBean& a) { a.m_nLiveWnd = 0; }},
                 {"output", [](CAlarmLinkActBean& a) { a.m_nAlarmOutId = 1; }},
                 {"preset name", [](CAlarmLinkActBean& a) { a.m_strPresetName = "p"; }},
                 {"output name", [](CAlarmLinkActBean& a) { a.m_strAlarmOutName = "o"; }},
             });
    CAlarmLinkActBean same = act;
    // This confirms that operator!= agrees with operator== on an identical copy.
    EXPECT_FALSE(same != act);
}

TEST(AlarmRecords, GetLinkActCreatesOnlyWhenAsked)
{
    CAlarmLinkActCfg cfg;
    // A lookup without the create flag returns null and adds nothing to the map.
    EXPECT_EQ(cfg.GetLinkAct(5, 0), nullptr);
    EXPECT_TRUE(cfg.m_oLinkActMap.empty());

    CAlarmLinkActBean* act = cfg.GetLinkAct(5, 1);
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->m_nLinkDevId, 5);
    EXPECT_EQ(act->m_nRecord, 0);
    // A created entry takes the key as its device id and starts with no record and preset -1.
    EXPECT_EQ(act->m_nPresetId, -1);
    act->m_nRecord = 1;

    // The same entry again, found with or without the create flag, and still valid after inserts.
    for (int other = 0; other < 20; ++other) {
        // Twenty more inserts make the map grow, so the earlier pointer must still be valid
        // afterwards.
        cfg.GetLinkAct(100 + other, 1);
    }
    EXPECT_EQ(cfg.GetLinkAct(5, 0), act);
    EXPECT_EQ(cfg.GetLinkAct(5, 1), act);
    EXPECT_EQ(act->m_nRecord, 1);
    EXPECT_EQ(cfg.m_oLinkActMap.size(), 21u);

    cfg.m_nMail = 1;
    // Clear resets the mail flag as well as emptying the map.
    cfg.Clear();
    EXPECT_EQ(cfg.m_nMail, 0);
    EXPECT_TRUE(cfg.m_oLinkActMap.empty());
    EXPECT_EQ(cfg.GetLinkAct(5, 0), nullptr);
}

TEST(AlarmRecords, LinkConfigComparison)
{
    CAlarmLinkActCfg a;
    a.GetLinkAct(1, 1)->m_nRecord = 1;
    a.GetLinkAct(2, 1)->m_nLiveWnd = 3;

    CAlarmLinkActCfg b;  // same entries, inserted the other way round
    b.GetLinkAct(2, 1)->m_nLiveWnd = 3;
    b.GetLinkAct(1, 1)->m_nRecord = 1;
    // Equality compares the entries by key, so insertion order has no effect.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    struct Case {
        const char* name;
        std::function<void(CAlarmLinkActCfg&)> change;
    };
    const Case cases[] = {
        {"mail flag", [](CAlarmLinkActCfg& c) { c.m_nMail = 1; }},
        {"extra entry", [](CAlarmLinkActCfg& c) { c.GetLinkAct(3, 1); }},
        {"missing entry", [](CAlarmLinkActCfg& c) { c.m_oLinkActMap.erase(2); }},
        {"entry field", [](CAlarmLinkActCfg& c) { c.GetLinkAct(2, 0)->m_strPresetName = "p"; }},
        {"entry under another key",
         [](CAlarmLinkActCfg& c) {
             // The moved bean still holds device id 2. Inequality here shows that the map key
             // itself is compared, not only the beans.
             CAlarmLinkActBean moved = c.m_oLinkActMap.at(2);
             c.m_oLinkActMap.erase(2);
             c.m_oLinkActMap.emplace(4, moved);
         }},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy of b, so the cases do not affect one another.
        CAlarmLinkActCfg changed = b;
        c.change(changed);
        EXPECT_FALSE(changed == a) << c.name;
        EXPECT_TRUE(changed != a) << c.name;
    }
}
