// The file structure under the flat-image readers and writers (bitmap, PNG,
// Radiance): a stream over the file's device with the plane, progress and
// profile types their rows are read into, and the reduction step their
// previews and thumbnails are read at.
#pragma once

#include "formats/stream/BaseReadWrite.h"
#include "pixels/base/SmartPtr.h"

namespace Qorva {
namespace CMM {
class cProfile;
}
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage
namespace Document {
namespace FileFormat {

// Serves one read or one write, like the stream under it.
class FlatFileStruct : public BaseReadWrite
{
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using PixelPlane = DataStorage::PixelPlane;
    using ProgressData = DataStorage::ProgressData;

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
