/*
 * Checks the four network-address entries in a fixed order and stops at the first one that fails.
 * It then maps each result to its message, translated in the dialog's context.
 */
#include "gui/discovery/dev_modify_ip_address_check.h"

#include <QCoreApplication>

DevModifyIpAddressCheck::Result DevModifyIpAddressCheck::Check(const Input& input)
{
    if (!IpAddressLogic::IsValidHostIp(input.ip))
        return kBadHostIp;
    if (!IpAddressLogic::IsValidMask(input.mask))
        return kBadMask;
    // The gateway passes on the host-address rule alone, the same rule as the address.
    if (!IpAddressLogic::IsValidHostIp(input.gateway))
        return kBadGateway;
    if (input.user.isEmpty())
        return kNoUser;
    return kOk;
}

QString DevModifyIpAddressCheck::Text(Result result)
{
    // QT_TRANSLATE_NOOP only marks the strings for extraction; translate does the lookup at run
    // time in the same context.
    const char* text = nullptr;
    switch (result) {
        case kBadHostIp:
            text = QT_TRANSLATE_NOOP("DevModifyIpAddressDlg", "Please enter a valid host IP.");
            break;
        case kBadMask:
            text = QT_TRANSLATE_NOOP("DevModifyIpAddressDlg", "Please enter a valid subnet mask address.");
            break;
        case kBadGateway:
            text = QT_TRANSLATE_NOOP("DevModifyIpAddressDlg", "The default gateway should be a valid host IP.");
            break;
        case kNoUser:
            text = QT_TRANSLATE_NOOP("DevModifyIpAddressDlg", "The username cannot be empty.");
            break;
        // kOk returns before translate, so a null text is never looked up.
        case kOk:
            return QString();
    }
    return QCoreApplication::translate("DevModifyIpAddressDlg", text);
}
