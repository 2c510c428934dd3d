// Builds ICC profile bytes by hand for the reader tests: big-endian numbers,
// tag elements and whole profiles with a correct tag table.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Qorva {
namespace CMM {
namespace Test {

class Bytes
{
public:
    Bytes& u8(std::uint32_t v)
    {
        m_data.append(char(v & 0xFF));
        return *this;
    }
    Bytes& u16(std::uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v); }
    Bytes& sig(const char* s)
    {
        return u8(std::uint8_t(s[0])).u8(std::uint8_t(s[1])).u8(std::uint8_t(s[2])).u8(std::uint8_t(s[3]));
    }
    Bytes& s15(double v) { return u32(std::uint32_t(std::int32_t(std::lround(v * 65536)))); }
    Bytes& zeros(int n)
    {
        m_data.append(QByteArray(n, '\0'));
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        m_data.append(b);
        return *this;
    }
    // Element base: type signature and four reserved bytes.
    Bytes& base(const char* type) { return sig(type).u32(0); }

    const QByteArray& data() const { return m_data; }
    int size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

struct TagBytes
{
    const char* sig;
    QByteArray element;
};

struct HeaderFields
{
    std::uint32_t version = 0x02300000;
    const char* deviceClass = "mntr";
    const char* colorSpace = "RGB ";
    const char* pcs = "XYZ ";
};

// A whole profile: header, tag table and the elements, each aligned to four bytes.
inline QByteArray Profile(const std::vector<TagBytes>& tags, const HeaderFields& h = HeaderFields())
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placement;
    std::uint32_t offset = 128 + 4 + 12 * std::uint32_t(tags.size());
    QByteArray elements;
    for (const TagBytes& t : tags) {
        placement.emplace_back(offset, std::uint32_t(t.element.size()));
        elements.append(t.element);
        const int pad = (4 - t.element.size() % 4) % 4;
        elements.append(QByteArray(pad, '\0'));
        offset += std::uint32_t(t.element.size() + pad);
    }
    Bytes b;
    b.u32(offset)
        .sig("test")
        .u32(h.version)
        .sig(h.deviceClass)
        .sig(h.colorSpace)
        .sig(h.pcs)
        .zeros(12)
        .sig("acsp");
    b.sig("APPL")
        .u32(0)
        .sig("test")
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0)
        .s15(0.9642)
        .s15(1.0)
        .s15(0.8249)
        .sig("test")
        .zeros(44);
    b.u32(std::uint32_t(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i)
        b.sig(tags[i].sig).u32(placement[i].first).u32(placement[i].second);
    b.raw(elements);
    return b.data();
}

// A profile whose table entries all name one element placed after the table:
// entry k has the signature signatures[k % signatures.size()].
inline QByteArray SharedElementProfile(const std::vector<const char*>& signatures, int entries,
                                       const QByteArray& element)
{
    QByteArray bytes = Profile({});
    const std::uint32_t offset = 132 + 12 * std::uint32_t(entries);
    Bytes table;
    table.u32(std::uint32_t(entries));
    for (int k = 0; k < entries; ++k)
        table.sig(signatures[std::size_t(k) % signatures.size()])
            .u32(offset)
            .u32(std::uint32_t(element.size()));
    bytes.replace(128, 4, table.data());
    bytes.append(element);
    bytes.replace(0, 4, Bytes().u32(std::uint32_t(bytes.size())).data());
    return bytes;
}

// Version 4 table elements ('mAB ', 'mBA ') from the bytes of their stages, in
// file order; an empty stage is absent. Each stage is aligned to four bytes.
struct V4Stages
{
    QByteArray b, matrix, m, grid, a;
};

inline QByteArray V4Element(const char* type, int inputs, int outputs, const V4Stages& stages)
{
    const QByteArray* parts[5] = {&stages.b, &stages.matrix, &stages.m, &stages.grid, &stages.a};
    Bytes head;
    head.base(type).u8(std::uint32_t(inputs)).u8(std::uint32_t(outputs)).u16(0);
    QByteArray body;
    for (const QByteArray* part : parts) {
        if (part->isEmpty()) {
            head.u32(0);
            continue;
        }
        head.u32(std::uint32_t(32 + body.size()));
        body.append(*part);
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
    }
    return head.data() + body;
}

// A 'curv' element of the entries f(k / (n - 1)) (n = 0: the identity), padded to four bytes.
inline QByteArray CurveElement(int entries, const std::function<double(double)>& f = nullptr)
{
    Bytes b;
    b.base("curv").u32(std::uint32_t(entries));
    for (int k = 0; k < entries; ++k)
        b.u16(std::uint32_t(std::lround(65535 * f(k / double(entries - 1)))));
    while (b.size() % 4)
        b.u8(0);
    return b.data();
}

// A 'mft2' (16-bit, wide = true) or 'mft1' table element of `inputs` x
// `outputs` channels: identity matrix and curves of two (256) entries, and
// a grid of `points` a side whose words run 0, 1, 2... (as bytes in 'mft1').
inline QByteArray LutElement(bool wide, int points, int inputs, int outputs)
{
    Bytes b;
    b.base(wide ? "mft2" : "mft1").u8(std::uint32_t(inputs)).u8(std::uint32_t(outputs));
    b.u8(std::uint32_t(points)).u8(0);
    for (int k = 0; k < 9; ++k)
        b.s15(k % 4 == 0 ? 1.0 : 0.0);
    const int entries = wide ? 2 : 256;
    if (wide) b.u16(2).u16(2);
    auto curves = [&](int channels) {
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < entries; ++k)
                wide ? b.u16(k ? 65535 : 0) : b.u8(std::uint32_t(k));
    };
    curves(inputs);
    std::uint64_t words = std::uint64_t(outputs);
    for (int i = 0; i < inputs; ++i)
        words *= std::uint64_t(points);
    QByteArray grid(int(words * (wide ? 2 : 1)), '\0');
    for (std::uint64_t k = 0; k < words; ++k) {
        if (wide) {
            grid[int(2 * k)] = char(k >> 8);
            grid[int(2 * k + 1)] = char(k);
        } else {
            grid[int(k)] = char(k);
        }
    }
    b.raw(grid);
    curves(outputs);
    while (b.size() % 4)
        b.u8(0);
    return b.data();
}

