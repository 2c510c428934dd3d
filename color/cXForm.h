// The base of colour transforms: a shared, read-only converter of 16-bit
// working words that remembers the two CMM pixel-format codes it was built
// for (what its pixel converters read and what they write).
#pragma once

#include "pixels/RefCounted.h"
#include "pixels/SmartPtr.h"

#include <cstdint>

namespace Qorva {
namespace CMM {

class cXForm : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cXForm>;

    cXForm() = default;
    cXForm(std::uint32_t input, std::uint32_t output) : inputFormat(input), outputFormat(output) {}
    ~cXForm() override;

    std::uint32_t InputFormat() const { return inputFormat; }
    std::uint32_t OutputFormat() const { return outputFormat; }

    // CMM pixel-format codes of the input and the output.
    std::uint32_t inputFormat = 0;
    std::uint32_t outputFormat = 0;
};

} // namespace CMM
} // namespace Qorva
