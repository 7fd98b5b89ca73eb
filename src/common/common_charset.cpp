/*
 * Converts text between the locale encoding, wide text and UTF-8 by decoding the source into a
 * QString and encoding that to the target. Convert checks its arguments and then picks one of six
 * member converters from a table indexed by source and destination. Four of them do a single
 * decode and encode, while the MBCS and UTF-8 pairs go through a wide working buffer. Output goes
 * through Deliver, which either fills the caller's buffer or reports the size needed. The static
 * helpers rely on this by first asking for the size, then allocating and converting.
 */
#include "common/common_charset.h"

#include "common/api_log.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

namespace {

bool IsCharset(int value)
{
    // The three enum values run from 0 to 2, so this check also keeps the index into Convert's
    // 3-by-3 table in range.
    return value >= WUX_CHARSET_MBCS && value <= WUX_CHARSET_UTF8;
}

QTextCodec* Utf8Codec()
{
    return QTextCodec::codecForName("UTF-8");
}

QString Decode(tagWux_Charset charset, const void* source, int length)
{
    if (charset == WUX_CHARSET_UNICODE) {
        // With a size of -1, Qt reads up to the wide terminator.
        return QString::fromWCharArray(static_cast<const wchar_t*>(source), length < 0 ? -1 : length);
    }
    const char* bytes = static_cast<const char*>(source);
    const QByteArray raw(bytes, length < 0 ? static_cast<int>(std::strlen(bytes)) : length);
    QTextCodec* codec = charset == WUX_CHARSET_UTF8 ? Utf8Codec() : QTextCodec::codecForLocale();
    return codec->toUnicode(raw);
}

// Copies `units` units and a terminator when they fit; the needed size is reported either way.
template <class Unit>
int Deliver(const Unit* text, std::size_t units, void* destination, int* destinationSize)
{
    const int needed = static_cast<int>(units) + 1;
    // The capacity is read before the needed size overwrites it. For "abc", needed is 4, so a
    // capacity of 3 returns 5 and sets *destinationSize to 4.
    const int capacity = *destinationSize;
    *destinationSize = needed;
    if (destination == nullptr || capacity < needed) {
        // A null destination always ends up here, which is how callers ask for the size.
        return 5;
    }
    Unit* out = static_cast<Unit*>(destination);
    std::memcpy(out, text, units * sizeof(Unit));
    out[units] = Unit(0);
    return 0;
}

int Encode(tagWux_Charset charset, const QString& text, void* destination, int* destinationSize)
{
    if (charset == WUX_CHARSET_UNICODE) {
        const std::wstring wide = text.toStdWString();
        return Deliver(wide.data(), wide.size(), destination, destinationSize);
    }
    QTextCodec* codec = charset == WUX_CHARSET_UTF8 ? Utf8Codec() : QTextCodec::codecForLocale();
    const QByteArray bytes = codec->fromUnicode(text);
    return Deliver(bytes.constData(), static_cast<std::size_t>(bytes.size()), destination, destinationSize);
}

int OneStep(tagWux_Charset from, tagWux_Charset to, const void* source, int sourceLength, void* destination,
            int* destinationSize)
{
    if (source == nullptr || destinationSize == nullptr) {
        VYM_ERROR("invalid param, pSrc is null");
        return 2;
    }
    // The source is decoded on every call, so a size query followed by a fill decodes it twice.
    return Encode(to, Decode(from, source, sourceLength), destination, destinationSize);
}

// From `from` to `to` through wide text in a working buffer of the caller's process.
int TwoStep(tagWux_Charset from, tagWux_Charset to, const void* source, int sourceLength, void* destination,
            int* destinationSize)
{
    // This first pass only measures; with a null destination Deliver returns 5, so 5 counts as
    // success here.
    int wideSize = 0;
    int result = OneStep(from, WUX_CHARSET_UNICODE, source, sourceLength, nullptr, &wideSize);
    if (result != 0 && result != 5) {
        return result;
    }
    std::vector<wchar_t> wide;
    try {
        wide.resize(static_cast<std::size_t>(wideSize));
    } catch (const std::bad_alloc&) {
        VYM_ERROR("new %d memory failed", wideSize);
        // A failed allocation of the wide buffer is caught and reported as 3.
        return 3;
    }
    result = OneStep(from, WUX_CHARSET_UNICODE, source, sourceLength, wide.data(), &wideSize);
    if (result != 0) {
        return result;
    }
    // wideSize now holds the filled count including the terminator, so one is subtracted to pass
    // only the characters.
    return OneStep(WUX_CHARSET_UNICODE, to, wide.data(), wideSize - 1, destination, destinationSize);
}

}  // namespace

CCharSet::CCharSet(tagWux_Charset source, tagWux_Charset destination) : m_eDestination(destination), m_eSource(source)
{}

CCharSet::~CCharSet() = default;

void CCharSet::SetCharset(tagWux_Charset source, tagWux_Charset destination)
{
    m_eSource = source;
    m_eDestination = destination;
}

