#pragma once

#include "common/common_export.h"

#include <string>

enum tagWux_Charset {
    WUX_CHARSET_MBCS = 0,     // the locale's multi-byte encoding
    WUX_CHARSET_UNICODE = 1,  // wchar_t text, one 32-bit unit per character
    WUX_CHARSET_UTF8 = 2,
};

// Converts text between the locale's encoding, wide text and UTF-8. Sizes are in units of the
// encoding (bytes, or wide characters) and include the terminator.
// Results: 0 converted; 5 the capacity is too small (nothing written, the needed size returned);
// 2 null source or invalid charset; 3 no working buffer.
class VYM_SVC_EXPORT CCharSet
{
public:
    CCharSet(tagWux_Charset source, tagWux_Charset destination);
    virtual ~CCharSet();

    void SetCharset(tagWux_Charset source, tagWux_Charset destination);
    // A negative source length means the text ends at its terminator. The destination may be null
    // with a capacity of 0 to ask for the needed size.
    int Convert(const void* source, int sourceLength, void* destination, int* destinationSize);

    int MbcsToUnicode(const void* source, int sourceLength, void* destination, int* destinationSize) const;
    int MbcsToUtf8(const void* source, int sourceLength, void* destination, int* destinationSize) const;
    int UnicodeToMbcs(const void* source, int sourceLength, void* destination, int* destinationSize) const;
    int UnicodeToUtf8(const void* source, int sourceLength, void* destination, int* destinationSize) const;
    int Utf8ToMbcs(const void* source, int sourceLength, void* destination, int* destinationSize) const;
    int Utf8ToUnicode(const void* source, int sourceLength, void* destination, int* destinationSize) const;

    // The converted text, empty on any failure. The destination is 0 or 2.
    static std::string CovertToMultiBytes(tagWux_Charset source, tagWux_Charset destination, const void* text);
    static std::wstring CovertToWideBytes(tagWux_Charset source, const void* text);

private:
    tagWux_Charset m_eDestination;
    tagWux_Charset m_eSource;
};
