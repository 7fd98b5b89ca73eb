#pragma once

#include "gui/common/ip_address_logic.h"

#include <QString>

// The network-address dialog's input check, apart from the widgets: host address, mask, gateway and
// login user, in that order. The gateway is not required to lie in the address's subnet, a mask of
// all zeros passes and the password may be empty.
class DevModifyIpAddressCheck
{
public:
    enum Result {
        kOk = 0,
        kBadHostIp,   // the address is not a host address
        kBadMask,     // a one bit follows a zero bit in the mask
        kBadGateway,  // the gateway is not a host address
        kNoUser,      // no username
    };

    struct Input {
        IpAddressLogic::Parts ip;
        IpAddressLogic::Parts mask;
        IpAddressLogic::Parts gateway;
        QString user;
    };

    // The first rule the input breaks, in the order of the enum. Empty parts read as 0.
    static Result Check(const Input& input);
    // The message of a result, translated in the dialog's context ("" for kOk).
    static QString Text(Result result);
};
