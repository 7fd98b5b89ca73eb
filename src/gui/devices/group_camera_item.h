#pragma once

#include <QString>

// One row of the group member pane: a member camera of the shown group with its device's shown
// address and state. The camera id of the row is group id << 32 | device id.
struct GroupCameraItem {
    QString name;
    // The address the service resolved at login when there is one, else the configured one.
    QString address;
    // 0 and 2014 are on line; any other value is the failed login's result code.
    int state = -1;
    int deviceId = -1;
    int groupId = -1;

    unsigned long long CameraId() const
    {
        return (static_cast<unsigned long long>(static_cast<unsigned int>(groupId)) << 32) |
               static_cast<unsigned int>(deviceId);
    }
};
