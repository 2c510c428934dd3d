// The direct tools rebuild an area from the rest of the picture: whatever
// paint lies under the area (the damage) must give the same bytes. One table
// of tools (Linear Retouch with and without Gradient and at the reduced
// search, the Patch Tool, the Spot Remover inside the plane and on its edge)
// over five paints, on a structured picture whose marks cross tile edges.
#include "retouch/tools/LarkfenLine.h"
#include "retouch/tools/LarkfenPatch.h"
#include "retouch/tools/LarkfenSpot.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include "retouch/engine/tests/TestPhoto.h"
#include "retouch/tools/tests/ToolFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

using namespace Qorva;
using namespace Qorva::RetouchTesting;
using namespace Qorva::Document::Filters;

namespace {

using Paint = std::array<unsigned char, 3>;

// White, black, grey 128, magenta, and one with no channel at 255.
const Paint Paints[] = {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}, {255, 0, 255}, {200, 40, 90}};

struct ToolCase
{
    const char* name;
    int width, height;
    // The damaged area: the pixels that get the paint.
    RectT<int> area;
    bool disc;
    // Runs the tool on f (picture and stroke map set up); false when it refused.
    bool (*run)(LarkfenEngineData& f, const ToolCase& t);
};

void PrintTo(const ToolCase& t, std::ostream* os)
{
    *os << t.name;
}

bool underArea(const ToolCase& t, int x, int y)
{
    if (!t.area.contains(x, y)) return false;
    if (!t.disc) return true;
    const int cx = (t.area.left + t.area.right - 1) / 2, cy = (t.area.top + t.area.bottom - 1) / 2;
    const int r = (t.area.right - t.area.left) / 2;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool line(LarkfenEngineData& f, const ToolCase& t, bool gradient, bool coarse)
{
    optLine = OptLine{gradient, 4, 2};
    f.coarsening = coarse;
    setMap(f.strokeMap, t.area, StrokeSelected);
    const int y = (t.area.top + t.area.bottom) / 2;
    return LarkfenLine(&f, {PointT<int>(t.area.left - 12, y), PointT<int>(t.area.right + 12, y)});
}

bool spot(LarkfenEngineData& f, const ToolCase& t)
{
    optSpot = t.area.right - t.area.left - 1;
    std::srand(5);
    return LarkfenSpot(
        &f, PointT<int>((t.area.left + t.area.right - 1) / 2, (t.area.top + t.area.bottom - 1) / 2));
}

const ToolCase Tools[] = {
    // A scratch 3 pixels high across the tile row edge at y = 64.
    {"LineGradient", 300, 200, RectT<int>(40, 63, 170, 66), false,
     [](LarkfenEngineData& f, const ToolCase& t) { return line(f, t, true, false); }},
    {"LineOneEnd", 300, 200, RectT<int>(40, 63, 170, 66), false,
     [](LarkfenEngineData& f, const ToolCase& t) { return line(f, t, false, false); }},
    // 1950 pixels on the short side: the search runs at half size.
    {"LineReduced", 2000, 1950, RectT<int>(1000, 1022, 1110, 1027), false,
     [](LarkfenEngineData& f, const ToolCase& t) { return line(f, t, true, true); }},
    {"Patch", 200, 160, RectT<int>(56, 58, 72, 70), false,
     [](LarkfenEngineData& f, const ToolCase& t) {
         optStamp = 16;
         setMap(f.strokeMap, t.area, StrokeSelected);
         return LarkfenPatch(&f, PointT<int>(150, 110), PointT<int>(64, 64));
     }},
    {"Spot", 200, 160, RectT<int>(49, 49, 80, 80), true, spot},
    // On the plane's left edge: the disc's edge column has no source of its own.
    {"SpotOnTheEdge", 200, 160, RectT<int>(-15, 49, 16, 80), true, spot},
};

// The run's plane after the tool, for one tool and one paint.
std::vector<unsigned char> retouched(const ToolCase& t, const Paint& paint)
{
    const auto photo = FillTest::photo(t.width, t.height, 9);
    LarkfenEngineData f;
    attach(f, makePlane<unsigned char>(t.width, t.height, ChannelTypeUInt8, [&](int x, int y, int c) {
               return underArea(t, x, y) ? paint[c] : photo[(std::size_t(y) * t.width + x) * 3 + c];
           }));
    EXPECT_TRUE(t.run(f, t)) << t.name;
    for (unsigned char m : readMap(f.strokeMap))
        EXPECT_NE(m, StrokeSelected) << t.name << ": a marked pixel was left unfilled";
    return readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
}

class PaintUnderTheArea : public ::testing::TestWithParam<ToolCase>
{
protected:
    void TearDown() override
    {
        optLine = saved;
        optSpot = spotSize;
        optStamp = stamp;
    }
    OptLine saved = optLine;
    int spotSize = optSpot, stamp = optStamp;
};

TEST_P(PaintUnderTheArea, EveryPaintGivesTheSameBytes)
{
    const ToolCase& t = GetParam();
    const std::vector<unsigned char> first = retouched(t, Paints[0]);
    for (std::size_t p = 1; p < std::size(Paints); ++p) {
        const std::vector<unsigned char> other = retouched(t, Paints[p]);
        ASSERT_EQ(other.size(), first.size());
        std::size_t differ = 0, at = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            if (other[i] != first[i] && differ++ == 0) at = i / 3;
        EXPECT_EQ(differ, 0u) << "paint " << int(Paints[p][0]) << "," << int(Paints[p][1]) << ","
                              << int(Paints[p][2]) << " against white: first at (" << at % t.width << ", "
                              << at / t.width << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, PaintUnderTheArea, ::testing::ValuesIn(Tools),
                         [](const ::testing::TestParamInfo<ToolCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
