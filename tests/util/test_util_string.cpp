/*
 * Checks the string helpers of CCommonUtil: capped formatting, splitting that drops or keeps empty
 * fields, trailing trim, character-class checks over single characters and UTF-8 texts, percent
 * escaping, hex text, UUID shape, and splitting device names and camera codes. Most tests run a
 * table of cases through one helper. Output arguments are pre-filled with "stale" or "kept", so
 * each case also shows whether the helper replaces its output or leaves it alone.
 */
#include "util/api_util.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

}  // namespace

TEST(UtilString, FormatCutsAt1023Bytes)
{
    EXPECT_EQ(CCommonUtil::Format("%d#%s", 12, "3"), "12#3");
    EXPECT_EQ(CCommonUtil::Format("%s %02d", "Gate", 5), "Gate 05");
    const std::string big(2000, 'x');
    // The result holds at most 1023 bytes: a 2000-character argument comes back as its first 1023
    // characters.
    EXPECT_EQ(CCommonUtil::Format("%s", big.c_str()), big.substr(0, 1023));
    const char* none = nullptr;
    // A null format gives an empty text rather than a crash.
    EXPECT_EQ(CCommonUtil::Format(none), "");
}

TEST(UtilString, SplitDropsEmptyTokens)
{
    // Runs of delimiters and delimiters at either end give no empty tokens. An empty delimiter set
    // keeps the whole text as one token, and a null text gives none.
    const struct {
        const char* text;
        const char* delimiters;
        Texts tokens;
    } cases[] = {
        {",,a,,b,,", ",", {"a", "b"}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {",;,", ",;", {}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a b", "", {"a b"}},
        {nullptr, ",", {}},
    };
    for (const auto& c : cases) {
        // The stale token shows that Split clears the vector before filling it, since every
        // expected list lacks it.
        Texts tokens = {"stale"};
        CCommonUtil::Split(c.text, c.delimiters, tokens);
        EXPECT_EQ(tokens, c.tokens) << (c.text != nullptr ? c.text : "(null)");
    }
}

TEST(UtilString, SplitStringKeepsEmptyFields)
{
    // Unlike Split, a doubled or trailing comma yields an empty field, and an empty text yields
    // one empty field rather than none: "," gives two empty fields.
    const struct {
        std::string text;
        Texts fields;
    } cases[] = {
        {"a,b", {"a", "b"}}, {"abc", {"abc"}}, {"", {""}}, {"a,,b,", {"a", "", "b", ""}}, {",", {"", ""}},
    };
    for (const auto& c : cases) {
        Texts fields = {"stale"};
        CCommonUtil::SplitString(c.text, ',', fields);
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

TEST(UtilString, TrimStringRemovesTrailingWhitespaceOnly)
{
    // Only trailing whitespace is removed (space, tab, newline, carriage return, vertical tab,
    // form feed); a leading space stays, and all-blank text becomes empty.
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {{"ab \t\n", "ab"}, {"   ", ""}, {" ab", " ab"}, {"a b\r\v\f", "a b"}, {"", ""}};
    for (const auto& c : cases) {
        std::string text = c.text;
        std::string& result = CCommonUtil::TrimString(text);
        // TrimString works in place and returns a reference to its argument, not to a copy.
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.trimmed);
    }
}

TEST(UtilString, CharacterClasses)
{
    // The bits are alternatives: a character is valid when any class it names holds it. So '_'
    // fails 0x1 alone but passes 0x21, and with no bits nothing passes. The CJK class ends at
    // 0x9FA5, and 0x10 rejects control characters and anything above 0x10FFFF.
    const struct {
        wchar_t c;
        unsigned int bits;
        int valid;
    } cases[] = {
        {L'_', 0x1, 0},
        {L'_', 0x21, 1},
        {L'a', 0x1, 1},
        {L'Z', 0x1, 1},
        {0xE9, 0x1, 0},  // é is a letter, but no ASCII letter
        {L'7', 0x2, 1},
        {0x0661, 0x2, 0},  // Arabic-Indic one: the digit class holds 0 to 9 only
        {0x7F, 0x4, 1},
        {0x80, 0x4, 0},
        {0x4E00, 0x8, 1},
        {0x4E2D, 0x8, 1},
        {0x9FA5, 0x8, 1},
        {0x9FA6, 0x8, 0},
        {0x4DFF, 0x8, 0},
        {0x4E2D, 0x1 | 0x4, 0},
        {0x4E2D, 0x10, 1},
        {0x0416, 0x10, 1},  // Cyrillic
        {0x3042, 0x10, 1},  // Hiragana
        {L' ', 0x10, 1},
        {L'\t', 0x10, 0},
        {0x07, 0x10, 0},
        {0x110000, 0x10, 0},
        {static_cast<wchar_t>(-1), 0x4 | 0x10, 0},
        {L'-', 0x40, 1},
        {L'.', 0x80, 1},
        {L'+', 0x100, 1},
        {L'+', 0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x80, 0},
        {L'a', 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::CheckValidChar(c.c, c.bits), c.valid)
            << std::hex << "U+" << static_cast<unsigned int>(c.c) << " bits 0x" << c.bits;
    }
}

TEST(UtilString, EveryCharacterOfAStringMustPass)
{
    // Letters, digits, the CJK class and underscore, as the single-character cases define those
    // bits.
    const unsigned int name = 0x1 | 0x2 | 0x8 | 0x20;
    // The text is decoded as UTF-8 and each code point must pass. An empty text passes whatever
    // the bits, while bytes that are not UTF-8 or a cut sequence make the whole text fail.
    const struct {
        std::string text;
        unsigned int bits;
        int valid;
    } cases[] = {
        {"", 0, 1},
        {"", 0x1, 1},
        {"Cam_01", name, 1},
        {"Cam 01", name, 0},
        {"\xE5\x89\x8D\xE9\x97\xA8_1", name, 1},  // Chinese name
        {"\xE5\x89\x8D\xE9\x97\xA8", 0x1, 0},
        {"\xD0\x9A\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB0 1", 0x10, 1},  // Cyrillic name
        {"\xFF\xFE", 0x10, 0},                                            // not UTF-8
        {"ab\xE5\x89", 0x1 | 0x10, 0},                                    // cut sequence
        {std::string("ab\0cd", 5), 0x1, 0},                               // the zero is checked too
        {"a\tb", 0x10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::CheckValidString(c.text, c.bits), c.valid) << c.text;
    }
}

TEST(UtilString, JsEscapeKeepsLettersDigitsAndNineMarks)
{
    // Letters, digits, - _ . ! ~ * ( ) and the backslash pass through unchanged. Every other byte,
    // including each byte of a multi-byte sequence and the zero byte, becomes % and two upper-case
    // hex digits.
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a b/c", "a%20b%2Fc"},
        {"'", "%27"},
        {"\\", "\\"},
        {"Az09-_.!~*()", "Az09-_.!~*()"},
        {"\"#%&+=?", "%22%23%25%26%2B%3D%3F"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {std::string("\0\x7F", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string escaped = "stale";
        // JsEscape returns 0 on success and replaces the stale output, not appends to it.
        EXPECT_EQ(CCommonUtil::JsEscape(c.text, escaped), 0);
        EXPECT_EQ(escaped, c.escaped) << c.text;
    }
}

TEST(UtilString, HexTextOfABuffer)
{
    // Two lower-case hex digits per byte for the first len bytes, so 0xAB, 0x01 give "ab01". A
    // zero length or a null buffer gives an empty text.
    const unsigned char bytes[] = {0xAB, 0x01, 0x00, 0xFF, 0x10};
    EXPECT_EQ(CCommonUtil::ToHexString(bytes, 2), "ab01");
    EXPECT_EQ(CCommonUtil::ToHexString(bytes, 5), "ab0100ff10");
    EXPECT_EQ(CCommonUtil::ToHexString(bytes, 0), "");
    EXPECT_EQ(CCommonUtil::ToHexString(nullptr, 3), "");
}

TEST(UtilString, UuidsAreFreshVersion4Texts)
{
    // Braces around lower-case hex, version digit 4 and variant digit 8, 9, a or b.
    const QRegularExpression form("^\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}$");
    const std::string first = CCommonUtil::GenUuid();
    const std::string second = CCommonUtil::GenUuid();
    EXPECT_TRUE(form.match(QString::fromStdString(first)).hasMatch()) << first;
    EXPECT_TRUE(form.match(QString::fromStdString(second)).hasMatch()) << second;
    // Two calls in a row must not give the same text.
    EXPECT_NE(first, second);
}

TEST(UtilString, NamePartsAroundTheLastDash)
{
    // GetVersion returns what follows the last dash, or the whole text when there is no dash.
    // RectifyDevName keeps what precedes it, or the whole text, and overwrites its output:
    // "Front-Door-01" gives "01" and "Front-Door".
    const struct {
        std::string text;
        std::string version;
        std::string name;
    } cases[] = {
        {"Front-Door-01", "01", "Front-Door"}, {"NVR", "NVR", "NVR"}, {"-x", "x", ""}, {"x-", "", "x"}, {"", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonUtil::GetVersion(c.text), c.version) << c.text;
        std::string name = "stale";
        CCommonUtil::RectifyDevName(c.text, name);
        EXPECT_EQ(name, c.name) << c.text;
    }
}

TEST(UtilString, ChannelOfACameraCode)
{
    // The channel is what follows the first '#', so "12#3#4" gives "3#4". Without a '#' it is the
    // whole code, and an empty code leaves the output unchanged.
    const struct {
        std::string code;
        std::string channel;
    } cases[] = {{"12#3", "3"}, {"12", "12"}, {"12#3#4", "3#4"}, {"12#", ""}, {"", "kept"}};
    for (const auto& c : cases) {
        std::string channel = "kept";
        CCommonUtil::GetChByDevcode(c.code, channel);
        EXPECT_EQ(channel, c.channel) << c.code;
    }
}
