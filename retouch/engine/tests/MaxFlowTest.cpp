// The patch seam: clipping keeps source and result in step, unknown pixels
// always take the patch, known border and protected pixels always keep the
// image, a cut runs through pixels where patch and image agree and not by
// what the result holds at unknown pixels, large patches with deep trees
// are cut without exhausting the stack, and patches that do not meet merge
// side by side as one after the other.
#include "retouch/engine/MaxFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document::Filters;

namespace {

struct Images
{
    int sw, sh, rw, rh;
    std::vector<unsigned char> source, result, marks;
};

Images make(int sw, int sh, int rw, int rh, unsigned char sourceValue, unsigned char resultValue,
            unsigned char mark)
{
    Images im{sw,
              sh,
              rw,
              rh,
              std::vector<unsigned char>(std::size_t(sw) * sh * 3, sourceValue),
              std::vector<unsigned char>(std::size_t(rw) * rh * 3, resultValue),
              std::vector<unsigned char>(std::size_t(rw) * rh, mark)};
    return im;
}

void bind(MaxFlow& mf, Images& im)
{
    mf.setSource(im.source.data(), im.sw, im.sh, 3, 3);
    mf.setResult(im.result.data(), im.rw, im.rh, 3);
    mf.clear();
    mf.copyMarks(im.marks.data());
}

TEST(MaxFlow, CopyMarksCountsZerosAndKeepsOwnCopy)
{
    Images im = make(3, 3, 4, 4, 0, 0, 1);
    im.marks[0] = im.marks[5] = im.marks[15] = 0;
    MaxFlow mf;
    bind(mf, im);
    EXPECT_EQ(mf.unknownCount(), 3);
    im.marks[1] = 0;
    EXPECT_EQ(mf.marks()[1], 1);
    mf.clear();
    EXPECT_EQ(mf.unknownCount(), 16);
}

TEST(MaxFlow, EmptyOverlapChangesNothing)
{
    Images im = make(5, 5, 8, 8, 200, 10, 0);
    MaxFlow mf;
    bind(mf, im);
    for (PointT<int> q : {PointT<int>(8, 0), PointT<int>(-5, 0), PointT<int>(0, 9), PointT<int>(2, -7)}) {
        mf.patch(PointT<int>(0, 0), q, SizeT<int>(5, 5));
        EXPECT_EQ(mf.unknownCount(), 64);
    }
    mf.patch(PointT<int>(5, 0), PointT<int>(0, 0), SizeT<int>(5, 5)); // source origin past the source
    EXPECT_EQ(mf.unknownCount(), 64);
    for (unsigned char v : im.result)
        EXPECT_EQ(v, 10);
}

// Source column k holds k; a result origin left of and above the buffer puts
// source column P.x - Q.x at result column 0.
TEST(MaxFlow, OriginLeftOfResultKeepsPixelsInStep)
{
    Images im = make(7, 7, 6, 6, 0, 0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            im.source[3 * (y * 7 + x)] = static_cast<unsigned char>(x);
            im.source[3 * (y * 7 + x) + 1] = static_cast<unsigned char>(y);
        }
    MaxFlow mf;
    bind(mf, im);
    mf.patch(PointT<int>(1, 0), PointT<int>(-2, -3), SizeT<int>(6, 7));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool covered = x < 4 && y < 4;
            const unsigned char* p = &im.result[3 * (y * 6 + x)];
            EXPECT_EQ(p[0], covered ? x + 3 : 0) << x << "," << y;
            EXPECT_EQ(p[1], covered ? y + 3 : 0) << x << "," << y;
            EXPECT_EQ(mf.marks()[y * 6 + x], covered ? 1 : 0);
        }
    EXPECT_EQ(mf.unknownCount(), 36 - 16);
}

TEST(MaxFlow, NoKnownBorderPixelTakesWholeOverlap)
{
    Images im = make(5, 5, 5, 5, 90, 10, 0);
    im.marks[2 * 5 + 2] = 1; // known, but inside
    MaxFlow mf;
    bind(mf, im);
    mf.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(5, 5));
    for (unsigned char v : im.result)
        EXPECT_EQ(v, 90);
    EXPECT_EQ(mf.unknownCount(), 0);
}

