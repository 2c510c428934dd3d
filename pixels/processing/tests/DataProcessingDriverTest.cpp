// The tile-walking drivers: type checks, the cut to where every input exists,
// the pieces offsets cut tiles into, the settling of pieces over monotone and
// copied tiles, the fill outside the inputs, progress and stop, and end-to-end
// runs of the arithmetic processors over offset channels.
#include "pixels/core/BaseProgressData.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_invert_mul.h"
#include "pixels/processing/DataProcessing_max.h"
#include "pixels/processing/DataProcessing_min.h"
#include "pixels/processing/DataProcessing_mul.h"
#include "pixels/processing/SampleArithmetic.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using TileRW = DataChannel::TileReadWrite;
using TileRO = DataChannel::TileReadOnly;

// Writes f(x, y) into every element of the channel inside `area` (whole
// channel by default), tile by tile through write cursors.
template <class T>
void paint(DataChannel& c, const std::function<T(int, int)>& f,
           RectT<int> area = RectT<int>(0, 0, 1 << 30, 1 << 30))
{
    area = area & c.bounds();
    for (int i = 0; i < c.tileCount(); ++i) {
        const RectT<int> part = c.tileRect(i) & area;
        // Skipped before a cursor is opened, so tiles outside the area are not touched and stay
        // monotone if they were.
        if (part.isEmpty()) continue;
        TileRW w(&c, i, TileRW::EagerMonotone);
        T* d = reinterpret_cast<T*>(w.data());
        // Tiles start at multiples of 64, so the low six bits of a channel coordinate are its
        // place within the tile: x = 70 is column 6.
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                d[(y & 63) * 64 + (x & 63)] = f(x, y);
    }
}

template <class T> T at(const DataChannel& c, int x, int y)
{
    return c.getElementT<T>(PointT<int>(x, y));
}

std::uint8_t pattern8(int x, int y)
{
    // Along a row the value repeats only after 256 columns, so a copy shifted by fewer columns
    // shows up. Element (0, 0) gives 1, which sets it apart from the zero of a new channel; (3, 4)
    // gives 21 + 52 + 1 = 74.
    return static_cast<std::uint8_t>((x * 7 + y * 13 + 1) & 255);
}

// A processor that copies input 1 (8-bit everywhere) and records what the
// driver asks of it.
struct Recorder : BaseDataProcessing
{
    // hintAnswer is what each MonotoneHint call returns, whatever the inputs hold, so a test can
    // steer the driver into one way of settling a piece.
    explicit Recorder(int inputs, int hintAnswer = 0) : inputs(inputs), hintAnswer(hintAnswer) {}

    struct Call
    {
        SizeT<int> size;
        int tile;
    };

