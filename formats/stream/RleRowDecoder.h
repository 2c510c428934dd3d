// The row loop of the BMP run-length codes, shared by the 8-bit and the
// 4-bit code: the escapes (end of row, end of data, delta, absolute run) and
// the place a delta carries into later rows, on whatever unit a pixel takes.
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
//   // an absolute run of take pixels, read from the stream
//   static void Absolute(BaseReadWrite* stream, quint8* row, qint64 pos, qint64 take);
//   // whether the absolute run's bytes are followed by a pad byte
//   static bool Padded(qint64 m);
//   // the bytes of the row filled at an end of data at pixel pos
//   static qint32 EndOfData(quint8* row, qint64 pos);
//   static constexpr qint64 PixelsPerByte;
// A delta moves the position dx pixels right and dy rows down, as the
// format has it: a delta down ends this row with zeros, the rows it passes
// over are zeros, and the codes that follow it are those of the row it
// lands in, from its column on (an end of line then ends that row).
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
    if (state.skipRows > 0) {
        --state.skipRows;
        zeros(0, n);
        settle(true);
        return count;
    }
    if (state.landingColumn > 0) {
        pos = std::min(state.landingColumn, n);
        zeros(0, pos);
        state.landingColumn = 0;
    }
    // Set when an encoded run was cut at the row's end.
    bool overrun = false;
    for (;;) {
        const quint8 first = stream->GetChar();
        const quint8 second = stream->GetChar();
        if (overrun && (first > 0 || second > 1)) damaged();
        if (first > 0) {
            const qint64 k = std::min<qint64>(first, n - pos);
            overrun = k < first;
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
            if (pos + dx > n) damaged();
            if (dy == 0) {
                zeros(pos, pos + dx);
                pos += dx;
                break;
            }
            // Landing at the start of the row after the last is the end of
            // the image.
            const qint64 landing = y + dy;
            if (state.rows > 0 && (landing > state.rows || (landing == state.rows && pos + dx > 0)))
                damaged();
            zeros(pos, n);
            settle(true);
            state.skipRows = dy - 1;
            state.landingColumn = pos + dx;
            return count;
        }
        default: {
            const qint64 m = second;
            if (m > n - pos) damaged();
            Unit::Absolute(stream, row, pos, m);
            painted(pos, pos + m);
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
