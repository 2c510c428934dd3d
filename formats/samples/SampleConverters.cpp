/*
 * Rescales a sample code between bit depths by the ratio of their largest codes, in 64-bit whole
 * numbers, rounding down.
 */
#include "formats/samples/SampleConverters.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

unsigned ScaleCode(unsigned code, unsigned bits, unsigned targetBits)
{
    // Depths outside 1 to 31 leave the code unchanged.
    if (bits == 0 || bits >= 32 || targetBits == 0 || targetBits >= 32) return code;
    const unsigned long long maxIn = (1ull << bits) - 1;
    const unsigned long long maxOut = (1ull << targetBits) - 1;
    if (code > maxIn) code = unsigned(maxIn);
    return unsigned(code * maxOut / maxIn);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
