// The 6 x 6 demosaic: per site a horizontal and a vertical colour estimate
// built from colour differences with weights that follow the 6 x 6 layout,
// the one whose set varies less over 3 x 3 sites kept. Seven stages run as a
// pipeline over a few rows of each kind, first upward over the top six rows
// (so that they see real rows below them), then downward over the plane.
#include "formats/raw/Demosaic6x6.h"

#include "formats/core/ProgressHelper.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/DemosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace Demosaic;

namespace {

inline int modulo(int a, int n)
{
    return ((a % n) + n) % n;
}

// Buffers handed from the row leaving a ring to the row entering it; a row
// r lives in buffer r mod size, so advancing needs no copy.
template <class T> class HandRing
{
public:
    HandRing(int count, int width, T fill)
    {
        for (int i = 0; i < count; ++i)
            m_store.emplace_back(std::size_t(width) + 4, fill);
        for (auto& b : m_store)
            m_rows.push_back(b.data() + 2);
    }
    T* row(int r) const { return m_rows[std::size_t(modulo(r, int(m_rows.size())))]; }
    // Continues with fewer buffers: those of rows first .. first + count - 1.
    void narrow(int first, int count)
    {
        std::vector<T*> rows(std::size_t(count), nullptr);
        for (int r = first; r < first + count; ++r)
            rows[std::size_t(modulo(r, count))] = row(r);
        m_rows = rows;
    }

private:
    std::vector<std::vector<T>> m_store;
    std::vector<T*> m_rows;
};

class SixWalk
{
public:
    SixWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern, int fill)
        : m_plane(plane), m_w(plane.width()), m_h(plane.height()), m_format(rgbFormat()),
          m_raw(8, m_w, Rgb16{(unsigned short)fill, (unsigned short)fill, (unsigned short)fill}),
          m_dH(13, m_w, RgbInt{fill, fill, fill}), m_dV(13, m_w, RgbInt{fill, fill, fill}),
          m_eH(5, m_w, Rgb16{(unsigned short)fill, (unsigned short)fill, (unsigned short)fill}),
          m_eV(5, m_w, Rgb16{(unsigned short)fill, (unsigned short)fill, (unsigned short)fill}),
          m_gH(3, m_w, fill), m_gV(3, m_w, fill), m_out(std::size_t(m_w))
    {
        // Codes as CfaRgb reads them: the low two bits, 3 counting as green.
        for (int i = 0; i < 36; ++i)
            m_codes[i] = CameraSensor::CfaRgb(patternByte(pattern, i));
    }

    void run(DataStorage::ProgressData* progress)
    {
        upward();
        downward(progress);
    }

private:
    // Rows above the plane take the pattern row of r + 2^32, as an unsigned
    // row counter wrapping below 0 would.
    int code(int r, int x) const
    {
        const int p = r >= 0 ? r % 6 : modulo(r + 4, 6);
        return m_codes[p * 6 + modulo(x, 6)];
    }
    static bool isGreen(int c) { return c == 1; }

    template <class T> void pad(T* row) const
    {
        row[-2] = row[4];
        row[-1] = row[5];
        row[m_w] = row[m_w - 6];
        row[m_w + 1] = row[m_w - 5];
    }
    void padGreen(RgbInt* row) const
    {
        row[-2].green = row[4].green;
        row[-1].green = row[5].green;
        row[m_w].green = row[m_w - 6].green;
        row[m_w + 1].green = row[m_w - 5].green;
    }

    // A row outside the plane reads nothing: its buffer keeps what it held.
    void read(int r)
    {
        if (r < 0 || r >= m_h) return;
        Rgb16* row = m_raw.row(r);
        readRow(m_plane, m_format, r, row);
        pad(row);
    }
    void makeVirtual(int r, int from)
    {
        std::copy(m_raw.row(from) - 2, m_raw.row(from) + m_w + 2, m_raw.row(r) - 2);
    }

    int G(int r, int x) const { return m_raw.row(r)[x].green; }
    int X(int r, int x, int k) const { return component(m_raw.row(r)[x], k); }

    void stage1(int r)
    {
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        for (int x = 0; x < m_w; ++x) {
            const int c = code(r, x);
            component(dH[x], c) = 0;
            component(dV[x], c) = 0;
            if (isGreen(c)) continue;
            const int own = X(r, x, c);
            if (isGreen(code(r, x - 1)) && isGreen(code(r, x + 1)))
                dH[x].green = own - half(G(r, x - 1), G(r, x + 1));
            if (isGreen(code(r - 1, x)) && isGreen(code(r + 1, x)))
                dV[x].green = own - half(G(r - 1, x), G(r + 1, x));
        }
        padGreen(dH);
        padGreen(dV);
    }

