/*
 * Enciphers and deciphers one two-word block in place under a four-word key: each cycle adds
 * kDelta to a running sum, mixes z into y, then mixes the new y into z. A null block or key
 * changes nothing.
 */
#include "common/common_tea.h"

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 16;  // half the usual count; stored blocks depend on it

}  // namespace

void TeaEncrypt(std::uint32_t* block, const std::uint32_t* key)
{
    if (block == nullptr || key == nullptr) {
        return;
    }
    std::uint32_t y = block[0];
    std::uint32_t z = block[1];
    std::uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        sum += kDelta;
        y += ((z << 4) + key[0]) ^ (z + sum) ^ ((z >> 5) + key[1]);
        z += ((y << 4) + key[2]) ^ (y + sum) ^ ((y >> 5) + key[3]);
    }
    block[0] = y;
    block[1] = z;
}

void TeaDecrypt(std::uint32_t* block, const std::uint32_t* key)
{
    if (block == nullptr || key == nullptr) {
        return;
    }
    std::uint32_t y = block[0];
    std::uint32_t z = block[1];
    // Decryption starts at the sum that encryption ends with, kCycles times kDelta modulo 2^32,
    // and undoes each cycle in reverse order, z before y.
    std::uint32_t sum = kDelta * static_cast<std::uint32_t>(kCycles);
    for (int i = 0; i < kCycles; ++i) {
        z -= ((y << 4) + key[2]) ^ (y + sum) ^ ((y >> 5) + key[3]);
        y -= ((z << 4) + key[0]) ^ (z + sum) ^ ((z >> 5) + key[1]);
        sum -= kDelta;
    }
    block[0] = y;
    block[1] = z;
}
