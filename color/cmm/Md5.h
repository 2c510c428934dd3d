// The MD5 message digest (RFC 1321), used for the profile ID of version 4
// profiles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace CMM {

struct MD5_CTX
{
    std::uint32_t state[4];
    std::uint64_t length; // bytes fed so far
    std::uint8_t buffer[64];
};

void MD5Init(MD5_CTX* ctx);
void MD5Update(MD5_CTX* ctx, const unsigned char* data, std::size_t size);
void MD5Final(unsigned char digest[16], MD5_CTX* ctx);

} // namespace CMM
} // namespace Qorva
