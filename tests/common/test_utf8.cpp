/*
 * Checks that PtzStoredName keeps at most 31 bytes of a name and drops whole any multibyte UTF-8
 * character that would end past that limit, using one table of cases run through a single loop.
 */
#include "common/common_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins count copies of text; a count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

}  // namespace

TEST(Utf8, PtzNamesAreCutAfterTheLastWholeCharacterWithinTheDevicesField)
{
    const std::string cjk = "\xE4\xB8\xAD";  // one character, three bytes
    const std::string accent = "\xC3\xA9";   // one character, two bytes
    // Worked case: 30 'a' plus the two-byte accent is 32 bytes, so the accent would end past byte
    // 31 and is dropped whole; 29 'a' plus the accent is exactly 31 and stays.
    const struct {
        const char* what;
        std::string name;
        std::string stored;
    } cases[] = {
        {"empty", "", ""},
        {"31 bytes stay", Repeated("a", 31), Repeated("a", 31)},
        {"a 32nd byte goes", Repeated("a", 32), Repeated("a", 31)},
        {"ten three-byte characters stay", Repeated(cjk, 10), Repeated(cjk, 10)},
        {"the eleventh goes whole", Repeated(cjk, 11), Repeated(cjk, 10)},
        {"a character across the bound goes whole", Repeated("a", 30) + accent, Repeated("a", 30)},
        {"a character that ends on the bound stays", Repeated("a", 29) + accent, Repeated("a", 29) + accent},
    };
    for (const auto& c : cases) {
        // Each failure reports the case's label, so the failing row can be told apart.
        EXPECT_EQ(PtzStoredName(c.name), c.stored) << c.what;
    }
}
