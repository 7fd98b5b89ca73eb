/*
 * Checks the add dialog's fields in a fixed order and maps each result to its translated message.
 */
#include "gui/devices/dev_encode_info_check.h"

#include <QCoreApplication>

// Single mode checks the name, then the address; segment mode checks that both ends are host
// addresses, then their order. The user is checked last in both modes, so a segment with a bad end
// and no user gives kBadEnd.
DevEncodeInfoCheck::Result DevEncodeInfoCheck::Check(const Input& input)
{
    if (input.single) {
        if (input.name.isEmpty())
            return kNoName;
        if (input.address.isEmpty())
            return kNoAddress;
    } else {
        if (!IpAddressLogic::IsValidHostIp(input.start))
            return kBadStart;
        if (!IpAddressLogic::IsValidHostIp(input.end))
            return kBadEnd;
        // Equal start and end pass, as a segment of one address.
        if (IpAddressLogic::AddressValue(input.start) > IpAddressLogic::AddressValue(input.end))
            return kStartAfterEnd;
    }
    if (input.user.isEmpty())
        return kNoUser;
    return kOk;
}

QString DevEncodeInfoCheck::Text(Result result)
{
    const char* text = nullptr;
    switch (result) {
        case kNoName:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "The device name cannot be empty.");
            break;
        case kNoAddress:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "The IP/domain cannot be empty.");
            break;
        case kBadStart:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "Start IP is not a valid host address.");
            break;
        case kBadEnd:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "End IP is not a valid host address.");
            break;
        case kStartAfterEnd:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "Start IP should be less than end IP.");
            break;
        case kNoUser:
            text = QT_TRANSLATE_NOOP("DevEncodeInfo", "Please enter the username.");
            break;
        case kOk:
            return QString();
    }
    // QT_TRANSLATE_NOOP only marks the strings for extraction; they are translated here in the
    // "DevEncodeInfo" context, so they share the add dialog's translations.
    return QCoreApplication::translate("DevEncodeInfo", text);
}
