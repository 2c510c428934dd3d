// The magic wand's entry points: map preparation, the contiguous and global
// selections and the choice of edge treatment.
#include "raster/select/MagicWand.h"

#include "raster/select/SimplePointProcessingT.h"
#include "raster/select/WandSource.h"
#include "raster/select/WandingEdge.h"
#include "raster/select/cMagicWand.h"

namespace Qorva {
namespace DataStorage {

namespace {

// The global selection: every pixel within the tolerance, tile by tile; a
// tile whose source tiles are all constant is decided whole.
template <class T, class Source>
class WandingTiny_PP : public SimplePointProcessingT<WandingTiny_PP<T, Source>, ProgressIsolation>
{
public:
    // The bounds start as the seed pixel, so the result is never empty. The cursors start at index
    // -1 and are switched to a real tile before their data is read.
    WandingTiny_PP(DataChannel& map, const std::vector<const DataChannel*>& channels,
                   const std::vector<T>& seedColor, T tolerance, const PointT<int>& seed)
        : m_seedColor(seedColor), m_map(&map, -1, DataChannel::TileReadWrite::LazyMonotone),
          m_tolerance(tolerance), m_bounds(seed.x, seed.y, seed.x + 1, seed.y + 1), m_mapChannel(&map)
    {
        for (const DataChannel* c : channels)
            m_cursors.emplace_back(c, -1);
        m_buffers.assign(channels.size(), nullptr);
    }

    // Judges the constant channels first, so that pixels are read only when needed. One constant
    // channel outside the tolerance rules out the whole tile, even if other channels vary, because
    // a pixel must match in all of them.
    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        // The map's tile index is used for the source channels too, so they must share its tile
        // grid.
        const int index = tile.y * m_mapChannel->tilesAcross() + tile.x;
        bool allConstant = true;
        for (std::size_t i = 0; i < m_cursors.size(); ++i) {
            const DataChannel* c = m_cursors[i].channel();
            if (!c->isTileMonotone(index)) {
                allConstant = false;
                continue;
            }
            T value;
            c->getTileMonotoneValue(index, &value);
            if (!WandSample<T>::within(value, m_seedColor[i], m_tolerance)) return SkipTile;
        }
        // No channel varies or fails here, so the tile is filled at once, and SkipTile only tells
        // the walk that no pixel is left to visit.
        if (allConstant) {
            m_mapChannel->tileFill(index, &m_selected);
            // Edge tiles can reach beyond the map, so the rectangle is clipped: on a map 100 wide
            // the second tile counts as 64 to 100, not 128.
            m_bounds = m_bounds | (m_mapChannel->tileRect(index) & m_mapChannel->bounds());
            return SkipTile;
        }
        for (std::size_t i = 0; i < m_cursors.size(); ++i) {
            m_cursors[i].switchTo(index);
            m_buffers[i] = reinterpret_cast<const T*>(m_cursors[i].data());
        }
        m_map.switchTo(index);
        m_mapData = m_map.data();
        return ProcessAll;
    }

    // pos counts along the rows of a 64 x 64 tile: 130 is column 130 & 63 = 2 and row 130 >> 6 =
    // 2, which in tile (1, 0) is pixel (66, 2). A pixel that fails in one channel is left
    // unwritten.
    void processPoint(unsigned int pos)
    {
        for (std::size_t i = 0; i < m_buffers.size(); ++i)
            if (!WandSample<T>::within(m_buffers[i][pos], m_seedColor[i], m_tolerance)) return;
        m_mapData[pos] = m_selected;
        const int x = this->m_tile.x * 64 + int(pos & 63), y = this->m_tile.y * 64 + int(pos >> 6);
        if (x < m_bounds.left) m_bounds.left = x;
        if (x >= m_bounds.right) m_bounds.right = x + 1;
        if (y < m_bounds.top) m_bounds.top = y;
        if (y >= m_bounds.bottom) m_bounds.bottom = y + 1;
    }

