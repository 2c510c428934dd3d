// The file structure under the flat-image readers and writers (bitmap, PNG,
// Radiance): a stream over the file's device with the plane, progress and
// profile types their rows are read into, and the reduction step their
// previews and thumbnails are read at.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Serves one read or one write, like the stream under it.
class FlatFileStruct : public BaseReadWrite
{
public:
    // The format's own types: what a structure reads is what the format hands on.
    using ProfilePtr = FileFormatBase::ProfilePtr;
    using PixelPlane = FileFormatBase::PixelPlane;
    using ProgressData = FileFormatBase::ProgressData;

    using BaseReadWrite::BaseReadWrite;

    // The largest of 8, 4 and 2 whose reduction keeps the width or the height
    // at least `size`; 1 when none does.
    static unsigned PreviewFactor(unsigned width, unsigned height, unsigned size)
    {
        for (unsigned f : {8u, 4u, 2u})
            if (width / f >= size || height / f >= size) return f;
        return 1;
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