int CCharSet::Convert(const void* source, int sourceLength, void* destination, int* destinationSize)
{
    if (source == nullptr) {
        VYM_ERROR("invalid param, pSrc is null");
        return 2;
    }
    if (!IsCharset(m_eSource)) {
        VYM_ERROR("invalid source charset(%d)", static_cast<int>(m_eSource));
        return 2;
    }
    if (!IsCharset(m_eDestination)) {
        VYM_ERROR("invalid destination charset(%d)", static_cast<int>(m_eDestination));
        return 2;
    }
    if (destinationSize == nullptr) {
        VYM_ERROR("invalid param, pDstSize is null");
        return 2;
    }
    // When both charsets match, nothing is copied and the size is set to the source length as
    // given, which is -1 for terminator-ended text.
    if (m_eSource == m_eDestination) {
        *destinationSize = sourceLength;
        return 0;
    }
    using Converter = int (CCharSet::*)(const void*, int, void*, int*) const;
    // Rows are the source and columns the destination. The null diagonal is never used, because
    // equal charsets have already returned above.
    static const Converter table[3][3] = {
        {nullptr, &CCharSet::MbcsToUnicode, &CCharSet::MbcsToUtf8},
        {&CCharSet::UnicodeToMbcs, nullptr, &CCharSet::UnicodeToUtf8},
        {&CCharSet::Utf8ToMbcs, &CCharSet::Utf8ToUnicode, nullptr},
    };
    return (this->*table[m_eSource][m_eDestination])(source, sourceLength, destination, destinationSize);
}

int CCharSet::MbcsToUnicode(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    return OneStep(WUX_CHARSET_MBCS, WUX_CHARSET_UNICODE, source, sourceLength, destination, destinationSize);
}

int CCharSet::MbcsToUtf8(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    if (source == nullptr) {
        VYM_ERROR("invalid param, pSrc is null");
        return 2;
    }
    return TwoStep(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, source, sourceLength, destination, destinationSize);
}

int CCharSet::UnicodeToMbcs(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    return OneStep(WUX_CHARSET_UNICODE, WUX_CHARSET_MBCS, source, sourceLength, destination, destinationSize);
}

int CCharSet::UnicodeToUtf8(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    return OneStep(WUX_CHARSET_UNICODE, WUX_CHARSET_UTF8, source, sourceLength, destination, destinationSize);
}

int CCharSet::Utf8ToMbcs(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    return TwoStep(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, source, sourceLength, destination, destinationSize);
}

int CCharSet::Utf8ToUnicode(const void* source, int sourceLength, void* destination, int* destinationSize) const
{
    return OneStep(WUX_CHARSET_UTF8, WUX_CHARSET_UNICODE, source, sourceLength, destination, destinationSize);
}

std::string CCharSet::CovertToMultiBytes(tagWux_Charset source, tagWux_Charset destination, const void* text)
{
    // Wide text cannot be returned as a std::string, so a wide destination is refused.
    if (destination == WUX_CHARSET_UNICODE) {
        VYM_ERROR("invalid destination charset(%d)", static_cast<int>(destination));
        return std::string();
    }
    // Matching byte charsets need no conversion and return a copy up to the terminator.
    if (text != nullptr && source == destination && source != WUX_CHARSET_UNICODE) {
        return std::string(static_cast<const char*>(text));
    }
    CCharSet converter(source, destination);
    int size = 0;
    // The size query must report 5; a null text gives 2 here, which leads to an empty result.
    if (converter.Convert(text, -1, nullptr, &size) != 5) {
        return std::string();
    }
    std::vector<char> buffer;
    try {
        buffer.assign(static_cast<std::size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        VYM_ERROR("new %d memory failed", size);
        return std::string();
    }
    if (converter.Convert(text, -1, buffer.data(), &size) != 0) {
        return std::string();
    }
    // The buffer includes the terminator, and the string stops at the first zero.
    return std::string(buffer.data());
}

std::wstring CCharSet::CovertToWideBytes(tagWux_Charset source, const void* text)
{
    // Wide source text is copied directly up to its terminator.
    if (text != nullptr && source == WUX_CHARSET_UNICODE) {
        return std::wstring(static_cast<const wchar_t*>(text));
    }
    CCharSet converter(source, WUX_CHARSET_UNICODE);
    int size = 0;
    // Uses the same two calls as CovertToMultiBytes: a size query expected to return 5, then the
    // fill.
    if (converter.Convert(text, -1, nullptr, &size) != 5) {
        return std::wstring();
    }
    std::vector<wchar_t> buffer;
    try {
        buffer.assign(static_cast<std::size_t>(size), L'\0');
    } catch (const std::bad_alloc&) {
        VYM_ERROR("new %d memory failed", size);
        return std::wstring();
    }
    if (converter.Convert(text, -1, buffer.data(), &size) != 0) {
        return std::wstring();
    }
    return std::wstring(buffer.data());
}
