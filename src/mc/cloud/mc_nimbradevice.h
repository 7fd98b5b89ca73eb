#pragma once

#include "common/common_export.h"
#include "mc/device/mc_logintype.h"
#include "mc/device/mc_unknowdevice.h"

struct tagVODRELDeviceInfo;

// A device taken from the cloud account (type 96). It logs in through the SDK's cloud-device login
// with the name and password the account's device list gives; on success it takes type 97 or 98
// and announces event 32, upon which the device manager puts a recorder on the same login.
class VYM_SVC_EXPORT CNimbraDevice : public CUnknowDevice
{
public:
    CNimbraDevice();
    ~CNimbraDevice() override;

    // One login pass: the cloud record, then NAT1 with NAT2 as fallback (or NAT2 alone). 0, or the
    // fetch's code (record untouched), 2005 when listed offline, 1 for an unknown login mode, or
    // the last attempt's code.
    int Login() override;
    // One attempt of the given traversal. A failed fetch leaves the record and is returned; a
    // device kind other than 1, 2 or 101 gives 1 and its SDK login back.
    int Login(tagWuxLoginType type);
    // The SDK cloud-device login with name and password cut to 62 characters; 1 while no cloud
    // account is logged in.
    int VodrelLoginCloudDev(const char* name, const char* password, tagVODRELDeviceInfo* info);
    int VodrelLoginCloudDev(const char* name, const char* password);

    // The type code of an SDK device kind reached through the cloud: 97, 98, or -1 refused.
    static int TypeOfCloudKind(int sdkKind);
};
