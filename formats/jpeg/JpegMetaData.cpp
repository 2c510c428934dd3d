// The metadata half of the JPEG reader: the collected segments become the
// node tree, the orientation and resolution, the ICC profile and the EXIF
// thumbnail.
#include "formats/jpeg/JpegFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/OptionsSettings.h"
#include "formats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

bool present(const PDataNode& node)
{
    return !node.isEmpty();
}

// Landscape images take landscape thumbnails, portrait ones portrait; a square
// passes either way.
bool sameAspect(double imageRatio, unsigned width, unsigned height)
{
    if (height == 0) return false;
    const double ratio = double(width) / double(height);
    return (imageRatio >= 1 && ratio >= 1) || (imageRatio <= 1 && ratio <= 1);
}

QByteArray exifThumbnail(PContainerNode root)
{
    const PContainerNode ifd1 = root.FindContainer("/TMP/IFD1");
    if (!ifd1) return QByteArray();
    const PDataNode node = ifd1.GetDataNode("JPEGInterchangeFormatArray");
    if (!present(node)) return QByteArray();
    return node.GetValue(0).toByteArray();
}

// A byte range of the file, from its first byte.
struct Range
{
    long long begin = 0;
    long long end = 0;
};

// The images an MPF index lists after the picture (its MP entries past the
// first, the picture's own): their attribute, length and offset from the
// index's TIFF header. None where the index cannot be read.
struct MpfImage
{
    quint32 attribute = 0;
    quint32 length = 0;
    quint32 offset = 0;
};

std::vector<MpfImage> MpfImages(const QByteArray& index)
{
    std::vector<MpfImage> images;
    if (index.size() < 8) return images;
    const bool big = index.startsWith("MM");
    if (!big && !index.startsWith("II")) return images;
    const auto number = [&](qint64 at, int bytes) -> quint64 {
        quint64 n = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint64 byte = uchar(index[int(at + (big ? i : bytes - 1 - i))]);
            n = (n << 8) | byte;
        }
        return n;
    };
    const qint64 directory = qint64(number(4, 4));
    if (directory < 8 || directory + 2 > index.size()) return images;
    const quint64 entries = number(directory, 2);
    for (quint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + qint64(i) * 12;
        if (entry + 12 > index.size()) break;
        // MPEntry: 16 bytes an image, UNDEFINED, at an offset in the index.
        if (number(entry, 2) != 0xB002 || number(entry + 2, 2) != 7) continue;
        const qint64 count = qint64(number(entry + 4, 4));
        const qint64 at = qint64(number(entry + 8, 4));
        // Only the entries the index holds are read.
        for (qint64 k = 1; k < count / 16 && at + (k + 1) * 16 <= index.size(); ++k)
            images.push_back({quint32(number(at + k * 16, 4)), quint32(number(at + k * 16 + 4, 4)),
                              quint32(number(at + k * 16 + 8, 4))});
        break;
    }
    return images;
}

// A reduced copy of the picture (MP type "large thumbnail", of either
// class), as a camera stores its preview: no more the user's than the EXIF
// thumbnail, which no save names either.
bool ReducedCopy(const MpfImage& image)
{
    const quint32 type = image.attribute & 0x00FFFFFFu;
    return type == 0x010001 || type == 0x010002;
}

// Whether the standard packet announces an HDR gain map stored after the
// picture: the gain-map namespaces, or a container directory with one.
bool AnnouncesGainMap(const QByteArray& packet)
{
    return packet.contains("http://ns.adobe.com/hdr-gain-map/1.0/") ||
           packet.contains("http://ns.apple.com/HDRGainMap/1.0/") ||
           (packet.contains("http://ns.google.com/photos/1.0/container/") && packet.contains("GainMap"));
}

// Whether the bytes from one position to another begin with these.
bool BeginsWith(MyJpegSourceMgr& source, long long at, long long end, const QByteArray& bytes)
{
    if (at < 0 || at + bytes.size() > end || !source.seek(at)) return false;
    QByteArray read(bytes.size(), '\0');
    return source.read(read.data(), read.size()) == read.size() && read == bytes;
}

// Whether the bytes from one position to another hold anything but the zero
// or 0xFF bytes some writers pad a file with, or the line end others leave
// after it.
bool HoldsMoreThanPadding(MyJpegSourceMgr& source, long long from, long long to)
{
    if (from >= to || !source.seek(from)) return false;
    char chunk[4096];
    for (long long at = from; at < to;) {
        const long long got = source.read(chunk, std::min<long long>(sizeof chunk, to - at));
        if (got <= 0) return false;
        for (long long i = 0; i < got; ++i)
            if (chunk[i] != 0 && chunk[i] != char(0xFF) && chunk[i] != '\r' && chunk[i] != '\n') return true;
        at += got;
    }
    return false;
}

