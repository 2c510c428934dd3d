// The per-sample lookups of raw development (white balance, tone curve):
// one-input processors over unsigned 16-bit tiles, and the saturating
// conversion their tables are built with.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"

#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// A double truncated toward zero into 0 to 65535; NaN gives 0, as the pixel
// store converts, so a non-finite factor still builds a valid table.
inline unsigned short saturateToUShort(double value)
{
    if (!(value >= 0.0)) return 0;
    if (value >= 65535.0) return 65535;
    return static_cast<unsigned short>(value);
}

// Black level and gain of one channel as a 65,536-entry table, built once
// per channel, so the tiles cost one lookup per sample.
template <int SampleType> class ProcessingWhiteBalance;

template <> class ProcessingWhiteBalance<-2> : public DataStorage::BaseDataProcessing
{
public:
    ProcessingWhiteBalance(double multiplier, unsigned short black);

    int ArgumentType(int) const override { return -2; }
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override;

    double multiplier;
    unsigned short black;
    std::vector<unsigned short> table;
};

// The sensor's tone curve applied to one channel; samples above the table's
// last index take the last entry.
template <int SampleType> class ProcessingToneCurve;

template <> class ProcessingToneCurve<-2> : public DataStorage::BaseDataProcessing
{
public:
    explicit ProcessingToneCurve(const std::vector<unsigned short>& curve);

    int ArgumentType(int) const override { return -2; }
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override;

    const std::vector<unsigned short>& table;
    unsigned short lastIndex;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
