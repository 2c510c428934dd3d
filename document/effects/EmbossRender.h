// The relief rendering for one sample type; each type is instantiated in a
// file of its own so that the three build in parallel.
#pragma once

#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace Document {
namespace EffectDetail {

// Distances in pixels, derived once by embossGeometry so that the dirty region and the rendering
// agree. The first three are already limited to the plane's longer side.
struct EmbossGeometry
{
    int size, smooth, gradientSize;
    int taps;   // of the gradient's kernels
    int margin; // the gradient's reach: max(gradient size, taps - 1)
    float w;    // band reach
    int splat;  // splat radius
    int reach;  // how far a changed alpha moves the result
};

int gradientTaps(int gradientSize, float* r, float* k);
EmbossGeometry embossGeometry(const BaseEmboss::EffectParams& p, const SizeT<int>& plane);

// The sample value that stands for full coverage: 255, 65535 or 1.
template <class T> constexpr float fullScale()
{
    return std::is_same<T, float>::value ? 1.0f : float(std::numeric_limits<T>::max());
}

// Any T other than the two integer types is taken for float, so a new sample type needs its own
// case here.
template <class T> constexpr DataStorage::ChannelType channelTypeOf()
{
    return std::is_same<T, unsigned char>::value    ? DataStorage::ChannelTypeUInt8
           : std::is_same<T, unsigned short>::value ? DataStorage::ChannelTypeUInt16
                                                    : DataStorage::ChannelTypeFloat;
}

// An amount (or alpha) as a sample of T: floats limited to at most 1, integer
// samples truncated and saturated, NaN counting as 0.
template <class T> float quantiseTruncated(float v)
{
    // NaN has to go first, because the comparisons in min and max would not remove it reliably.
    // For unsigned char, 254.9 becomes 254 and 300 becomes 255.
    if (std::isnan(v)) return 0.0f;
    if (std::is_same<T, float>::value) return std::min(v, 1.0f);
    const float S = fullScale<T>();
    return std::min(std::max(std::trunc(v), 0.0f), S);
}

// Works in three stages. Each block turns alpha into a signed distance to the contour, takes its
// gradient and lights it, which yields a highlight and a shadow amount per pixel. Both amounts are
// then blurred over the whole area at once, so that block borders leave no seam. Last, the
// stronger amount picks the colour and the difference gives the alpha.
template <class T>
void DoBaseEmboss(const tRegion<int>& region, RectT<int>& layerBounds, const DataStorage::PixelPlane& source,
                  DataStorage::PixelPlane& result, const BaseEmboss::EffectParams& p,
                  LayerEffect::sBufferMgr& pool)
{
    using namespace DataStorage;
    const int W = source.width();
    const int H = source.height();
    if (W < 1 || H < 1 || region.isEmpty()) return;
    const RectT<int> B(0, 0, W, H);
    const EmbossGeometry g = embossGeometry(p, SizeT<int>(W, H));
    const float S = fullScale<T>();
    const float w = g.w;
    const int R = g.splat;
    // Scales the height part of the surface normal: depth 50 gives 0.2, depth 10 gives 1, so a
    // greater depth tilts the normal further and makes a steeper relief.
    const float kz = 1.0f / (float(p.depth) * 0.1f);
    // The threshold is in sample units: border 10 means 0.1 for float and 25.5 for 8 bits, where
    // samples from 26 up count as inside.
    const float t = std::is_same<T, float>::value ? 0.01f * float(p.border) : 0.01f * float(p.border) * S;
    const float a = float(double(p.angle) * M_PI / 180.0);
    const float e = float(double(p.altitude) * M_PI / 180.0);
    // The altitude is measured from the axis that points out of the plane: 0 lights straight along
    // it, 90 lies in the plane. Angle 45 and altitude 50 give about (0.54, 0.54, 0.64).
    const float Lx = std::cos(a) * std::sin(e);
    const float Ly = std::sin(a) * std::sin(e);
    const float Lz = std::cos(e);
    const int position = p.position;

    // R0: the pixels to produce; A: where their blurred amounts read.
    const RectT<int> reachBounds = grown(layerBounds, g.reach);
    const tRegion<int> R0 = (grownClipped(region, g.reach, reachBounds)) & B;
    const tRegion<int> reached = grownClipped(region, g.reach, B);
    {
        // Everything the change reaches outside the produced pixels is empty.
        const tRegion<int> outside = reached ^ R0;
        // Clearing comes before the return on an empty R0, so that old pixels vanish even when
        // nothing is produced.
        if (!outside.isEmpty()) {
            const PixelFormat all = result.pixelFormat(7);
            std::vector<unsigned char> zero(size_t(all.pixelSize) + 64, 0);
            fill(result, outside, zero.data(), all);
        }
    }
    if (R0.isEmpty()) return;
    const RectT<int> box0 = R0.BoundsBox();
    // A is wider than the output by the blur's radius on each side and may extend past the plane.
    const RectT<int> A = grown(box0, g.smooth);
    const unsigned long aCount = (unsigned long)A.width() * (unsigned long)A.height();
    float* hi = poolBlock<float>(pool, QStringLiteral("Amount_hi"), aCount);
    float* lo = poolBlock<float>(pool, QStringLiteral("Amount_lo"), aCount);
    // Pool blocks keep their earlier contents, and the part of A outside the plane is never
    // shaded, so without this the blur would read leftovers there.
    std::fill(hi, hi + aCount, 0.0f);
    std::fill(lo, lo + aCount, 0.0f);
    const RectT<int> shaded = A & B;

    // Blocks of at most 1024 x 1024 shaded pixels keep the block arrays small.
    const int bw = shaded.width(), bh = shaded.height();
    // Both divisions round up: a width of 1500 gives two blocks of 750. The intersection below
    // trims the last block when the sizes do not divide evenly.
    const int nx = (bw + 1023) / 1024, ny = (bh + 1023) / 1024;
    const int blockW = nx > 0 ? (bw + nx - 1) / nx : 1024;
    const int blockH = ny > 0 ? (bh + ny - 1) / ny : 1024;
    const PixelFormat alphaFormat(ChannelSet(1, ChannelAlpha), channelTypeOf<T>());
    for (int by = 0; by < ny; ++by) {
        for (int bx = 0; bx < nx; ++bx) {
            const RectT<int> Rb =
                RectT<int>(shaded.left + bx * blockW, shaded.top + by * blockH,
                           shaded.left + (bx + 1) * blockW, shaded.top + (by + 1) * blockH) &
                shaded;
            if (Rb.isEmpty()) continue;
            // The distances must be right this far out, because MakeGradXY differentiates over one
            // margin and smooths over another. D then adds the splat radius and one neighbour:
            // with margin 15 and R 11 it extends 42 pixels beyond Rb.
            const RectT<int> Rc = grown(Rb, 2 * g.margin) & B;
            const RectT<int> D = grown(Rc, R + 1) & B;
            const int DW = D.width(), DH = D.height();
            const unsigned long dCount = (unsigned long)DW * (unsigned long)DH;
            // The pointers are fetched anew for each block, since a larger block can make the pool
            // move the memory.
            T* data = poolBlock<T>(pool, QStringLiteral("Data_buf"), dCount);
            unsigned char* mask = poolBlock<unsigned char>(pool, QStringLiteral("Mask_buf"), dCount);
            float* dist = poolBlock<float>(pool, QStringLiteral("Float_buf"), dCount);
            getData(source, D, data, unsigned(DW * sizeof(T)), alphaFormat);
            for (unsigned long i = 0; i < dCount; ++i) {
                const float v = float(data[i]);
                // Position 2 inverts the mask, so an outer band is built by the same steps as an
                // inner one. Distances start at w squared, so a pixel that no splat comes nearer
                // to ends up exactly w away.
                mask[i] = position == 2 ? (v < t) : (position == 0 || position == 1) ? (v >= t) : 0;
                dist[i] = w * w;
            }
            auto alphaAt = [&](int x, int y) { return float(data[size_t(y) * DW + x]); };
            auto maskAt = [&](int x, int y) { return int(mask[size_t(y) * DW + x]); };
            // Contour splat: the squared distance to where the contour crosses
            // between a pixel and its outside neighbours. The neighbours are the
            // plane's own (D reaches the plane's edge wherever it is cut).
            const RectT<int> splatArea = grown(Rc, R) & B;
            for (int y = splatArea.top; y < splatArea.bottom; ++y) {
                const int ly = y - D.top;
                for (int x = splatArea.left; x < splatArea.right; ++x) {
                    const int lx = x - D.left;
                    if (!maskAt(lx, ly)) continue;
                    // At the edge of the plane the neighbour is the pixel itself, so a shape cut
                    // off by the edge gets no contour there.
                    const int xl = std::max(lx - 1, 0), xr = std::min(lx + 1, DW - 1);
                    const int yu = std::max(ly - 1, 0), yd = std::min(ly + 1, DH - 1);
                    const int mL = maskAt(xl, ly), mR = maskAt(xr, ly), mU = maskAt(lx, yu),
                              mD = maskAt(lx, yd);
                    // Only a masked pixel with an unmasked neighbour lies on the contour.
                    if (mL && mR && mU && mD) continue;
                    const float V = alphaAt(lx, ly);
                    float dx = 0.0f, dy = 0.0f;
                    // Linear interpolation finds where alpha meets the threshold. With V 200, an
                    // outside right neighbour of 0 and t 25.5, dx is 174.5 / 200, about 0.87 to
                    // the right. With both sides outside or both inside, dx stays 0.
                    if (mL != mR)
                        dx = float(mL - mR) * (V - t) /
                             (V - float(mR) * alphaAt(xl, ly) - float(mL) * alphaAt(xr, ly));
                    if (mU != mD)
                        dy = float(mU - mD) * (V - t) /
                             (V - float(mD) * alphaAt(lx, yu) - float(mU) * alphaAt(lx, yd));
                    // With a crossing on both axes, the contour is taken as the line through the
                    // two points, and the offset becomes the foot of the perpendicular on it:
                    // (0.5, 0.5) turns into (0.25, 0.25). A crossing on one axis is already that
                    // foot.
                    if (std::fabs(double(dx)) > 9.999999974752427e-7 &&
                        std::fabs(double(dy)) > 9.999999974752427e-7) {
                        const float theta = std::atan(dx / dy);
                        const float sn = std::sin(theta);
                        const float r = dy * sn;
                        dx = float(double(r) * std::cos(double(theta)));
                        dy = r * sn;
                    }
                    // Float samples can hold NaN or infinity; the contour point then falls back to
                    // the pixel's centre.
                    if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0.0f;
                    const float cx = float(x) + dx, cy = float(y) + dy;
                    const RectT<int> square = RectT<int>(x - R, y - R, x + R + 1, y + R + 1) & Rc;
                    for (int qy = square.top; qy < square.bottom; ++qy) {
                        const float ddy = float(qy) - cy;
                        float* row = dist + size_t(qy - D.top) * DW;
                        for (int qx = square.left; qx < square.right; ++qx) {
                            const float ddx = float(qx) - cx;
                            const float d2 = ddx * ddx + ddy * ddy;
                            float& cell = row[qx - D.left];
                            // Splats overlap, and the nearest contour point wins whatever the
                            // order of the pixels.
                            if (d2 < cell) cell = d2;
                        }
                    }
                }
            }
            // The sign makes the field run from -w to w through the contour, so its gradient has
            // no fold there. It points towards the masked side, which for position 2 is outside
            // the shape.
            for (unsigned long i = 0; i < dCount; ++i)
                dist[i] = float(std::sqrt(double(dist[i])) * (mask[i] ? 1.0 : -1.0));
            float* gradX = poolBlock<float>(pool, QStringLiteral("Float_buf2"), dCount);
            float* gradY = poolBlock<float>(pool, QStringLiteral("Float_buf3"), dCount);
            MakeGradXY(g.gradientSize, D, dist, gradX, gradY, tRegion<int>(Rb), pool);
            for (int y = Rb.top; y < Rb.bottom; ++y) {
                for (int x = Rb.left; x < Rb.right; ++x) {
                    const size_t i = size_t(y - D.top) * DW + (x - D.left);
                    const float M = std::fabs(dist[i]);
                    // The negative weight marks pixels outside the band, which keep both amounts
                    // at 0.
                    float weight = -1.0f;
                    if (position == 1 || (mask[i] && (position == 0 || position == 2))) {
                        // Full strength up to the last pixel of the band, then a linear fall: with
                        // w 10.5, a distance of 9 gives 1 and a distance of 10 gives 0.5.
                        if (M < w) weight = M > w - 1.0f ? std::max(w - M, 0.0f) : 1.0f;
                    } else if (position == 0 || position == 2) {
                        // On the far side of a one-sided band the relief fades within a pixel,
                        // which smooths the contour: a distance of 0.25 gives 0.75.
                        if (M < 1.0f) weight = 1.0f - M;
                    }
                    float h = 0.0f, s = 0.0f;
                    if (weight >= 0.0f) {
                        const float gx = gradX[i] * 0.06666667f;
                        const float gy = gradY[i] * 0.06666667f;
                        const float q = gx * gx + gy * gy;
                        // The root completes the gradient to a unit vector before kz scales the
                        // height; a gradient longer than 1 leaves no height.
                        const float nz = float(std::sqrt(double(std::max(0.0f, 1.0f - q))) * double(kz));
                        // Light times normal is divided by the normal's squared length, not its
                        // length, so values can exceed 1 and are limited below. A flat spot with
                        // Lz 0.64 and kz 0.2 gives about 3.2. Positive values feed the highlight,
                        // negative ones the shadow.
                        const float sv = (gx * Lx + gy * Ly + Lz * nz) / (nz * nz + q);
                        if (std::is_same<T, float>::value) {
                            h = quantiseTruncated<T>(weight * std::max(sv, 0.0f));
                            s = quantiseTruncated<T>(weight * std::max(-sv, 0.0f));
                        } else {
                            // Integer types pass through whole sample steps and return to the
                            // range 0 to 1: for 8 bits 0.5 becomes 127 / 255.
                            h = quantiseTruncated<T>(S * std::max(sv, 0.0f) * weight) / S;
                            s = quantiseTruncated<T>(S * std::max(-sv, 0.0f) * weight) / S;
                        }
                    }
                    // The amounts are laid out over A, while the distance and gradient arrays are
                    // laid out over D.
                    const size_t j = size_t(y - A.top) * A.width() + (x - A.left);
                    hi[j] = h;
                    lo[j] = s;
                }
            }
        }
    }

    // Blur the two amounts over the produced pixels.
    const RectT<int> target(g.smooth, g.smooth, g.smooth + box0.width(), g.smooth + box0.height());
    float* hiBlur = poolBlock<float>(pool, QStringLiteral("Amount_hi_blur"), aCount);
    float* loBlur = poolBlock<float>(pool, QStringLiteral("Amount_lo_blur"), aCount);
    // The two calls can share the column scratch because they run one after the other; the outputs
    // need separate names.
    blurWindow(hi, A.width(), A.height(), target, g.smooth, hiBlur, pool, QStringLiteral("Amount_columns"));
    blurWindow(lo, A.width(), A.height(), target, g.smooth, loBlur, pool, QStringLiteral("Amount_columns"));

    // Colours in the source's format and profile, alpha from the amounts.
    const PixelFormat format = source.pixelFormat(7);
    std::vector<unsigned char> hiPixel(size_t(format.pixelSize) + 64, 0),
        loPixel(size_t(format.pixelSize) + 64, 0);
    // Both colours are converted once and copied per pixel; their own alpha is overwritten below.
    p.highlightColor.ConvertTo(format, source.profile(), hiPixel.data());
    p.shadowColor.ConvertTo(format, source.profile(), loPixel.data());
    const int alphaPos = format.indexOf[ChannelAlpha];
    if (alphaPos < 0) return;
    const int alphaOffset = format.offsets[alphaPos];
    const int ps = format.pixelSize;
    const float hOp = float(p.highlightOpacity) * 0.01f;
    const float sOp = float(p.shadowOpacity) * 0.01f;
    std::vector<unsigned char> rowBuf;
    for (const RectT<int>& rc : R0.rects) {
        rowBuf.resize(size_t(rc.width()) * ps);
        for (int y = rc.top; y < rc.bottom; ++y) {
            const size_t base = size_t(y - A.top) * A.width();
            for (int x = rc.left; x < rc.right; ++x) {
                float av = hiBlur[base + (x - A.left)];
                float bv = loBlur[base + (x - A.left)];
                if (!std::is_same<T, float>::value) {
                    // The amounts are kept as samples of T.
                    av = std::round(av * S);
                    bv = std::round(bv * S);
                }
                unsigned char* px = rowBuf.data() + size_t(x - rc.left) * ps;
                float alpha;
                // Highlight and shadow cancel each other, and equal amounts give alpha 0. For 8
                // bits, 200 against 50 at 50 percent opacity gives (200 - 50) * 0.5 = 75.
                if (av > bv) {
                    std::copy(hiPixel.begin(), hiPixel.begin() + ps, px);
                    alpha = (av - bv) * hOp;
                } else {
                    std::copy(loPixel.begin(), loPixel.begin() + ps, px);
                    alpha = (bv - av) * sOp;
                }
                T value;
                if (std::is_same<T, float>::value)
                    value = T(std::isnan(alpha) ? 0.0f : alpha);
                else
                    value = T(quantiseTruncated<T>(alpha));
                // Copied as bytes, since the alpha's place in the packed row need not be aligned
                // for T.
                std::copy(reinterpret_cast<const unsigned char*>(&value),
                          reinterpret_cast<const unsigned char*>(&value) + sizeof(T), px + alphaOffset);
            }
            setData(result, RectT<int>(rc.left, y, rc.right, y + 1), rowBuf.data(), unsigned(rowBuf.size()),
                    format);
        }
    }
}

// These declarations keep including files from instantiating the template themselves. Another
// sample type needs a declaration here, an explicit instantiation in one source file and a case in
// BaseEmboss::Apply.
extern template void DoBaseEmboss<unsigned char>(const tRegion<int>&, RectT<int>&,
                                                 const DataStorage::PixelPlane&, DataStorage::PixelPlane&,
                                                 const BaseEmboss::EffectParams&, LayerEffect::sBufferMgr&);
extern template void DoBaseEmboss<unsigned short>(const tRegion<int>&, RectT<int>&,
                                                  const DataStorage::PixelPlane&, DataStorage::PixelPlane&,
                                                  const BaseEmboss::EffectParams&, LayerEffect::sBufferMgr&);
extern template void DoBaseEmboss<float>(const tRegion<int>&, RectT<int>&, const DataStorage::PixelPlane&,
                                         DataStorage::PixelPlane&, const BaseEmboss::EffectParams&,
                                         LayerEffect::sBufferMgr&);

} // namespace EffectDetail
} // namespace Document
} // namespace Qorva
