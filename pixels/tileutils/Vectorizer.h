// Turns the region of an 8-bit mask whose elements exceed a threshold into
// outline polylines for drawing a selection outline: boundary segments on the
// unit grid (Make), joined and moved onto the boundary elements
// (PolylineSegments), and thinned to one unit for small zoom factors (Simplify).
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;

class Vectorizer
{
public:
    // One axis-parallel boundary segment. Bit 0: inside lies above a
    // horizontal segment (for a vertical one: as the scan closed it); bit 1:
    // horizontal; bit 30: joined (only while PolylineSegments runs).
    struct sSegment
    {
        int x0, y0, x1, y1;
        int flags;
    };

    // A polyline array entry: a separator (x = -777, y = index of the next
    // separator, z = the smallest int) or a point with the flags of the
    // segment that leaves it.
    struct sPolyPoint
    {
        int x, y, z;
        bool operator<(const sPolyPoint& o) const
        {
            if (y != o.y) return y < o.y;
            if (x != o.x) return x < o.x;
            return unsigned(z) < unsigned(o.z);
        }
    };

    static constexpr int SeparatorX = -777;
    static constexpr int FlagAbove = 1;
    static constexpr int FlagHorizontal = 2;
    static constexpr int FlagJoined = 1 << 30;

    // The boundary of the elements greater than threshold within rect. The
    // channel must have 1-byte elements.
    static void Make(const DataChannel& channel, const RectT<int>& rect, unsigned char threshold,
                     std::vector<sSegment>& segments);
    // Joins the segments into polylines; answers their number.
    static int PolylineSegments(std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines);
    // Appends the simplified form of the first count polylines (all when count <= 0); answers count.
    static int Simplify(std::vector<sPolyPoint>& result, const std::vector<sPolyPoint>& polylines, int count);

    // The working state of one Make call.
    class Maker
    {
    public:
        Maker(const DataChannel& channel, const RectT<int>& rect, unsigned char threshold,
              std::vector<sSegment>& segments);
        void Do();
        void MakeHorizontalSegs(int a, int b, int y, const std::vector<int>& neighbour, bool above);

    private:
        static constexpr int RowLists = 67;

        void closeVertical(int x, int y, int flags);
        void processRow(int list, int y);

        const DataChannel& channel;
        int left, top, right, bottom;
        int grownLeft, grownTop, grownRight, grownBottom;
        unsigned char threshold;
        std::vector<sSegment>& segments;
        std::vector<int> rows[RowLists];
        std::vector<int> openSince;
    };

private:
    static void reduce(std::vector<sPolyPoint>& result, const std::vector<sPolyPoint>& points, int f, int l);
};

} // namespace DataStorage
} // namespace Qorva
