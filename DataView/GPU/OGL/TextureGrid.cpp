// The texture grid: nodes over the visible tiles, the nearest-first queue
// and the fill budget.
#include "DataView/GPU/OGL/TextureGrid.h"

#include "DataView/GPU/OGL/CacheEntry.h"
#include "color/planes/DataPyramid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Qorva {
namespace GPU {

using namespace DataStorage;

namespace {

// Process CPU time would count the rasteriser's and the workers' threads, so
// the budget runs on elapsed time, in the 10 ms ticks its numbers assume.
long SteadyTicks()
{
    using namespace std::chrono;
    // Integer division drops the remainder, so a span shorter than 10 ms can measure as zero
    // ticks; UpdateBudget and the seeding in UpdateTextures both cope with that.
    return long(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10);
}

// One clock serves all grids. SetTickClock replaces it, and passing null there brings this default
// back.
cTextureGrid::TickClock gTickClock = &SteadyTicks;

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where a plain floor(v +
// 0.5) would turn -2.5 into -2.
int RoundHalfAway(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

} // namespace

// Strict order for the fill queue: nearer tiles first, ties by top and then left. Tiles of one
// grid differ in position, so the order never depends on insertion.
bool CompareTexGenPriority(const sTexGenPriority& a, const sTexGenPriority& b)
{
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.rect.top != b.rect.top) return a.rect.top < b.rect.top;
    return a.rect.left < b.rect.left;
}

void cTextureGrid::SetTickClock(TickClock clock)
{
    gTickClock = clock ? clock : &SteadyTicks;
}

cTextureGrid::cTextureGrid() = default;

cTextureGrid::~cTextureGrid()
{
    // Must run while m_entry is still held, because the reference count decides whether the shared
    // list drops the entry too.
    ResetCacheEntry();
    m_queue.clear();
    m_nodes.clear();
}

// Column and row count from the grid's corner, while m_grid itself counts tiles from the level's
// origin: with m_grid.left 2, column 1 is tile 3. Clipping to the level makes edge tiles smaller
// and tiles beyond the level empty, which callers test before filling.
RectT<int> cTextureGrid::TileRect(int column, int row) const
{
    const int c = m_grid.left + column, r = m_grid.top + row;
    return RectT<int>(c * TileSize, r * TileSize, (c + 1) * TileSize, (r + 1) * TileSize) & m_levelBounds;
}

int cTextureGrid::GLTextureCount() const
{
    int n = 0;
    // Counts nodes rather than distinct GL names, so a uniform texture shared by several tiles
    // counts once for each of them.
    for (const sNodeInfo& node : m_nodes)
        n += node.texture && node.texture->HasGLTexture();
    return n;
}

// Brings the nodes in line with the requested view while redoing as little as possible:
// coordinates only, filters only, a scroll that carries textures over, or a full refill when the
// level changes or no tile stays. The paths that replace the nodes also recount m_todo and rebuild
// the queue.
void cTextureGrid::InitGrid(const RectT<int>& grid, const RectT<int>& bounds, int level,
                            const PointT<double>& scale, const sGridTransform& transform,
                            eTexFilter minFilter, eTexFilter magFilter)
{
    // The level's origin in whole screen pixels stands for the pan position, so a shift too small
    // to change the rounded pixel does not recompute the corners.
    const PointT<int> origin(RoundHalfAway(transform.mapX(0, 0)), RoundHalfAway(transform.mapY(0, 0)));
    if (grid == m_grid && level == m_level && minFilter == m_minFilter && magFilter == m_magFilter &&
        !m_nodes.empty()) {
        if (bounds == m_levelBounds && scale == m_scale && origin == m_origin) return;
        m_levelBounds = bounds, m_scale = scale, m_origin = origin;
        UpdateScreenCoord(transform);
        return;
    }
    m_levelBounds = bounds;
    m_origin = origin;
    const int count = grid.width() * grid.height();

    if (m_nodes.empty()) {
        m_grid = grid, m_level = level, m_scale = scale;
        m_minFilter = minFilter, m_magFilter = magFilter;
        m_nodes = std::vector<sNodeInfo>(size_t(qMax(0, count)));
        for (sNodeInfo& node : m_nodes)
            node.texture.reset(new cTexture2D);
        // Needs m_grid set already, since it walks the nodes through it.
        UpdateScreenCoord(transform);
        m_todo = int(m_nodes.size());
        CreateQueue(PointT<int>(0, 0));
        return;
    }

    if (minFilter != m_minFilter || magFilter != m_magFilter) {
        m_minFilter = minFilter, m_magFilter = magFilter;
        for (sNodeInfo& node : m_nodes) {
            if (node.texture && node.texture->FilterMin() != TexFilter_Unset) {
                node.texture->SetFilterMin(minFilter);
                node.texture->SetFilterMag(magFilter);
            }
        }
        // With the same tiles on the same level, the filter change is complete here; the filled
        // flags survive and nothing is uploaded again.
        if (grid == m_grid && level == m_level) {
            m_scale = scale;
            UpdateScreenCoord(transform);
            return;
        }
    }

    // Queue entries still point into the vector moved here. CreateQueue clears them on both paths
    // below, and nothing may read the queue before that.
    std::vector<sNodeInfo> old = std::move(m_nodes);
    const RectT<int> oldGrid = m_grid;
    const RectT<int> overlap = oldGrid & grid;
    m_scale = scale;
    m_nodes = std::vector<sNodeInfo>(size_t(qMax(0, count)));
    if (level == m_level && !overlap.isEmpty()) {
        // Scrolling: keep the textures of tiles that stay, recycle some of the others.
        int moved = 0, movedFilled = 0, movedGL = 0;
        for (int r = overlap.top; r < overlap.bottom; ++r)
            for (int c = overlap.left; c < overlap.right; ++c) {
                // Both indices come from the same absolute tile. With a 4-wide grid moving from
                // left 0 to left 1, column 3 goes from index 3 to index 2 in its row.
                sNodeInfo& from = old[size_t((r - oldGrid.top) * oldGrid.width() + (c - oldGrid.left))];
                sNodeInfo& to = m_nodes[size_t((r - grid.top) * grid.width() + (c - grid.left))];
                // Bit 1 means filled and travels with the texture; bit 2 belongs to the old screen
                // position and is dropped.
                to.flags = from.flags & 1;
                to.texture = std::move(from.texture);
                ++moved;
                movedFilled += to.flags & 1;
                movedGL += to.texture && to.texture->HasGLTexture();
            }
        // Limits how many GL textures are carried over, at most 256 or the smaller grid's size.
        // With 20 tiles before and after and 15 moved with a GL texture, 5 spares are kept; a
        // negative result keeps none.
        const int spareCount = std::min({count, int(old.size()), 256}) - movedGL;
        m_todo = count - movedFilled;
        std::vector<std::unique_ptr<cTexture2D>> spares;
        for (sNodeInfo& node : old) {
            if (!node.texture) continue;
            if (node.texture->HasGLTexture() && int(spares.size()) < spareCount)
                spares.push_back(std::move(node.texture));
            else
                node.texture->Release();
        }
        if (m_todo != 0) {
            for (sNodeInfo& node : m_nodes) {
                if (!node.texture) {
                    if (!spares.empty()) {
                        node.texture = std::move(spares.back());
                        spares.pop_back();
                    } else {
                        node.texture.reset(new cTexture2D);
                    }
                } else if (!node.texture->HasGLTexture() && !spares.empty()) {
                    node.texture = std::move(spares.back());
                    spares.pop_back();
                }
            }
        }
        // FillNodeTexture dereferences the texture unchecked, so each node must own one.
        for (sNodeInfo& node : m_nodes)
            if (!node.texture) node.texture.reset(new cTexture2D);
        for (auto& spare : spares)
            spare->Release();
        m_grid = grid;
        UpdateScreenCoord(transform);
        // Old minus new gives the opposite of the scroll: moving the grid from left 2 to left 3
        // passes -1, and CreateQueue then starts from the right edge, where the new tiles appear.
        CreateQueue(PointT<int>(oldGrid.left - grid.left, oldGrid.top - grid.top));
        return;
    }

    m_level = level;
    size_t i = 0;
    // Textures are handed over by index purely for their storage. Their contents belong to other
    // tiles, hence the cleared flags.
    for (; i < m_nodes.size() && i < old.size(); ++i) {
        m_nodes[i].texture = std::move(old[i].texture);
        m_nodes[i].flags = 0;
    }
    for (size_t j = i; j < old.size(); ++j)
        if (old[j].texture) old[j].texture->Release();
    for (; i < m_nodes.size(); ++i)
        m_nodes[i].texture.reset(new cTexture2D);
    m_grid = grid;
    UpdateScreenCoord(transform);
    m_todo = int(m_nodes.size());
    CreateQueue(PointT<int>(0, 0));
}

void cTextureGrid::UpdateScreenCoord(const sGridTransform& transform)
{
    for (int r = 0; r < m_grid.height(); ++r) {
        for (int c = 0; c < m_grid.width(); ++c) {
            sNodeInfo& node = Node(c, r);
            // Clears bit 2, so AddDirtyBackground reports this tile's area again after the move.
            node.flags &= ~2;
            const RectT<int> rect = TileRect(c, r);
            if (rect.isEmpty()) {
                // Empty bounds make AddDirtyBackground skip a tile lying outside the level.
                node.bounds = RectT<int>();
                continue;
            }
            node.dataSize = rect.size();
            const double xs[4] = {double(rect.left), double(rect.right), double(rect.right),
                                  double(rect.left)};
            const double ys[4] = {double(rect.top), double(rect.top), double(rect.bottom),
                                  double(rect.bottom)};
            float minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (int k = 0; k < 4; ++k) {
                // Neighbouring tiles pass the same level coordinates for a shared corner and so
                // round to the same pixel, leaving no seam between them.
                const float x = float(RoundHalfAway(transform.mapX(xs[k], ys[k])));
                const float y = float(RoundHalfAway(transform.mapY(xs[k], ys[k])));
                node.corners[k] = PointT<float>(x, y);
                minX = k ? std::min(minX, x) : x, maxX = k ? std::max(maxX, x) : x;
                minY = k ? std::min(minY, y) : y, maxY = k ? std::max(maxY, y) : y;
            }
            // The box encloses all four corners, so it also holds when the transform rotates or
            // mirrors the tile.
            node.bounds = RectT<int>(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
                                     int(std::ceil(maxY)));
        }
    }
}

// Queues the unfilled tiles by distance from a focus: the newly exposed edge after a scroll, the
// middle of the grid when direction is zero.
void cTextureGrid::CreateQueue(const PointT<int>& direction)
{
    m_queue.clear();
    // An empty queue makes UpdateTextures fill everything in one pass. That is wanted while no
    // budget has been measured, or when the budget covers the rest, such as budget 40 with 30
    // tiles to do.
    if (m_budget < 0 || m_budget >= m_todo) return;
    const int focusRow = direction.y < 0   ? m_grid.bottom - 1
                         : direction.y > 0 ? m_grid.top
                                           : (m_grid.top + m_grid.bottom) / 2;
    const int focusColumn = direction.x < 0   ? m_grid.right - 1
                            : direction.x > 0 ? m_grid.left
                                              : (m_grid.left + m_grid.right) / 2;
    for (int r = 0; r < m_grid.height(); ++r)
        for (int c = 0; c < m_grid.width(); ++c) {
            sNodeInfo& node = Node(c, r);
            const RectT<int> rect = TileRect(c, r);
            if (rect.isEmpty() || (node.flags & 1)) continue;
            // Squared distance in tiles is enough for ordering: two columns and one row away gives
            // 5.
            const int dx = m_grid.left + c - focusColumn, dy = m_grid.top + r - focusRow;
            const sTexGenPriority entry{dx * dx + dy * dy, rect, &node};
            m_queue.insert(std::upper_bound(m_queue.begin(), m_queue.end(), entry, &CompareTexGenPriority),
                           entry);
        }
}

// Sets the budget to the tiles that fit in three ticks, between 5 and 500. Gains apply at once,
// moderate drops go halfway, and a drop below half is ignored as an outlier. From budget 40, a
// rate of 60 gives 60, 30 gives 35, and 15 leaves 40.
void cTextureGrid::UpdateBudget(int filled, long ticks)
{
    if (ticks <= 0) return;
    const int rate = std::clamp(int(unsigned(3 * filled) / unsigned(ticks)), 5, 500);
    if (rate > m_budget)
        m_budget = rate;
    else if (rate >= m_budget / 2)
        m_budget = (rate + m_budget) / 2;
}

// Fills as many tiles as the budget allows and returns how many remain, so a nonzero result asks
// for another call. Zero also comes back when there is no pyramid or the level is out of range.
int cTextureGrid::UpdateTextures(const RectT<int>& grid, int level, const PointT<double>& scale,
                                 const sGridTransform& transform, eTexFilter minFilter, eTexFilter magFilter,
                                 bool uniformityTest)
{
    if (!m_entry || !m_entry->pyramid || level < 0 || level >= m_entry->pyramid->levelCount()) return 0;
    InitGrid(grid, m_entry->pyramid->level(level).bounds(), level, scale, transform, minFilter, magFilter);
    if (m_todo == 0) return 0;
    // Started after InitGrid, so the budget reflects filling alone.
    const long t0 = gTickClock();
    if (!m_queue.empty() && m_budget >= 0) {
        const int n = std::min(m_budget, int(m_queue.size()));
        if (n <= 0) return m_todo;
        for (int i = 0; i < n; ++i)
            FillNodeTexture(*m_queue[size_t(i)].node, m_queue[size_t(i)].rect, minFilter, magFilter,
                            uniformityTest);
        // Only a batch of the full budget size is measured; a short last batch leaves the rate
        // alone.
        if (n == m_budget) UpdateBudget(n, gTickClock() - t0);
        m_queue.erase(m_queue.begin(), m_queue.begin() + n);
        m_todo -= n;
        // Tiles dirtied since the queue was built are counted in m_todo but not queued. With
        // budget 10, 8 entries queued and 20 tiles to do, 20 exceeds 15 and the queue is rebuilt.
        if (int(m_queue.size()) <= m_budget && m_todo > 3 * m_budget / 2) CreateQueue(PointT<int>(0, 0));
        return m_todo;
    }
    for (int r = 0; r < m_grid.height(); ++r)
        for (int c = 0; c < m_grid.width(); ++c) {
            sNodeInfo& node = Node(c, r);
            const RectT<int> rect = TileRect(c, r);
            if (!rect.isEmpty() && !(node.flags & 1))
                FillNodeTexture(node, rect, minFilter, magFilter, uniformityTest);
        }
    const long dt = gTickClock() - t0;
    // The first pass slow enough to measure seeds the budget: 60 tiles in 9 ticks give 20. Until
    // then it stays negative and updates remain unlimited. This reads m_todo, so it must precede
    // the reset below.
    if (m_budget < 0 && dt > 3) m_budget = std::clamp(int(long(m_todo) * 3 / dt), 5, 500);
    m_todo = 0;
    return 0;
}

void cTextureGrid::FillNodeTexture(sNodeInfo& node, const RectT<int>& rect, eTexFilter minFilter,
                                   eTexFilter magFilter, bool uniformityTest)
{
    eTexFormat format = m_entry ? m_entry->textureFormat : TexFmt_None;
    if (format == TexFmt_None) format = TexFmt_Luminance8;
    cTexture2D& texture = *node.texture;
    sTexLockInfo info;
    const RectT<int> whole(0, 0, texture.Width(), texture.Height());
    bool locked;
    // A tile with nonzero uniformity may show a GL texture shared with others, so it takes the
    // Init and whole-lock route instead of being overwritten in place.
    if (texture.HasGLTexture() && texture.Uniformity() == 0 && texture.Format() == format) {
        locked = texture.Lock(info, whole, uniformityTest);
    } else {
        texture.Init(TileSize, TileSize, format, TexAddr_Clamp, false, minFilter, magFilter);
        locked = texture.Lock(info, uniformityTest);
    }
    if (!locked) return;
    // Without data the lock is still completed, but marked so that Unlock shows the all-zero
    // texture.
    if (!m_entry || !m_entry->GetData(m_level, rect, info.data, info.pitch))
        info.uniformity = UnsupportedTexture;
    const int texel = TexPixelSize(format);
    const int width = texture.Width(), height = texture.Height();
    if (info.uniformity != 0 && info.uniformity != UnsupportedTexture &&
        (rect.width() < width || rect.height() < height)) {
        // A uniform tile at the level's edge stays uniform.
        const unsigned char* first = info.data;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = info.data + size_t(y) * size_t(info.pitch);
            // Pads everything outside the data with the first texel. For a 100 by 60 tile in a
            // 256-square texture, rows 0 to 59 are padded from x = 100 and later rows from x = 0.
            // A tile whose own texels differ still fails the test.
            for (int x = (y < rect.height() ? rect.width() : 0); x < width; ++x)
                std::memcpy(row + size_t(x) * size_t(texel), first, size_t(texel));
        }
    }
    texture.Unlock(info);
    // Marks the tile filled and clears bit 2 in one step, so its area is reported as dirty
    // background again.
    node.flags = 1;
}

// The version only waits here; InitCache applies it on its next call. Resetting m_todo keeps
// UpdateTextures from returning early.
void cTextureGrid::MarkFullDirty(int version)
{
    m_reinit = true;
    m_pendingVersion = version;
    m_queue.clear();
    m_todo = int(m_nodes.size());
    for (sNodeInfo& node : m_nodes)
        node.flags = 0;
}

void cTextureGrid::MarkPartialDirty(int version)
{
    if (!IsValidCache()) {
        m_reinit = true;
        m_pendingVersion = version;
        return;
    }
    // A pending rebuild already covers the change, so only its target version moves forward.
    if (m_reinit)
        m_pendingVersion = version;
    else
        m_entry->SourcePartialDirty(version);
    if (m_level < 0) return;
    // Changed rectangles are in level 0 pixels, and each level halves the size, so level 2 divides
    // by 4.
    const int f = 1 << m_level;
    for (const RectT<int>& changed : m_entry->pyramid->pendingRegion().rects) {
        const int c0 = std::max(changed.left / f / TileSize, m_grid.left);
        const int r0 = std::max(changed.top / f / TileSize, m_grid.top);
        // The far edge rounds up so that a partly touched tile is included. At level 2 with
        // 256-pixel tiles, a right edge of 1030 becomes 258 and ends before column 2, covering
        // columns 0 and 1.
        const int c1 =
            std::min((int(std::ceil(double(changed.right) / f)) + TileSize - 1) / TileSize, m_grid.right);
        const int r1 =
            std::min((int(std::ceil(double(changed.bottom) / f)) + TileSize - 1) / TileSize, m_grid.bottom);
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) {
                sNodeInfo& node = Node(c - m_grid.left, r - m_grid.top);
                // Changed rectangles can overlap, and unfilled tiles are already in m_todo; the
                // test keeps each tile from being counted twice.
                if (node.flags & 1) {
                    node.flags = 0;
                    ++m_todo;
                }
            }
    }
}

