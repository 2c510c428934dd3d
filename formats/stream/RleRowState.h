// The state a BMP run-length decoder carries from one row to the next.
#pragma once

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// What a run-length decoder carries from one row to the next.
struct RleRowState
{
    // The zeros a delta still owes the next rows, in pixels; 64-bit, as
    // dy x width + dx can pass 32 bits on wide images.
    qint64 skip = 0;
    // The stored rows of the image (0: not known, deltas are then not held
    // to the image's bottom) and the rows decoded so far.
    qint64 rows = 0;
    qint64 decoded = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
