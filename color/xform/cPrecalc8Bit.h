// The fast path of precalculated transforms on 8-bit pixels: three 8-bit
// inputs into a tetrahedral grid, three or four 8-bit outputs, with or
// without one extra (alpha) sample on either side. Per-axis tables hold, for
// each of the 256 byte values, the grid cell and the rest after the table's
// input curves, so a pixel costs three table reads and one tetrahedral
// interpolation. Its results are those of the transform's own routine on the
// same pixels, to the bit.
#pragma once

#include <cstdint>
#include <memory>

namespace Qorva {
namespace CMM {

class cXForm;

// Reads the transform's grid without owning it: users keep the transform
// alive for as long as they keep this object (as the processings do).
class cPrecalc8Bit
{
public:
    // The fast path for the transform and the two pixel-format codes, or null
    // when they do not fit it (the caller then goes through the general path).
    static std::shared_ptr<const cPrecalc8Bit> Create(const cXForm& xform, std::uint32_t inputFormat,
                                                      std::uint32_t outputFormat);

    // Converts `count` pixels packed without gaps.
    void Do(const unsigned char* source, unsigned char* destination, int count) const;

private:
    cPrecalc8Bit() = default;

    template <int InStride, int Outputs, int OutStride>
    static void Run(const cPrecalc8Bit& self, const unsigned char* source, unsigned char* destination, int count);

    struct sAxis
    {
        std::int32_t offset; // words to the cell's lower node along this axis
        std::int32_t step;   // words to the upper node; 0 on the grid's last node
        std::int32_t rest;   // 16-bit position inside the cell
    };

    sAxis m_axes[3][256];
    const std::uint16_t* m_grid = nullptr;
    int m_inIndex[3] = {};  // memory index of each colour sample of an input pixel
    int m_outIndex[4] = {}; // memory index of each colour sample of an output pixel
    int m_inExtra = -1;     // memory index of the input's extra sample, or -1
    int m_outExtra = -1;    // memory index of the output's extra sample, or -1
    void (*m_run)(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int) = nullptr;
};

} // namespace CMM
} // namespace Qorva
