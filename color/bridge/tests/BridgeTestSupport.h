// Transforms with a known pixel routine for the converter tests: the
// identity routine hands the colour words through, the counting one also
// records how often it ran and what it last received.
#pragma once

#include "color/xform/cXForm.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace Qorva {
namespace DataStorage {
namespace Test {

class IdentityXForm : public CMM::cXForm
{
public:
    IdentityXForm(std::uint32_t input, std::uint32_t output) : cXForm(input, output)
    {
        transformRoutine = static_cast<Routine>(&IdentityXForm::Copy);
    }

    void Copy(const std::uint16_t* in, std::uint16_t* out) const
    {
        calls.fetch_add(1, std::memory_order_relaxed);
        std::memcpy(lastInput, in, sizeof lastInput);
        for (int i = 0; i < 4; ++i)
            out[i] = in[i];
    }

    mutable std::atomic<int> calls{0};
    mutable std::uint16_t lastInput[8] = {};
};

} // namespace Test
} // namespace DataStorage
} // namespace Qorva
