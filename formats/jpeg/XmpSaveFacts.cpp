// Setting the properties of an XMP packet that a save makes untrue, in the
// packet's own text: the packet is not parsed and written again, so that
// everything the save does not change stays as the source wrote it.
#include "formats/jpeg/XmpSaveFacts.h"

#include "color/xform/cProfile.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmlReadingCost.h"
#include "formats/tags/Rational.h"

#include <QRegularExpression>
#include <QString>
#include <QTextCodec>
#include <QUuid>
#include <QXmlStreamReader>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

const char kTiffNamespace[] = "http://ns.adobe.com/tiff/1.0/";
const char kExifNamespace[] = "http://ns.adobe.com/exif/1.0/";
const char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";
const char kDublinCoreNamespace[] = "http://purl.org/dc/elements/1.1/";
const char kPhotoshopNamespace[] = "http://ns.adobe.com/photoshop/1.0/";
const char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char kMediaNamespace[] = "http://ns.adobe.com/xap/1.0/mm/";
const char kResourceRefNamespace[] = "http://ns.adobe.com/xap/1.0/sType/ResourceRef#";

// What a JPEG's standard XMP segment holds of a packet; keep in step with
// the JPEG writer's segment and signature.
constexpr int kStandardXmpPart = 65530 - 29;

const char kCameraNamespace[] = "http://ns.google.com/photos/1.0/camera/";
const char kContainerNamespace[] = "http://ns.google.com/photos/1.0/container/";
const char kContainerItemNamespace[] = "http://ns.google.com/photos/1.0/container/item/";
const char kGainMapNamespace[] = "http://ns.adobe.com/hdr-gain-map/1.0/";
const char kAppleGainMapNamespace[] = "http://ns.apple.com/HDRGainMap/1.0/";
const char kDepthNamespace[] = "http://ns.google.com/photos/1.0/depthmap/";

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

