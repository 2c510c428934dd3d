// The bridge's converter for 8-bit pixels whose transform is one
// precalculated grid that the engine's 8-bit kernel can run: three colour
// samples in, three or four out, with or without one alpha on either side,
// in any channel order. Its results are those of the specialised and
// dynamic converters for the same codes, to the bit, at the kernel's speed.
// It owns one counted reference on the transform, as every bridge converter does.
#pragma once

#include "color/cmm/cProcessing.h"

#include <cstdint>
#include <memory>

namespace Qorva {
namespace CMM {
class cPrecalc8Bit;
}

namespace DataStorage {

class cPrecalc8BitConverter : public CMM::cProcessing
{
public:
    // The converter between the two codes, or null when the kernel cannot
    // serve them (then the caller builds one of the general converters).
    static CMM::cProcessing* Create(const CMM::cXForm* xform, std::uint32_t input, std::uint32_t output);
    ~cPrecalc8BitConverter() override;

    void Do(const void* src, void* dst, int n) const override;

private:
    cPrecalc8BitConverter(const CMM::cXForm* xform, std::shared_ptr<const CMM::cPrecalc8Bit> kernel);

    std::shared_ptr<const CMM::cPrecalc8Bit> m_kernel;
};

} // namespace DataStorage
} // namespace Qorva
