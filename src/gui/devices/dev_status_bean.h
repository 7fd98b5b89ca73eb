#pragma once

#include "records/api_data_device.h"

// One row of the device status table: an encoding device, or a channel (camera) of a recorder.
// Rows are copied by value; the status window owns them and its table model only reads them.
class CDevStatusBean
{
public:
    CDevStatusBean();
    CDevStatusBean(const CDevStatusBean& other);
    CDevStatusBean& operator=(const CDevStatusBean& other);
    virtual ~CDevStatusBean();

    // Same kind of row, same channel code and the same device record. The recording value, the
    // disk state and the fold flags are state of the row, not who it is.
    bool operator==(const CDevStatusBean& other) const;
    bool operator!=(const CDevStatusBean& other) const { return !(*this == other); }

    // The code the recording query asks for: the device's on a device row, the channel's otherwise.
    const std::string& GetCode() const;
    // A device row: state 0 or 2014; a channel row: its online flag is 1.
    bool IsOnline() const;
    // A device row whose type is a recorder here (32, 48, 98).
    bool IsRecorder() const;
    // The address shown for a device row: the one resolved at login, else the configured one.
    std::string GetShownAddress() const;

    static bool IsRecorderType(int type);

    static constexpr int kNotRecording = 0;
    static constexpr int kRecording = 1;
    static constexpr int kRecordingUnknown = -1;

    int m_nDevRow;  // 1 device row, 0 channel row
    // The last query's answer for this row's code: kRecording, kNotRecording, or kRecordingUnknown
    // when its recorder could not be asked.
    int m_nRecording;
    CDiskListInfo m_oDiskStatus;  // a recorder's disks; status -1 until a query answered
    bool m_bHasChildren;          // a device row whose recorder reported channels
    bool m_bExpanded;             // the device row's channels are shown
    int m_nParentDevId;           // a channel row: its recorder's id
    CCameraInfo m_oCamera;        // a channel row: code, name, online flag
    CDeviceBean m_oDevice;        // a device row: the device record
};
