/*
 * Tests how view layout codes map to pane counts and stream ids, and how custom layout codes
 * behave when the stored layout is missing or unusable. The fixture works in a temporary program
 * folder, and SetSlot writes keys into that folder's config.ini so the utility functions read them
 * back from it. Codes 0 to 17 are fixed layouts, codes 18 to 22 are custom slots, and any other
 * code is invalid.
 */
#include "support/vym_test_env.h"
#include "util/api_util.h"
#include "util/api_util_layout.h"

#include <QSettings>

namespace {

class UtilLayoutTest : public AppDirTest
{
protected:
    // Each call opens the INI file, writes one key under the CustomSplit group and syncs at once,
    // so that the code under test reads the file as it now is.
    void SetSlot(const char* key, const QVariant& value) const
    {
        QSettings settings(AppPath("config.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("CustomSplit/") + key, value);
        settings.sync();
    }
    static int Stream(int layout)
    {
        // -7 is never a valid result, so a call that left the stream untouched would fail the
        // comparison.
        int stream = -7;
        CCommonUtil::SwitchStreamId(layout, stream);
        return stream;
    }
};

}  // namespace

TEST_F(UtilLayoutTest, FixedCodesAndInvalidCodes)
{
    const struct {
        int code;
        int panes;
        int stream;
    } cases[] = {
        {0, 1, 0},   {1, 3, 0},   {2, 4, 0},    {3, 4, 0},     {4, 5, 1},    {5, 6, 1},     {6, 7, 1},   {7, 8, 1},
        {8, 9, 1},   {9, 10, 1},  {10, 10, 1},  {11, 13, 1},   {12, 16, 1},  {13, 17, 1},   {14, 25, 1}, {15, 32, 1},
        {16, 36, 1}, {17, 64, 1}, {23, 4, 255}, {100, 4, 255}, {-1, 4, 255}, {-18, 4, 255},
    };
    // Invalid codes, negative ones included, fall back to 4 panes and stream 255, the same pane
    // count that codes 2 and 3 give.
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(c.code), c.panes) << c.code;
        EXPECT_EQ(Stream(c.code), c.stream) << c.code;
    }
}

TEST_F(UtilLayoutTest, CustomCodesWithoutAStoredLayoutGiveFourPanesOnTheMainStream)
{
    // No "config.ini" at all.
    for (int code = 18; code <= 22; ++code) {
        // Without a config file every custom code still gives four panes on stream 0.
        EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(code), 4) << code;
        EXPECT_EQ(Stream(code), 0) << code;
    }
    // Slot 0 empty, slot 1 not a number, slot 2 names a layout the store cannot give.
    SetSlot("CustomSplitId1", 0);
    SetSlot("CustomSplitId2", "abc");
    SetSlot("CustomSplitId3", 7);
    for (int code = 18; code <= 22; ++code) {
        EXPECT_EQ(CCommonUtil::GetWndCountByViewLayout(code), 4) << code;
        EXPECT_EQ(Stream(code), 0) << code;
    }
    const struct {
        int slot;
        int result;
    } slots[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {-1, 1}};
    // Every slot from -1 to 5 returns 1 and sets the count to 4, whether or not a stored value
    // exists for it.
    for (const auto& s : slots) {
        int count = -1;
        EXPECT_EQ(CCommonUtil::GetWndCountByCustomSplit(s.slot, count), s.result) << s.slot;
        EXPECT_EQ(count, 4) << s.slot;
    }
}

TEST(UtilLayout, StreamIdTable)
{
    ASSERT_EQ(STREAM_ID_COUNT, 3);
    for (int i = 0; i < STREAM_ID_COUNT; ++i) {
        EXPECT_EQ(STREAM_ID_SET[i], i);
    }
}
