/*
 * Holds one status-table row as either a device or a channel, chosen by m_nDevRow, and works out
 * the row's code, online state, recorder kind and shown address from that choice.
 */
#include "gui/devices/dev_status_bean.h"

// A new row is a device row, not recording, with no parent recorder.
CDevStatusBean::CDevStatusBean()
    : m_nDevRow(1), m_nRecording(0), m_bHasChildren(false), m_bExpanded(false), m_nParentDevId(-1)
{}

CDevStatusBean::CDevStatusBean(const CDevStatusBean& other) = default;
CDevStatusBean& CDevStatusBean::operator=(const CDevStatusBean& other) = default;
CDevStatusBean::~CDevStatusBean() = default;

bool CDevStatusBean::operator==(const CDevStatusBean& other) const
{
    return m_nDevRow == other.m_nDevRow && m_oCamera.m_strCode == other.m_oCamera.m_strCode &&
           m_oDevice == other.m_oDevice;
}

const std::string& CDevStatusBean::GetCode() const
{
    // The returned reference points into this row and stays valid only as long as the row does.
    return m_nDevRow != 0 ? m_oDevice.m_strDevCode : m_oCamera.m_strCode;
}

bool CDevStatusBean::IsOnline() const
{
    if (m_nDevRow != 0) {
        return m_oDevice.m_nState == 0 || m_oDevice.m_nState == 2014;
    }
    return m_oCamera.m_nOnline == 1;
}

bool CDevStatusBean::IsRecorder() const
{
    return m_nDevRow != 0 && IsRecorderType(m_oDevice.m_nDevType);
}

std::string CDevStatusBean::GetShownAddress() const
{
    return m_oDevice.m_strRealIp.empty() ? m_oDevice.m_strIp : m_oDevice.m_strRealIp;
}

bool CDevStatusBean::IsRecorderType(int type)
{
    return type == 32 || type == 48 || type == 98;
}
