// Translation between the pixel store's interleaved layouts (PixelFormat,
// ColorSpace) and the colour engine's CMM pixel-format codes, and the choice
// of the row adapters that unpack and pack a code's pixels.
#pragma once

#include "color/bridge/RowAdapters.h"
#include "color/cmm/IccTypes.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/core/PixelFormat.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// Code fields beyond what cColorFormat reads.
constexpr std::uint32_t kCodeReverse = 0x400;
constexpr std::uint32_t kCodeSwapFirst = 0x800;
constexpr std::uint32_t kCodeBit12 = 0x1000;
constexpr std::uint32_t kCodeFlavor = 0x2000;

// 0 when the format has no code (mixed sample types, no colour space of the
// four, an order the code cannot state, more than seven extra channels).
unsigned PixelFormat2CMM_PF(const PixelFormat& format);
// An empty format when the code describes none.
PixelFormat CMM_PF2PixelFormat(unsigned code);
unsigned ColorSpace2CMM_PF(ColorSpace space, ChannelType type);
ColorSpace CMM_PF2ColorSpace(unsigned code);
ColorSpace ColorSpaceCMM2Qorva(CMM::icColorSpaceSignature signature);

// Null (after a critical message) for a sample-size field other than 0, 1, 2.
Detail::PackFunction GetPackAdapter(unsigned code);
Detail::UnpackFunction GetUnpackAdapter(unsigned code);

// Bytes of one buffer pixel of a code: every colour and extra sample.
int CMM_PixelSize(unsigned code);

} // namespace DataStorage
} // namespace Qorva
