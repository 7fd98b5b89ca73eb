#pragma once

#include "records/api_data_device.h"

#include <QString>

// What the decoder dialog sends, apart from the widgets: the fields as typed are checked in the
// order name, address, username (the first empty one is reported), the port is clamped into
// 1..65535 as the port field does when editing ends, and the record for the service is filled.
class DevDecoderInfoCheck
{
public:
    static constexpr int kOk = 0;
    static constexpr int kNoName = 1;
    static constexpr int kNoAddress = 2;
    static constexpr int kNoUser = 3;

    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 65535;
    static constexpr int kDecoderType = 80;

    struct Fields {
        QString name;
        QString address;
        QString port;
        QString user;
        QString password;
    };

    // kOk or the first empty required field. Texts count as typed: spaces are not empty.
    static int Check(const Fields& fields);
    // The port text as the field leaves it: a number clamped into 1..65535 (no number reads as 1).
    static int ClampPort(const QString& port);
    // The record sent: the fields over a copy of base (its id kept), type 80.
    static CDeviceBean Fill(const CDeviceBean& base, const Fields& fields);
};
