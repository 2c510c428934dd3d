// Rendering of artistic layers: the flat or two-colour background with its
// dither, then the relief pass that lights the canvas texture and the paint
// under one fixed light and composites the paint over the background, tile by
// tile through position holders; the result is copied into the visual plane.
#include "document/model/ArtisticLayer.h"

#include "document/model/ArtisticReliefKernel.h"

#include "color/bridge/ColorManagedCopy.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Qorva {
namespace Document {

using DataStorage::BorderFlags;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::PositionOnBorder;
using DataStorage::RODataChannelPosHolderWithNeighbors;
using DataStorage::RODataChannelPositionHolder;
using DataStorage::RWDataChannelPositionHolder;

namespace {

using ArtisticRelief::normalised;
using ArtisticRelief::renderPoint;
using ArtisticRelief::rnd;
using ArtisticRelief::toByte;
using ArtisticRelief::Vec3;
constexpr int Side = ArtisticRelief::Side;

// The light falls from the upper left: 50 degrees from the viewer, at 240
// degrees in the image plane (y grows downward). Initialised once; function
// statics are thread-safe.
const Vec3& lightVector()
{
    static const Vec3 light{std::sin(0.87266463f) * std::cos(4.1887903f),
                            std::sin(0.87266463f) * std::sin(4.1887903f), std::cos(0.87266463f)};
    return light;
}

// rnd(v) brought into 0..n - 1 by a true modulo, for any finite v.
int wrapIndex(double v, int n)
{
    const double q = std::trunc(v < 0 ? v - 0.5 : v + 0.5);
    double m = std::fmod(q, double(n));
    if (m < 0) m += n;
    const int i = int(m);
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// The dither's generator: a linear congruential sequence seeded afresh for
// every blend, so that a render does not depend on what ran before it or on
// another thread (the C library's generator is process-wide).
class DitherGenerator
{
public:
    // One draw: a value in -0.4..0.4 in steps of 0.08.
    DitherGenerator()
    {
        for (int i = 0; i < 11; ++i)
            m_values[i] = float(i - 5) / 5.0f * 0.4f;
    }

    float next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_values[((m_state >> 16) & 0x7fff) % 11];
    }

private:
    std::uint32_t m_state = 0;
    float m_values[11];
};

RectT<int> alignedHull(const RectT<int>& r, const SizeT<int>& size)
{
    const RectT<int> a(r.left & ~(Side - 1), r.top & ~(Side - 1), (r.right + Side - 1) & ~(Side - 1),
                       (r.bottom + Side - 1) & ~(Side - 1));
    return a & RectT<int>(0, 0, size.width, size.height);
}

ChannelSet rgbaSet()
{
    return ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true);
}

bool isRgba8(const PixelPlane& p)
{
    for (DataStorage::Channel id : {DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                    DataStorage::ChannelBlue, DataStorage::ChannelAlpha})
        if (p.channelType(id) != DataStorage::ChannelTypeUInt8) return false;
    return true;
}

} // namespace

