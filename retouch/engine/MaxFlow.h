// The seam finder of the retouching engines: merges a patch into an image
// buffer along a minimum-cost cut, so that a patch overwrites already known
// pixels only where it fits them better than the image does.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace Document {
namespace Filters {

class MaxFlowImpl;

// Describes the source (the patch) and the result (the image being filled)
// without owning either; both must outlive the calls that use them. Owns its
// marks: one byte per result pixel, 0 = unknown (always takes the patch),
// ProtectedMark = known and never overwritten, any other value = known.
class MaxFlow
{
public:
    // Known pixels that must keep their value (the area fill gives it to
    // every pixel outside its area): tied to the image side of every cut,
    // wherever they lie in the overlap.
    static constexpr unsigned char ProtectedMark = 2;

    MaxFlow();
    ~MaxFlow();
    MaxFlow(const MaxFlow&) = delete;
    MaxFlow& operator=(const MaxFlow&) = delete;

    void setSource(const unsigned char* data, int width, int height, int pixelSize, int channels);
    void setResult(unsigned char* data, int width, int height, int pixelSize);
    // Result-sized marks, all unknown.
    void clear();
    // clear(), then the caller's result-sized marks; later changes to the
    // caller's array do not reach this object.
    void copyMarks(const unsigned char* marks);
    // Merges the source rectangle of that size at sourceOrigin into the result at resultOrigin.
    void patch(const PointT<int>& sourceOrigin, const PointT<int>& resultOrigin, const SizeT<int>& size);
    int unknownCount() const;
    const unsigned char* marks() const;

    int sourceWidth = 0;
    int sourceHeight = 0;
    const unsigned char* sourceData = nullptr;
    int sourcePixelSize = 0;
    int resultWidth = 0;
    int resultHeight = 0;
    unsigned char* resultData = nullptr;
    int resultPixelSize = 0;
    int sourceChannels = 0;

private:
    MaxFlowImpl* m_impl;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