    const RectT<int>& bounds() const { return m_bounds; }

private:
    std::vector<T> m_seedColor;
    std::vector<DataChannel::TileReadOnly> m_cursors;
    DataChannel::TileReadWrite m_map;
    T m_tolerance;
    unsigned char m_selected = 255;
    RectT<int> m_bounds;
    DataChannel* m_mapChannel;
    std::vector<const T*> m_buffers;
    unsigned char* m_mapData = nullptr;
};

template <class T, class Source>
RectT<int> select(DataChannel& map, const Source& source, const ChannelSet& channels, const PointT<int>& seed,
                  int tolerance, bool contiguous)
{
    const T tol = WandSample<T>::tolerance(tolerance);
    if (contiguous) {
        cMagicWand<T, Source> wave(&map, &source, channels, tol);
        wave.setMarks(0, 255, 1);
        wave.processSeed(seed);
        return wave.m_bounds;
    }
    const std::vector<const DataChannel*> list =
        wandChannels(source, channels, WandSample<T>::type, map.size());
    std::vector<T> seedColor;
    // The seed colours follow the order of the channel list, since the processor matches them by
    // index. The seed must lie inside the map, which tMagicWandMap checks.
    for (const DataChannel* c : list)
        seedColor.push_back(c->getElementT<T>(seed));
    WandingTiny_PP<T, Source> pp(map, list, seedColor, tol, seed);
    pp.process(map.bounds());
    return pp.bounds();
}

template <class T, class Source>
RectT<int> selectAndEdge(DataChannel& map, const Source& source, const ChannelSet& channels,
                         const PointT<int>& seed, int tolerance, bool contiguous, bool antialias,
                         int expansion)
{
    // The plain selection comes first because the edge treatments work on the finished map.
    // Expansion takes precedence and gets the antialias flag; the separate antialiasing runs only
    // when expansion is zero or negative.
    RectT<int> r = select<T>(map, source, channels, seed, tolerance, contiguous);
    if (expansion > 0)
        wanding_expand(map, expansion, antialias, r);
    else if (antialias)
        wanding_antialias<T>(map, source, channels, seed, r);
    return r;
}

} // namespace

template <class Source>
RectT<int> tMagicWandMap(DataChannel& map, const Source& source, const ChannelSet& channels,
                         const PointT<int>& seed, int tolerance, bool contiguous, bool antialias,
                         int expansion)
{
    // This rectangle of the seed pixel is returned when no selection is made, even for a seed
    // outside the image, so it does not prove that a pixel was selected.
    const RectT<int> r(seed.x, seed.y, seed.x + 1, seed.y + 1);
    const SizeT<int> size = wandSourceSize(source);
    // The map has to be blank, because the global walk writes selected pixels only. A map of the
    // right size and type is reused; otherwise its old contents go into fresh and are released at
    // the end of the block.
    if (map.size() == size && map.type() == ChannelTypeUInt8) {
        map.fillRect(map.bounds(), nullptr);
    } else {
        DataChannel fresh(size, ChannelTypeUInt8);
        map.swap(fresh);
    }
    // Has to follow the resize, since the map's bounds then stand for those of the source.
    if (!wandSourceHasLevels(source) || !map.bounds().contains(seed.x, seed.y)) return r;
    switch (wandSourceType(source)) {
    case ChannelTypeUInt8:
        return selectAndEdge<unsigned char>(map, source, channels, seed, tolerance, contiguous, antialias,
                                            expansion);
    case ChannelTypeUInt16:
        return selectAndEdge<unsigned short>(map, source, channels, seed, tolerance, contiguous, antialias,
                                             expansion);
    case ChannelTypeFloat:
        return selectAndEdge<float>(map, source, channels, seed, tolerance, contiguous, antialias, expansion);
    default:
        return r;
    }
}

// The template's body is in a source file, so other translation units can link only to the
// instantiations named here.
template RectT<int> tMagicWandMap<PixelPlane>(DataChannel&, const PixelPlane&, const ChannelSet&,
                                              const PointT<int>&, int, bool, bool, int);
template RectT<int> tMagicWandMap<DataPyramid>(DataChannel&, const DataPyramid&, const ChannelSet&,
                                               const PointT<int>&, int, bool, bool, int);

RectT<int> magicWandMap(DataChannel& map, const PixelPlane& source, const ChannelSet& channels,
                        PointT<int> seed, int tolerance, bool contiguous, bool antialias, int expansion)
{
    return tMagicWandMap(map, source, channels, seed, tolerance, contiguous, antialias, expansion);
}

RectT<int> magicWandMap(DataChannel& map, const PixelPlane& source, PointT<int> seed, int tolerance,
                        bool contiguous, bool antialias, int expansion)
{
    // The default channel set may be passed as a temporary, because it lives until the call has
    // returned.
    return tMagicWandMap(map, source, wandDefaultChannels(source), seed, tolerance, contiguous, antialias,
                         expansion);
}

RectT<int> magicWandMap(DataChannel& map, const DataPyramid& source, const ChannelSet& channels,
                        PointT<int> seed, int tolerance, bool contiguous, bool antialias, int expansion)
{
    return tMagicWandMap(map, source, channels, seed, tolerance, contiguous, antialias, expansion);
}

RectT<int> magicWandMap(DataChannel& map, const DataPyramid& source, PointT<int> seed, int tolerance,
                        bool contiguous, bool antialias, int expansion)
{
    return tMagicWandMap(map, source, wandDefaultChannels(source), seed, tolerance, contiguous, antialias,
                         expansion);
}

} // namespace DataStorage
} // namespace Qorva
