#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "records/api_data_device.h"

struct tagVodRELDiscoveryDevInfo;

// Probes the local network for devices through the SDK and announces every answer as a
// CDiscoveryBean on its subject. Answers arrive on the SDK's threads; observers are called there,
// in attach order, and must copy what they need and return quickly.
class VYM_SVC_EXPORT CDiscovery
{
public:
    // Registers the SDK's discovery callback with this object as its user data.
    CDiscovery();
    // Unregisters the callback so no answer reaches a destroyed object.
    virtual ~CDiscovery();

    // Probes the whole network; the argument is not used. 0, or the SDK wrapper's code.
    int SendProbe(unsigned int reserved) const;
    // Probes the IPv4 range [begin, end], both in host byte order.
    int SendProbe(unsigned int begin, unsigned int end) const;

    // Dotted text of a network-order IPv4 number. The text lives in a buffer of the calling
    // thread until its next call; *text (when given) points at it too.
    static const char* GetIpFromULong(unsigned int address, char** text);

    // Notifies one found device to the observers.
    void OnDevDicovery(const CDiscoveryBean& bean);

    // 0, 2 null, 7 already attached / 0, 2 null, 8 not attached.
    int AttachObserver(IObserver<CDiscoveryBean>* observer);
    int DetachObserver(IObserver<CDiscoveryBean>* observer);

    // The discovery codes of an SDK error: 0 -> 0, 19 -> 9, 34 -> 2009, others 1.
    int ConvertErrCode(int sdkError) const;

    // One SDK answer as the record the observers get; texts are read within their fields.
    static void FillBean(const tagVodRELDiscoveryDevInfo& record, CDiscoveryBean& bean);

    CDiscovery(const CDiscovery&) = delete;
    CDiscovery& operator=(const CDiscovery&) = delete;

private:
    CSubject<CDiscoveryBean> m_oSubject;
};

// The service's one discovery manager, set by the facade when it creates it.
extern VYM_SVC_EXPORT CDiscovery* g_Discovery;

// The SDK's per-answer callback; the user data is the CDiscovery that registered it.
extern "C" VYM_SVC_EXPORT void vodrelDiscoveryCallBack(tagVodRELDiscoveryDevInfo* record, void* userData);
