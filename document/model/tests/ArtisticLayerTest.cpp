// Artistic layers: rendering of background, texture and paint into the
// visual plane, the content object's copy-on-write and paint operations, the
// layer's moves, transforms and normalisation, and a document version edited
// end to end.
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Holder = ArtisticLayer::sDataHolder;
using HolderPtr = ArtisticLayer::HolderPtr;

constexpr int R = DataStorage::ChannelRed, G = DataStorage::ChannelGreen, B = DataStorage::ChannelBlue,
              A = DataStorage::ChannelAlpha;
const SizeT<int> Tile65(65, 65);
// A flat surface gains 0.5 * (cos 50 degrees - 0.6) in luma: 5.46 levels.
constexpr double FlatGain = 0.5 * (0.6427876 - 0.6) * 255.0;

// The leading 4 is the number of channel ids that follow it.
ChannelSet rgba()
{
    return ChannelSet(4, DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue,
                      DataStorage::ChannelAlpha);
}

// Only the visual plane is given: an 8-bit RGBA plane without paint or texture, and the holder's
// default settings. Tests that depend on earlier pixel values fill the plane themselves.
HolderPtr newHolder(const SizeT<int>& size)
{
    HolderPtr h(SmartPtr<Holder>(new Holder));
    h.data()->visualPlane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, size);
    return h;
}

// Turns an 8-bit level into the same brightness in the sample type T.
template <class T> T fillValue(int v);
template <> std::uint8_t fillValue<std::uint8_t>(int v)
{
    return std::uint8_t(v);
}
template <> std::uint16_t fillValue<std::uint16_t>(int v)
{
    // 257 is 65535 / 255, so the ends meet exactly: 100 becomes 25700 and 255 becomes 65535.
    return std::uint16_t(v * 257);
}

// Paint of one colour with alpha over rect; the rest is unpainted.
template <class T = std::uint8_t>
Holder::PlanePtr paintPlane(const SizeT<int>& size, const RectT<int>& rect, int r, int g, int b,
                            int alpha = 255, int type = DataStorage::ChannelTypeUInt8)
{
    // T and type have to name the same sample type, since fillRect gets the address of a T for a
    // channel created with type. The returned pointer takes ownership of the new plane.
    PixelPlane* p = new PixelPlane(rgba(), type, size);
    const int values[4] = {r, g, b, alpha};
    const int ids[4] = {R, G, B, A};
    for (int i = 0; i < 4; ++i) {
        const T v = fillValue<T>(values[i]);
        p->channelReadWrite(ids[i])->fillRect(rect, &v);
    }
    return Holder::PlanePtr(SmartPtr<PixelPlane>(p));
}

// One value over a whole channel. Any type other than float is filled from a byte, so the callers
// pass only the float and the 8-bit type.
Holder::ChannelPtr channel(const SizeT<int>& size, int type, double value)
{
    DataChannel* c = new DataChannel(size, type);
    if (type == DataStorage::ChannelTypeFloat) {
        const float v = float(value);
        c->fillRect(c->bounds(), &v);
    } else {
        const std::uint8_t v = std::uint8_t(value);
        c->fillRect(c->bounds(), &v);
    }
    return Holder::ChannelPtr(SmartPtr<DataChannel>(c));
}

// Installs colour, bump and damp together, all sized like the visual plane, which therefore has to
// be set first. Outside rect the paint has alpha 0 and bump 0.
void setPaint(Holder& h, const RectT<int>& rect, int r, int g, int b, float bump = 0)
{
    const SizeT<int> size = h.visualPlane.size();
    h.paintColor = paintPlane(size, rect, r, g, b);
    h.paintBump = channel(size, DataStorage::ChannelTypeFloat, 0);
    h.paintBump.data()->fillRect(rect, &bump);
    h.paintDamp = channel(size, DataStorage::ChannelTypeUInt8, 0);
}

// Reads 8-bit samples only; tests with 16-bit planes read their elements themselves.
int at(const PixelPlane& p, int id, int x, int y)
{
    return p.channelReadOnly(id)->getElementT<std::uint8_t>(PointT<int>(x, y));
}

// Renders the full extent with no second target.
void render(Holder& h)
{
    h.UpdateRasterPlane(h.visualPlane.bounds(), nullptr);
}

// Every pixel of plane within tol of (r, g, b, a); reports the first miss.
void expectUniform(const PixelPlane& p, int r, int g, int b, int a, int tol)
{
    // Returning at the first miss keeps a wholly wrong 65 x 65 plane from reporting 16,900
    // failures, one per channel of each pixel.
    const int want[4] = {r, g, b, a};
    const int ids[4] = {R, G, B, A};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            for (int i = 0; i < 4; ++i)
                if (std::abs(at(p, ids[i], x, y) - want[i]) > tol) {
                    ADD_FAILURE() << "channel " << ids[i] << " at (" << x << ", " << y
                                  << "): " << at(p, ids[i], x, y) << ", expected " << want[i] << " +- "
                                  << tol;
                    return;
                }
}

// One render that should give one colour everywhere.
struct UniformCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Runs on a holder whose visual plane already exists and is filled with a stale value.
    std::function<void(Holder&)> setup;
    int r, g, b, a;
    // 0 where the plane must come out cleared; 1 where rounding or dithering may move a level.
    int tol;
};

// An empty fixture; it exists to hand each UniformCase to the test body.
class ArtisticUniform : public ::testing::TestWithParam<UniformCase>
{
};

// The paint colour used throughout; being equal in all three channels, it shows lighting as a
// plain change of level.
const int Grey = 100;
// 100 + 5.46 + 0.5 = 105.96, cut to 105: adding a half before the cast rounds to the nearest
// level.
const int LitGrey = int(Grey + FlatGain + 0.5); // 105

// Assigns backType instead of adding to it, so a texture flag has to be set after this call or it
// is lost. The two colours differ clearly in every channel, which shows which end of the blend a
// pixel came from.
void colourBack(Holder& h, float opacity, float trans)
{
    h.backType = Holder::eBackColor;
    h.colorOpacity = opacity;
    h.colorTrans = trans;
    h.backColor1 = DataStorage::ColorExchange(QColor(200, 40, 10));
    h.backColor2 = DataStorage::ColorExchange(QColor(20, 100, 220));
}

