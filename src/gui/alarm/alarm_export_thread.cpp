#include "gui/alarm/alarm_export_thread.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/csv_line.h"
#include "records/api_data_alarm.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {

const char kContext[] = "AlarmRecordForm";

bool WriteLine(QSaveFile& file, const QStringList& fields)
{
    const QByteArray line = CsvLine::Join(fields).toLocal8Bit();
    return file.write(line) == line.size();
}

// Newest first: a row comes after the last one written when its time is earlier, or equal with a
// smaller id.
bool IsAfter(const CAlarmBean& row, const std::string& lastTime, int lastId)
{
    const int order = row.m_strTime.compare(lastTime);
    return order < 0 || (order == 0 && row.m_nAlarmId < lastId);
}

}  // namespace

AlarmExportThread::AlarmExportThread(const QString& path, SliceReader reader)
    : m_strPath(path), m_fnRead(std::move(reader))
{
    if (!m_fnRead) {
        m_fnRead = [](int offset, unsigned int count, std::list<CAlarmBean>& rows) {
            return CServiceManager::GetInstance()->AlarmGetElement(offset, count, rows);
        };
    }
}

AlarmExportThread::~AlarmExportThread() = default;

QStringList AlarmExportThread::HeaderFields()
{
    return QStringList{QCoreApplication::translate(kContext, "Alarm Type"),
                       QCoreApplication::translate(kContext, "Device Name"),
                       QCoreApplication::translate(kContext, "Alarm Level"),
                       QCoreApplication::translate(kContext, "Alarm Time"),
                       QCoreApplication::translate(kContext, "Alarm Status"),
                       QCoreApplication::translate(kContext, "Acknowledged By"),
                       QCoreApplication::translate(kContext, "Acknowledged At"),
                       QCoreApplication::translate(kContext, "Alarm Description"),
                       QCoreApplication::translate(kContext, "Remarks")};
}

QStringList AlarmExportThread::RecordFields(const CAlarmBean& alarm)
{
    // "-1" means no input: written empty, as the table shows it.
    const QString description = alarm.m_strDesc.empty() || !AlarmHasDescription(alarm.m_strDesc)
                                    ? QString()
                                    : AlarmDescriptionText(kContext, alarm.m_strDesc);
    return QStringList{AlarmTypeToText(alarm.m_nAlarmType),          QString::fromStdString(alarm.m_strSource),
                       AlarmLevelToText(alarm.m_nAlarmLevel),        QString::fromStdString(alarm.m_strTime),
                       AlarmStatusToText(alarm.m_nChecked),          QString::fromStdString(alarm.m_strCheckUser),
                       QString::fromStdString(alarm.m_strCheckTime), description,
                       QString::fromStdString(alarm.m_strCheckDesc)};
}

int AlarmExportThread::DoTask()
{
    m_nWritten = 0;
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return kErrFile;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!WriteLine(file, HeaderFields())) {
        file.cancelWriting();
        return kErrFile;
    }
    std::string lastTime;
    int lastId = 0;
    bool any = false;
    long long offset = 0;
    for (;;) {
        std::list<CAlarmBean> rows;
        const int read = m_fnRead(static_cast<int>(offset), kSliceRows, rows);
        if (read != 0) {
            file.cancelWriting();
            return read;
        }
        for (const CAlarmBean& row : rows) {
            if (any && !IsAfter(row, lastTime, lastId)) {
                continue;
            }
            if (!WriteLine(file, RecordFields(row))) {
                file.cancelWriting();
                return kErrFile;
            }
            lastTime = row.m_strTime;
            lastId = row.m_nAlarmId;
            any = true;
            ++m_nWritten;
        }
        if (rows.size() < kSliceRows) {
            break;
        }
        offset += static_cast<long long>(rows.size());
    }
    return file.commit() ? kOk : kErrFile;
}
