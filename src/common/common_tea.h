#pragma once

#include "common/common_export.h"

#include <cstdint>

// TEA with 16 cycles on one block of two 32-bit words, in place; the key is four words.
// Decrypting with the same key gives the block back.
VYM_SVC_EXPORT void TeaEncrypt(std::uint32_t* block, const std::uint32_t* key);
VYM_SVC_EXPORT void TeaDecrypt(std::uint32_t* block, const std::uint32_t* key);
