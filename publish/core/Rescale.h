// Reduction of an image plane to a web service's size limits: block
// averaging by whole factors, area summing with fractional coverage and
// bicubic interpolation by cubic convolution (a = -0.75), each channel by
// itself. Templates over the sample type (8-bit, 16-bit, float), built in
// Rescale.cpp for those three.
#pragma once

#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;
class ProgressData;

namespace ns_Bicubic {

// One destination sample along one axis: the weights of the taps at source
// positions base - 1 .. base + 2, and whether any of them falls outside.
struct RescaleWeights
{
    float w[4];
    int base;
    bool border;
};

// Resizes weights to destinationSize entries and fills them.
void calcWeights(std::vector<RescaleWeights>& weights, int sourceSize, int destinationSize);

} // namespace ns_Bicubic

// Fills every channel of the destination (which already has the target size
// and the source's channels) from the source, by box reduction, area summing
// or bicubic interpolation as the sizes select. clamp limits float results to
// 0..1. A stop request through progress leaves the destination partly written.
template <class T, class SourcePlane, class DestinationPlane>
void rescaleBicubic(const SourcePlane* source, DestinationPlane* destination, ProgressData* progress,
                    bool clamp);

// Area-weighted reduction of every channel; the destination is not larger
// than the source in either dimension.
template <class T, class SourcePlane, class DestinationPlane>
void rescaleSumming(const SourcePlane& source, DestinationPlane& destination, ProgressData* progress,
                    bool clamp);

// Each destination sample is the mean of a factorX x factorY block of the
// source; partial blocks at the right and bottom average what they hold.
template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int factorX, int factorY,
                 ProgressData* progress);

} // namespace DataStorage
} // namespace Qorva
