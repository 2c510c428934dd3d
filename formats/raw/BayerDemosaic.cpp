// The Bayer demosaic: two colour-difference estimates per pixel, one from the
// horizontal and one from the vertical neighbours, and per pixel the one whose
// differences vary less over the 3 x 3 pixels around it.
#include "formats/core/CameraSensor.h"
#include "formats/core/ProgressHelper.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

// Colours of one row (virtual rows take those of the row they stand for).
struct BayerRow
{
    bool evenGreen;
    int rowColour;
    int crossColour;
    bool green(int x) const { return ((x & 1) == 0) == evenGreen; }
};

class BayerWalk
{
public:
    BayerWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern)
        : m_plane(plane), m_pattern(pattern), m_w(plane.width()), m_h(plane.height()), m_format(rgbFormat()),
          m_raw(16, m_w, 1), m_dH(16, m_w, 1), m_dV(16, m_w, 1), m_gH(8, m_w, 1), m_gV(8, m_w, 1), m_out(m_w)
    {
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
            crossDifference(r);
        gradients(-1);
        gradients(0);
        for (int y = 0; y < m_h; ++y) {
            fetch(y + 5);
            greenDifference(y + 4);
            chromaOfGreen(y + 3);
            crossDifference(y + 2);
            gradients(y + 1);
            output(y);
            helper.NextStep();
        }
    }

private:
    // Rows outside the plane stand for the nearest real row of the same parity.
    int realRow(int r) const
    {
        if (r < 0) return r & 1;
        if (r >= m_h) return ((r - m_h) & 1) ? m_h - 1 : m_h - 2;
        return r;
    }

    BayerRow rowInfo(int r) const
    {
        const int real = realRow(r);
        const int b0 = patternByte(m_pattern, (real & 7) * 2);
        const int b1 = patternByte(m_pattern, (real & 7) * 2 + 1);
        BayerRow info;
        info.evenGreen = b0 == 1;
        info.rowColour = CameraSensor::CfaRgb(info.evenGreen ? b1 : b0);
        info.crossColour =
            CameraSensor::CfaRgb(patternByte(m_pattern, ((real + 1) & 7) * 2 + (info.evenGreen ? 0 : 1)));
        return info;
    }

    // Real rows are read once; the rows beyond the plane copy a row already in
    // the ring, since the plane's own row may have been overwritten by then.
    void fetch(int r)
    {
        Rgb16* row = m_raw.row(r);
        const int real = realRow(r);
        if (real == r)
            readRow(m_plane, m_format, r, row);
        else
            std::copy(m_raw.row(real) - 1, m_raw.row(real) + m_w + 1, row - 1);
        padRow(row);
    }

    template <class T> void padRow(T* row) const
    {
        row[-1] = row[1 < m_w ? 1 : 0];
        row[m_w] = row[m_w >= 2 ? m_w - 2 : 0];
    }

    void greenDifference(int r)
    {
        const BayerRow info = rowInfo(r);
        const Rgb16* above = m_raw.row(r - 1);
        const Rgb16* row = m_raw.row(r);
        const Rgb16* below = m_raw.row(r + 1);
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        for (int x = 0; x < m_w; ++x) {
            dH[x] = RgbInt{0, 0, 0};
            dV[x] = RgbInt{0, 0, 0};
            if (info.green(x)) continue;
            const int sample = component(row[x], info.rowColour);
            dH[x].green = sample - half(row[x - 1].green, row[x + 1].green);
            dV[x].green = sample - half(above[x].green, below[x].green);
        }
        padRow(dH);
        padRow(dV);
    }

    void chromaOfGreen(int r)
    {
        const BayerRow info = rowInfo(r);
        for (RowRing<RgbInt>* set : {&m_dH, &m_dV}) {
            RgbInt* above = set->row(r - 1);
            RgbInt* row = set->row(r);
            RgbInt* below = set->row(r + 1);
            for (int x = 0; x < m_w; ++x) {
                if (!info.green(x)) continue;
                component(row[x], info.rowColour) = -((row[x - 1].green + row[x + 1].green) / 2);
                component(row[x], info.crossColour) = -((above[x].green + below[x].green) / 2);
                row[x].green = 0;
            }
            padRow(row);
        }
    }

    void crossDifference(int r)
    {
        const BayerRow info = rowInfo(r);
        const int c = info.rowColour;
        const int wc = info.crossColour;
        {
            RgbInt* row = m_dH.row(r);
            for (int x = 0; x < m_w; ++x) {
                if (info.green(x)) continue;
                component(row[x], c) = 0;
                component(row[x], wc) = ((component(row[x + 1], wc) - component(row[x + 1], c)) +
                                         (component(row[x - 1], wc) - component(row[x - 1], c))) /
                                        2;
            }
            padRow(row);
        }
        {
            const RgbInt* above = m_dV.row(r - 1);
            RgbInt* row = m_dV.row(r);
            const RgbInt* below = m_dV.row(r + 1);
            for (int x = 0; x < m_w; ++x) {
                if (info.green(x)) continue;
                component(row[x], c) = 0;
                component(row[x], wc) = ((component(below[x], wc) - component(below[x], c)) +
                                         (component(above[x], wc) - component(above[x], c))) /
                                        2;
            }
            padRow(row);
        }
    }

    void gradients(int r)
    {
        const RgbInt* h = m_dH.row(r);
        const RgbInt* above = m_dV.row(r - 1);
        const RgbInt* below = m_dV.row(r + 1);
        int* gH = m_gH.row(r);
        int* gV = m_gV.row(r);
        for (int x = 0; x < m_w; ++x) {
            gH[x] = sumAbs(h[x + 1], h[x - 1]);
            gV[x] = sumAbs(below[x], above[x]);
        }
        padRow(gH);
        padRow(gV);
    }

    void output(int y)
    {
        const BayerRow info = rowInfo(y);
        const Rgb16* raw = m_raw.row(y);
        const RgbInt* dH = m_dH.row(y);
        const RgbInt* dV = m_dV.row(y);
        const int* gH[3] = {m_gH.row(y - 1), m_gH.row(y), m_gH.row(y + 1)};
        const int* gV[3] = {m_gV.row(y - 1), m_gV.row(y), m_gV.row(y + 1)};
        for (int x = 0; x < m_w; ++x) {
            int sh = 0, sv = 0;
            for (int k = 0; k < 3; ++k) {
                sh += gH[k][x - 1] + gH[k][x] + gH[k][x + 1];
                sv += gV[k][x - 1] + gV[k][x] + gV[k][x + 1];
            }
            const RgbInt& d = sv < sh ? dV[x] : dH[x];
            const int sample = component(raw[x], info.green(x) ? 1 : info.rowColour);
            m_out[x] = Rgb16{clamp16(sample - d.red), clamp16(sample - d.green), clamp16(sample - d.blue)};
        }
        writeRow(m_plane, m_format, y, m_out.data());
    }

    DataStorage::PixelPlane& m_plane;
    const QByteArray& m_pattern;
    const int m_w;
    const int m_h;
    const DataStorage::PixelFormat m_format;
    RowRing<Rgb16> m_raw;
    RowRing<RgbInt> m_dH, m_dV;
    RowRing<int> m_gH, m_gV;
    std::vector<Rgb16> m_out;
};

} // namespace

void CameraSensor::DeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                            DataStorage::ProgressData* progress)
{
    // Too short for the window, too narrow for the mirrored pad columns, or a
    // pattern shorter than the table read: the plane is left as it is.
    if (plane.height() <= 5 || plane.width() < 2 || pattern.size() < 16) return;
    BayerWalk(plane, pattern).run(progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
