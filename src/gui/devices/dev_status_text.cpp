/*
 * Turns a status-table row, or a recorder's disk record, into the words its cells and its disk tip
 * show. It reads only the row's fields and the shared recorder-type test. The texts use the
 * model's and the status window's translation contexts, so they match the strings translated for
 * those classes.
 */
#include "gui/devices/dev_status_text.h"

#include "gui/devices/dev_status_bean.h"

#include <QCoreApplication>

namespace {
// Whole gigabytes of a size in megabytes, rounded to the nearest.
QString Gigabytes(int megabytes)
{
    // Example: 3000 MB is 2.93 GB and shows as "3".
    return QString::number(static_cast<double>(megabytes) / 1024.0, 'f', 0);
}
}  // namespace

QString DevStatusText::KindText(const CDevStatusBean& row)
{
    // A channel row is "Camera" whatever its device record holds.
    if (row.m_nDevRow == 0) {
        return QCoreApplication::translate("EncodeDevStatusModelEx", "Camera");
    }
    const int type = row.m_oDevice.m_nDevType;
    if (CDevStatusBean::IsRecorderType(type)) {
        return QCoreApplication::translate("EncodeDevStatusModelEx", "NVR");
    }
    // Types 0 and 97 read as IPC; any type that is neither a recorder type nor one of these is
    // "Unknown".
    if (type == 0 || type == 97) {
        return QCoreApplication::translate("EncodeDevStatusModelEx", "IPC");
    }
    return QCoreApplication::translate("EncodeDevStatusModelEx", "Unknown");
}

QString DevStatusText::RecordingText(const CDevStatusBean& row)
{
    // A recorder's own code names no camera: only its channels record.
    if (row.IsRecorder()) {
        return QString();
    }
    // Unknown reads as for an offline device: a recorder that did not answer said nothing.
    if (!row.IsOnline() || row.m_nRecording == CDevStatusBean::kRecordingUnknown) {
        return QStringLiteral("NA");
    }
    // Past the checks above, any value other than kNotRecording reads "true".
    return row.m_nRecording != CDevStatusBean::kNotRecording ? QStringLiteral("true") : QStringLiteral("false");
}

QString DevStatusText::DiskText(const CDiskListInfo& disks)
{
    // The record carries the free space beside the total; the column reads "free/total".
    const QString sizes =
        Gigabytes(disks.m_nFreeSize) + QStringLiteral("GB/") + Gigabytes(disks.m_nTotalSize) + QStringLiteral("GB)");
    // The sizes are built before the status is looked at, and only statuses 1 and 2 use them; for
    // example, 3000 MB free of 10240 gives "Normal(3GB/10GB)".
    switch (disks.m_nStatus) {
        case -1:
            return QStringLiteral("--");
        case 0:
            return QCoreApplication::translate("EncodeDevStatusModelEx", "No disk");
        case 1:
            return QCoreApplication::translate("EncodeDevStatusModelEx", "Abnormal(") + sizes;
        case 2:
            return QCoreApplication::translate("EncodeDevStatusModelEx", "Normal(") + sizes;
        default:
            return QString();
    }
}

QString DevStatusText::DiskStateText(int state)
{
    switch (state) {
        case 0:
            return QCoreApplication::translate("CStatusWindow", "No disk");
        case 1:
            return QCoreApplication::translate("CStatusWindow", "Not formatted");
        case 2:
            return QCoreApplication::translate("CStatusWindow", "Formatting");
        case 3:
            return QCoreApplication::translate("CStatusWindow", "Running");
        case 4:
            return QCoreApplication::translate("CStatusWindow", "Sleeping");
        case 5:
            return QCoreApplication::translate("CStatusWindow", "Abnormal");
        default:
            return QStringLiteral("--");
    }
}

QStringList DevStatusText::DiskTipLines(const CDiskListInfo& disks)
{
    QStringList lines;
    // Only statuses 1 and 2, abnormal and normal, list the disks; a "--" record or a "No disk"
    // record gives an empty list.
    if (disks.m_nStatus != 1 && disks.m_nStatus != 2) {
        return lines;
    }
    for (const CDiskInfoBean& disk : disks.m_oDiskList) {
        lines.append(QCoreApplication::translate("CStatusWindow", "Disk") + QString::number(disk.m_nDiskNo) +
                     QStringLiteral(" : ") + DiskStateText(disk.m_nStatus));
    }
    return lines;
}
