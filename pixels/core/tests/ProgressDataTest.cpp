// Progress objects: step counting, segments weighted by complexity, nested
// isolation ranges, the disabled state, reset and the displayed value.
#include "pixels/core/ProgressData.h"
#include "pixels/core/BaseProgressData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qorva::DataStorage;

// A new estimate starts a new count: the 6 steps made before it are dropped, not carried into the
// 10.
TEST(BaseProgressData, CountsStepsAndResetsThemWithTheEstimate)
{
    BaseProgressData p;
    EXPECT_EQ(p.estimate, 0);
    EXPECT_EQ(p.steps, 0);
    EXPECT_FALSE(p.stop);
    EXPECT_FALSE(p.secondFlag);
    p.incStep();
    p.addStep(5);
    EXPECT_EQ(p.steps, 6);
    p.setEstimate(10);
    EXPECT_EQ(p.estimate, 10);
    EXPECT_EQ(p.steps, 0);
}

// With these defaults the value checked below, base + scale * (offset + weight * steps /
// estimate), comes down to plain steps / estimate.
TEST(ProgressData, InitialState)
{
    ProgressData p;
    EXPECT_EQ(p.progress, 0);
    EXPECT_EQ(p.rangeBase, 0);
    EXPECT_EQ(p.segmentOffset, 0);
    EXPECT_EQ(p.segmentWeight, 1);
    EXPECT_EQ(p.rangeScale, 1);
    EXPECT_TRUE(p.isolationStack.isEmpty());
    EXPECT_EQ(p.displayOffset, 0);
    EXPECT_EQ(p.displayRange, 100);
    EXPECT_FALSE(p.disabled);
}

// Range base 0.2, scale 0.5, segment offset 0.4: without an estimate a step only shows the offset.
TEST(ProgressData, WithoutEstimateStepsShowOnlyTheOffset)
{
    ProgressData p;
    p.rangeBase = 0.2;
    p.rangeScale = 0.5;
    p.segmentOffset = 0.4;
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.2 + 0.5 * 0.4);
    EXPECT_EQ(p.steps, 1);
}

// The step fraction stops at 1: 4 of 4 fill the segment, and counts of 5 and 15 add nothing.
TEST(ProgressData, FullSegmentIsCappedAtOne)
{
    ProgressData p;
    p.setEstimate(4);
    for (int i = 0; i < 4; ++i)
        p.incStep();
    EXPECT_EQ(p.progress, 1.0);
    p.incStep();
    EXPECT_EQ(p.progress, 1.0);
    p.addStep(10);
    EXPECT_EQ(p.progress, 1.0);
}

TEST(ProgressData, SegmentsWeightedByComplexity)
{
    ProgressData p;
    p.setComplexity(0.25);
    p.setEstimate(10);
    for (int i = 0; i < 10; ++i)
        p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.25);
    // Setting the next weight closes the running segment: its 0.25 moves into the offset and the
    // steps return to 0, so one step of 2 gives 0.25 + 0.75 * 1/2 = 0.625.
    p.setComplexity(0.75);
    EXPECT_DOUBLE_EQ(p.segmentOffset, 0.25);
    EXPECT_EQ(p.steps, 0);
    p.setEstimate(2);
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.625);
}

// Offset and weight together may not pass 1: with 0.75 used, 0.5 is cut to 0.25, while 0.2 fits
// and stays.
TEST(ProgressData, ComplexityIsLimitedToWhatIsLeftOfTheRange)
{
    ProgressData p;
    p.segmentOffset = 0.75;
    p.setComplexity(0.5);
    EXPECT_DOUBLE_EQ(p.segmentWeight, 0.25);
    p.setComplexity(0.2);
    EXPECT_DOUBLE_EQ(p.segmentWeight, 0.2);
}

TEST(ProgressData, NestedIsolationRange)
{
    ProgressData p;
    p.setComplexity(0.25);
    p.setEstimate(1);
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.25);
    p.setComplexity(0.5);
    // The segment of weight 0.5 at offset 0.25 becomes the nested work's whole range, so two steps
    // show 0.25 + 0.5 * 1/2 = 0.5, then 0.75.
    p.startIsolation();
    ASSERT_EQ(p.isolationStack.size(), 1);
    EXPECT_DOUBLE_EQ(p.rangeScale, 0.5);
    EXPECT_DOUBLE_EQ(p.rangeBase, 0.25);
    p.setEstimate(2);
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.5);
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.75);
    // Closing the range counts the parent's segment as done: the offset grows by its weight, 0.25
    // + 0.5 = 0.75. The parent's estimate of 1 replaces the nested 2.
    p.endIsolation();
    EXPECT_TRUE(p.isolationStack.isEmpty());
    EXPECT_DOUBLE_EQ(p.segmentOffset, 0.75);
    EXPECT_DOUBLE_EQ(p.segmentWeight, 0.5);
    EXPECT_EQ(p.estimate, 1);
    EXPECT_EQ(p.steps, 0);
    EXPECT_DOUBLE_EQ(p.rangeScale, 1);
}

