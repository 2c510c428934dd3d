// The vocabulary of layers: kinds, state bits, lock bits and capability bits.
#pragma once

#include <QFlags>

#include <cstdint>

namespace Qorva {
namespace Document {

enum eLayerType
{
    LayerTypeGroup = 0,
    LayerTypeRaster = 1,
    LayerTypeText = 3,
    LayerTypeAdjust = 4,
    LayerTypeVector = 5,
    LayerTypeArtistic = 6
};

// The state word. "Invalid" asks the next bounds update for a whole scan,
// "dirty" for an update that may prove the cached bounds unchanged.
enum eLayerState : std::uint32_t
{
    StateVisible = 0x01,
    StateMaskLinked = 0x02,
    StateEffectsDisabled = 0x04,
    StateMaskBoundsInvalid = 0x08,
    StateMaskBoundsDirty = 0x10,
    StateBoundsInvalid = 0x20,
    StateBoundsDirty = 0x40,
    StateNewLayer = 0x2B
};

// Stored by the layer; the document combines them with its groups' locks.
enum eLayerLocks : std::uint32_t
{
    LockPosition = 0x01,
    LockPixels = 0x02,
    LockTransparency = 0x04,
    LockMask = 0x08,
    LockAll = 0x10 // also the answer for a layer that does not exist
};

enum eLayerCaps : std::uint32_t
{
    CapsAlphaWorkingChannel = 0x01, // the layer's Alpha may become the extra working channel
    CapsCarried02 = 0x02,           // carried by raster, text, vector and artistic layers; never tested
    CapsRasterize = 0x04,           // Rasterize produces a plane
    CapsCarried08 = 0x08            // carried by raster layers; never tested
};

// How moves and transforms of layers and selections treat their rasters.
enum eXFormStrategyFlag
{
    CropToDocument = 0x1, // the raster becomes the document's size at (0, 0)
    Fast = 0x2            // a move shifts the offset only; a transform interpolates bilinearly
};
using eXFormStrategy = QFlags<eXFormStrategyFlag>;

} // namespace Document
} // namespace Qorva
