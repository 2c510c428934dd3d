// How the engines' interleaved 8-bit RGB work buffers are read from a plane
// and written back into it: gray planes through getGray, RGB planes through
// the store's interleaved access, other colour spaces through a pair of
// colour converters. The write-back touches only the pixels the engine
// changed, so every other pixel keeps its exact stored samples whatever the
// plane's sample type.
#pragma once

#include "color/cmm/cProcessing.h"
#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace Filters {

class WorkBufferAccess
{
public:
    enum Kind
    {
        Gray,
        Rgb,
        Converted,
        Unsupported
    };

    // Chooses the access for the plane; forward (plane colours to RGB 8-bit)
    // and backward converters are used only for planes neither gray nor RGB.
    WorkBufferAccess(const DataStorage::PixelPlane& plane, const CMM::cProcessing::ptr_t& forward,
                     const CMM::cProcessing::ptr_t& backward);

    Kind kind() const { return m_kind; }

    // Fills the buffer of rect (3 bytes per pixel, row length rect width);
    // pixels outside the plane are left as they were.
    void read(const DataStorage::PixelPlane& plane, const RectT<int>& rect,
              std::vector<unsigned char>& buffer) const;
    // Writes back the pixels of writeRect whose byte in changed (laid out like
    // the buffer, one byte per pixel of bufferRect) is not 0.
    void writeChanged(DataStorage::PixelPlane& plane, const RectT<int>& bufferRect,
                      const std::vector<unsigned char>& buffer, const unsigned char* changed,
                      const RectT<int>& writeRect) const;

private:
    Kind m_kind = Unsupported;
    int m_type = 0; // sample type of the colour channels
    CMM::cProcessing::ptr_t m_forward;
    CMM::cProcessing::ptr_t m_backward;
};

// The one place where the engines ask the colour bridge for converters
// between a plane's colour channels (with its profile) and RGB 8-bit without
// a profile (intents -1, no precalculation). Gray and RGB planes need none.
// False when the plane needs converters that cannot be made.
bool workConverters(const DataStorage::PixelPlane& plane, CMM::cProcessing::ptr_t& forward,
                    CMM::cProcessing::ptr_t& backward);

} // namespace Filters
} // namespace Document
} // namespace Qorva
