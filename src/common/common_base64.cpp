/*
 * Encodes and decodes standard base64 with a decode table built at compile time, and duplicates
 * strings. Every result is a new[] buffer, and a failed allocation gives null instead of an
 * exception.
 */
#include "common/common_base64.h"

#include <array>
#include <cstring>
#include <new>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks bytes outside the alphabet; SextetOf turns this mark into 0.
constexpr unsigned char kInvalid = 0x80;

// Built at compile time, so no thread ever sees it half made.
constexpr std::array<unsigned char, 256> MakeDecodeTable()
{
    std::array<unsigned char, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (unsigned char i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    // Padding decodes as 0, so the zero bytes it produces are the ones trim removes.
    table[static_cast<unsigned char>('=')] = 0;
    return table;
}

constexpr std::array<unsigned char, 256> kDecodeTable = MakeDecodeTable();

unsigned int SextetOf(char c)
{
    const unsigned char value = kDecodeTable[static_cast<unsigned char>(c)];
    return value == kInvalid ? 0u : value;
}

}  // namespace

char* base64Encode(const char* data, unsigned int length)
{
    if (data == nullptr) {
        return nullptr;
    }
    const std::size_t groups = (static_cast<std::size_t>(length) + 2) / 3;
    // One four-character group for each started three bytes, plus a zeroed terminator. For
    // example, 4 input bytes give 2 groups and 9 bytes, and 0 bytes give an empty string.
    char* out = new (std::nothrow) char[4 * groups + 1]();
    if (out == nullptr) {
        return nullptr;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    char* next = out;
    for (std::size_t i = 0; i < length; i += 3) {
        const std::size_t left = length - i;
        const unsigned int word = (static_cast<unsigned int>(in[i]) << 16) |
                                  (left > 1 ? static_cast<unsigned int>(in[i + 1]) << 8 : 0u) |
                                  (left > 2 ? static_cast<unsigned int>(in[i + 2]) : 0u);
        *next++ = kAlphabet[(word >> 18) & 0x3F];
        *next++ = kAlphabet[(word >> 12) & 0x3F];
        *next++ = left > 1 ? kAlphabet[(word >> 6) & 0x3F] : '=';
        *next++ = left > 2 ? kAlphabet[word & 0x3F] : '=';
    }
    return out;
}

unsigned char* base64Decode(const char* text, unsigned int* resultLength, int trim)
{
    unsigned int ignored = 0;
    unsigned int& count = resultLength != nullptr ? *resultLength : ignored;
    count = 0;
    if (text == nullptr) {
        return nullptr;
    }
    // Only whole groups count: 10 characters give 2 groups and 6 bytes.
    const std::size_t groups = std::strlen(text) / 4;
    std::size_t bytes = groups * 3;
    // At least one byte is allocated, so an empty text still returns a non-null buffer with a
    // count of 0.
    unsigned char* out = new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1];
    if (out == nullptr) {
        return nullptr;
    }
    for (std::size_t g = 0; g < groups; ++g) {
        const char* in = text + 4 * g;
        const unsigned int word =
            (SextetOf(in[0]) << 18) | (SextetOf(in[1]) << 12) | (SextetOf(in[2]) << 6) | SextetOf(in[3]);
        out[3 * g] = static_cast<unsigned char>(word >> 16);
        out[3 * g + 1] = static_cast<unsigned char>(word >> 8);
        out[3 * g + 2] = static_cast<unsigned char>(word);
    }
    // Trim removes every trailing zero, whether it came from padding or from the data. For
    // example, "QQ==" decodes to 0x41 0x00 0x00 and trims to 1 byte, and data that ends in zero
    // bytes loses them too.
    if (trim != 0) {
        while (bytes > 0 && out[bytes - 1] == 0) {
            --bytes;
        }
    }
    count = static_cast<unsigned int>(bytes);
    return out;
}

char* strDup(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

char* strDupSize(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) char[std::strlen(text) + 1];
}
