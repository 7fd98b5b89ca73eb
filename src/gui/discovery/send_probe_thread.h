#pragma once

#include "gui/common/task_thread.h"

#include <QString>

// One discovery probe: to the whole network when automatic is set, then over the address range when
// range is set (both, one or neither). Answers come later to the discovery observers; the result is
// always 0. Holds its own copies of the settings.
class SendProbeThread : public TaskThread
{
    Q_OBJECT

public:
    SendProbeThread(bool automatic, bool range, const QString& start, const QString& end);
    ~SendProbeThread() override;

    bool IsAutomatic() const { return m_bAutomatic; }
    bool IsRange() const { return m_bRange; }
    const QString& GetStart() const { return m_strStart; }
    const QString& GetEnd() const { return m_strEnd; }

protected:
    int DoTask() override;

private:
    const bool m_bAutomatic;
    const bool m_bRange;
    const QString m_strStart;
    const QString m_strEnd;
};
