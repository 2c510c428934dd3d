// The area fill behind Run and Local Run: replaces the pixels of one marked
// area of the filter's working plane by patches copied from the unmarked rest
// of the image, from the border inwards in order of a fill priority, each
// patch merged along a minimum-cost seam; on thin marks (scratches, hairs,
// dust) the patches are then blended into the picture around them.
#pragma once

#include "pixels/base/Geometry.h"
#include "retouch/engine/FillMaps.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Fills the stroke-map pixels of value inside rect. progress null means an
// interactive run: the engine reports to the filter's job progress and shows
// intermediate results through the filter's SignalRedraw. True when every pixel
// was filled and written back; false when stopped (nothing written) or when no
// source could be found (the error text is set, nothing written). The
// candidate search draws from random.
bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, DataStorage::ProgressData* progress,
                 RandomSource& random);
// An allocator whose vectors leave the elements a resize adds unset, for the
// work area's maps that the fill writes whole in bands of rows side by side:
// each band then touches its own fresh pages first, where a value set on
// resize touched them all on one thread before.
template <class T> struct UnsetOnResize : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UnsetOnResize<U>;
    };
    UnsetOnResize() = default;
    template <class U> UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T> using BandVector = std::vector<T, UnsetOnResize<T>>;

// The work area's large buffers. Each worker thread of a Run lends those of
// its last fill to its next one: on eight threads the first touch of a large
// group's fresh pages took a third of its setup, and the system's allocator
// hands a thread's later fills fresh pages or not by the order of their
// sizes. A fill takes them empty and gives them back empty: only their room
// passes on, never a value.
struct FillBuffers
{
    std::vector<unsigned char> colour, map, changed;
    BandVector<unsigned char> marked, known, forbidden;
    // Room for the seam's marks, then the bands repairSeams reopens.
    std::vector<unsigned char> scratch;
    BandVector<float> confidence, priority, luminance, energy;
    // The luminance the energy is made from, where the membrane replaced it.
    BandVector<float> energyLuminance;
    // For each filled pixel of the area, the source pixel of the patch that
    // gave it its value (as an index difference) and that patch's gain.
    BandVector<std::int32_t> offset;
    BandVector<float> offsetGain;
    // The share of its patch's detail each such pixel keeps in the blend
    // (of 255), and that of the patch being copied.
    BandVector<unsigned char> detail;
    // With the reduced-scale search, 1 on each filled pixel whose patch that
    // search found; empty without it.
    BandVector<unsigned char> reducedCopy;
    // With W > 1, 1 where the target lies in a wide part of a mark, whose
    // source the reduced-scale search finds before the full-scale one refines
    // it, Deep where its patch is larger too; the pixels of a thin mark take
    // the full-scale search alone, as without Fast Processing.
    std::vector<unsigned char> coarse;
    // Non-zero on the pixels of a wide mark at every scale, 2 beyond its first
    // ring (where the reduced-scale search serves under Fast Processing);
    // empty when the area has none.
    std::vector<unsigned char> wideMark;

    // The bytes they have room for.
    std::size_t bytes() const;
    // Swaps every buffer with the other's, both emptied first.
    void exchange(FillBuffers& other);

private:
    template <class Buffers, class F> static void each(Buffers& b, F&& f)
    {
        f(b.colour), f(b.map), f(b.changed), f(b.marked), f(b.known), f(b.forbidden), f(b.scratch);
        f(b.confidence), f(b.priority), f(b.luminance), f(b.energy), f(b.energyLuminance);
        f(b.offset), f(b.offsetGain), f(b.detail), f(b.reducedCopy), f(b.coarse), f(b.wideMark);
    }
};

// What a fill needs to share the filter with fills of other areas running
// beside it on other threads (areas whose work areas hold none of each
// other's marks). The lock is held for every read and write of the plane,
// the stroke map and the changed region; the fill leaves the changed region
// to grow (the caller empties it after each redraw), opens no progress range
// of its own and only adds its steps, puts its error text into errorText,
// and sends no signal: in an interactive run it writes its intermediate
// results every 200 ms and calls tick, which may show them.
struct FillShare
{
    std::mutex& lock;
    QString& errorText;
    std::function<void()> tick;
    // Whether this fill is the Run's only one: the threads that help with
    // the steps of fills side by side wake too late for steps of a few
    // microseconds, which a fill among others then runs alone.
    bool only = false;
    // Buffers to work in, or null for the fill's own.
    FillBuffers* buffers = nullptr;
    // Called once the fill's maps are made, before its first patch.
    std::function<void()> settled;
};
bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, DataStorage::ProgressData* progress,
                 RandomSource& random, const FillShare& share);
// The same, drawing from a generator of the calling thread.
bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, DataStorage::ProgressData* progress);
// That generator.
RandomSource& threadFillRandom();

// The scale factor of the search: one step per 1,300 pixels of the shorter
// side with "Fast Processing", else 1.
int fillScale(int width, int height, bool coarsening);

// Of the marks of value in the w x h map m, the pixels that take the
// reduced-scale search with patches of half-size patchSize: 2 on the pixels
// deeper than the first ring of patches inside a mark and near a part of it
// wider than 2 x patchSize + 2; 3 on the other pixels of an 8-connected mark
// that holds such a part; 4 in place of 2 on the pixels deeper than the
// first ring and that limit together, or within twice the limit of a pixel
// deeper than twice the limit, whose patches are larger; 1 on the
// pixels of thinner marks, 0 elsewhere; empty when no pixel is wide. The
// map's edges count as unmarked; 5 in place of 3 on the pixels that would
// take 4 were the map's edges marked (along the edge where a blob is cut by
// it), whose patches are the larger ones while they are filled as 3.
std::vector<unsigned char> wideMarks(const unsigned char* m, int w, int h, unsigned char value,
                                     int patchSize);

// Whether wideMarks finds a wide pixel in those marks.
bool holdsWideMark(const unsigned char* m, int w, int h, unsigned char value, int patchSize);

// holdsWideMark on the rows of the map as they come, from the top: a pixel is
// wide where the square around it of half-size the depth wideMarks asks for
// is marked and inside the map, so a scan can stop on the row that closes
// the first such square.
class WideMarkRows
{
public:
    WideMarkRows(int w, int h, int patchSize);
    // False when no square fits the map, whatever its rows hold.
    bool possible() const { return m_side <= m_w && m_side <= m_h; }
    // The next row; true once a wide pixel was found.
    bool add(const unsigned char* row, unsigned char value);

private:
    int m_w, m_h, m_side;
    std::vector<int> m_column; // per column, the rows in a row down to this one that centre a square's run
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
