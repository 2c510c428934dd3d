// Bringing an XMP packet in line with what a save changes of the picture: a
// packet repeats the orientation, size, dates, media type and sample depth
// of the file, and a reader that takes the packet's word must not find the
// source's there.
#pragma once

#include "document/metadata/MetaData.h"
#include "document/metadata/NodeTree.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>

#include <vector>

namespace Qorva {
namespace CMM {
class cProfile;
}
namespace Document {
namespace FileFormat {

// What every save states afresh: its size, when it was written (invalid: the
// dates are left as they are), and whether the pixels were turned upright
// by an orientation on loading (otherwise the packet's orientation still
// holds of them).
struct XmpSaveFacts
{
    int width = 0;
    int height = 0;
    QDateTime modified;
    bool turned = true;
    // The media type of the file written ("image/jpeg"), and the bits of
    // each sample it stores, one number a sample; empty: left as they are.
    QByteArray format = {};
    QByteArrayList bitsPerSample = {};
    // The colour mode of the file written, in the numbers of
    // photoshop:ColorMode ("3" for RGB), and the description of the profile
    // it holds, which photoshop:ICCProfile repeats: a source's are not
    // the file's where the save converted the picture or wrote another
    // profile. An empty mode leaves both as they are; with a mode, an empty
    // name drops the packet's.
    QByteArray colorMode = {};
    QByteArray profileName = {};
    // With a mode, how the samples stand for the colours, in the numbers of
    // tiff:PhotometricInterpretation ("2" for RGB), and the colour space the
    // file's EXIF states, in those of exif:ColorSpace ("1" for sRGB, "65535"
    // for any other).
    QByteArray photometric = {};
    QByteArray exifColorSpace = {};
    // Where the pixels were turned, the packet's copies of values the turn
    // moves take those the save writes: the subject's place (one number an
    // item) and the focal-plane resolutions of its Exif directory, and the
    // first directory's resolution per axis (rationals as "n/d"). A value
    // left empty drops the packet's copy, which would tell the unturned
    // frame. Without exifCopies these are not used.
    bool exifCopies = false;
    QByteArrayList subjectArea = {};
    QByteArrayList subjectLocation = {};
    QByteArray focalPlaneXResolution = {};
    QByteArray focalPlaneYResolution = {};
    QByteArray xResolution = {};
    QByteArray yResolution = {};
    QByteArray resolutionUnit = {};
    // The instance the save makes (xmpMM:InstanceID): each save writes a new
    // one; empty: left as it is. Where the save converts the source to
    // another format, the source's instance and document become what the
    // file was derived from (xmpMM:DerivedFrom); the document stays.
    QByteArray instanceId = {};
    bool converted = false;
};

// The bits of each of count samples of depth bits, as XmpSaveFacts holds them.
QByteArrayList SampleBits(int count, int bits);

// The facts' colour mode of a file of this colour space (none for a space
// that has no photoshop:ColorMode) with its photometric interpretation and
// EXIF colour space, and the name of the profile it holds (null: none).
void TakeColour(XmpSaveFacts& facts, DataStorage::ColorSpace space, const SmartPtr<CMM::cProfile>& profile);

// The facts' new instance of the save, and whether it converts the source:
// the format the metadata was read from ("FileFormat" of "/TMP/FileHints")
// is not this one ("JPEG", "TIFF", "PNG", "PSD"), or is not known.
void TakeInstance(XmpSaveFacts& facts, const shared_ptr<MetaData>& metadata, const char* format);

// The facts' copies of what a save writes: exif is the Exif directory as it
// is written (in the frame of the pixels, WithExifUpright's; empty without
// one), x and y the first directory's resolution in unit.
void TakeExifCopies(XmpSaveFacts& facts, const PContainerNode& exif, double x, double y, unsigned unit);

// The packet with each of these properties it holds of the document set to
// the save's: tiff:Orientation 1 where the pixels were turned, with the
// copies of the facts' EXIF values (TakeExifCopies), xmp:ModifyDate and
// xmp:MetadataDate, and the properties that describe the file and its
// pixels: dc:format, tiff:ImageWidth and tiff:ImageLength,
// exif:PixelXDimension and exif:PixelYDimension, tiff:BitsPerSample and
// tiff:SamplesPerPixel, tiff:PhotometricInterpretation, exif:ColorSpace,
// photoshop:ColorMode and photoshop:ICCProfile (each the save's, dropped
// where the save has none of it, left where the facts give none); with an
// instance, in a packet that holds media management (an xmpMM:DocumentID,
// InstanceID, OriginalDocumentID, DerivedFrom or History), xmpMM:InstanceID,
// added where the packet lacks it, and for a conversion xmpMM:DerivedFrom in
// place of the packet's, naming the source's instance and document;
// without the properties that point at a video or an HDR gain map after
// the picture, or list the items stored there, nor those that describe a
// depth map the packet does not hold itself. A property the packet lacks
// is not added, those of nested resources stay, and the rest of it stays
// byte for byte; a packet in another encoding than UTF-8 is read in its
// own (XmpAsUtf8) and given in UTF-8. A packet the edits cannot read whole
// (no well-formed XML, or past the reader's bounds) gives its standard
// part (StandardXmpPart) brought in line, or nothing where it has none.
QByteArray XmpMatchingSave(const QByteArray& packet, const XmpSaveFacts& facts);

// The packet in UTF-8, as every save writes it: one in UTF-16 or UTF-32,
// told by its byte-order mark or by how its first character "<" is
// stored, decoded as such; in bytes that are not all UTF-8 each byte that
// is not part of a UTF-8 character taken for a Latin-1 one, as older
// writers stored them. An XML declaration of another encoding is made
// UTF-8's. A packet in UTF-8 is given as it is.
QByteArray XmpAsUtf8(const QByteArray& packet);

// An item a packet says its file holds after the picture's data: one of a
// container directory other than the picture (its meaning, media type and
// length in bytes), or an older motion photo's video, given by its offset
// from the file's end. The items stand in this order, the last one ending
// the file.
struct XmpTrailerItem
{
    QByteArray semantic;
    QByteArray mime;
    qint64 length = 0;
};

// The items the packet lists after the picture; none where it lists none
// or cannot be read.
std::vector<XmpTrailerItem> XmpTrailerItems(const QByteArray& packet);

// The key of "/XMP" that a reader sets, to true, where it left the file's
// packet out (one too long to inflate): a save has none of it to write.
constexpr char kXmpLeftOut[] = "LeftOut";

// Whether a save writes less of the metadata's packet than the file held:
// the standard part of a packet it cannot read whole, nothing of one
// without, or nothing of one the reader left out. The formats name that as
// lost XMP.
bool XmpCutBySaving(const shared_ptr<MetaData>& metadata);

// Whether the loading turned the pixels upright: the first directory that
// was read gives an orientation other than 1.
bool TurnedOnLoading(const shared_ptr<MetaData>& metadata);

// The metadata with its "/XMP" packet matching the save; the same metadata
// when it holds no packet. The caller's tree is not changed; whether the
// pixels were turned is the metadata's word, not the facts'.
shared_ptr<MetaData> WithXmpMatchingSave(const shared_ptr<MetaData>& metadata, const XmpSaveFacts& facts);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