TEST(MaxFlow, NoUnknownPixelStillPlacesCentre)
{
    Images im = make(5, 5, 5, 5, 90, 10, 1);
    MaxFlow mf;
    bind(mf, im);
    mf.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(5, 5));
    EXPECT_EQ(im.result[3 * (2 * 5 + 2)], 90);
    EXPECT_EQ(im.result[0], 10);
    EXPECT_EQ(mf.marks()[2 * 5 + 2], 1);
}

// Random images and marks, 9 x 9 patches at random places over a 65 x 65
// result: every unknown pixel takes the patch, every known pixel on the
// overlap's border and every protected pixel keeps the image.
TEST(MaxFlow, UnknownTakesPatchKnownBorderAndProtectedKeepImage)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        Images im = make(9, 9, 65, 65, 0, 0, 1);
        for (auto& v : im.source)
            v = static_cast<unsigned char>(rng() % 256);
        for (auto& v : im.result)
            v = static_cast<unsigned char>(rng() % 256);
        for (auto& m : im.marks) {
            const unsigned r = rng() % 10;
            m = r < 4 ? 0 : r == 4 ? MaxFlow::ProtectedMark : 1;
        }
        const std::vector<unsigned char> before = im.result, marksBefore = im.marks;
        MaxFlow mf;
        bind(mf, im);
        const PointT<int> q(int(rng() % 70) - 4, int(rng() % 70) - 4);
        mf.patch(PointT<int>(0, 0), q, SizeT<int>(9, 9));
        const int x0 = std::max(0, q.x), y0 = std::max(0, q.y);
        const int x1 = std::min(65, q.x + 9) - 1, y1 = std::min(65, q.y + 9) - 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = std::size_t(y) * 65 + x;
                const unsigned char* src = &im.source[3 * ((y - q.y) * 9 + (x - q.x))];
                const bool border = x == x0 || x == x1 || y == y0 || y == y1;
                if (marksBefore[i] == 0) {
                    EXPECT_EQ(im.result[3 * i], src[0]);
                    EXPECT_EQ(mf.marks()[i], 1);
                } else if (marksBefore[i] == MaxFlow::ProtectedMark || border) {
                    EXPECT_EQ(im.result[3 * i], before[3 * i]);
                    EXPECT_EQ(mf.marks()[i], marksBefore[i]);
                }
            }
    }
}

// 11 x 11, centre unknown; patch and image agree on a two-pixel ring at
// Chebyshev radius 3 and 4 and differ strongly elsewhere: the free cut runs
// between the ring's layers, so the inside takes the patch and the outside
// keeps the image.
TEST(MaxFlow, CutRunsThroughAgreeingPixels)
{
    Images im = make(11, 11, 11, 11, 250, 0, 1);
    im.marks[5 * 11 + 5] = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            const int d = std::max(std::abs(x - 5), std::abs(y - 5));
            if (d == 3 || d == 4)
                for (int c = 0; c < 3; ++c)
                    im.source[3 * (y * 11 + x) + c] = im.result[3 * (y * 11 + x) + c] = 100;
        }
    MaxFlow mf;
    bind(mf, im);
    mf.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(11, 11));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            const int d = std::max(std::abs(x - 5), std::abs(y - 5));
            if (d <= 2) {
                EXPECT_EQ(im.result[3 * (y * 11 + x)], 250) << x << "," << y;
            }
            if (d == 5) {
                EXPECT_EQ(im.result[3 * (y * 11 + x)], 0) << x << "," << y;
            }
        }
}

