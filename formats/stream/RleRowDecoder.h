// The row loop of the BMP run-length codes, shared by the 8-bit and the
// 4-bit code: the escapes (end of row, end of data, delta, absolute run) and
// the skip a delta carries into later rows, on whatever unit a pixel takes.
#pragma once

#include "formats/stream/BaseReadWrite.h"

#include <QtGlobal>

#include <algorithm>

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
// A delta that reaches past the row fills it with zeros and leaves the rest
// of its skip in `skip` for the next rows; the codes that follow it are then
// read for the full row (runs store nothing there).
template <class Unit> qint32 DecodeRleRow(BaseReadWrite* stream, quint8* row, qint32 count, qint64& skip)
{
    if (count < 0) count = 0;
    const qint64 n = Unit::Pixels(count);
    qint64 pos = 0;
    if (skip > 0) {
        if (skip > n) {
            Unit::Zeros(row, 0, n);
            skip -= n;
            pos = n;
        } else {
            Unit::Zeros(row, 0, skip);
            pos = skip;
            skip = 0;
        }
    }
    for (;;) {
        const quint8 first = stream->GetChar();
        const quint8 second = stream->GetChar();
        if (first > 0) {
            const qint64 k = std::min<qint64>(first, n - pos);
            Unit::Run(row, pos, k, second);
            pos += k;
            continue;
        }
        switch (second) {
        case 0:
            Unit::Zeros(row, pos, n);
            return count;
        case 1:
            return Unit::EndOfData(row, pos);
        case 2: {
            const qint64 dx = stream->GetChar();
            const qint64 dy = stream->GetChar();
            const qint64 delta = dy * n + dx;
            const qint64 rest = n - pos;
            if (delta < rest) {
                Unit::Zeros(row, pos, pos + delta);
                pos += delta;
            } else {
                Unit::Zeros(row, pos, n);
                skip = delta - rest;
                pos = n;
            }
            break;
        }
        default: {
            const qint64 m = second;
            const qint64 rest = n - pos;
            Unit::Absolute(stream, row, pos, std::min(m, rest));
            if (m > rest) return count;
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
