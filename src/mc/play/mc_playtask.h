#pragma once

#include "common/common_export.h"
#include "common/common_runnablethread.h"
#include "records/api_data_record.h"

#include <QEvent>
#include <QThread>

#include <array>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

class CCountLatch;

// Serialises handing the multi-pane start and stop tasks to the global pool (recursive).
extern VYM_SVC_EXPORT std::recursive_mutex gTaskCriticalSecetion;

// One pane to start: camera key (group id << 32 | device id), window, play type, stream, and
// whether the stream was chosen explicitly.
class VYM_SVC_EXPORT CPlayParam
{
public:
    CPlayParam() = default;
    CPlayParam(unsigned long long cameraKey, void* window, int playType, int streamId, int manualStream);

    unsigned long long m_ullCameraKey = static_cast<unsigned long long>(-1);
    void* m_hWnd = nullptr;
    int m_nPlayType = 0;
    int m_nStreamId = 255;
    int m_bManualStream = 0;
};

// One pane of a saved screen; the analysis-overlay state is carried but not restored.
class VYM_SVC_EXPORT CRecoverPlayParam
{
public:
    CRecoverPlayParam() = default;
    CRecoverPlayParam(unsigned long long cameraKey, void* window, int playType, int streamId, int manualStream,
                      int ivaState);

    unsigned long long m_ullCameraKey = static_cast<unsigned long long>(-1);
    void* m_hWnd = nullptr;
    int m_nPlayType = 0;
    int m_nStreamId = 255;
    int m_bManualStream = 0;
    int m_nIvaState = 0;
};

// One camera of a record search.
class VYM_SVC_EXPORT CSearchRecParam
{
public:
    unsigned long long m_ullCameraKey = static_cast<unsigned long long>(-1);
    int m_nBegin = -1;
    int m_nEnd = -1;
    unsigned int m_nRecordType = 255;
    unsigned int m_uSearchId = 0;  // handed back with the search's answer
};

// Starts live view in every listed pane, one pool task per pane, without waiting for them.
class VYM_SVC_EXPORT CMTPlayTaskThread : public CRunnableThread
{
public:
    explicit CMTPlayTaskThread(int streamId);
    void run() override;
    ~CMTPlayTaskThread() override;

    void SetStartList(const CPlayParam& param);
    // Counts the queued panes down as their starts finish, so a starter can wait for this task's
    // own panes rather than for the whole pool. Valid after the task is gone.
    std::shared_ptr<CCountLatch> GetStartLatch() const;

private:
    std::list<CPlayParam> m_lstParam;
    int m_nStreamId;
    std::shared_ptr<CCountLatch> m_pStartLatch;
};

// Starts live view in one pane, creating the pane's play control when the window has none.
class VYM_SVC_EXPORT CMTPlayThread : public CRunnableThread
{
public:
    CMTPlayThread(const CPlayParam& param, int streamId, int reserved);
    void run() override;
    ~CMTPlayThread() override;

    // Counted down once this pane's start has run (or the job is dropped unrun).
    void SetDoneLatch(std::shared_ptr<CCountLatch> latch);

private:
    CPlayParam m_oParam;
    std::shared_ptr<CCountLatch> m_pDoneLatch;
    int m_nStreamId;
    int m_nReserved;
};

// Stops every listed pane in parallel; its starter's wait returns once all are stopped.
// Starters keep it on their stack: the run takes the list under the mutex and touches the object no
// more, and the destructor waits and takes the mutex, so the object ends after the run's last touch
// through a primitive a ThreadSanitizer build sees (QThread::wait orders it only inside Qt).
class VYM_SVC_EXPORT CMTStopTaskThread : public QThread
{
public:
    CMTStopTaskThread();
    ~CMTStopTaskThread() override;

    void SetStopList(void* window);

protected:
    void run() override;

private:
    std::mutex m_oMutex;  // guards m_lstWindow
    std::list<void*> m_lstWindow;
};

// Switches every listed pane to the stream of a new layout, one pool task per pane.
class VYM_SVC_EXPORT CMTChangeTaskThread : public CRunnableThread
{
public:
    explicit CMTChangeTaskThread(int streamId);
    void run() override;
    ~CMTChangeTaskThread() override;

    void SetChangeList(void* window);

private:
    std::list<void*> m_lstWindow;
    int m_nStreamId;
};

class VYM_SVC_EXPORT CMTChangeThread : public CRunnableThread
{
public:
    CMTChangeThread(void* window, int streamId);
    void run() override;
    ~CMTChangeThread() override;

private:
    void* m_hWnd;
    int m_nStreamId;
};

// Restores the live panes of a saved screen.
class VYM_SVC_EXPORT CRecoverPlayTaskThread : public CRunnableThread
{
public:
    CRecoverPlayTaskThread();
    void run() override;
    ~CRecoverPlayTaskThread() override;

