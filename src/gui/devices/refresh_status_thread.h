#pragma once

#include "common/common_handover.h"
#include "gui/common/task_thread.h"
#include "gui/devices/dev_status_bean.h"

#include <QList>
#include <QString>

#include <atomic>

// The status window's background pass: asks, row by row, whether each device or channel records,
// and each recorder for its disks, and reports every answer by a queued signal. A pass reads only
// its own copy of the rows. Items handed over while a pass runs wait until it has ended and then
// start the next pass; newer items replace waiting ones. Lives on the GUI thread as its window's
// member; SetItems, StartPass and Stop are called there.
class RefreshStatusThread : public TaskThread
{
    Q_OBJECT

public:
    RefreshStatusThread();
    // Stops the pass between two items and waits for it.
    ~RefreshStatusThread() override;

    // The rows of the next pass. While a pass runs they wait for it to end.
    void SetItems(const QList<CDevStatusBean>& items);
    // Starts a pass over the items handed over, unless one runs (the waiting items follow it).
    void StartPass();
    // Asks a running pass to stop before its next item, drops waiting items and waits for the
    // thread to end.
    void Stop();

    // Whether a pass runs or waiting items still have to be gone through.
    bool IsBusy() const { return m_bPassActive || m_bHasPending; }
    bool IsStopRequested() const { return m_bStop.load(); }

    // Whether the camera or channel with this code records now: CDevStatusBean's kRecording or
    // kNotRecording (also for a code no device has), or kRecordingUnknown when the query failed
    // (its recorder did not answer).
    static int IsRecording(const std::string& code);
    // The recorder's disks; on a failure the status reads -1. The query's result code.
    static int GetDiskStatus(int deviceId, CDiskListInfo& disks);

Q_SIGNALS:
    void rec_status_changed(const QString& code, int recording);
    void disk_status_changed(long deviceId, const HandedOver<CDiskListInfo>& disks);
    // The GUI thread saw a pass end (after its last result).
    void pass_ended();

protected:
    int DoTask() override;

private Q_SLOTS:
    void OnPassFinished();

private:
    // Read by the running pass only; replaced on the GUI thread while no pass runs.
    QList<CDevStatusBean> m_oItems;
    // GUI thread only.
    QList<CDevStatusBean> m_oPending;
    bool m_bHasPending = false;
    bool m_bPassActive = false;
    // Written on the GUI thread, read by the pass between items.
    std::atomic<bool> m_bStop{false};
};