// What describes a depth map: where the map is an item after the picture
// (a portrait's), these are all that is left of it once a save writes no
// such item; a packet of the older kind holds the map itself ("Data").
std::vector<XmpPropertySetting> DepthProperties()
{
    std::vector<XmpPropertySetting> properties;
    for (const char* local : {"Format", "Near", "Far", "Mime", "Units", "MeasureType", "ConfidenceMime",
                              "Manufacturer", "Model", "Software", "ImageWidth", "ImageHeight"})
        properties.push_back({kDepthNamespace, local, QByteArray(), true});
    return properties;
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

// The length of the UTF-8 character that starts at i, 0 where none does:
// no overlong form, no surrogate, nothing past U+10FFFF.
int Utf8CharacterAt(const QByteArray& bytes, int i)
{
    const uchar first = uchar(bytes[i]);
    if (first < 0x80) return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const uchar c = uchar(bytes[i + k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// The text of a packet in UTF-16 or UTF-32, told by its byte-order mark or
// by how its first character is stored; null for one in neither.
const char* WideEncoding(const QByteArray& packet)
{
    const auto starts = [&packet](const char* bytes, int length) {
        return packet.startsWith(QByteArray(bytes, length));
    };
    if (starts("\0\0\xFE\xFF", 4) || starts("\0\0\0<", 4)) return "UTF-32BE";
    if (starts("\xFF\xFE\0\0", 4) || starts("<\0\0\0", 4)) return "UTF-32LE";
    if (starts("\xFE\xFF", 2) || starts("\0<", 2)) return "UTF-16BE";
    if (starts("\xFF\xFE", 2) || starts("<\0", 2)) return "UTF-16LE";
    return nullptr;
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

// A property that describes the file or its pixels, and what the save
// states of it: nothing (the source's stays), or its value, where no item
// drops the packet's.
struct PixelProperty
{
    const char* uri;
    const char* local;
    bool (*stated)(const XmpSaveFacts&);
    QByteArrayList (*value)(const XmpSaveFacts&);
    bool sequence = false;
};

QByteArrayList One(const QByteArray& value)
{
    return value.isEmpty() ? QByteArrayList() : QByteArrayList{value};
}

bool Always(const XmpSaveFacts&)
{
    return true;
}

bool FormatStated(const XmpSaveFacts& facts)
{
    return !facts.format.isEmpty();
}

bool SamplesStated(const XmpSaveFacts& facts)
{
    return !facts.bitsPerSample.isEmpty();
}

// A picture converted to another colour mode, or given another profile, is
// not what the source's packet says it is.
bool ColourStated(const XmpSaveFacts& facts)
{
    return !facts.colorMode.isEmpty();
}

// Every property a packet repeats of what its file stores: a source's are
// not the save's, which has its own size, media type, samples and colours.
// Some editors spell the media type "Format"; the saved packet describes the
// saved file whatever spelling its writer used.
const PixelProperty kPixelProperties[] = {
    {kDublinCoreNamespace, "format", FormatStated, [](const XmpSaveFacts& f) { return One(f.format); }},
    {kDublinCoreNamespace, "Format", FormatStated, [](const XmpSaveFacts& f) { return One(f.format); }},
    {kTiffNamespace, "ImageWidth", Always,
     [](const XmpSaveFacts& f) { return One(QByteArray::number(f.width)); }},
    {kTiffNamespace, "ImageLength", Always,
     [](const XmpSaveFacts& f) { return One(QByteArray::number(f.height)); }},
    {kExifNamespace, "PixelXDimension", Always,
     [](const XmpSaveFacts& f) { return One(QByteArray::number(f.width)); }},
    {kExifNamespace, "PixelYDimension", Always,
     [](const XmpSaveFacts& f) { return One(QByteArray::number(f.height)); }},
    {kTiffNamespace, "BitsPerSample", SamplesStated, [](const XmpSaveFacts& f) { return f.bitsPerSample; },
     true},
    {kTiffNamespace, "SamplesPerPixel", SamplesStated,
     [](const XmpSaveFacts& f) { return One(QByteArray::number(f.bitsPerSample.size())); }},
    {kTiffNamespace, "PhotometricInterpretation", ColourStated,
     [](const XmpSaveFacts& f) { return One(f.photometric); }},
    {kExifNamespace, "ColorSpace", ColourStated, [](const XmpSaveFacts& f) { return One(f.exifColorSpace); }},
    {kPhotoshopNamespace, "ColorMode", ColourStated, [](const XmpSaveFacts& f) { return One(f.colorMode); }},
    {kPhotoshopNamespace, "ICCProfile", ColourStated,
     [](const XmpSaveFacts& f) { return One(f.profileName); }},
};

void AddPixelProperties(const XmpSaveFacts& facts, std::vector<XmpPropertySetting>& settings)
{
    for (const PixelProperty& property : kPixelProperties) {
        if (!property.stated(facts)) continue;
        const QByteArrayList value = property.value(facts);
        settings.push_back(property.sequence ? SequenceOrDrop(property.uri, property.local, value)
                                             : SetOrDrop(property.uri, property.local, value.value(0)));
    }
}

// The media-management edits of a save that makes a new instance, in a
// packet that tracks its document: the settings that give the packet's
// InstanceID the new one and, in a conversion of a packet that names its
// source's instance, drop the packet's DerivedFrom; and what the packet is
// to hold where it lacks it.
void AddInstance(const QByteArray& packet, const XmpSaveFacts& facts,
                 std::vector<XmpPropertySetting>& settings, std::vector<XmpPropertyAddition>& additions)
{
    if (facts.instanceId.isEmpty()) return;
    // A packet that tracks no instance (one without media management) is
    // left as its writer made it.
    std::vector<XmpPropertySetting> managed;
    for (const char* local : {"InstanceID", "DocumentID", "OriginalDocumentID", "DerivedFrom", "History"})
        managed.push_back({kMediaNamespace, local, QByteArray(), true});
    if (!Holds(packet, managed)) return;
    const QByteArray media = QByteArray("xmlns:xmpMM=\"") + kMediaNamespace + '"';
    settings.push_back({kMediaNamespace, "InstanceID", facts.instanceId});
    additions.push_back({kMediaNamespace, "InstanceID",
                         "<xmpMM:InstanceID>" + facts.instanceId + "</xmpMM:InstanceID>", media});
    const QByteArray source = XmpDocumentValue(packet, kMediaNamespace, "InstanceID");
    if (!facts.converted || source.isEmpty()) return;
    const QByteArray document = XmpDocumentValue(packet, kMediaNamespace, "DocumentID");
    settings.push_back({kMediaNamespace, "DerivedFrom", QByteArray(), true});
    QByteArray reference =
        "<xmpMM:DerivedFrom rdf:parseType=\"Resource\"><stRef:instanceID>" + source + "</stRef:instanceID>";
    if (!document.isEmpty()) reference += "<stRef:documentID>" + document + "</stRef:documentID>";
    reference += "</xmpMM:DerivedFrom>";
    // The reference binds the prefix of RDF it uses, whatever the packet's.
    additions.push_back(
        {kMediaNamespace, "DerivedFrom", reference,
         media + " xmlns:stRef=\"" + kResourceRefNamespace + "\" xmlns:rdf=\"" + kRdfNamespace + '"'});
}

} // namespace

void TakeInstance(XmpSaveFacts& facts, const shared_ptr<MetaData>& metadata, const char* format)
{
    facts.instanceId = "xmp.iid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const MetaDataSection::Ptr& hints =
        metadata ? metadata->GetSection("/TMP/FileHints") : MetaDataSection::EmptyPtr();
    facts.converted =
        !hints ||
        hints->GetValue("FileFormat").toString().compare(QLatin1String(format), Qt::CaseInsensitive) != 0;
}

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

void TakeColour(XmpSaveFacts& facts, DataStorage::ColorSpace space, const SmartPtr<CMM::cProfile>& profile)
{
    // The photometric interpretations are TIFF's: black is zero, the
    // palette, RGB, separated inks, CIE L*a*b*.
    switch (space) {
    case DataStorage::ColorSpaceGray:
        facts.colorMode = "1";
        facts.photometric = "1";
        break;
    case DataStorage::ColorSpaceIndexed:
        facts.colorMode = "2";
        facts.photometric = "3";
        break;
    case DataStorage::ColorSpaceRGB:
        facts.colorMode = "3";
        facts.photometric = "2";
        break;
    case DataStorage::ColorSpaceCMYK:
        facts.colorMode = "4";
        facts.photometric = "5";
        break;
    case DataStorage::ColorSpaceLab:
        facts.colorMode = "9";
        facts.photometric = "8";
        break;
    default:
        facts.colorMode.clear();
        facts.photometric.clear();
        break;
    }
    facts.exifColorSpace =
        facts.colorMode.isEmpty()
            ? QByteArray()
            : QByteArray::number(ExifColorSpace(profile, space == DataStorage::ColorSpaceRGB));
    const QString* description = profile ? profile->Tag<QString>(CMM::Tags::desc) : nullptr;
    // The settings go into the packet's text as they stand: a profile's
    // name is escaped for an attribute in either quotes and for an element.
    facts.profileName = description ? description->trimmed()
                                          .toHtmlEscaped()
                                          .replace(QLatin1Char('\''), QLatin1String("&#39;"))
                                          .toUtf8()
                                    : QByteArray();
}

QByteArrayList SampleBits(int count, int bits)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list << QByteArray::number(bits);
    return list;
}

QByteArray XmpAsUtf8(const QByteArray& packet)
{
    QByteArray utf8;
    if (const char* encoding = WideEncoding(packet)) {
        QTextCodec* codec = QTextCodec::codecForName(encoding);
        if (!codec) return packet;
        QString text = codec->toUnicode(packet);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        utf8 = text.toUtf8();
    } else {
        int i = 0;
        while (i < packet.size()) {
            const int length = Utf8CharacterAt(packet, i);
            if (length == 0) break;
            i += length;
        }
        // Most packets: nothing to do.
        if (i == packet.size()) return packet;
        utf8 = packet.left(i);
        utf8.reserve(packet.size() + packet.size() / 8);
        while (i < packet.size()) {
            const int length = Utf8CharacterAt(packet, i);
            if (length > 0) {
                utf8.append(packet.constData() + i, length);
                i += length;
            } else {
                const uchar latin1 = uchar(packet[i++]);
                utf8.append(char(0xC0 | (latin1 >> 6))).append(char(0x80 | (latin1 & 0x3F)));
            }
        }
    }
    // What the text now is, where a declaration said otherwise.
    if (utf8.startsWith("<?xml")) {
        const int end = utf8.indexOf("?>");
        if (end > 0) {
            QString declaration = QString::fromLatin1(utf8.left(end));
            declaration.replace(QRegularExpression("encoding\\s*=\\s*([\"'])[^\"']*\\1"),
                                QStringLiteral("encoding=\"UTF-8\""));
            utf8 = declaration.toLatin1() + utf8.mid(end);
        }
    }
    return utf8;
}

std::vector<XmpTrailerItem> XmpTrailerItems(const QByteArray& packet)
{
    std::vector<XmpTrailerItem> items;
    // Most packets list nothing: no reading for them.
    if (!packet.contains(kContainerNamespace) && !packet.contains("MicroVideoOffset")) return items;
    if (!XmlWithinReaderBound(packet)) return items;
    QXmlStreamReader reader(packet);
    bool listed = false;
    qint64 videoOffset = 0;
    // The fields of an item, as attributes of Container:Item or as its
    // elements.
    int depth = 0, itemDepth = -1;
    XmpTrailerItem item;
    const auto take = [&item](const QStringRef& name, const QString& value) {
        if (name == QLatin1String("Semantic")) item.semantic = value.trimmed().toUtf8();
        if (name == QLatin1String("Mime")) item.mime = value.trimmed().toUtf8();
        if (name == QLatin1String("Length")) item.length = value.trimmed().toLongLong();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == itemDepth) {
                listed = true;
                // The picture itself is the directory's first item.
                if (item.semantic != "Primary") items.push_back(item);
                itemDepth = -1;
            }
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        ++depth;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.namespaceUri() == QLatin1String(kCameraNamespace) &&
                attribute.name() == QLatin1String("MicroVideoOffset"))
                videoOffset = attribute.value().trimmed().toLongLong();
        }
        if (reader.namespaceUri() == QLatin1String(kContainerNamespace) &&
            reader.name() == QLatin1String("Item")) {
            itemDepth = depth;
            item = XmpTrailerItem();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                if (attribute.namespaceUri() == QLatin1String(kContainerItemNamespace))
                    take(attribute.name(), attribute.value().toString());
        } else if (itemDepth >= 0 && reader.namespaceUri() == QLatin1String(kContainerItemNamespace)) {
            const QString name = reader.name().toString();
            take(QStringRef(&name), reader.readElementText(QXmlStreamReader::SkipChildElements));
            --depth;
        } else if (reader.namespaceUri() == QLatin1String(kCameraNamespace) &&
                   reader.name() == QLatin1String("MicroVideoOffset")) {
            videoOffset = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toLongLong();
            --depth;
        }
    }
    if (reader.hasError()) return {};
    // A directory says what it lists; an older packet gives its video alone.
    if (!listed && videoOffset > 0) items.push_back({"MotionPhoto", "video/mp4", videoOffset});
    return items;
}

