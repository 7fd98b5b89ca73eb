#pragma once

#include "common/common_export.h"

#include <QRunnable>

// A one-shot job for Qt's global pool: create it on the heap, call StartTask and leave it; the
// pool deletes it when run returns.
class VYM_SVC_EXPORT CRunnableThread : public QRunnable
{
public:
    CRunnableThread();
    void run() override;
    ~CRunnableThread() override;

    void StartTask();
};
