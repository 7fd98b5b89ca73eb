#pragma once

#include <QString>
#include <QStringList>

class CDevStatusBean;
class CDiskListInfo;

// The texts of the device status table and its disk tip, worked out from a row alone.
class DevStatusText
{
public:
    // Column 1: "NVR", "IPC" or "Unknown" for a device, "Camera" for a channel.
    static QString KindText(const CDevStatusBean& row);
    // Column 4 as the model serves it: empty for a recorder; "true" or "false" when online,
    // "NA" when offline.
    static QString RecordingText(const CDevStatusBean& row);
    // Column 5 of a recorder: "No disk", "Normal(free GB/total GB)", "Abnormal(...)", "--" while no
    // answer came, empty for any other status.
    static QString DiskText(const CDiskListInfo& disks);
    // A disk's state code as a word; "--" for a code outside 0 to 5.
    static QString DiskStateText(int state);
    // One line per disk ("Disk1 : Running") for status 1 or 2; nothing for any other status.
    static QStringList DiskTipLines(const CDiskListInfo& disks);
};
