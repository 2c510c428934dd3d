// White balance and tone curve: one table each (per channel, per sensor) run
// over every colour channel by the one-input tile driver.
#include "formats/core/RowBands.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/FunctionExposure.h"
#include "formats/raw/SampleTables.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelFilterColor;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Maps rows [top, bottom) of one channel in place.
void mapRows(const DataStorage::BaseDataProcessing& processor, DataStorage::DataChannel* channel, int width,
             int top, int bottom)
{
    // Source and destination are the same channel, which works because each output sample depends
    // on the input sample at the same position alone.
    DataStorage::DataProcessingResult result;
    result.channel = channel;
    result.region.Include(RectT<int>(0, top, width, bottom));
    DataStorage::DataProcessingArgument argument;
    argument.channel = channel;
    DataStorage::DataProcessing(processor, result, argument, nullptr);
}

// The 16-bit colour channels, made writable on this thread before the bands
// share them.
std::vector<DataStorage::DataChannel*> colourChannels(PixelPlane& plane, int most)
{
    std::vector<DataStorage::DataChannel*> channels;
    for (DataStorage::Channel id : plane.channelSet(ChannelFilterColor)) {
        // A limit of -1 never equals the size, so it takes every colour channel.
        if (int(channels.size()) == most) break;
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        // A channel of another type leaves a null in its place, so index k still matches the
        // multiplier and black level of the same colour; callers skip the nulls.
        channels.push_back(channel && channel->type() == DataStorage::ChannelTypeUInt16 ? channel : nullptr);
    }
    return channels;
}

} // namespace

// Leaves the plane untouched for more than four colours or for fewer black levels than colours.
// The multipliers must hold one entry per colour channel.
void CameraSensor::SetWhiteBalance(PixelPlane& plane, const std::vector<unsigned short>& blackLevels,
                                   const float* multipliers, ProgressData* progress)
{
    const int n = plane.channelSet(ChannelFilterColor).count;
    if (n > 4 || n > int(blackLevels.size())) return;
    if (progress && progress->stop.load()) return;
    const std::vector<DataStorage::DataChannel*> channels = colourChannels(plane, n);
    // The tables are complete before the bands start, which then just read them. With black 512
    // and multiplier 2, sample 1512 maps to 2000 and sample 500 to 0.
    std::vector<ProcessingWhiteBalance<-2>> processors;
    for (int k = 0; k < n; ++k)
        processors.emplace_back(double(multipliers[k]), blackLevels[std::size_t(k)]);
    const int width = plane.width();
    RowBands(plane.height()).run(progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
        for (int k = 0; k < n; ++k)
            if (channels[std::size_t(k)])
                mapRows(processors[std::size_t(k)], channels[std::size_t(k)], width, top, bottom);
        // Rows are reported after every channel of the band is mapped, so a row counts once and
        // not once per colour.
        done(bottom - top);
    });
}

void CameraSensor::BuildToneCurve()
{
    // The gain already applied is taken off in stops: baseline 1 with gain 2 leaves exposure 0. A
    // positive exposure lowers the ramp's white point, so 1 stop gives 0.5, while a negative one
    // leaves it at 1.
    const double exposure = baselineExposure - std::log(exposureGain) / std::log(2.0);
    const double white = 1.0 / std::pow(2.0, exposure > 0 ? exposure : 0.0);
    // The cap keeps black below white, so the ramp has a span to rise over.
    const double black = std::min(shadows * shadowScale * exposureGain * 0.001, 0.99 * white);
    const FunctionExposureRamp ramp(white, black, black);
    const FunctionExposureTone tone(exposure, colorimetricReference);

    toneCurve.resize(std::size_t(whiteLevel) + 1, 0);
    // Dividing by the entry count keeps inputs below 1: a white level of 16383 makes 16384
    // entries, the last evaluated at 16383 / 16384.
    const double n = double(toneCurve.size());
    for (std::size_t i = 0; i < toneCurve.size(); ++i) {
        const double y = std::pow(tone.Evaluate(ramp.Evaluate(double(i) / n)), 1.0 / gamma);
        toneCurve[i] = saturateToUShort(y * 65535.0);
    }
}

void CameraSensor::SetToneCurve(PixelPlane& plane, ProgressData* progress)
{
    // An existing curve is used as it stands, so exposure or gamma values changed later have no
    // effect until it is emptied. Building comes before the stop check, so a stopped call still
    // leaves the curve filled.
    if (toneCurve.empty()) BuildToneCurve();
    if (progress && progress->stop.load()) return;
    const std::vector<DataStorage::DataChannel*> channels = colourChannels(plane, -1);
    // The processor refers to toneCurve instead of copying it, so the member must not be resized
    // while the bands run.
    const ProcessingToneCurve<-2> processor(toneCurve);
    const int width = plane.width();
    RowBands(plane.height()).run(progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
        for (DataStorage::DataChannel* channel : channels)
            if (channel) mapRows(processor, channel, width, top, bottom);
        done(bottom - top);
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
