#pragma once

#include "common/common_export.h"

#include <atomic>
#include <memory>

struct tagVodrelLoginBlock;

// A recorder's SDK login, shared with the cameras of its channels. The recorder holds it in a
// std::shared_ptr and hands copies to its cameras; whoever holds a copy may pass Get() to the SDK
// wrapper for as long as it holds it, also after the recorder has logged out.
//
// The recorder's logout marks the login closed and logs the SDK login out at once; the memory
// behind Get() lives until the last holder lets go. A call made with a closed login therefore
// fails in the SDK (unknown handle) instead of reading freed memory, and callers test IsLoggedIn()
// first to answer "not logged in" without asking the SDK at all.
class VYM_SVC_EXPORT CLoginBlock
{
public:
    // Takes over a login handle block that the wrapper's VODREL_Login or VODREL_LoginCloudDev
    // gave; the wrapper's block is given back by Logout (or the destructor), never by the caller.
    // Null gives an object that is logged out from the start.
    explicit CLoginBlock(void* sdkBlock);
    // Logs the SDK login out when nobody did.
    ~CLoginBlock();

    CLoginBlock(const CLoginBlock&) = delete;
    CLoginBlock& operator=(const CLoginBlock&) = delete;

    // The shared holder of a login handle block the wrapper gave; null for a null block.
    static std::shared_ptr<CLoginBlock> Adopt(void* sdkBlock);

    // The login handle block to pass to the SDK wrapper: a copy owned by this object, valid as long
    // as this object lives. Its user handle is closed once IsLoggedIn() gives 0.
    void* Get() const;
    // 1 until Logout ran, then 0.
    int IsLoggedIn() const;
    // The SDK user handle every SDK report carries (kept after the logout, for comparisons only).
    void* GetUserHandle() const;
    // The channel count the device announced at login.
    int GetChannelCount() const;

    // Marks the login closed and logs the SDK login out, once: the wrapper's logout result, 0 when
    // it was logged out already.
    int Logout();

private:
    std::unique_ptr<tagVodrelLoginBlock> m_pBlock;  // what holders see; never changes after construction
    std::atomic<void*> m_pSdkBlock{nullptr};        // the wrapper's block, until it is logged out
    std::atomic<int> m_nLoggedIn{0};
};
