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
    // Time stamps. The format gets year, month, day, hour, minute, second (and millisecond for
    // the current time) as ints; the result is cut at 62 characters.
    static void AppendTimeString(const char* format, std::string& out);
    static void AppendTimeString(int t, const char* format, std::string& out);
    // @@TIME@@

    // @@STRING@@

    // Folders and file names. Buffers hold at least 260 bytes.
    static int GetModulePath(char* buffer);
    static std::string GetModulePath();
    static int GetModuleShortPath(char* buffer);
    static const char* GetFileName(const char* path);
    // @@PATH@@

    // @@LAYOUT@@

    // @@CRYPTO@@
};
