// What a decode of the JPEG read costs before it starts: the memory it holds
// (its rows in a plane, and the coefficients of the whole frame where the
// file has several scans) and the samples its entropy decoder walks; the
// rule that takes a preview over the picture's own reduced decode, and the
// weight every decode puts on the calling thread's memory budget.
#include "formats/jpeg/JpegFileStruct.h"

#include "formats/stream/FileFormatError.h"

#include <QCoreApplication>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

unsigned long long roundUp(unsigned long long value, unsigned divisor)
{
    return (value + divisor - 1) / divisor;
}

unsigned outputComponents(const jpeg_decompress_struct& d)
{
    switch (d.out_color_space) {
    case JCS_GRAYSCALE:
        return 1;
    case JCS_CMYK:
    case JCS_YCCK:
        return 4;
    default:
        return 3;
    }
}

} // namespace

unsigned JpegFileStruct::ReductionFor(unsigned width, unsigned height, unsigned limit)
{
    unsigned n = 8;
    for (int i = 0; i < 3 && width / n < limit && height / n < limit; ++i)
        n /= 2;
    return n;
}

void JpegFileStruct::noteFrame()
{
    frame = Frame();
    const jpeg_decompress_struct* d = decompressInfo;
    if (!d || d->num_components <= 0) return;
    frame.width = d->image_width;
    frame.height = d->image_height;
    frame.components = outputComponents(*d);
    for (int c = 0; c < d->num_components; ++c)
        frame.blocks += static_cast<unsigned long long>(d->comp_info[c].width_in_blocks) *
                        d->comp_info[c].height_in_blocks;
    // libjpeg's own rule for a buffered decode: a progressive file, or a
    // sequential one whose first scan leaves components out.
    frame.buffered = d->progressive_mode || d->comps_in_scan < d->num_components;
}

JpegFileStruct::DecodeCost JpegFileStruct::CostAt(unsigned scaleDenominator) const
{
    DecodeCost cost;
    const unsigned n = std::max(1u, scaleDenominator);
    cost.output = roundUp(frame.width, n) * roundUp(frame.height, n) * frame.components;
    cost.walked = frame.blocks * DCTSIZE2;
    if (frame.buffered) cost.coefficients = frame.blocks * DCTSIZE2 * sizeof(JCOEF);
    return cost;
}

bool JpegFileStruct::PreviewCostsLess(const JpegFileStruct& preview, unsigned size) const
{
    // The picture's reduced decode is what the preview would spare: it
    // stands in for it only where it costs less, in memory and work
    // together. A preview of the picture's own sides never does.
    return preview.CostAt(1).total() < CostAt(ReductionFor(Width(), Height(), size)).total();
}

void JpegFileStruct::WeighDecode()
{
    const DecodeCost cost = CostAt(decompressInfo->scale_denom);
    memoryGrant = DataStorage::MemoryBudget::Grant();
    memoryGrant = DataStorage::MemoryBudget::Grant(cost.output + cost.coefficients);
    if (!memoryGrant.granted())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
