#pragma once

#include "common/common_export.h"
#include "common/common_types.h"

#include <map>
#include <string>
#include <vector>

// Static helpers used across the service and the program. They keep no state and may be called
// from any thread.
class VYM_SVC_EXPORT CCommonUtil
{
public:
    // The camera id of a group member: group id in the high 32 bits, device id in the low 32.
    static unsigned long long MakeCameraId(int groupId, int devId);
    // The halves of a camera id.
    static int GroupIdOfCameraId(unsigned long long cameraId);
    static int DevIdOfCameraId(unsigned long long cameraId);
    // The camera kinds of the device table: recorder channels (33) and cameras (49, 99, 112, 113).
    static bool IsCameraKind(int type);
    // Time stamps. The format gets year, month, day, hour, minute, second (and millisecond for
    // the current time) as ints; the result is cut at 62 characters.
    static void AppendTimeString(const char* format, std::string& out);
    static void AppendTimeString(int t, const char* format, std::string& out);
    // Time texts of a moment, whole from any thread at any time. t = 0 is now; any other t is an
    // unsigned count of seconds since 1970 UTC.
    static std::string GetLocalTimeString(int t);       // "yyyy-MM-dd HH:mm:ss", local
    static std::string GetLocalTimeString2(int t);      // "HH:mm", local
    static std::string GetLocalTimeString3(int t);      // "HH:mm:ss", local
    static std::string GetLocalTimeString4(int t);      // "MM/dd HH:mm:ss", local
    static std::string GetSystemTimeString(int t);      // "yyyy-MM-dd HH:mm:ss", UTC
    static std::string UtcTimeText(long long seconds);  // seconds since 1970 as "yyyy-MM-dd HH:mm:ss", UTC
    // Whether the text is a stored time: exactly "yyyy-MM-dd HH:mm:ss" with a valid date and time.
    static bool IsUtcTimeText(const std::string& text);
    // "yyyy-MM-dd HH:mm:ss" between local time and UTC; empty for an empty or unreadable text.
    static std::string AscLocalTime2SysTime(const char* local);
    static std::string AscSysTime2LocalTime(const char* utc);
    // AscSysTime2LocalTime for many texts in place, each with the same answer as alone: for
    // readers of many rows once their statement is closed. Null entries are skipped.
    static void AscSysTimes2LocalTimes(const std::vector<std::string*>& texts);
    // Local "yyyy-M-d H:m:s" to seconds since 1970 UTC; -1 when it is no valid time.
    static int TimeStringToSecCount(const char* text);
    // "H:M:S" (fields not range-limited, missing ones 0) to H * 3600 + M * 60 + S.
    static int TimeStringToSecCount2(const char* text);
    // out = "%02d:%02d:%02d" of hours, minutes, seconds; always 1.
    static int SecCountToString2(int seconds, std::string& out);
    // The machine's zone now: standard offset in whole hours, and 1 while daylight saving is in force.
    static int GetTimeZone();
    static int GetDST();
    // A device zone value in minutes: -12 to 13 are hours, anything else hundredths of hours.
    static int GetTimeZoneBias(int zone);
    // These fill year, month, day, hour, minute and second and leave the other two fields alone.
    static void GetTimeZoneTime(int hours, tagVyTime* out);                  // UTC now + hours
    static void ConvertTimeTToSystemTime(int hours, int t, tagVyTime& out);  // local time of t + hours
    static int KimLarsson(int year, int month, int day);                     // 0 Sunday to 6 Saturday
    static int GetDaysOfMonth(int year, int month);                          // 30 for an invalid month

    // Strings. None keeps state between calls.
    static std::string Format(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);  // cut at 1023 bytes
    // Tokens between runs of any of the delimiter characters; never an empty token.
    static void Split(const char* text, const char* delimiters, std::vector<std::string>& tokens);
    // Fields between single delimiters; empty fields are kept.
    static void SplitString(const std::string& text, char delimiter, std::vector<std::string>& fields);
    static std::string& TrimString(std::string& text);  // trailing whitespace removed
    // Character classes (a character passes when any set bit matches): 0x1 ASCII letter, 0x2 digit,
    // 0x4 ASCII, 0x8 CJK U+4E00 to U+9FA5, 0x10 printable, 0x20 "_", 0x40 "-", 0x80 ".", 0x100 "+".
    static int CheckValidChar(wchar_t c, unsigned int bits);
    static int CheckValidString(const std::string& utf8, unsigned int bits);   // 1 for an empty text
    static int JsEscape(const std::string& text, std::string& escaped);        // "%XX", always 0
    static std::string ToHexString(const void* data, unsigned int length);     // lower-case hex
    static std::string GenUuid();                                              // "{8-4-4-4-12}", lower case
    static std::string GetVersion(const std::string& text);                    // after the last "-"
    static void RectifyDevName(const std::string& name, std::string& result);  // before the last "-"
    static void GetChByDevcode(std::string code, std::string& channel);        // after the first "#"