// Paints the diagonal blend of two colours with its dither into the target's
// Red, Green and Blue channels, tile by tile and within a tile row by row.
template <class T> class MakeTransitionColors
{
public:
    MakeTransitionColors(PixelPlane& target, float colorTrans, const T* colour1, const T* colour2)
        : m_red(target.channelReadWrite(DataStorage::ChannelRed)),
          m_green(target.channelReadWrite(DataStorage::ChannelGreen)),
          m_blue(target.channelReadWrite(DataStorage::ChannelBlue)), m_width(target.width()),
          m_height(target.height())
    {
        const float m = colorTrans;
        const float f = m > 0 ? m : 0;
        const float e = m < 0 ? 1 + m : 1;
        m_x0 = rnd(float(m_width - 2) * f);
        m_x1 = rnd(float(m_width - 1) * e);
        m_y0 = rnd(float(m_height - 2) * f);
        m_y1 = rnd(float(m_height - 1) * e);
        if (m_x0 >= m_x1) m_x0 = m_x1 - 1;
        if (m_y0 >= m_y1) m_y0 = m_y1 - 1;
        for (int c = 0; c < 3; ++c) {
            m_c1[c] = float(colour1[c]);
            m_c2[c] = float(colour2[c]);
        }
    }

    void process(const RectT<int>& aligned)
    {
        if (aligned.isEmpty()) return;
        // The two halves of t per column and per row, computed once.
        std::vector<float> tx(std::size_t(aligned.width())), ty(std::size_t(aligned.height()));
        for (int x = aligned.left; x < aligned.right; ++x)
            tx[std::size_t(x - aligned.left)] = float(x - m_x0) / float(m_x1 - m_x0);
        for (int y = aligned.top; y < aligned.bottom; ++y)
            ty[std::size_t(y - aligned.top)] = float(y - m_y0) / float(m_y1 - m_y0);
        DitherGenerator dither;
        const RectT<int> grid = DataStorage::tGrid<64u, 64u>::ElementRect2Nodes(aligned);
        for (int row = grid.top; row < grid.bottom; ++row) {
            for (int col = grid.left; col < grid.right; ++col) {
                const PointT<int> tile(col, row);
                m_red.prepare(tile);
                m_green.prepare(tile);
                m_blue.prepare(tile);
                T* r = reinterpret_cast<T*>(m_red.data());
                T* g = reinterpret_cast<T*>(m_green.data());
                T* b = reinterpret_cast<T*>(m_blue.data());
                if (!r || !g || !b) continue;
                const int left = std::max(col * Side, aligned.left),
                          right = std::min(col * Side + Side, aligned.right);
                const int top = std::max(row * Side, aligned.top),
                          bottom = std::min(row * Side + Side, aligned.bottom);
                const int width = right - left;
                const float* columns = &tx[std::size_t(left - aligned.left)];
                float n[Side];
                for (int y = top; y < bottom; ++y) {
                    const float hy = ty[std::size_t(y - aligned.top)];
                    const int base = (y & (Side - 1)) * Side + (left & (Side - 1));
                    // The draws are serial; the arithmetic after them runs in vector lanes.
                    for (int i = 0; i < width; ++i)
                        n[i] = dither.next();
                    blendRow(columns, hy, n, width, r + base, g + base, b + base);
                }
            }
        }
    }

private:
    // One row: the colours in locals and the rows unaliased, so that the
    // loop runs in vector lanes. Kept out of line: inlined into the tile
    // walk, the compiler no longer vectorises it.
    __attribute__((noinline)) void blendRow(const float* __restrict columns, float hy,
                                            const float* __restrict n, int width, T* __restrict r,
                                            T* __restrict g, T* __restrict b) const
    {
        const float r1 = m_c1[0], g1 = m_c1[1], b1 = m_c1[2];
        const float r2 = m_c2[0], g2 = m_c2[1], b2 = m_c2[2];
        for (int i = 0; i < width; ++i) {
            const float t = (columns[i] + hy) * 0.5f;
            const float low = t < 0.0f ? 0.0f : t;
            const float w2 = low > 1.0f ? 1.0f : low;
            const float w1 = 1.0f - w2;
            // The value lies in -0.4..255.4: half away from zero is
            // truncation after adding 0.5, and no clamp is needed.
            r[i] = T(int(r1 * w1 + r2 * w2 + n[i] + 0.5f));
            g[i] = T(int(g1 * w1 + g2 * w2 + n[i] + 0.5f));
            b[i] = T(int(b1 * w1 + b2 * w2 + n[i] + 0.5f));
        }
    }

    RWDataChannelPositionHolder m_red, m_green, m_blue;
    int m_width, m_height;
    int m_x0 = 0, m_x1 = 1, m_y0 = 0, m_y1 = 1;
    float m_c1[3];
    float m_c2[3];
};

// The texture as the relief pass reads it: its bytes and, per column and row
// of the processing rectangle, the wrapped indices of the point and of its
// two neighbours.
struct sTextureView
{
    float rough = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<int> u, left, right; // per column
    std::vector<int> v, up, down;    // per row
};

