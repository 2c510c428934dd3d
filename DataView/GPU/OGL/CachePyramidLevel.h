// One pyramid level converted to the monitor profile, with the region still
// to be converted. Coarser levels derive from the next finer cached level by
// 2:1 averaging while that one is valid over the area.
#pragma once

#include "color/planes/PixelPlane.h"
#include "pixels/base/Region.h"

#include <vector>

namespace Qorva {
namespace CMM {
class cProcessing;
}
namespace DataStorage {
class DataPyramid;
class PixelFormat;
} // namespace DataStorage

namespace GPU {

class CMM_CachePyramidLevel
{
public:
    CMM_CachePyramidLevel() = default;
    CMM_CachePyramidLevel(const CMM_CachePyramidLevel&) = default;
    CMM_CachePyramidLevel& operator=(const CMM_CachePyramidLevel&) = default;

    // Converts what of the rectangle is still invalid.
    void Validate(const DataStorage::DataPyramid& pyramid, const RectT<int>& rect,
                  const DataStorage::PixelFormat& inputFormat, const DataStorage::PixelFormat& outputFormat,
                  const DataStorage::PixelFormat& textureLayout, const CMM::cProcessing* converter);

    tRegion<int> invalid;
    DataStorage::PixelPlane plane;
    int index = 0;
    std::vector<CMM_CachePyramidLevel>* levels = nullptr;

private:
    void Convert(const DataStorage::DataPyramid& pyramid, const RectT<int>& piece,
                 const DataStorage::PixelFormat& inputFormat, const DataStorage::PixelFormat& outputFormat,
                 const CMM::cProcessing* converter, unsigned char* in, unsigned char* out);
    void Subtract(const RectT<int>& rect);
};

} // namespace GPU
} // namespace Qorva