// Steps counted before the range opens are folded into the segment offset that the range saves.
TEST(ProgressData, StartIsolationFoldsPendingSteps)
{
    ProgressData p;
    p.setComplexity(0.5);
    p.setEstimate(4);
    p.addStep(2);
    // 2 of 4 steps in a weight of 0.5 fold to 0.25; the range still gets the full 0.5 as its
    // scale.
    p.startIsolation();
    EXPECT_DOUBLE_EQ(p.isolationStack.last().segmentOffset, 0.25);
    EXPECT_DOUBLE_EQ(p.rangeScale, 0.5);
    EXPECT_EQ(p.estimate, 4);
    EXPECT_EQ(p.steps, 0);
}

TEST(ProgressData, RangeFillingItsParentLeavesAFreshSegment)
{
    ProgressData p;
    p.startIsolation();
    p.setEstimate(3);
    p.addStep(3);
    EXPECT_DOUBLE_EQ(p.progress, 1.0);
    // The offset would reach 0 + 1 = 1 and leave no room for later work, so the parent starts over
    // instead.
    p.endIsolation();
    EXPECT_EQ(p.segmentOffset, 0);
    EXPECT_EQ(p.segmentWeight, 1);
}

// With no range open there is no saved state to restore, so the estimate must survive.
TEST(ProgressData, UnpairedEndIsolationChangesNothing)
{
    ProgressData p;
    p.setEstimate(5);
    p.endIsolation();
    EXPECT_EQ(p.estimate, 5);
    EXPECT_EQ(p.segmentOffset, 0);
}

TEST(ProgressData, DisabledCountsStepsOnly)
{
    ProgressData p;
    p.setEstimate(2);
    p.incStep();
    EXPECT_DOUBLE_EQ(p.progress, 0.5);
    // From here steps still add up, 1 + 1 + 3 = 5, but progress stays at 0.5. Weights, ranges and
    // reset are ignored too, so a raised stop flag outlives the reset.
    p.disabled = true;
    p.incStep();
    p.addStep(3);
    EXPECT_EQ(p.steps, 5);
    EXPECT_DOUBLE_EQ(p.progress, 0.5);
    p.setComplexity(0.1);
    p.startIsolation();
    EXPECT_EQ(p.segmentWeight, 1);
    EXPECT_TRUE(p.isolationStack.isEmpty());
    p.stop = true;
    p.reset();
    EXPECT_TRUE(p.stop);
    EXPECT_EQ(p.steps, 5);
}

TEST(ProgressData, ResetKeepsDisplaySettings)
{
    ProgressData p;
    p.displayOffset = 10;
    p.displayRange = 50;
    p.setComplexity(0.5);
    p.startIsolation();
    p.setEstimate(2);
    p.incStep();
    p.stop = true;
    p.secondFlag = true;
    // Called with a range still open: reset drops it without a matching endIsolation.
    p.reset();
    EXPECT_EQ(p.estimate, 0);
    EXPECT_EQ(p.steps, 0);
    EXPECT_FALSE(p.stop);
    EXPECT_FALSE(p.secondFlag);
    EXPECT_EQ(p.progress, 0);
    EXPECT_EQ(p.rangeBase, 0);
    EXPECT_EQ(p.segmentOffset, 0);
    EXPECT_EQ(p.segmentWeight, 1);
    EXPECT_EQ(p.rangeScale, 1);
    EXPECT_TRUE(p.isolationStack.isEmpty());
    EXPECT_EQ(p.displayOffset, 10);
    EXPECT_EQ(p.displayRange, 50);
}

// 0.375 and 0.125 are exact in binary, so 37.5 and 12.5 are true halves; rounding to even would
// give 12 for the second.
TEST(ProgressData, DisplayRoundsHalvesAwayFromZero)
{
    ProgressData p;
    p.progress = 0.375;
    EXPECT_EQ(p.displayValue(), 38);
    p.progress = 0.125;
    EXPECT_EQ(p.displayValue(), 13);
    p.displayOffset = 20;
    p.displayRange = 40;
    p.progress = 0.5;
    EXPECT_EQ(p.displayValue(), 40);
}

// Four threads counting 10000 steps each through the base-class pointer: no step is lost.
TEST(ProgressData, ConcurrentStepsAreAllCounted)
{
    ProgressData p;
    p.setEstimate(40000);
    // Progress reaches 1.0 only if a call through this pointer runs the derived incStep.
    BaseProgressData* base = &p;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([base] {
            for (int i = 0; i < 10000; ++i)
                base->incStep();
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(p.steps, 40000);
    EXPECT_DOUBLE_EQ(p.progress, 1.0);
}
