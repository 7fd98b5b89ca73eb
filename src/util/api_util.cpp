/*
 * Implements the path, file-name, time-stamp and camera-id helpers of CCommonUtil. Path getters
 * build a string capped at 259 bytes, cut so no UTF-8 sequence is split, and the buffer forms copy
 * that string out. SanitizeFileName turns a raw name into one safe path component. JoinSafePath
 * and GenSameFileName both sanitise their name first, then check the result against a folder or
 * its entries. Time stamps of the current moment try the local-zone converter first and fall back
 * on Qt's local time when it fails.
 */
#include "util/api_util.h"

#include "common/api_log.h"
#include "common/common_appdir.h"
#include "common/common_utf8.h"
#include "util/api_util_zone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// 259 bytes plus the terminating zero fill exactly the 260-byte buffers the header asks callers
// for.
constexpr std::size_t kPathBytes = 259;

// What a name that sanitises to nothing becomes.
constexpr const char kUnnamedFile[] = "unnamed";
constexpr std::size_t kMaxComponentBytes = 255;
constexpr std::size_t kMaxExtensionBytes = 16;  // the dot included

// Covers C0 controls and DEL; C1 controls are two bytes in UTF-8 and are caught separately in
// SanitizeFileName.
bool IsControlByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The buffer must hold kPathBytes + 1 bytes; the copy is shortened to the last whole UTF-8
// character within 259 bytes.
void CopyPath(const std::string& path, char* buffer)
{
    const std::size_t length = Utf8CutLength(path.data(), path.size(), kPathBytes);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
}

}  // namespace

void CCommonUtil::AppendTimeString(const char* format, std::string& out)
{
    if (format == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // Every log line is stamped here: the zone is not looked up again for each one.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // The snprintf size of 63 leaves the last byte of the zeroed buffer as terminator, so the text
    // is cut at 62 characters.
    std::tm local{};
    char buffer[64] = {};
    if (CLocalZone::ToLocal(static_cast<std::time_t>(ms / 1000), local)) {
        // The format gets seven ints, the last being the milliseconds past the second, e.g. an
        // epoch time of ...123456 ms gives 456.
        std::snprintf(buffer, 63, format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, static_cast<int>(ms % 1000));
    } else {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(ms);
        const QDate date = now.date();
        const QTime time = now.time();
        std::snprintf(buffer, 63, format, date.year(), date.month(), date.day(), time.hour(), time.minute(),
                      time.second(), time.msec());
    }
    out.append(buffer);
}

void CCommonUtil::AppendTimeString(int t, const char* format, std::string& out)
{
    if (format == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // t is read as unsigned, so -1 stands for 4294967295 seconds. Unlike the other overload, the
    // format gets only six ints, with no milliseconds.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<unsigned int>(t)));
    const QDate date = local.date();
    const QTime time = local.time();
    char buffer[64] = {};
    std::snprintf(buffer, 63, format, date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    out.append(buffer);
}

std::string CCommonUtil::GetModulePath()
{
    std::string path = CAppDir::Path().toStdString();
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path.resize(Utf8CutLength(path.data(), path.size(), kPathBytes));
    return path;
}

int CCommonUtil::GetModulePath(char* buffer)
{
    if (buffer != nullptr) {
        CopyPath(GetModulePath(), buffer);
    }
    // Returns 0 in every case, a null buffer included.
    return 0;
}

int CCommonUtil::GetModuleShortPath(char* buffer)
{
    return GetModulePath(buffer);
}

const char* CCommonUtil::GetFileName(const char* path)
{
    if (path == nullptr) {
        VYM_ERROR("invalid param");
        return nullptr;
    }
    // Only '/' separates; a backslash stays part of the name.
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

std::string CCommonUtil::GetResourcePath()
{
    std::string path = GetModulePath() + "res/";
    path.resize(Utf8CutLength(path.data(), path.size(), kPathBytes));
    return path;
}

int CCommonUtil::GetResourcePath(char* buffer)
{
    if (buffer != nullptr) {
        CopyPath(GetResourcePath(), buffer);
    }
    return 0;
}

std::string CCommonUtil::GetFilePath(const char* path)
{
    if (path == nullptr) {
        VYM_ERROR("invalid param");
        return std::string();
    }
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        // No slash: "abc" gives "abc/".
        return std::string(path) + "/";
    }
    // Keeps up to and including the last slash: "a/b/c.txt" gives "a/b/".
    return std::string(path, static_cast<std::size_t>(slash - path) + 1);
}

std::string CCommonUtil::SanitizeFileName(const std::string& name)
{
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const unsigned char next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F; both bytes become a single '_'.
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            safe.push_back('_');  // a C1 control character in UTF-8
            ++i;
        } else if (IsControlByte(c) || c == '/' || c == '\\') {
            safe.push_back('_');
        } else {
            safe.push_back(static_cast<char>(c));
        }
    }
    // A file system takes at most 255 bytes in one component. The cut keeps a short final
    // extension and never splits a UTF-8 sequence.
    if (safe.size() > kMaxComponentBytes) {
        const std::size_t dot = safe.rfind('.');
        // The extension counts only when the dot is not the first byte and the suffix, dot
        // included, is at most 16 bytes. Example: a 300-byte name ending ".jpeg" keeps 5 bytes of
        // extension, so cut starts at 250.
        const bool hasExtension = dot != std::string::npos && dot > 0 && safe.size() - dot <= kMaxExtensionBytes;
        const std::string extension = hasExtension ? safe.substr(dot) : std::string();
        std::size_t cut = kMaxComponentBytes - extension.size();
        // safe[cut] is the first byte dropped; while it is a continuation byte (10xxxxxx), the cut
        // moves back to the start of its sequence.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        safe = safe.substr(0, cut) + extension;
    }
    // Runs of two or more dots could climb out of the folder: none survives.
    for (std::size_t i = 0; i + 1 < safe.size(); ++i) {
        if (safe[i] == '.' && safe[i + 1] == '.') {
            std::size_t end = i;
            while (end < safe.size() && safe[end] == '.') {
                safe[end++] = '_';
            }
            i = end;
        }
    }
    // A lone "." would name the folder itself.
    if (safe == ".") {
        safe = "_";
    }
    return safe.empty() ? std::string(kUnnamedFile) : safe;
}

std::string CCommonUtil::JoinSafePath(const std::string& folder, const std::string& name)
{
    const std::string safe = SanitizeFileName(name);
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/') {
        joined.push_back('/');
    }
    joined += safe;
    // Cleaned, the path must split into the cleaned folder and the very same component.
    const QString cleanJoined = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(joined)));
    const int slash = cleanJoined.lastIndexOf('/');
    const QString parent =
        slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : cleanJoined.left(slash));
    const QString component = cleanJoined.mid(slash + 1);
    const QString cleanFolder =
        folder.empty() ? QStringLiteral(".") : QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(folder)));
    if (parent != cleanFolder || component != QFile::decodeName(QByteArray::fromStdString(safe))) {
        VYM_ERROR("path leaves its folder");
        return std::string();
    }
    // The uncleaned joined text is returned, not cleanJoined.
    return joined;
}

