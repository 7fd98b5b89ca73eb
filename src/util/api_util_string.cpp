/*
 * Text helpers: bounded printf-style formatting, two splitting rules, trailing trim,
 * character-class checks, URL-style escaping, hex dumping, UUID text, and small parsers of
 * version, device and channel names. For character checks, CheckValidString converts UTF-8 to wide
 * text with ToWide, which verifies the conversion by converting back and comparing. It then tests
 * each character with CheckValidChar against a bit mask of classes, and those class tests use
 * fixed ranges and Qt's Unicode tables.
 */
#include "util/api_util.h"

#include "common/api_log.h"
#include "common/common_charset.h"

#include <QChar>
#include <QUuid>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

const char kWhitespace[] = " \t\n\v\f\r";

bool IsAsciiLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsJsSafe(unsigned char byte)
{
    // The byte != 0 test is needed because strchr also finds the terminating zero, which would
    // otherwise let a zero byte through unescaped.
    return IsAsciiLetter(byte) || IsAsciiDigit(byte) || (byte != 0 && std::strchr("-_.!~*\\()", byte) != nullptr);
}

// UTF-8 to wide text through the charset converter, the whole text (embedded zeros included).
// Fails for text that is not valid UTF-8: it must not pass as replacement characters.
bool ToWide(const std::string& utf8, std::wstring& wide)
{
    // Sizes go to the converter as int, so text of INT_MAX bytes or more is refused before the
    // cast.
    if (utf8.size() >= static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    CCharSet toWide(WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE);
    const int length = static_cast<int>(utf8.size());
    int size = 0;
    // These checks expect a size query with a null buffer to return 5 and to report a size that
    // counts a terminating zero; the resize below drops that zero.
    if (toWide.Convert(utf8.data(), length, nullptr, &size) != 5 || size < 1) {
        return false;
    }
    std::wstring buffer(static_cast<std::size_t>(size), L'\0');
    if (toWide.Convert(utf8.data(), length, &buffer[0], &size) != 0) {
        return false;
    }
    buffer.resize(static_cast<std::size_t>(size - 1));

    CCharSet back(WUX_CHARSET_UNICODE, WUX_CHARSET_UTF8);
    int backSize = 0;
    // Converting back must give exactly the input length plus the terminator and the same bytes.
    // Any byte the forward pass replaced or dropped changes the round trip and fails the call.
    if (back.Convert(buffer.data(), static_cast<int>(buffer.size()), nullptr, &backSize) != 5 ||
        backSize != length + 1) {
        return false;
    }
    std::string roundTrip(static_cast<std::size_t>(backSize), '\0');
    if (back.Convert(buffer.data(), static_cast<int>(buffer.size()), &roundTrip[0], &backSize) != 0 ||
        roundTrip.compare(0, utf8.size(), utf8) != 0) {
        return false;
    }
    wide.swap(buffer);
    return true;
}

}  // namespace

