// Setting the properties of an XMP packet that a save makes untrue, in the
// packet's own text: the packet is not parsed and written again, so that
// everything the save does not change stays as the source wrote it.
#include "formats/jpeg/XmpSaveFacts.h"

#include "formats/jpeg/ExtendedXmp.h"
#include "formats/tags/Rational.h"

#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

const char kTiffNamespace[] = "http://ns.adobe.com/tiff/1.0/";
const char kExifNamespace[] = "http://ns.adobe.com/exif/1.0/";
const char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";
const char kDublinCoreNamespace[] = "http://purl.org/dc/elements/1.1/";

// What a JPEG's standard XMP segment holds of a packet; keep in step with
// the JPEG writer's segment and signature.
constexpr int kStandardXmpPart = 65530 - 29;

const char kCameraNamespace[] = "http://ns.google.com/photos/1.0/camera/";
const char kContainerNamespace[] = "http://ns.google.com/photos/1.0/container/";
const char kGainMapNamespace[] = "http://ns.adobe.com/hdr-gain-map/1.0/";
const char kAppleGainMapNamespace[] = "http://ns.apple.com/HDRGainMap/1.0/";

// What points at the video a motion photo keeps after its picture's data:
// its offset from the file's end.
std::vector<XmpPropertySetting> VideoPointers()
{
    std::vector<XmpPropertySetting> pointers;
    for (const char* local :
         {"MicroVideo", "MicroVideoVersion", "MicroVideoOffset", "MicroVideoPresentationTimestampUs",
          "MotionPhoto", "MotionPhotoVersion", "MotionPhotoPresentationTimestampUs"})
        pointers.push_back({kCameraNamespace, local, QByteArray(), true});
    return pointers;
}

// What announces the HDR gain map a phone keeps after its picture's data,
// as the second image of its MPF index: the version of the map's metadata
// (and, in packets that carry them, its parameters) in either phone
// maker's namespace.
std::vector<XmpPropertySetting> GainMapPointers()
{
    std::vector<XmpPropertySetting> pointers;
    for (const char* local : {"Version", "BaseRenditionIsHDR", "GainMapMin", "GainMapMax", "Gamma",
                              "OffsetSDR", "OffsetHDR", "HDRCapacityMin", "HDRCapacityMax"})
        pointers.push_back({kGainMapNamespace, local, QByteArray(), true});
    for (const char* local : {"HDRGainMapVersion", "HDRGainMapHeadroom"})
        pointers.push_back({kAppleGainMapNamespace, local, QByteArray(), true});
    return pointers;
}

// The directory of the items stored after the picture's data (a video, a
// gain map), which no save writes.
std::vector<XmpPropertySetting> ContainerDirectory()
{
    return {{kContainerNamespace, "Directory", QByteArray(), true}};
}

// Whether any of the properties stands in the packet.
bool Holds(const QByteArray& packet, const std::vector<XmpPropertySetting>& properties)
{
    return WithXmpPropertiesSet(packet, properties) != packet;
}

QByteArray PacketOf(const shared_ptr<MetaData>& metadata)
{
    QByteArray packet;
    if (metadata && metadata->IsExistSection("/XMP"))
        packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    if (packet.isEmpty() && metadata && metadata->IsExistSection("/TMP/IFD0"))
        packet = metadata->GetSection("/TMP/IFD0")->GetValue("XMLPacket").toByteArray();
    return packet;
}

// A rational as XMP writes it, in the terms the directory writer stores.
QByteArray XmpRational(double x)
{
    const URational r = WrittenURational(x > 0 ? x : 0);
    return QByteArray::number(r.numerator) + '/' + QByteArray::number(r.denominator);
}

// The setting of a property to value, or the dropping of it without one.
XmpPropertySetting SetOrDrop(const char* uri, const char* local, const QByteArray& value)
{
    return {uri, local, value, value.isEmpty()};
}

XmpPropertySetting SequenceOrDrop(const char* uri, const char* local, const QByteArrayList& items)
{
    return {uri, local, QByteArray(), items.isEmpty(), items};
}

} // namespace

void TakeExifCopies(XmpSaveFacts& facts, const PContainerNode& exif, double x, double y, unsigned unit)
{
    facts.exifCopies = true;
    auto numbers = [&](const char* name) {
        QByteArrayList items;
        const PDataNode node = exif ? exif.GetDataNode(name) : PDataNode();
        if (!node.isEmpty())
            for (const QVariant& value : node->values)
                items << QByteArray::number(value.toLongLong());
        return items;
    };
    auto rational = [&](const char* name) {
        const PDataNode node = exif ? exif.GetDataNode(name) : PDataNode();
        return node.isEmpty() ? QByteArray() : XmpRational(node.GetDoubleValue(0));
    };
    facts.subjectArea = numbers("SubjectArea");
    facts.subjectLocation = numbers("SubjectLocation");
    facts.focalPlaneXResolution = rational("FocalPlaneXResolution");
    facts.focalPlaneYResolution = rational("FocalPlaneYResolution");
    facts.xResolution = XmpRational(x);
    facts.yResolution = XmpRational(y);
    facts.resolutionUnit = QByteArray::number(unit);
}

QByteArrayList SampleBits(int count, int bits)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list << QByteArray::number(bits);
    return list;
}

