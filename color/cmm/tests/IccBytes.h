// Builds ICC profile bytes by hand for the reader tests: big-endian numbers,
// tag elements and whole profiles with a correct tag table.
#pragma once

#include <QByteArray>

#include <cmath>
#include <cstdint>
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
    Bytes& sig(const char* s) { return u8(std::uint8_t(s[0])).u8(std::uint8_t(s[1])).u8(std::uint8_t(s[2])).u8(std::uint8_t(s[3])); }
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
    b.u32(offset).sig("test").u32(h.version).sig(h.deviceClass).sig(h.colorSpace).sig(h.pcs).zeros(12).sig("acsp");
    b.sig("APPL").u32(0).sig("test").u32(0).u32(0).u32(0).u32(0).s15(0.9642).s15(1.0).s15(0.8249).sig("test").zeros(44);
    b.u32(std::uint32_t(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i)
        b.sig(tags[i].sig).u32(placement[i].first).u32(placement[i].second);
    b.raw(elements);
    return b.data();
}

} // namespace Test
} // namespace CMM
} // namespace Qorva
