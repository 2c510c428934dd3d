// The tile-walking drivers: they run a processor over a region of a result
// channel, reading one to five input channels each placed at its own offset.
// They cut the work into pieces that lie inside one 64 x 64 tile of the result
// and of every input, and settle each piece in the cheapest way the processor
// allows: leave it, fill it with one value (a whole tile becomes the shared
// monotone tile), share or copy an input tile, or compute it with Do.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {

class BaseDataProcessing;
class BaseProgressData;
class DataChannel;

// The written side of a driver call; the caller fills it and keeps it.
struct DataProcessingResult
{
    DataChannel* channel = nullptr;
    // Elements to compute, in the result channel's coordinates; may reach
    // beyond the channel.
    tRegion<int> region;
    // Set the elements of region outside some input's extent to fillValue
    // (converted from 8-bit to the result's sample type).
    bool fillOutside = false;
    unsigned char fillValue = 0;
};

// One input: result element (x, y) is computed from the input's element
// (x - offset.x, y - offset.y). The channel may be the result channel itself.
struct DataProcessingArgument
{
    const DataChannel* channel = nullptr;
    PointT<int> offset;
};

// One colour channel of a multi-channel call: the channel to write and its
// two colour inputs (the first and third inputs of the four-input driver).
struct DataProcessingColourChannel
{
    DataChannel* result = nullptr;
    DataProcessingArgument x1;
    DataProcessingArgument x2;
};

// The most colour channels one multi-channel walk takes.
constexpr int kMaxDataProcessingChannels = 8;

// The grid of 64 x 64 tiles, for non-negative element coordinates only.
template <unsigned W, unsigned H> struct tGrid
{
    static PointT<int> ElementCoord2Node(const PointT<int>& p)
    {
        return PointT<int>(static_cast<int>(static_cast<unsigned>(p.x) / W),
                           static_cast<int>(static_cast<unsigned>(p.y) / H));
    }
    // The half-open range of tile columns and rows that r touches.
    static RectT<int> ElementRect2Nodes(const RectT<int>& r)
    {
        return RectT<int>(static_cast<int>(static_cast<unsigned>(r.left) / W),
                          static_cast<int>(static_cast<unsigned>(r.top) / H),
                          static_cast<int>((static_cast<unsigned>(r.right) + W - 1) / W),
                          static_cast<int>((static_cast<unsigned>(r.bottom) + H - 1) / H));
    }
};

// The driver family, one overload per number of inputs; the processor must be
// one of that many inputs. progress may be null (no progress, no cancel); its
// stop flag ends the walk after the current tile. A processor whose sample
// types do not match the channels ends the program before anything is written.
void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    BaseProgressData* progress);
void DataProcessing(const BaseDataProcessing& processor, DataProcessingResult& result,
                    const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                    const DataProcessingArgument& a3, const DataProcessingArgument& a4,
                    const DataProcessingArgument& a5, BaseProgressData* progress);

// The four-input driver over several colour channels in one walk: channel c
// is computed as DataProcessing(processor, {channels[c].result, region},
// channels[c].x1, a1, channels[c].x2, a2, progress) would compute it, and the
// results are the same bit for bit. Each piece hands the processor every
// colour channel at once (DoChannels), so that the factors of the shared
// alphas a1 and a2 are computed once per element. The channels run one after
// the other instead when the processor does not support channels, when there
// are more than kMaxDataProcessingChannels, when the results, x1 or x2 differ
// in size, type or offset from one channel to the next, or when a result is
// read by another channel or as an alpha (a result may be its own x1).
void DataProcessingChannels(const BaseDataProcessing& processor, const tRegion<int>& region,
                            const DataProcessingColourChannel* channels, int count,
                            const DataProcessingArgument& a1, const DataProcessingArgument& a2,
                            BaseProgressData* progress);

} // namespace DataStorage
} // namespace Qorva
