// The texture grid's data source: the texels of a rectangle of one pyramid
// level in the texture format, converted from the image's profile to the
// monitor profile where colour needs it, through per-level caches of
// converted pixels. One entry serves every grid showing the same pyramid with
// the same channels on the same monitor profile.
#pragma once

#include "DataView/GPU/OGL/CachePyramidLevel.h"
#include "DataView/GPU/OGL/TextureGrid.h"
#include "color/cmm/cProcessing.h"
#include "color/planes/DataPalette.h"
#include "color/xform/cXForm.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <vector>

namespace Qorva {
namespace GPU {

// GUI thread only; the count is atomic, nothing else is locked.
struct cTextureGrid::sCacheEntry : public RefCounted<MultiThreadedLocks>
{
    sCacheEntry(DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                const CMM::cProfile::ptr_t& monitor);

    void InitData(int version, const DataStorage::ChannelSet& channels, const CMM::cProfile::ptr_t& monitor);
    // False only for TexFmt_None. The rectangle's top-left texel goes to the
    // start of the buffer, texels laid out by the texture layout.
    bool GetData(int level, const RectT<int>& rect, void* buffer, int pitch);
    void SourcePartialDirty(int version);

    DataStorage::DataPyramid* pyramid;
    DataStorage::ChannelSet channels;
    eTexFormat textureFormat = TexFmt_None;
    DataStorage::PixelFormat textureLayout;
    unsigned inputCode = 0;
    unsigned outputCode = 0;
    CMM::cXForm::ptr_t transform;
    CMM::cProcessing::ptr_t converter;
    DataStorage::PixelFormat inputFormat;
    DataStorage::PixelFormat outputFormat;
    // 0 direct, 1 level cache, 2 converted palette.
    int mode = 0;
    int version = 0;
    std::vector<CMM_CachePyramidLevel> levels;
    DataStorage::DataPalette palette;
    bool paletteDirty = false;
    bool hiddenChannels = false;
    // The monitor profile the entry was built for (part of its key).
    CMM::cProfile::ptr_t monitor;

private:
    void TileWalk(int level, const RectT<int>& rect, unsigned char* buffer, int pitch);
    // One value over the whole rectangle in every shown channel: the texels
    // are written at once instead of channel by channel.
    bool UniformFill(int level, const RectT<int>& rect, unsigned char* buffer, int pitch);
    // 8-bit channels interleaved straight from their tiles.
    bool InterleaveBytes(int level, const RectT<int>& rect, unsigned char* buffer, int pitch);
};

// The process-wide list of entries, and its match: same pyramid and monitor
// profile, and equal channel sets or both of exactly one channel.
std::vector<SmartPtr<cTextureGrid::sCacheEntry>>& SharedCacheEntries();
bool fnCacheCMM2TexByPtr(const cTextureGrid::sCacheEntry& entry, const DataStorage::DataPyramid* pyramid,
                         const DataStorage::ChannelSet& channels, const CMM::cProfile* monitor);

} // namespace GPU
} // namespace Qorva