// The expected values follow from the colours of colourBack: half opacity gives 127.5, so alpha
// 128, and a lit grey of 128 gives 128 + 5.46 + 0.5, cut to 133.
const UniformCase UniformCases[] = {
    {"DefaultIsTransparent", [](Holder&) {}, 0, 0, 0, 0, 0},
    {"ColourAtTransitionOneIsFirst", [](Holder& h) { colourBack(h, 1, 1); }, 200, 40, 10, 255, 1},
    {"ColourAtTransitionMinusOneIsSecond", [](Holder& h) { colourBack(h, 1, -1); }, 20, 100, 220, 255, 1},
    {"HalfOpacityIsAlpha128", [](Holder& h) { colourBack(h, 0.5f, 1); }, 200, 40, 10, 128, 1},
    {"ZeroOpacityClears", [](Holder& h) { colourBack(h, 0, 1); }, 0, 0, 0, 0, 0},
    {"TextureWithoutChannelAndNoPaintClears",
     [](Holder& h) {
         // The texture flag is set but no channel is supplied. With no paint either, even the
         // opaque background is expected to vanish.
         colourBack(h, 1, 1);
         h.backType |= Holder::eBackTexture;
     },
     0, 0, 0, 0, 0},
    {"FlatTextureOfRoughnessZeroLightsTheBackground",
     [](Holder& h) {
         // Transition 1 shows the first colour alone, so replacing just that one is enough to get
         // a grey background.
         colourBack(h, 1, 1);
         h.backColor1 = DataStorage::ColorExchange(QColor(128, 128, 128));
         h.backType |= Holder::eBackTexture;
         // The level 90 should not matter: a constant height has no slope, and only slopes tilt
         // the light.
         h.textureBump = channel(SizeT<int>(8, 8), DataStorage::ChannelTypeUInt8, 90);
     },
     int(128 + FlatGain + 0.5), int(128 + FlatGain + 0.5), int(128 + FlatGain + 0.5), 255, 1},
    {"OpaquePaintWinsOverBackgroundAndTexture",
     [](Holder& h) {
         // Transition 0 varies the background across the plane and the texture is given roughness;
         // neither may show through paint of alpha 255.
         colourBack(h, 1, 0);
         h.backType |= Holder::eBackTexture;
         h.textureRough = 3;
         h.textureBump = channel(SizeT<int>(8, 8), DataStorage::ChannelTypeUInt8, 90);
         setPaint(h, h.visualPlane.bounds(), Grey, Grey, Grey);
     },
     LitGrey, LitGrey, LitGrey, 255, 1},
    {"PaintWithoutTextureChannelIsLit",
     [](Holder& h) {
         // The same flag without a channel as in the clearing case, but here there is paint, and
         // that paint must be drawn and lit.
         colourBack(h, 1, 1);
         h.backType |= Holder::eBackTexture;
         setPaint(h, h.visualPlane.bounds(), Grey, Grey, Grey);
     },
     LitGrey, LitGrey, LitGrey, 255, 1},
};

TEST_P(ArtisticUniform, WholePlane)
{
    // 65 x 65: the render crosses a tile edge on both axes.
    HolderPtr h = newHolder(Tile65);
    // Any pixel the render fails to write keeps 77, which none of the cases expects.
    const std::uint8_t stale = 77;
    for (int id : {R, G, B, A})
        h.data()->visualPlane.channelReadWrite(id)->fillRect(h->visualPlane.bounds(), &stale);
    GetParam().setup(*h.data());
    render(*h.data());
    const UniformCase& c = GetParam();
    expectUniform(h->visualPlane, c.r, c.g, c.b, c.a, c.tol);
}

// The last argument names each instance after its case, as in
// Render/ArtisticUniform.WholePlane/DefaultIsTransparent, so that a single case can be run by
// filter.
INSTANTIATE_TEST_SUITE_P(Render, ArtisticUniform, ::testing::ValuesIn(UniformCases),
                         [](const ::testing::TestParamInfo<UniformCase>& info) { return info.param.name; });

TEST(ArtisticRender, ClearingLeavesTheTargetUntouchedAndOutsideRectUnchanged)
{
    // Default holder, scratch target holding 7: cleared visual plane only over the rect.
    HolderPtr h = newHolder(Tile65);
    // A non-zero value distinguishes a pixel that was cleared from one that was never written.
    const std::uint8_t seven = 7;
    for (int id : {R, G, B, A})
        h.data()->visualPlane.channelReadWrite(id)->fillRect(h->visualPlane.bounds(), &seven);
    PixelPlane scratch(rgba(), DataStorage::ChannelTypeUInt8, Tile65);
    for (int id : {R, G, B, A})
        scratch.channelReadWrite(id)->fillRect(scratch.bounds(), &seven);
    // The rectangle is half open: (10, 10) and (29, 29) are its first and last pixels, while (30,
    // 30) and column 9 lie just outside.
    h.data()->UpdateRasterPlane(RectT<int>(10, 10, 30, 30), &scratch);
    expectUniform(scratch, 7, 7, 7, 7, 0);
    EXPECT_EQ(at(h->visualPlane, A, 10, 10), 0);
    EXPECT_EQ(at(h->visualPlane, A, 29, 29), 0);
    EXPECT_EQ(at(h->visualPlane, A, 30, 30), 7);
    EXPECT_EQ(at(h->visualPlane, R, 9, 15), 7);
}

