// Stroke drawing details and Run's grouping, without a workspace: the Clone
// Stamp's even spacing, the soft footprint the filter's builder makes, and
// which marked areas share one engine call.
#include "retouch/filter/AreaGroups.h"
#include "retouch/filter/Larkfen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva;
using namespace Qorva::Document::Filters;

namespace {

// Records the stamps instead of drawing them.
class StampRecorder : public Larkfen
{
public:
    StampRecorder(int size, float hardness)
    {
        InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), /*enable=*/true);
        setPenSize(size);
        setPenHardness(hardness);
        // The job copies the pen options when it starts.
        takeJobOptions();
        setJobKind(JobCloneStampStroke);
    }
    // The worker calls into this object's overrides: it stops before they go.
    ~StampRecorder() override { StopJobContext(); }
    void DrawOne(const NodeInfo& p) override { stamps.push_back(PointT<double>(p.x, p.y)); }
    void spot(double ax, double ay, double bx, double by)
    {
        NodeInfo a;
        a.x = ax;
        a.y = ay;
        NodeInfo b = a;
        b.x = bx;
        b.y = by;
        DrawSpot(a, b);
    }
    std::vector<PointT<double>> stamps;
};

} // namespace

TEST(LarkfenDrawing, CloneStampSpacingFollowsHardnessWhereverTheRecordsCut)
{
    // Diameter 20 along 30 pixels, cut into two records at x = 13.
    const struct
    {
        float hardness;
        double step;
    } cases[] = {{1.f, 2.0}, {0.7f, 4.0}, {0.f, 6.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardness);
        StampRecorder r(20, c.hardness);
        r.spot(0, 5, 13, 5);
        r.spot(13, 5, 30, 5);
        ASSERT_EQ(int(r.stamps.size()), int(30 / c.step));
        for (std::size_t i = 0; i < r.stamps.size(); ++i) {
            EXPECT_NEAR(r.stamps[i].x, c.step * double(i + 1), 1e-3) << i;
            EXPECT_DOUBLE_EQ(r.stamps[i].y, 5.0);
        }
    }
}

TEST(LarkfenDrawing, CloneStampsNeverCloserThanTheMinimumStep)
{
    // Diameter 1: the spacing factor alone would give 0.1 pixels.
    for (const PointT<double>& end : {PointT<double>(10, 0), PointT<double>(10, 10), PointT<double>(3, 10)}) {
        StampRecorder r(1, 1.f);
        r.spot(0, 0, end.x, end.y);
        ASSERT_GE(r.stamps.size(), 2u);
        const double dominant = std::max(std::fabs(end.x), std::fabs(end.y)) / std::hypot(end.x, end.y);
        const double minimum = 0.5 / dominant;
        for (std::size_t i = 1; i < r.stamps.size(); ++i) {
            const double gap =
                std::hypot(r.stamps[i].x - r.stamps[i - 1].x, r.stamps[i].y - r.stamps[i - 1].y);
            EXPECT_NEAR(gap, minimum, 1e-3);
        }
    }
}

TEST(LarkfenDrawing, FiltersFootprintBuilderMakesSmallAndSymmetricSoftDiscs)
{
    Larkfen filter;
    auto& build = filter.maskBuild;
    EXPECT_TRUE(build.elliptical);
    build.buildMaskForBrush(0.3f, 0.6f);
    EXPECT_EQ(build.maskWidth, 5);
    EXPECT_EQ(build.maskHeight, 5);
    build.buildMaskForBrush(33.f * 0.5f, 33.f);
    const int w = build.maskWidth;
    const int h = build.maskHeight;
    ASSERT_GT(w, 66);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            ASSERT_EQ(build.mask[std::size_t(r * w + c)],
                      build.mask[std::size_t((h - 1 - r) * w + (w - 1 - c))])
                << r << "," << c;
}

TEST(LarkfenRun, SmallAreasJoinTheFirstOverlappingGroupAndLargeOnesStartTheirOwn)
{
    auto area = [](int label, int l, int t, int r, int b) {
        DataStorage::MarkedArea a;
        a.label = label;
        a.bounds = RectT<int>(l, t, r, b);
        return a;
    };
    // 1: small at (10, 10); 2: small, inside 1's widened rectangle (0..64)
    // but not touching its box; 3: 64 x 64 (weight 4096) over 1's rectangle;
    // 4: small far away; 5: small, its box reaching into 4's widened rectangle.
    const std::vector<DataStorage::MarkedArea> areas = {area(1, 10, 10, 20, 20), area(2, 40, 40, 50, 50),
                                                        area(3, 0, 0, 64, 64), area(4, 300, 300, 310, 305),
                                                        area(5, 315, 310, 325, 320)};
    long long total = 0;
    const std::vector<areaGroup_s> groups = groupAreas(areas, total);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].labels, (std::vector<int>{1, 2}));
    EXPECT_EQ(groups[0].rect, RectT<int>(0, 0, 64, 64));
    EXPECT_EQ(groups[0].weight, 200);
    EXPECT_EQ(groups[1].labels, (std::vector<int>{3}));
    EXPECT_EQ(groups[1].weight, 4096);
    EXPECT_EQ(groups[2].labels, (std::vector<int>{4, 5}));
    EXPECT_EQ(groups[2].rect, RectT<int>(256, 256, 384, 320));
    EXPECT_EQ(total, 100 + 100 + 4096 + 50 + 100);
}

TEST(LarkfenRun, WeightsAddUpBeyondThirtyTwoBits)
{
    std::vector<DataStorage::MarkedArea> areas(3);
    for (int i = 0; i < 3; ++i) {
        areas[std::size_t(i)].label = i + 1;
        areas[std::size_t(i)].bounds = RectT<int>(0, i * 40000, 40000, (i + 1) * 40000);
    }
    long long total = 0;
    groupAreas(areas, total);
    EXPECT_EQ(total, 3LL * 40000 * 40000);
}