// Lights the texture and the paint and composites the paint over the
// background in the target, point by point. The points inside a tile's block
// are rendered ahead, row by row, when the tile is prepared (their
// neighbours all lie in the tile, and no visit changes what another point
// reads); their visits then store the results. The points on the block's
// edge are rendered at their visits, where their neighbours may lie in the
// adjacent tiles.
template <class T>
class MakeVisualData
    : public DataStorage::PointProcessingWithNeighborsT<MakeVisualData<T>, DataStorage::ProgressNoOp>
{
public:
    MakeVisualData(PixelPlane& target, const RectT<int>& requested, const RectT<int>& processing,
                   const sTextureView* texture, const PixelPlane* paint, const DataChannel* bump)
        : m_requested(requested), m_processing(processing), m_light(lightVector()), m_texture(texture),
          m_relief(texture && texture->rough > 0), m_depth(m_relief ? 255.0f / texture->rough : 0.0f),
          m_paint(paint != nullptr), m_bump(bump),
          m_pa(paint ? paint->channelReadOnly(DataStorage::ChannelAlpha) : nullptr),
          m_pr(paint ? paint->channelReadOnly(DataStorage::ChannelRed) : nullptr),
          m_pg(paint ? paint->channelReadOnly(DataStorage::ChannelGreen) : nullptr),
          m_pb(paint ? paint->channelReadOnly(DataStorage::ChannelBlue) : nullptr),
          m_ta(target.channelReadWrite(DataStorage::ChannelAlpha)),
          m_tr(target.channelReadWrite(DataStorage::ChannelRed)),
          m_tg(target.channelReadWrite(DataStorage::ChannelGreen)),
          m_tb(target.channelReadWrite(DataStorage::ChannelBlue)),
          m_paintAlpha(paint ? paint->channelReadOnly(DataStorage::ChannelAlpha) : nullptr),
          m_results(new sTileResults)
    {
    }

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        if (!m_texture) {
            // Without texture a point without paint stays as it is: a tile of
            // paint alpha known to be 0 needs no visit at all.
            const int index = tile.y * m_paintAlpha->tilesAcross() + tile.x;
            std::uint32_t value = 1;
            if (m_paintAlpha->peekTileMonotoneValue(index, &value) && (value & 0xff) == 0)
                return DataStorage::SkipTile;
        }
        m_ta.prepare(tile);
        m_tr.prepare(tile);
        m_tg.prepare(tile);
        m_tb.prepare(tile);
        m_a = m_ta.data();
        m_r = m_tr.data();
        m_g = m_tg.data();
        m_b = m_tb.data();
        if (!m_a || !m_r || !m_g || !m_b) return DataStorage::SkipTile;
        if (m_paint) {
            m_pa.prepare(tile);
            m_pr.prepare(tile);
            m_pg.prepare(tile);
            m_pb.prepare(tile);
            m_bump.prepare(tile);
            m_fa = m_pa.data();
            m_fr = m_pr.data();
            m_fg = m_pg.data();
            m_fb = m_pb.data();
            m_c = reinterpret_cast<const float*>(m_bump.data(RODataChannelPosHolderWithNeighbors::Center));
            if (!m_fa || !m_fr || !m_fg || !m_fb || !m_c) return DataStorage::SkipTile;
        }
        renderInterior(tile);
        return DataStorage::ProcessAll;
    }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const int col = int(pos & 63u), row = int(pos >> 6);
        const int x = this->m_tile.x * Side + col;
        const int y = this->m_tile.y * Side + row;
        if (x < m_requested.left || x >= m_requested.right || y < m_requested.top || y >= m_requested.bottom)
            return;
        const int f = m_paint ? m_fa[pos] : 0;
        if (!m_texture && f == 0) return;
        std::uint8_t out[4];
        if (OnEdge) {
            renderEdgePoint(pos, flags, x, y, f, out);
        } else {
            for (int i = 0; i < 4; ++i)
                out[i] = m_results->planes[i][pos];
        }
        m_a[pos] = T(out[0]);
        m_r[pos] = T(out[1]);
        m_g[pos] = T(out[2]);
        m_b[pos] = T(out[3]);
    }

