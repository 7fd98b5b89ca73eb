#include "mc/device/mc_loginblock.h"

#include "mc/device/mc_vodrelsdkutil.h"

#include <cstring>

CLoginBlock::CLoginBlock(void* sdkBlock) : m_pBlock(std::make_unique<tagVodrelLoginBlock>())
{
    std::memset(m_pBlock.get(), 0, sizeof(tagVodrelLoginBlock));
    if (sdkBlock != nullptr) {
        std::memcpy(m_pBlock.get(), sdkBlock, sizeof(tagVodrelLoginBlock));
        m_pSdkBlock = sdkBlock;
        m_nLoggedIn = 1;
    }
}

CLoginBlock::~CLoginBlock()
{
    Logout();
}

std::shared_ptr<CLoginBlock> CLoginBlock::Adopt(void* sdkBlock)
{
    if (sdkBlock == nullptr) {
        return nullptr;
    }
    return std::make_shared<CLoginBlock>(sdkBlock);
}

void* CLoginBlock::Get() const
{
    return m_pBlock.get();
}

int CLoginBlock::IsLoggedIn() const
{
    return m_nLoggedIn.load();
}

void* CLoginBlock::GetUserHandle() const
{
    return m_pBlock->pUserHandle;
}

int CLoginBlock::GetChannelCount() const
{
    return m_pBlock->nChannelCount;
}

int CLoginBlock::Logout()
{
    // Closed for every holder before the SDK hears of it, so no new call starts on a dying login.
    m_nLoggedIn = 0;
    void* sdkBlock = m_pSdkBlock.exchange(nullptr);
    if (sdkBlock == nullptr) {
        return 0;
    }
    // The wrapper frees its own block; holders keep using the copy in m_pBlock.
    return CVodrelSdkUtil::GetInstance()->VODREL_Logout(sdkBlock);
}
