// The span fill against the element-by-element wave it replaced: the
// contiguous magic wand over the wand's own cases and over random maps of
// every sample type, and the generic wave (the default row test) with marks
// already on the map, several seeds and caller-chosen marks. Both must give
// the same map bit for bit and the same bounds.
#include "raster/select/MagicWand.h"
#include "raster/select/WandSource.h"
#include "raster/select/cSeedWave.h"
#include "raster/select/tests/PointWaveReference.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;

namespace {

const ChannelSet Gray(1, ChannelGray);
const ChannelSet Rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
const ChannelSet Rgba = ChannelSet::standardChannels(ColorSpaceRGB, /*withAlpha=*/true);

// The old wave with the wand's condition, as the contiguous wand ran it.
template <class T> class ReferenceWand : public PointWaveReference
{
public:
    // The channels are held by pointer and must outlive this object. m_channels is declared first
    // and so is ready when the cursors, buffers and seed values are sized to it, one entry per
    // channel at the same index.
    ReferenceWand(DataChannel* map, const PixelPlane& source, const ChannelSet& channels, int tolerance)
        : PointWaveReference(map),
          m_channels(wandChannels(source, channels, WandSample<T>::type, map->size())),
          m_tolerance(WandSample<T>::tolerance(tolerance))
    {
        for (const DataChannel* c : m_channels)
            m_cursors.emplace_back(c, -1);
        m_buffers.resize(m_channels.size());
        m_seed.resize(m_channels.size());
    }

protected:
    // An element matches only if every channel is within tolerance of the seed, and the first
    // channel that is not ends the test.
    bool isCondition(const PointT<int>& p) const override
    {
        for (size_t i = 0; i < m_buffers.size(); ++i)
            if (!WandSample<T>::within(m_buffers[i][((p.y & 63) << 6) | (p.x & 63)], m_seed[i], m_tolerance))
                return false;
        return true;
    }
    // One channel with mixed samples is enough to send the tile through the element-by-element
    // path.
    bool isTileMonotone(int tile) const override
    {
        for (const DataChannel* c : m_channels)
            if (!c->isTileMonotone(tile)) return false;
        return true;
    }
    bool isTileCondition(int tile) const override
    {
        for (size_t i = 0; i < m_channels.size(); ++i) {
            // Left unset until the call below writes it, which relies on isTileMonotone having
            // returned true for this tile.
            T v;
            m_channels[i]->getTileMonotoneValue(tile, &v);
            if (!WandSample<T>::within(v, m_seed[i], m_tolerance)) return false;
        }
        return true;
    }
    // All cursors move together, so that the buffers show the same tile in every channel when
    // isCondition indexes them. The cast needs T to be the stored sample type, which is why the
    // constructor asks wandChannels for that type.
    void prepareTile(int tile) override
    {
        for (size_t i = 0; i < m_cursors.size(); ++i) {
            m_cursors[i].switchTo(tile);
            m_buffers[i] = reinterpret_cast<const T*>(m_cursors[i].data());
        }
    }
    void prepareSeed(const PointT<int>& seed) override
    {
        for (size_t i = 0; i < m_channels.size(); ++i)
            m_seed[i] = m_channels[i]->template getElementT<T>(seed);
    }

private:
    std::vector<const DataChannel*> m_channels;
    std::vector<DataChannel::TileReadOnly> m_cursors;
    std::vector<const T*> m_buffers;
    std::vector<T> m_seed;
    T m_tolerance;
};

// Runs the wand and the old wave from the same seed on separate maps. T must be the sample type of
// the plane.
template <class T>
void expectSameAsOldWave(const PixelPlane& plane, const ChannelSet& channels, PointT<int> seed, int tolerance,
                         const std::string& what)
{
    DataChannel now;
    const RectT<int> r = magicWandMap(now, plane, channels, seed, tolerance, /*contiguous=*/true, false, 0);
    // The old wave writes into a map that has to exist at its full size, while the wand is handed
    // an empty channel to set up.
    DataChannel old(plane.size(), ChannelTypeUInt8);
    ReferenceWand<T> wave(&old, plane, channels, tolerance);
    // 255 is the filled value in the wand's map, so the reference has to use it for the two to be
    // equal. The rejected mark 1 is reset to 0 before the comparison.
    wave.setMarks(0, 255, 1);
    wave.processSeed(seed);
    // A mismatch leaves only this helper: the bounds are not compared, but the caller goes on with
    // its next seed or tolerance.
    ASSERT_EQ(readChannel<unsigned char>(now), readChannel<unsigned char>(old)) << what;
    EXPECT_EQ(r, wave.m_bounds) << what;
}

// Anything other than the two integer types counts as float, so T must be one of the three sample
// types used here.
template <class T> int typeOf()
{
    return std::is_same<T, unsigned char>::value    ? ChannelTypeUInt8
           : std::is_same<T, unsigned short>::value ? ChannelTypeUInt16
                                                    : ChannelTypeFloat;
}

// A plane whose channel c at (x, y) is value(c, x, y).
template <class T>
PixelPlane planeOf(const ChannelSet& set, int w, int h, const std::function<T(int, int, int)>& value)
{
    PixelPlane plane(set, typeOf<T>(), SizeT<int>(w, h));
    // Counts positions in the set and not channel ids: value sees 0, 1, 2 for Rgb whatever the ids
    // are.
    int c = 0;
    for (Channel id : set) {
        std::vector<T> v(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v[size_t(y) * w + x] = value(c, x, y);
        fillChannel(*plane.channelReadWrite(int(id)), v);
        ++c;
    }
    return plane;
}

// The wand's own cases: each builds its plane and names its seeds and tolerances.
struct WandCase
{
    const char* name;
    std::function<void()> run;
};

std::vector<WandCase> wandCases()
{
    return {
        {"squares touching at a corner across the tile edge",
         [] {
             auto in = [](int x, int y, int l, int t, int r, int b) {
                 return x >= l && x < r && y >= t && y < b;
             };
             // 130 x 130 gives a third row and column of tiles only two elements wide. The first
             // two squares meet at (63, 63) and (64, 64), in diagonally opposite tiles; the third
             // stands alone and must stay unselected from all three seeds.
             const PixelPlane p = planeOf<unsigned char>(Gray, 130, 130, [&](int, int x, int y) {
                 return (in(x, y, 50, 50, 64, 64) || in(x, y, 64, 64, 70, 70) || in(x, y, 100, 10, 110, 20))
                            ? 100
                            : 0;
             });
             for (PointT<int> s : {PointT<int>(55, 55), PointT<int>(0, 0), PointT<int>(65, 65)})
                 expectSameAsOldWave<unsigned char>(p, Gray, s, 5, "squares");
         }},
        {"tolerance edges per sample type",
         [] {
             // The seed is the 0 in the first column, and 9, 10 and 11 lie just below, at and just
             // above the tolerance of 10.
             const unsigned char b[5] = {0, 9, 10, 11, 200};
             const PixelPlane p8 = planeOf<unsigned char>(Gray, 5, 3, [&](int, int x, int) { return b[x]; });
             for (int t : {0, 10, 255})
                 expectSameAsOldWave<unsigned char>(p8, Gray, PointT<int>(0, 1), t, "8-bit");
             // One 8-bit step is 65535 / 255 = 257 in 16 bits, so 256, 257 and 258 surround a
             // tolerance of 1.
             const unsigned short s[5] = {0, 256, 257, 258, 65535};
             const PixelPlane p16 =
                 planeOf<unsigned short>(Gray, 5, 3, [&](int, int x, int) { return s[x]; });
             for (int t : {0, 1, 255})
                 expectSameAsOldWave<unsigned short>(p16, Gray, PointT<int>(0, 1), t, "16-bit");
             // 51 / 255 is 0.2, so the third value sits on the tolerance of 51, with 0.1 inside it
             // and 0.21 just beyond.
             const float f[5] = {0.f, 0.1f, 51.f / 255.f, 0.21f, std::numeric_limits<float>::quiet_NaN()};
             const PixelPlane pf = planeOf<float>(Gray, 5, 3, [&](int, int x, int) { return f[x]; });
             for (int t : {0, 51, 255})
                 for (int sx : {0, 4}) // a NaN seed matches nothing, not even itself
                     expectSameAsOldWave<float>(pf, Gray, PointT<int>(sx, 1), t, "float");
         }},
        {"uniform 16-bit image settled by whole tiles",
         [] {
             // The seed is the last element, in a tile only 2 wide and 6 high, so the fill has to
             // spread up and to the left, against the raster order of the passes.
             const PixelPlane p = planeOf<unsigned short>(Gray, 130, 70, [](int, int, int) { return 777; });
             expectSameAsOldWave<unsigned short>(p, Gray, PointT<int>(129, 69), 0, "uniform");
         }},
        {"only the chosen channels count",
         [] {
             // Colour is 0 everywhere, while the fourth channel is 255 except for a run of 0 in
             // the top row from column 35. The colour wand must ignore that run and take the whole
             // plane; the alpha wand must leave those 35 elements out.
             const PixelPlane p = planeOf<unsigned char>(Rgba, 70, 10, [](int c, int x, int y) {
                 return c == 3 && y == 0 && x >= 35 ? 0 : (c == 3 ? 255 : 0);
             });
             expectSameAsOldWave<unsigned char>(p, Rgb, PointT<int>(0, 0), 0, "colour");
             expectSameAsOldWave<unsigned char>(p, ChannelSet(1, ChannelAlpha), PointT<int>(0, 0), 0,
                                                "alpha");
         }},
        {"square in a 16-bit field and float values beyond one",
         [] {
             // The square spans 60..69 both ways and so lies in four tiles. It is selected from
             // inside first, then left as a hole by the fill of the field.
             const PixelPlane p = planeOf<unsigned short>(Gray, 100, 100, [](int, int x, int y) {
                 return x >= 60 && x < 70 && y >= 60 && y < 70 ? 10 : 1000;
             });
             expectSameAsOldWave<unsigned short>(p, Gray, PointT<int>(65, 65), 0, "square");
             expectSameAsOldWave<unsigned short>(p, Gray, PointT<int>(0, 0), 0, "field");
             // The zeros form a square of 25 elements, with a column of 1.5 along its right side.
             // That column lies outside the usual 0 to 1 range and exactly 1 away from the 0.5 of
             // the field.
             const PixelPlane f = planeOf<float>(Gray, 20, 20, [](int, int x, int y) {
                 return x == 10 && y >= 4 && y < 11 ? 1.5f
                                                    : (x >= 5 && x < 10 && y >= 5 && y < 10 ? 0.f : 0.5f);
             });
             expectSameAsOldWave<float>(f, Gray, PointT<int>(6, 6), 0, "float inner");
             expectSameAsOldWave<float>(f, Gray, PointT<int>(0, 0), 255, "float outer");
         }},
    };
}

} // namespace

TEST(SpanFill, WandCasesMatchTheOldWave)
{
    for (const WandCase& c : wandCases()) {
        // Lives for one turn of the loop and adds the case's name to any failure inside run.
        SCOPED_TRACE(c.name);
        c.run();
    }
}

template <class T> class SpanFillRandom : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(SpanFillRandom, SampleTypes);

TYPED_TEST(SpanFillRandom, RandomMapsMatchTheOldWave)
{
    using T = TypeParam;
    // Few levels so that areas wind across tile edges; a third of the tiles uniform.
    const int sizes[][2] = {{65, 65}, {130, 70}, {1, 150}, {257, 3}, {200, 129}, {192, 192}, {300, 260}};
    std::mt19937 rng(11);
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        for (int channels : {1, 3}) {
            // Two to four levels, 40 apart, with noise of 0..7 on top. Samples of one level differ
            // by at most 7, those of neighbouring levels by 33 to 47. The tolerances 0..47 drawn
            // below therefore range from splitting a level to joining neighbouring ones.
            const int levels = 2 + int(rng() % 3);
            std::vector<std::vector<int>> v(3, std::vector<int>(size_t(w) * h));
            for (auto& plane : v)
                for (int& x : plane)
                    x = int(rng() % levels) * 40 + int(rng() % 8);
            for (int ty = 0; ty * 64 < h; ++ty)
                for (int tx = 0; tx * 64 < w; ++tx) {
                    if (rng() % 3) continue;
                    // One value without noise, written to all three planes, because a tile counts
                    // as uniform only if it is so in every channel.
                    const int c = int(rng() % levels) * 40;
                    for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                        for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                            for (auto& plane : v)
                                plane[size_t(y) * w + x] = c;
                }
            const ChannelSet set = channels == 1 ? Gray : Rgb;
            const PixelPlane plane = planeOf<T>(set, w, h, [&](int c, int x, int y) {
                // The same raw value is scaled to each type, by 257 for 16 bits and by 1 / 255 for
                // float, so a tolerance means the same distance in all three. The largest raw
                // value is 3 * 40 + 7 = 127, and 127 * 257 = 32639 still fits 16 bits.
                const int raw = v[size_t(c)][size_t(y) * w + x];
                return std::is_same<T, float>::value            ? T(float(raw) / 255.f)
                       : std::is_same<T, unsigned short>::value ? T(raw * 257)
                                                                : T(raw);
            });
            for (int k = 0; k < 4; ++k) {
                const PointT<int> seed(int(rng() % w), int(rng() % h));
                const int tol = int(rng() % 48);
                // The text names size, channels and tolerance, enough to find the failing
                // combination among the random ones.
                expectSameAsOldWave<T>(plane, set, seed, tol,
                                       std::to_string(w) + "x" + std::to_string(h) + " channels " +
                                           std::to_string(channels) + " tolerance " + std::to_string(tol));
            }
        }
    }
}

