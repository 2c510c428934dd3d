// What the writers that embed EXIF (JPEG, PSD, TIFF) take from a document's
// metadata: the resolution, dates and names of "/STD", the sections as node
// trees for the directory writer, and the EXIF colour space of the profile.
#pragma once

#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/NodeTree.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

struct SaveFacts
{
    double x = 72;
    double y = 72;
    unsigned unit = 2;
    // Whether the document had a "/STD" section at all.
    bool fromStd = false;
    // When the picture was made; invalid where the source does not record it.
    QDateTime created;
    QString author;
    QString copyright;
};

// The screen resolution setting stands in where "/STD" gives no resolution.
SaveFacts ReadSaveFacts(const shared_ptr<MetaData>& metadata);

// The section at path as a container node named name; empty when absent.
PContainerNode SectionTree(const shared_ptr<MetaData>& metadata, const char* path, const QByteArray& name);

// The document's "/TMP/IFD0" as the first directory of a saved file, with
// what is true of the save: upright, written by this program now, at the
// facts' resolution, with their author and copyright.
PContainerNode SavedIfd0(const shared_ptr<MetaData>& metadata, const SaveFacts& facts);

// The Exif directory's times made true of a save that writes the first
// directory's DateTime anew: an OffsetTime the source gave becomes that of
// the time written, and the fraction of a second of the source's
// modification time goes.
void KeepTimesOfTheSave(const PContainerNode& ifd0, PContainerNode& exif);

// The metadata with its "/EXIF" values in the frame of the pixels a save
// writes, width x height: where the loading turned the pixels upright by the
// first directory's orientation, the subject's place (SubjectArea,
// SubjectLocation) is turned with them, and a turn by a quarter swaps the
// values given per axis (FocalPlaneXResolution and FocalPlaneYResolution,
// PixelXDimension and PixelYDimension, a subject rectangle's sides). A
// place outside the stored picture cannot be turned and is left out. The
// same metadata where nothing moves; the caller's tree is not changed.
shared_ptr<MetaData> WithExifUpright(const shared_ptr<MetaData>& metadata, int width, int height);

// 1 (sRGB) for a profile of sRGB's colours (FileFormatBase::IsSrgbProfile),
// or without a profile for RGB data; 0xFFFF (uncalibrated) otherwise. The
// writers that embed EXIF (JPEG, TIFF, PSD) take it from here.
int ExifColorSpace(const SmartPtr<CMM::cProfile>& profile, bool rgb);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
