#pragma once

#include <cstddef>
#include <string>

// Length of the longest prefix of text[0..length) that has at most maxBytes bytes and does not
// end inside a UTF-8 sequence (continuation bytes are 10xxxxxx).
inline std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t maxBytes)
{
    if (length <= maxBytes) {
        return length;
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

// Room for a PTZ preset or cruise name in the device's 32-byte fields, the terminating zero apart.
constexpr std::size_t kPtzNameBytes = 31;

// A PTZ preset or cruise name as the device keeps it: cut after the last whole UTF-8 character
// within kPtzNameBytes.
inline std::string PtzStoredName(const std::string& name)
{
    return name.substr(0, Utf8CutLength(name.data(), name.size(), kPtzNameBytes));
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Formats a log text into out (1023 bytes at most, NUL-terminated), cut at a character
// boundary. Returns the length written.
inline std::size_t FormatLogText(char (&out)[1024], const char* format, va_list args)
{
    char text[sizeof(out) + 4];
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    std::size_t length = written > 0 ? std::min<std::size_t>(static_cast<std::size_t>(written), sizeof(text) - 1) : 0;
    length = Utf8CutLength(text, length, sizeof(out) - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}
