// The bridge's dynamic converter: reads the two pixel-format codes from its
// transform and converts runs of pixels of any layout through the run-time
// row adapters chosen for them. It owns one counted reference on the
// transform for its whole life.
#pragma once

#include "color/bridge/RowAdapters.h"
#include "color/cmm/cProcessing.h"
#include "color/xform/cInternalProcessing.h"

namespace Qorva {
namespace CMM {
class cXForm;
}

namespace DataStorage {

class cDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>
{
public:
    // Working words on each side of the transform call.
    static constexpr int kWords = 16;

    explicit cDefCMMProcessing(const CMM::cXForm* xform);
    ~cDefCMMProcessing() override;

    void Do(const void* src, void* dst, int n) const override;

    // Whether a converter can be built for the codes: both adapters exist and
    // the working words of both sides fit kWords.
    static bool Fits(std::uint32_t input, std::uint32_t output);
};

} // namespace DataStorage
} // namespace Qorva
