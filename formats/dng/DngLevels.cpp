// Linearisation of the raw plane to float through the file's table, and the
// quantisation back to sensor levels with the neutral estimate; without
// linear opcodes between them, both in one pass over the 16-bit plane.
#include "formats/dng/DngFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

constexpr int kTile = 64;
constexpr int kAllChannels =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;

// One table lookup per sample; samples beyond the table read its last entry.
template <int R, int A> class ProcessingLinearize : public DataStorage::BaseDataProcessing
{
public:
    using Input = typename std::conditional<A == -2, unsigned short, float>::type;

    ProcessingLinearize(const std::vector<float>& table_)
        : table(table_), lastIndex(static_cast<unsigned short>(table_.size() - 1))
    {
    }

    int ArgumentType(int index) const override { return index == 0 ? R : index == 1 ? A : 0; }

    using BaseDataProcessing::Do;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int) const override
    {
        auto* out = static_cast<float*>(dst);
        const auto* in = static_cast<const Input*>(s1);
        const float* t = table.data();
        const unsigned short last = lastIndex;
        for (int y = 0; y < size.height; ++y) {
            float* o = out + y * kTile;
            const Input* i = in + y * kTile;
            for (int x = 0; x < size.width; ++x) {
                unsigned short index;
                if constexpr (A == -2) {
                    index = i[x];
                } else {
                    // Truncated toward zero, low 16 bits; out of range of the
                    // integer type reads as 0.
                    const float v = i[x];
                    const long long whole = (v > -9.2e18f && v < 9.2e18f) ? static_cast<long long>(v) : 0;
                    index = static_cast<unsigned short>(whole & 0xffff);
                }
                o[x] = t[std::min(index, last)];
            }
        }
    }

    const std::vector<float>& table;
    unsigned short lastIndex;
};

template <class Processor>
void runChannel(const Processor& processor, const DataStorage::DataChannel* input,
                DataStorage::DataChannel* output, ProgressData* progress)
{
    DataStorage::DataProcessingResult result;
    result.channel = output;
    result.region.Include(output->bounds());
    DataStorage::DataProcessingArgument argument;
    argument.channel = input;
    DataStorage::DataProcessing(processor, result, argument, progress);
}

using DataStorage::DataChannel;

// The tile of index i cut to the channel: edge tiles hold padding beyond it.
RectT<int> tileArea(const DataChannel& channel, int i)
{
    return channel.tileRect(i) & channel.bounds();
}

// A tile that the step overwrites whole need not first receive a copy of the
// tile it shares; an edge tile keeps its padding as it was.
DataChannel::TileReadWrite::Contents wholeTileContents(const RectT<int>& area)
{
    return area.width() == kTile && area.height() == kTile ? DataChannel::TileReadWrite::DiscardContents
                                                           : DataChannel::TileReadWrite::KeepContents;
}

// The table lookup from the tiles of a 16-bit channel straight into those of
// a float channel of the same size, each tile entered once and no sample
// converted on the way. False when the user stopped it.
bool linearizeTiles(const std::vector<float>& table, const DataChannel& input, DataChannel& output,
                    ProgressData* progress)
{
    const float* t = table.data();
    const unsigned last = unsigned(table.size() - 1);
    const int count = output.tileCount();
    if (progress) progress->setEstimate(count);
    for (int i = 0; i < count; ++i) {
        const RectT<int> area = tileArea(output, i);
        {
            DataChannel::TileReadOnly source(&input, i);
            DataChannel::TileReadWrite target(&output, i, DataChannel::TileReadWrite::EagerMonotone,
                                              wholeTileContents(area));
            const auto* in = reinterpret_cast<const unsigned short*>(source.data());
            auto* out = reinterpret_cast<float*>(target.data());
            if (in && out)
                for (int y = 0; y < area.height(); ++y) {
                    const unsigned short* from = in + y * kTile;
                    float* to = out + y * kTile;
                    for (int x = 0; x < area.width(); ++x)
                        to[x] = t[std::min<unsigned>(from[x], last)];
                }
        }
        if (progress) {
            progress->incStep();
            if (progress->stop.load(std::memory_order_relaxed)) return false;
        }
    }
    return true;
}

