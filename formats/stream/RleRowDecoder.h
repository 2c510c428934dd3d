// The row loop of the BMP run-length codes, shared by the 8-bit and the
// 4-bit code: the escapes (end of row, end of data, delta, absolute run) and
// the skip a delta carries into later rows, on whatever unit a pixel takes.
#pragma once

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/RleRowState.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Unit says how pixels sit in a row of count bytes:
//   static qint64 Pixels(qint32 count);
//   static void Zeros(quint8* row, qint64 from, qint64 to);
//   static void Run(quint8* row, qint64 pos, qint64 k, quint8 value);
//   // the first take of an absolute run of m pixels, read from the stream
//   static void Absolute(BaseReadWrite* stream, quint8* row, qint64 pos, qint64 take);
//   // whether the absolute run's bytes are followed by a pad byte
//   static bool Padded(qint64 m);
//   // the bytes of the row filled at an end of data at pixel pos
//   static qint32 EndOfData(quint8* row, qint64 pos);
//   static constexpr qint64 PixelsPerByte;
// A delta that reaches past the row fills it with zeros and leaves the rest
// of its skip in `skip` for the next rows; the codes that follow it are then
// read for the full row (runs store nothing there).
//
// Codes that cannot belong to the image throw "Damaged file!": pixel codes
// or a delta after a run that passed the end of its row (a run cut there
// must end the row), an absolute run that passes the end of its row, a
// delta whose column lies past the row's end, and a delta that lands below
// the last row. A decoder that read on past them would take the codes that
// follow out of step and show noise for the rest of the image.
template <class Unit>
qint32 DecodeRleRow(BaseReadWrite* stream, quint8* row, qint32 count, RleRowState& state)
{
    if (count < 0) count = 0;
    const qint64 n = Unit::Pixels(count);
    const qint64 y = state.decoded++;
    const auto damaged = [] {
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    };
    qint64& skip = state.skip;
    qint64 pos = 0;
    // The bytes this row stores pixels in, and the zeros it must store:
    // with one buffer for every row, only where an earlier row left bytes.
    constexpr qint64 ppb = Unit::PixelsPerByte;
    constexpr qint64 none = std::numeric_limits<qint64>::max();
    qint64 paintedFirst = none, paintedEnd = 0;
    const auto painted = [&](qint64 from, qint64 to) {
        if (from >= to) return;
        paintedFirst = std::min(paintedFirst, from / ppb);
        paintedEnd = std::max(paintedEnd, (to + ppb - 1) / ppb);
    };
    const auto zeros = [&](qint64 from, qint64 to) {
        if (!state.sameBuffer) {
            Unit::Zeros(row, from, to);
            return;
        }
        // A pixel inside a byte moves its partner into place: always stored.
        if (from % ppb != 0 && from < to) {
            const qint64 aligned = std::min(to, from + ppb - from % ppb);
            Unit::Zeros(row, from, aligned);
            from = aligned;
        }
        const qint64 first = std::max(from, state.dirtyFirst * ppb);
        const qint64 last = state.dirtyEnd >= none / ppb ? to : std::min(to, state.dirtyEnd * ppb);
        if (first < last) Unit::Zeros(row, first, last);
    };
    // After a row that stored its whole width the buffer holds only what it
    // painted; after an end of data the bytes past it stay as they were.
    const auto settle = [&](bool whole) {
        if (!state.sameBuffer) return;
        if (whole) {
            state.dirtyFirst = paintedFirst == none ? 0 : paintedFirst;
            state.dirtyEnd = paintedEnd;
        } else if (paintedFirst != none) {
            state.dirtyFirst = std::min(state.dirtyFirst, paintedFirst);
            state.dirtyEnd = std::max(state.dirtyEnd, paintedEnd);
        }
    };
    // Set when a skip has taken the position into a later row: the codes
    // read for the rest of this row are those of that later row.
    bool skipped = false;
    if (skip > 0) {
        skipped = skip >= n;
        if (skip > n) {
            zeros(0, n);
            skip -= n;
            pos = n;
        } else {
            zeros(0, skip);
            pos = skip;
            skip = 0;
        }
    }
    // Set when an encoded run was cut at the row's end.
    bool overrun = false;
    for (;;) {
        const quint8 first = stream->GetChar();
        const quint8 second = stream->GetChar();
        if (overrun && (first > 0 || second > 1)) damaged();
        if (first > 0) {
            const qint64 k = std::min<qint64>(first, n - pos);
            overrun = !skipped && k < first;
            Unit::Run(row, pos, k, second);
            painted(pos, pos + k);
            pos += k;
            continue;
        }
        switch (second) {
        case 0:
            zeros(pos, n);
            settle(true);
            return count;
        case 1: {
            // The half byte an odd end moves is one this row painted or zeroed.
            const qint32 filled = Unit::EndOfData(row, pos);
            settle(false);
            return filled;
        }
        case 2: {
            const qint64 dx = stream->GetChar();
            const qint64 dy = stream->GetChar();
            if (!skipped && pos + dx > n) damaged();
            const qint64 delta = dy * n + dx;
            const qint64 rest = n - pos;
            if (delta < rest) {
                zeros(pos, pos + delta);
                pos += delta;
            } else {
                zeros(pos, n);
                skip = delta - rest;
                pos = n;
                skipped = skipped || dy > 0;
                // Landing right after the last pixel is the end of the image.
                if (state.rows > 0 && n > 0) {
                    const qint64 landing = y + 1 + skip / n;
                    if (landing > state.rows || (landing == state.rows && skip % n > 0)) damaged();
                }
            }
            break;
        }
        default: {
            const qint64 m = second;
            const qint64 rest = n - pos;
            if (!skipped && m > rest) damaged();
            Unit::Absolute(stream, row, pos, std::min(m, rest));
            painted(pos, pos + std::min(m, rest));
            if (m > rest) {
                settle(true);
                return count;
            }
            pos += m;
            if (Unit::Padded(m)) stream->GetChar();
            break;
        }
        }
    }
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
