#pragma once

#include "common/common_export.h"
#include "mc/device/mc_device.h"

// A device whose kind the service does not know yet (or never will). Its login finds out the
// kind: a recognised kind is written into the record and announced as event 32 with the login
// handle block, so that the device manager can put a device of that kind in its place.
class VYM_SVC_EXPORT CUnknowDevice : public CDevice
{
public:
    CUnknowDevice();
    ~CUnknowDevice() override;

    // 0 logged in with a recognised kind (event 32); 1 the device answered with a kind the
    // service cannot serve (the login is given back at once); else the SDK wrapper's code, with
    // event 0 when the state changes.
    int Login() override;
    // Gives back a login the device still holds; 0.
    int Logout() override;
    // An unknown device never claims an SDK report: 0.
    int Check(void* handleBlock) override;
    IPlayer* GetPlayer() override;
    // "http://" and the address text as stored.
    QString GetRemoteUrl(int kind) override;

    // Hands the login over to the device that replaces this one: the held login handle block,
    // which this device then forgets without logging out. Null when it holds none.
    void* TakeLoginHandle();

    // The type code of an SDK device kind: 0 for the single-channel kinds, 48 for a recorder, -1
    // for a kind the service cannot serve.
    static int TypeOfKind(int sdkKind);
};