    void stage2(int r)
    {
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        for (int x = 0; x < m_w; ++x) {
            const int c = code(r, x);
            if (isGreen(c)) continue;
            const int own = X(r, x, c);
            const bool l = isGreen(code(r, x - 1)), rt = isGreen(code(r, x + 1));
            const bool a = isGreen(code(r - 1, x)), b = isGreen(code(r + 1, x));
            if (l && !rt) dH[x].green = own - (G(r, x + 2) + 2 * G(r, x - 1)) / 3;
            if (rt && !l) dH[x].green = own - (G(r, x - 2) + 2 * G(r, x + 1)) / 3;
            if (a && !b) dV[x].green = own - (G(r + 2, x) + 2 * G(r - 1, x)) / 3;
            if (b && !a) dV[x].green = own - (G(r - 2, x) + 2 * G(r + 1, x)) / 3;
        }
        padGreen(dH);
        padGreen(dV);
    }

    void stage3(int r)
    {
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        for (int x = 0; x < m_w; ++x) {
            if (!isGreen(code(r, x)) || code(r, x - 1) != code(r, x + 1)) continue;
            const int h = code(r, x - 1), a = code(r - 1, x);
            const int g = G(r, x);
            component(dH[x], h) = g - half(X(r, x - 1, h), X(r, x + 1, h));
            component(dV[x], h) = -((dV[x - 1].green + dV[x + 1].green) / 2);
            component(dH[x], a) = -((m_dH.row(r + 1)[x].green + m_dH.row(r - 1)[x].green) / 2);
            component(dV[x], a) = g - half(X(r - 1, x, a), X(r + 1, x, a));
        }
        pad(dH);
        pad(dV);
    }

    struct Site
    {
        int dr, dx;
    };

    static int weighted(const HandRing<RgbInt>& set, int r, int x, const Site (&s)[4])
    {
        const int sum =
            -(set.row(r + s[0].dr)[x + s[0].dx].green / 2) - set.row(r + s[1].dr)[x + s[1].dx].green / 4 -
            set.row(r + s[2].dr)[x + s[2].dx].green / 8 - set.row(r + s[3].dr)[x + s[3].dx].green / 16;
        return int(1.067 * double(sum));
    }

    void stage4(int r)
    {
        // The four weighted sites of each case and channel, nearest first.
        static const Site first[4][4] = {
            {{0, 1}, {1, -1}, {-1, -2}, {-2, 0}},
            {{0, -1}, {1, 1}, {-1, 2}, {-2, 0}},
            {{0, 1}, {-1, -1}, {1, -2}, {2, 0}},
            {{0, -1}, {-1, 1}, {1, 2}, {2, 0}},
        };
        static const Site second[4][4] = {
            {{1, 0}, {-1, 1}, {-2, -1}, {0, -2}},
            {{1, 0}, {-1, -1}, {-2, 1}, {0, 2}},
            {{-1, 0}, {1, 1}, {2, -1}, {0, -2}},
            {{-1, 0}, {1, -1}, {2, 1}, {0, 2}},
        };
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        for (int x = 0; x < m_w; ++x) {
            const int l = code(r, x - 1), rt = code(r, x + 1), a = code(r - 1, x), b = code(r + 1, x);
            if (!isGreen(code(r, x)) || l == rt) continue;
            const bool P = isGreen(l) || isGreen(a), Q = isGreen(a) || isGreen(rt),
                       S = isGreen(l) || isGreen(b);
            const int which = P ? (Q ? (S ? 0 : 1) : 2) : 3;
            const int c1 = which == 0 || which == 2 ? rt : l;
            const int c2 = which <= 1 ? b : a;
            component(dH[x], c1) = weighted(m_dH, r, x, first[which]);
            component(dH[x], c2) = weighted(m_dH, r, x, second[which]);
            component(dV[x], c1) = weighted(m_dV, r, x, first[which]);
            component(dV[x], c2) = weighted(m_dV, r, x, second[which]);
        }
        pad(dH);
        pad(dV);
    }

    static int u(const HandRing<RgbInt>& set, int r, int x, int o, int k)
    {
        const RgbInt& d = set.row(r)[x];
        return component(d, o) - component(d, k);
    }

    void stage5(int r)
    {
        RgbInt* dH = m_dH.row(r);
        RgbInt* dV = m_dV.row(r);
        Rgb16* eH = m_eH.row(r);
        Rgb16* eV = m_eV.row(r);
        for (int x = 0; x < m_w; ++x) {
            const int c = code(r, x);
            if (isGreen(c)) {
                const int g = G(r, x);
                eH[x] = Rgb16{clamp16(g - dH[x].red), (unsigned short)g, clamp16(g - dH[x].blue)};
                eV[x] = Rgb16{clamp16(g - dV[x].red), (unsigned short)g, clamp16(g - dV[x].blue)};
                continue;
            }
            const int k = c, o = 2 - c;
            const int l = code(r, x - 1), rt = code(r, x + 1), a = code(r - 1, x), b = code(r + 1, x);
            component(dH[x], k) = 0;
            component(dV[x], k) = 0;
            if (l == rt)
                component(dH[x], o) = (u(m_dH, r, x - 1, o, k) + u(m_dH, r, x + 1, o, k)) / 2;
            else if (isGreen(l))
                component(dH[x], o) = ((u(m_dH, r - 1, x + 1, o, k) + u(m_dH, r + 1, x + 1, o, k)) / 2 +
                                       u(m_dH, r, x - 1, o, k)) /
                                      2;
            else
                component(dH[x], o) = ((u(m_dH, r - 1, x - 1, o, k) + u(m_dH, r + 1, x - 1, o, k)) / 2 +
                                       u(m_dH, r, x + 1, o, k)) /
                                      2;
            if (a == b)
                component(dV[x], o) = (u(m_dV, r - 1, x, o, k) + u(m_dV, r + 1, x, o, k)) / 2;
            else if (isGreen(a))
                component(dV[x], o) = ((u(m_dV, r + 1, x - 1, o, k) + u(m_dV, r + 1, x + 1, o, k)) / 2 +
                                       u(m_dV, r - 1, x, o, k)) /
                                      2;
            else
                component(dV[x], o) = ((u(m_dV, r - 1, x - 1, o, k) + u(m_dV, r - 1, x + 1, o, k)) / 2 +
                                       u(m_dV, r + 1, x, o, k)) /
                                      2;
            const int own = X(r, x, k);
            for (int s = 0; s < 2; ++s) {
                const RgbInt& d = s == 0 ? dH[x] : dV[x];
                Rgb16& e = s == 0 ? eH[x] : eV[x];
                component(e, k) = (unsigned short)own;
                component(e, o) = clamp16(own - component(d, o));
                e.green = clamp16(own - d.green);
            }
        }
        pad(eH);
        pad(eV);
    }

