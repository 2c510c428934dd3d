// The demosaic of the staggered 45-degree grid (odd columns half a row below
// the even ones): the Bayer scheme of two colour-difference estimates, taken
// along the falling and the rising diagonal, the smoother one kept per pixel.
#include "formats/core/ProgressHelper.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

// Estimate A runs along the falling diagonal, B along the rising one.
// Gradient rows -1 and 0 are never computed and stay 0.
class FujiWalk : TwoEstimateWalk
{
public:
    FujiWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern)
        : TwoEstimateWalk(plane, pattern, /*rows=*/8, /*gradientRows=*/4),
          m_evenGreen(patternByte(pattern, 0) == 1)
    {
        setPads([this](int p) { return padSource(p); });
    }

    void run(DataStorage::ProgressData* progress)
    {
        ProgressHelper helper(progress, m_h);
        for (int y = 0; y < m_h; ++y) {
            while (m_fetched < y + 5)
                fetch(++m_fetched);
            while (m_greenDone < y + 4)
                greenDifference(++m_greenDone);
            while (m_chromaDone < y + 3)
                chromaOfGreen(++m_chromaDone);
            while (m_crossDone < y + 2)
                crossDifference(++m_crossDone);
            while (m_gradientDone < y + 1)
                gradients(++m_gradientDone);
            output(y);
            helper.NextStep();
        }
    }

private:
    bool green(int x) const { return ((x & 1) == 0) == m_evenGreen; }
    int colour(int x, int y) const
    {
        return CameraSensor::CfaRgb(patternByte(m_pattern, (y & 3) * 4 + (x & 3)));
    }

    // The inner column nearest to pad column p that has p's colour class:
    // its parity for green columns, its place in the 4-column period for red
    // and blue ones. For even widths this is column 0 / 3 / w - 2 / w - 3
    // (even columns green) or 2 / 1 / w - 4 / w - 1 (odd columns green); for
    // odd widths it keeps the red/blue pad on its own colour too.
    int padSource(int p) const
    {
        const int period = green(p) ? 2 : 4;
        for (int step : {period, 2, 1}) {
            int best = -1;
            for (int c = 0; c < m_w; ++c)
                if (((c - p) % step + step) % step == 0 && (best < 0 || std::abs(c - p) < std::abs(best - p)))
                    best = c;
            if (best >= 0) return best;
        }
        return 0;
    }

    // Rows below the plane repeat the row two above them; the pattern is still
    // indexed by their own row number.
    void fetch(int r)
    {
        Rgb16* row = m_raw.row(r);
        if (r < m_h)
            readRow(m_plane, m_format, r, row);
        else
            std::copy(m_raw.row(r - 2) - 2, m_raw.row(r - 2) + m_w + 2, row - 2);
        pad(row);
    }

    // Rows of the four diagonal neighbours: the upper ones lie a row higher
    // for even columns, the lower ones a row lower for odd columns.
    static int upper(int x, int y) { return (x & 1) ? y : y - 1; }
    static int lower(int x, int y) { return (x & 1) ? y + 1 : y; }

    int own(int x, int y) { return component(m_raw.row(y)[x], green(x) ? 1 : colour(x, y)); }
    int greenAt(int x, int y) { return m_raw.row(y)[x].green; }

    void greenDifference(int y)
    {
        RgbInt* dF = m_dA.row(y);
        RgbInt* dR = m_dB.row(y);
        for (int x = -2; x < m_w + 2; ++x)
            dF[x] = dR[x] = RgbInt{0, 0, 0};
        for (int x = 0; x < m_w; ++x) {
            if (green(x)) continue;
            const int sample = own(x, y);
            if (upper(x, y) < 0) {
                // Red and blue of row 0 at the upper level: their in-row greens serve both sets.
                dF[x].green = dR[x].green = sample - half(greenAt(x - 1, y), greenAt(x + 1, y));
                continue;
            }
            const int u = upper(x, y), l = lower(x, y);
            dF[x].green = sample - half(greenAt(x - 1, u), greenAt(x + 1, l));
            dR[x].green = sample - half(greenAt(x + 1, u), greenAt(x - 1, l));
        }
        pad(dF);
        pad(dR);
    }

    void chromaOfGreen(int y)
    {
        for (RowRing<RgbInt>* set : {&m_dA, &m_dB}) {
            RgbInt* row = set->row(y);
            for (int x = 0; x < m_w; ++x) {
                if (!green(x)) continue;
                const int u = upper(x, y), l = lower(x, y);
                const int cf = (x & 1) ? colour(x - 1, u) : colour(x + 1, l);
                const int cr = (x & 1) ? colour(x + 1, u) : colour(x - 1, l);
                const RgbInt& ll = set->row(l)[x - 1];
                const RgbInt& lr = set->row(l)[x + 1];
                if (u < 0) {
                    // Green of row 0 at the upper level: only the lower neighbours exist.
                    component(row[x], cf) = -lr.green;
                    component(row[x], cr) = -ll.green;
                } else {
                    const RgbInt& ul = set->row(u)[x - 1];
                    const RgbInt& ur = set->row(u)[x + 1];
                    component(row[x], cf) = -((ul.green + lr.green) / 2);
                    component(row[x], cr) = -((ur.green + ll.green) / 2);
                }
                row[x].green = 0;
            }
            pad(row);
        }
    }

    void crossDifference(int y)
    {
        for (int s = 0; s < 2; ++s) {
            RowRing<RgbInt>& set = s == 0 ? m_dA : m_dB;
            RgbInt* row = set.row(y);
            for (int x = 0; x < m_w; ++x) {
                if (green(x)) continue;
                const int v = colour(x, y), w = colour(x + 2, y);
                const int u = upper(x, y), l = lower(x, y);
                const RgbInt *a, *b;
                if (u < 0) {
                    a = &set.row(y)[x - 1];
                    b = &set.row(y)[x + 1];
                } else if (s == 0) {
                    a = &set.row(l)[x + 1];
                    b = &set.row(u)[x - 1];
                } else {
                    a = &set.row(l)[x - 1];
                    b = &set.row(u)[x + 1];
                }
                component(row[x], v) = 0;
                component(row[x], w) =
                    ((component(*a, w) - component(*a, v)) + (component(*b, w) - component(*b, v))) / 2;
            }
            pad(row);
        }
    }

    void gradients(int y)
    {
        int* gF = m_gA.row(y);
        int* gR = m_gB.row(y);
        gF[-2] = gR[-2] = gF[m_w + 1] = gR[m_w + 1] = 0;
        for (int x = -1; x <= m_w; ++x) {
            const int u = upper(x, y), l = lower(x, y);
            gF[x] = sumAbs(m_dA.row(l)[x + 1], m_dA.row(u)[x - 1]);
            gR[x] = sumAbs(m_dB.row(l)[x - 1], m_dB.row(u)[x + 1]);
        }
    }

    void output(int y)
    {
        TwoEstimateWalk::output(y, [&](int x) { return own(x, y); });
    }

    const bool m_evenGreen;
    int m_fetched = -1;
    int m_greenDone = -1;
    int m_chromaDone = -1;
    int m_crossDone = -1;
    int m_gradientDone = 0;
};

} // namespace

void CameraSensor::FujiDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress)
{
    if (plane.height() <= 5 || plane.width() < 2 || pattern.size() < 16) return;
    FujiWalk(plane, pattern).run(progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