namespace {

// The generic waves: fill where the source equals its value at the seed; a
// constant source tile is uniform for the fill. The new one keeps the default
// row test, so the element-by-element condition is exercised through it.
template <class Base> class EqualValue : public Base
{
public:
    // Works over either base because both take the map in the constructor and call the same
    // virtual methods; the condition is thus the same code for both waves.
    EqualValue(DataChannel* map, const DataChannel* source)
        : Base(map), m_source(source), m_reader(source, -1)
    {
    }

protected:
    bool isCondition(const PointT<int>& p) const override
    {
        return m_data[((p.y & 63) << 6) | (p.x & 63)] == m_seedValue;
    }
    bool isTileMonotone(int tile) const override { return m_source->isTileMonotone(tile); }
    bool isTileCondition(int tile) const override
    {
        unsigned char v = 0;
        m_source->getTileMonotoneValue(tile, &v);
        return v == m_seedValue;
    }
    void prepareTile(int tile) override
    {
        m_reader.switchTo(tile);
        m_data = m_reader.data();
    }
    void prepareSeed(const PointT<int>& seed) override
    {
        // Taken from the source, which the fills do not write to, so both waves match against the
        // same value whatever their maps hold.
        m_seedValue = m_source->getElementT<unsigned char>(seed);
    }

private:
    const DataChannel* m_source;
    DataChannel::TileReadOnly m_reader;
    const unsigned char* m_data = nullptr;
    unsigned char m_seedValue = 0;
};

} // namespace