    static int distance(const Rgb16& a, const Rgb16& b)
    {
        return std::abs(int(a.red) - int(b.red)) + std::abs(int(a.green) - int(b.green)) +
               std::abs(int(a.blue) - int(b.blue));
    }

    void stage6(int r)
    {
        const Rgb16* eH = m_eH.row(r);
        const Rgb16* above = m_eV.row(r - 1);
        const Rgb16* below = m_eV.row(r + 1);
        int* gH = m_gH.row(r);
        int* gV = m_gV.row(r);
        for (int x = 0; x < m_w; ++x) {
            gH[x] = distance(eH[x + 1], eH[x - 1]);
            gV[x] = distance(below[x], above[x]);
        }
        pad(gH);
        pad(gV);
    }

    void stage7(int r)
    {
        const int* gH[3] = {m_gH.row(r - 1), m_gH.row(r), m_gH.row(r + 1)};
        const int* gV[3] = {m_gV.row(r - 1), m_gV.row(r), m_gV.row(r + 1)};
        const Rgb16* eH = m_eH.row(r);
        const Rgb16* eV = m_eV.row(r);
        for (int x = 0; x < m_w; ++x) {
            int sh = 0, sv = 0;
            for (int k = 0; k < 3; ++k) {
                sh += gH[k][x - 1] + gH[k][x] + gH[k][x + 1];
                sv += gV[k][x - 1] + gV[k][x] + gV[k][x + 1];
            }
            m_out[std::size_t(x)] = sv < sh ? eV[x] : eH[x];
        }
    }

    void stages(int s1, int direction)
    {
        stage1(s1);
        stage2(s1 + direction);
        stage3(s1 + 2 * direction);
        stage4(s1 + 3 * direction);
        stage5(s1 + 4 * direction);
        stage6(s1 + 5 * direction);
        stage7(s1 + 6 * direction);
    }

    // Rows 5 to 0, computed from below so that the top rows see real rows
    // under them; above the plane rows 1 and 0 repeat.
    void upward()
    {
        for (int r = 12; r >= 6; --r)
            read(r);
        for (int k = 9; k >= -3; --k) {
            if (k >= 4)
                read(k - 4);
            else
                makeVirtual(k - 4, k - 2);
            stages(k - 3, +1);
            if (k <= 2) writeRow(m_plane, m_format, k + 3, m_out.data());
        }
    }

    void downward(DataStorage::ProgressData* progress)
    {
        for (int r = 0; r <= 6; ++r)
            read(r);
        ProgressHelper helper(progress, m_h);
        m_dH.narrow(1, 6);
        m_dV.narrow(1, 6);
        m_eH.narrow(0, 3);
        m_eV.narrow(0, 3);
        for (int n = 0; n < m_h; ++n) {
            if (n + 7 < m_h)
                read(n + 7);
            else
                makeVirtual(n + 7, n + 5);
            stages(n + 6, -1);
            if (n >= 6) writeRow(m_plane, m_format, n, m_out.data());
            helper.NextStep();
        }
    }

    DataStorage::PixelPlane& m_plane;
    const int m_w;
    const int m_h;
    const DataStorage::PixelFormat m_format;
    int m_codes[36];
    HandRing<Rgb16> m_raw;
    HandRing<RgbInt> m_dH, m_dV;
    HandRing<Rgb16> m_eH, m_eV;
    HandRing<int> m_gH, m_gV;
    std::vector<Rgb16> m_out;
};

} // namespace

void demosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                 DataStorage::ProgressData* progress, int initialFill)
{
    if (plane.height() <= 7 || plane.width() < 6 || pattern.size() < 36) return;
    SixWalk(plane, pattern, initialFill).run(progress);
}

void CameraSensor::FujiDeMosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                   DataStorage::ProgressData* progress)
{
    demosaic6x6(plane, pattern, progress, /*initialFill=*/0);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
