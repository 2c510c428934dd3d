// Metadata facts shared by the writers that embed EXIF.
#include "formats/jpeg/SaveFacts.h"

#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileFormatBase.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "pixels/identity/Software.h"

#include <algorithm>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Gathers the values an EXIF writer needs from a document's metadata and adjusts those that a save
// makes untrue. The resolution and names read here go into SavedIfd0, which builds the first
// directory; KeepTimesOfTheSave then reads the DateTime back from that directory, so it has to run
// after it. WithExifUpright works on the metadata itself and not on a node tree, so its result has
// to be the one handed to SectionTree for "/EXIF". The functions share no state and pass
// everything through arguments and results.
SaveFacts ReadSaveFacts(const shared_ptr<MetaData>& metadata)
{
    SaveFacts facts;
    // Set before the early returns, so that a document without "/STD" still gets a usable
    // resolution, with the unit at its default of 2.
    facts.x = facts.y = ScreenResolutionSetting();
    if (!metadata || !metadata->IsExistSection("/STD")) return facts;
    const MetaDataSection::Ptr& std = metadata->GetSection("/STD");
    if (!std) return facts;
    facts.fromStd = true;
    // The three count only together: if one is missing, the screen resolution stays, as a number
    // without its unit has no meaning.
    if (std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
        std->IsExistValue("ResolutionUnit")) {
        facts.x = std->GetValue("XResolution").toDouble();
        facts.y = std->GetValue("YResolution").toDouble();
        facts.unit = std->GetValue("ResolutionUnit").toUInt();
    }
    facts.created = CaptureDate(metadata);
    if (std->IsExistValue("Author")) facts.author = std->GetValue("Author").toString();
    if (std->IsExistValue("Copyright")) facts.copyright = std->GetValue("Copyright").toString();
    return facts;
}

PContainerNode SectionTree(const shared_ptr<MetaData>& metadata, const char* path, const QByteArray& name)
{
    PContainerNode container(name);
    // Unlike ReadSaveFacts, this needs a non-null metadata; only the section may be absent.
    if (metadata->IsExistSection(path)) MetaDataSectionToNodeContainer(container, metadata->GetSection(path));
    return container;
}

PContainerNode SavedIfd0(const shared_ptr<MetaData>& metadata, const SaveFacts& facts)
{
    PContainerNode ifd0 = SectionTree(metadata, "/TMP/IFD0", "IFD0");
    ifd0.AddNode(PDataNode("Orientation", 1));
    ifd0.AddNode(PDataNode("Software", QByteArray(QorvaSoftware)));
    ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
    ifd0.AddNode(PDataNode("XResolution", facts.x));
    ifd0.AddNode(PDataNode("YResolution", facts.y));
    ifd0.AddNode(PDataNode("ResolutionUnit", facts.unit));
    if (!facts.author.isEmpty()) ifd0.AddNode(PDataNode("Artist", facts.author));
    if (!facts.copyright.isEmpty()) ifd0.AddNode(PDataNode("Copyright", facts.copyright));
    return ifd0;
}

void KeepTimesOfTheSave(const PContainerNode& ifd0, PContainerNode& exif)
{
    // The offset is worked out from the DateTime stored in ifd0, not from the clock again, so that
    // both describe the same moment.
    if (!exif.GetDataNode(OffsetTimeKey()).isEmpty())
        exif.AddNode(
            PDataNode(OffsetTimeKey(), OffsetTimeOf(ifd0.GetDataNode("DateTime").GetValue(0).toDateTime())));
    exif->dataNodes.remove("SubSecTime");
}

namespace {

// Where a stored pixel (x, y) of a picture of w x h stands once the
// orientation has turned the picture upright.
std::pair<qint64, qint64> Upright(unsigned orientation, qint64 x, qint64 y, qint64 w, qint64 h)
{
    // w and h are the stored sides, and 5 to 8 exchange the axes. With 4 x 3 pixels and
    // orientation 6, the stored corner (0, 0) lands at (2, 0) of the upright 3 x 4 picture.
    switch (orientation) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {h - 1 - y, x};
    case 7:
        return {h - 1 - y, w - 1 - x};
    case 8:
        return {y, w - 1 - x};
    default:
        return {x, y};
    }
}

} // namespace

