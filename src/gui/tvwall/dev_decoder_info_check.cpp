/*
 * Keeps the decoder dialog's rules apart from its widgets: Check finds the first empty field,
 * ClampPort bounds the port, and Fill builds the record with ClampPort's value.
 */
#include "gui/tvwall/dev_decoder_info_check.h"

#include "gui/common/edit_limits.h"

int DevDecoderInfoCheck::Check(const Fields& fields)
{
    if (fields.name.isEmpty()) {
        return kNoName;
    }
    if (fields.address.isEmpty()) {
        return kNoAddress;
    }
    if (fields.user.isEmpty()) {
        return kNoUser;
    }
    return kOk;
}

int DevDecoderInfoCheck::ClampPort(const QString& port)
{
    return static_cast<int>(EditLimits::ClampNumber(port, kMaxPort, kMinPort));
}

CDeviceBean DevDecoderInfoCheck::Fill(const CDeviceBean& base, const Fields& fields)
{
    CDeviceBean device = base;
    device.m_strName = fields.name.toUtf8().toStdString();
    device.m_nDevType = kDecoderType;
    device.m_strIp = fields.address.toUtf8().toStdString();
    device.m_strUser = fields.user.toUtf8().toStdString();
    device.m_strPswd = fields.password.toUtf8().toStdString();
    // Example: a port of 70000 is sent as 65535.
    device.m_nPort = ClampPort(fields.port);
    return device;
}
