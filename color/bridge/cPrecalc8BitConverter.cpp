// Building the bridge's 8-bit precalculated converter.
#include "color/bridge/cPrecalc8BitConverter.h"

#include "color/xform/cColorFormat.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cXForm.h"

#include <utility>

namespace Qorva {
namespace DataStorage {

using CMM::cColorFormat;

CMM::cProcessing* cPrecalc8BitConverter::Create(const CMM::cXForm* xform, std::uint32_t input,
                                                std::uint32_t output)
{
    // The kernel takes 8-bit samples as the plain rule does (v x 257 in, the
    // nearest level out); the bridge's 8-bit Lab samples use another scale.
    constexpr int kLabSpace = 4;
    if (cColorFormat::Space(input) == kLabSpace || cColorFormat::Space(output) == kLabSpace) return nullptr;
    std::shared_ptr<const CMM::cPrecalc8Bit> kernel = CMM::cPrecalc8Bit::Create(*xform, input, output);
    return kernel ? new cPrecalc8BitConverter(xform, std::move(kernel)) : nullptr;
}

cPrecalc8BitConverter::cPrecalc8BitConverter(const CMM::cXForm* xform,
                                             std::shared_ptr<const CMM::cPrecalc8Bit> kernel)
    : cProcessing(xform), m_kernel(std::move(kernel))
{
    m_xform->addRef();
}

cPrecalc8BitConverter::~cPrecalc8BitConverter()
{
    m_xform->release();
}

void cPrecalc8BitConverter::Do(const void* src, void* dst, int n) const
{
    m_kernel->Do(static_cast<const unsigned char*>(src), static_cast<unsigned char*>(dst), n);
}

} // namespace DataStorage
} // namespace Qorva
