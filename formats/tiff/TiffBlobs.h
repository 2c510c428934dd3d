// The readers and writers of the blob format in which artistic-layer rasters
// travel in the private layer directory: plane, channel and tile records,
// always little-endian, tile data as one zlib stream per tile.
#pragma once

#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// Each reader expects the stream at its record and leaves it right after it.
// A record that ends early, claims more than the rest of the stream can hold,
// or a channel whose tiles hold more than 2^32 elements (edge tiles counted
// whole) raises "Read error!"; a damaged zlib stream raises zlib's own
// message. The target is replaced only by a complete record.
void ReadPixelPlane(BaseReadWrite* stream, DataStorage::PixelPlane& plane);
void ReadDataChannel(BaseReadWrite* stream, DataStorage::DataChannel& channel);
void ReadTile(BaseReadWrite* stream, DataStorage::DataChannel::TileReadWrite& tile);

// Each writer appends one record at the stream position, in the stream's
// byte order and through its codec (for blobs: little-endian, zlib). What
// has no record form (no channels or tiles, mixed or unknown sample types)
// writes nothing. A stream that cannot be written raises "Write error!".
void WritePixelPlane(BaseReadWrite* stream, const DataStorage::PixelPlane& plane);
void WriteDataChannel(BaseReadWrite* stream, const DataStorage::DataChannel& channel);
void WriteTile(BaseReadWrite* stream, const DataStorage::DataChannel::TileReadOnly& tile);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