TEST(ArtisticRender, BlendRunsDiagonallyAndTheDitherStaysWithinOneLevel)
{
    // colorTrans 0 on 65 x 40: x0 = y0 = 0, x1 = 64, y1 = 39.
    const SizeT<int> size(65, 40);
    HolderPtr h = newHolder(size);
    colourBack(*h.data(), 1, 0);
    PixelPlane scratch(rgba(), DataStorage::ChannelTypeUInt8, size);
    h.data()->UpdateRasterPlane(RectT<int>(0, 0, 65, 40), &scratch);
    const int c1[3] = {200, 40, 10}, c2[3] = {20, 100, 220};
    const int ids[3] = {R, G, B};
    bool dithered = false;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // The second colour's weight is the mean of the relative x and y positions: 0 at (0,
            // 0), 0.25 at (32, 0) and 1 at (64, 39).
            const double w2 = std::min(1.0, (x / 64.0 + y / 39.0) * 0.5);
            for (int i = 0; i < 3; ++i) {
                // At (32, 0) red is 200 * 0.75 + 20 * 0.25 = 155.
                const double ideal = c1[i] * (1 - w2) + c2[i] * w2;
                const int got = at(h->visualPlane, ids[i], x, y);
                ASSERT_LE(std::fabs(got - ideal), 1.0) << "(" << x << ", " << y << ") channel " << ids[i];
                // Set once any sample differs from plain rounding. A render without dithering
                // would meet the one-level bound above but never set it.
                dithered |= got != int(std::lround(ideal));
            }
            ASSERT_EQ(at(h->visualPlane, A, x, y), 255);
        }
    EXPECT_TRUE(dithered);
    // The scratch target holds the same pixels.
    EXPECT_EQ(at(scratch, G, 64, 39), at(h->visualPlane, G, 64, 39));
    // The two opposite corners must show the unmixed colours, which also fixes the direction of
    // the blend.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(at(h->visualPlane, ids[i], 0, 0), c1[i], 1);
        EXPECT_NEAR(at(h->visualPlane, ids[i], 64, 39), c2[i], 1);
    }
}

TEST(ArtisticRender, ConstantBumpIsFlatUpToEveryBorder)
{
    // Paint bump 5 everywhere: a neighbour read outside the plane or from the
    // wrong tile would tilt the normal at the borders and tile edges; on a
    // one-pixel-wide plane both horizontal neighbours are the centre.
    for (SizeT<int> size :
         {SizeT<int>(1, 20), SizeT<int>(20, 1), Tile65, SizeT<int>(130, 3), SizeT<int>(64, 64)}) {
        // The sizes cover a single column, a single row, one pixel past a tile, three tiles in a
        // row (64 + 64 + 2) and exactly one tile.
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        HolderPtr h = newHolder(size);
        setPaint(*h.data(), h->visualPlane.bounds(), Grey, Grey, Grey, 5.0f);
        render(*h.data());
        // The tolerance is 0: equal neighbours give no slope at all, so bump 5 must light exactly
        // like bump 0.
        expectUniform(h->visualPlane, LitGrey, LitGrey, LitGrey, 255, 0);
    }
}

TEST(ArtisticRender, SlopedBumpShadesByItsSlopeOnly)
{
    // Bump rising to the right (x units per pixel): every interior point has
    // the same normal; the border columns differ one-sidedly, the rows not at all.
    const SizeT<int> size(70, 5);
    HolderPtr h = newHolder(size);
    // Creates the bump channel at height 0; the loop below then writes the slope over it column by
    // column.
    setPaint(*h.data(), h->visualPlane.bounds(), Grey, Grey, Grey);
    DataChannel* bump = h.data()->paintBump.data();
    for (int x = 0; x < size.width; ++x) {
        // Heights run from 0 in column 0 to about 13.8 in column 69. The neighbours of an inner
        // column lie about 0.4 apart, while column 0 and its only neighbour lie about 0.2 apart.
        const float v = 0.2f * x;
        bump->fillRect(RectT<int>(x, 0, x + 1, size.height), &v);
    }
    render(*h.data());
    // Any inner point serves as the reference. The loop passes columns 63 and 64, where a tile
    // ends, and includes the top and bottom rows because the height does not change with y.
    const int inner = at(h->visualPlane, R, 30, 2);
    for (int x = 1; x < size.width - 1; ++x)
        for (int y = 0; y < size.height; ++y)
            ASSERT_EQ(at(h->visualPlane, R, x, y), inner) << x << ", " << y;
    // Facing the light (which comes from the left): brighter than flat; the
    // one-sided difference at the left border tilts half as much.
    EXPECT_GT(inner, LitGrey + 5);
    const int border = at(h->visualPlane, R, 0, 2);
    EXPECT_GT(border, LitGrey);
    EXPECT_LT(border, inner);
}

TEST(ArtisticRender, TileInteriorAndTileEdgesLightAlike)
{
    // Rough paint over a texture and a translucent background, rendered twice
    // with the content moved by one texture period (5 pixels): the points on
    // the tile edges of one render are inside a tile in the other, so the two
    // ways the relief pass reaches a point must give the same pixel. With and
    // without the texture.
    const int shift = 5, extent = 140;
    // Builds the same content at a given offset, so that a pixel at (x, y) in one holder belongs
    // at (x + offset, y + offset) in the other.
    auto content = [](Holder& h, int offset, bool texture) {
        // The transition of 1 keeps the background one colour; a blend would depend on the
        // position in the plane and differ between the two renders.
        colourBack(h, 0.6f, 1);
        if (texture) {
            // The texture is as wide and high as the shift, so moving the content by 5 meets the
            // same texels again.
            DataChannel* tex = new DataChannel(SizeT<int>(shift, shift), DataStorage::ChannelTypeUInt8);
            for (int y = 0; y < shift; ++y)
                for (int x = 0; x < shift; ++x) {
                    // An uneven pattern whose larger values wrap on the cast to a byte; only its
                    // variation matters.
                    const std::uint8_t v = std::uint8_t((x * 53) ^ (y * 97));
                    tex->fillRect(RectT<int>(x, y, x + 1, y + 1), &v);
                }
            h.textureBump = Holder::ChannelPtr(SmartPtr<DataChannel>(tex));
            h.textureRough = 4;
            h.backType |= Holder::eBackTexture;
        }
        const SizeT<int> size = h.visualPlane.size();
        // Lays opaque black paint of height 0 everywhere first. With an offset, the strip to the
        // left of and above the content keeps it.
        setPaint(h, h.visualPlane.bounds(), 0, 0, 0);
        PixelPlane& paint = *h.paintColor.data();
        DataChannel& bump = *h.paintBump.data();
        for (int y = offset; y < size.height; ++y)
            for (int x = offset; x < size.width; ++x) {
                // A value per content point, the same wherever it is placed.
                std::uint32_t seed = std::uint32_t((y - offset) * 1000 + (x - offset)) * 2654435761u;
                const RectT<int> point(x, y, x + 1, y + 1);
                for (int id : {R, G, B, A}) {
                    // Advancing the seed for every channel gives the four samples of a point
                    // different values, while both renders still repeat the same sequence.
                    seed = seed * 1103515245u + 12345u;
                    std::uint8_t v = std::uint8_t(seed >> 20);
                    // Uncovered, opaque and partly covered paint.
                    if (id == A) v = (seed >> 12) % 3 == 0 ? 0 : (seed >> 12) % 3 == 1 ? 255 : v;
                    paint.channelReadWrite(id)->fillRect(point, &v);
                }
                // The top byte divided by 16 gives heights from 0 to 15.94, steep enough between
                // neighbours for wrong lighting to show.
                const float height = float(seed >> 24) / 16.0f;
                bump.fillRect(point, &height);
            }
    };
    for (bool texture : {false, true}) {
        SCOPED_TRACE(texture ? "texture" : "no texture");
        HolderPtr a = newHolder(SizeT<int>(extent, extent));
        // Larger by the shift on both axes, so the moved content still fits completely.
        HolderPtr b = newHolder(SizeT<int>(extent + shift, extent + shift));
        content(*a.data(), 0, texture);
        content(*b.data(), shift, texture);
        render(*a.data());
        render(*b.data());
        int compared = 0;
        // Leaves out the outermost points, because their surroundings differ: column 0 of a has no
        // left neighbour, while its counterpart, column 5 of b, has the black strip beside it. The
        // edge at column 64 of a is compared with column 69 of b, inside a tile.
        for (int y = 1; y < extent - 1; ++y)
            for (int x = 1; x < extent - 1; ++x)
                for (int id : {R, G, B, A}) {
                    ASSERT_NEAR(at(a->visualPlane, id, x, y), at(b->visualPlane, id, x + shift, y + shift), 1)
                        << "channel " << id << " at (" << x << ", " << y << ")";
                    ++compared;
                }
        // Guards against a change of the extents that would leave the loops empty and let the test
        // pass without comparing anything.
        EXPECT_GT(compared, 0);
    }
}