QByteArray XmpMatchingSave(const QByteArray& given, const XmpSaveFacts& facts)
{
    if (given.isEmpty()) return given;
    const QByteArray packet = XmpAsUtf8(given);
    std::vector<XmpPropertySetting> settings = VideoPointers();
    for (const std::vector<XmpPropertySetting>& more : {GainMapPointers(), ContainerDirectory()})
        settings.insert(settings.end(), more.begin(), more.end());
    // A depth map after the picture is not written; one the packet holds is.
    if (packet.contains(kDepthNamespace) && !Holds(packet, {{kDepthNamespace, "Data", QByteArray(), true}})) {
        const std::vector<XmpPropertySetting> depth = DepthProperties();
        settings.insert(settings.end(), depth.begin(), depth.end());
    }
    AddPixelProperties(facts, settings);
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
    // Written as it stands, a packet the edits cannot read would tell the
    // source's orientation and dates of pixels the save changed: its
    // standard part is kept, as a JPEG's standard segment would keep it,
    // and the rest is named as lost (XmpCutBySaving).
    const QByteArray edited = XmpReadableWhole(packet) ? packet : StandardXmpPart(packet, kStandardXmpPart);
    if (edited.isEmpty()) return edited;
    std::vector<XmpPropertyAddition> additions;
    AddInstance(edited, facts, settings, additions);
    return WithXmpPropertiesAdded(WithXmpPropertiesSet(edited, settings), additions);
}

bool XmpCutBySaving(const shared_ptr<MetaData>& metadata)
{
    if (metadata && metadata->IsExistSection("/XMP") &&
        metadata->GetSection("/XMP")->GetValue(kXmpLeftOut).toBool())
        return true;
    const QByteArray packet = PacketOf(metadata);
    if (packet.isEmpty()) return false;
    return !XmpReadableWhole(XmpAsUtf8(packet));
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
