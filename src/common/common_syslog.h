#pragma once

#include "common/common_export.h"

#include <QFile>

#include <string>

enum tagLogLevel {
    LOG_LEVEL_NOLOG = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_WARN = 3,
    LOG_LEVEL_ERROR = 4,
    LOG_LEVEL_FATAL = 5,
};

// Names written into the lines, indexed by level.
extern VYM_SVC_EXPORT const char* const LOG_LEVEL_STRING[6];
// Log file generations without ".log", newest first.
extern VYM_SVC_EXPORT const char* const LOG_FILE_NAME[2];

// Size above which VYM00.log moves to VYM01.log (a file of exactly this size stays).
constexpr long long LOG_ROTATE_SIZE = 52428800;
// Longest line, "\r\n" included.
constexpr int LOG_LINE_MAX = 1023;

// Writes log lines to VYM00.log in its directory, stamped with the time of writing.
class VYM_SVC_EXPORT CSysLog
{
public:
    CSysLog();
    CSysLog(const char* directory, tagLogLevel level);
    virtual ~CSysLog();

    CSysLog(const CSysLog&) = delete;
    CSysLog& operator=(const CSysLog&) = delete;

    void SetLevel(tagLogLevel level);
    void SetPath(const char* directory);
    // 0 open, 6 the file cannot be opened.
    int Open();
    void Close();
    // 0 written or filtered out, 1 no open file, 2 invalid level, 6 write failed.
    int Log(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
            const char* message);

    const std::string& GetFilePath() const { return m_strFilePath; }

private:
    void Rotate();

    std::string m_strFilePath;
    std::string m_strDirectory;
    tagLogLevel m_eLevel;
    QFile m_oFile;
};
