#pragma once

#include "gui/common/task_thread.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <string>

class CAlarmBean;

// Writes every record of the service's last alarm query to a CSV file, off the GUI thread: the
// records are read in slices of kSliceRows, newest first, and written as they come, so memory stays
// flat whatever the count. Alarms stored meanwhile shift the slices; a row that is not after the last
// one written (alarm time, then id, both descending) is skipped, so every record goes out once. The
// file is written through QSaveFile, owner-only: a failed open, write or commit leaves an old file
// whole.
class AlarmExportThread : public TaskThread
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    // The file could not be opened, written or committed; any other non-zero result is the service's
    // code for a failed read.
    static constexpr int kErrFile = -1;
    static constexpr unsigned int kSliceRows = 10000;

    // The reader of one slice, in the service's form (offset, count, out rows): a seam for tests and
    // the benchmark; the service's AlarmGetElement by default.
    using SliceReader = std::function<int(int offset, unsigned int count, std::list<CAlarmBean>& rows)>;

    explicit AlarmExportThread(const QString& path, SliceReader reader = nullptr);
    ~AlarmExportThread() override;

    // The header and the nine fields of a record as the export writes them (before CSV quoting).
    static QStringList HeaderFields();
    static QStringList RecordFields(const CAlarmBean& alarm);

    const QString& GetPath() const { return m_strPath; }
    long long GetWrittenRows() const { return m_nWritten; }

protected:
    int DoTask() override;

private:
    QString m_strPath;
    SliceReader m_fnRead;
    long long m_nWritten = 0;
};