// The level of linear value v clipped at clip; levels beyond 16 bits are
// clamped, not wrapped. Both quantisations go through it, so the fused one
// gives the levels of the float plane exactly.
inline unsigned short levelOf(float v, float clip, float white)
{
    const float u = clip > v ? v : clip;
    const float scaled = white * u + 0.5f;
    return !(scaled > 0.0f) ? 0 : scaled >= 65535.0f ? 65535 : static_cast<unsigned short>(scaled);
}

bool hasOpcodes(const OpcodeList& list)
{
    return std::any_of(list.begin(), list.end(), [](const Opcode& op) { return bool(op.data); });
}

} // namespace

void DngFileStruct::Linearize(PixelPlane& plane, ProgressData* progress)
{
    const DataStorage::ChannelSet all = plane.channelSet(kAllChannels);
    PixelPlane linear(all, DataStorage::ChannelTypeFloat, plane.size());
    if (linearizationTable.empty() || linearizationTable.size() > 65536) {
        // Without a table the samples only change type: each channel is
        // converted tile by tile, as the store converts between types.
        for (DataStorage::Channel id : all) {
            const DataChannel* input = plane.channelReadOnly(id);
            if (!input) continue;
            DataStorage::DataChannelPtr converted(new DataChannel(*input, DataStorage::ChannelTypeFloat));
            linear.swapChannel(id, converted);
        }
    } else {
        const DataStorage::ChannelSet colours = plane.channelSet(DataStorage::ChannelFilterColor);
        if (progress) progress->startIsolation();
        try {
            const ProcessingLinearize<-3, -2> fromShort(linearizationTable);
            const ProcessingLinearize<-3, -3> fromFloat(linearizationTable);
            for (DataStorage::Channel id : colours) {
                const DataStorage::DataChannel* input = plane.channelReadOnly(id);
                DataStorage::DataChannel* output = linear.channelReadWrite(id);
                if (progress) progress->setComplexity(1.0 / colours.count);
                if (!input || !output) continue;
                if (input->type() == DataStorage::ChannelTypeUInt16 && input->size() == output->size()) {
                    if (!linearizeTiles(linearizationTable, *input, *output, progress)) break;
                } else if (input->type() == DataStorage::ChannelTypeUInt16)
                    runChannel(fromShort, input, output, progress);
                else if (input->type() == DataStorage::ChannelTypeFloat)
                    runChannel(fromFloat, input, output, progress);
            }
        } catch (...) {
            if (progress) progress->endIsolation();
            throw;
        }
        if (progress) progress->endIsolation();
    }
    plane.swap(linear);
}

