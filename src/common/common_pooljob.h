#pragma once

#include "common/common_export.h"

#include <QFuture>

#include <functional>

class QRunnable;
class QThreadPool;

// Jobs on Qt's thread pools with their hand-overs marked for the race checker (common_handover.h):
// a job takes over what its starter wrote before starting it, and whoever waits for jobs to end
// (WaitForPool, WaitForJob) takes over what every ended job wrote. Qt's pool orders both with locks
// of its own.

// Starts a runnable on the pool as a marked job, deleted after its run when it is an auto-delete
// one.
VYM_SVC_EXPORT void StartPoolJob(QThreadPool* pool, QRunnable* job);

// QThreadPool::waitForDone for marked jobs: true when no job is left.
VYM_SVC_EXPORT bool WaitForPool(QThreadPool* pool, int msecs = -1);

// Runs the callable on the pool as a marked job. The future reports its end (and cancel() drops a
// job not yet started); the job is our own runnable, so its first step on the pool thread is the
// mark.
VYM_SVC_EXPORT QFuture<void> RunPoolJob(QThreadPool* pool, std::function<void()> job);

// QFuture::waitForFinished for a marked job.
VYM_SVC_EXPORT void WaitForJob(QFuture<void>& job);
