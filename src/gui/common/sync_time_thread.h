#pragma once

#include "common/common_handover.h"
#include "common/common_types.h"

#include <QList>
#include <QObject>

#include <atomic>

// Synchronises device clocks away from the GUI thread, one device after the other, so a slow device
// never blocks the window. Lives on a thread of its owner; each run gets its own list of device ids
// as the queued call's argument, so a second request never changes a run that is going on. Each
// run marks the worker handed over at its end, for its owner to delete it after the thread.
class SyncTimeThread : public QObject
{
    Q_OBJECT

public:
    explicit SyncTimeThread(QObject* parent = nullptr);

    // Any thread: the run going on stops before its next device, and later runs do nothing.
    void Stop() { m_bStop = true; }

public Q_SLOTS:
    // DevSyncTime for each id in order; the first failure ends the run.
    void syncTimeSlot(const HandedOver<QList<int>>& ids);

Q_SIGNALS:
    // At the end of every run, from the worker's thread: 0, or the result of the failed device.
    void sync_done(VY_INT result);

private:
    std::atomic<bool> m_bStop{false};
};
