// Reading and writing tone curves as 'curv' and 'para' tag elements, and the
// raw curve tables of the LUT elements.
#include "color/cmm/Rounding.h"
#include "color/xform/IccIO.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"

#include <QDataStream>

namespace Qorva {
namespace CMM {

namespace {

// Turns tone curves into tag elements and back. Load checks the element's size, reads the type
// signature and either copies the stored entries or hands a formula's parameters to Build; Save
// writes the short formula form only while the CRC confirms the seed. Malformed elements are
// reported both by a false result and through the stream's status. The two raw table readers take
// no header and rely on the caller for the entry count.
constexpr std::uint32_t kTypeCurv = Sig('c', 'u', 'r', 'v');
constexpr std::uint32_t kTypeCurvOld = 0x9478EE00;
constexpr std::uint32_t kTypePara = Sig('p', 'a', 'r', 'a');

} // namespace

bool cGammaTable::Load(sTagIO& io)
{
    QDataStream& s = *io.stream;
    // Both element forms need 12 bytes before their data: 8 for the base, then a 32-bit count or
    // two 16-bit fields.
    if (io.size < 12) {
        qCritical("Tag element of %u bytes is shorter than its header\n", io.size);
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    icTagBase base;
    s >> base;
    if (s.status() != QDataStream::Ok) return false;
    if (base.sig == 0) {
        qCritical("Bad icTagBase\n");
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    if (base.sig == kTypeCurv || base.sig == kTypeCurvOld) {
        std::uint32_t count = 0;
        s >> count;
        if (count > 65535) {
            qCritical("Too large curve table: %d items.\n", int(count));
            s.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        // An empty 'curv' stands for the identity, stored as its two endpoints.
        if (count == 0) {
            crc = 0;
            type = 0;
            table.assign({0, 65535});
        } else if (count == 1) {
            if (!io.Holds(14)) {
                qCritical("Invalid curve structure: data past the end of the tag element\n");
                s.setStatus(QDataStream::ReadCorruptData);
                return false;
            }
            std::uint16_t g = 0;
            s >> g;
            // The single entry is an exponent with 8 fraction bits: 563 / 256 gives about 2.199.
            const float gamma[1] = {g / 256.0f};
            Build(4096, 1, gamma);
        } else {
            // The size is checked before the table is allocated; 1024 entries need 12 + 2048 =
            // 2060 bytes.
            if (!io.Holds(12 + 2 * std::int64_t(count))) {
                qCritical("Invalid curve structure: data past the end of the tag element\n");
                s.setStatus(QDataStream::ReadCorruptData);
                return false;
            }
            // The type must be cleared before LoadTable16_16 runs. That function renews the CRC,
            // and a leftover type would then pass as an intact seed for entries it never produced.
            crc = 0;
            type = 0;
            if (!LoadTable16_16(s, int(count))) return false;
        }
        crc = CalcCrc32();
        return s.status() == QDataStream::Ok;
    }
    if (base.sig == kTypePara) {
        std::uint16_t function = 0, reserved = 0;
        s >> function;
        if (function > 4) {
            qCritical("Unknown parametric curve type '%d' found.\n", int(function));
            s.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        s >> reserved;
        // The file counts functions from 0 and the curve types start at 1. Function 3 becomes type
        // 4 with five parameters, so the element needs 12 + 20 = 32 bytes.
        const int n = ParametricParamCount(function + 1);
        if (!io.Holds(12 + 4 * std::int64_t(n))) {
            qCritical("Invalid parametricCurve structure: data past the end of the tag element\n");
            s.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        float p[10] = {};
        for (int i = 0; i < n; ++i) {
            std::int32_t v = 0;
            s >> v;
            p[i] = FromS15Fixed16(v);
        }
        // A short read stops here, before incomplete parameters can replace the curve.
        if (s.status() != QDataStream::Ok) return false;
        Build(4096, function + 1, p);
        return s.status() == QDataStream::Ok;
    }
    qCritical("Bad tag signature %x found\n", base.sig);
    s.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool cGammaTable::Save(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    const bool v4 = io.profile && io.profile->FormatVersion() >= 0x04000000;
    // A plain gamma fits the one-entry 'curv' in any version, while types 2 to 5 need 'para' and
    // thus a version 4 profile. Without a profile the older form is assumed.
    if (type >= 1 && type <= 5 && crc == CalcCrc32() && (type == 1 || v4)) {
        if (type == 1) {
            s << icTagBase{kTypeCurv, {}} << std::uint32_t(1)
              << std::uint16_t(RoundLimited(double(params[0]) * 256.0, 0, 0xFFFF));
        } else {
            s << icTagBase{kTypePara, {}} << std::uint16_t(type - 1) << std::uint16_t(0);
            for (int i = 0; i < ParametricParamCount(type); ++i)
                s << ToS15Fixed16(params[i]);
        }
        return s.status() == QDataStream::Ok;
    }
    // Inverse types, edited curves and types 2 to 5 outside version 4 are written entry by entry.
    s << icTagBase{kTypeCurv, {}} << std::uint32_t(table.size());
    for (std::uint16_t e : table)
        s << e;
    return s.status() == QDataStream::Ok;
}

bool cGammaTable::LoadTable16_16(QDataStream& s, int entries)
{
    if (entries < 0) return false;
    table.resize(std::size_t(entries));
    for (int i = 0; i < entries; ++i)
        s >> table[std::size_t(i)];
    crc = CalcCrc32();
    return s.status() == QDataStream::Ok;
}

bool cGammaTable::LoadTable8_16(QDataStream& s, int entries)
{
    if (entries < 0) return false;
    table.resize(std::size_t(entries));
    for (int i = 0; i < entries; ++i) {
        std::uint8_t b = 0;
        s >> b;
        // Multiplying by 257 repeats the byte in both halves, so 0xFF becomes 0xFFFF and 0x80
        // becomes 0x8080.
        table[std::size_t(i)] = std::uint16_t(b * 257);
    }
    crc = CalcCrc32();
    return s.status() == QDataStream::Ok;
}

} // namespace CMM
} // namespace Qorva
