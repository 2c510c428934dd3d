// White balance and tone curve: one table each (per channel, per sensor) run
// over every colour channel by the one-input tile driver.
#include "formats/core/CameraSensor.h"
#include "formats/raw/FunctionExposure.h"
#include "formats/raw/SampleTables.h"

#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/planes/PixelPlane.h"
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

// Maps one channel in place over its whole rectangle.
void mapChannel(const DataStorage::BaseDataProcessing& processor, DataStorage::DataChannel* channel,
                ProgressData* progress)
{
    DataStorage::DataProcessingResult result;
    result.channel = channel;
    result.region.Include(channel->bounds());
    DataStorage::DataProcessingArgument argument;
    argument.channel = channel;
    DataStorage::DataProcessing(processor, result, argument, progress);
}

// One isolated progress range split evenly over n channels.
class ChannelProgress
{
public:
    ChannelProgress(ProgressData* progress, int n) : m_progress(progress), m_n(n)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~ChannelProgress()
    {
        if (m_progress) m_progress->endIsolation();
    }
    void nextChannel()
    {
        if (m_progress) m_progress->setComplexity(1.0 / m_n);
    }

private:
    ProgressData* m_progress;
    int m_n;
};

} // namespace

void CameraSensor::SetWhiteBalance(PixelPlane& plane, const std::vector<unsigned short>& blackLevels,
                                   const float* multipliers, ProgressData* progress)
{
    const DataStorage::ChannelSet colours = plane.channelSet(ChannelFilterColor);
    const int n = colours.count;
    if (n > 4 || n > int(blackLevels.size())) return;
    ChannelProgress steps(progress, n);
    int k = 0;
    for (DataStorage::Channel id : colours) {
        const ProcessingWhiteBalance<-2> processor(double(multipliers[k]), blackLevels[std::size_t(k)]);
        ++k;
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        steps.nextChannel();
        if (channel && channel->type() == DataStorage::ChannelTypeUInt16)
            mapChannel(processor, channel, progress);
    }
}

void CameraSensor::BuildToneCurve()
{
    const double exposure = baselineExposure - std::log(exposureGain) / std::log(2.0);
    const double white = 1.0 / std::pow(2.0, exposure > 0 ? exposure : 0.0);
    const double black = std::min(shadows * shadowScale * exposureGain * 0.001, 0.99 * white);
    const FunctionExposureRamp ramp(white, black, black);
    const FunctionExposureTone tone(exposure, colorimetricReference);

    toneCurve.resize(std::size_t(whiteLevel) + 1, 0);
    const double n = double(toneCurve.size());
    for (std::size_t i = 0; i < toneCurve.size(); ++i) {
        const double y = std::pow(tone.Evaluate(ramp.Evaluate(double(i) / n)), 1.0 / gamma);
        toneCurve[i] = saturateToUShort(y * 65535.0);
    }
}

void CameraSensor::SetToneCurve(PixelPlane& plane, ProgressData* progress)
{
    if (toneCurve.empty()) BuildToneCurve();
    const DataStorage::ChannelSet colours = plane.channelSet(ChannelFilterColor);
    ChannelProgress steps(progress, std::max<int>(colours.count, 1));
    const ProcessingToneCurve<-2> processor(toneCurve);
    for (DataStorage::Channel id : colours) {
        DataStorage::DataChannel* channel = plane.channelReadWrite(id);
        steps.nextChannel();
        if (channel && channel->type() == DataStorage::ChannelTypeUInt16)
            mapChannel(processor, channel, progress);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