template <int N, class F, int K> void DngFileStruct::FindWhiteLevel(PixelPlane& plane)
{
    const int width = plane.width();
    const int height = plane.height();
    PixelPlane levels(plane.channelSet(kAllChannels), DataStorage::ChannelTypeUInt16, plane.size());
    const DataStorage::PixelFormat inFormat(plane.channelSet(DataStorage::ChannelFilterColor),
                                            DataStorage::ChannelTypeFloat);
    const DataStorage::PixelFormat outFormat(levels.channelSet(DataStorage::ChannelFilterColor),
                                             DataStorage::ChannelTypeUInt16);

    float clip[N];
    ClipValues<N>(clip);
    histograms.resize(N);
    for (auto& h : histograms)
        h.assign(65536, 0);

    const std::vector<unsigned char> table = CfaTable();
    const F colour{table.data()};
    const float white = float(whiteLevel);
    auto quantise = [&](unsigned c, float v) {
        const unsigned short level = levelOf(v, clip[c], white);
        ++histograms[c][level];
        return level;
    };

    // Float colour channels, one per colour: read from their tiles and
    // written into those of the levels, tile by tile.
    const DataChannel* inputs[N] = {};
    DataChannel* outputs[N] = {};
    bool direct = inFormat.count == N && outFormat.count == N;
    for (int c = 0; direct && c < N; ++c) {
        inputs[c] = plane.channelReadOnly(inFormat.descriptors[c].channel);
        outputs[c] = levels.channelReadWrite(outFormat.descriptors[c].channel);
        direct = inputs[c] && outputs[c] && inputs[c]->type() == DataStorage::ChannelTypeFloat &&
                 inputs[c]->size() == outputs[c]->size();
    }
    if (direct) {
        const int tiles = outputs[0]->tileCount();
        for (int i = 0; i < tiles; ++i) {
            const RectT<int> area = tileArea(*outputs[0], i);
            DataChannel::TileReadOnly sources[N];
            DataChannel::TileReadWrite targets[N];
            const float* in[N];
            unsigned short* out[N];
            bool ready = true;
            for (int c = 0; c < N; ++c) {
                sources[c] = DataChannel::TileReadOnly(inputs[c], i);
                targets[c] = DataChannel::TileReadWrite(
                    outputs[c], i, DataChannel::TileReadWrite::EagerMonotone, wholeTileContents(area));
                in[c] = reinterpret_cast<const float*>(sources[c].data());
                out[c] = reinterpret_cast<unsigned short*>(targets[c].data());
                ready = ready && in[c] && out[c];
            }
            if (!ready) continue;
            for (int r = 0; r < area.height(); ++r) {
                const unsigned y = unsigned(area.top + r);
                const int at = r * kTile;
                for (int c = 0; c < N; ++c)
                    std::fill_n(out[c] + at, area.width(), static_cast<unsigned short>(0));
                for (int j = 0; j < area.width(); ++j) {
                    const unsigned x = unsigned(area.left + j);
                    for (int k = 0; k < K; ++k) {
                        const unsigned c = colour(y, x, static_cast<unsigned char>(k));
                        if (c >= unsigned(N)) continue;
                        out[c][at + j] = quantise(c, in[c][at + j]);
                    }
                }
            }
        }
    }

    // Bands of one tile row: the tiled store is entered once per tile.
    const std::size_t bandPixels = std::size_t(std::max(width, 1)) * std::size_t(kTile);
    std::vector<PIXEL<N, float>> in(direct ? 0 : bandPixels);
    std::vector<PIXEL<N, unsigned short>> out(direct ? 0 : bandPixels);
    for (int top = 0; !direct && top < height; top += kTile) {
        const RectT<int> rect(0, top, width, std::min(top + kTile, height));
        DataStorage::getData(plane, rect, in.data(), unsigned(std::size_t(width) * sizeof(PIXEL<N, float>)),
                             inFormat);
        for (int y = rect.top; y < rect.bottom; ++y) {
            const std::size_t row = std::size_t(y - top) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                PIXEL<N, unsigned short>& o = out[row + std::size_t(x)];
                for (int c = 0; c < N; ++c)
                    o.v[c] = 0;
                for (int k = 0; k < K; ++k) {
                    const unsigned c = colour(unsigned(y), unsigned(x), static_cast<unsigned char>(k));
                    if (c >= unsigned(N)) continue;
                    o.v[c] = quantise(c, in[row + std::size_t(x)].v[c]);
                }
            }
        }
        DataStorage::setData(levels, rect, out.data(),
                             unsigned(std::size_t(width) * sizeof(PIXEL<N, unsigned short>)), outFormat);
    }

    EstimateNeutral<N>();
    plane.swap(levels);
}

// The black level of colour c, in levels of the white level.
float blackOf(const std::vector<unsigned short>& blackLevels, int c, float white)
{
    const float black = std::size_t(c) < blackLevels.size() ? float(blackLevels[std::size_t(c)]) : 0.0f;
    return black < white ? black : 0.0f;
}

