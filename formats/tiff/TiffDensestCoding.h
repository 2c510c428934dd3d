// How many bytes of a page one stored byte of each compression the TIFF
// reader decodes can stand for at most: the check that a header of a few
// bytes does not make a plane of gigabytes.
#pragma once

#include <QtGlobal>

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// stored bytes of a compression decode to at most stored x ratio + slack
// bytes of the page's first sample plane.
struct DecodedBound
{
    uint64_t ratio = 0;
    uint64_t slack = 0;
};

// The bound of `compression` on rows of rowBytes bytes of `bits`-bit samples,
// the densest form its coding has (measured with margin where the coding
// has no simple form); every compression the library decodes has one.
DecodedBound DensestCoding(quint16 compression, quint16 bits, uint64_t rowBytes);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
