/*
 * Checks that StreamTypeToText names types 0, 1, 2 and 255, gives an empty text for every other
 * value tried, and that two results taken in turn keep their own texts.
 */
#include "gui/recplan/stream_type_text.h"

#include <gtest/gtest.h>

namespace {

TEST(StreamTypeText, NamesEveryStreamTypeAndNothingElse)
{
    const struct {
        int type;
        const char* text;
    } cases[] = {
        {0, "Main Stream"}, {1, "Sub Stream"}, {2, "Third Stream"}, {255, "Auto"},
        {-1, ""},           {3, ""},           {254, ""},           {256, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreamTypeToText(c.type), QString::fromLatin1(c.text)) << c.type;
}

TEST(StreamTypeText, TwoTextsAreIndependent)
{
    const QString main = StreamTypeToText(kStreamMain);
    const QString sub = StreamTypeToText(kStreamSub);
    EXPECT_EQ(main, QStringLiteral("Main Stream"));
    EXPECT_EQ(sub, QStringLiteral("Sub Stream"));
}

}  // namespace
