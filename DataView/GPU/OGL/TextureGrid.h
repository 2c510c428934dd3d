// A grid of 128 x 128 textures over the visible part of one pyramid level.
// It keeps a node per visible tile with its texture and screen corners, fills
// the textures from its data source (sCacheEntry) nearest the focus tile
// first and within a per-call budget, and lets its owner draw the filled nodes.
#pragma once

#include "DataView/GPU/OGL/TexFormat.h"
#include "DataView/GPU/OGL/Texture2D.h"
#include "color/xform/cProfile.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "raster/transform/tAffineTransform.h"

#include <memory>
#include <vector>

namespace Qorva {

namespace DataStorage {
class ChannelSet;
class DataPyramid;
} // namespace DataStorage

namespace GPU {

// Maps level pixels to viewport pixels.
using sGridTransform = tAffineTransform<double>;

struct sNodeInfo
{
    // Bit 0: texture filled and current; bit 1: drawn since the last coordinate update.
    int flags = 0;
    std::unique_ptr<cTexture2D> texture;
    // Top-left, top-right, bottom-right, bottom-left of the tile's part inside the level.
    PointT<float> corners[4];
    RectT<int> bounds;
    SizeT<int> dataSize;
};

struct sTexGenPriority
{
    int distance;
    RectT<int> rect;
    sNodeInfo* node;
};

// Smaller distance first, then smaller top, then smaller left.
bool CompareTexGenPriority(const sTexGenPriority& a, const sTexGenPriority& b);

// GUI thread only, with the viewport's GL context current.
class cTextureGrid
{
public:
    struct sCacheEntry;
    static constexpr int TileSize = 128;

    cTextureGrid();
    ~cTextureGrid();
    cTextureGrid(const cTextureGrid&) = delete;
    cTextureGrid& operator=(const cTextureGrid&) = delete;

    // The nodes still unfilled (0 when all are, or without a source pyramid).
    int UpdateTextures(const RectT<int>& grid, int level, const PointT<double>& scale,
                       const sGridTransform& transform, eTexFilter minFilter, eTexFilter magFilter,
                       bool uniformityTest);
    void InitGrid(const RectT<int>& grid, const RectT<int>& levelBounds, int level,
                  const PointT<double>& scale, const sGridTransform& transform, eTexFilter minFilter,
                  eTexFilter magFilter);
    void UpdateScreenCoord(const sGridTransform& transform);
    void CreateQueue(const PointT<int>& direction);
    void FillNodeTexture(sNodeInfo& node, const RectT<int>& rect, eTexFilter minFilter, eTexFilter magFilter,
                         bool uniformityTest);
    void MarkFullDirty(int version);
    void MarkPartialDirty(int version);
    void AddDirtyBackground(tRegion<int>& region, const RectT<int>& clip) const;
    void CleanupGPU();
    bool IsResourcesGPU() const;

    // The data source (the monitor-profile cache).
    // The shown colour channels; the pyramid's own when their colour space differs.
    bool InitCache(DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                   const CMM::cProfile::ptr_t& monitor);
    void ResetCacheEntry();
    bool IsValidCache() const;
    bool DirectCopy() const;
    eTexFormat TextureFmt() const;
    sCacheEntry* CacheEntry() const { return m_entry.get(); }

    // Read access for the owner's drawing and for tests.
    const RectT<int>& GridRect() const { return m_grid; }
    int Level() const { return m_level; }
    int Columns() const { return m_grid.width(); }
    int Rows() const { return m_grid.height(); }
    sNodeInfo& Node(int column, int row) { return m_nodes[size_t(row * m_grid.width() + column)]; }
    const std::vector<sNodeInfo>& Nodes() const { return m_nodes; }
    int ToDo() const { return m_todo; }
    int Budget() const { return m_budget; }
    void SetBudget(int budget) { m_budget = budget; }
    const std::vector<sTexGenPriority>& Queue() const { return m_queue; }
    // Live GL textures held by the nodes.
    int GLTextureCount() const;

    // Monotonic elapsed time in ticks of 10 ms (the fill budget's clock);
    // tests replace it.
    using TickClock = long (*)();
    static void SetTickClock(TickClock clock);
    // The budget after a call that filled a whole budget's worth in the ticks.
    void UpdateBudget(int filled, long ticks);

private:
    RectT<int> TileRect(int column, int row) const;

    RectT<int> m_levelBounds;
    RectT<int> m_grid;
    int m_level = -1;
    PointT<double> m_scale;
    PointT<int> m_origin;
    eTexFilter m_minFilter = TexFilter_Unset;
    eTexFilter m_magFilter = TexFilter_Nearest;
    std::vector<sNodeInfo> m_nodes;
    int m_todo = 0;
    std::vector<sTexGenPriority> m_queue;
    int m_budget = -1;
    bool m_reinit = true;
    int m_pendingVersion = 0;
    SmartPtr<sCacheEntry> m_entry;
};

} // namespace GPU
} // namespace Qorva
