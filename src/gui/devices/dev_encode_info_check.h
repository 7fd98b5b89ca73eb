#pragma once

#include "gui/common/ip_address_logic.h"

#include <QString>

// The add dialog's input check, apart from the widgets: what each adding mode needs before anything
// reaches the service. The password may be empty and the port is the field's own business.
class DevEncodeInfoCheck
{
public:
    enum Result {
        kOk = 0,
        kNoName,         // one device without a name
        kNoAddress,      // one device without an address or domain
        kBadStart,       // segment start not a host address
        kBadEnd,         // segment end not a host address
        kStartAfterEnd,  // segment start above its end (host order, unsigned)
        kNoUser,         // no username, in both modes
    };

    struct Input {
        bool single = true;
        QString name;
        QString address;
        IpAddressLogic::Parts start;
        IpAddressLogic::Parts end;
        QString user;
    };

    // The first rule the input breaks, in the order of the enum.
    static Result Check(const Input& input);
    // The message of a result, translated in the dialog's context ("" for kOk).
    static QString Text(Result result);
};
