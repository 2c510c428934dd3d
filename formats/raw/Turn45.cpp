// The 45-degree resampling: a demosaiced staggered plane (odd columns half a
// row lower) becomes an upright image about 1/sqrt(2) as wide and sqrt(2) as
// high. Pairs of nearest photosites are averaged into lines half a row apart,
// and the lines are resampled by cubic Lagrange interpolation, first along
// each line and then across four lines.
#include "formats/core/ProgressHelper.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

using RgbFloat = RGBstruct<float>;

inline float mean(unsigned short a, unsigned short b)
{
    return float(int(a) + int(b)) * 0.5f;
}

inline RgbFloat mean(const Rgb16& a, const Rgb16& b)
{
    return RgbFloat{mean(a.red, b.red), mean(a.green, b.green), mean(a.blue, b.blue)};
}

inline unsigned short toSample(float value)
{
    // Truncation toward zero first, so that values between -1 and 0 become 0.
    if (!(value < 65536.0f)) return 65535;
    if (!(value > -1.0f)) return 0;
    return clamp16((long long)value);
}

class Turn45Walk
{
public:
    Turn45Walk(DataStorage::PixelPlane& plane)
        : m_plane(plane), m_w(plane.width()), m_h(plane.height()), m_format(rgbFormat()),
          m_outW(int(float(m_w) * 0.70710677f + 0.5f)),
          m_outH(int(float(m_h) * 1.4142135f + 0.5f)), m_rows{std::vector<Rgb16>(m_w),
                                                              std::vector<Rgb16>(m_w)},
          m_line(m_w), m_ring(5, std::vector<RgbFloat>(m_outW)), m_out(m_outW), m_index(m_outW),
          m_weights(m_outW)
    {
        const float sx = float(m_outW - 1) / float(m_w - 2);
        for (int j = 0; j < m_outW; ++j) {
            const float s = float(j) / sx;
            // The quotient never reaches w - 2 before the last column, but the
            // four taps must stay inside the line whatever the rounding.
            const int idx = std::min(int(s), m_w - 3);
            const float f = s - float(int(s));
            const float p = ((1.0f + f) * (2.0f - f)) * 0.5f;
            const float m = (f * (1.0f - f)) / -6.0f;
            m_index[j] = idx;
            m_weights[j] = {(2.0f - f) * m, (1.0f - f) * p, p * f, (1.0f + f) * m};
        }
        m_index[m_outW - 1] = m_w - 3;
        m_weights[m_outW - 1] = {0.0f, 0.0f, 1.0f, 0.0f};
    }

    void run(DataStorage::ProgressData* progress)
    {
        ProgressHelper helper(progress, m_outH);
        DataStorage::PixelPlane result(
            DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true),
            DataStorage::ChannelTypeUInt16, SizeT<int>(m_outW, m_outH));
        const float sy = float(m_outH - 1) / float(m_h - 1);
        for (int j = 0; j < m_outH; ++j) {
            const float v = float(j) / (0.5f * sy);
            const int vi = int(v);
            const float t = v - float(vi);
            while (m_lines < vi + 4)
                nextRawRow();
            const float b0 = ((t * (1.0f - t)) * (2.0f - t)) / -6.0f;
            const float b1 = (((1.0f + t) * (1.0f - t)) * (2.0f - t)) * 0.5f;
            const float b2 = ((2.0f - t) * ((1.0f + t) * t)) * 0.5f;
            const float b3 = ((1.0f - t) * ((1.0f + t) * t)) / -6.0f;
            const RgbFloat* l0 = m_ring[vi % 5].data();
            const RgbFloat* l1 = m_ring[(vi + 1) % 5].data();
            const RgbFloat* l2 = m_ring[(vi + 2) % 5].data();
            const RgbFloat* l3 = m_ring[(vi + 3) % 5].data();
            for (int x = 0; x < m_outW; ++x) {
                m_out[x].red = toSample(l0[x].red * b0 + l1[x].red * b1 + l2[x].red * b2 + l3[x].red * b3);
                m_out[x].green =
                    toSample(l0[x].green * b0 + l1[x].green * b1 + l2[x].green * b2 + l3[x].green * b3);
                m_out[x].blue =
                    toSample(l0[x].blue * b0 + l1[x].blue * b1 + l2[x].blue * b2 + l3[x].blue * b3);
            }
            writeRow(result, m_format, j, m_out.data());
            helper.NextStep();
        }
        m_plane.swap(result);
    }

private:
    // Reads the next raw row into the buffer of the row two above it and forms
    // its two lines. Row 0 pairs with itself; below the plane nothing is read,
    // so the row kept from two rows earlier stands in.
    void nextRawRow()
    {
        const int r = m_nextRow++;
        std::vector<Rgb16>& current = m_rows[r & 1];
        if (r < m_h) readRow(m_plane, m_format, r, current.data());
        const std::vector<Rgb16>& previous = r == 0 ? current : m_rows[(r - 1) & 1];
        for (int k = 0; k + 1 < m_w; ++k)
            m_line[k] = (k & 1) ? mean(previous[k], current[k + 1]) : mean(previous[k + 1], current[k]);
        m_line[m_w - 1] = m_line[m_w - 2];
        appendLine();
        for (int k = 0; k + 1 < m_w; ++k)
            m_line[k] = mean(current[k], current[k + 1]);
        m_line[m_w - 1] = m_line[m_w - 2];
        appendLine();
    }

    void appendLine()
    {
        RgbFloat* out = m_ring[m_lines % 5].data();
        const RgbFloat* line = m_line.data();
        for (int j = 0; j < m_outW; ++j) {
            const int idx = m_index[j];
            const Weights& a = m_weights[j];
            const RgbFloat& p0 = line[std::max(idx - 1, 0)];
            const RgbFloat& p1 = line[idx];
            const RgbFloat& p2 = line[idx + 1];
            const RgbFloat& p3 = line[idx + 2];
            out[j].red = a.a0 * p0.red + a.a1 * p1.red + a.a2 * p2.red + a.a3 * p3.red;
            out[j].green = a.a0 * p0.green + a.a1 * p1.green + a.a2 * p2.green + a.a3 * p3.green;
            out[j].blue = a.a0 * p0.blue + a.a1 * p1.blue + a.a2 * p2.blue + a.a3 * p3.blue;
        }
        ++m_lines;
    }

    struct Weights
    {
        float a0, a1, a2, a3;
    };

    DataStorage::PixelPlane& m_plane;
    const int m_w;
    const int m_h;
    const DataStorage::PixelFormat m_format;
    const int m_outW;
    const int m_outH;
    std::vector<Rgb16> m_rows[2];
    std::vector<RgbFloat> m_line;
    // Resampled line n sits at slot n % 5; rows of the output read four of them.
    std::vector<std::vector<RgbFloat>> m_ring;
    std::vector<Rgb16> m_out;
    std::vector<int> m_index;
    std::vector<Weights> m_weights;
    int m_nextRow = 0;
    int m_lines = 0;
};

} // namespace

void CameraSensor::Turn45(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    // w - 2 divides the column scale and the lines need two entries.
    if (plane.height() <= 5 || plane.width() < 3) return;
    Turn45Walk(plane).run(progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
