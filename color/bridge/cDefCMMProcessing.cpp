// The dynamic converter's row loop.
#include "color/bridge/cDefCMMProcessing.h"

#include "color/xform/cXForm.h"

#include <algorithm>

namespace Qorva {
namespace DataStorage {

using CMM::cColorFormat;

namespace {

int inputWords(std::uint32_t input, std::uint32_t output)
{
    // At least three colour words, because a one-colour pixel is spread over three. Extras follow
    // them, with room for the larger count of the two sides: gray without alpha to RGBA needs 3 +
    // 1 = 4.
    return std::max(3, cColorFormat::Channels(input)) +
           std::max(cColorFormat::Extras(input), cColorFormat::Extras(output));
}

int outputWords(std::uint32_t output)
{
    return cColorFormat::Channels(output) + cColorFormat::Extras(output);
}

} // namespace

cDefCMMProcessing::cDefCMMProcessing(const CMM::cXForm* xform)
    : cProcessing(xform), tDynamicProcessor(xform->InputFormat(), xform->OutputFormat())
{
    // Paired with the release in the destructor; the reference keeps m_xform valid for every later
    // Do.
    m_xform->addRef();
}

cDefCMMProcessing::~cDefCMMProcessing()
{
    m_xform->release();
}

bool cDefCMMProcessing::Fits(std::uint32_t input, std::uint32_t output)
{
    return inputWords(input, output) <= kWords && outputWords(output) <= kWords;
}

void cDefCMMProcessing::Do(const void* src, void* dst, int n) const
{
    if (n < 1) return;
    const std::uint32_t inCode = sInputConv::Code();
    const std::uint32_t outCode = sOutputConv::Code();
    const int ci = cColorFormat::Channels(inCode);
    const int ei = cColorFormat::Extras(inCode);
    const int co = cColorFormat::Channels(outCode);
    const int eo = cColorFormat::Extras(outCode);
    // Index of the first extra word in the input words: 3 for gray as well as for RGB, 4 for CMYK.
    const int c = std::max(3, ci);

    unsigned short in[kWords] = {};
    unsigned short out[kWords] = {};
    // No unpack writes these words, so they stay full for every pixel.
    for (int k = ei; k < eo; ++k)
        in[c + k] = 0xFFFF;

    const CMM::cXForm::Routine routine = m_xform->transformRoutine;
    for (int i = 0; i < n; ++i) {
        // Each adapter returns the address just after its pixel, so pixels must lie without gaps.
        src = unpack(src, in, ci + ei);
        (m_xform->*routine)(in, out);
        // Copied after the routine has run, past its colour words. Input extras beyond eo are
        // dropped.
        for (int k = 0; k < eo; ++k)
            out[co + k] = in[c + k];
        dst = pack(out, dst, co + eo);
    }
}

} // namespace DataStorage
} // namespace Qorva
