/*
 * Allocates and frees the cloud transport's byte buffer. The sized constructor zero-fills its
 * storage with calloc and takes ownership only when the allocation succeeds. The destructor frees
 * only owned storage, then resets every field.
 */
#include "mc/cloud/mc_ddnsrecvbuff.h"

#include "common/api_log.h"

#include <cstdlib>

CDdnsRecvBuff::CDdnsRecvBuff() : m_pBuffer(nullptr), m_lSize(0), m_lLength(0), m_bOwner(0) {}

CDdnsRecvBuff::CDdnsRecvBuff(unsigned int size) : m_pBuffer(nullptr), m_lSize(0), m_lLength(0), m_bOwner(0)
{
    m_pBuffer = static_cast<char*>(std::calloc(size, 1));
    if (m_pBuffer == nullptr) {
        // On failure the buffer stays null, with size 0 and no ownership, so the destructor frees
        // nothing.
        VYM_ERROR("malloc(size:%u) failed", size);
        return;
    }
    m_lSize = size;
    m_bOwner = 1;
}

CDdnsRecvBuff::~CDdnsRecvBuff()
{
    if (m_bOwner != 0) {
        std::free(m_pBuffer);
    }
    m_pBuffer = nullptr;
    m_lSize = 0;
    m_lLength = 0;
    m_bOwner = 0;
}
