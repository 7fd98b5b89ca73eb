/*
 * Tests the password scrambler, the MD5 hex digest, the TEA block cipher, Base64 coding and string
 * duplication, and checks that their failures reach the log. The scrambler is tested at two
 * levels: through CCommonUtil::Encrypt and Decrypt on std::string, and through Text2Cipher and
 * Cipher2Text on raw buffers, where sizes, null pointers and partial output can be checked. The
 * free Base64 functions return heap buffers that the tests hold in unique_ptr arrays. The last
 * test starts the process-wide log thread, then waits until the expected messages show up in the
 * log file.
 */
#include "common/api_log.h"
#include "common/common_base64.h"
#include "common/common_log.h"
#include "common/common_tea.h"
#include "support/vym_test_env.h"
#include "util/api_util.h"
#include "util/api_util_crypto.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Encrypt produces this word for an empty text, and Decrypt turns it back into an empty text.
const char kMarker[] = "nullpassword";

// Scrambled text uses only the sixteen letters A to P, so each letter carries four bits and each
// plain byte becomes two letters.
bool InAlphabet(const std::string& text)
{
    for (char c : text) {
        if (c < 'A' || c > 'P') {
            return false;
        }
    }
    return true;
}

// Builds a string with an explicit length so that zero bytes inside decoded data are kept and
// compared.
std::string Bytes(const unsigned char* data, unsigned int length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}

}  // namespace

TEST(UtilScramble, RoundTripsOfPrintableAndNonAsciiTexts)
{
    const std::string texts[] = {
        "a",
        "admin",
        "aa",
        "P@ss w0rd!~",
        "<&>'\";%_[]=#",
        "\xE5\xAF\x86\xE7\xA0\x81 p\xC3\xA4ss",  // UTF-8 letters
        std::string(127, 'x'),
    };
    for (const std::string& plain : texts) {
        std::string scrambled;
        ASSERT_EQ(CCommonUtil::Encrypt(plain, scrambled), 0) << plain;
        // Each plain byte becomes two letters, so "admin" scrambles to 10 letters and the 127-byte
        // text to 254.
        EXPECT_EQ(scrambled.size(), 2 * plain.size());
        EXPECT_TRUE(InAlphabet(scrambled)) << scrambled;
        std::string again;
        CCommonUtil::Encrypt(plain, again);
        EXPECT_EQ(again, scrambled);  // deterministic: login compares scrambled forms
        std::string back = "stale";
        EXPECT_EQ(CCommonUtil::Decrypt(scrambled, back), 0) << scrambled;
        EXPECT_EQ(back, plain);
    }
    // Equal consecutive bytes scramble differently: the mask alternates.
    std::string twice;
    CCommonUtil::Encrypt("aa", twice);
    // With a fixed mask both halves of "aa" would be the same two letters.
    EXPECT_NE(twice.substr(0, 2), twice.substr(2, 2));
}

TEST(UtilScramble, EmptyTextIsTheMarkerWord)
{
    std::string scrambled;
    ASSERT_EQ(CCommonUtil::Encrypt("", scrambled), 0);
    EXPECT_EQ(scrambled, kMarker);
    EXPECT_EQ(scrambled.size(), 12u);
    // The marker has letters outside A to P, so it can never equal the scrambled form of a
    // non-empty text.
    EXPECT_FALSE(InAlphabet(scrambled));
    std::string plain = "stale";
    EXPECT_EQ(CCommonUtil::Decrypt(kMarker, plain), 0);
    EXPECT_EQ(plain, "");

    char out[13];
    // The 12-letter marker needs a 13th byte for its terminating zero, so a 12-byte buffer gets 5
    // and a 13-byte buffer gets 0.
    EXPECT_EQ(Text2Cipher("", 0, out, 12), 5);
    EXPECT_EQ(Text2Cipher("", 0, out, 13), 0);
    EXPECT_STREQ(out, kMarker);
    unsigned char cleared[20];
    std::memset(cleared, 'x', sizeof(cleared));
    // The buffer is filled with 'x' first, so the loop below proves that decoding the marker
    // writes zeros over the whole buffer and not just its first byte.
    EXPECT_EQ(Cipher2Text(kMarker, cleared, sizeof(cleared)), 0);
    for (unsigned char c : cleared) {
        EXPECT_EQ(c, 0);
    }
}

