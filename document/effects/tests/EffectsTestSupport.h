// Small fixtures of the effect tests: layers of any sample type drawn from an
// alpha function, one rendering of an effect into a fresh result plane, and
// the pixels a result covers.
#pragma once

#include "document/compositing/tests/CompositingTestSupport.h"
#include "document/effects/LayerEffects.h"

#include <functional>

namespace EffectsTest {

using namespace CompositingTest;

using AlphaFn = std::function<double(int x, int y)>;

const int kTypes[] = {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat};

inline double fullStep(int type)
{
    return type == ChannelTypeUInt8 ? 1.0 / 255 : type == ChannelTypeUInt16 ? 1.0 / 65535 : 1e-6;
}

// A grey RGBA layer whose alpha is f.
inline PixelPlane* layerPlane(const SizeT<int>& size, int type, const AlphaFn& f)
{
    return newPlane(size, type, [&](int x, int y) { return Rgba{0.5, 0.4, 0.3, f(x, y)}; });
}

inline AlphaFn box(const RectT<int>& r, double inside = 1.0)
{
    return [=](int x, int y) { return r.contains(x, y) ? inside : 0.0; };
}

// One Apply over the region into an empty result like the source.
inline PixelPlane render(const LayerEffect& effect, const PixelPlane& source, const tRegion<int>& region,
                         RectT<int> bounds, LayerEffect::sBufferMgr* pool = nullptr)
{
    PixelPlane result(source.channelSet(7), source.commonType(), source.size(), source.profile());
    LayerEffect::sBufferMgr own;
    effect.Apply(region, source.channelSet(7), source, result, bounds, pool ? *pool : own);
    return result;
}

inline PixelPlane renderAll(const LayerEffect& effect, const PixelPlane& source, const RectT<int>& bounds)
{
    return render(effect, source, tRegion<int>(source.bounds()), bounds);
}

inline double alphaAt(const PixelPlane& plane, int x, int y)
{
    return sampleAt(plane, ChannelAlpha, x, y);
}

// The bounding box of the pixels whose alpha is above zero.
inline RectT<int> coveredBox(const PixelPlane& plane)
{
    RectT<int> box(0, 0, 0, 0);
    bool any = false;
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x)
            if (alphaAt(plane, x, y) > 0) {
                box = any ? (box | RectT<int>(x, y, x + 1, y + 1)) : RectT<int>(x, y, x + 1, y + 1);
                any = true;
            }
    return box;
}

} // namespace EffectsTest
