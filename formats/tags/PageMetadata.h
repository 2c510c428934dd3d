// Whose metadata a document of a multi-page file holds. The tag reader gives
// the document its first page's and keeps each later page's under that
// page's directory; a document whose picture is a later page takes that
// page's instead, and the first page's stand with the other pages'.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Whether a section of this name under a later page's directory
// ("/TMP/IFD1/EXIF") is one the reader keeps there as that page's own: its
// EXIF, GPS, IPTC and Photoshop resources, which the first page's directory
// gives the root instead.
bool IsPageOwnSection(const QByteArray& name);

// Makes the page's metadata the document's: the tags of "/TMP/IFD<page>"
// and of "/TMP/IFD0" change places, and so do the page's own sections and
// the root's; the root's "XMP" becomes the page's packet, or goes where the
// page has none. The first page's then stand under "/TMP/IFD<page>" as
// another page's, which the saves name as left out. Page 0, or a page the
// tree lacks, changes nothing.
void TakePageMetadata(shared_ptr<MetaData>& metadata, unsigned page);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
