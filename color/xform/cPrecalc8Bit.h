// The fast path of precalculated transforms on 8-bit pixels: three 8-bit
// inputs into a tetrahedral grid, three or four 8-bit outputs, with or
// without one extra (alpha) sample on either side. Per-axis tables hold, for
// each of the 256 byte values, the grid cell and the rest after the table's
// input curves, so a pixel costs three table reads and one tetrahedral
// interpolation. Its results are those of the transform's own routine on the
// same pixels, to the bit. Where the processor has AVX2, eight pixels are
// worked at once (see cPrecalc8BitAvx2.cpp).
#pragma once

#include "color/xform/Precalc8BitKernel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorva {
namespace CMM {

class cXForm;

// Holds its own copy of the transform's grid, with room after the last node
// for the vector build's four-word reads.
class cPrecalc8Bit
{
public:
    // The fast path for the transform and the two pixel-format codes, or null
    // when they do not fit it (the caller then goes through the general path).
    static std::shared_ptr<const cPrecalc8Bit> Create(const cXForm& xform, std::uint32_t inputFormat,
                                                      std::uint32_t outputFormat);

    // Converts `count` pixels packed without gaps.
    void Do(const unsigned char* source, unsigned char* destination, int count) const;
    // The portable loop whatever the processor: the reference for the vector build.
    void DoPortable(const unsigned char* source, unsigned char* destination, int count) const;
    // Whether Do runs the AVX2 build.
    bool UsesVectorBuild() const { return m_run != m_portable; }

private:
    cPrecalc8Bit() = default;

    // The loop for one layout; the AVX2 build is in its own file.
    template <int InStride, int Outputs, int OutStride>
    static void Run(const cPrecalc8Bit& self, const unsigned char* source, unsigned char* destination,
                    int count);
    template <int InStride, int Outputs, int OutStride>
    static void RunAvx2(const cPrecalc8Bit& self, const unsigned char* source, unsigned char* destination,
                        int count);

    using sAxis = Precalc8Bit::sAxis;
    using RunFn = void (*)(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);

    sAxis m_axes[3][256];
    // The same tables packed for the vector build, one 64-bit read per axis
    // and pixel: the cell offset in the low half, and in the high half the
    // rest with bit 16 set where the step is the axis's stride (not 0).
    std::uint64_t m_cells[3][256];
    std::int32_t m_strides[3] = {};
    std::vector<std::uint16_t> m_grid;
    int m_inIndex[3] = {};  // memory index of each colour sample of an input pixel
    int m_outIndex[4] = {}; // memory index of each colour sample of an output pixel
    int m_inExtra = -1;     // memory index of the input's extra sample, or -1
    int m_outExtra = -1;    // memory index of the output's extra sample, or -1
    RunFn m_run = nullptr;
    RunFn m_portable = nullptr;
};

} // namespace CMM
} // namespace Qorva