std::string CCommonUtil::Format(const char* format, ...)
{
    if (format == nullptr) {
        VYM_ERROR("invalid param");
        return std::string();
    }
    // vsnprintf cuts output longer than 1023 characters, and the zeroed buffer yields an empty
    // result if nothing is written.
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

void CCommonUtil::Split(const char* text, const char* delimiters, std::vector<std::string>& tokens)
{
    tokens.clear();
    if (text == nullptr) {
        return;
    }
    const std::string copy(text);
    const std::string cuts(delimiters != nullptr ? delimiters : "");
    // Runs of delimiters act as one cut, and leading or trailing delimiters produce nothing. So "
    // a  b " with " " yields {"a","b"} and never an empty token, while null delimiters leave the
    // whole text as one token.
    std::size_t start = copy.find_first_not_of(cuts);
    while (start != std::string::npos) {
        const std::size_t end = copy.find_first_of(cuts, start);
        tokens.push_back(copy.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : copy.find_first_not_of(cuts, end);
    }
}

void CCommonUtil::SplitString(const std::string& text, char delimiter, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t start = 0;
    // Every delimiter cuts, so empty fields are kept: "a,,b," with ',' yields {"a","","b",""}, and
    // an empty text yields one empty field.
    for (std::size_t cut = text.find(delimiter); cut != std::string::npos; cut = text.find(delimiter, start)) {
        fields.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    fields.push_back(text.substr(start));
}

std::string& CCommonUtil::TrimString(std::string& text)
{
    // Only trailing white space is removed. When the text is all white space, last is npos and
    // everything is erased.
    const std::size_t last = text.find_last_not_of(kWhitespace);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

int CCommonUtil::CheckValidChar(wchar_t c, unsigned int bits)
{
    // wchar_t is signed here; a negative value is no character of any class.
    const char32_t u = static_cast<char32_t>(static_cast<std::uint32_t>(c));
    // Digits and printables by Unicode tables rather than the C library's locale, so the result
    // does not depend on whether and how the process called setlocale.
    const bool classes[] = {
        IsAsciiLetter(u),
        IsAsciiDigit(u),
        u < 0x80,
        u >= 0x4E00 && u <= 0x9FA5,
        u <= 0x10FFFF && QChar::isPrint(static_cast<uint>(u)),
        u == U'_',
        u == U'-',
        u == U'.',
        u == U'+',
    };
    for (std::size_t i = 0; i < sizeof(classes) / sizeof(classes[0]); ++i) {
        // Bit i of bits selects classes[i]: 1 letters, 2 digits, 4 ASCII, 8 the CJK range, 16
        // printables, 32 '_', 64 '-', 128 '.', 256 '+'. A character passes if any selected class
        // holds, so bits 0x3 accept 'a' and '7' but not '_'.
        if ((bits & (1u << i)) != 0 && classes[i]) {
            return 1;
        }
    }
    return 0;
}

int CCommonUtil::CheckValidString(const std::string& utf8, unsigned int bits)
{
    // An empty text passes for any bits, and text that is not valid UTF-8 fails whatever the
    // classes.
    if (utf8.empty()) {
        return 1;
    }
    std::wstring wide;
    if (!ToWide(utf8, wide)) {
        return 0;
    }
    for (const wchar_t c : wide) {
        if (CheckValidChar(c, bits) == 0) {
            return 0;
        }
    }
    return 1;
}

int CCommonUtil::JsEscape(const std::string& text, std::string& escaped)
{
    static const char kHex[] = "0123456789ABCDEF";
    escaped.clear();
    for (const char ch : text) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        // Each byte outside the safe set becomes %XX in uppercase hex, one triple per byte of
        // multibyte text. A space becomes %20, and the bytes C3 A9 become %C3%A9.
        if (IsJsSafe(byte)) {
            escaped.push_back(ch);
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
    }
    return 0;
}

std::string CCommonUtil::ToHexString(const void* data, unsigned int length)
{
    static const char kHex[] = "0123456789abcdef";
    // Zero length returns empty even for a null pointer. Otherwise each byte becomes two lowercase
    // hex digits, so {0x1F, 0xA0} gives "1fa0".
    if (length == 0) {
        return std::string();
    }
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return std::string();
    }
    const std::size_t size = 2 * static_cast<std::size_t>(length) + 1;
    std::string text;
    try {
        text.reserve(size);
    } catch (const std::bad_alloc&) {
        VYM_ERROR("malloc(size:%d) failed", static_cast<int>(size > INT_MAX ? INT_MAX : size));
        return std::string();
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

std::string CCommonUtil::GenUuid()
{
    return QUuid::createUuid().toString().toStdString();
}

std::string CCommonUtil::GetVersion(const std::string& text)
{
    // Takes what follows the last dash, so "a-b-2.1" gives "2.1"; with no dash the whole text is
    // returned.
    const std::size_t dash = text.rfind('-');
    return dash == std::string::npos ? text : text.substr(dash + 1);
}

void CCommonUtil::RectifyDevName(const std::string& name, std::string& result)
{
    // With no dash, rfind returns npos and substr keeps the whole name; "cam-01" gives "cam".
    result = name.substr(0, name.rfind('-'));
}

void CCommonUtil::GetChByDevcode(std::string code, std::string& channel)
{
    // An empty code leaves channel unchanged. Otherwise channel gets what follows the first '#',
    // or the whole code when there is none.
    if (code.empty()) {
        return;
    }
    const std::size_t hash = code.find('#');
    channel = hash == std::string::npos ? std::move(code) : code.substr(hash + 1);
}
