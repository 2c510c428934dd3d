// The source search of the area fill: the distance between a candidate
// window and the target window, the randomised search for the best source,
// its refinement among given candidates, the reduced maps of the
// reduced-scale search and the exhaustive full-scale refinement that follows
// it.
#pragma once

#include "pixels/base/Geometry.h"
#include "retouch/engine/FillMaps.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Qorva {
namespace Document {
namespace Filters {

// Marks an incomplete or unusable candidate.
constexpr int NoDistance = 2147483647;

// The reduced maps of one fill (downscaleMaps over the whole work area),
// made in tiles as the searches first read them. A reduced pixel whose box
// holds no unknown pixel when the fill starts never changes, so it takes the
// same values whenever it is made; the tiles within reach of the searches'
// first windows are made at the start, side by side, the others only when a
// window grows over them. The full and reduced maps must outlive it.
class ReducedTiles
{
public:
    // unknownBox bounds full's unknown pixels; reach is the reduced pixels a
    // search reads around its target before its window grows.
    void start(int W, const FillMaps& full, const FillMaps& reduced, const FillBox& unknownBox, int reach,
               int threads);
    // Makes every tile meeting box (reduced coordinates) that is not made yet;
    // several threads may ask at once.
    void ready(const FillBox& box);

private:
    static constexpr int Tile = 16;
    void make(int tile);

    int m_W = 1, m_columns = 0, m_rows = 0;
    FillMaps m_full, m_reduced;
    std::unique_ptr<std::atomic<bool>[]> m_made;
    std::mutex m_lock; // guards the making of tiles asked for by the searches
};

// Squared RGB distance over the target's known pixels of the target window
// cut at the work area's edges, or NoDistance when a candidate pixel lies
// outside, is unfilled or is forbidden. Stops after the row that reaches bound.
int patchDistance(int R, PointT<int> target, PointT<int> candidate, const FillMaps& maps, int bound);
// The same with the candidate's channels times gain, limited to 255.
int patchDistanceGain(int R, PointT<int> target, PointT<int> candidate, const FillMaps& maps, int bound,
                      float gain);

// Draws candidate centres within radius r of the target until N candidates
// were accepted, doubling r when draws keep failing; the result is the
// accepted candidate of smallest distance and its gain. False when nothing
// was ever accepted once r covers the maps. The distances are computed on up
// to `threads` threads; the draws, the result and the generator's state
// after the call are the same for every count. With tiles, maps are the
// tiles' reduced maps, each window's made before it is read.
bool searchSource(RandomSource& random, int r, int N, int R, PointT<int> target, const FillMaps& maps,
                  bool levinten, PointT<int>& source, float& gain, int threads = 1,
                  ReducedTiles* tiles = nullptr);

// Compares the source found with each of candidates (centres; those whose
// window is unusable are passed over) and keeps the one of smallest distance,
// the source found first on ties, then the candidates in their order. True
// when the source changed.
bool improveSource(int R, PointT<int> target, const PointT<int>* candidates, int count, const FillMaps& maps,
                   bool levinten, PointT<int>& source, float& gain);

// Recomputes the reduced pixels (maps reduced by W) that cover the full-scale
// box; reduced rows on up to `threads` threads.
void downscaleMaps(int W, const FillBox& box, const FillMaps& full, FillMaps& reduced, int threads = 1);

// Exhaustive full-scale search around W x (found) with half-size X, the radius
// doubling until a pass finds a usable candidate. False when the window
// covers the whole work area and holds none.
bool refineSource(int W, PointT<int> found, int X, PointT<int> target, const FillMaps& maps, bool levinten,
                  PointT<int>& source, float& gain);

// The full-scale search that follows a reduced-scale one for patches of
// full-scale half-size R: every centre within W / 2 + 1 of the full-scale
// point that lies from the target as found lies from reducedTarget on the
// maps reduced by W (the target's own offset within its reduced pixel, which
// W x found loses), compared over the full-resolution window; the radius
// doubles until a pass finds a usable candidate. False when the window
// covers the whole work area and holds none.
bool refineAtFullScale(int W, PointT<int> found, PointT<int> reducedTarget, int R, PointT<int> target,
                       const FillMaps& maps, bool levinten, PointT<int>& source, float& gain);

} // namespace Filters
} // namespace Document
} // namespace Qorva