    int ArgumentType(int i) const override { return (i >= 0 && i <= inputs) ? -1 : 0; }
    bool ForceMonotoneHint() const override { return force; }
    int MonotoneHint(const void* a) const override { return hint({a}); }
    int MonotoneHint(const void* a, const void* b) const override { return hint({a, b}); }
    int MonotoneHint(const void* a, const void* b, const void* c) const override { return hint({a, b, c}); }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d) const override
    {
        return hint({a, b, c, d});
    }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d, const void* e) const override
    {
        return hint({a, b, c, d, e});
    }
    // The Do overloads forward only input 1, so a test can read from the result which offset was
    // applied to it.
    void Do(void* d, const void* a, const SizeT<int>& s, int t) const override { copy(d, a, s, t); }
    void Do(void* d, const void* a, const void*, const SizeT<int>& s, int t) const override
    {
        copy(d, a, s, t);
    }
    void Do(void* d, const void* a, const void*, const void*, const SizeT<int>& s, int t) const override
    {
        copy(d, a, s, t);
    }
    void Do(void* d, const void* a, const void*, const void*, const void*, const SizeT<int>& s,
            int t) const override
    {
        copy(d, a, s, t);
    }
    void Do(void* d, const void* a, const void*, const void*, const void*, const void*, const SizeT<int>& s,
            int t) const override
    {
        copy(d, a, s, t);
    }

    int hint(std::initializer_list<const void*> m) const
    {
        ++hints;
        // The pointers lead into the walk, which is gone once the driver
        // returns: what they showed is kept (-1 for an input not monotone).
        lastHintValues.clear();
        for (const void* p : m)
            lastHintValues.push_back(p ? *static_cast<const std::uint8_t*>(p) : -1);
        return hintAnswer;
    }
    void copy(void* d, const void* a, const SizeT<int>& s, int t) const
    {
        calls.push_back({s, t});
        // Rows are 64 bytes apart, one tile row of 8-bit samples. A piece merged into a single
        // run, such as 320 x 1, is copied by one memcpy of 320 bytes.
        for (int y = 0; y < s.height; ++y)
            std::memcpy(static_cast<char*>(d) + y * 64, static_cast<const char*>(a) + y * 64, s.width);
    }
    int bigCalls() const
    {
        // A call for a single element is how the driver computes the one value of a monotone
        // piece; bigger calls are real element work.
        int n = 0;
        for (const Call& c : calls)
            n += (c.size.width * c.size.height > 1);
        return n;
    }

    int inputs;
    int hintAnswer;
    // When true, the driver asks for a hint even where no input is monotone.
    bool force = false;
    // Mutable because the driver takes the processor as const and the overridden methods that
    // record here are const too.
    mutable int hints = 0;
    mutable std::vector<Call> calls;
    mutable std::vector<int> lastHintValues;
};

// Runs the driver of the processor's arity over inputs that all refer to the
// given channels and offsets.
void runDriver(const BaseDataProcessing& p, DataProcessingResult& r,
               const std::vector<DataProcessingArgument>& a, BaseProgressData* progress = nullptr)
{
    // The number of arguments picks the driver overload; with none, or more than five, nothing
    // runs.
    switch (a.size()) {
    case 1:
        DataProcessing(p, r, a[0], progress);
        break;
    case 2:
        DataProcessing(p, r, a[0], a[1], progress);
        break;
    case 3:
        DataProcessing(p, r, a[0], a[1], a[2], progress);
        break;
    case 4:
        DataProcessing(p, r, a[0], a[1], a[2], a[3], progress);
        break;
    case 5:
        DataProcessing(p, r, a[0], a[1], a[2], a[3], a[4], progress);
        break;
    }
}

DataProcessingResult resultOf(DataChannel& c, const RectT<int>& r)
{
    DataProcessingResult res;
    res.channel = &c;
    res.region = tRegion<int>(r);
    return res;
}

// ---- Pieces ------------------------------------------------------------

struct PieceCase
{
    const char* name;
    std::vector<PointT<int>> offsets;
    // The expected count is (different column cuts + 1) x (different row cuts + 1), a cut being an
    // offset modulo 64 other than 0. Two inputs at (10, 20) and (30, 40) give 3 x 3 = 9. In the
    // last case the columns are cut at 63 and 62, the rows at 63, 62 and 61: 3 x 4 = 12.
    int pieces;
};