// The sRGB tone curve as a parametric curve of type 3.
inline QByteArray SRGBParametricElement()
{
    return Bytes()
        .base("para")
        .u16(3)
        .u16(0)
        .s15(2.4)
        .s15(1 / 1.055)
        .s15(0.055 / 1.055)
        .s15(1 / 12.92)
        .s15(0.04045)
        .data();
}

// A 'para' element of the plain power function.
inline QByteArray GammaElement(double gamma)
{
    return Bytes().base("para").u16(0).u16(0).s15(gamma).data();
}

// Matrix stage: nine elements row by row, then three offsets.
inline QByteArray MatrixElement(const double m[9], const double offset[3])
{
    Bytes b;
    for (int i = 0; i < 9; ++i)
        b.s15(m[i]);
    for (int i = 0; i < 3; ++i)
        b.s15(offset[i]);
    return b.data();
}

// A 16-bit grid block with points[t] points on input t, its nodes f(x) for x
// in [0, 1] per input; the first input varies slowest.
inline QByteArray GridElement(const std::vector<int>& points, int outputs,
                              const std::function<void(const double* x, double* y)>& f)
{
    Bytes b;
    for (int t = 0; t < 16; ++t)
        b.u8(t < int(points.size()) ? std::uint32_t(points[std::size_t(t)]) : 0);
    b.u8(2).zeros(3);
    int nodes = 1;
    for (int p : points)
        nodes *= p;
    for (int i = 0; i < nodes; ++i) {
        double x[16] = {};
        double y[16] = {};
        for (int t = int(points.size()) - 1, rest = i; t >= 0; --t) {
            const int g = points[std::size_t(t)];
            x[t] = (rest % g) / double(g - 1);
            rest /= g;
        }
        f(x, y);
        for (int k = 0; k < outputs; ++k)
            b.u16(std::uint32_t(std::lround(65535 * std::min(1.0, std::max(0.0, y[k])))));
    }
    return b.data();
}

// The D50 white as an 'XYZ ' element, for 'wtpt'.
inline QByteArray D50WhiteElement()
{
    return Bytes().base("XYZ ").s15(0.9642).s15(1.0).s15(0.8249).data();
}

} // namespace Test
} // namespace CMM
} // namespace Qorva
