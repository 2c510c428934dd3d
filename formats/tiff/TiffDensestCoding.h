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
// bytes of what the library decodes of the page: every sample of every
// plane. A ratio of NoByteBound says that the bytes bound nothing.
struct DecodedBound
{
    uint64_t ratio = 0;
    uint64_t slack = 0;
};

// The ratio of codings that make a flat area of any size from the same few
// bytes (a constant tile of the raster coder, a one-colour picture of the
// lossless web coder, a typical-prediction bitonal page): no ratio holds
// for every valid file, so their pages are weighed by what they decode to
// alone, against the file's budget, as any page of their size is.
constexpr uint64_t NoByteBound = ~uint64_t(0);

// The bound of `compression` on decoded rows of rowBytes bytes that hold
// `samples` samples of `bits` bits a pixel, the densest form its coding has
// (measured with margin where the coding has no simple form), or
// NoByteBound for the codings of flat areas.
DecodedBound DensestCoding(quint16 compression, quint16 bits, quint16 samples, uint64_t rowBytes);

// The most bytes one strip or tile can decode to: what its own stored bytes
// (count bytes at offset, none past the end of a file of fileSize bytes)
// stand for at most by `bound`, and never more than the chunkBytes a chunk
// of the page decodes to; a chunk of offset and count 0, which a sparse file
// leaves out, decodes to chunkBytes of zeros. Chunks that name the same bytes each decode them
// again, as the library reads them, so each is weighed alone: a page is
// weighed by its own chunks, never by what the rest of the file holds.
uint64_t MostChunkBytes(uint64_t offset, uint64_t count, uint64_t fileSize, uint64_t chunkBytes,
                        const DecodedBound& bound);

// MostChunkBytes summed over a page's `chunks` chunks, chunk i being
// (offsetOf(i), countOf(i)); saturates instead of wrapping.
template <class OffsetOf, class CountOf>
uint64_t MostPageBytes(uint64_t chunks, const OffsetOf& offsetOf, const CountOf& countOf, uint64_t fileSize,
                       uint64_t chunkBytes, const DecodedBound& bound)
{
    uint64_t total = 0;
    for (uint64_t i = 0; i < chunks; ++i) {
        const uint64_t most = MostChunkBytes(offsetOf(i), countOf(i), fileSize, chunkBytes, bound);
        total = most > ~uint64_t(0) - total ? ~uint64_t(0) : total + most;
    }
    return total;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
