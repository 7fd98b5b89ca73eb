#pragma once

#include "common/common_export.h"

#include <string>

// Static helpers used across the service and the program: time texts, paths and file names.
class VYM_SVC_EXPORT CCommonUtil
{
public:
    // Time stamps. The format gets year, month, day, hour, minute, second (and millisecond for
    // the current time) as ints; the result is cut at 62 characters.
    static void AppendTimeString(const char* format, std::string& out);
    static void AppendTimeString(int t, const char* format, std::string& out);

    // Folders and file names. Buffers hold at least 260 bytes.
    static int GetModulePath(char* buffer);
    static std::string GetModulePath();
    static int GetModuleShortPath(char* buffer);
    static const char* GetFileName(const char* path);
};
