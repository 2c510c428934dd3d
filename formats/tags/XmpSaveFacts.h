// Bringing an XMP packet in line with what a save changes of the picture: a
// packet repeats the orientation, size and dates of the EXIF block, and a
// reader that takes the packet's word must not find the source's there.
#pragma once

#include "document/metadata/MetaData.h"

#include <QByteArray>
#include <QDateTime>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What every save states afresh: the picture upright, its size, and when it
// was written (invalid: the dates are left as they are).
struct XmpSaveFacts
{
    int width = 0;
    int height = 0;
    QDateTime modified;
};

// The packet with each of these properties it holds set to the save's:
// tiff:Orientation 1, tiff:ImageWidth and tiff:ImageLength,
// exif:PixelXDimension and exif:PixelYDimension, xmp:ModifyDate and
// xmp:MetadataDate. A property the packet lacks is not added, and the rest of
// it stays byte for byte; a packet that is not UTF-8 is left alone.
QByteArray XmpMatchingSave(const QByteArray& packet, const XmpSaveFacts& facts);

// The metadata with its "/XMP" packet matching the save; the same metadata
// when it holds no packet. The caller's tree is not changed.
shared_ptr<MetaData> WithXmpMatchingSave(const shared_ptr<MetaData>& metadata, const XmpSaveFacts& facts);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