// Whether the part of the file from one position to another that none of
// the ranges cover holds more than padding.
bool HoldsMoreThanPadding(MyJpegSourceMgr& source, long long from, long long to, std::vector<Range> covered)
{
    std::sort(covered.begin(), covered.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
    for (const Range& range : covered) {
        if (HoldsMoreThanPadding(source, from, std::min(to, range.begin))) return true;
        from = std::max(from, range.end);
    }
    return HoldsMoreThanPadding(source, from, to);
}

// Where the scans that follow a position end: past the end marker that
// follows them, read through their entropy-coded data and the segments
// between them; the end of what is stored without one. Linear in the bytes
// it reads.
long long EndOfScans(MyJpegSourceMgr& source, long long from, long long size)
{
    if (!source.seek(from)) return size;
    char chunk[4096];
    long long at = from, skip = 0;
    // 0: in data; 1: after 0xFF; 2, 3: the length's high and low byte.
    int state = 0;
    long long length = 0;
    while (at < size) {
        const long long got = source.read(chunk, std::min<long long>(sizeof chunk, size - at));
        if (got <= 0) return size;
        for (long long i = 0; i < got; ++i) {
            const uchar c = uchar(chunk[i]);
            if (skip > 0) {
                --skip;
            } else if (state == 0) {
                if (c == 0xFF) state = 1;
            } else if (state == 1) {
                if (c == 0xD9) return at + i + 1;
                // Stuffed zeros, restart markers and fill bytes stand in the data.
                if (c == 0xFF) continue;
                state = c == 0 || (c >= 0xD0 && c <= 0xD7) || c == 0x01 ? 0 : 2;
            } else if (state == 2) {
                length = c;
                state = 3;
            } else {
                length = length << 8 | c;
                skip = std::max<long long>(0, length - 2);
                state = 0;
            }
        }
        at += got;
    }
    return size;
}

// A phone maker's trailer ends the file: its directory ("SEFH", a version,
// a count and entries of 12 bytes, little-endian), the directory's length
// and "SEFT". Each part is named once, by what it is: a trailer that holds
// nothing but a motion photo's video is that video, one with other records
// is the trailer with its video beside. Whether the file ends so.
bool AddPhoneTrailer(MyJpegSourceMgr& source, long long size, QByteArrayList& parts)
{
    if (size < 8 + 12 || !source.seek(size - 8)) return false;
    char tail[8];
    if (source.read(tail, 8) != 8 || std::memcmp(tail + 4, "SEFT", 4) != 0) return false;
    const quint32 length = qFromLittleEndian<quint32>(tail);
    QByteArray directory;
    // As long as other readers take the directory to be.
    if (length >= 12 && length < 0x10000 && length <= quint64(size - 8) && source.seek(size - 8 - length)) {
        directory.resize(int(length));
        if (source.read(directory.data(), length) != length || !directory.startsWith("SEFH"))
            directory.clear();
    }
    bool video = false;
    // A directory that cannot be read is a trailer of unknown records.
    bool others = directory.isEmpty();
    if (!directory.isEmpty()) {
        const quint32 count = qFromLittleEndian<quint32>(directory.constData() + 8);
        if (count == 0) others = true;
        for (quint64 i = 0; i < count; ++i) {
            // Entries the directory is too short for are records unknown.
            if (12 + (i + 1) * 12 > length) {
                others = true;
                break;
            }
            // The video of a motion photo.
            if (qFromLittleEndian<quint16>(directory.constData() + 12 + i * 12 + 2) == 0x0A30)
                video = true;
            else
                others = true;
        }
    }
    if (others) parts << "PhoneTrailer";
    if (video && !parts.contains("MotionPhotoVideo")) parts << "MotionPhotoVideo";
    return true;
}

// Whether an item of this media type starts at the position: its format's
// signature where the type has one the reader knows, else only that it
// stands after the picture.
bool ItemStartsAt(MyJpegSourceMgr& source, const QByteArray& mime, long long at, long long size,
                  long long pictureEnd)
{
    if (pictureEnd >= 0 && at < pictureEnd) return false;
    if (mime == "image/jpeg") return BeginsWith(source, at, size, QByteArray("\xFF\xD8", 2));
    if (mime == "image/png") return BeginsWith(source, at, size, QByteArray("\x89PNG", 4));
    if (mime.startsWith("video/")) return BeginsWith(source, at + 4, size, "ftyp");
    return pictureEnd >= 0;
}

} // namespace

