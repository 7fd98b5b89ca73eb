/*
 * Checks CCharSet conversions between UTF-8, wide and locale multibyte text. For each direction, a
 * call without an output buffer returns 5 and reports the needed size in units of the target,
 * terminator included. A buffer one unit short also returns 5 and leaves every byte as it was. The
 * exact size returns 0 and ends the output with a terminator. The static helpers round-trip the
 * sample, and null input or an unknown charset gives 2 or an empty result.
 */
#include "common/common_charset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87-ab";  // two CJK characters, then "-ab"
const wchar_t kWide[] = L"\x4E2D\x6587-ab";

}  // namespace

TEST(CharSet, SizeQueriesAndExactCapacities)
{
    struct {
        tagWux_Charset from;
        tagWux_Charset to;
        const void* text;
        // Target units including the terminator. The sample needs 6 wide units, or 10 bytes: nine
        // of text plus one; the empty string needs only its terminator.
        int needed;
    } const cases[] = {
        {WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE, kUtf8, 6},  {WUX_CHARSET_UNICODE, WUX_CHARSET_UTF8, kWide, 10},
        {WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, kUtf8, 10},  // C.UTF-8: the locale encoding is UTF-8
        {WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, kUtf8, 10},    {WUX_CHARSET_MBCS, WUX_CHARSET_UNICODE, kUtf8, 6},
        {WUX_CHARSET_UNICODE, WUX_CHARSET_MBCS, kWide, 10}, {WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE, "", 1},
    };
    for (const auto& c : cases) {
        CCharSet converter(c.from, c.to);
        int size = 0;
        EXPECT_EQ(converter.Convert(c.text, -1, nullptr, &size), 5);
        EXPECT_EQ(size, c.needed) << c.from << "->" << c.to;

        // Wide targets are counted in wchar_t units, so the byte buffer holds needed times
        // sizeof(wchar_t).
        const int unit = c.to == WUX_CHARSET_UNICODE ? static_cast<int>(sizeof(wchar_t)) : 1;
        // The 0x7F fill makes any byte written by a failed call visible.
        std::string buffer(static_cast<std::size_t>(c.needed * unit), '\x7F');
        size = c.needed - 1;
        EXPECT_EQ(converter.Convert(c.text, -1, &buffer[0], &size), 5);
        EXPECT_EQ(buffer, std::string(buffer.size(), '\x7F'));  // too small: nothing written
        size = c.needed;
        EXPECT_EQ(converter.Convert(c.text, -1, &buffer[0], &size), 0);
        EXPECT_EQ(size, c.needed);
        if (c.to == WUX_CHARSET_UNICODE) {
            // The terminator is the last wide unit, so the buffer is read as wchar_t here.
            EXPECT_EQ(reinterpret_cast<const wchar_t*>(buffer.data())[c.needed - 1], L'\0');
        } else {
            EXPECT_EQ(buffer[static_cast<std::size_t>(c.needed - 1)], '\0');
        }
    }
}

TEST(CharSet, RoundTripsAndInvalidInput)
{
    EXPECT_EQ(CCharSet::CovertToWideBytes(WUX_CHARSET_UTF8, kUtf8), std::wstring(kWide));
    EXPECT_EQ(CCharSet::CovertToMultiBytes(WUX_CHARSET_UNICODE, WUX_CHARSET_UTF8, kWide), std::string(kUtf8));
    // Under the UTF-8 locale of the cases above, locale multibyte output is the UTF-8 input byte
    // for byte.
    EXPECT_EQ(CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, kUtf8), std::string(kUtf8));
    EXPECT_EQ(CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_UTF8, kUtf8), std::string(kUtf8));
    EXPECT_EQ(CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_UTF8, nullptr), "");
    // The multibyte helper with a wide target gives an empty string instead of wide data.
    EXPECT_EQ(CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE, kUtf8), "");
    // 3 is refused as a charset, as the invalid converter below shows, so the result is empty.
    EXPECT_EQ(CCharSet::CovertToWideBytes(static_cast<tagWux_Charset>(3), kUtf8), L"");

    int size = 0;
    CCharSet same(WUX_CHARSET_UTF8, WUX_CHARSET_UTF8);
    EXPECT_EQ(same.Convert(kUtf8, 4, nullptr, &size), 0);
    EXPECT_EQ(size, 4);  // equal charsets report the source length and write nothing

    CCharSet invalid(static_cast<tagWux_Charset>(3), static_cast<tagWux_Charset>(7));
    // A converter built from refused charset values returns 2 before reading the text.
    EXPECT_EQ(invalid.Convert(kUtf8, -1, nullptr, &size), 2);
    CCharSet converter(WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE);
    // A null source returns 2 from every entry point, whatever the charsets.
    EXPECT_EQ(converter.Convert(nullptr, -1, nullptr, &size), 2);
    EXPECT_EQ(converter.MbcsToUtf8(nullptr, -1, nullptr, &size), 2);
    EXPECT_EQ(converter.Utf8ToMbcs(nullptr, -1, nullptr, &size), 2);

    size = 0;  // a length that stops inside the text converts only that part
    EXPECT_EQ(converter.Convert(kUtf8, 3, nullptr, &size), 5);
    // The first three bytes hold one character, so 1 wide unit plus the terminator gives 2.
    EXPECT_EQ(size, 2);
}
