// The row loop of the codecs that yield one sample at a time from a byte
// source: samples until the row is full or the data ends.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/FileFormatError.h"

#include <QtGlobal>

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Stores next() into row[0..count) and returns count, or the samples stored
// before the data ended (the stream's FileFormatError, caught here); the
// source's read-ahead goes back to the stream either way.
template <typename T, typename Next>
qint32 DecodeSamples(ByteSource& source, T* row, qint32 count, Next&& next)
{
    if (count <= 0) return 0;
    const ByteSource::RowScope giveBack(source);
    qint32 stored = 0;
    try {
        for (; stored < count; ++stored)
            row[stored] = T(next());
    } catch (const FileFormatError&) {
    }
    return stored;
}

// A 16- or 32-bit word of the source in the stream's byte order.
template <typename Word> Word ReadWord(ByteSource& source, bool bigEndian)
{
    Word w = 0;
    if (bigEndian) {
        for (std::size_t i = 0; i < sizeof(Word); ++i)
            w = Word((w << 8) | source.Next());
    } else {
        for (std::size_t i = 0; i < sizeof(Word); ++i)
            w = Word(w | Word(source.Next()) << (8 * i));
    }
    return w;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
