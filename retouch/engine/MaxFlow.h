// The seam finder of the retouching engines: merges a patch into an image
// buffer along a minimum-cost cut, so that a patch overwrites already known
// pixels only where it fits them better than the image does.
#pragma once

#include "pixels/base/Geometry.h"

#include <cstddef>
#include <memory>

namespace Qorva {
namespace Document {
namespace Filters {

class MaxFlowImpl;
struct MaxFlowNodes;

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

    // The working memory of one cut, kept between patches: one for each
    // thread that merges patches at once.
    class Scratch
    {
    public:
        Scratch();
        ~Scratch();
        Scratch(Scratch&&) noexcept;
        Scratch& operator=(Scratch&&) noexcept;

    private:
        friend class MaxFlow;
        std::unique_ptr<MaxFlowNodes> m_nodes;
    };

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
    // The same from source (laid out as the source), with scratch's memory:
    // calls whose result rectangles do not meet may run side by side.
    void patch(const unsigned char* source, const PointT<int>& sourceOrigin, const PointT<int>& resultOrigin,
               const SizeT<int>& size, Scratch& scratch);
    // Marks the known, unprotected pixel at index i unknown again: the next
    // patch over it takes it whole.
    void reopen(std::size_t i);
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
