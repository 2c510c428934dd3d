// Robertson's isotemperature lines of the black-body locus in CIE 1960 uv:
// the one table behind every correlated colour temperature of the program.
#pragma once

namespace Qorva {
namespace CMM {

// Reciprocal megakelvin (mired), u and v of the black body, and the slope of
// the isotemperature line through it.
struct IsoTemperatureLine
{
    double mired, u, v, t;
};

constexpr int IsoTemperatureLineCount = 31;

// From 0 to 600 mired, ascending.
extern const IsoTemperatureLine IsoTemperatureLines[IsoTemperatureLineCount];

} // namespace CMM
} // namespace Qorva
