// The state a BMP run-length decoder carries from one row to the next.
#pragma once

#include <QtGlobal>

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// What a run-length decoder carries from one row to the next.
struct RleRowState
{
    // Where a delta down into a later row left the position: the rows it
    // passed over whole, which are zeros and hold no codes, and the column
    // of the row it landed in, where that row's codes begin.
    qint64 skipRows = 0;
    qint64 landingColumn = 0;
    // The stored rows of the image (0: not known, deltas are then not held
    // to the image's bottom) and the rows decoded so far.
    qint64 rows = 0;
    qint64 decoded = 0;
    // Set by a reader that hands every row to the decoder in one buffer it
    // leaves as it was between rows. The decoder then stores zeros only in
    // the bytes that may hold an earlier row's pixels (dirtyFirst to
    // dirtyEnd - 1), and leaves there the bytes that may not be 0 after the
    // row: a row of end codes costs its codes, not its width.
    bool sameBuffer = false;
    qint64 dirtyFirst = 0;
    qint64 dirtyEnd = std::numeric_limits<qint64>::max();
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