TEST(SpanFill, GenericWaveWithMarksOnTheMapMatchesTheOldWave)
{
    // Map: 0 free, with scattered 7s (barriers), whole tiles of 7 and stray
    // rejected marks; several single and vector seeds, default and chosen marks.
    std::mt19937 rng(5);
    // 65 x 129 ends in tiles one element wide and one high, and 320 x 64 is a single row of five
    // tiles.
    for (const auto& size : {std::make_pair(200, 150), std::make_pair(65, 129), std::make_pair(320, 64)}) {
        const int w = size.first, h = size.second;
        std::vector<unsigned char> src(size_t(w) * h), marks(size_t(w) * h);
        for (auto& s : src)
            s = static_cast<unsigned char>(rng() % 2);
        for (auto& m : marks) {
            // About one element in forty becomes a 7 and one in forty a 2.
            const unsigned r = rng() % 40;
            m = r == 0 ? 7 : (r == 1 ? 2 : 0);
        }
        // Fills tile (1, 0) with 7. In the 320 x 64 map it takes up the full height and so forms a
        // wall between the first tile and the last three.
        for (int y = 0; y < std::min(h, 64); ++y)
            for (int x = 64; x < std::min(w, 128); ++x)
                marks[size_t(y) * w + x] = 7;
        DataChannel source(SizeT<int>(w, h), ChannelTypeUInt8);
        fillChannel(source, src);
        for (bool chosenMarks : {false, true}) {
            // Both maps start from the same marks and keep their content through all six fills, so
            // each fill also meets what the earlier ones left behind.
            DataChannel now(SizeT<int>(w, h), ChannelTypeUInt8), old(SizeT<int>(w, h), ChannelTypeUInt8);
            fillChannel(now, marks);
            fillChannel(old, marks);
            EqualValue<cSeedWave> a(&now, &source);
            EqualValue<PointWaveReference> b(&old, &source);
            // Here 7 becomes the rejected mark, so the cleanup after a fill turns nearby barriers
            // into free elements, while the scattered 2s now act as barriers. With the default
            // marks it is the other way round.
            if (chosenMarks) {
                a.setMarks(0, 9, 7);
                b.setMarks(0, 9, 7);
            }
            for (int k = 0; k < 6; ++k) {
                // Odd rounds use one seed, even rounds a vector of three. The points are drawn
                // once and handed to both waves; they may fall on a mark, where nothing is filled.
                if (k % 2) {
                    const PointT<int> seed(int(rng() % w), int(rng() % h));
                    a.processSeed(seed);
                    b.processSeed(seed);
                } else {
                    std::vector<PointT<int>> seeds;
                    for (int n = 0; n < 3; ++n)
                        seeds.emplace_back(int(rng() % w), int(rng() % h));
                    a.processSeed(seeds);
                    b.processSeed(seeds);
                }
                // Stops at the first difference, since the two maps would no longer be comparable
                // in the following fills.
                ASSERT_EQ(readChannel<unsigned char>(now), readChannel<unsigned char>(old))
                    << w << "x" << h << " fill " << k << " chosen marks " << chosenMarks;
                EXPECT_EQ(a.m_bounds, b.m_bounds) << w << "x" << h << " fill " << k;
            }
        }
    }
}
