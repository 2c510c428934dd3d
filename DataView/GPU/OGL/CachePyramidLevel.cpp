// Conversion of a pyramid level into the monitor-profile cache, tile by tile.
#include "DataView/GPU/OGL/CachePyramidLevel.h"

#include "color/bridge/ColorExchange.h"
#include "color/cmm/CIE.h"
#include "color/cmm/cProcessing.h"
#include "color/planes/DataPyramid.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/CMMBuffers.h"

#include <cstring>
#include <optional>

namespace Qorva {
namespace GPU {

using namespace DataStorage;

namespace {

// Brings the requested part of a cached level up to date and then takes it off the invalid region.
// Validate splits the work by invalid rectangle. Each overlap is averaged from the next finer
// cached level if that is valid there, and otherwise goes through Convert, which runs the
// pyramid's samples through the converter tile by tile. Subtract runs last, once the pixels are in
// place.
constexpr int kSide = DataChannel::TileSide;
constexpr int kPixels = kSide * kSide;

// Rectangles that merely share an edge do not meet, as their intersection is empty.
bool Meets(const RectT<int>& a, const RectT<int>& b)
{
    return !(a & b).isEmpty();
}

ChannelSet ColorChannels(const PixelFormat& format)
{
    return format.channels().filter(ChannelFilterColor);
}

} // namespace

void CMM_CachePyramidLevel::Validate(const DataPyramid& pyramid, const RectT<int>& rect,
                                     const PixelFormat& inputFormat, const PixelFormat& outputFormat,
                                     const PixelFormat& textureLayout, const CMM::cProcessing* converter)
{
    // Without a converter the region stays invalid, so a later call can still convert it.
    if (invalid.isEmpty() || rect.isEmpty() || !converter) return;
    // A cheap test on the bounding box comes first; the box can cover gaps between the rectangles,
    // hence the exact test after it.
    if (!Meets(rect, invalid.BoundsBox())) return;
    bool meets = false;
    for (const RectT<int>& r : invalid.rects)
        meets = meets || Meets(r, rect);
    if (!meets) return;

    // Each buffer holds one full tile, the largest batch that Convert passes to the converter.
    unsigned char* in = GetCMMInpBuf((unsigned long)(inputFormat.pixelSize) * kPixels, false);
    unsigned char* out = GetCMMOutBuf((unsigned long)(outputFormat.pixelSize) * kPixels, false);
    const PixelFormat levelFormat = pyramid.level(0).pixelFormat(ChannelFilterColor | ChannelFilterExtra);
    // The fill is done once for all batches: Convert gathers the shown channels over it, and the
    // gaps of the hidden ones keep these values.
    if (ColorChannels(levelFormat) != ColorChannels(inputFormat)) {
        // Hidden channels read as neutral grey in Lab and as 0 otherwise.
        if (ColorChannels(levelFormat).colorSpace() == ColorSpaceLab) {
            unsigned char pixel[PixelFormat::MaxPositions * 8] = {};
            CMM::sCIELab grey{50.0f, 0.0f, 0.0f};
            ColorExchange(grey).ConvertTo(levelFormat, pyramid.profile(), pixel);
            // Covers everything up to the end of the three Lab samples. With 16-bit samples
            // starting at offset 0 that is 6 bytes.
            const int bytes = levelFormat.offsets[0] + 3 * elementSize(levelFormat.descriptors[0].type);
            for (int i = 0; i < kPixels; ++i)
                std::memcpy(in + size_t(i) * size_t(inputFormat.pixelSize), pixel, size_t(bytes));
        } else {
            std::memset(in, 0, size_t(inputFormat.pixelSize) * kPixels);
        }
    }

    const std::vector<RectT<int>> pending = invalid.rects;
    for (const RectT<int>& v : pending) {
        const RectT<int> w = v & rect;
        if (w.isEmpty()) continue;
        // Levels up to the base level, and level 0, are converted from the pyramid. Coarser ones
        // try the finer cache first, which saves running the converter.
        bool convert = index <= pyramid.baseLevel() || !levels || index == 0;
        RectT<int> finer;
        if (!convert) {
            const CMM_CachePyramidLevel& previous = (*levels)[size_t(index - 1)];
            // Doubling can overshoot an odd size, so the result is clipped. If the finer level is
            // 5 wide and this one 3, columns 0 to 3 become 0 to 6, then 0 to 5, and the target's
            // right edge is (5 + 1) / 2 = 3.
            finer = RectT<int>(2 * w.left, 2 * w.top, 2 * w.right, 2 * w.bottom) & previous.plane.bounds();
            // A single invalid overlap in the finer level rules out averaging, since stale pixels
            // would spread into this one.
            for (const RectT<int>& r : previous.invalid.rects)
                convert = convert || Meets(r, finer);
        }
        if (convert) {
            Convert(pyramid, w, inputFormat, outputFormat, converter, in, out);
        } else {
            CMM_CachePyramidLevel& previous = (*levels)[size_t(index - 1)];
            const RectT<int> target(finer.left / 2, finer.top / 2, (finer.right + 1) / 2,
                                    (finer.bottom + 1) / 2);
            for (int j = 0; j < textureLayout.count; ++j) {
                const int c = textureLayout.descriptors[j].channel;
                if (c == ChannelNone) continue;
                scaleData<HalfAverage>(plane.channelWriteOnly(target, c), previous.plane.channelReadOnly(c),
                                       target, finer);
            }
        }
    }
    // Must follow the loop, which reads the invalid rectangles to find its work.
    Subtract(rect);
}

void CMM_CachePyramidLevel::Convert(const DataPyramid& pyramid, const RectT<int>& w,
                                    const PixelFormat& inputFormat, const PixelFormat& outputFormat,
                                    const CMM::cProcessing* converter, unsigned char* in, unsigned char* out)
{
    const PyramidLevel& source = pyramid.level(index);
    std::vector<const DataChannel*> inputs;
    for (int j = 0; j < inputFormat.count; ++j) {
        const int c = inputFormat.descriptors[j].channel;
        // Gaps are kept as null here and passed over when the readers are built, so readers and
        // outputs hold just the real channels, in format order.
        inputs.push_back(c == ChannelNone ? nullptr : source.channelReadOnly(w, c));
    }
    std::vector<DataChannel*> outputs;
    for (int j = 0; j < outputFormat.count; ++j) {
        const int c = outputFormat.descriptors[j].channel;
        if (c != ChannelNone) outputs.push_back(plane.channelWriteOnly(w, c));
    }
    const int tilesAcross = (plane.width() + kSide - 1) / kSide;
    for (int tr = w.top / kSide; tr * kSide < w.bottom; ++tr) {
        for (int tc = w.left / kSide; tc * kSide < w.right; ++tc) {
            const RectT<int> tile(tc * kSide, tr * kSide, (tc + 1) * kSide, (tr + 1) * kSide);
            const RectT<int> piece = tile & w;
            const int tileIndex = tr * tilesAcross + tc;
            std::vector<DataChannel::TileReadOnly> readers;
            bool uniform = true;
            for (const DataChannel* channel : inputs) {
                if (!channel) continue;
                readers.emplace_back(channel, tr * channel->tilesAcross() + tc);
                uniform = uniform && readers.back().isMonotone();
            }
            // If each input has one value in this tile, one converted pixel is enough. Filling the
            // whole tile is right even when the piece is smaller, because the source has that
            // value throughout. The counter k advances on real channels and so stays in step with
            // the compact lists.
            if (uniform) {
                int k = 0;
                for (int j = 0; j < inputFormat.count; ++j) {
                    if (inputFormat.descriptors[j].channel == ChannelNone) continue;
                    readers[size_t(k++)].getMonotoneValue(in + inputFormat.offsets[j]);
                }
                converter->Do(in, out, 1);
                k = 0;
                for (int j = 0; j < outputFormat.count; ++j) {
                    if (outputFormat.descriptors[j].channel == ChannelNone) continue;
                    outputs[size_t(k++)]->tileFill(tileIndex, out + outputFormat.offsets[j]);
                }
                continue;
            }
            std::vector<DataChannel::TileReadWrite> writers;
            writers.reserve(outputs.size());
            for (DataChannel* channel : outputs)
                writers.emplace_back(channel, tileIndex);
            // Rows of full tile width lie end to end, so the piece goes through in one batch. With
            // a side of 64, rows 130 to 192 start at sample 128 and count 62 * 64 = 3968.
            if (piece.width() == kSide) {
                const int first = (piece.top % kSide) * kSide;
                const int count = piece.height() * kSide;
                channels2Flat(in, readers.data(), inputFormat, first, count);
                converter->Do(in, out, count);
                flat2Channels(writers.data(), out, outputFormat, first, count);
            } else {
                // In a narrower piece the samples between two rows belong to pixels outside w, so
                // each row is its own batch.
                for (int y = piece.top; y < piece.bottom; ++y) {
                    const int first = (y % kSide) * kSide + piece.left % kSide;
                    channels2Flat(in, readers.data(), inputFormat, first, piece.width());
                    converter->Do(in, out, piece.width());
                    flat2Channels(writers.data(), out, outputFormat, first, piece.width());
                }
            }
        }
    }
}

void CMM_CachePyramidLevel::Subtract(const RectT<int>& rect)
{
    std::vector<RectT<int>>& rects = invalid.rects;
    // Runs backwards so that erasing does not shift the entries still to be visited. Appended
    // pieces are not visited, and need not be, since they lie outside rect.
    for (int i = int(rects.size()) - 1; i >= 0; --i) {
        const RectT<int> r = rects[size_t(i)];
        const RectT<int> cut = r & rect;
        if (cut.isEmpty()) continue;
        if (rect.contains(r)) {
            rects.erase(rects.begin() + i);
            continue;
        }
        RectT<int> pieces[4];
        // What is left of r around the cut: a hole in the middle leaves four pieces, a cut along
        // one whole side leaves one. The first takes the slot of r and the rest are appended.
        const int n = invalid.localSubstract(cut, r, pieces);
        rects[size_t(i)] = pieces[0];
        for (int k = 1; k < n; ++k)
            rects.push_back(pieces[k]);
    }
    // The rectangles were edited directly, so the stored bounds no longer fit them and must be
    // marked before Validate asks for BoundsBox again.
    invalid.boundsStale = true;
}

} // namespace GPU
} // namespace Qorva