QByteArrayList JpegFileStruct::LeftOutParts()
{
    QByteArrayList parts;
    const auto add = [&parts](const char* part) {
        if (!parts.contains(part)) parts << part;
    };
    MyJpegSourceMgr* source = sourceManager;
    if (!source) return parts;
    const long long size = source->size();
    // What the file holds after the picture that the reader knows of: an
    // image or an item is named only where it is in the file, and each by
    // what it is.
    std::vector<Range> known;
    bool gainMap = AnnouncesGainMap(source->xmpData) || source->isoGainMap;
    for (const MpfImage& image : MpfImages(source->mpfData)) {
        const long long at = source->mpfAt + image.offset;
        if (source->mpfAt < 0 || image.offset == 0 || (pictureEnd >= 0 && at < pictureEnd) ||
            !BeginsWith(*source, at, size, QByteArray("\xFF\xD8", 2)))
            continue;
        known.push_back({at, std::min(size, at + image.length)});
        if (ReducedCopy(image)) continue;
        // The first other image of a picture with a gain map is the map.
        add(gainMap ? "GainMap" : "MpfImages");
        gainMap = false;
    }
    // The items of a container directory end the file, in their order.
    const std::vector<XmpTrailerItem> items = XmpTrailerItems(source->xmpData);
    long long itemEnd = size;
    std::size_t found = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it, ++found) {
        if (it->length <= 0 || it->length > itemEnd) break;
        const long long at = itemEnd - it->length;
        if (!ItemStartsAt(*source, it->mime, at, size, pictureEnd)) break;
        known.push_back({at, itemEnd});
        itemEnd = at;
    }
    // Named in the directory's order: a depth map and the other images
    // are further images.
    for (std::size_t i = items.size() - found; i < items.size(); ++i) {
        const QByteArray& semantic = items[i].semantic;
        add(semantic == "GainMap" ? "GainMap" : semantic == "MotionPhoto" ? "MotionPhotoVideo" : "MpfImages");
    }
    const bool phone = AddPhoneTrailer(*source, size, parts);
    // Scans left out were not read to the end marker that ends the picture.
    const long long end =
        pictureEnd >= 0 && scansLeftOut ? EndOfScans(*source, pictureEnd, size) : pictureEnd;
    if (!phone && end >= 0 && HoldsMoreThanPadding(*source, end, size, known)) add("TrailingData");
    return parts;
}

int ScreenResolutionSetting()
{
    OptionsSettings settings;
    return static_cast<int>(settings.Read().Integer("Units/ScreenResolution", 72));
}

bool JpegFileStruct::ReadMetaData(PContainerNode root)
{
    bool result = false;
    MyJpegSourceMgr* source = sourceManager;
    if (!source) return false;
    if (!source->comments.empty()) {
        PContainerNode text = TakeContainer(root, "TEXT");
        for (std::size_t i = 0; i < source->comments.size(); ++i)
            text.AddNode(PDataNode(QByteArray::number(qulonglong(i)), source->comments[i]));
        result = true;
    }
    if (!source->exifData.isEmpty()) {
        QBuffer buffer(&source->exifData);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        if (tags.ReadMetaData(root)) result = true;
        const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
        if (ifd0) {
            const PDataNode orientationNode = ifd0.GetDataNode("Orientation");
            if (present(orientationNode)) orientation = static_cast<quint16>(orientationNode.GetUIntValue(0));
            const PDataNode x = ifd0.GetDataNode("XResolution");
            const PDataNode y = ifd0.GetDataNode("YResolution");
            const PDataNode unit = ifd0.GetDataNode("ResolutionUnit");
            if (present(x) && present(y) && present(unit)) {
                const double xValue = x.GetDoubleValue(0);
                const double yValue = y.GetDoubleValue(0);
                const quint16 unitValue = static_cast<quint16>(unit.GetUIntValue(0));
                if ((unitValue == 2 || unitValue == 3) && xValue > 0 && yValue > 0) {
                    xResolution = xValue;
                    yResolution = yValue;
                    resolutionUnit = unitValue;
                }
            }
        }
    }
    if (!source->photoshopData.isEmpty()) {
        QBuffer buffer(&source->photoshopData);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        if (tags.ReadIPTC(root)) result = true;
        tags.Seek(0);
        if (tags.ReadPhotoshopResources(root)) result = true;
    }
    if (!source->xmpData.isEmpty()) {
        // Several standard packets make one, the later ones' values standing
        // where two give one; a packet that cannot be combined is left out
        // and counted. A packet too long for one segment names its
        // extension, which is joined back in; without all of its parts the
        // standard packet stands alone, still naming it.
        QByteArray packet = source->xmpData;
        xmpPacketsLeftOut = 0;
        if (!source->earlierXmp.empty()) {
            std::vector<QByteArray> packets = source->earlierXmp;
            packets.push_back(source->xmpData);
            std::vector<std::size_t> leftOut;
            const QByteArray combined = CombineXmp(packets, &leftOut);
            if (!combined.isEmpty()) {
                packet = combined;
                xmpPacketsLeftOut = int(leftOut.size());
            } else {
                xmpPacketsLeftOut = int(source->earlierXmp.size());
            }
        }
        const QByteArray guid = ExtendedXmpGuid(packet);
        if (!guid.isEmpty()) {
            // A whole extension that cannot be merged (no RDF/XML, or more
            // markup than a packet is read with) is named as left out.
            const QByteArray extension = JoinExtendedXmp(source->xmpExtension, guid);
            const QByteArray merged = extension.isEmpty() ? QByteArray() : MergeXmp(packet, extension);
            if (!merged.isEmpty())
                packet = merged;
            else if (!extension.isEmpty())
                ++xmpPacketsLeftOut;
        }
        TakeContainer(root, "XMP").AddNode(PDataNode("XMP", packet));
        result = true;
    }
    if (!source->duckyData.isEmpty()) {
        TakeContainer(root, "TMP").AddNode(PDataNode("Ducky", source->duckyData));
        result = true;
    }
    return result;
}

