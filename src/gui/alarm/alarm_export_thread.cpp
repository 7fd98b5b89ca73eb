/*
 * Exports alarm records to CSV in slices. DoTask opens a QSaveFile and writes the translated
 * header. It then asks the slice reader for up to kSliceRows rows at a growing offset, skips rows
 * that are not strictly after the last one written, and collects the rest in one buffer per slice.
 * Under a UTF-8 locale, rows are built from raw bytes with cached encoded texts (EncodedTexts,
 * AppendRecord); otherwise each row goes through RecordFields and the locale codec. A failed read
 * or write cancels the save, so only a commit replaces the target file.
 */
#include "gui/alarm/alarm_export_thread.h"

#include "api/api_service.h"
#include "gui/alarm/alarm_texts.h"
#include "gui/common/csv_line.h"
#include "records/api_data_alarm.h"

#include <QCoreApplication>
#include <QHash>
#include <QSaveFile>
#include <QTextCodec>

namespace {

const char kContext[] = "AlarmRecordForm";

// Joins and locale-encodes one line. Returns false when fewer bytes were written than the line
// holds, which callers treat as a file error.
bool WriteLine(QSaveFile& file, const QStringList& fields)
{
    const QByteArray line = CsvLine::Join(fields).toLocal8Bit();
    return file.write(line) == line.size();
}

// The fixed texts of one export in the file's encoding, looked up once instead of per row.
class EncodedTexts
{
public:
    // Each distinct type code is translated and encoded on first use, then reused for every later
    // row with that code.
    const QByteArray& Type(int code)
    {
        auto found = m_oTypes.constFind(code);
        if (found == m_oTypes.constEnd()) {
            found = m_oTypes.insert(code, AlarmTypeToText(code).toLocal8Bit());
        }
        return found.value();
    }
    const QByteArray& Level(int level)
    {
        auto found = m_oLevels.constFind(level);
        if (found == m_oLevels.constEnd()) {
            found = m_oLevels.insert(level, AlarmLevelToText(level).toLocal8Bit());
        }
        return found.value();
    }
    // Zero is open; any other value takes the text of status 1.
    const QByteArray& Status(int acknowledged) { return acknowledged == 0 ? m_oOpen : m_oDone; }
    const QByteArray& Prefix() const { return m_oPrefix; }

private:
    QHash<int, QByteArray> m_oTypes;
    QHash<int, QByteArray> m_oLevels;
    QByteArray m_oOpen = AlarmStatusToText(0).toLocal8Bit();
    QByteArray m_oDone = AlarmStatusToText(1).toLocal8Bit();
    QByteArray m_oPrefix = QCoreApplication::translate(kContext, "Switch:").toLocal8Bit();
};

// Both overloads pass the byte count explicitly, so field bytes are copied by length, not up to a
// terminator; first is true only for a line's opening field.
void Append(QByteArray& line, const QByteArray& text, bool first = false)
{
    CsvLine::AppendField(line, text.constData(), text.size(), first);
}

void Append(QByteArray& line, const std::string& text)
{
    CsvLine::AppendField(line, text.data(), static_cast<int>(text.size()), false);
}

// One record's line; the record's texts are UTF-8, which is the file's encoding here.
void AppendRecord(QByteArray& line, const CAlarmBean& alarm, EncodedTexts& texts)
{
    Append(line, texts.Type(alarm.m_nAlarmType), true);
    Append(line, alarm.m_strSource);
    Append(line, texts.Level(alarm.m_nAlarmLevel));
    Append(line, alarm.m_strTime);
    Append(line, texts.Status(alarm.m_nChecked));
    Append(line, alarm.m_strCheckUser);
    Append(line, alarm.m_strCheckTime);
    // An empty or placeholder description becomes an empty field by appending only the separator;
    // otherwise the translated prefix is joined to the raw description bytes.
    if (alarm.m_strDesc.empty() || !AlarmHasDescription(alarm.m_strDesc)) {
        line.append(',');
    } else {
        Append(line, texts.Prefix() + QByteArray::fromStdString(alarm.m_strDesc));
    }
    Append(line, alarm.m_strCheckDesc);
    CsvLine::EndLine(line);
}

// Newest first: a row comes after the last one written when its time is earlier, or equal with a
// smaller id.
bool IsAfter(const CAlarmBean& row, const std::string& lastTime, int lastId)
{
    // Times compare as strings, so they must share one fixed-width format for text order to be
    // time order. With last time T and last id 7, a row at T with id 5 is kept, one with id 7 or 9
    // is skipped, and any earlier time is kept.
    const int order = row.m_strTime.compare(lastTime);
    return order < 0 || (order == 0 && row.m_nAlarmId < lastId);
}

}  // namespace

AlarmExportThread::AlarmExportThread(const QString& path, SliceReader reader)
    : m_strPath(path), m_fnRead(std::move(reader))
{
    // With no reader given, slices come from the service singleton's AlarmGetElement.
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
    // Reset here so GetWrittenRows reports only this run.
    m_nWritten = 0;
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return kErrFile;
    }
    // Restricts the file to owner read and write before the header goes out.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!WriteLine(file, HeaderFields())) {
        file.cancelWriting();
        return kErrFile;
    }
    // With a UTF-8 locale the records' own bytes go out as they are.
    const QTextCodec* locale = QTextCodec::codecForLocale();
    const bool utf8 = locale != nullptr && locale->mibEnum() == 106;
    EncodedTexts texts;
    std::string lastTime;
    int lastId = 0;
    // any stays false until a row is written, so the very first row is never filtered out.
    bool any = false;
    long long offset = 0;
    QByteArray slice;
    for (;;) {
        std::list<CAlarmBean> rows;
        const int read = m_fnRead(static_cast<int>(offset), kSliceRows, rows);
        // A non-zero reader result is returned unchanged after the partial file is dropped.
        if (read != 0) {
            file.cancelWriting();
            return read;
        }
        // One buffer is reused and holds only the current slice, so memory follows kSliceRows, not
        // the total count.
        slice.clear();
        for (const CAlarmBean& row : rows) {
            // Rows pushed into this slice by alarms stored since the previous read repeat rows
            // already written, and are dropped here.
            if (any && !IsAfter(row, lastTime, lastId)) {
                continue;
            }
            if (utf8) {
                AppendRecord(slice, row, texts);
            } else {
                slice.append(CsvLine::Join(RecordFields(row)).toLocal8Bit());
            }
            lastTime = row.m_strTime;
            lastId = row.m_nAlarmId;
            any = true;
            ++m_nWritten;
        }
        // The whole slice goes out in one write; a short write cancels the save.
        if (file.write(slice) != slice.size()) {
            file.cancelWriting();
            return kErrFile;
        }
        // A slice shorter than kSliceRows is the last. For example, 25000 records read as 10000,
        // 10000 and 5000, and the loop stops after the third; an exact multiple takes one more
        // read that returns zero rows.
        if (rows.size() < kSliceRows) {
            break;
        }
        // The offset advances by every row read, including skipped ones, since it counts positions
        // in the reader's result.
        offset += static_cast<long long>(rows.size());
    }
    // Only a successful commit replaces the target; otherwise the earlier file stays.
    return file.commit() ? kOk : kErrFile;
}