    // Folders and file names. Buffers hold at least 260 bytes.
    static int GetModulePath(char* buffer);
    static std::string GetModulePath();
    static int GetModuleShortPath(char* buffer);
    static const char* GetFileName(const char* path);
    // The program folder's "res/" folder, with a trailing "/".
    static int GetResourcePath(char* buffer);
    static std::string GetResourcePath();
    // The path up to and including its last "/" (the whole path and "/" when it has none).
    static std::string GetFilePath(const char* path);
    // A name for a new file in directory that no entry there uses, with or without an
    // extension: name, name(1), name(2), ... The name is sanitised first.
    static std::string GenSameFileName(const std::string& directory, const std::string& name);
    // Turns any text (camera name, device address, user name) into one safe file-name
    // component: separators, control characters and ".." runs become "_"; empty gives "unnamed";
    // a name over 255 bytes is cut at a UTF-8 boundary, keeping a final extension of up to 16.
    static std::string SanitizeFileName(const std::string& name);
    // folder + "/" + the sanitised name, checked to lie directly inside folder; empty if not.
    static std::string JoinSafePath(const std::string& folder, const std::string& name);

    // IPv4 addresses. Network order keeps the first octet in the lowest byte, host order in
    // the most significant one.
    static std::string ToStrIp(unsigned int address);
    static unsigned int ToULongIp(const std::string& text);
    static unsigned int ToNetIp(unsigned int address);
    // out = name when it is a dotted address, else its first resolved IPv4 address, else name.
    // Always 1.
    static int NameToIp(const std::string& name, std::string& out);
    static int IsHostIpAddr(unsigned int address);
    static int IsSubnetMask(unsigned int mask);
    static int IsSameNetSegment(unsigned int first, unsigned int second, unsigned int mask);
    // Appends the dotted texts of the machine's IPv4 addresses, loopback excluded.
    static void GetAllIpAddr(std::vector<std::string>& addresses);
    // The host-name lookup of NameToIp: 0 with out set, or non-zero. SetHostResolver replaces
    // it (nullptr restores the system's) and returns the one it replaced; tests only.
    typedef int (*HostResolverFn)(const std::string& name, std::string& out);
    static HostResolverFn SetHostResolver(HostResolverFn resolver);

    // View layout codes: pane count and stream (0 main, 1 sub, 255 none) of a code. Codes 18 to
    // 22 read the custom split slot code - 18 from "config.ini" and read that split each time.
    static int GetWndCountByViewLayout(int layout);
    // 0 with count = the stored layout's window count; 1 with count = 4 (slot unset or unreadable).
    static int GetWndCountByCustomSplit(int slot, int& count);
    static void SwitchStreamId(int layout, int& stream);

    // Stored passwords: the reversible scrambled text form (at most 127 plain bytes). 0, or the
    // non-zero code of the scrambler with out left as it was.
    static int Encrypt(const std::string& plain, std::string& scrambled);
    static int Decrypt(const std::string& scrambled, std::string& plain);
    // Encrypt for a password that is to be kept: 2 (out unchanged) when the scrambled text would
    // not give the same password back (too long, or with control characters).
    static int EncryptForStorage(const std::string& plain, std::string& scrambled);
    // MD5 of the zero-terminated UTF-8 text taken as Latin-1, 32 lower-case hex digits. The
    // length is not used.
    static std::string MD5CalcHex(void* data, unsigned int length);
    // TEA on one 8-byte block in place with a 16-byte key.
    static void TeaEncrypt(void* key, void* block);
    static void TeaDecrypt(void* key, void* block);
    // Base64 of the text's bytes up to its terminating zero; empty for null.
    static std::string Base64Encode(const char* text);
};