template <int N> void DngFileStruct::ClipValues(float* clip) const
{
    // The neutral is a share of the range above the black level, which white
    // balance removes later: a clip of the whole range would stop a colour
    // with a small neutral short of the others, and highlights turn cyan.
    const bool neutralClip = !noAsShotWhite && asShotNeutral.size() >= std::size_t(N);
    const float white = float(std::max<unsigned short>(whiteLevel, 1));
    for (int c = 0; c < N; ++c) {
        const float neutral = neutralClip ? float(asShotNeutral[std::size_t(c)]) : 1.0f;
        const float black = blackOf(blackLevels, c, white);
        clip[c] = (black + neutral * (white - black)) / white;
    }
}

void DngFileStruct::WhiteBalanceGains(float* gains, int n) const
{
    const float white = float(std::max<unsigned short>(whiteLevel, 1));
    for (int c = 0; c < n; ++c) {
        const float black = blackOf(blackLevels, c, white);
        gains[c] = (c < 4 ? multipliers[c] : 1.0f) * white / (white - black);
    }
}

template <int N> void DngFileStruct::EstimateNeutral()
{
    if (noAsShotWhite) {
        float estimate[N];
        float peak = 0.0f;
        bool everyColour = true;
        for (int c = 0; c < N; ++c) {
            unsigned long long total = 0;
            for (unsigned bin : histograms[std::size_t(c)])
                total += bin;
            everyColour = everyColour && total > 0;
            // The light above the black level, which is the neutral's measure.
            estimate[c] = total > 0 ? std::max(0.0f, float(GetMaximum(histograms[std::size_t(c)],
                                                                      unsigned(std::min<unsigned long long>(
                                                                          total, 0xffffffffULL)))) -
                                                         blackOf(blackLevels, c, float(whiteLevel)))
                                    : 0.0f;
            peak = std::max(peak, estimate[c]);
        }
        // Without samples of every colour, or without light, there is
        // nothing to estimate from: the neutral stays as it was.
        if (everyColour && peak > 0.0f) {
            asShotNeutral.assign(std::size_t(N), 0.0);
            for (int c = 0; c < N; ++c)
                asShotNeutral[std::size_t(c)] = double(estimate[c] / peak);
        }
    }
}

