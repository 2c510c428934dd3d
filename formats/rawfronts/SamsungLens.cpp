// The Samsung lens table, indexed by the maker note's lens number.
#include "formats/rawfronts/SamsungLens.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

struct LensRow
{
    float minFocal;
    float maxFocal;
    float apertureAtMin;
    float apertureAtMax;
};

// Row i is lens number i + 1.
const LensRow kLenses[] = {
    {30.0f, 30.0f, 2.0f, 2.0f}, {18.0f, 55.0f, 3.5f, 5.6f}, {50.0f, 200.0f, 4.0f, 5.6f},
    {20.0f, 50.0f, 3.5f, 5.6f}, {20.0f, 20.0f, 2.8f, 2.8f}, {18.0f, 200.0f, 3.5f, 6.3f},
    {60.0f, 60.0f, 2.8f, 2.8f}, {16.0f, 16.0f, 2.4f, 2.4f}, {85.0f, 85.0f, 1.4f, 1.4f},
    {45.0f, 45.0f, 1.8f, 1.8f}, {45.0f, 45.0f, 1.8f, 1.8f}, {12.0f, 24.0f, 4.0f, 5.6f},
};

} // namespace

QList<float> SamsungLensInfo(unsigned int lensNumber)
{
    if (lensNumber == 0 || lensNumber > sizeof(kLenses) / sizeof(kLenses[0])) return {};
    const LensRow& row = kLenses[lensNumber - 1];
    return {row.minFocal, row.maxFocal, row.apertureAtMin, row.apertureAtMax};
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