std::string CCommonUtil::GenSameFileName(const std::string& directory, const std::string& name)
{
    const std::string safe = SanitizeFileName(name);
    // Entries compared literally: a name is no wildcard pattern.
    const QStringList entries = QDir(QFile::decodeName(QByteArray::fromStdString(directory)))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<std::string> related;
    for (const QString& entry : entries) {
        std::string bytes = QFile::encodeName(entry).toStdString();
        // Only entries that begin with the sanitised name can clash, so only those are kept.
        if (bytes.compare(0, safe.size(), safe) == 0) {
            related.push_back(std::move(bytes));
        }
    }
    // No entry begins with the name, so the sanitised name is free as it is.
    if (related.empty()) {
        VYM_ERROR("FindFirstFile failed");
        return safe;
    }
    // Callers add the extension afterwards, so "c" is taken by an entry "c" and by "c.<anything>".
    // Each entry takes at most one candidate, so a free one is found within related.size() + 1.
    const auto taken = [&related](const std::string& candidate) {
        for (const std::string& entry : related) {
            if (entry.compare(0, candidate.size(), candidate) == 0 &&
                (entry.size() == candidate.size() || entry[candidate.size()] == '.')) {
                return true;
            }
        }
        return false;
    };
    std::string candidate = safe;
    for (std::size_t n = 1; taken(candidate); ++n) {
        candidate = safe + "(" + std::to_string(n) + ")";
    }
    return candidate;
}

unsigned long long CCommonUtil::MakeCameraId(int groupId, int devId)
{
    // Both ids are reinterpreted as 32-bit unsigned values. Group 2 and device 5 give
    // 0x0000000200000005; device -1 fills the low half with 0xFFFFFFFF.
    return (static_cast<unsigned long long>(static_cast<unsigned>(groupId)) << 32) | static_cast<unsigned>(devId);
}

int CCommonUtil::GroupIdOfCameraId(unsigned long long cameraId)
{
    // The reverse of MakeCameraId, so negative group ids round-trip too.
    return static_cast<int>(static_cast<unsigned>(cameraId >> 32));
}

int CCommonUtil::DevIdOfCameraId(unsigned long long cameraId)
{
    return static_cast<int>(static_cast<unsigned>(cameraId & 0xFFFFFFFFULL));
}

bool CCommonUtil::IsCameraKind(int type)
{
    return type == 33 || type == 49 || type == 99 || type == 112 || type == 113;
}
