#pragma once

#include "common/common_export.h"
#include "common/common_syslog.h"
#include "common/common_threadgate.h"

#include <QEvent>
#include <QThread>

#include <atomic>
#include <mutex>
#include <string>

// One queued log line: owned by the poster until posted, then by the log thread's handler. The
// texts take only their own length.
struct tagLogRecord {
    unsigned long pid = 0;
    unsigned long tid = 0;
    int level = 0;
    unsigned int line = 0;
    std::string file;
    std::string message;
};

// The log thread object. Records are posted to it from any thread and written by its event
// handler on the thread that created it (the main thread); its own thread only waits.
class VYM_SVC_EXPORT CLogThread : public QThread
{
public:
    static CLogThread* GetInstance();
    // Writes what is queued, stops the thread and deletes the singleton.
    static void ExitInstance();

    // Opens "log/VYM00.log" in the program folder and starts the thread; returns once the thread waits
    // at its gate (a thread that ends within a second is reported as a failed start).
    int StartLogThread() const;
    std::string GetDefaultLog();
    void SetLogParam(tagLogLevel level, const char* directory);
    int InitInstance();
    void StopThread();

    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    // 0 queued, 3 the record could not be made or posted.
    static int SysLog(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                      const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(6, 7);
    // The same for a message formatted already (cut to 1023 bytes at a character boundary).
    static int PostLine(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                        const char* message, std::size_t length);
    // Writes at once on the calling thread (only safe on the creating thread).
    int WriteSysLog(unsigned long pid, unsigned long tid, tagLogLevel level, const char* file, unsigned int line,
                    const char* message);

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    CLogThread();
    ~CLogThread() override;

    CSysLog m_oSysLog;
    std::string m_strDefaultLog;
    CThreadGate m_oGate;

    static std::atomic<CLogThread*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};
