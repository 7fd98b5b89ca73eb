#include "records/api_data_tables.h"

#include <iterator>

const int MURV_PERMISSION_CAPABILITY_SET[] = {
    100,   // live view
    101,   // PTZ control
    102,   // snapshot
    103,   // local recording
    200,   // play local recordings
    201,   // play remote recordings
    202,   // download remote recordings
    500,   // two-way audio
    300,   // e-map editing
    600,   // group management
    601,   // encoding-device management
    700,   // device configuration
    701,   // device time synchronisation
    800,   // alarm configuration
    801,   // alarm acknowledgement
    1000,  // user management
    1100,  // system configuration
    1101,  // exit
};
const int MURV_PERMISSION_CAPABILITY_COUNT = static_cast<int>(std::size(MURV_PERMISSION_CAPABILITY_SET));

const int ALARM_CAPABILITY_SET[] = {
    0x10001, 0x10002, 0x10003, 0x10004, 0x10005,                                      // temperature, online, offline
    0x20001, 0x20002, 0x20003, 0x20004, 0x20005, 0x20006,                             // recording and storage
    0x40001, 0x40002, 0x40003, 0x40004, 0x40005, 0x40006, 0x40007, 0x40008, 0x40009,  // detection, inputs
    0x80001, 0x80002, 0x80003,
};
const int ALARM_CAPABILITY_COUNT = static_cast<int>(std::size(ALARM_CAPABILITY_SET));

// Every reader fills all fields; the ints start at 0 so that a copy of a fresh record never
// carries an indeterminate value.
CLogBean::CLogBean() : m_nLogId(0), m_nLogType(0), m_nLogModule(0), m_nResult(0), m_nMsgCode(0) {}
CLogBean::CLogBean(const CLogBean& other) = default;
CLogBean& CLogBean::operator=(const CLogBean& other) = default;
CLogBean::~CLogBean() = default;
