// The engine's 16-bit tone curve: a table of entries spread evenly over the
// input range, with the parametric seed it was built from and the CRC that
// tells whether the table still equals that seed.
#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

class QDataStream;

namespace Qorva {
namespace CMM {

class cSampledCurve;
struct sTagIO;

class cGammaTable
{
public:
    cGammaTable() = default;
    // One entry per sample: 0 at or below 0, 0xFFFF at or above max.
    cGammaTable(const cSampledCurve& samples, float max);

    // Builds n entries (at most 65530) of the parametric function `type`
    // (1..5, or -1..-5 for the inverses) with its parameters.
    cGammaTable& Build(unsigned long n, int type, const float* params);
    std::uint32_t CalcCrc32() const;
    // Whether the seed still describes the table.
    bool IsSeedIntact() const { return type != 0 && crc == CalcCrc32(); }

    bool IsMonotonic() const;
    bool HasProperEndpoints() const;
    float Estimate(float threshold) const;
    void SlopeLimiting();

    // n = 0 stands for this curve's entry count.
    cGammaTable& Reverse(cGammaTable& out, int n) const;
    cGammaTable Reverse(int n) const;
    // 256 entries: a, then the inverse of b.
    cGammaTable& Join(const cGammaTable& a, const cGammaTable& b);
    // n entries through float samples: a after the inverse of b, smoothed.
    cGammaTable& Join(const cGammaTable& a, const cGammaTable& b, int n);
    void FromLstarToXYZ(cGammaTable* xyz) const;
    static void CreateLabPrelinearization(cGammaTable* out);

    bool Smooth(float lambda);
    void Resample(unsigned long n);

    // Interpolated entry and reverse interpolation over the table. Tables with
    // fewer than two entries act as the identity (none) or a constant (one).
    std::uint16_t Interp(std::uint16_t v) const;
    std::uint16_t ReverseInterp(std::uint16_t y) const;

    // Tag element reading and writing ('curv', 'para').
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;
    bool LoadTable16_16(QDataStream& stream, int entries);
    bool LoadTable8_16(QDataStream& stream, int entries);

    std::uint32_t crc = 0;
    std::int32_t type = 0;
    float params[10] = {};
    std::vector<std::uint16_t> table;
};

// Number of parameters of a parametric type (by its absolute value), 0 for others.
int ParametricParamCount(int type);

} // namespace CMM
} // namespace Qorva

Q_DECLARE_METATYPE(Qorva::CMM::cGammaTable)
