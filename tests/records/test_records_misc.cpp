/*
 * Tests for the voice, network keyboard, TV wall, layout and traffic records, and for the alarm
 * capability table. The voice cases show how CVoiceInfo compares and validates on its camera id
 * and handle. The traffic cases check that SetSeries clamps the count to the fixed arrays and
 * zeroes entries left over from an earlier call.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <vector>

namespace {

// The all-bits-set id. With this id, two voice records compare without looking at their handles.
constexpr unsigned long long kAllOnes = ~0ULL;

// Only the two variables' addresses are used, as two distinct non-null handles.
int g_talkHandle = 0;
int g_soundHandle = 0;

}  // namespace

TEST(VoiceRecords, ComparisonLooksAtHandlesOnlyWithACamera)
{
    void* const h1 = &g_talkHandle;
    void* const h2 = &g_soundHandle;
    struct Case {
        CVoiceInfo left;
        CVoiceInfo right;
        bool equal;
    };
    // With the all-ones id, the handles are ignored. With any other id, both id and handle must
    // match. An all-ones id never equals a real one, in either order.
    const Case cases[] = {
        {CVoiceInfo(kAllOnes, h1), CVoiceInfo(kAllOnes, h2), true},
        {CVoiceInfo(), CVoiceInfo(kAllOnes, h1), true},
        {CVoiceInfo(5, h1), CVoiceInfo(5, h2), false},
        {CVoiceInfo(5, h1), CVoiceInfo(5, h1), true},
        {CVoiceInfo(5, h1), CVoiceInfo(6, h1), false},
        {CVoiceInfo(kAllOnes, h1), CVoiceInfo(5, h1), false},
        {CVoiceInfo(5, h1), CVoiceInfo(kAllOnes, h1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left.m_ullId << "/" << c.left.m_pHandle << " vs " << c.right.m_ullId << "/"
                                        << c.right.m_pHandle);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
    }
}

TEST(VoiceRecords, ValidWithACameraOrAHandle)
{
    // A record is valid when it has a real camera id or a non-null handle. The default record has
    // neither.
    EXPECT_FALSE(CVoiceInfo().IsValid());
    EXPECT_TRUE(CVoiceInfo(kAllOnes, &g_talkHandle).IsValid());
    EXPECT_TRUE(CVoiceInfo(5, nullptr).IsValid());

    CVoiceStatusBean status;
    EXPECT_FALSE(status.m_oTalkInfo.IsValid());
    EXPECT_FALSE(status.m_oSoundInfo.IsValid());
    EXPECT_EQ(status.m_nTalkEnded, 0);
    EXPECT_EQ(status.m_nBroadcastEnded, 0);
    status.m_oTalkInfo = CVoiceInfo(7, &g_talkHandle);
    status.m_nTalkEnded = 1;
    const CVoiceStatusBean copy(status);
    EXPECT_EQ(copy.m_oTalkInfo, status.m_oTalkInfo);
    EXPECT_EQ(copy.m_nTalkEnded, 1);
}

TEST(NetKeyboardRecords, ConstructorOrderAndComparison)
{
    const CNetKBCameraInfo blank;
    EXPECT_EQ(blank.m_nNumber, -1);
    EXPECT_EQ(blank.m_nStream, 255);
    EXPECT_EQ(blank.m_ullCameraId, kAllOnes);

    // Camera id with 2 in the upper 32 bits and 9 in the lower, 8589934601.
    const unsigned long long camera = (2ULL << 32) | 9;
    const CNetKBCameraInfo info(3, camera, 1);  // the stream is the last argument
    EXPECT_EQ(info.m_nNumber, 3);
    EXPECT_EQ(info.m_nStream, 1);
    EXPECT_EQ(info.m_ullCameraId, camera);

    // Number, camera id and stream are all compared; changing any one of them breaks equality.
    EXPECT_TRUE(info == CNetKBCameraInfo(3, camera, 1));
    EXPECT_FALSE(info == CNetKBCameraInfo(4, camera, 1));
    EXPECT_FALSE(info == CNetKBCameraInfo(3, camera + 1, 1));
    EXPECT_FALSE(info == CNetKBCameraInfo(3, camera, 0));

    const CNetKBChannelInfo channelBlank;
    EXPECT_EQ(channelBlank.m_nNumber, -1);
    EXPECT_EQ(channelBlank.m_ullChannelId, kAllOnes);
    const CNetKBChannelInfo channel(2, 40);
    EXPECT_TRUE(channel == CNetKBChannelInfo(2, 40));
    EXPECT_FALSE(channel == CNetKBChannelInfo(1, 40));
    EXPECT_FALSE(channel == CNetKBChannelInfo(2, 41));
}

TEST(TvwallRecords, Defaults)
{
    const CTvwallBean wall;
    EXPECT_EQ(wall.m_nWallId, -1);
    EXPECT_TRUE(wall.m_strName.empty());
    for (int v : {wall.m_nRows, wall.m_nColumns, wall.m_nXPos, wall.m_nYPos, wall.m_nWidth, wall.m_nHeight}) {
        EXPECT_EQ(v, 0);
    }

    static_assert(std::has_virtual_destructor<CTvwallWndBean>::value, "window records are deleted through a base");
    const CTvwallWndBean wnd;
    for (int v : {wnd.m_nParamId, wnd.m_nWallId, wnd.m_nWndId, wnd.m_nSpliceId}) {
        EXPECT_EQ(v, -1);
    }
    EXPECT_EQ(wnd.m_llCameraKey, -1);
    EXPECT_EQ(wnd.m_nLayout, 0);
    EXPECT_EQ(wnd.m_nFormat, 15);

    const CTvwallPlayStatus play;
    // Compared as one vector, so a failure prints all five play-status fields at once.
    EXPECT_EQ((std::vector<int>{play.m_nPlayType, play.m_nPauseState, play.m_nSeqValue, play.m_nStreamType,
                                play.m_nReserved}),
              (std::vector<int>{0, 0, 0, 255, -1}));

    const CTvwallSeqDisplayEventBean seq;
    for (int v :
         {seq.m_nWallId, seq.m_nScreenId, seq.m_nPaneIndex, seq.m_nCameraHigh, seq.m_nCameraLow, seq.m_nValue}) {
        EXPECT_EQ(v, -1);
    }
}

TEST(LayoutRecords, Defaults)
{
    const CCustomSplitInfo split;
    EXPECT_EQ(split.m_nId, 1);
    EXPECT_EQ(split.m_nRows, 8);
    EXPECT_EQ(split.m_nColumns, 8);
    EXPECT_EQ(split.m_nWndCount, 64);
    EXPECT_TRUE(split.m_strName.empty());

    const CCustomSplitBean wnd;
    EXPECT_EQ(wnd.m_nWndId, 0);
    EXPECT_EQ(wnd.m_nSplitId, -1);

    const CGlobalMemoryData block;
    for (int v : {block.m_nValue1, block.m_nValue2, block.m_nValue3, block.m_nValue4, block.m_nValue5}) {
        EXPECT_EQ(v, 0);
    }

    const CPassengerInfo passenger;
    EXPECT_TRUE(passenger.m_strValue1.empty() && passenger.m_strValue2.empty() && passenger.m_strValue3.empty());
}

TEST(TrafficRecords, DefaultsAreZero)
{
    const CTrafficStatisticsCond cond;
    for (int v : {cond.m_nChannel, cond.m_nParam1, cond.m_nParam2, cond.m_nBeginTime, cond.m_nEndTime}) {
        EXPECT_EQ(v, 0);
    }

    const CTrafficStatisticsData data;
    EXPECT_EQ(data.m_nCount, 0);
    // Every element of both fixed arrays starts at zero, not just the ones counted.
    EXPECT_TRUE(std::all_of(std::begin(data.m_llFirst), std::end(data.m_llFirst), [](long long v) { return v == 0; }));
    EXPECT_TRUE(
        std::all_of(std::begin(data.m_llSecond), std::end(data.m_llSecond), [](long long v) { return v == 0; }));
}

TEST(TrafficRecords, SeriesCountIsClampedToTheArrays)
{
    // A device answer longer than the record: only the first 31 entries may be read.
    std::vector<int> first(40);
    std::vector<int> second(40);
    std::iota(first.begin(), first.end(), 1);
    std::iota(second.begin(), second.end(), 101);
    // SetSeries keeps the count within 0 to MAX_ENTRIES. For example, 40 becomes 31 and -2 becomes
    // 0.
    const int max = CTrafficStatisticsData::MAX_ENTRIES;
    ASSERT_EQ(max, 31);

    struct Case {
        int count;
        bool withSecond;
        int expectedCount;
    };
    const Case cases[] = {
        {3, true, 3}, {31, true, 31}, {40, true, 31}, {-2, true, 0}, {0, true, 0}, {5, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        CTrafficStatisticsData data;
        // Filling all 31 entries first shows that a shorter second call zeroes the entries beyond
        // its count.
        data.SetSeries(max, first.data(), second.data());  // stale entries must not survive
        data.SetSeries(c.count, first.data(), c.withSecond ? second.data() : nullptr);
        EXPECT_EQ(data.m_nCount, c.expectedCount);
        for (int i = 0; i < max; ++i) {
            const bool filled = i < c.expectedCount;
            // Entry i holds i + 1 from first and 101 + i from second, because iota counts up from
            // 1 and from 101.
            EXPECT_EQ(data.m_llFirst[i], filled ? first[i] : 0) << i;
            // A null second pointer leaves the whole second series at zero.
            EXPECT_EQ(data.m_llSecond[i], filled && c.withSecond ? second[i] : 0) << i;
        }
    }

    CTrafficStatisticsData data;
    const int big[] = {-1};  // widening keeps the value
    data.SetSeries(1, big, big);
    const CTrafficStatisticsData copy(data);
    EXPECT_EQ(copy.m_nCount, 1);
    EXPECT_EQ(copy.m_llFirst[0], -1);
    EXPECT_EQ(copy.m_llSecond[0], -1);
}

TEST(AlarmTable, HoldsTheTwentyThreeLinkableTypesInOrder)
{
    ASSERT_EQ(ALARM_CAPABILITY_COUNT, 23);
    // The vector is built from the array's pointer range, so its size follows
    // ALARM_CAPABILITY_COUNT.
    const std::vector<int> codes(ALARM_CAPABILITY_SET, ALARM_CAPABILITY_SET + ALARM_CAPABILITY_COUNT);
    EXPECT_EQ(codes.front(), 0x10001);
    EXPECT_EQ(codes[4], 0x10005);
    EXPECT_EQ(codes[5], 0x20001);
    EXPECT_EQ(codes[11], 0x40001);
    EXPECT_EQ(codes.back(), 0x80003);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // Since the codes are sorted, no adjacent equal pair means no code appears twice.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    // Alarms that are neither stored nor notified cannot be linked.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x80004), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x80005), 0);
}