void cTextureGrid::AddDirtyBackground(tRegion<int>& region, const RectT<int>& clip) const
{
    for (const sNodeInfo& node : m_nodes) {
        if (node.bounds.isEmpty() || (node.flags & 2)) continue;
        const RectT<int> r = node.bounds & clip;
        if (!r.isEmpty()) region.Include(r);
    }
}

// Drops the GL names but keeps the nodes and their texture objects, so the next UpdateTextures can
// fill them again.
void cTextureGrid::CleanupGPU()
{
    m_todo = int(m_nodes.size());
    m_queue.clear();
    for (sNodeInfo& node : m_nodes) {
        node.flags = 0;
        if (node.texture) node.texture->Release();
    }
}

bool cTextureGrid::IsResourcesGPU() const
{
    return GLTextureCount() > 0;
}

bool cTextureGrid::InitCache(DataPyramid* pyramid, const ChannelSet& channels,
                             const CMM::cProfile::ptr_t& monitor)
{
    // Does its work only after one of the Mark calls asked for it; otherwise it merely reports
    // whether the cache is usable.
    if (!m_reinit) return IsValidCache();
    m_reinit = false;
    ChannelSet shown = channels.filter(ChannelFilterColor);
    const ChannelSet levelColors =
        pyramid->levelCount() > 0 ? pyramid->level(0).channelSet(ChannelFilterColor) : ChannelSet();
    if (shown.incompleteColorSpace() != levelColors.incompleteColorSpace()) shown = levelColors;
    std::vector<SmartPtr<sCacheEntry>>& entries = SharedCacheEntries();
    sCacheEntry* found = nullptr;
    // Grids showing the same pyramid, channels and monitor profile share one entry instead of
    // converting twice.
    for (const SmartPtr<sCacheEntry>& entry : entries)
        if (fnCacheCMM2TexByPtr(*entry, pyramid, shown, monitor.get())) {
            found = entry.get();
            break;
        }
    if (!found) {
        ResetCacheEntry();
        m_entry = new sCacheEntry(pyramid, shown, monitor);
        entries.push_back(m_entry);
    } else {
        if (found != m_entry.get()) {
            // The shared list keeps found alive here, since ResetCacheEntry removes only the entry
            // this grid held.
            ResetCacheEntry();
            m_entry = found;
        }
        // Skips InitData when the shared entry already has the wanted version. With no pending
        // version, a change of channels decides instead.
        if (m_pendingVersion != 0 ? m_pendingVersion != m_entry->version : m_entry->channels != shown)
            m_entry->InitData(m_pendingVersion, shown, monitor);
    }
    return IsValidCache();
}

void cTextureGrid::ResetCacheEntry()
{
    if (!m_entry) return;
    // The shared list and this grid account for two references. A count of 3 or more means someone
    // else holds the entry, so it stays listed and only this reference goes.
    if (m_entry->refCount() < 3) {
        std::vector<SmartPtr<sCacheEntry>>& entries = SharedCacheEntries();
        entries.erase(std::remove(entries.begin(), entries.end(), m_entry), entries.end());
    }
    m_entry.reset();
}

bool cTextureGrid::IsValidCache() const
{
    return m_entry && m_entry->pyramid && m_entry->pyramid->levelCount() > 0 &&
           m_entry->textureFormat != TexFmt_None;
}

bool cTextureGrid::DirectCopy() const
{
    return IsValidCache() && m_entry->inputCode == 0 && m_entry->outputCode == 0;
}

eTexFormat cTextureGrid::TextureFmt() const
{
    return m_entry ? m_entry->textureFormat : TexFmt_None;
}

} // namespace GPU
} // namespace Qorva