    void SetStartList(const CRecoverPlayParam& param);

private:
    std::list<CRecoverPlayParam> m_lstParam;
};

// Moves playback panes to a common time, or pauses them, one pool task per pane.
class VYM_SVC_EXPORT CSyncTimeTaskThread : public CRunnableThread
{
public:
    CSyncTimeTaskThread();
    void run() override;
    ~CSyncTimeTaskThread() override;

    void SetStartList(CSyncTime entry);

private:
    std::list<CSyncTime> m_lstSync;
};

// One pane of a synchronised playback; announces event 35 on the player subject when done.
class VYM_SVC_EXPORT CSyncTimeThread : public CRunnableThread
{
public:
    CSyncTimeThread(void* const& window, const int& time, const int& mode);
    void run() override;
    ~CSyncTimeThread() override;

private:
    void* m_hWnd;
    int m_nTime;
    int m_nMode;
};

// One pane of a record playback started in several panes. The slot is the pane's index among
// the program's 16 playback windows, 16 for any other window; it is the id of event 36.
class VYM_SVC_EXPORT CRecordPlayParam
{
public:
    CRecordPlayParam();
    CRecordPlayParam(int groupId, int devId, int slot, void* window, const CVideoRecordParam& param);
    CRecordPlayParam(const CRecordPlayParam& other);
    CRecordPlayParam& operator=(const CRecordPlayParam& other);
    virtual ~CRecordPlayParam();

    int m_nGroupId = -1;
    int m_nDevId = -1;
    int m_nSlot = -1;
    void* m_hWnd = nullptr;
    CVideoRecordParam m_oParam;
};

// Starts record playback in every listed pane, one pool task per pane, without waiting for them.
// The list is filled before StartTask and not touched after it.
class VYM_SVC_EXPORT CMTRecordTaskThread : public CRunnableThread
{
public:
    CMTRecordTaskThread();
    void run() override;
    ~CMTRecordTaskThread() override;

    void SetStartList(int groupId, int devId, int slot, void* window, const CVideoRecordParam& param);

private:
    std::list<CRecordPlayParam> m_lstParam;
};

// Starts record playback in one pane, or moves a pane that already plays the camera's recordings
// to the start time; announces event 36 (id the slot, p1 the result) on the player subject.
class VYM_SVC_EXPORT CMTRecordThread : public CRunnableThread
{
public:
    explicit CMTRecordThread(const CRecordPlayParam& param);
    void run() override;
    ~CMTRecordThread() override;

private:
    CRecordPlayParam m_oParam;
};

// Searches the recordings of a list of cameras on their recorders, kBatch cameras at a time, and
// waits until every search has finished. Each search reports its own findings.
class VYM_SVC_EXPORT CMTSearchRecTaskThread : public CRunnableThread
{
public:
    static constexpr int kBatch = 16;
    // One camera's remote search: (camera key, begin, end, record type, search id) -> result code.
    using SearchFunction = std::function<int(unsigned long long, int, int, unsigned int, unsigned int)>;

    CMTSearchRecTaskThread(const std::list<unsigned long long>& cameraKeys, int begin, int end, unsigned int recordType,
                           unsigned int searchId = 0);
    void run() override;
    ~CMTSearchRecTaskThread() override;

    // The remote search the tasks call; the facade installs it at start-up. Without one, every
    // search fails with 8 and is logged.
    static void SetSearchFunction(SearchFunction function);
    static int SearchRemote(const CSearchRecParam& param);

private:
    std::list<unsigned long long> m_lstCameraKey;
    int m_nBegin;
    int m_nEnd;
    unsigned int m_nRecordType;
    unsigned int m_uSearchId;
    std::array<CSearchRecParam, kBatch> m_aParam;
};

// Both run as pool jobs (RunPoolJob) and return 0.
VYM_SVC_EXPORT int StopPlayThread(void* window);
VYM_SVC_EXPORT int SearchRecThread(void* parameter);

// A thread that starts and stops panes on request; the requests are handled by the thread that
// owns the object.
class VYM_SVC_EXPORT CPlayTaskThread : public QThread
{
public:
    static constexpr int kStartPlayEvent = 5001;
    static constexpr int kStopPlayEvent = 5002;

    CPlayTaskThread();
    ~CPlayTaskThread() override;

    void StartPlay(const CPlayParam& param);
    void StopPlay(void* window);
    // Wakes run, which then ends.
    void Wake();

    bool event(QEvent* e) override;

protected:
    void run() override;

private:
    void DoRealplay(const CPlayParam& param);
    void DoStopPlay(void* window);

    std::condition_variable m_oCondition;
    std::mutex m_oMutex;  // guards m_bWoken; a standard one, seen by the race checker
    bool m_bWoken = false;
};