private:
    // The results of the current tile's interior points, by position:
    // alpha, red, green and blue.
    struct sTileResults
    {
        std::uint8_t planes[4][Side * Side];
    };

    // The points whose visits are processPoint<false>: the tile's part of the
    // processing rectangle less its outline.
    void renderInterior(const PointT<int>& tile)
    {
        const int left = std::max(tile.x * Side, m_processing.left) + 1,
                  right = std::min(tile.x * Side + Side, m_processing.right) - 1;
        const int top = std::max(tile.y * Side, m_processing.top) + 1,
                  bottom = std::min(tile.y * Side + Side, m_processing.bottom) - 1;
        if (left >= right || top >= bottom) return;
        const ArtisticRelief::sReliefRowKernels& kernels = ArtisticRelief::reliefRowKernels();
        // A relief needs the texture; without texture there is paint.
        const ArtisticRelief::ReliefRowKernel kernel =
            m_relief    ? (m_paint ? kernels.reliefPaint : kernels.relief)
            : m_texture ? (m_paint ? kernels.texturePaint : kernels.texture)
                        : kernels.paint;
        for (int y = top; y < bottom; ++y)
            renderRow(kernel, left, right, y);
    }

    void renderRow(ArtisticRelief::ReliefRowKernel kernel, int left, int right, int y)
    {
        const unsigned int pos = unsigned((y & (Side - 1)) * Side + (left & (Side - 1)));
        ArtisticRelief::sReliefRow row;
        row.count = right - left;
        row.light = m_light;
        row.depth = m_depth;
        float tx[Side], ty[Side];
        if (m_relief) {
            const sTextureView& t = *m_texture;
            const std::size_t cx = std::size_t(left - m_processing.left),
                              cy = std::size_t(y - m_processing.top);
            const std::size_t w = std::size_t(t.width);
            const std::uint8_t* rowV = &t.bytes[std::size_t(t.v[cy]) * w];
            const std::uint8_t* rowUp = &t.bytes[std::size_t(t.up[cy]) * w];
            const std::uint8_t* rowDown = &t.bytes[std::size_t(t.down[cy]) * w];
            for (int i = 0; i < row.count; ++i) {
                const std::size_t k = cx + std::size_t(i);
                const int u = t.u[k];
                tx[i] = float(int(rowV[t.left[k]]) - int(rowV[t.right[k]]));
                ty[i] = float(int(rowUp[u]) - int(rowDown[u]));
            }
            row.tx = tx;
            row.ty = ty;
        }
        if (m_paint) {
            row.bump = m_c + pos;
            row.paint[0] = m_fa + pos;
            row.paint[1] = m_fr + pos;
            row.paint[2] = m_fg + pos;
            row.paint[3] = m_fb + pos;
        }
        row.back[0] = m_a + pos;
        row.back[1] = m_r + pos;
        row.back[2] = m_g + pos;
        row.back[3] = m_b + pos;
        row.out = &m_results->planes[0][pos];
        kernel(row);
    }

    void renderEdgePoint(unsigned int pos, BorderFlags flags, int x, int y, int f, std::uint8_t out[4]) const
    {
        float tx = 0, ty = 0;
        if (m_relief) {
            const sTextureView& t = *m_texture;
            const std::size_t cx = std::size_t(x - m_processing.left), cy = std::size_t(y - m_processing.top);
            const std::size_t w = std::size_t(t.width);
            const std::uint8_t* rowV = &t.bytes[std::size_t(t.v[cy]) * w];
            const int u = t.u[cx];
            tx = float(int(rowV[t.left[cx]]) - int(rowV[t.right[cx]]));
            ty = float(int(t.bytes[std::size_t(t.up[cy]) * w + std::size_t(u)]) -
                       int(t.bytes[std::size_t(t.down[cy]) * w + std::size_t(u)]));
        }
        float l = 0, r = 0, u = 0, d = 0;
        int paint[3] = {0, 0, 0};
        if (m_paint) {
            neighbours(pos, flags, m_c[pos], l, r, u, d);
            paint[0] = m_fr[pos];
            paint[1] = m_fg[pos];
            paint[2] = m_fb[pos];
        }
        const int g = m_a[pos];
        const int back[3] = {m_r[pos], m_g[pos], m_b[pos]};
        const bool texture = m_texture != nullptr;
        if (m_relief && texture && m_paint)
            renderPoint<true, true, true>(m_light, tx, ty, m_depth, l, r, u, d, f, g, paint, back, out);
        else if (m_relief && texture)
            renderPoint<true, true, false>(m_light, tx, ty, m_depth, l, r, u, d, f, g, paint, back, out);
        else if (texture && m_paint)
            renderPoint<false, true, true>(m_light, tx, ty, m_depth, l, r, u, d, f, g, paint, back, out);
        else if (texture)
            renderPoint<false, true, false>(m_light, tx, ty, m_depth, l, r, u, d, f, g, paint, back, out);
        else
            renderPoint<false, false, true>(m_light, tx, ty, m_depth, l, r, u, d, f, g, paint, back, out);
    }

    // The bump's four neighbours of a point on an edge of the tile's block:
    // from the adjacent tile, or the centre value where the block's edge is
    // the border of the area, so that the difference is one-sided. Neighbours
    // on the other sides lie in the tile.
    void neighbours(unsigned int pos, BorderFlags flags, float c, float& l, float& r, float& u,
                    float& d) const
    {
        using W = RODataChannelPosHolderWithNeighbors;
        const unsigned int col = pos & 63u, row = pos >> 6;
        l = flags.testFlag(PositionOnBorder::Left)
                ? outside(PositionOnBorder::Left, W::Left, row * 64 + 63, c)
                : m_c[pos - 1];
        r = flags.testFlag(PositionOnBorder::Right) ? outside(PositionOnBorder::Right, W::Right, row * 64, c)
                                                    : m_c[pos + 1];
        u = flags.testFlag(PositionOnBorder::Top) ? outside(PositionOnBorder::Top, W::Above, 63 * 64 + col, c)
                                                  : m_c[pos - 64];
        d = flags.testFlag(PositionOnBorder::Bottom) ? outside(PositionOnBorder::Bottom, W::Below, col, c)
                                                     : m_c[pos + 64];
    }

    float outside(PositionOnBorder edge, RODataChannelPosHolderWithNeighbors::Which which, unsigned int at,
                  float c) const
    {
        if (this->m_tileBorder.testFlag(edge)) return c;
        const float* data = reinterpret_cast<const float*>(m_bump.data(which));
        return data ? data[at] : c;
    }

    RectT<int> m_requested;
    RectT<int> m_processing;
    Vec3 m_light;
    const sTextureView* m_texture;
    bool m_relief;
    float m_depth;
    bool m_paint;
    RODataChannelPosHolderWithNeighbors m_bump;
    RODataChannelPositionHolder m_pa, m_pr, m_pg, m_pb;
    RWDataChannelPositionHolder m_ta, m_tr, m_tg, m_tb;
    const DataChannel* m_paintAlpha;
    std::unique_ptr<sTileResults> m_results;
    T* m_a = nullptr;
    T* m_r = nullptr;
    T* m_g = nullptr;
    T* m_b = nullptr;
    const T* m_fa = nullptr;
    const T* m_fr = nullptr;
    const T* m_fg = nullptr;
    const T* m_fb = nullptr;
    const float* m_c = nullptr;
};