void JpegFileStruct::GetResolution()
{
    const int screen = ScreenResolutionSetting();
    xResolution = yResolution = screen;
    resolutionUnit = 2;
    if (!decompressInfo) return;
    if (decompressInfo->density_unit == 1 || decompressInfo->density_unit == 2) {
        resolutionUnit = decompressInfo->density_unit == 1 ? 2 : 3;
        xResolution = decompressInfo->X_density;
        yResolution = decompressInfo->Y_density;
    }
}

bool JpegFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    if (!sourceManager || sourceManager->iccChunks.empty()) return false;
    std::vector<unsigned char> bytes;
    for (const std::vector<unsigned char>& chunk : sourceManager->iccChunks)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    return !bytes.empty() && profile->Load(bytes.data(), bytes.size());
}

bool JpegFileStruct::LoadExifICCProfile(PContainerNode root, SmartPtr<CMM::cProfile>& profile) const
{
    const PContainerNode exif = root.FindContainer("/EXIF");
    if (!exif) return false;
    const PDataNode node = exif.GetDataNode("InterColorProfile");
    if (!present(node)) return false;
    const QByteArray bytes = node.GetValue(0).toByteArray();
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (!bytes.isEmpty() &&
        profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()))
        return true;
    profile = SmartPtr<CMM::cProfile>();
    return false;
}

bool JpegFileStruct::PreviewFits(unsigned width, unsigned height, unsigned pictureWidth,
                                 unsigned pictureHeight)
{
    return std::max(width, height) <= std::max(pictureWidth, pictureHeight) &&
           std::min(width, height) <= std::min(pictureWidth, pictureHeight);
}

std::list<SizeT<int>> JpegFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<SizeT<int>> sizes;
    sizes.push_back(SizeT<int>(int(Width()), int(Height())));
    const double ratio = Height() ? double(Width()) / double(Height()) : 0;
    QByteArray bytes = exifThumbnail(root);
    if (bytes.isEmpty()) return sizes;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct thumbnail(&buffer, false);
        thumbnail.ReadHeader(false, false);
        const unsigned w = thumbnail.Width();
        const unsigned h = thumbnail.Height();
        if (sameAspect(ratio, w, h) && PreviewFits(w, h, Width(), Height()) &&
            PreviewCostsLess(thumbnail, std::max(w, h)))
            sizes.push_back(SizeT<int>(int(w), int(h)));
    } catch (...) {
    }
    return sizes;
}

bool JpegFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size,
                                   ProgressData* progress)
{
    const double ratio = Height() ? double(Width()) / double(Height()) : 0;
    QByteArray bytes = exifThumbnail(root);
    if (bytes.isEmpty()) return false;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct thumbnail(&buffer, false);
        // Its scans are the file's: what they walk comes out of the file's
        // account.
        if (account) thumbnail.ShareAccount(*account);
        if (thumbnail.ReadHeader(true, false) != JPEG_HEADER_OK) return false;
        const unsigned w = thumbnail.Width();
        const unsigned h = thumbnail.Height();
        if (!sameAspect(ratio, w, h) || std::max(w, h) < size || !PreviewFits(w, h, Width(), Height()) ||
            !PreviewCostsLess(thumbnail, size))
            return false;
        thumbnail.ReadScaledImage(plane, 1, false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

bool JpegFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    ReadMetaData(root);
    unsigned width = Width();
    unsigned height = Height();
    if (orientation > 4) std::swap(width, height);
    info.width = int(width);
    info.height = int(height);
    info.bitsPerSample = 8;
    info.samplesPerPixel = decompressInfo->num_components;
    switch (decompressInfo->out_color_space) {
    case JCS_GRAYSCALE:
        info.colorSpace = ColorSpaceGray;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        info.colorSpace = ColorSpaceRGB;
        break;
    case JCS_CMYK:
        info.colorSpace = ColorSpaceCMYK;
        break;
    default:
        info.colorSpace = ColorSpaceNone;
    }
    return width != 0 && height != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
