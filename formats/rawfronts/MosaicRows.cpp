// The shared mosaic row writer and the black-level estimate.
#include "formats/rawfronts/MosaicRows.h"

#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/planes/PixelPlane.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

MosaicRows::MosaicRows(DataStorage::PixelPlane& plane, CameraSensor& sensor, int width, int height,
                       bool withAlpha)
    : m_plane(plane), m_sensor(sensor), m_row(std::size_t(width))
{
    DataStorage::PixelPlane made(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, withAlpha),
        DataStorage::ChannelTypeUInt16, SizeT<int>(width, height));
    m_plane.swap(made);
    m_sensor.histograms.assign(3, std::vector<unsigned int>(65536, 0));
}

void MosaicRows::Write(int y)
{
    const int width = int(m_row.size());
    DataStorage::setData(m_plane, RectT<int>(0, y, width, y + 1), m_row.data(),
                         unsigned(width) * sizeof(RGBstruct<unsigned short>), m_plane.pixelFormat(1));
}

void EstimateBlackLevels(CameraSensor& sensor, unsigned width, unsigned height)
{
    if (!sensor.blackLevels.empty() || sensor.histograms.size() < 3) return;
    const unsigned total = width * height;
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[0], total >> 2));
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[1], total >> 1));
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[2], total >> 2));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
