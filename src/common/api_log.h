#pragma once

// The logging calls of the service library and the program: every line goes through the
// facade's SysLog with the caller's process, thread, source file and line. This header stays
// below the managers: the facade defines VymSysLog, so logging needs none of its declarations.

#include "common/common_export.h"
#include "common/common_syslog.h"

#include <QCoreApplication>
#include <QThread>

// Hands one line to CServiceManager::SysLog: the message is formatted once (at most 1023 bytes)
// and queued for the log thread. Callable on any thread.
VYM_SVC_EXPORT void VymSysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file,
                              unsigned int line, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(6, 7);

inline unsigned long VymThreadId()
{
    return static_cast<unsigned long>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

#define VYM_LOG(level, ...)                                                                  \
    VymSysLog(static_cast<unsigned long>(QCoreApplication::applicationPid()), VymThreadId(), \
              static_cast<unsigned int>(level), __FILE__, __LINE__, __VA_ARGS__)

#define VYM_DEBUG(...) VYM_LOG(LOG_LEVEL_DEBUG, __VA_ARGS__)
#define VYM_INFO(...) VYM_LOG(LOG_LEVEL_INFO, __VA_ARGS__)
#define VYM_WARN(...) VYM_LOG(LOG_LEVEL_WARN, __VA_ARGS__)
#define VYM_ERROR(...) VYM_LOG(LOG_LEVEL_ERROR, __VA_ARGS__)
#define VYM_FATAL(...) VYM_LOG(LOG_LEVEL_FATAL, __VA_ARGS__)
