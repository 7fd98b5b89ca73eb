#pragma once

#include "common/common_export.h"

// A byte buffer of the cloud transport. Owning, it collects a reply and always keeps one zero
// byte behind the data, so the reply reads as text. Not owning, it is a read cursor over a
// request body that the caller keeps.
class VYM_SVC_EXPORT CDdnsRecvBuff
{
public:
    CDdnsRecvBuff();
    // size zero-filled bytes; without storage when they cannot be had.
    explicit CDdnsRecvBuff(unsigned int size);
    virtual ~CDdnsRecvBuff();

    CDdnsRecvBuff(const CDdnsRecvBuff&) = delete;
    CDdnsRecvBuff& operator=(const CDdnsRecvBuff&) = delete;

    char* m_pBuffer;
    unsigned int m_lSize;    // capacity (reply) or body length (request)
    unsigned int m_lLength;  // bytes held (reply) or bytes handed out (request)
    int m_bOwner;
};
