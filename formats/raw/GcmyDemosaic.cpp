// The four-colour (green, cyan, magenta, yellow) demosaic: every pixel takes
// the two colours of its row by interpolation along the row and the other two
// from the rows above and below; the four become one luminance and two
// colour differences, which are smoothed over 3 x 3 pixels and written as RGB
// through the JFIF YCbCr coefficients.
#include "formats/core/ProgressHelper.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

using Gcmy16 = GCMYstruct<unsigned short>;

inline unsigned short& sample(Gcmy16& p, int k)
{
    return k == 0 ? p.green : k == 1 ? p.cyan : k == 2 ? p.magenta : p.yellow;
}

struct Luv
{
    int l, u, v;
};

Luv combine(const Gcmy16& t)
{
    return Luv{t.green + t.cyan + t.magenta + t.yellow, t.cyan + t.magenta - t.green - t.yellow,
               t.magenta + t.yellow - t.green - t.cyan};
}

class GcmyWalk
{
public:
    GcmyWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern)
        : m_plane(plane), m_pattern(pattern), m_w(plane.width()), m_h(plane.height()),
          m_inFormat(DataStorage::ChannelSet(4, DataStorage::ChannelGreen, DataStorage::ChannelCyan,
                                             DataStorage::ChannelMagenta, DataStorage::ChannelYellow),
                     DataStorage::ChannelTypeUInt16),
          m_outFormat(rgbFormat()), m_rows(3, m_w, 1), m_luv(4, m_w, 1), m_q(std::size_t(m_w) + 2), m_out(m_w)
    {
    }

    void run(DataStorage::ProgressData* progress)
    {
        ProgressHelper helper(progress, m_h);
        DataStorage::PixelPlane result(
            DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true),
            DataStorage::ChannelTypeUInt16, m_plane.size());
        startUp();
        for (int y = 0; y < m_h; ++y) {
            if (y + 2 < m_h)
                nextRow(y);
            else
                std::copy(m_luv.row(y - 1) - 1, m_luv.row(y - 1) + m_w + 1, m_luv.row(y + 1) - 1);
            output(y);
            writeRow(result, m_outFormat, y, m_out.data());
            helper.NextStep();
        }
        m_plane.swap(result);
    }

private:
    int colourA(int r) const { return patternByte(m_pattern, (r & 7) * 2) & 3; }
    int colourB(int r) const { return patternByte(m_pattern, (r & 7) * 2 + 1) & 3; }

    void pad(Gcmy16* row) const
    {
        row[-1] = row[1];
        row[m_w] = row[m_w - 2];
    }

    // Reads row r and fills in the colour of its row that each pixel lacks.
    void complete(int r)
    {
        Gcmy16* row = m_rows.row(r);
        getData(m_plane, RectT<int>(0, r, m_w, r + 1), row, unsigned(m_w * 8), m_inFormat);
        const int a = colourA(r), b = colourB(r);
        pad(row);
        int* q = m_q.data() + 1;
        for (int x = 0; x < m_w; ++x) {
            const int own = x & 1 ? b : a, other = x & 1 ? a : b;
            q[x] = half(sample(row[x - 1], other), sample(row[x + 1], other)) - sample(row[x], own);
        }
        q[-1] = q[1];
        q[m_w] = q[m_w - 2];
        for (int x = 0; x < m_w; ++x) {
            const int own = x & 1 ? b : a, other = x & 1 ? a : b;
            sample(row[x], other) = clamp16(sample(row[x], own) - (q[x - 1] + q[x + 1]) / 2);
        }
        pad(row);
    }

    // Rows 0 and 1 lend each other their colours; the pair is not smoothed.
    void startUp()
    {
        complete(0);
        complete(1);
        Gcmy16* a = m_rows.row(0);
        Gcmy16* b = m_rows.row(1);
        Luv* above = m_luv.row(-1);
        Luv* first = m_luv.row(0);
        const int a1 = colourA(1), b1 = colourB(1), a0 = colourA(0), b0 = colourB(0);
        for (int x = -1; x <= m_w; ++x) {
            Gcmy16 t0 = a[x], t1 = b[x];
            sample(t0, a1) = sample(b[x], a1);
            sample(t0, b1) = sample(b[x], b1);
            sample(t1, a0) = sample(a[x], a0);
            sample(t1, b0) = sample(a[x], b0);
            above[x] = combine(t1);
            first[x] = combine(t0);
        }
    }

    // The tuple of row y + 1: its own two colours, the other two averaged
    // from rows y and y + 2; then U and V smoothed along the row.
    void nextRow(int y)
    {
        complete(y + 2);
        Gcmy16* a = m_rows.row(y);
        Gcmy16* b = m_rows.row(y + 1);
        Gcmy16* c = m_rows.row(y + 2);
        const int ca = colourA(y + 2), cb = colourB(y + 2);
        Luv* luv = m_luv.row(y + 1);
        for (int x = -1; x <= m_w; ++x) {
            Gcmy16 t = b[x];
            sample(t, ca) = (unsigned short)half(sample(c[x], ca), sample(a[x], ca));
            sample(t, cb) = (unsigned short)half(sample(c[x], cb), sample(a[x], cb));
            luv[x] = combine(t);
        }
        int prevU = luv[-1].u, prevV = luv[-1].v;
        for (int x = 0; x < m_w; ++x) {
            const int u = luv[x].u, v = luv[x].v;
            luv[x].u = (prevU + u + luv[x + 1].u) / 3;
            luv[x].v = (prevV + v + luv[x + 1].v) / 3;
            prevU = u;
            prevV = v;
        }
    }

    void output(int y)
    {
        const Luv* above = m_luv.row(y - 1);
        const Luv* row = m_luv.row(y);
        const Luv* below = m_luv.row(y + 1);
        for (int x = 0; x < m_w; ++x) {
            const long long u = (above[x].u + row[x].u + below[x].u) / 3;
            const long long v = (above[x].v + row[x].v + below[x].v) / 3;
            const long long l = row[x].l;
            m_out[x] =
                Rgb16{clamp16((256 * l + 1436 * v) >> 10), clamp16((256 * l - 731 * v - 352 * u) >> 10),
                      clamp16((256 * l + 1815 * u) >> 10)};
        }
    }

    DataStorage::PixelPlane& m_plane;
    const QByteArray& m_pattern;
    const int m_w;
    const int m_h;
    const DataStorage::PixelFormat m_inFormat;
    const DataStorage::PixelFormat m_outFormat;
    RowRing<Gcmy16> m_rows;
    RowRing<Luv> m_luv;
    std::vector<int> m_q;
    std::vector<Rgb16> m_out;
};

} // namespace

void CameraSensor::GCMYDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress)
{
    // The start-up pairs rows 0 and 1 and the pads mirror columns 1 and
    // w - 2: smaller planes, planes without the four colours and short
    // patterns are left as they are.
    if (plane.height() < 2 || plane.width() < 2 || pattern.size() < 16) return;
    for (int id : {DataStorage::ChannelGreen, DataStorage::ChannelCyan, DataStorage::ChannelMagenta,
                   DataStorage::ChannelYellow})
        if (!plane.hasChannel(id)) return;
    GcmyWalk(plane, pattern).run(progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
