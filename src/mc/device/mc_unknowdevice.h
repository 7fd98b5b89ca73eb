#pragma once

#include "common/common_export.h"
#include "mc/device/mc_device.h"

#include <atomic>
#include <string>

// A device whose kind the service does not know yet (or never will). Its login finds out the
// kind: a recognised kind is written into the record and announced as event 32 with the login
// handle block, so that the device manager can put a device of that kind in its place.
//
// Decoders (80), storage devices (16) and media servers (64) keep the type they were added with:
// a login of any kind makes them online (event 0) and stays theirs until they are removed; the
// loss of that login, reported through the SDK, makes them log in again.
class VYM_SVC_EXPORT CUnknowDevice : public CDevice
{
public:
    CUnknowDevice();
    ~CUnknowDevice() override;

    // 0 logged in with a recognised kind (event 32); 1 the device answered with a kind the
    // service cannot serve (the login is given back at once); else the SDK wrapper's code, with
    // event 0 when the state changes. A device of a type that keeps its type: 0 with event 0 and
    // the login kept, whatever the kind; a failure leaves its type alone.
    int Login() override;
    // Gives back a login the device still holds; 0.
    int Logout() override;
    // Nonzero when the block names the login this device keeps for itself (types 80, 16, 64);
    // other unknown devices never claim an SDK report.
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
    // 1 for the types whose devices keep their type and their own login: 80, 16 and 64.
    static int KeepsOwnType(int type);

    // A device report on the login this device keeps: offline (101) or connection lost (32768)
    // on channel 0 logs in again, as a recorder does.
    void OnEventReport(unsigned int type, int channel);

    static constexpr unsigned int kSdkOffline = 101;
    static constexpr unsigned int kSdkConnectionLost = 32768;

private:
    // Takes over the login of a device that keeps its type: state 0, the resolved address, event 0.
    int KeepLogin(void* block, const std::string& address);

    std::atomic<void*> m_pUserHandle{nullptr};  // SDK handle of the kept login, for Check
};