// What the result holds at unknown pixels is no image (in the fill, the
// damage under a mark): 15 x 15 of noise around a 5 x 5 unknown core, the
// core black, white or grey, cuts alike.
TEST(MaxFlow, ValuesAtUnknownPixelsDoNotMoveTheCut)
{
    std::vector<unsigned char> firstResult, firstMarks;
    for (unsigned char core : {0, 255, 128}) {
        const int n = 15;
        Images im = make(n, n, n, n, 0, 0, 1);
        std::mt19937 rng(5);
        for (std::size_t i = 0; i < im.source.size(); ++i) {
            im.source[i] = static_cast<unsigned char>(100 + rng() % 60);
            im.result[i] = static_cast<unsigned char>(100 + rng() % 60);
        }
        for (int y = 5; y < 10; ++y)
            for (int x = 5; x < 10; ++x) {
                im.marks[std::size_t(y) * n + x] = 0;
                std::fill_n(&im.result[3 * (std::size_t(y) * n + x)], 3, core);
            }
        MaxFlow mf;
        bind(mf, im);
        mf.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(n, n));
        const std::vector<unsigned char> marks(mf.marks(), mf.marks() + n * n);
        if (firstResult.empty()) {
            firstResult = im.result;
            firstMarks = marks;
            continue;
        }
        EXPECT_EQ(im.result, firstResult) << int(core);
        EXPECT_EQ(marks, firstMarks) << int(core);
    }
}

// A 301 x 301 overlap with a large unknown core and noisy pixels: deep
// search trees and orphan chains (this ran out of stack when re-parenting recursed).
TEST(MaxFlow, LargePatchIsCutWithoutExhaustingTheStack)
{
    const int n = 301;
    Images im = make(n, n, n, n, 0, 0, 1);
    std::mt19937 rng(3);
    for (auto& v : im.source)
        v = static_cast<unsigned char>(rng() % 256);
    for (auto& v : im.result)
        v = static_cast<unsigned char>(rng() % 256);
    for (int y = 40; y < n - 40; ++y)
        for (int x = 40; x < n - 40; ++x)
            im.marks[std::size_t(y) * n + x] = 0;
    const std::vector<unsigned char> before = im.result;
    MaxFlow mf;
    bind(mf, im);
    mf.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(n, n));
    EXPECT_EQ(mf.unknownCount(), 0);
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(im.result[3 * k], before[3 * k]); // top row: known border keeps the image
        EXPECT_EQ(im.result[3 * ((n / 2) * n + n / 2)], im.source[3 * ((n / 2) * n + n / 2)]);
    }
}

} // namespace

// Patches whose result rectangles do not meet, merged on threads of their
// own with a scratch each, leave the bytes, the marks and the unknown count
// that merging them one after the other leaves.
TEST(MaxFlow, DisjointPatchesSideBySideMergeAsOneAfterTheOther)
{
    std::mt19937 rng(7);
    const int side = 9, count = 8;
    Images im = make(side, side, 8 * 10, 2 * 10, 0, 0, 1);
    for (unsigned char& v : im.result)
        v = static_cast<unsigned char>(rng() % 256);
    for (unsigned char& m : im.marks)
        m = static_cast<unsigned char>(rng() % 4 == 0 ? 0 : rng() % 5 == 0 ? MaxFlow::ProtectedMark : 1);
    std::vector<std::vector<unsigned char>> sources(count);
    for (auto& s : sources) {
        s.resize(std::size_t(side) * side * 3);
        for (unsigned char& v : s)
            v = static_cast<unsigned char>(rng() % 256);
    }
    // Rectangles of one row of ten each; the last reaches past the result.
    auto corner = [&](int k) { return PointT<int>(k % 4 * 20 + (k == 7 ? 14 : 0), k / 4 * 10); };
    const SizeT<int> size(side, side);
    Images serial = im;
    MaxFlow one;
    bind(one, serial);
    for (int k = 0; k < count; ++k) {
        one.setSource(sources[std::size_t(k)].data(), side, side, 3, 3);
        one.patch(PointT<int>(0, 0), corner(k), size);
    }
    Images parallel = im;
    MaxFlow shared;
    bind(shared, parallel);
    std::vector<MaxFlow::Scratch> scratch(count);
    std::vector<std::thread> threads;
    for (int k = 0; k < count; ++k)
        threads.emplace_back([&, k] {
            shared.patch(sources[std::size_t(k)].data(), PointT<int>(0, 0), corner(k), size,
                         scratch[std::size_t(k)]);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(parallel.result, serial.result);
    EXPECT_TRUE(std::equal(one.marks(), one.marks() + im.marks.size(), shared.marks()));
    EXPECT_EQ(shared.unknownCount(), one.unknownCount());
    EXPECT_LT(one.unknownCount(), int(std::count(im.marks.begin(), im.marks.end(), 0)));
}