void PrintTo(const PieceCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriverPieces : public ::testing::TestWithParam<PieceCase>
{
};

// One interior result tile (64..128) over non-monotone inputs that cover it.
TEST_P(DriverPieces, OffsetsCutAnInteriorTileIntoThisManyPieces)
{
    const PieceCase& pc = GetParam();
    DataChannel result(SizeT<int>(256, 256), -1);
    // At 512 x 512 the input still covers the tile 64..128 for the offsets listed, from -128 to
    // 64, so nothing is cut away.
    DataChannel input(SizeT<int>(512, 512), -1);
    paint<std::uint8_t>(input, pattern8);
    std::vector<DataProcessingArgument> args;
    for (const PointT<int>& o : pc.offsets)
        args.push_back({&input, o});
    Recorder p(static_cast<int>(args.size()));
    DataProcessingResult r = resultOf(result, RectT<int>(64, 64, 128, 128));
    runDriver(p, r, args);
    EXPECT_EQ(static_cast<int>(p.calls.size()), pc.pieces);
    // No input is monotone and force is off, so the driver has no reason to ask.
    EXPECT_EQ(p.hints, 0);
    // The tile number passed to Do counts along rows: row 1, column 1 with four tiles across is 5,
    // the same for each piece of the tile.
    for (const Recorder::Call& c : p.calls)
        EXPECT_EQ(c.tile, 1 * result.tilesAcross() + 1);
    // The copy of input 1 lands where the offset says.
    const PointT<int> o = pc.offsets[0];
    for (int y = 64; y < 128; ++y)
        for (int x = 64; x < 128; ++x)
            ASSERT_EQ(at<std::uint8_t>(result, x, y), pattern8(x - o.x, y - o.y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, DriverPieces,
    ::testing::Values(PieceCase{"aligned", {{0, 0}}, 1}, PieceCase{"one column", {{1, 0}}, 2},
                      PieceCase{"tile multiples", {{64, -128}}, 1}, PieceCase{"one one", {{1, 1}}, 4},
                      PieceCase{"sixty-three", {{63, 63}}, 4},
                      PieceCase{"two inputs", {{10, 20}, {30, 40}}, 9},
                      PieceCase{"three inputs", {{-10, -20}, {-30, -40}, {-50, -60}}, 16},
                      PieceCase{"four inputs", {{-1, -2}, {-3, -4}, {-5, -6}, {-7, -8}}, 25},
                      PieceCase{
                          "five inputs, two aligned", {{0, 0}, {-64, 0}, {-1, -1}, {-2, -2}, {0, -3}}, 12}),
    [](const ::testing::TestParamInfo<PieceCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == ',' || ch == '-') ch = '_';
        return n;
    });

TEST(Driver, FullWidthPiecesReachDoAsOneRun)
{
    DataChannel result(SizeT<int>(128, 128), -1);
    DataChannel input(SizeT<int>(128, 128), -1);
    paint<std::uint8_t>(input, pattern8);
    Recorder p(1);
    // Five rows across the whole tile width lie one after another in memory, so they can be passed
    // as 5 x 64 = 320 elements in one row.
    DataProcessingResult r = resultOf(result, RectT<int>(0, 10, 64, 15));
    runDriver(p, r, {{&input, {0, 0}}});
    ASSERT_EQ(p.calls.size(), 1u);
    EXPECT_EQ(p.calls[0].size, SizeT<int>(320, 1));
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(at<std::uint8_t>(result, x, 12), pattern8(x, 12));
}

// ---- Cut and fill outside ------------------------------------------------

TEST(Driver, RegionBeyondTheResultIsCutToTheChannel)
{
    DataChannel result(SizeT<int>(100, 70), -1);
    DataChannel input(SizeT<int>(200, 70), -1);
    paint<std::uint8_t>(input, pattern8);
    Recorder p(1);
    DataProcessingResult r = resultOf(result, RectT<int>(0, 0, 110, 70));
    r.fillOutside = true;
    r.fillValue = 9;
    runDriver(p, r, {{&input, {0, 0}}});
    for (int y = 0; y < 70; y += 7)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(at<std::uint8_t>(result, x, y), pattern8(x, y));
}

TEST(Driver, FillOutsideSetsWhatNoInputCovers)
{
    // Input 100 x 100 at (50, 0) under a 200-wide region: columns 50..149 computed.
    DataChannel input(SizeT<int>(100, 100), -1);
    paint<std::uint8_t>(input, pattern8);
    DataChannel result(SizeT<int>(200, 100), -1);
    // The string literal serves as a pointer to one 8-bit sample, here 7, so elements the driver
    // leaves alone can be told from filled ones.
    result.fillRect(result.bounds(), "\x07");
    Recorder p(1);
    DataProcessingResult r = resultOf(result, RectT<int>(0, 0, 200, 100));
    r.fillOutside = true;
    r.fillValue = 0;
    runDriver(p, r, {{&input, {50, 0}}});
    for (int y = 0; y < 100; y += 3) {
        for (int x = 0; x < 200; ++x) {
            const bool inside = x >= 50 && x < 150;
            ASSERT_EQ(at<std::uint8_t>(result, x, y), inside ? pattern8(x - 50, y) : 0) << x << "," << y;
        }
    }

    // Without fillOutside the outside keeps its old values.
    DataChannel kept(SizeT<int>(200, 100), -1);
    kept.fillRect(kept.bounds(), "\x07");
    DataProcessingResult r2 = resultOf(kept, RectT<int>(0, 0, 200, 100));
    runDriver(p, r2, {{&input, {50, 0}}});
    EXPECT_EQ(at<std::uint8_t>(kept, 10, 10), 7);
    EXPECT_EQ(at<std::uint8_t>(kept, 160, 10), 7);
}

TEST(Driver, FillValueIsConvertedToTheResultType)
{
    DataChannel input(SizeT<int>(100, 100), -3);
    DataChannel result(SizeT<int>(200, 100), -3);
    DataProcessing_mul<-3, -3, -3> mul;
    DataProcessingResult r = resultOf(result, RectT<int>(0, 0, 200, 100));
    r.fillOutside = true;
    // fillValue is on the 8-bit scale: 255 becomes exactly 1.0 in a float channel.
    r.fillValue = 255;
    DataProcessing(mul, r, {&input, {50, 0}}, {&input, {50, 0}}, nullptr);
    EXPECT_EQ(at<float>(result, 0, 0), 1.0f);
    EXPECT_EQ(at<float>(result, 49, 99), 1.0f);
    EXPECT_EQ(at<float>(result, 50, 0), 0.0f);
    EXPECT_EQ(at<float>(result, 150, 50), 1.0f);
}

TEST(Driver, EmptyOverlapWritesNothingEvenWithFillOutside)
{
    DataChannel input(SizeT<int>(50, 50), -1);
    DataChannel result(SizeT<int>(200, 100), -1);
    Recorder p(1);
    DataProcessingResult r = resultOf(result, RectT<int>(0, 0, 200, 100));
    r.fillOutside = true;
    r.fillValue = 3;
    // At offset 300 the input starts beyond the 200 columns of the result. With nothing to
    // compute, the driver returns without filling, so the 3 is not written.
    runDriver(p, r, {{&input, {300, 0}}});
    EXPECT_TRUE(p.calls.empty());
    // Starts at 1 so that the 0 expected below must have been written by isMonotone.
    std::uint8_t v = 1;
    EXPECT_TRUE(result.isMonotone(&v));
    EXPECT_EQ(v, 0);
}

// ---- Settling pieces without element work ------------------------------------

TEST(Driver, MonotoneInputsGiveSharedMonotoneTilesWithoutElementWork)
{
    // 130 x 130: whole tiles, and edge tiles that are pieces.
    for (int inputs = 1; inputs <= 5; ++inputs) {
        SCOPED_TRACE(inputs);
        DataChannel input(SizeT<int>(130, 130), -1);
        input.fillRect(input.bounds(), "\x2a");
        DataChannel result(SizeT<int>(130, 130), -1);
        std::vector<DataProcessingArgument> args(inputs, DataProcessingArgument{&input, {0, 0}});
        // The answer -1 says that the result is monotone but that its value still has to be
        // computed.
        Recorder p(inputs, -1);
        DataProcessingResult r = resultOf(result, result.bounds());
        runDriver(p, r, args);
        // 130 is 64 + 64 + 2, so there are 3 x 3 = 9 tiles, each asked about once and computed
        // once.
        EXPECT_EQ(p.hints, 9);
        EXPECT_EQ(p.bigCalls(), 0); // only one-element Do calls computing the value
        EXPECT_EQ(p.calls.size(), 9u);
        // Monotone tiles of one type and value share a descriptor, so a result of 0x2a must point
        // at the very tiles of the input.
        for (int i = 0; i < result.tileCount(); ++i)
            EXPECT_EQ(result.pointer_by_number(i), input.pointer_by_number(i)) << i;
        EXPECT_EQ(p.lastHintValues, std::vector<int>(inputs, 0x2a));
    }
}

TEST(Driver, CopyHintSharesAWholeTileOfTheSameTypeAndConvertsOtherwise)
{
    DataChannel input(SizeT<int>(128, 128), -1);
    paint<std::uint8_t>(input, pattern8);
    input.fillRect(RectT<int>(64, 0, 128, 64), "\x05"); // tile 1 monotone 5

    // Same type, aligned: the non-monotone whole tile is shared, the monotone one filled.
    DataChannel same(SizeT<int>(128, 128), -1);
    Recorder copy1(1, 1);
    // Without force the driver would not ask about the three patterned tiles and would call Do for
    // them.
    copy1.force = true;
    DataProcessingResult r = resultOf(same, same.bounds());
    runDriver(copy1, r, {{&input, {0, 0}}});
    EXPECT_TRUE(copy1.calls.empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(same.pointer_by_number(i), input.pointer_by_number(i)) << i;

    // 16-bit result: a processor answering 1 converts (value x 257).
    struct Copy16 : Recorder
    {
        Copy16() : Recorder(1, 1) { force = true; }
        int ArgumentType(int i) const override { return i == 0 ? -2 : i == 1 ? -1 : 0; }
    } copy16;
    DataChannel wide(SizeT<int>(128, 128), -2);
    DataProcessingResult rw = resultOf(wide, wide.bounds());
    runDriver(copy16, rw, {{&input, {0, 0}}});
    EXPECT_TRUE(copy16.calls.empty());
    // (70, 10) lies in the monotone tile, so 5 becomes 1285; (3, 4) lies in a patterned one, where
    // 74 becomes 19018.
    EXPECT_EQ(at<std::uint16_t>(wide, 70, 10), 5 * 257);
    EXPECT_TRUE(wide.isTileMonotone(1));
    EXPECT_EQ(at<std::uint16_t>(wide, 3, 4), pattern8(3, 4) * 257);
}

TEST(Driver, HintMinusTwoLeavesTheResultUntouched)
{
    DataChannel input(SizeT<int>(64, 64), -1);
    DataChannel result(SizeT<int>(64, 64), -1);
    paint<std::uint8_t>(result, pattern8);
    TileDescriptor* before = result.pointer_by_number(0);
    // The input is not painted and so is monotone, which makes the driver ask for the hint without
    // force.
    Recorder p(1, -2);
    DataProcessingResult r = resultOf(result, result.bounds());
    runDriver(p, r, {{&input, {0, 0}}});
    EXPECT_EQ(p.hints, 1);
    EXPECT_TRUE(p.calls.empty());
    // The same descriptor afterwards shows that the tile was neither replaced nor filled.
    EXPECT_EQ(result.pointer_by_number(0), before);
}

// A one-input complement, run in place.
struct Invert8 : BaseDataProcessing
{
    int ArgumentType(int i) const override { return (i == 0 || i == 1) ? -1 : 0; }
    void Do(void* d, const void* s, const SizeT<int>& size, int) const override
    {
        // Source and destination may be the same tile: each element is read before it is written
        // at the same index, and no other element depends on it.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                static_cast<std::uint8_t*>(d)[y * 64 + x] =
                    static_cast<std::uint8_t>(255 - static_cast<const std::uint8_t*>(s)[y * 64 + x]);
    }
};

TEST(Driver, InvertInPlaceComputesEveryTileAndKeepsMonotoneTilesShared)
{
    DataChannel c(SizeT<int>(130, 65), -1);
    paint<std::uint8_t>(c, pattern8);
    c.fillRect(RectT<int>(64, 0, 128, 64), "\x10");
    DataChannel other(SizeT<int>(64, 64), -1);
    other.fillRect(other.bounds(), "\xef");
    Invert8 inv;
    DataProcessingResult r = resultOf(c, c.bounds());
    DataProcessing(inv, r, {&c, {0, 0}}, nullptr);
    // 255 - 0x10 is 0xef, so the inverted tile must share the descriptor of a tile filled with
    // 0xef in another channel.
    EXPECT_EQ(c.pointer_by_number(1), other.pointer_by_number(0));
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 130; ++x)
            if (!(x >= 64 && x < 128 && y < 64)) {
                ASSERT_EQ(at<std::uint8_t>(c, x, y), 255 - pattern8(x, y)) << x << "," << y;
            }
}

// ---- Type checks -----------------------------------------------------------

TEST(DriverDeathTest, MismatchedTypeEndsTheProgramBeforeAnythingIsWritten)
{
    DataChannel a8(SizeT<int>(64, 64), -1);
    DataChannel a16(SizeT<int>(64, 64), -2);
    DataChannel result(SizeT<int>(64, 64), -1);
    DataProcessing_mul<-1, -1, -1> mul;
    DataProcessingResult r = resultOf(result, result.bounds());
    // EXPECT_DEATH runs the call in a child process, so this one continues with its channels
    // unchanged. Argument 0 is the result and argument 2 the second input; the backslashes make
    // the parentheses literal in the pattern.
    EXPECT_DEATH(DataProcessing(mul, r, {&a8, {0, 0}}, {&a16, {0, 0}}, nullptr),
                 "Different type of argument2 \\( DataChannel: -2, Function: -1 \\)");
    DataProcessingResult r16 = resultOf(a16, a16.bounds());
    EXPECT_DEATH(DataProcessing(mul, r16, {&a8, {0, 0}}, {&a8, {0, 0}}, nullptr),
                 "Different type of argument0 \\( DataChannel: -2, Function: -1 \\)");
    // Only the result is compared for an empty region.
    DataProcessingResult empty = resultOf(result, RectT<int>());
    // Both inputs have the wrong type here, yet the call returns, because an empty region ends it
    // after the result check.
    DataProcessing(mul, empty, {&a16, {0, 0}}, {&a16, {0, 0}}, nullptr);
}

TEST(Driver, StopBeforeTheCallReturnsBeforeAnyCheck)
{
    DataChannel a16(SizeT<int>(64, 64), -2);
    DataChannel result(SizeT<int>(64, 64), -1);
    DataProcessing_mul<-1, -1, -1> mul;
    DataProcessingResult r = resultOf(result, result.bounds());
    BaseProgressData progress;
    // The 16-bit inputs would end the program in the type check, so a normal return shows that the
    // flag is read first; the estimate staying 0 shows that no tiles were counted.
    progress.stop = true;
    DataProcessing(mul, r, {&a16, {0, 0}}, {&a16, {0, 0}}, &progress);
    EXPECT_EQ(progress.estimate, 0);
}

// ---- Progress and stop --------------------------------------------------------

// Sets the stop flag when the given step is counted.
struct StopAfter : BaseProgressData
{
    explicit StopAfter(int n) : n(n) {}
    void incStep() override
    {
        // The base counts first, so the comparison includes the current step and the flag is set
        // during the n-th one.
        BaseProgressData::incStep();
        if (steps.load() == n) stop = true;
    }
    int n;
};

TEST(Driver, StopFlagEndsTheWalkAfterTheCurrentTile)
{
    DataChannel input(SizeT<int>(256, 128), -1);
    paint<std::uint8_t>(input, pattern8);
    DataChannel result(SizeT<int>(256, 128), -1);
    Recorder p(1);
    DataProcessingResult r = resultOf(result, result.bounds());
    r.fillOutside = true;
    StopAfter progress(3);
    runDriver(p, r, {{&input, {0, 0}}}, &progress);
    // 256 x 128 makes 4 x 2 = 8 tiles, and the estimate covers them all even though the walk ends
    // early. Stopping at the third step leaves tiles 3 to 7 as the zero tiles they were.
    EXPECT_EQ(progress.estimate, 8);
    EXPECT_EQ(progress.steps.load(), 3);
    EXPECT_EQ(p.calls.size(), 3u);
    for (int i = 0; i < result.tileCount(); ++i)
        EXPECT_EQ(result.isTileMonotone(i), i >= 3) << i;
}

TEST(Driver, TileTouchedByTwoRectanglesIsCountedAndVisitedTwice)
{
    DataChannel input(SizeT<int>(128, 128), -1);
    paint<std::uint8_t>(input, pattern8);
    DataChannel result(SizeT<int>(128, 128), -1);
    Recorder p(1);
    DataProcessingResult r = resultOf(result, RectT<int>(0, 0, 10, 10));
    // The first rectangle touches tile 0; this one touches tile 0 again and, with rows 64 to 69,
    // tile 2. That makes 1 + 2 = 3 visits.
    r.region.Include(RectT<int>(20, 0, 30, 70));
    BaseProgressData progress;
    runDriver(p, r, {{&input, {0, 0}}}, &progress);
    EXPECT_EQ(progress.estimate, 3);
    EXPECT_EQ(progress.steps.load(), 3);
    EXPECT_EQ(p.calls.size(), 3u);
}

// ---- End to end ----------------------------------------------------------------

// Every element of a driver run equals the processor's Do on the same pair of
// elements, over 65 x 65 channels at offsets of 1 and 63 with monotone tiles.
template <int R, int A, int B, template <int, int, int> class Op>
void expectElementwise(const PointT<int>& o1, const PointT<int>& o2)
{
    // 130 elements cover the 65 of the result for offsets from -64 to 0, so no element is left
    // without an input.
    DataChannel in1(SizeT<int>(130, 130), A);
    DataChannel in2(SizeT<int>(130, 130), B);
    paint<SampleT<A>>(in1, [](int x, int y) { return convertSample<A, -1>(pattern8(x, y)); });
    paint<SampleT<B>>(in2, [](int x, int y) { return convertSample<B, -1>(pattern8(y * 3, x)); });
    in1.fillRect(RectT<int>(0, 64, 64, 128), nullptr); // a zero tile
    in2.fillRect(RectT<int>(64, 0, 128, 64), nullptr); // a zero tile
    const SampleT<B> fullB = Sample<B>::full;
    in2.fillRect(RectT<int>(64, 64, 128, 128), &fullB); // a full tile
    DataChannel result(SizeT<int>(65, 65), R);
    Op<R, A, B> op;
    DataProcessingResult r = resultOf(result, result.bounds());
    DataProcessing(op, r, {&in1, o1}, {&in2, o2}, nullptr);
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            const SampleT<A> a = at<SampleT<A>>(in1, x - o1.x, y - o1.y);
            const SampleT<B> b = at<SampleT<B>>(in2, x - o2.x, y - o2.y);
            SampleT<R> expected{};
            // The expectation comes from the same Do for a single pair, so this checks how the
            // driver cuts, offsets and settles pieces; the arithmetic itself is not tested by it.
            op.Do(&expected, &a, &b, SizeT<int>(1, 1), 0);
            ASSERT_EQ(at<SampleT<R>>(result, x, y), expected) << x << "," << y;
        }
    }
}