template class MakeTransitionColors<unsigned char>;
template class MakeVisualData<unsigned char>;

namespace {

// The paint as rendering may read it: 8-bit Red, Green, Blue and Alpha and a
// float bump, all of the visual plane's size; absent otherwise.
struct sPaintInput
{
    const PixelPlane* colour = nullptr;
    const DataChannel* bump = nullptr;
    PixelPlane converted;
};

bool paintInput(const ArtisticLayer::sDataHolder& h, sPaintInput& in)
{
    const PixelPlane* colour = h.paintColor.constData();
    const DataChannel* bump = h.paintBump.constData();
    const SizeT<int> size = h.visualPlane.size();
    if (!colour || colour->size() != size || !bump || bump->size() != size ||
        bump->type() != DataStorage::ChannelTypeFloat)
        return false;
    for (DataStorage::Channel id : {DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                    DataStorage::ChannelBlue, DataStorage::ChannelAlpha})
        if (!colour->hasChannel(id)) return false;
    in.bump = bump;
    if (isRgba8(*colour)) {
        in.colour = colour;
        return true;
    }
    // Wider samples read from a file are brought to the 8 bits the lighting works in.
    in.converted = PixelPlane(rgbaSet(), DataStorage::ChannelTypeUInt8, size);
    for (DataStorage::Channel id : rgbaSet()) {
        const DataChannel retyped(*colour->channelReadOnly(id), DataStorage::ChannelTypeUInt8);
        in.converted.channelReadWrite(id)->copy(retyped, retyped.bounds(), PointT<int>(0, 0));
    }
    in.colour = &in.converted;
    return true;
}

// Whether every tile of the paint's alpha that rect touches is uniformly 0.
bool paintEmptyIn(const PixelPlane& paint, const RectT<int>& rect)
{
    const DataChannel* alpha = paint.channelReadOnly(DataStorage::ChannelAlpha);
    const RectT<int> tiles = DataStorage::tGrid<64u, 64u>::ElementRect2Nodes(rect);
    for (int ty = tiles.top; ty < tiles.bottom; ++ty)
        for (int tx = tiles.left; tx < tiles.right; ++tx) {
            const int i = ty * alpha->tilesAcross() + tx;
            if (!alpha->isTileMonotone(i)) return false;
            std::uint8_t value = 1;
            alpha->getTileMonotoneValue(i, &value);
            if (value != 0) return false;
        }
    return true;
}

bool textureInput(const ArtisticLayer::sDataHolder& h, const RectT<int>& processing, sTextureView& view)
{
    const DataChannel* tex = h.textureBump.constData();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return false;
    std::unique_ptr<DataChannel> retyped;
    if (tex->type() != DataStorage::ChannelTypeUInt8) {
        retyped.reset(new DataChannel(*tex, DataStorage::ChannelTypeUInt8));
        tex = retyped.get();
    }
    view.width = tex->width();
    view.height = tex->height();
    view.rough = std::isfinite(h.textureRough) ? h.textureRough : 0.0f;
    view.bytes.resize(std::size_t(view.width) * std::size_t(view.height));
    DataStorage::getData(*tex, tex->bounds(), view.bytes.data(), unsigned(view.width));
    // Stored files may carry any scale; one that no data model allows is 1.
    const double s = std::isfinite(h.textureScale) && h.textureScale > 0 ? double(h.textureScale) : 1.0;
    const int w = view.width, ht = view.height;
    for (int x = processing.left; x < processing.right; ++x) {
        view.u.push_back(wrapIndex(x / s, w));
        view.left.push_back(wrapIndex((x - 1) / s, w));
        view.right.push_back(wrapIndex((x + 1) / s, w));
    }
    for (int y = processing.top; y < processing.bottom; ++y) {
        view.v.push_back(wrapIndex(y / s, ht));
        view.up.push_back(wrapIndex((y - 1) / s, ht));
        view.down.push_back(wrapIndex((y + 1) / s, ht));
    }
    return true;
}

void clearRect(PixelPlane& plane, const RectT<int>& rect)
{
    const double zero = 0; // zero bytes are zero in every sample type
    for (DataStorage::Channel id :
         plane.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra |
                          DataStorage::ChannelFilterUser))
        plane.channelReadWrite(id)->fillRect(rect, &zero);
}

