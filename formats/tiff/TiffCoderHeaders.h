// What the streams of the codes whose decoders read the picture's size from
// the stream itself declare, so that the reader can hold them to the strip
// or tile a page expects before the library's decoder allocates from them.
#pragma once

#include <QtGlobal>

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffCoderHeaders {

// The bitonal (JBIG) stream's header is 20 bytes; a stream cut inside it
// declares no picture and does not fit.
constexpr size_t JbigHeaderBytes = 20;

// Whether the bitonal stream `data`, in the bit order its decoder reads,
// declares a picture of at most `bytes` bytes: the planes, bytes a row and
// rows of its header, the rows as a NEWLEN marker in the stream sets them
// (the library applies the first such marker to the header before it
// decodes, since a stream may leave its length open until the end). The
// decoder allocates that picture whole as soon as it has read the header.
// Given the header alone, the header's rows count.
bool JbigFits(const quint8* data, size_t size, quint64 bytes);

// The web coder's picture size is in its first 30 bytes: the container, an
// extended header's canvas or a bitstream's header.
constexpr size_t WebpHeaderBytes = 30;

// Whether the web coder's stream `data` declares a picture of at most
// `columns` x `rows`: the canvas of its extended header (which the decoder
// holds the picture inside to), or the size in its lossless or lossy
// bitstream's header, inside the container or bare. The lossless decoder
// reads the stream's transforms, each a picture of up to a sixteenth of the
// declared size that it allocates and decodes, before it compares that size
// with the buffer it is to fill. A stream whose size cannot be read, cut
// inside a header or neither bitstream, does not fit: the decoder would
// read no picture from it.
bool WebpFits(const quint8* data, size_t size, quint64 columns, quint64 rows);

} // namespace TiffCoderHeaders
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