TEST(DriverEndToEnd, ArithmeticOverOffsetChannelsMatchesElementwise)
{
    // Aligned tiles; shifts of 1 and 63 that cut a tile into 3 x 3 pieces; and shifts by a whole
    // tile, which pair different tiles of the inputs without cutting them.
    const PointT<int> offsets[][2] = {{{0, 0}, {0, 0}}, {{-1, -63}, {-63, -1}}, {{-64, 0}, {0, -64}}};
    for (const auto& o : offsets) {
        expectElementwise<-1, -1, -1, DataProcessing_mul>(o[0], o[1]);
        expectElementwise<-2, -1, -2, DataProcessing_mul>(o[0], o[1]);
        expectElementwise<-3, -2, -3, DataProcessing_invert_mul>(o[0], o[1]);
        expectElementwise<-1, -3, -1, DataProcessing_invert_mul>(o[0], o[1]);
        expectElementwise<-2, -3, -3, DataProcessing_min>(o[0], o[1]);
        expectElementwise<-1, -2, -1, DataProcessing_max>(o[0], o[1]);
    }
}

TEST(DriverEndToEnd, MultiplyByMonotoneZeroSharesTheZeroTile)
{
    DataChannel alpha(SizeT<int>(128, 64), -1);
    paint<std::uint8_t>(alpha, pattern8);
    DataChannel mask(SizeT<int>(128, 64), -2); // all zero
    DataChannel result(SizeT<int>(128, 64), -1);
    paint<std::uint8_t>(result, pattern8);
    DataProcessing_mul<-1, -1, -2> mul;
    DataProcessingResult r = resultOf(result, result.bounds());
    DataProcessing(mul, r, {&alpha, {0, 0}}, {&mask, {0, 0}}, nullptr);
    // A new 8-bit channel supplies the shared zero tile to compare with. The zero input is 16-bit,
    // so the result cannot just take over the mask's tile.
    DataChannel zero(SizeT<int>(64, 64), -1);
    EXPECT_EQ(result.pointer_by_number(0), zero.pointer_by_number(0));
    EXPECT_EQ(result.pointer_by_number(1), zero.pointer_by_number(0));
}