TEST(UtilScramble, LimitsAndBadInput)
{
    // Encrypt: 127 bytes fit the 256-byte buffer, 128 do not; the out text stays as it was.
    std::string out = "kept";
    EXPECT_EQ(CCommonUtil::Encrypt(std::string(128, 'x'), out), 5);
    EXPECT_EQ(out, "kept");
    // Only the text up to its first zero byte is scrambled.
    std::string cut;
    std::string whole;
    CCommonUtil::Encrypt(std::string("ab\0cd", 5), cut);
    CCommonUtil::Encrypt("ab", whole);
    EXPECT_EQ(cut, whole);

    std::string scrambled;
    ASSERT_EQ(CCommonUtil::Encrypt("ab", scrambled), 0);
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {scrambled.substr(0, 3), 5},  // odd length
        {std::string(512, 'A'), 5},   // 256 plain bytes do not fit
        {std::string(511, 'A'), 5},
        {"FK", 1},  // 0x5A ^ 0x5A = 0
        {"CF", 1},  // 0x7F is a control character
        {scrambled + "FK", 1},
    };
    // Each bad input must leave the output as "kept", so a failed Decrypt never hands back partly
    // decoded text.
    for (const auto& c : cases) {
        std::string plain = "kept";
        EXPECT_EQ(CCommonUtil::Decrypt(c.text, plain), c.result) << c.text;
        EXPECT_EQ(plain, "kept");
    }
    // 510 characters (255 bytes) still fit.
    const std::string source(255, 'y');
    // 255 bytes give 510 letters, and the one extra byte holds the terminating zero.
    char longest[511];
    ASSERT_EQ(Text2Cipher(source.c_str(), 255, longest, sizeof(longest)), 0);
    std::string plain;
    EXPECT_EQ(CCommonUtil::Decrypt(longest, plain), 0);
    EXPECT_EQ(plain, source);

    // Null buffers and a length that would wrap the size check round.
    char buffer[16];
    unsigned char bytes[16];
    // The test expects 2 for a null source or target and 5 for a buffer that is too small.
    EXPECT_EQ(Text2Cipher(nullptr, 1, buffer, sizeof(buffer)), 2);
    EXPECT_EQ(Text2Cipher("a", 1, nullptr, 16), 2);
    EXPECT_EQ(Text2Cipher("a", 0x80000000u, buffer, sizeof(buffer)), 5);
    // Three bytes need 6 letters plus a terminator, so 6 bytes of room fail and 7 succeed.
    EXPECT_EQ(Text2Cipher("abc", 3, buffer, 6), 5);
    EXPECT_EQ(Text2Cipher("abc", 3, buffer, 7), 0);
    EXPECT_EQ(Cipher2Text(nullptr, bytes, sizeof(bytes)), 2);
    EXPECT_EQ(Cipher2Text("AB", nullptr, 16), 2);
    // Decoding the 6 letters left in buffer gives 3 bytes plus a terminator, so 3 bytes of room
    // fail and 4 succeed.
    EXPECT_EQ(Cipher2Text(buffer, bytes, 3), 5);
    EXPECT_EQ(Cipher2Text(buffer, bytes, 4), 0);
    // The next call puts "CF" after the first two good letter pairs, so two bytes are decoded
    // before the third pair is rejected.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "abc");
    // A failure keeps what was decoded before the bad byte.
    EXPECT_EQ(Cipher2Text((std::string(buffer, 4) + "CF").c_str(), bytes, sizeof(bytes)), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "ab");
}