// One pixel of the target's format holding colour; the Red, Green and Blue bytes.
void colourBytes(const DataStorage::ColorExchange& colour, const PixelPlane& target, std::uint8_t out[3])
{
    const DataStorage::PixelFormat format = target.pixelFormat(
        DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser);
    alignas(8) std::uint8_t pixel[DataStorage::PixelFormat::MaxPositions * 8] = {};
    colour.ConvertTo(format, target.profile(), pixel);
    const DataStorage::Channel ids[3] = {DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                         DataStorage::ChannelBlue};
    for (int c = 0; c < 3; ++c)
        out[c] = pixel[format.offsets[format.indexOf[ids[c]]]];
}

} // namespace

void ArtisticLayer::sDataHolder::UpdateRasterPlane(const RectT<int>& requested, PixelPlane* target)
{
    const SizeT<int> size = visualPlane.size();
    const RectT<int> rect = requested & RectT<int>(0, 0, size.width, size.height);
    if (rect.isEmpty()) return;

    sPaintInput paint;
    const bool paintPresent = paintInput(*this, paint);
    const bool paintEmpty = !paintPresent || paintEmptyIn(*paint.colour, rect);
    const DataChannel* tex = textureBump.constData();
    const bool texturePresent = tex && tex->width() > 0 && tex->height() > 0;
    // Values outside the data model (read from files) are brought into it.
    const float opacity = std::isfinite(colorOpacity) ? std::min(1.0f, std::max(0.0f, colorOpacity)) : 0.0f;
    const bool colour = backType.testFlag(eBackColor);
    const bool texture = backType.testFlag(eBackTexture);
    if (paintEmpty && (backType == eBackType() || (colour && std::fabs(opacity) <= 1e-6f) ||
                       (texture && !texturePresent))) {
        clearRect(visualPlane, rect);
        return;
    }

    const RectT<int> aligned = alignedHull(rect, size);
    std::unique_ptr<PixelPlane> temporary;
    if (!target || target->size() != size || !isRgba8(*target)) {
        temporary.reset(new PixelPlane(rgbaSet(), DataStorage::ChannelTypeUInt8, size));
        target = temporary.get();
    }

    const double zero = 0;
    if (colour && opacity > 0) {
        const float trans = std::isfinite(colorTrans) ? std::min(1.0f, std::max(-1.0f, colorTrans)) : 0.5f;
        if (trans == 1.0f || trans == -1.0f) {
            std::uint8_t bytes[3];
            colourBytes(trans == 1.0f ? backColor1 : backColor2, *target, bytes);
            target->channelReadWrite(DataStorage::ChannelRed)->fillRect(aligned, &bytes[0]);
            target->channelReadWrite(DataStorage::ChannelGreen)->fillRect(aligned, &bytes[1]);
            target->channelReadWrite(DataStorage::ChannelBlue)->fillRect(aligned, &bytes[2]);
        } else {
            std::uint8_t c1[3], c2[3];
            colourBytes(backColor1, *target, c1);
            colourBytes(backColor2, *target, c2);
            MakeTransitionColors<unsigned char>(*target, trans, c1, c2).process(aligned);
        }
        const std::uint8_t alpha = toByte(255.0f * opacity);
        target->channelReadWrite(DataStorage::ChannelAlpha)->fillRect(aligned, &alpha);
    } else {
        target->channelReadWrite(DataStorage::ChannelAlpha)->fillRect(aligned, &zero);
    }

    const RectT<int> processing(std::max(rect.left - 1, 0), std::max(rect.top - 1, 0),
                                std::min(rect.right + 1, size.width), std::min(rect.bottom + 1, size.height));
    sTextureView view;
    const bool withTexture = texture && textureInput(*this, processing, view);
    const PixelPlane* paintPlane = paintPresent ? paint.colour : nullptr;
    if (withTexture || paintPlane) {
        MakeVisualData<unsigned char> pass(*target, rect, processing, withTexture ? &view : nullptr,
                                           paintPlane, paint.bump);
        pass.process(processing);
    }

    DataStorage::copy(visualPlane, *target, rect, rect.topLeft());
}

} // namespace Document
} // namespace Qorva
