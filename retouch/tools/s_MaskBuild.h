// The builder of the soft brush footprints that the Clone Stamp stamps: a
// square byte mask, 255 in the hard core and falling smoothly to 0 at the
// brush radius, with the rim averaged over sub-samples so that small brushes
// keep their shape. The builder keeps the radii of its last build so that the
// stamping code rebuilds only when they change.
#pragma once

#include <vector>

namespace Qorva {
namespace DataView {
class AbstractTool;
}
namespace Document {
namespace Tool {

// T is the mask's element type; ToolT only ties the builder to its tool kind.
// Used by one thread at a time (the filter's work thread).
template <class T, class ToolT> class s_MaskBuild
{
public:
    int context = 0;
    // 2 after buildMaskForBrush.
    int mode = 0;
    bool elliptical = true;
    float ratio = 1.0f;
    float angle = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    // Above 0: every build advances the process-wide random seed.
    int jitter = 0;
    int boundsWidth = 0;
    int boundsHeight = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    std::vector<T> mask;
    int seedCounter = 0;

    // Soft footprint: the hard core of radius inner, smoothstep fall-off to outer.
    void buildMaskForBrush(float inner, float outer);
};

extern template class s_MaskBuild<unsigned char, DataView::AbstractTool>;

} // namespace Tool
} // namespace Document
} // namespace Qorva
