// The Bayer demosaic: two colour-difference estimates per pixel, one from the
// horizontal and one from the vertical neighbours, and per pixel the one whose
// differences vary less over the 3 x 3 pixels around it.
#include "formats/core/RowBands.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

#include <map>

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
    // The first green and the first red or blue column: every second one on.
    int firstGreen() const { return evenGreen ? 0 : 1; }
    int firstColour() const { return evenGreen ? 1 : 0; }
};

// How far a demosaiced row reaches: the rows it reads lie within this many
// rows above or below it.
constexpr int kReach = 5;

// The plane's rows next to the bands' edges as they were before any band
// wrote its own rows.
using EdgeRows = std::map<int, std::vector<Rgb16>>;

// Rows [top, bottom) of the plane, in place. The band reads its own rows from
// the plane before it overwrites them and the rows of other bands from the
// edge rows.
class BayerWalk
{
public:
    BayerWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern, const EdgeRows& edges, int top,
              int bottom)
        : m_pattern(pattern), m_edges(edges), m_w(plane.width()), m_h(plane.height()), m_top(top),
          m_bottom(bottom), m_format(rgbFormat()), m_raw(16, m_w, 1), m_dH(8, m_w, 1), m_dV(8, m_w, 1),
          m_gH(8, m_w, 1), m_gV(8, m_w, 1), m_in(plane, m_format, top, bottom),
          m_out(plane, m_format, top, bottom), m_columnH(std::size_t(m_w) + 2),
          m_columnV(std::size_t(m_w) + 2)
    {
    }

    void run(const RowBands::RowsDone& done)
    {
        const int y0 = m_top;
        // Real rows first: the rows beyond the plane copy real rows.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = y0 - kReach; r < y0 + kReach; ++r)
                if ((realRow(r) == r) == (pass == 0)) fetch(r);
        for (int r = y0 - 4; r <= y0 + 3; ++r)
            greenDifference(r);
        for (int r = y0 - 3; r <= y0 + 2; ++r)
            chromaOfGreen(r);
        for (int r = y0 - 2; r <= y0 + 1; ++r)
            crossDifference(r);
        gradients(y0 - 1);
        gradients(y0);
        for (int y = y0; y < m_bottom; ++y) {
            fetch(y + 5);
            greenDifference(y + 4);
            chromaOfGreen(y + 3);
            crossDifference(y + 2);
            gradients(y + 1);
            output(y);
            try {
                done(1);
            } catch (...) {
                m_out.flush(y);
                throw;
            }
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
        if (real == r && r >= m_top && r < m_bottom)
            std::copy(m_in.row(r), m_in.row(r) + m_w, row);
        else if (real == r)
            std::copy(m_edges.at(r).begin(), m_edges.at(r).end(), row);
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
        std::fill(dH, dH + m_w, RgbInt{0, 0, 0});
        std::fill(dV, dV + m_w, RgbInt{0, 0, 0});
        for (int x = info.firstColour(); x < m_w; x += 2) {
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
            for (int x = info.firstGreen(); x < m_w; x += 2) {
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
            for (int x = info.firstColour(); x < m_w; x += 2) {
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
            for (int x = info.firstColour(); x < m_w; x += 2) {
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
        Rgb16* out = m_out.row(y);
        // The 3 x 3 sums as sums of three column sums.
        int* columnH = m_columnH.data() + 1;
        int* columnV = m_columnV.data() + 1;
        for (int x = -1; x <= m_w; ++x) {
            columnH[x] = gH[0][x] + gH[1][x] + gH[2][x];
            columnV[x] = gV[0][x] + gV[1][x] + gV[2][x];
        }
        for (int x = 0; x < m_w; ++x) {
            const int sh = columnH[x - 1] + columnH[x] + columnH[x + 1];
            const int sv = columnV[x - 1] + columnV[x] + columnV[x + 1];
            const RgbInt& d = sv < sh ? dV[x] : dH[x];
            const int sample = component(raw[x], info.green(x) ? 1 : info.rowColour);
            out[x] = Rgb16{clamp16(sample - d.red), clamp16(sample - d.green), clamp16(sample - d.blue)};
        }
        m_out.done(y);
    }

    const QByteArray& m_pattern;
    const EdgeRows& m_edges;
    const int m_w;
    const int m_h;
    const int m_top;
    const int m_bottom;
    const DataStorage::PixelFormat m_format;
    RowRing<Rgb16> m_raw;
    RowRing<RgbInt> m_dH, m_dV;
    RowRing<int> m_gH, m_gV;
    RowBlockReader m_in;
    RowBlockWriter m_out;
    std::vector<int> m_columnH, m_columnV;
};

} // namespace

void CameraSensor::DeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                            DataStorage::ProgressData* progress)
{
    // Too short for the window, too narrow for the mirrored pad columns, or a
    // pattern shorter than the table read: the plane is left as it is.
    if (plane.height() <= 5 || plane.width() < 2 || pattern.size() < 16) return;
    const RowBands bands(plane.height());
    EdgeRows edges;
    const DataStorage::PixelFormat format = rgbFormat();
    for (int band = 1; band < bands.count(); ++band) {
        const int edge = bands.top(band);
        for (int r = std::max(0, edge - kReach); r < std::min(plane.height(), edge + kReach); ++r) {
            std::vector<Rgb16>& row = edges[r];
            row.resize(std::size_t(plane.width()));
            readRow(plane, format, r, row.data());
        }
    }
    bands.run(progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
        BayerWalk(plane, pattern, edges, top, bottom).run(done);
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
