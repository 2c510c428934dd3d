// Per-axis tables and the row loops of the 8-bit precalculated fast path.
#include "color/xform/cPrecalc8Bit.h"

#include "color/cmm/cIpol3D.h"
#include "color/cmm/cLinearIpol1D.h"
#include "color/xform/cColorFormat.h"
#include "color/xform/cLUT.h"
#include "color/xform/cXForm.h"

namespace Qorva {
namespace CMM {

// Precomputes everything about a transform that depends on one input byte alone, then converts
// rows of pixels by table reads and interpolation. Create refuses with null unless the link and
// both pixel formats fit, fills the axis tables, copies the grid and picks one loop by layout. Do
// and DoPortable then call the chosen loop through a function pointer, and the portable Run reads
// the tables without changing them. Create has to finish first, since it sets the loop pointers.
std::shared_ptr<const cPrecalc8Bit> cPrecalc8Bit::Create(const cXForm& xform, std::uint32_t inputFormat,
                                                         std::uint32_t outputFormat)
{
    if (xform.transformRoutine != &cXForm::DoPrecalcTetra16 && xform.transformRoutine != &cXForm::DoPrecalc)
        return nullptr;
    const cLUT& link = xform.deviceLink;
    // The stage flags are compared whole, not tested bit by bit, so a link with any further stage
    // is refused rather than converted without it.
    const std::uint32_t stages = std::uint32_t(link.flags);
    if (!link.IsSetUp() || link.gridEvaluator != &cIpol3D::EvalTetrahedral16 || link.inputChannels != 3 ||
        (link.outputChannels != 3 && link.outputChannels != 4) ||
        (stages != LUT_Has3DGrid && stages != (LUT_Has3DGrid | LUT_HasInputCurves)))
        return nullptr;
    const int eIn = cColorFormat::Extras(inputFormat), eOut = cColorFormat::Extras(outputFormat);
    if (cColorFormat::Bytes(inputFormat) != 1 || cColorFormat::Channels(inputFormat) != 3 || eIn > 1 ||
        cColorFormat::Bytes(outputFormat) != 1 ||
        cColorFormat::Channels(outputFormat) != link.outputChannels || eOut > 1)
        return nullptr;

    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<cPrecalc8Bit> f(new cPrecalc8Bit);
    const cIpol3D& g = link.gridParams;
    const bool curves = (stages & LUT_HasInputCurves) != 0;
    for (int t = 0; t < 3; ++t) {
        // The grid parameters hold the axes in the reverse order of the input channels: input 0
        // takes stride and domain 2.
        const int stride = g.strides[2 - t];
        f->m_strides[t] = stride;
        for (int v = 0; v < 256; ++v) {
            // Multiplying by 257 spreads a byte over the full 16-bit range: 0x80 becomes 0x8080
            // and 255 becomes exactly 0xFFFF.
            std::uint16_t w = std::uint16_t(v * 257);
            if (curves) w = link.inputCurveParams.Eval016(w, link.inputCurves[t].table.data());
            const Detail::AxisPosition p = Detail::Locate(w, g.domains[2 - t]);
            // At full scale the step is 0, so the neighbour on this axis is the node itself and
            // not one beyond the grid's edge. The test looks at w after the curve, which may bring
            // several byte values to 0xFFFF.
            f->m_axes[t][v] = sAxis{p.cell * stride, w == 0xFFFF ? 0 : stride, p.rest};
            // The rest must stay below 0x10000, because bit 16 is the step flag. An offset of 99
            // with rest 0x8000 and a step packs to 0x0001800000000063.
            f->m_cells[t][v] = std::uint32_t(p.cell * stride) |
                               std::uint64_t(std::uint32_t(p.rest | (w == 0xFFFF ? 0 : 0x10000))) << 32;
        }
    }
    // Four words past the last node: the vector build reads four outputs' worth at every node.
    f->m_grid.assign(link.gridValues.begin(), link.gridValues.end());
    f->m_grid.resize(f->m_grid.size() + 4, 0);

    const int nIn = 3 + eIn, nOut = link.outputChannels + eOut;
    for (int i = 0; i < 3; ++i)
        f->m_inIndex[i] = cColorFormat::MemoryIndex(cColorFormat::Order(inputFormat), i, nIn);
    for (int i = 0; i < link.outputChannels; ++i)
        f->m_outIndex[i] = cColorFormat::MemoryIndex(cColorFormat::Order(outputFormat), i, nOut);
    if (eIn == 1) f->m_inExtra = cColorFormat::MemoryIndex(cColorFormat::Order(inputFormat), 3, nIn);
    if (eOut == 1)
        f->m_outExtra =
            cColorFormat::MemoryIndex(cColorFormat::Order(outputFormat), link.outputChannels, nOut);

    // The key's bits follow the order of the table below: four samples in and four colours out
    // without an extra give 4 + 2 + 0 = 6, which is Run<4, 4, 4>.
    const int key = (eIn << 2) | ((link.outputChannels - 3) << 1) | eOut;
    static const RunFn portable[8] = {&Run<3, 3, 3>, &Run<3, 3, 4>, &Run<3, 4, 4>, &Run<3, 4, 5>,
                                      &Run<4, 3, 3>, &Run<4, 3, 4>, &Run<4, 4, 4>, &Run<4, 4, 5>};
    f->m_portable = f->m_run = portable[key];
#if defined(LARKFEN_XFORM_HAVE_AVX2)
    // Keep in step with the portable table above.
    static const RunFn avx2[8] = {&RunAvx2<3, 3, 3>, &RunAvx2<3, 3, 4>, &RunAvx2<3, 4, 4>, &RunAvx2<3, 4, 5>,
                                  &RunAvx2<4, 3, 3>, &RunAvx2<4, 3, 4>, &RunAvx2<4, 4, 4>, &RunAvx2<4, 4, 5>};
    // The check is made at run time, as AVX2 instructions would fault on a processor without them.
    if (__builtin_cpu_supports("avx2")) f->m_run = avx2[key];
#endif
    return f;
}

template <int InStride, int Outputs, int OutStride>
void cPrecalc8Bit::Run(const cPrecalc8Bit& self, const unsigned char* s, unsigned char* d, int count)
{
    const sAxis* ax = self.m_axes[0];
    const sAxis* ay = self.m_axes[1];
    const sAxis* az = self.m_axes[2];
    const int i0 = self.m_inIndex[0], i1 = self.m_inIndex[1], i2 = self.m_inIndex[2];
    // All four indices are copied, but with three outputs the last keeps its initial 0 and is not
    // used.
    int o[4];
    for (int k = 0; k < 4; ++k)
        o[k] = self.m_outIndex[k];
    const int inExtra = self.m_inExtra, outExtra = self.m_outExtra;
    const std::uint16_t* grid = self.m_grid.data();
    for (int p = 0; p < count; ++p, s += InStride, d += OutStride) {
        unsigned char b[4];
        Precalc8Bit::PixelBytes<Outputs>(grid, Precalc8Bit::CellOf(ax[s[i0]], ay[s[i1]], az[s[i2]]), b);
        for (int k = 0; k < Outputs; ++k)
            d[o[k]] = b[k];
        if (OutStride > Outputs) d[outExtra] = InStride > 3 ? s[inExtra] : 0xFF;
    }
}

void cPrecalc8Bit::Do(const unsigned char* source, unsigned char* destination, int count) const
{
    if (count > 0) m_run(*this, source, destination, count);
}

void cPrecalc8Bit::DoPortable(const unsigned char* source, unsigned char* destination, int count) const
{
    // Both loops work from the same object, so a difference from Do's result lies in the loop or
    // its packed tables.
    if (count > 0) m_portable(*this, source, destination, count);
}

} // namespace CMM
} // namespace Qorva
