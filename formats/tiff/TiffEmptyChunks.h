// Strips and tiles that a writer left out of the file because they hold only
// zeros, as the readers of such files fill them.
#pragma once

#include <QtGlobal>

typedef struct tiff TIFF;
class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// A chunk that the directory lists with offset 0 and byte count 0 holds
// nothing in the file and decodes to zeros: writers of sparse files leave
// out every chunk that holds only zeros so. The library itself refuses such
// a chunk, or, uncompressed, reads the file's first bytes as its pixels; the
// reads of a chunk ask here first. The library also gives offset and count
// 0 to the chunks a page needs past those its directory lists: those are
// not in the file at all, and stay missing. A chunk with a count, or at an
// offset, stays the library's to read and to refuse.
class TiffEmptyChunks
{
public:
    // How many chunks the current directory of `tiff` lists, the fewer of
    // its offsets and byte counts, read from the directory in `device`
    // (whose position is kept); 0 where it cannot be read.
    static quint64 ListedChunks(TIFF* tiff, QIODevice* device);
    // Whether chunk `chunk` (a strip, or a tile where the page is tiled) of
    // the current directory, of which `listed` are listed, is left out so.
    static bool IsEmpty(TIFF* tiff, quint32 chunk, quint64 listed);
    // What the library decodes of the chunk: a strip its rows (the last
    // strip of each plane the rows left over), a tile whole.
    static quint64 DecodedBytes(TIFF* tiff, quint32 chunk);
    // The chunk's decoded bytes, or the `size` first of them where fewer,
    // filled with zeros into `buffer`; returns their count.
    static quint64 Fill(TIFF* tiff, quint32 chunk, void* buffer, quint64 size);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