shared_ptr<MetaData> WithExifUpright(const shared_ptr<MetaData>& metadata, int width, int height)
{
    if (!TurnedOnLoading(metadata) || !metadata->IsExistSection("/EXIF")) return metadata;
    const unsigned orientation = metadata->GetSection("/TMP/IFD0")->GetValue("Orientation").toUInt();
    const bool quarter = orientation >= 5;
    // The stored picture's sides, from the upright ones written.
    const qint64 w = quarter ? height : width;
    // Written as 3000 x 4000 with orientation 6, the stored picture was 4000 wide and 3000 high.
    const qint64 h = quarter ? width : height;
    const MetaDataSection::Ptr& source = metadata->GetSection("/EXIF");
    shared_ptr<MetaData> turned = metadata;
    MetaDataSection* exif = nullptr;
    // Asked for only at a change, so that metadata in which nothing moves is returned as it came.
    // Reads go on from source.
    auto section = [&]() -> MetaDataSection* {
        if (!exif) exif = turned.data()->rwGetSection("/EXIF").data();
        return exif;
    };
    if (quarter) {
        for (const auto& [first, second] : {std::make_pair("FocalPlaneXResolution", "FocalPlaneYResolution"),
                                            std::make_pair("PixelXDimension", "PixelYDimension")}) {
            QVariant a, b, aAttribute, bAttribute;
            const bool hasFirst = source->GetValueAndAttribute(first, a, aAttribute);
            const bool hasSecond = source->GetValueAndAttribute(second, b, bAttribute);
            if (!hasFirst && !hasSecond) continue;
            // Both names go before either is set: where the source had only one of the pair, it
            // must end up under the other name alone.
            section()->DeleteValue(first);
            section()->DeleteValue(second);
            if (hasSecond) section()->SetValue(first, b, bAttribute);
            if (hasFirst) section()->SetValue(second, a, aAttribute);
        }
    }
    for (const char* name : {"SubjectArea", "SubjectLocation"}) {
        QVariant value, attribute;
        if (!source->GetValueAndAttribute(name, value, attribute)) continue;
        const QVariantList values = value.toList();
        // A point, a circle's centre and diameter, or a rectangle's centre and sides.
        const bool sizes = QByteArray(name) == "SubjectArea";
        // A value that is no list, or has an unexpected count, stays as it was.
        if (values.size() < 2 || values.size() > (sizes ? 4 : 2)) continue;
        const qint64 x = values[0].toLongLong(), y = values[1].toLongLong();
        if (x < 0 || y < 0 || x >= w || y >= h) {
            section()->DeleteValue(name);
            continue;
        }
        const auto [ux, uy] = Upright(orientation, x, y, w, h);
        QVariantList moved = values;
        // Each number keeps the type it was read as.
        const auto number = [](qint64 n, const QVariant& like) {
            QVariant v = QVariant(qlonglong(n));
            v.convert(like.userType());
            return v;
        };
        moved[0] = number(ux, values[0]);
        moved[1] = number(uy, values[1]);
        // Only a rectangle has sides to exchange; a circle's diameter is the same after a turn.
        // For {100, 50, 40, 20} in a stored 4000 x 3000 picture, orientation 6 gives {2949, 100,
        // 20, 40}.
        if (values.size() == 4 && quarter) std::swap(moved[2], moved[3]);
        section()->SetValue(name, QVariant(moved), attribute);
    }
    return turned;
}

// A profile outranks the flag: RGB pixels with a profile that is not sRGB give 0xFFFF, and rgb
// counts only when the profile is null.
int ExifColorSpace(const SmartPtr<CMM::cProfile>& profile, bool rgb)
{
    // EXIF knows sRGB and "uncalibrated" only; sRGB is what the readers take
    // for it, so that a save of the saved file says the same.
    if (profile) return FileFormatBase::IsSrgbProfile(*profile) ? 1 : 0xFFFF;
    return rgb ? 1 : 0xFFFF;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