TEST(UtilDigest, Md5OfRfc1321Vectors)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"\xC3\xA9", "3406877694691ddd1dfb0aca54681407"},      // é digested as its Latin-1 byte
        {"\xE2\x82\xAC", "d1457b72c3fb323a2671125aef3eab5d"},  // € is outside Latin-1: "?"
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CCommonUtil::MD5CalcHex(&text[0], 3), c.digest) << c.text;
    }
    char stopped[] = "abc\0def";
    EXPECT_EQ(CCommonUtil::MD5CalcHex(stopped, sizeof(stopped)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CCommonUtil::MD5CalcHex(nullptr, 0), "");
}

TEST(UtilTea, SixteenCycleVectorsAndRoundTrips)
{
    const struct {
        std::uint32_t key[4];
        std::uint32_t plain[2];
        std::uint32_t cipher[2];
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0xA889F798u, 0x182D8083u}},
        {{0x00112233u, 0x44556677u, 0x8899AABBu, 0xCCDDEEFFu}, {0x01234567u, 0x89ABCDEFu}, {0x7CF6C003u, 0x2C4AF316u}},
    };
    for (const auto& c : cases) {
        std::uint32_t block[2] = {c.plain[0], c.plain[1]};
        // The free functions take the block first and the key as four 32-bit words; each case
        // encrypts, compares, then decrypts back in place.
        TeaEncrypt(block, c.key);
        EXPECT_EQ(block[0], c.cipher[0]);
        EXPECT_EQ(block[1], c.cipher[1]);
        TeaDecrypt(block, c.key);
        EXPECT_EQ(block[0], c.plain[0]);
        EXPECT_EQ(block[1], c.plain[1]);
    }

    // The class's form takes the key first and works on unaligned bytes.
    unsigned char key[17];
    // Both arrays are one byte larger so that key and block can start at an odd address, which
    // checks that the byte form does not need aligned words.
    unsigned char block[9];
    for (unsigned int i = 0; i < sizeof(key); ++i) {
        key[i] = static_cast<unsigned char>(i * 37 + 1);
    }
    std::memcpy(block + 1, "8 bytes!", 8);
    CCommonUtil::TeaEncrypt(key + 1, block + 1);
    const std::string first(reinterpret_cast<const char*>(block + 1), 8);
    EXPECT_NE(first, "8 bytes!");
    std::memcpy(block + 1, "8 bytes!", 8);
    CCommonUtil::TeaEncrypt(key + 1, block + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 1), 8), first);  // deterministic
    CCommonUtil::TeaDecrypt(key + 1, block + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 1), 8), "8 bytes!");
}

TEST(UtilBase64, Rfc4648Vectors)
{
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    // Each case is checked through the free encoder, the CCommonUtil wrapper and a decode with
    // trimming on.
    for (const auto& c : cases) {
        const std::unique_ptr<char[]> encoded(base64Encode(c.plain, static_cast<unsigned int>(std::strlen(c.plain))));
        ASSERT_NE(encoded, nullptr);
        EXPECT_STREQ(encoded.get(), c.encoded);
        EXPECT_EQ(CCommonUtil::Base64Encode(c.plain), c.encoded);

        unsigned int length = 99;
        // The length starts at 99 so that a decode which never writes it would be caught.
        const std::unique_ptr<unsigned char[]> decoded(base64Decode(c.encoded, &length, 1));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(Bytes(decoded.get(), length), c.plain);
    }
    // Every byte value, zero bytes inside included.
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(255 - i));
    }
    const std::unique_ptr<char[]> encoded(base64Encode(all.data(), static_cast<unsigned int>(all.size())));
    unsigned int length = 0;
    const std::unique_ptr<unsigned char[]> decoded(base64Decode(encoded.get(), &length, 0));
    // 256 bytes make 86 groups, and without trimming each group decodes to 3 bytes, giving 258;
    // only the first 256 bytes are compared.
    EXPECT_EQ(Bytes(decoded.get(), length).substr(0, 256), all);
    EXPECT_EQ(base64Encode(nullptr, 3), nullptr);
}

