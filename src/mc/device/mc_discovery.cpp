/*
 * Connects the SDK's device discovery to the service's observers. The constructor registers
 * vodrelDiscoveryCallBack with the object itself as user data, and the destructor unregisters it.
 * Each answer the SDK delivers is copied by FillBean into a CDiscoveryBean and fanned out to the
 * observers through the subject. Probes go through the SDK wrapper either for the whole network or
 * for a range, whose ends GetIpFromULong turns into dotted text first.
 */
#include "mc/device/mc_discovery.h"

#include "common/api_log.h"
#include "mc/device/mc_vodrelsdkutil.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

// Null until the facade assigns it; nothing here sets it.
CDiscovery* g_Discovery = nullptr;

namespace {

// Room for the longest dotted IPv4 text, fifteen characters, plus its terminating zero.
constexpr int kIpTextBytes = 16;

// A text field of an SDK record: at most its size, whether or not it ends in a zero.
std::string FieldText(const char* field, std::size_t size)
{
    // strnlen stops at the first zero or at size, so a field filled to its last byte without a
    // terminator gives exactly size characters and nothing past the field is read.
    return std::string(field, ::strnlen(field, size));
}

}  // namespace

extern "C" void vodrelDiscoveryCallBack(tagVodRELDiscoveryDevInfo* record, void* userData)
{
    // The user data is cast back to the CDiscovery that registered the callback, so both must be
    // present before the record is read.
    if (record == nullptr || userData == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    CDiscoveryBean bean;
    CDiscovery::FillBean(*record, bean);
    static_cast<CDiscovery*>(userData)->OnDevDicovery(bean);
}

CDiscovery::CDiscovery()
{
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_SetDiscoveryCallBack(vodrelDiscoveryCallBack, this);
    if (result != 0) {
        VYM_ERROR("SetDiscoveryCallBack failed(retcode:%d)", result);
    }
}

CDiscovery::~CDiscovery()
{
    CVodrelSdkUtil::GetInstance()->VODREL_SetDiscoveryCallBack(nullptr, nullptr);
}

int CDiscovery::SendProbe(unsigned int /*reserved*/) const
{
    return CVodrelSdkUtil::GetInstance()->VODREL_Discovery("0.0.0.0", "0.0.0.0");
}

int CDiscovery::SendProbe(unsigned int begin, unsigned int end) const
{
    // Copied at once: the conversion's buffer is reused by the next call.
    const std::string beginText = GetIpFromULong(htonl(begin), nullptr);
    const std::string endText = GetIpFromULong(htonl(end), nullptr);
    return CVodrelSdkUtil::GetInstance()->VODREL_Discovery(beginText.c_str(), endText.c_str());
}

const char* CDiscovery::GetIpFromULong(unsigned int address, char** text)
{
    // One buffer for each thread: callers on other threads never overwrite it, but the same
    // thread's next call does.
    thread_local char buffer[kIpTextBytes];
    in_addr addr;
    addr.s_addr = address;
    if (::inet_ntop(AF_INET, &addr, buffer, sizeof(buffer)) == nullptr) {
        // A failed conversion leaves empty text rather than the previous call's address.
        buffer[0] = '\0';
    }
    if (text != nullptr) {
        *text = buffer;
    }
    return buffer;
}

void CDiscovery::OnDevDicovery(const CDiscoveryBean& bean)
{
    m_oSubject.Notify(bean);
}

int CDiscovery::AttachObserver(IObserver<CDiscoveryBean>* observer)
{
    return m_oSubject.Attach(observer);
}

int CDiscovery::DetachObserver(IObserver<CDiscoveryBean>* observer)
{
    return m_oSubject.Detach(observer);
}

int CDiscovery::ConvertErrCode(int sdkError) const
{
    if (sdkError != 0) {
        VYM_DEBUG("call discovery sdk failed(retcode:%d)", sdkError);
    }
    // Only the timeout and password errors have their own codes (9 and 2009); every other nonzero
    // SDK code collapses to 1.
    switch (sdkError) {
        case 0:
            return 0;
        case VODREL_ERR_TIMEOUT:
            return 9;
        case VODREL_ERR_PASSWORD:
            return 2009;
        default:
            return 1;
    }
}

void CDiscovery::FillBean(const tagVodRELDiscoveryDevInfo& record, CDiscoveryBean& bean)
{
    bean.m_strIp = FieldText(record.szIp, sizeof(record.szIp));
    bean.SetModelText(FieldText(record.szModel, sizeof(record.szModel)));
    bean.m_strSerialNo = FieldText(record.szSerial, sizeof(record.szSerial));
    bean.m_strVersion = FieldText(record.szVersion, sizeof(record.szVersion));
    bean.m_strMac = FieldText(record.szMac, sizeof(record.szMac));
    // The record has no field for it, so it is cleared rather than left with the value of an
    // earlier fill.
    bean.m_strSpare.clear();
    // The whole class text ("IPC", "NVR", "DC"), so that a decoder can be told from a camera.
    bean.m_strDevKind = FieldText(record.szClass, sizeof(record.szClass));
    bean.m_nPort = record.nPort;
}
