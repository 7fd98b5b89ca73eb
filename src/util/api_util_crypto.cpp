#include "util/api_util.h"
#include "util/api_util_crypto.h"

#include "common/api_log.h"
#include "common/common_base64.h"
#include "common/common_tea.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Constants of the stored-password form. They are no secret and must never change: every
// stored password (user table, "Config.xml", the program's remembered login) depends on them.
// Alphabet "ABCDEFGHIJKLMNOP" (nibble v is 'A' + v): no blank, and none that XML, INI files or
// SQL LIKE give a meaning. Mask 0x5A, complemented after every byte. The empty text scrambles
// to the lower-case marker, which no scrambled text can equal.
constexpr unsigned char kStartMask = 0x5A;
constexpr char kFirstChar = 'A';
constexpr int kStep = 1;
constexpr char kEmptyMarker[] = "nullpassword";
constexpr unsigned int kMarkerSize = sizeof(kEmptyMarker);  // 13 with its terminating zero
static_assert(kMarkerSize == 13, "the marker word has 12 letters");

constexpr unsigned int kWorkBuffer = 256;

char NibbleChar(unsigned int nibble)
{
    return static_cast<char>(kFirstChar + static_cast<int>(nibble & 0x0Fu) * kStep);
}

unsigned int CharNibble(char c)
{
    return static_cast<unsigned int>((static_cast<int>(static_cast<unsigned char>(c)) - kFirstChar) / kStep) & 0x0Fu;
}

}  // namespace

int Text2Cipher(const char* plain, unsigned int length, char* out, unsigned int size)
{
    if (plain == nullptr || out == nullptr) {
        return 2;
    }
    // 64-bit so that a huge length cannot wrap round and pass the check.
    if (static_cast<std::uint64_t>(size) < 2ull * length + 1) {
        return 5;
    }
    if (length == 0) {
        if (size < kMarkerSize) {
            return 5;
        }
        std::memcpy(out, kEmptyMarker, kMarkerSize);
        return 0;
    }
    unsigned char mask = kStartMask;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned int x = static_cast<unsigned char>(plain[i]) ^ mask;
        mask = static_cast<unsigned char>(~mask);
        out[2 * i] = NibbleChar(x >> 4);
        out[2 * i + 1] = NibbleChar(x);
    }
    out[2 * static_cast<std::uint64_t>(length)] = '\0';
    return 0;
}

int Cipher2Text(const char* scrambled, unsigned char* out, unsigned int size)
{
    if (scrambled == nullptr || out == nullptr) {
        return 2;
    }
    const std::size_t length = std::strlen(scrambled);
    if (static_cast<std::uint64_t>(size) < length / 2 + 1 || length % 2 != 0) {
        return 5;
    }
    if (std::strcmp(scrambled, kEmptyMarker) == 0) {
        std::memset(out, 0, size);
        return 0;
    }
    unsigned char mask = kStartMask;
    for (std::size_t i = 0; i < length / 2; ++i) {
        const unsigned int value = (CharNibble(scrambled[2 * i]) << 4) | CharNibble(scrambled[2 * i + 1]);
        const unsigned char byte = static_cast<unsigned char>(value ^ mask);
        // Control characters cannot come from a typed password; bytes from 128 up are the
        // UTF-8 of non-ASCII letters and are kept.
        if (byte < 32 || byte == 127) {
            out[i] = 0;
            return 1;
        }
        out[i] = byte;
        mask = static_cast<unsigned char>(~mask);
    }
    out[length / 2] = 0;
    return 0;
}

int CCommonUtil::Encrypt(const std::string& plain, std::string& scrambled)
{
    char buffer[kWorkBuffer] = {};
    const int result =
        Text2Cipher(plain.c_str(), static_cast<unsigned int>(std::strlen(plain.c_str())), buffer, sizeof(buffer));
    if (result != 0) {
        VYM_ERROR("Text2Cipher failed");
        return result;
    }
    scrambled = buffer;
    return 0;
}

int CCommonUtil::Decrypt(const std::string& scrambled, std::string& plain)
{
    unsigned char buffer[kWorkBuffer] = {};
    const int result = Cipher2Text(scrambled.c_str(), buffer, sizeof(buffer));
    if (result != 0) {
        VYM_ERROR("Cipher2Text failed");
        return result;
    }
    plain = reinterpret_cast<const char*>(buffer);
    return 0;
}

int CCommonUtil::EncryptForStorage(const std::string& plain, std::string& scrambled)
{
    std::string candidate;
    std::string back;
    if (Encrypt(plain, candidate) != 0 || Decrypt(candidate, back) != 0 || back != plain) {
        return 2;
    }
    scrambled = candidate;
    return 0;
}

std::string CCommonUtil::MD5CalcHex(void* data, unsigned int /*length*/)
{
    if (data == nullptr) {
        VYM_ERROR("invalid param");
        return std::string();
    }
    // The cloud service digests the Latin-1 form of the password: characters outside it are "?".
    const QByteArray latin1 = QString::fromUtf8(static_cast<const char*>(data)).toLatin1();
    return QCryptographicHash::hash(latin1, QCryptographicHash::Md5).toHex().toStdString();
}

void CCommonUtil::TeaEncrypt(void* key, void* block)
{
    if (key == nullptr || block == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // Copied into words: the caller's bytes need not be aligned.
    std::uint32_t words[2];
    std::uint32_t keyWords[4];
    std::memcpy(words, block, sizeof(words));
    std::memcpy(keyWords, key, sizeof(keyWords));
    ::TeaEncrypt(words, keyWords);
    std::memcpy(block, words, sizeof(words));
}

void CCommonUtil::TeaDecrypt(void* key, void* block)
{
    if (key == nullptr || block == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    std::uint32_t words[2];
    std::uint32_t keyWords[4];
    std::memcpy(words, block, sizeof(words));
    std::memcpy(keyWords, key, sizeof(keyWords));
    ::TeaDecrypt(words, keyWords);
    std::memcpy(block, words, sizeof(words));
}

std::string CCommonUtil::Base64Encode(const char* text)
{
    const std::unique_ptr<char[]> encoded(
        text != nullptr ? base64Encode(text, static_cast<unsigned int>(std::strlen(text))) : nullptr);
    if (!encoded) {
        VYM_ERROR("base64Encode failed");
        return std::string();
    }
    return std::string(encoded.get());
}