template <int N, class F, int K> bool DngFileStruct::QuantiseRaw(PixelPlane& plane, ProgressData* progress)
{
    const DataStorage::ChannelSet colours = plane.channelSet(DataStorage::ChannelFilterColor);
    const DataStorage::PixelFormat format(colours, DataStorage::ChannelTypeUInt16);
    if (format.count != N) return false;
    DataChannel* channels[N] = {};
    for (int c = 0; c < N; ++c) {
        const DataChannel* input = plane.channelReadOnly(format.descriptors[c].channel);
        if (!input || input->type() != DataStorage::ChannelTypeUInt16 || input->size() != plane.size())
            return false;
    }
    for (int c = 0; c < N; ++c)
        channels[c] = plane.channelReadWrite(format.descriptors[c].channel);

    // What linearisation makes of each 16-bit value: the table's entry, or
    // the store's own conversion to float when there is no usable table.
    std::vector<float> linear(65536);
    if (linearizationTable.empty() || linearizationTable.size() > 65536) {
        std::vector<unsigned short> ramp(65536);
        std::iota(ramp.begin(), ramp.end(), static_cast<unsigned short>(0));
        convertMemory(linear.data(), ramp.data(), DataStorage::ChannelTypeFloat,
                      DataStorage::ChannelTypeUInt16, 65536);
    } else {
        const std::size_t last = linearizationTable.size() - 1;
        for (std::size_t v = 0; v < linear.size(); ++v)
            linear[v] = linearizationTable[std::min(v, last)];
    }
    float clip[N];
    ClipValues<N>(clip);
    const float white = float(whiteLevel);
    std::vector<unsigned short> levels(65536 * std::size_t(N));
    for (int c = 0; c < N; ++c)
        for (std::size_t v = 0; v < 65536; ++v)
            levels[std::size_t(c) * 65536 + v] = levelOf(linear[v], clip[c], white);

    histograms.resize(N);
    for (auto& h : histograms)
        h.assign(65536, 0);
    const std::vector<unsigned char> table = CfaTable();
    const F colour{table.data()};
    const int tiles = channels[0]->tileCount();
    ProgressHelper helper(progress, channels[0]->tilesDown());
    for (int i = 0; i < tiles; ++i) {
        const RectT<int> area = tileArea(*channels[0], i);
        DataChannel::TileReadWrite targets[N];
        unsigned short* samples[N];
        bool ready = true;
        for (int c = 0; c < N; ++c) {
            targets[c] = DataChannel::TileReadWrite(channels[c], i, DataChannel::TileReadWrite::EagerMonotone,
                                                    DataChannel::TileReadWrite::KeepContents);
            samples[c] = reinterpret_cast<unsigned short*>(targets[c].data());
            ready = ready && samples[c];
        }
        if (ready)
            for (int r = 0; r < area.height(); ++r) {
                const unsigned y = unsigned(area.top + r);
                const int at = r * kTile;
                for (int j = 0; j < area.width(); ++j) {
                    const unsigned x = unsigned(area.left + j);
                    unsigned short out[N] = {};
                    for (int k = 0; k < K; ++k) {
                        const unsigned c = colour(y, x, static_cast<unsigned char>(k));
                        if (c >= unsigned(N)) continue;
                        out[c] = levels[std::size_t(c) * 65536 + samples[c][at + j]];
                        ++histograms[c][out[c]];
                    }
                    for (int c = 0; c < N; ++c)
                        samples[c][at + j] = out[c];
                }
            }
        if ((i + 1) % channels[0]->tilesAcross() == 0) helper.NextStep();
    }
    // The levels plane holds nothing but the levels: the other channels start
    // blank, as a new plane's would.
    for (DataStorage::Channel id : plane.channelSet(kAllChannels)) {
        if (colours.flags[id]) continue;
        DataStorage::DataChannelPtr blank(new DataChannel(plane.size(), DataStorage::ChannelTypeUInt16));
        plane.swapChannel(id, blank);
    }
    EstimateNeutral<N>();
    return true;
}

template <int N, class F, int K> void DngFileStruct::LinearLevels(PixelPlane& plane, ProgressData* progress)
{
    // Without linear opcodes the float plane between the two steps is never
    // looked at: the fused step skips it, and the memory it would take.
    if (!hasOpcodes(opcodeList2) && QuantiseRaw<N, F, K>(plane, progress)) return;
    Linearize(plane, progress);
    ApplyOpcodeList(plane, opcodeList2);
    FindWhiteLevel<N, F, K>(plane);
}

std::vector<unsigned char> DngFileStruct::CfaTable() const
{
    std::vector<unsigned char> table(36, 0);
    const int n = std::min(cfaPattern.size(), 36);
    for (int i = 0; i < n; ++i)
        table[std::size_t(i)] = static_cast<unsigned char>(cfaPattern[i]);
    return table;
}

template void DngFileStruct::LinearLevels<3, SensorColor, 1>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<3, SensorColor2, 1>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<3, SensorColorEXR, 1>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<3, SensorColor6x6, 1>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<4, SensorColor, 1>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<3, SensorColor3, 3>(PixelPlane&, ProgressData*);
template void DngFileStruct::LinearLevels<4, SensorColor3, 4>(PixelPlane&, ProgressData*);

template void DngFileStruct::FindWhiteLevel<3, SensorColor, 1>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor2, 1>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColorEXR, 1>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor6x6, 1>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<4, SensorColor, 1>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor3, 3>(PixelPlane&);
template void DngFileStruct::FindWhiteLevel<4, SensorColor3, 4>(PixelPlane&);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
