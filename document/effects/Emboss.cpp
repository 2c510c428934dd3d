// The relief family's parameters, reach and dispatch by sample type, and the
// gradient of the distance field.
#include "document/effects/EmbossRender.h"

#include "color/planes/PixelPlane.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

using namespace DataStorage;

EmbossParams::EmbossParams()
    : EffectParamBlock(new LayerCombiner), highlightColor(QColor(Qt::white)), shadowColor(QColor(Qt::black))
{
}

BaseEmboss::BaseEmboss() = default;

namespace EffectDetail {

// Fills r with the smoothing weights and k with the derivative weights for taps 0 to 12, so both
// arrays need room for 13. The returned count stops before the first weight under 0.00001: size 3
// gives sigma 1 and 6 taps, size 15 gives sigma 5 and all 13.
int gradientTaps(int gradientSize, float* r, float* k)
{
    const float sigma = float(gradientSize) / 3.0f;
    // Size 0 leaves one tap that copies the field and has no slope, so the gradient becomes zero;
    // the Gaussians below would divide by zero.
    if (!(sigma > 0.0f)) {
        r[0] = 1.0f;
        k[0] = 0.0f;
        return 1;
    }
    int n = 13;
    for (int i = 0; i <= 12; ++i) {
        r[i] = meanGauss(float(i), sigma);
        k[i] = dGauss(float(i), sigma);
        if (n == 13 && r[i] < 0.00001f) n = i;
    }
    return n;
}

// With size 20, smooth 5, gradientSize 15 and position 1, none of them cut, w is 10.5, splat 11,
// taps 13, margin 15 and reach 20 + 5 + max(30, 25) = 55.
EmbossGeometry embossGeometry(const BaseEmboss::EffectParams& p, const SizeT<int>& plane)
{
    // Stored values beyond any panel's range stay within the plane's extent.
    const int extent = std::max(plane.width, plane.height);
    EmbossGeometry g;
    g.size = std::min(boundedReach(p.size), extent);
    g.smooth = std::min(boundedReach(p.smooth), extent);
    g.gradientSize = std::min(boundedReach(p.gradientSize), extent);
    float r[13], k[13];
    g.taps = gradientTaps(g.gradientSize, r, k);
    g.margin = std::max(g.gradientSize, g.taps - 1);
    // A band on one side of the contour takes the whole size; a centred one takes about half on
    // either side.
    g.w = (p.position == 0 || p.position == 2) ? float(g.size) : float(1 + g.size) * 0.5f;
    g.splat = int(g.w + 0.5f);
    // A changed alpha reaches the band through the splat (radius and one
    // neighbour), the two smoothing passes of the gradient and the blur.
    g.reach = g.size + g.smooth + std::max(2 * g.gradientSize, 2 * (g.taps - 1) + 1);
    return g;
}

} // namespace EffectDetail

// The reach comes from the same embossGeometry that DoBaseEmboss uses, so a parameter that widens
// the effect has to be counted there.
void BaseEmboss::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet&,
                                ChannelSet&) const
{
    if (region.isEmpty()) return;
    const EffectDetail::EmbossGeometry g = EffectDetail::embossGeometry(params, bounds.size());
    region = EffectDetail::grownClipped(region, g.reach, bounds);
}

// A source without alpha, or with another sample type, leaves the result untouched.
void BaseEmboss::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source,
                       PixelPlane& result, RectT<int>& bounds, sBufferMgr& pool) const
{
    if (!source.hasChannel(ChannelAlpha)) return;
    switch (source.commonType()) {
    case ChannelTypeUInt8:
        EffectDetail::DoBaseEmboss<unsigned char>(region, bounds, source, result, params, pool);
        break;
    case ChannelTypeUInt16:
        EffectDetail::DoBaseEmboss<unsigned short>(region, bounds, source, result, params, pool);
        break;
    case ChannelTypeFloat:
        EffectDetail::DoBaseEmboss<float>(region, bounds, source, result, params, pool);
        break;
    default:
        break;
    }
}

// gradX is smoothed and differentiated along x alone, gradY along y alone. Just the pixels of
// region inside box are written; the rest of both arrays keeps its old contents.
void MakeGradXY(int gradientSize, RectT<int> box, float* source, float* gradX, float* gradY,
                tRegion<int> region, LayerEffect::sBufferMgr& pool)
{
    float r[13], k[13];
    const int n = EffectDetail::gradientTaps(gradientSize, r, k);
    const int bw = box.width();
    const int bh = box.height();
    if (bw <= 0 || bh <= 0) return;
    const PointT<int> shift(-box.left, -box.top);
    const RectT<int> local(0, 0, bw, bh);
    const tRegion<int> G = region.translated(shift) & local;
    // The first pass covers every pixel that the second reads, however few
    // the taps are against the gradient size.
    const int margin = std::max(gradientSize, n - 1);
    const tRegion<int> G1 = EffectDetail::grownClipped(G, margin, local);
    // These names must differ from those whose blocks the caller still holds, such as Float_buf to
    // Float_buf3, since one name means one block.
    float* fx = poolBlock<float>(pool, QStringLiteral("Float_buf4"), (unsigned long)bw * (unsigned long)bh);
    float* fy = poolBlock<float>(pool, QStringLiteral("Float_buf5"), (unsigned long)bw * (unsigned long)bh);
    // The centre counts once and each further tap twice, so dividing by norm leaves a constant
    // field unchanged.
    float norm = r[0];
    for (int l = 1; l < n; ++l)
        norm += 2.0f * r[l];
    auto F = [&](int x, int y) {
        x = std::min(std::max(x, 0), bw - 1);
        y = std::min(std::max(y, 0), bh - 1);
        return source[size_t(y) * bw + x];
    };
    for (const RectT<int>& rc : G1.rects)
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const float c = r[0] * source[size_t(y) * bw + x];
                float sx = c, sy = c;
                for (int l = 1; l < n; ++l) {
                    sx += r[l] * (F(x + l, y) + F(x - l, y));
                    sy += r[l] * (F(x, y + l) + F(x, y - l));
                }
                fx[size_t(y) * bw + x] = sx / norm;
                fy[size_t(y) * bw + x] = sy / norm;
            }
    auto at = [&](const float* a, int x, int y) {
        x = std::min(std::max(x, 0), bw - 1);
        y = std::min(std::max(y, 0), bh - 1);
        return a[size_t(y) * bw + x];
    };
    for (const RectT<int>& rc : G.rects)
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                float gx = 0.0f, gy = 0.0f;
                // k[0] is 0, so the sum starts at 1. The weights are negative, which makes the
                // gradient point towards rising values. They are not normalised: at size 3 a field
                // rising by 1 per pixel gives about 2.5.
                for (int l = 1; l < n; ++l) {
                    gx += k[l] * (at(fx, x - l, y) - at(fx, x + l, y));
                    gy += k[l] * (at(fy, x, y - l) - at(fy, x, y + l));
                }
                gradX[size_t(y) * bw + x] = gx;
                gradY[size_t(y) * bw + x] = gy;
            }
}

} // namespace Document
} // namespace Qorva