TEST(UtilBase64, LenientDecoding)
{
    const struct {
        const char* text;
        int trim;
        std::string bytes;
    } cases[] = {
        {"Zg==", 0, std::string("f\0\0", 3)},
        {"Zg==", 1, "f"},
        {"Zm9vYQ", 1, "foo"},                      // the incomplete group is ignored
        {"Zm9", 0, ""},                            // shorter than one group
        {"Z!9v", 0, std::string("d\x0F\x6F", 3)},  // "!" counts as 0, no error
        {"AAAA", 1, ""},                           // trimming also eats genuine zero bytes
        {"AAAA", 0, std::string(3, '\0')},
    };
    for (const auto& c : cases) {
        unsigned int length = 99;
        // With trim 0 every group yields 3 bytes, padding included; with trim 1 trailing zero
        // bytes are dropped, whether they came from padding or from the data.
        const std::unique_ptr<unsigned char[]> decoded(base64Decode(c.text, &length, c.trim));
        ASSERT_NE(decoded, nullptr) << c.text;
        EXPECT_EQ(Bytes(decoded.get(), length), c.bytes) << c.text;
    }
    unsigned int length = 99;
    // A null input returns null and also sets the length to zero.
    EXPECT_EQ(base64Decode(nullptr, &length, 1), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(UtilBase64, Duplicates)
{
    const std::unique_ptr<char[]> copy(strDup("text"));
    EXPECT_STREQ(copy.get(), "text");
    const std::unique_ptr<char[]> empty(strDup(""));
    EXPECT_STREQ(empty.get(), "");
    EXPECT_EQ(strDup(nullptr), nullptr);
    const std::unique_ptr<char[]> room(strDupSize("four"));
    ASSERT_NE(room, nullptr);
    // strDupSize must give at least the text's length plus one, so the 5-byte copy of "abcd" and
    // its terminator must fit.
    std::memcpy(room.get(), "abcd", 5);  // the text's length + 1 bytes are there to write
    EXPECT_EQ(strDupSize(nullptr), nullptr);
}

// Failures are reported in the log. The log thread starts once per process (about a second).
class UtilCryptoLogTest : public AppDirTest
{};

TEST_F(UtilCryptoLogTest, FailuresAreLoggedAtErrorLevel)
{
    // The log thread is a single instance per process; starting it here lets this test run in any
    // order.
    CLogThread* logThread = CLogThread::GetInstance();
    ASSERT_NE(logThread, nullptr);
    logThread->StartLogThread();
    // Messages are expected in the file VYM00.log inside the log thread's default folder.
    const QString path = QString::fromStdString(logThread->GetDefaultLog()) + "VYM00.log";

    std::string out;
    CCommonUtil::Encrypt(std::string(128, 'x'), out);
    CCommonUtil::Decrypt("ABC", out);
    CCommonUtil::Base64Encode(nullptr);
    // The test expects this search for an absent name in the program folder to log "FindFirstFile
    // failed".
    CCommonUtil::GenSameFileName(AppPath("").toStdString(), "nothing-here");
    const char* expected[] = {"] [ERROR] [api_util_crypto.cpp:", "Text2Cipher failed\r\n", "Cipher2Text failed\r\n",
                              "base64Encode failed\r\n", "FindFirstFile failed\r\n"};
    // Writing is asynchronous, so the test waits for the last message the calls produce and then
    // reads the file once, expecting the earlier messages to be there already.
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(path).contains("FindFirstFile failed"); }));
    const QByteArray text = ReadFileBytes(path);
    for (const char* e : expected) {
        EXPECT_TRUE(text.contains(e)) << e;
    }
}
