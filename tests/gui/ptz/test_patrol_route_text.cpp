/*
 * Pins down how PatrolRouteText::Parse splits a route text into a number before the first "[" and
 * a name up to the last "]", and that Format output parses back to the same number and name for
 * each tested name. A missing "[" gives kNoRoute and leaves both outputs untouched. A missing "]"
 * still parses, with the name running to the end of the text. A number part that is not numeric,
 * or is empty, parses as 0.
 */
#include "gui/ptz/patrol_route_text.h"

#include <gtest/gtest.h>

namespace {

// Expected results for one input; on kNoRoute rows, number -7 and name "kept" are the values the
// call must leave as they were.
struct ParseCase {
    const char* text;
    int result;
    int number;
    const char* name;
};

// Names may carry "[" and "]": the number ends at the first "[", the name at the last "]".
const ParseCase kParseCases[] = {
    {"3[Gate]", PatrolRouteText::kOk, 3, "Gate"},    {"0[ ]", PatrolRouteText::kOk, 0, " "},
    {"1[a[b]", PatrolRouteText::kOk, 1, "a[b"},      {"1[a]b]", PatrolRouteText::kOk, 1, "a]b"},
    {"4[[x]]", PatrolRouteText::kOk, 4, "[x]"},      {"2[a[b", PatrolRouteText::kOk, 2, "a[b"},
    {"12[]", PatrolRouteText::kOk, 12, ""},          {"x[Gate]", PatrolRouteText::kOk, 0, "Gate"},
    {"[Gate]", PatrolRouteText::kOk, 0, "Gate"},     {"]a[b", PatrolRouteText::kOk, 0, "b"},
    {"Gate", PatrolRouteText::kNoRoute, -7, "kept"}, {"Gate]", PatrolRouteText::kNoRoute, -7, "kept"},
    {"]", PatrolRouteText::kNoRoute, -7, "kept"},    {"", PatrolRouteText::kNoRoute, -7, "kept"},
};

TEST(PatrolRouteText, ParsesNumberAndNameTable)
{
    for (const ParseCase& c : kParseCases) {
        // Fresh values for each case, so a kNoRoute row proves that Parse wrote neither output.
        int number = -7;
        QString name = QStringLiteral("kept");
        EXPECT_EQ(PatrolRouteText::Parse(QString::fromUtf8(c.text), number, name), c.result) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
    }
}

TEST(PatrolRouteText, FormattedTextParsesBackForEveryName)
{
    // Brackets, an empty name, a "%1" placeholder and non-Latin text must all come back unchanged
    // through Format and then Parse.
    const char* names[] = {"Gate", " ", "a[b", "a]b", "[x]", "", "%1", "门口巡航"};
    for (const char* raw : names) {
        const QString name = QString::fromUtf8(raw);
        const QString text = PatrolRouteText::Format(7, name);
        int number = -1;
        QString parsed;
        ASSERT_EQ(PatrolRouteText::Parse(text, number, parsed), PatrolRouteText::kOk) << raw;
        EXPECT_EQ(number, 7) << raw;
        EXPECT_EQ(parsed, name) << raw;
    }
    EXPECT_EQ(PatrolRouteText::Format(3, QStringLiteral("Gate")), QStringLiteral("3[Gate]"));
    // Number 0 with a one-space name formats to exactly the text TrackText() returns.
    EXPECT_EQ(PatrolRouteText::Format(0, QStringLiteral(" ")), PatrolRouteText::TrackText());
}

}  // namespace
