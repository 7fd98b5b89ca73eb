/*
 * Static helpers for time stamps from the current or a given time, the program folder with a
 * trailing "/" (as a string or copied into a caller's buffer) and the file name part of a path.
 * Both path forms are cut to the same 259-byte limit.
 */
#include "api/api_util.h"

#include "api/api_log.h"
#include "common/common_appdir.h"
#include "common/common_utf8.h"

#include <QDateTime>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kPathBytes = 259;

// Writes length bytes and then a terminator, so the buffer must hold length + 1 bytes, which is
// 260 at the 259-byte cut.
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
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    char buffer[64] = {};
    // Passing 63 as the size keeps at most 62 characters in the 64-byte buffer. The format
    // receives seven ints, and the last one is milliseconds.
    std::snprintf(buffer, 63, format, date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                  time.msec());
    out.append(buffer);
}

void CCommonUtil::AppendTimeString(int t, const char* format, std::string& out)
{
    if (format == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // t goes through unsigned int, so a negative value becomes a large count: -1 is read as
    // 4294967295 seconds.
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
    // Returns 0 whether or not a buffer was given.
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
    const char* slash = std::strrchr(path, '/');
    // The result points into path itself: "a/b.txt" gives "b.txt", "a/b/" gives the empty text at
    // its end, and a path without "/" comes back whole.
    return slash != nullptr ? slash + 1 : path;
}
