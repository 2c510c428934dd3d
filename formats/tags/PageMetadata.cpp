// The document's metadata taken from another page of a multi-page file.
#include "formats/tags/PageMetadata.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

void CopyValues(MetaDataSection& target, const MetaDataSection& source)
{
    for (const MetaDataSection::Entry& entry : source.values())
        target.SetValue(entry.key.constData(), entry.value, entry.attribute);
}

void CopyInto(MetaDataSection& target, const MetaDataSection& source)
{
    CopyValues(target, source);
    for (const MetaDataSection::Ptr& held : source.subsections())
        if (held) CopyInto(*target.rwGetSection(held->name().constData()).data(), *held);
}

// The sections of a directory that belong to its structure (its reduced
// images, private directories): they stay with the directory.
void CopyStructure(MetaDataSection& target, const MetaDataSection& source)
{
    for (const MetaDataSection::Ptr& held : source.subsections())
        if (held && !IsPageOwnSection(held->name()))
            CopyInto(*target.rwGetSection(held->name().constData()).data(), *held);
}

} // namespace

bool IsPageOwnSection(const QByteArray& name)
{
    return name == "EXIF" || name == "GPS" || name == "IPTC" || name == "PhotoshopResources";
}

void TakePageMetadata(shared_ptr<MetaData>& metadata, unsigned page)
{
    if (!metadata || page == 0) return;
    const QByteArray pagePath = "/TMP/IFD" + QByteArray::number(page);
    // Held apart: the tree copies on write, so these stay as read while it
    // changes.
    const MetaDataSection::Ptr first = metadata->GetSection("/TMP/IFD0");
    const MetaDataSection::Ptr later = metadata->GetSection(pagePath.constData());
    if (!later) return;
    MetaData* tree = metadata.data();
    tree->DeleteSection("/TMP/IFD0");
    tree->DeleteSection(pagePath.constData());
    MetaDataSection* front = tree->rwGetSection("/TMP/IFD0").data();
    CopyValues(*front, *later);
    if (first) CopyStructure(*front, *first);
    MetaDataSection* back = tree->rwGetSection(pagePath.constData()).data();
    if (first) CopyValues(*back, *first);
    CopyStructure(*back, *later);
    for (const char* kind : {"EXIF", "GPS", "IPTC", "PhotoshopResources"}) {
        const MetaDataSection::Ptr root = tree->GetSection(kind);
        const MetaDataSection::Ptr own = later->GetSection(kind);
        tree->DeleteSection(kind);
        if (own) CopyInto(*tree->rwGetSection(kind).data(), *own);
        if (root) CopyInto(*tree->rwGetSection((pagePath + '/' + kind).constData()).data(), *root);
    }
    // The packet stands at the root, where every writer looks for it; the
    // first page's stays among its directory's tags.
    tree->DeleteSection("/XMP");
    const QByteArray packet = later->GetValue("XMLPacket").toByteArray();
    if (!packet.isEmpty()) tree->rwGetSection("/XMP").data()->SetValue("XMP", packet);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
