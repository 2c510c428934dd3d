// The sample-layout loader template behind TiffFileStruct::Processing: the
// walk over a page's tiles or strips, contiguous or separate sample planes,
// direct colour or palette, into a plane at 1/N or into a full plane and a
// reduced preview in one pass. Only the translation units of explicit
// instances include it.
#pragma once

#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffPageBands.h"
#include "formats/tiff/TiffPageLoader.h"
#include "formats/tiff/TiffPageWalk.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

template <typename T, class Layout, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, PixelPlane& plane, unsigned step,
                                ProgressData* progress)
{
    TiffLoading::PageLoader<T, Layout, Type> loader(*this, space);
    loader.Load(plane, step, nullptr, 1, progress);
}

template <typename T, class Layout, DataStorage::ChannelType Type>
void TiffFileStruct::Processing(DataStorage::ColorSpace space, PixelPlane& full, PixelPlane& preview,
                                unsigned minSide, ProgressData* progress)
{
    TiffLoading::PageLoader<T, Layout, Type> loader(*this, space);
    loader.Load(full, 1, &preview, TiffLoading::PreviewFactor(loader.Width(), loader.Height(), minSide),
                progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva