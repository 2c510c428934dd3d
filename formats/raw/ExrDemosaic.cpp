// The EXR demosaic: photosites in same-colour pairs of columns on the
// staggered grid. Two colour-difference estimates, one along the row (the
// nearest other colour two columns away) and one along the column, the
// smoother over the staggered nine-position window kept per pixel.
#include "formats/core/ProgressHelper.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

// Estimate A runs along the row, B along the column.
class ExrWalk : TwoEstimateWalk
{
public:
    ExrWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern)
        : TwoEstimateWalk(plane, pattern, /*rows=*/16, /*gradientRows=*/8)
    {
        // Pads copy the columns four places inward, which keeps their place
        // in the pattern; a 3-column plane lacks some of those and takes the
        // nearest column of the same pair instead.
        setPads([this](int p) { return padSource(p); });
    }

    void run(DataStorage::ProgressData* progress)
    {
        ProgressHelper helper(progress, m_h);
        for (int r = 0; r <= 4; ++r)
            fetch(r);
        for (int r = -1; r >= -5; --r)
            fetch(r);
        for (int r = -4; r <= 3; ++r)
            greenDifference(r);
        for (int r = -3; r <= 2; ++r)
            chromaOfGreen(r);
        for (int r = -2; r <= 1; ++r)
            thirdDifference(r);
        gradients(-1);
        gradients(0);
        for (int y = 0; y < m_h; ++y) {
            fetch(y + 5);
            greenDifference(y + 4);
            chromaOfGreen(y + 3);
            thirdDifference(y + 2);
            gradients(y + 1);
            output(y);
            helper.NextStep();
        }
    }

private:
    // Rows above the plane stand for row 0 or 1 by parity, rows below it for
    // the row two above them, repeatedly.
    int realRow(int r) const
    {
        if (r < 0) return r & 1;
        if (r >= m_h) return m_h - 2 + ((r - m_h) & 1);
        return r;
    }

    int byteAt(int x, int r) const { return patternByte(m_pattern, (realRow(r) & 7) * 2 + ((x >> 1) & 1)); }
    int otherByte(int x, int r) const
    {
        return patternByte(m_pattern, (realRow(r) & 7) * 2 + 1 - ((x >> 1) & 1));
    }
    bool green(int x, int r) const { return byteAt(x, r) == 1; }
    int colour(int x, int r) const { return green(x, r) ? 1 : CameraSensor::CfaRgb(byteAt(x, r)); }

    int padSource(int p) const
    {
        for (int c = p < 0 ? p + 4 : p - 4; c >= 0 && c < m_w;)
            return c;
        int best = -1;
        for (int c = 0; c < m_w; ++c)
            if (((c >> 1) & 1) == ((p >> 1) & 1) && (best < 0 || std::abs(c - p) < std::abs(best - p)))
                best = c;
        return std::max(best, 0);
    }

    void fetch(int r)
    {
        Rgb16* row = m_raw.row(r);
        const int real = realRow(r);
        if (real == r)
            readRow(m_plane, m_format, r, row);
        else
            std::copy(m_raw.row(real) - 2, m_raw.row(real) + m_w + 2, row - 2);
        pad(row);
    }

    void greenDifference(int r)
    {
        const Rgb16* above = m_raw.row(r - 1);
        const Rgb16* row = m_raw.row(r);
        const Rgb16* below = m_raw.row(r + 1);
        RgbInt* dA = m_dA.row(r);
        RgbInt* dB = m_dB.row(r);
        for (int x = 0; x < m_w; ++x) {
            dA[x] = dB[x] = RgbInt{0, 0, 0};
            if (green(x, r)) continue;
            const int sample = component(row[x], colour(x, r));
            dA[x].green = sample - half(row[x - 2].green, row[x + 2].green);
            dB[x].green = sample - half(above[x].green, below[x].green);
        }
        pad(dA);
        pad(dB);
    }

    void chromaOfGreen(int r)
    {
        for (RowRing<RgbInt>* set : {&m_dA, &m_dB}) {
            const RgbInt* above = set->row(r - 1);
            RgbInt* row = set->row(r);
            const RgbInt* below = set->row(r + 1);
            for (int x = 0; x < m_w; ++x) {
                if (!green(x, r)) continue;
                const int other = otherByte(x, r) & 3;
                const int cr = CameraSensor::CfaRgb(other);
                const int cc = CameraSensor::CfaRgb((2 - other) & 3);
                component(row[x], cr) = -((row[x - 2].green + row[x + 2].green) / 2);
                component(row[x], cc) = -((above[x].green + below[x].green) / 2);
                row[x].green = 0;
            }
            pad(row);
        }
    }

    void thirdDifference(int r)
    {
        RgbInt* rowA = m_dA.row(r);
        const RgbInt* above = m_dB.row(r - 1);
        RgbInt* rowB = m_dB.row(r);
        const RgbInt* below = m_dB.row(r + 1);
        for (int x = 0; x < m_w; ++x) {
            if (green(x, r)) continue;
            const int c = colour(x, r);
            const int w = c == 0 ? 2 : 0;
            component(rowA[x], c) = 0;
            component(rowB[x], c) = 0;
            component(rowA[x], w) = ((component(rowA[x + 2], w) - component(rowA[x + 2], c)) +
                                     (component(rowA[x - 2], w) - component(rowA[x - 2], c))) /
                                    2;
            component(rowB[x], w) = ((component(below[x], w) - component(below[x], c)) +
                                     (component(above[x], w) - component(above[x], c))) /
                                    2;
        }
        pad(rowA);
        pad(rowB);
    }

    void gradients(int r)
    {
        const RgbInt* a = m_dA.row(r);
        const RgbInt* above = m_dB.row(r - 1);
        const RgbInt* below = m_dB.row(r + 1);
        int* gA = m_gA.row(r);
        int* gB = m_gB.row(r);
        for (int x = -2; x < m_w + 2; ++x) {
            const bool inside = x >= 0 && x < m_w;
            gA[x] = inside ? sumAbs(a[x + 2], a[x - 2]) : 0;
            gB[x] = inside ? sumAbs(below[x], above[x]) : 0;
        }
    }

    void output(int y)
    {
        const Rgb16* raw = m_raw.row(y);
        TwoEstimateWalk::output(y, [&](int x) { return int(component(raw[x], colour(x, y))); });
    }
};

} // namespace

void CameraSensor::FujiDeMosaicEXR(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                   DataStorage::ProgressData* progress)
{
    // A row needs both of its pairs for the row-direction estimate: a plane of
    // two columns holds one pair only and is left as it is.
    if (plane.height() <= 5 || plane.width() < 3 || pattern.size() < 16) return;
    ExrWalk(plane, pattern).run(progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
