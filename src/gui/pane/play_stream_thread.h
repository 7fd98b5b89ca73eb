#pragma once

#include "gui/common/task_thread.h"

// Starts live video of a camera in a pane's window off the GUI thread.
class PlayStreamThread : public TaskThread
{
    Q_OBJECT

public:
    PlayStreamThread(unsigned long long camera, void* handle, int stream, bool showError);
    ~PlayStreamThread() override;

    bool ShowError() const { return m_bShowError; }
    unsigned long long GetCamera() const { return m_ullCamera; }

protected:
    int DoTask() override;

private:
    const unsigned long long m_ullCamera;
    void* const m_pHandle;
    const int m_nStream;
    const bool m_bShowError;
};