TEST(ArtisticRender, TextureIndicesWrapForAnyScale)
{
    // A 3 x 2 texture with steps: scales below 1 step past the texture many
    // times per pixel; scales no data model allows behave as 1.
    auto renderWithScale = [](float scale) {
        // Each call starts from a fresh holder and returns its visual plane by value, so the
        // result outlives the holder.
        HolderPtr h = newHolder(Tile65);
        colourBack(*h.data(), 1, 1);
        h.data()->backType |= Holder::eBackTexture;
        h.data()->textureRough = 2;
        h.data()->textureScale = scale;
        h.data()->textureBump = channel(SizeT<int>(3, 2), DataStorage::ChannelTypeUInt8, 0);
        // Column 1 of the three becomes high and columns 0 and 2 stay at 0. Column 1 thus lies
        // between equal neighbours and column 2 between unequal ones, which is what tells them
        // apart in the final check.
        const std::uint8_t high = 200;
        h.data()->textureBump.data()->fillRect(RectT<int>(1, 0, 2, 2), &high);
        render(*h.data());
        return h->visualPlane;
    };
    const PixelPlane one = renderWithScale(1);
    for (float scale : {0.25f, 0.01f, 3.5f}) {
        // For these scales the test asks only that the render completes and that the far corner is
        // opaque.
        const PixelPlane p = renderWithScale(scale);
        EXPECT_EQ(at(p, A, 64, 64), 255) << scale;
    }
    for (float scale :
         {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const PixelPlane p = renderWithScale(scale);
        // Nine rows of 65 pixels per scale; reading every eighth row is enough to notice a
        // different texture step.
        for (int y = 0; y < 65; y += 8)
            for (int x = 0; x < 65; ++x)
                ASSERT_EQ(at(p, R, x, y), at(one, R, x, y)) << scale << " at " << x << ", " << y;
    }
    // The relief shows: neighbouring columns differ.
    EXPECT_NE(at(one, R, 1, 1), at(one, R, 2, 1));
}

// Paint rasters as a file might carry them: only usable ones are rendered.
TEST(ArtisticRender, PaintReadFromFilesIsCheckedBeforeRendering)
{
    // Contains (20, 20) and leaves (50, 50) bare, the two points probed for every case.
    const RectT<int> stroke(10, 10, 40, 40);
    // Each case damages its own freshly built holder, so no change carries over to the next.
    auto base = [&] {
        HolderPtr h = newHolder(Tile65);
        colourBack(*h.data(), 1, 1);
        setPaint(*h.data(), stroke, Grey, Grey, Grey);
        return h;
    };
    struct Case
    {
        const char* name;
        std::function<void(Holder&)> change;
        // Whether the paint should still appear after the change; otherwise the background must
        // show as if there were no paint.
        bool painted;
    };
    const Case cases[] = {
        {"eight-bit", [](Holder&) {}, true},
        {"sixteen-bit colour converted",
         [&](Holder& h) {
             // Grey 100 is stored as 25700 here and must still come out as 105 once converted and
             // lit.
             h.paintColor = paintPlane<std::uint16_t>(Tile65, stroke, Grey, Grey, Grey, 255,
                                                      DataStorage::ChannelTypeUInt16);
         },
         true},
        {"colour without alpha", [](Holder& h) { h.paintColor.data()->dropChannel(A); }, false},
        {"eight-bit bump", [](Holder& h) { h.paintBump = channel(Tile65, DataStorage::ChannelTypeUInt8, 0); },
         false},
        {"no bump", [](Holder& h) { h.paintBump = Holder::ChannelPtr(); }, false},
        {"paint of another size",
         [&](Holder& h) {
             // Colour and bump agree with each other at 64 x 65 but not with the 65 x 65 visual
             // plane, so comparing the two paint rasters alone would not reject them.
             h.paintColor = paintPlane(SizeT<int>(64, 65), stroke, Grey, Grey, Grey);
             h.paintBump = channel(SizeT<int>(64, 65), DataStorage::ChannelTypeFloat, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HolderPtr h = base();
        c.change(*h.data());
        render(*h.data());
        // Inside the stroke: lit paint at 105, or the background's red of 200 when the paint is
        // refused.
        EXPECT_NEAR(at(h->visualPlane, R, 20, 20), c.painted ? LitGrey : 200, 1);
        // Outside the stroke the background's green of 40 is expected in every case, so refusing
        // paint must not cost the background.
        EXPECT_NEAR(at(h->visualPlane, G, 50, 50), 40, 1);
        EXPECT_EQ(at(h->visualPlane, A, 20, 20), 255);
    }
}

TEST(ArtisticRender, HalfCoveredPaintCompositesOverTheBackground)
{
    // Paint alpha 128 of grey 100 over an opaque background of 200 in red.
    HolderPtr h = newHolder(Tile65);
    colourBack(*h.data(), 1, 1);
    setPaint(*h.data(), h->visualPlane.bounds(), Grey, Grey, Grey);
    const std::uint8_t half = 128;
    // Overwrites alpha only; the colour samples remain 100, not premultiplied.
    h.data()->paintColor.data()->channelReadWrite(A)->fillRect(RectT<int>(0, 0, 65, 65), &half);
    render(*h.data());
    EXPECT_EQ(at(h->visualPlane, A, 30, 30), 255);
    // ((200 * 127 * 255) / 255 + 105 * 128) / 255 = 152.
    EXPECT_NEAR(at(h->visualPlane, R, 30, 30), (200 * 127 + LitGrey * 128) / 255, 1);
}

TEST(ArtisticHolder, CopiesShareRastersUntilWritten)
{
    HolderPtr h = newHolder(Tile65);
    setPaint(*h.data(), RectT<int>(0, 0, 20, 20), Grey, Grey, Grey);
    h.data()->textureBump = channel(SizeT<int>(8, 8), DataStorage::ChannelTypeUInt8, 3);
    render(*h.data());
    // Copies the holder itself rather than the pointer to it, so each raster inside can be checked
    // for sharing.
    Holder copy(*h);
    // Equal addresses mean that one raster serves both holders. The const accessors are used
    // because asking for write access could itself separate them.
    EXPECT_EQ(copy.paintColor.constData(), h->paintColor.constData());
    EXPECT_EQ(copy.paintBump.constData(), h->paintBump.constData());
    EXPECT_EQ(copy.paintDamp.constData(), h->paintDamp.constData());
    EXPECT_EQ(copy.textureBump.constData(), h->textureBump.constData());
    EXPECT_TRUE(copy.visualPlane.fastIsClone(h->visualPlane));

    // ClearPaint on the copy clones the shared paint first.
    copy.ClearPaint();
    EXPECT_NE(copy.paintColor.constData(), h->paintColor.constData());
    EXPECT_EQ(at(*copy.paintColor, A, 5, 5), 0);
    // The first holder must keep its paint: a clear that wrote into the shared raster would make
    // this alpha 0 as well.
    EXPECT_EQ(at(*h->paintColor, A, 5, 5), 255);
    EXPECT_EQ(at(*h->paintColor, R, 5, 5), Grey);
    EXPECT_EQ(copy.paintBump->getElementT<float>(PointT<int>(5, 5)), 0.0f);
    EXPECT_EQ(copy.textureBump.constData(), h->textureBump.constData());
    // ClearPaint does not render. The visual plane is still the shared one and shows the old paint
    // until UpdateRasterPlane runs.
    EXPECT_TRUE(copy.visualPlane.fastIsClone(h->visualPlane));
}

TEST(ArtisticHolder, UpdateInternalReframesOrDropsThePaintOnly)
{
    HolderPtr h = newHolder(Tile65);
    setPaint(*h.data(), RectT<int>(10, 10, 20, 20), Grey, Grey, Grey, 2.0f);
    colourBack(*h.data(), 1, 1);
    h.data()->textureBump = channel(SizeT<int>(8, 8), DataStorage::ChannelTypeUInt8, 3);
    // A second handle on the pixels, so that the checks below can tell an untouched plane from one
    // rewritten with equal values.
    const PixelPlane visual = h->visualPlane;

    // Rect (10, 10, 20, 20) to (70, 5) of a 128 x 64 extent.
    h.data()->UpdateInternal(SizeT<int>(128, 64), RectT<int>(10, 10, 20, 20), PointT<int>(70, 5));
    // All three paint rasters must take the new extent together, since paint of a size unlike the
    // visual plane's is not rendered.
    EXPECT_EQ(h->paintColor->size(), SizeT<int>(128, 64));
    EXPECT_EQ(h->paintBump->size(), SizeT<int>(128, 64));
    EXPECT_EQ(h->paintDamp->size(), SizeT<int>(128, 64));
    EXPECT_EQ(at(*h->paintColor, A, 70, 5), 255);
    // The move is by (60, -5): the source's last pixel (19, 19) lands on (79, 14), and (80, 15) is
    // the first one past it.
    EXPECT_EQ(at(*h->paintColor, A, 79, 14), 255);
    EXPECT_EQ(at(*h->paintColor, A, 80, 15), 0);
    // The old position is empty, so the paint was moved and not duplicated.
    EXPECT_EQ(at(*h->paintColor, A, 10, 10), 0);
    // Bump travels with the colour: this is source point (15, 15).
    EXPECT_EQ(h->paintBump->getElementT<float>(PointT<int>(75, 10)), 2.0f);
    EXPECT_EQ(h->paintBump->getElementT<float>(PointT<int>(10, 10)), 0.0f);
    // The visual plane keeps its pixels and its 65 x 65 size; giving it the new extent is left to
    // the caller.
    EXPECT_TRUE(h->visualPlane.fastIsClone(visual));

    // An extent with one zero side holds no pixels, so the paint rasters are released rather than
    // kept at size 0.
    h.data()->UpdateInternal(SizeT<int>(0, 64), RectT<int>(), PointT<int>());
    EXPECT_FALSE(h->paintColor);
    EXPECT_FALSE(h->paintBump);
    EXPECT_FALSE(h->paintDamp);
    EXPECT_TRUE(h->textureBump);
    EXPECT_EQ(h->backType, Holder::eBackType(Holder::eBackColor));
    EXPECT_TRUE(h->visualPlane.fastIsClone(visual));
}

TEST(ArtisticLayerTest, KindAndHolderlessLayer)
{
    ArtisticLayer layer;
    EXPECT_EQ(layer.LayerType(), LayerTypeArtistic);
    EXPECT_EQ(layer.LayerCaps(), 6u);
    EXPECT_EQ(layer.objectName(), QStringLiteral("ArtisticLayer"));
    // The class name comes from the class's own meta-object; without the Q_OBJECT macro Qt would
    // report the nearest base class that has one.
    EXPECT_STREQ(layer.metaObject()->className(), "Qorva::Document::ArtisticLayer");
    // Without a holder the layer must still answer, with a plane of width 0 and empty bounds.
    EXPECT_EQ(layer.RasterPlane().width(), 0);
    EXPECT_TRUE(layer.OpacityBounds().isEmpty());

    // Overrides only the callback for this kind of layer, so seen stays null if Accept dispatches
    // to another one.
    struct Visitor : LayerVisitor
    {
        Visitor() : LayerVisitor(true, true) {}
        void VisitArtisticLayer(const ArtisticLayer* l) override { seen = l; }
        const ArtisticLayer* seen = nullptr;
    } visitor;
    layer.Accept(&visitor);
    EXPECT_EQ(visitor.seen, &layer);
}

// A 100 x 80 layer with a grey stroke (20, 20, 60, 40) of bump 1 over no
// background, rendered.
const SizeT<int> DocSize(100, 80);
// Half open and 40 x 20 pixels; its centre (40, 30) is the point the transform test follows.
const RectT<int> Stroke(20, 20, 60, 40);

// Renders before handing the holder over, so the layer starts with a visual plane that matches its
// paint, at offset (0, 0).
shared_ptr<ArtisticLayer> strokeLayer()
{
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    HolderPtr h = newHolder(DocSize);
    setPaint(*h.data(), Stroke, Grey, Grey, Grey, 1.0f);
    render(*h.data());
    layer.data()->SetDataHolder(h);
    return layer;
}

TEST(ArtisticGeometry, FastMoveAndNoOpMoveKeepTheHolderShared)
{
    shared_ptr<ArtisticLayer> layer = strokeLayer();
    // Clone returns a pointer to a base class, hence the cast; the shared_ptr takes ownership of
    // the new object.
    shared_ptr<ArtisticLayer> copy(static_cast<ArtisticLayer*>(layer->Clone()));
    const Holder* shared = layer->dataHolder().constData();

    // A fast move changes the offset alone. It need not be a multiple of 64, and the pixels and
    // the paint stay shared with the first layer.
    copy.data()->Translate(PointT<int>(13, -7), DocSize, eXFormStrategy(Fast));
    EXPECT_EQ(copy->offset(), PointT<int>(13, -7));
    EXPECT_EQ(copy->dataHolder().constData(), shared);
    EXPECT_EQ(copy->RasterPlane().size(), DocSize);

    shared_ptr<ArtisticLayer> still(static_cast<ArtisticLayer*>(layer->Clone()));
    // A move by nothing must not separate the holder either, even without the fast strategy.
    still.data()->Translate(PointT<int>(0, 0), DocSize, eXFormStrategy());
    EXPECT_EQ(still->dataHolder().constData(), shared);
    EXPECT_EQ(still->offset(), PointT<int>(0, 0));
}

TEST(ArtisticGeometry, MoveCarriesThePaintWithThePlane)
{
    // Moved by (-30, 17): the plane grows to the grid at (-64, 0); a fresh
    // render of the moved paint gives the moved pixels.
    shared_ptr<ArtisticLayer> layer = strokeLayer();
    shared_ptr<ArtisticLayer> moved(static_cast<ArtisticLayer*>(layer->Clone()));
    moved.data()->Translate(PointT<int>(-30, 17), DocSize, eXFormStrategy());
    // The stroke's left edge moves to 20 - 30 = -10, outside the document, so the plane starts at
    // the next multiple of 64 to the left. From -64 to the document's right edge at 100 makes the
    // width of 164.
    EXPECT_EQ(moved->offset(), PointT<int>(-64, 0));
    EXPECT_EQ(moved->RasterPlane().size(), SizeT<int>(164, 80));
    // The bounds are in plane coordinates: left is 20 - 30 + 64 = 54 and top 20 + 17 - 0 = 37.
    EXPECT_EQ(moved->OpacityBounds(), RectT<int>(54, 37, 94, 57));
    const Holder& h = *moved->dataHolder();
    EXPECT_NE(&h, layer->dataHolder().constData());
    EXPECT_EQ(h.paintColor->size(), SizeT<int>(164, 80));
    EXPECT_EQ(h.paintBump->size(), SizeT<int>(164, 80));

    // A copy is rendered so that the moved layer's own pixels stay available for the comparison.
    Holder again(h);
    render(again);
    // The window covers the stroke's new bounds with a margin, so relief at the edges of the paint
    // is compared too.
    for (int y = 30; y < 60; ++y)
        for (int x = 50; x < 100; ++x)
            for (int id : {R, A})
                ASSERT_EQ(at(again.visualPlane, id, x, y), at(h.visualPlane, id, x, y)) << x << ", " << y;
    // The first layer is untouched.
    EXPECT_EQ(layer->offset(), PointT<int>(0, 0));
    EXPECT_EQ(layer->RasterPlane().size(), DocSize);
    EXPECT_EQ(layer->OpacityBounds(), Stroke);
}

TEST(ArtisticGeometry, TransformRendersThePaintUnlessFast)
{
    // The source's visual plane is painted red where its paint is grey, so
    // the two ways of producing the pixels are told apart.
    shared_ptr<ArtisticLayer> source = strokeLayer();
    const std::uint8_t full = 255, none = 0;
    {
        // The reference is confined to this block: the layer is cloned further down, and writing
        // through it after that could reach pixels shared with the clones.
        PixelPlane& v = source.data()->rwDataHolder().data()->visualPlane;
        v.channelReadWrite(R)->fillRect(Stroke, &full);
        v.channelReadWrite(G)->fillRect(Stroke, &none);
        v.channelReadWrite(B)->fillRect(Stroke, &none);
    }
    // Parameters are written directly here, which leaves the matrices behind until UpdateMatrices
    // has run.
    sDocXForm form = source->GetXForm(true);
    form.scaleX = 2;
    form.UpdateMatrices();
    const PointT<double> centre = form.ContentsToImage(PointT<double>(40, 30));

    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "bicubic");
        shared_ptr<ArtisticLayer> target(static_cast<ArtisticLayer*>(source->Clone()));
        target.data()->Transform(source.get(), form, DocSize, fast ? eXFormStrategy(Fast) : eXFormStrategy());
        const Holder& h = *target->dataHolder();
        // The form yields document coordinates, while the plane is indexed from its own left-top
        // corner, so the offset is subtracted.
        const int x = int(centre.x) - target->offset().x, y = int(centre.y) - target->offset().y;
        EXPECT_EQ(at(h.visualPlane, A, x, y), 255);
        if (fast) {
            // Red means that the existing pixels were resampled. The paint rasters stay shared and
            // untransformed.
            EXPECT_EQ(at(h.visualPlane, R, x, y), 255);
            EXPECT_EQ(at(h.visualPlane, G, x, y), 0);
            EXPECT_EQ(h.paintColor.constData(), source->dataHolder()->paintColor.constData());
        } else {
            // Grey means that the paint was transformed and rendered again; resampling alone would
            // have given 255 and 0.
            EXPECT_NEAR(at(h.visualPlane, R, x, y), LitGrey, 1);
            EXPECT_NEAR(at(h.visualPlane, G, x, y), LitGrey, 1);
            EXPECT_EQ(h.paintColor->size(), h.visualPlane.size());
            EXPECT_EQ(at(*h.paintColor, A, x, y), 255);
        }
        // Holds for both strategies; for a negative offset the remainder is 0 as well when it lies
        // on the grid, as with -64.
        EXPECT_EQ(target->offset().x % 64, 0);
        EXPECT_EQ(target->offset().y % 64, 0);
    }
    // The source keeps its own holder and pixels.
    EXPECT_EQ(at(source->RasterPlane(), R, 30, 30), 255);
    // Its paint still has the first size, so Transform built new rasters for the target instead of
    // resizing shared ones.
    EXPECT_EQ(source->dataHolder()->paintColor->size(), DocSize);
}

TEST(ArtisticGeometry, InitValidationConvertsOrReplaces)
{
    DocumentData doc;
    doc.SetSize(DocSize);
    doc.SetChannelSet(rgba());
    // The layers below are built with 8-bit planes, so validation has a type to convert in both
    // cases.
    doc.SetChannelType(DataStorage::ChannelTypeUInt16);

    // Same geometry, other sample type: converted, the paint and offset kept.
    {
        shared_ptr<ArtisticLayer> layer = strokeLayer();
        // Holds the paint itself, so that the address compared after validation still belongs to a
        // live raster.
        const Holder::PlanePtr paint = layer->dataHolder()->paintColor;
        layer->InitValidation(&doc);
        const PixelPlane& v = layer->RasterPlane();
        EXPECT_EQ(v.commonType(), DataStorage::ChannelTypeUInt16);
        EXPECT_EQ(v.size(), DocSize);
        EXPECT_EQ(layer->offset(), PointT<int>(0, 0));
        // The same raster as before: the visual plane takes the document's sample type while the
        // paint stays 8-bit.
        EXPECT_EQ(layer->dataHolder()->paintColor.constData(), paint.constData());
        // Full coverage stays full in the wider type: 255 becomes 65535.
        EXPECT_EQ(v.channelReadOnly(A)->getElementT<std::uint16_t>(PointT<int>(30, 30)), 65535);
        EXPECT_EQ(layer->OpacityBounds(), Stroke);
    }
    // A plane of 50 x 40 at (10, 10): re-placed on the grid over the document, the paint with it.
    {
        shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
        HolderPtr h = newHolder(SizeT<int>(50, 40));
        setPaint(*h.data(), RectT<int>(0, 0, 10, 10), Grey, Grey, Grey);
        render(*h.data());
        layer.data()->SetDataHolder(h);
        // Set after rendering; the paint at (0, 0, 10, 10) in the plane now lies at (10, 10, 20,
        // 20) in the document.
        layer.data()->SetOffset(PointT<int>(10, 10));
        layer->InitValidation(&doc);
        EXPECT_EQ(layer->offset(), PointT<int>(0, 0));
        EXPECT_EQ(layer->RasterPlane().size(), DocSize);
        EXPECT_EQ(layer->dataHolder()->paintColor->size(), DocSize);
        // (15, 15) was point (5, 5) of the old plane. In the new plane (5, 5) must be bare, which
        // fails if the paint kept its old coordinates.
        EXPECT_EQ(at(*layer->dataHolder()->paintColor, A, 15, 15), 255);
        EXPECT_EQ(at(*layer->dataHolder()->paintColor, A, 5, 5), 0);
        EXPECT_EQ(layer->OpacityBounds(), RectT<int>(10, 10, 20, 20));
    }
}

TEST(ArtisticEndToEnd, SixteenBitVersionMovedAndTurned)
{
    // 200 x 150 RGBA 16-bit; two-colour background, a tiled 16 x 16 texture,
    // a green stroke (40, 60, 120, 72) with a ridge of relief.
    const SizeT<int> docSize(200, 150);
    const RectT<int> stroke(40, 60, 120, 72);
    shared_ptr<DocumentData> first(new DocumentData);
    first.data()->SetSize(docSize);
    first.data()->SetChannelSet(rgba());
    first.data()->SetChannelType(DataStorage::ChannelTypeUInt16);

    HolderPtr h(SmartPtr<Holder>(new Holder));
    Holder& hd = *h.data();
    // Combining two enumerators yields an integer, so the result is cast back to the flag type.
    hd.backType = Holder::eBackType(Holder::eBackColor | Holder::eBackTexture);
    hd.colorTrans = 0;
    hd.textureRough = 4;
    DataChannel* texture = new DataChannel(SizeT<int>(16, 16), DataStorage::ChannelTypeUInt8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A checkerboard of 4 x 4 squares: (0, 0) is 0, (4, 0) is 120 and (4, 4) is 0 again,
            // repeating every 8 pixels.
            const std::uint8_t v = std::uint8_t(((x / 4 + y / 4) & 1) * 120);
            texture->fillRect(RectT<int>(x, y, x + 1, y + 1), &v);
        }
    hd.textureBump = Holder::ChannelPtr(SmartPtr<DataChannel>(texture));
    // Built from the document's own channel set, sample type, size and profile, so the layer
    // already fits when it is validated.
    hd.visualPlane = PixelPlane(first->channelSet(), first->channelType(), docSize, first->profile());
    // The paint is 8-bit although the document is 16-bit, so the render has to widen it.
    hd.paintColor = paintPlane(docSize, stroke, 0, 200, 0);
    hd.paintBump = channel(docSize, DataStorage::ChannelTypeFloat, 0);
    hd.paintDamp = channel(docSize, DataStorage::ChannelTypeUInt8, 0);
    for (int y = stroke.top; y < stroke.bottom; ++y) {
        // Highest in the middle rows: 2.75 at y 65 and 66, falling to 0.25 at y 60 and 71.
        const float ridge = 3.0f - std::fabs(y - 65.5f) * 0.5f;
        hd.paintBump.data()->fillRect(RectT<int>(stroke.left, y, stroke.right, y + 1), &ridge);
    }
    render(hd);
    shared_ptr<Layer> layer(new ArtisticLayer);
    static_cast<ArtisticLayer*>(layer.data())->SetDataHolder(h);
    // Validated before it is added, while this test holds the only reference to the layer.
    layer->InitValidation(first.get());
    const unsigned id = first.data()->internalAddLayer(layer, 0, 0, 0);
    // Address and pixels are noted now, to show at the end that editing the second version left
    // them alone.
    const Holder* firstHolder = static_cast<const ArtisticLayer*>(layer.get())->dataHolder().constData();
    const PixelPlane firstPlane = layer->RasterPlane();
    auto green16 = [](const PixelPlane& p, int x, int y) {
        return p.channelReadOnly(G)->getElementT<std::uint16_t>(PointT<int>(x, y));
    };
    auto red16 = [](const PixelPlane& p, int x, int y) {
        return p.channelReadOnly(R)->getElementT<std::uint16_t>(PointT<int>(x, y));
    };
    // Paint: far more green than red; background: grey, red and green alike.
    auto isPaint = [&](const PixelPlane& p, int x, int y) {
        // The paint is 200 in green and 0 in red, about 51,400 apart in 16 bits; the wide margin
        // leaves room for lighting. The samples are promoted to int, so a negative difference is
        // handled correctly.
        return green16(p, x, y) - red16(p, x, y) > 15000;
    };
    auto isBackground = [&](const PixelPlane& p, int x, int y) {
        // The lower limit on red keeps black or cleared pixels, whose channels are equal too, from
        // counting as background.
        return std::abs(green16(p, x, y) - red16(p, x, y)) < 3000 && red16(p, x, y) > 30000;
    };
    // Proves that both classifiers work on the unedited render before they judge the edited one:
    // (80, 66) lies in the stroke and (80, 50) above it.
    ASSERT_TRUE(isPaint(firstPlane, 80, 66));
    ASSERT_TRUE(isBackground(firstPlane, 80, 50));

    // Copying the version leaves its layers shared. The rw accessors on the way to the child
    // provide the one this version may write, so the first version keeps its own.
    shared_ptr<DocumentData> second(new DocumentData(*first));
    ArtisticLayer* l = static_cast<ArtisticLayer*>(second.data()->rwRoot().data()->rwGetChild(id).data());
    l->Translate(PointT<int>(-30, 12), docSize, eXFormStrategy());
    // Transform reads from a layer and writes to another, so the moved state is frozen in a clone
    // first.
    shared_ptr<Layer> source(static_cast<Layer*>(l->Clone()));
    sDocXForm form = source->GetXForm(true);
    form.angle = 15;
    form.UpdateMatrices();
    l->Transform(source.get(), form, docSize, eXFormStrategy());

    // The stroke's centre (80, 66) moved to (50, 78), then turned with the form.
    const tAffineTransform<double> m =
        tAffineTransform<double>::translation(-form.contentsRect.left, -form.contentsRect.top) * form.matrix;
    // The form's matrix expects coordinates that start at the contents' corner, hence the
    // translation put in front of it. Adding 0.5 maps the pixel's centre rather than its corner,
    // and taking it off again gives the index.
    const PointT<int> centre(int(std::lround(m.mapX(50 + 0.5, 78 + 0.5) - 0.5)),
                             int(std::lround(m.mapY(50 + 0.5, 78 + 0.5) - 0.5)));
    const PixelPlane& v = l->RasterPlane();
    // From document coordinates to those of the plane, whose offset may have changed with the
    // transform.
    const int cx = centre.x - l->offset().x, cy = centre.y - l->offset().y;
    EXPECT_TRUE(isPaint(v, cx, cy)) << green16(v, cx, cy) << " " << red16(v, cx, cy);
    EXPECT_EQ(v.channelReadOnly(A)->getElementT<std::uint16_t>(PointT<int>(cx, cy)), 65535);
    // Where the stroke was, the background shows.
    EXPECT_TRUE(isBackground(v, 80 - l->offset().x, 66 - l->offset().y));
    EXPECT_EQ(v.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra),
              first->channelSet());
    // Moving and turning must not fall back to the 8-bit type of the paint.
    EXPECT_EQ(v.commonType(), DataStorage::ChannelTypeUInt16);

    // The first version's layer and holder are as they were.
    const ArtisticLayer* original = static_cast<const ArtisticLayer*>(first->GetLayer(id).get());
    // The first version still returns the very object that was added, not an equal copy.
    EXPECT_EQ(original, layer.get());
    // Same holder, offset, pixels and paint size as before: an edit that skipped the copy-on-write
    // would show up in one of these.
    EXPECT_EQ(original->dataHolder().constData(), firstHolder);
    EXPECT_EQ(original->offset(), PointT<int>(0, 0));
    EXPECT_TRUE(original->RasterPlane().fastIsClone(firstPlane));
    EXPECT_EQ(firstHolder->paintColor->size(), docSize);
    EXPECT_NE(l->dataHolder().constData(), firstHolder);
}

} // namespace
} // namespace Document
} // namespace Qorva