QByteArray XmpMatchingSave(const QByteArray& packet, const XmpSaveFacts& facts)
{
    if (packet.isEmpty()) return packet;
    if (QString::fromUtf8(packet).toUtf8() != packet) return packet;
    const QByteArray width = QByteArray::number(facts.width);
    const QByteArray height = QByteArray::number(facts.height);
    std::vector<XmpPropertySetting> settings = VideoPointers();
    for (const std::vector<XmpPropertySetting>& more : {GainMapPointers(), ContainerDirectory()})
        settings.insert(settings.end(), more.begin(), more.end());
    settings.insert(settings.end(), {{kTiffNamespace, "ImageWidth", width},
                                     {kTiffNamespace, "ImageLength", height},
                                     {kExifNamespace, "PixelXDimension", width},
                                     {kExifNamespace, "PixelYDimension", height}});
    // What the file is: a source's media type and depth are not the save's.
    if (!facts.format.isEmpty()) settings.push_back({kDublinCoreNamespace, "format", facts.format});
    if (!facts.bitsPerSample.isEmpty())
        settings.push_back({kTiffNamespace, "BitsPerSample", QByteArray(), false, facts.bitsPerSample});
    // Pixels left as stored keep the orientation every reader of the packet
    // showed them with.
    if (facts.turned) settings.push_back({kTiffNamespace, "Orientation", "1"});
    // What the turn moved or swapped; the packet of pixels left as stored
    // holds the frame its values were given in.
    if (facts.turned && facts.exifCopies)
        settings.insert(settings.end(),
                        {SequenceOrDrop(kExifNamespace, "SubjectArea", facts.subjectArea),
                         SequenceOrDrop(kExifNamespace, "SubjectLocation", facts.subjectLocation),
                         SetOrDrop(kExifNamespace, "FocalPlaneXResolution", facts.focalPlaneXResolution),
                         SetOrDrop(kExifNamespace, "FocalPlaneYResolution", facts.focalPlaneYResolution),
                         SetOrDrop(kTiffNamespace, "XResolution", facts.xResolution),
                         SetOrDrop(kTiffNamespace, "YResolution", facts.yResolution),
                         SetOrDrop(kTiffNamespace, "ResolutionUnit", facts.resolutionUnit)});
    if (facts.modified.isValid()) {
        // XMP dates carry their offset from UTC, as the EXIF ones do not.
        const QDateTime at = facts.modified.toOffsetFromUtc(facts.modified.offsetFromUtc());
        const QByteArray date = at.toString(Qt::ISODate).toLatin1();
        settings.push_back({kXmpNamespace, "ModifyDate", date});
        settings.push_back({kXmpNamespace, "MetadataDate", date});
    }
    if (XmpReadableWhole(packet)) return WithXmpPropertiesSet(packet, settings);
    // Written as it stands, a packet the edits cannot read would tell the
    // source's orientation and dates of pixels the save changed: its
    // standard part is kept, as a JPEG's standard segment would keep it,
    // and the rest is named as lost (XmpCutBySaving).
    const QByteArray part = StandardXmpPart(packet, kStandardXmpPart);
    return part.isEmpty() ? part : WithXmpPropertiesSet(part, settings);
}

bool XmpCutBySaving(const shared_ptr<MetaData>& metadata)
{
    if (metadata && metadata->IsExistSection("/XMP") &&
        metadata->GetSection("/XMP")->GetValue(kXmpLeftOut).toBool())
        return true;
    const QByteArray packet = PacketOf(metadata);
    if (packet.isEmpty() || QString::fromUtf8(packet).toUtf8() != packet) return false;
    return !XmpReadableWhole(packet);
}

bool XmpNamesAVideoTrailer(const shared_ptr<MetaData>& metadata)
{
    const QByteArray packet = PacketOf(metadata);
    // Most packets name no video: no parse for them.
    if (!packet.contains("http://ns.google.com/photos/1.0/")) return false;
    // A container directory names its items by their meaning.
    return Holds(packet, VideoPointers()) ||
           (Holds(packet, ContainerDirectory()) && !packet.contains("GainMap"));
}

bool XmpNamesAGainMap(const shared_ptr<MetaData>& metadata)
{
    const QByteArray packet = PacketOf(metadata);
    if (!packet.contains("http://ns.adobe.com/hdr-gain-map/") &&
        !packet.contains("http://ns.apple.com/HDRGainMap/") && !packet.contains("GainMap"))
        return false;
    return Holds(packet, GainMapPointers()) ||
           (Holds(packet, ContainerDirectory()) && packet.contains("GainMap"));
}

void AddXmpAnnouncedParts(const shared_ptr<MetaData>& metadata, QByteArrayList& parts)
{
    if (XmpNamesAVideoTrailer(metadata)) parts << "MotionPhotoVideo";
    if (XmpNamesAGainMap(metadata)) parts << "GainMap";
}

bool TurnedOnLoading(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TMP/IFD0")) return false;
    const MetaDataSection::Ptr& ifd0 = metadata->GetSection("/TMP/IFD0");
    if (!ifd0 || !ifd0->IsExistValue("Orientation")) return false;
    const uint orientation = ifd0->GetValue("Orientation").toUInt();
    return orientation >= 2 && orientation <= 8;
}

shared_ptr<MetaData> WithXmpMatchingSave(const shared_ptr<MetaData>& metadata, const XmpSaveFacts& given)
{
    if (!metadata || !metadata->IsExistSection("/XMP")) return metadata;
    XmpSaveFacts facts = given;
    facts.turned = TurnedOnLoading(metadata);
    const QByteArray packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    const QByteArray matching = XmpMatchingSave(packet, facts);
    if (matching == packet) return metadata;
    shared_ptr<MetaData> copy = metadata;
    copy.data()->rwGetSection("/XMP").data()->SetValue("XMP", matching);
    return copy;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