// Records the selector after each Do of the alpha union.
struct CheckedUnion : DataProcessing_alpha_blend<-1, -1, -1>
{
    void Do(void* d, const void* a, const void* b, const SizeT<int>& s, int t) const override
    {
        // The qualified call runs the base version without virtual dispatch, which would come back
        // here. selector is read right after it, before the driver asks for the next hint.
        DataProcessing_alpha_blend<-1, -1, -1>::Do(d, a, b, s, t);
        ++dos;
        if (selector != 0) ++notReset;
    }
    using DataProcessing_alpha_blend<-1, -1, -1>::Do;
    mutable int dos = 0;
    mutable int notReset = 0;
};

TEST(DriverEndToEnd, AlphaUnionSelectorIsResetAfterEveryDo)
{
    DataChannel a(SizeT<int>(200, 130), -1);
    DataChannel b(SizeT<int>(200, 130), -1);
    // By tile, a is patterned, 0x40 or zero, and b is patterned, 0x30 or zero. With b shifted by
    // (3, 1) below, pieces arise in which only input 1, only input 2 or both are monotone.
    paint<std::uint8_t>(a, pattern8, RectT<int>(0, 0, 64, 130));
    a.fillRect(RectT<int>(64, 0, 128, 64), "\x40");
    paint<std::uint8_t>(b, pattern8, RectT<int>(100, 0, 200, 130));
    b.fillRect(RectT<int>(0, 0, 64, 64), "\x30");
    for (float coeff : {1.0f, 0.5f}) {
        CheckedUnion u;
        u.SetMasterCoeff(coeff);
        DataChannel result(SizeT<int>(200, 130), -1);
        DataProcessingResult r = resultOf(result, result.bounds());
        DataProcessing(u, r, {&a, {0, 0}}, {&b, {3, 1}}, nullptr);
        // Guards against a run in which the pieces were settled without Do and nothing was
        // checked.
        EXPECT_GT(u.dos, 5);
        EXPECT_EQ(u.notReset, 0);
        // Also catches a selector stored by a hint after the last Do.
        EXPECT_EQ(u.selector, 0);
    }
}

} // namespace
