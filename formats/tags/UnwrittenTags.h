// What a save that writes a document's EXIF through the directory writer
// still leaves out of it, so that the lost-data warning can name it.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Whether the name is that of a tag which describes how the file stores its
// image (its size, sample layout, strips, tiles, compression, the camera's
// raw data), points at another directory, or holds what the writers keep
// through a part of their own (the colour profile, XMP, IPTC, layers).
// Each writer makes such tags from what it saves, never copies them.
bool DescribesStoredImage(const QByteArray& name);

// Whether the first directory read holds a tag a save keeps or names as
// left out, without an EXIF block: one that is no tag of the stored image
// and none that every save writes of its own (orientation, program, time,
// resolution). Many raw files and scans carry their camera, author or
// colorimetry only there.
bool FirstDirectoryDescribesThePicture(const MetaDataSection::Ptr& ifd0);

// Whether the first directory holds such a tag that the directory writer
// writes: what makes an EXIF block of the source's beside the save's own
// tags. A directory of tags no block holds (a GeoTIFF's georeference) gives
// none, so that a save of the saved file gives what the first did.
bool FirstDirectoryWritesThePicture(const MetaDataSection::Ptr& ifd0);

// Whether a directory after the first of the file's chain ("/TMP/IFD1" and
// on: another page) holds what the document lacks or holds otherwise: EXIF,
// GPS, IPTC or Photoshop data of its own, which the readers keep apart from
// the document's, an XMP packet, or a tag of its directory that describes
// the picture (its description, page name, maker). No save writes them.
bool OtherPagesHoldMetadata(const shared_ptr<MetaData>& metadata);

// Whether a sub-directory of a directory read ("/TMP/IFD0/SubIFD0", named by
// a SubIFDs entry or an entry of the directory type, and those of the EXIF
// directory), whatever image it stores (a reduced copy, a full-size one, a
// camera's raw data), holds a text that describes its picture (its
// description, artist, copyright, maker, program or time) and that the first
// directory lacks or holds otherwise: a program and a time alike are the
// first directory's, which each save writes anew. No save writes such a directory, which points at image
// data of the source's. The names a raw file's sub-directories reuse for
// their maker's data (a white balance, a colour filter pattern) and the
// numbers no table names are not counted.
bool SubImagesHoldMetadata(const shared_ptr<MetaData>& metadata);

// Whether a directory read holds a maker's private directory with entries:
// the Kodak ones (tags 33424 and 65024) that older cameras write in place of
// a maker note. No save writes them; the warning names them with the maker
// notes.
bool MakersDirectoriesHoldData(const shared_ptr<MetaData>& metadata);

// The names of the values of "/TMP/IFD0", "/EXIF" with its
// "Interoperability" section and "/GPS" that a save leaves out: the EXIF and
// GPS values no writable row takes, and the first-directory values for which
// keepsFirstDirectoryTag answers false. Only names that the readers give
// tags count; tags of the stored image and the maker note, which the
// warning names on its own, are not listed. Each is given by the name the
// warning shows (ShownTagName).
QByteArrayList UnwrittenTags(const shared_ptr<MetaData>& metadata,
                             const std::function<bool(const QByteArray&)>& keepsFirstDirectoryTag);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
