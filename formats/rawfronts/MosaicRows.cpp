// The shared mosaic row writer and the black-level estimate.
#include "formats/rawfronts/MosaicRows.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The caller's old plane content is dropped by the swap. Each histogram has 65536 counters, one
// for every 16-bit sample, so Add can index by the sample without a range check.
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

MosaicRows::~MosaicRows()
{
    // Rows read before a failure stay in the plane, as the readers promise;
    // only an allocation failure of the store could end this early.
    try {
        Flush();
    } catch (...) {
    }
}

// Row 130 belongs to the band with top 128. Unused bands have top -1, which matches no row, and
// used 0, so they are taken before a filled band is flushed. The reference holds its rows only
// until a later call reuses the band.
MosaicRows::Band& MosaicRows::BandOf(int y)
{
    const int top = y - y % BandRows;
    Band* victim = &m_bands[0];
    for (Band& band : m_bands) {
        if (band.top == top) {
            band.used = ++m_clock;
            return band;
        }
        if (band.used < victim->used) victim = &band;
    }
    // Must come before top changes, because FlushBand places the rows in the plane by the old top.
    FlushBand(*victim);
    victim->top = top;
    victim->used = ++m_clock;
    if (victim->rows.empty()) victim->rows.resize(m_row.size() * std::size_t(BandRows));
    return *victim;
}

void MosaicRows::FlushBand(Band& band)
{
    const int width = int(m_row.size());
    const DataStorage::PixelFormat format = m_plane.pixelFormat(1);
    const unsigned stride = unsigned(width) * sizeof(Row);
    // Runs of written rows only: rows in between keep what the plane holds.
    int first = 0;
    while (first < BandRows) {
        if (!band.written[std::size_t(first)]) {
            ++first;
            continue;
        }
        int last = first;
        // With rows 0 to 2 and 5 written, this gives two stores, rows 0 to 2 and row 5; the
        // rectangle's bottom is exclusive.
        while (last + 1 < BandRows && band.written[std::size_t(last + 1)])
            ++last;
        DataStorage::setData(m_plane, RectT<int>(0, band.top + first, width, band.top + last + 1),
                             band.rows.data() + std::size_t(first) * std::size_t(width), stride, format);
        first = last + 1;
    }
    // Clearing the marks makes a repeated flush do nothing and keeps stale rows of a reused band
    // from being stored.
    band.written.reset();
}

void MosaicRows::Write(int y)
{
    // The last band may reach below the image; refusing such rows here keeps their marks unset, so
    // FlushBand never stores them.
    if (y < 0 || y >= m_plane.height() || m_row.empty()) return;
    Band& band = BandOf(y);
    const int at = y - band.top;
    std::copy(m_row.begin(), m_row.end(),
              band.rows.begin() + std::ptrdiff_t(at) * std::ptrdiff_t(m_row.size()));
    band.written.set(std::size_t(at));
}

void MosaicRows::Load(int y)
{
    if (y < 0 || y >= m_plane.height() || m_row.empty()) return;
    // The bands are searched first, since a row written a moment ago may not be in the plane yet.
    for (Band& band : m_bands)
        if (band.top >= 0 && y >= band.top && y < band.top + BandRows &&
            band.written[std::size_t(y - band.top)]) {
            const auto from = band.rows.begin() + std::ptrdiff_t(y - band.top) * std::ptrdiff_t(m_row.size());
            std::copy(from, from + std::ptrdiff_t(m_row.size()), m_row.begin());
            return;
        }
    const int width = int(m_row.size());
    DataStorage::getData(m_plane, RectT<int>(0, y, width, y + 1), m_row.data(), unsigned(width) * sizeof(Row),
                         m_plane.pixelFormat(1));
}

void MosaicRows::Flush()
{
    for (Band& band : m_bands)
        FlushBand(band);
}

void EstimateBlackLevels(CameraSensor& sensor, unsigned width, unsigned height)
{
    if (!sensor.blackLevels.empty() || sensor.histograms.size() < 3) return;
    // For 4000 x 3000 pixels the expected counts are 3,000,000 red, 6,000,000 green and 3,000,000
    // blue. Levels are appended in that order.
    const unsigned total = width * height;
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[0], total >> 2));
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[1], total >> 1));
    sensor.blackLevels.push_back((unsigned short)CameraSensor::GetMinimum(sensor.histograms[2], total >> 2));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
