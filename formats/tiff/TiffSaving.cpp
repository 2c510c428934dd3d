// Writing TIFF files: the common IFD0 tags, IPTC, the EXIF block, the flat
// image or one page per layer record, and the thumbnail directory. The first
// directory is checkpointed after its image data, the EXIF block and the
// private layer directory are appended behind it, and the final directory
// write then rewrites it in place with the EXIF pointer added.
#include "formats/tiff/TiffFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/core/DocumentLoading.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/Rational.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "pixels/identity/Software.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"
#include "raster/qt/QImageHelpers.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include <tiffio.h>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr ttag_t PrivateDirectoryTag = 51071;
// The longer side of the thumbnail directory's image.
constexpr int ThumbnailSide = 256;

FileFormatError WriteError()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

const FileSaveOptionsTiff& TiffOptions(const FileSaveOptionsBase* options)
{
    const auto* tiff = dynamic_cast<const FileSaveOptionsTiff*>(options);
    if (!tiff) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported operation"));
    return *tiff;
}

// A feature is used when the data hold it and the user keeps it.
uint32_t Used(const FileSaveOptionsBase& options)
{
    return uint32_t(int(options.Features())) & options.UsedOptions();
}

const std::vector<TIFFLayerStruct>& Records(const FileSaveOptionsTiff& options)
{
    static const std::vector<TIFFLayerStruct> none;
    if (options.layers.IsEmpty()) return none;
    return const_cast<FileSaveOptionsTiff&>(options).layers.Records();
}

// The text of an ASCII tag in UTF-8, as every EXIF writer of the program
// writes it and readers take it, whatever the machine's own encoding.
QByteArray Text(const QVariant& value)
{
    return value.toString().toUtf8();
}

ChannelType TypeOfBits(quint16 bits)
{
    switch (bits) {
    case 16:
        return ChannelTypeUInt16;
    case 32:
        return ChannelTypeFloat;
    default:
        return ChannelTypeUInt8;
    }
}

} // namespace

void TiffFileStruct::SetResolution(double x, double y, quint16 unit)
{
    m_xResolution = x;
    m_yResolution = y;
    m_resolutionUnit = unit;
    m_exactRationals[TIFFTAG_XRESOLUTION] = {x};
    m_exactRationals[TIFFTAG_YRESOLUTION] = {y};
}

namespace {

// The texts of the source's first directory that a save copies into its own:
// the baseline names and descriptions of the picture, which every reader of
// TIFF knows. The page's name is that of the picture written, as the
// description is.
const struct
{
    const char* key;
    ttag_t tag;
} kCopiedTexts[] = {{"DocumentName", TIFFTAG_DOCUMENTNAME},
                    {"ImageDescription", TIFFTAG_IMAGEDESCRIPTION},
                    {"PageName", TIFFTAG_PAGENAME},
                    {"Make", TIFFTAG_MAKE},
                    {"Model", TIFFTAG_MODEL},
                    {"HostComputer", TIFFTAG_HOSTCOMPUTER}};

// The chromaticities of the source's first directory, which stay true of
// the pixels a save writes as they are.
const struct
{
    const char* key;
    ttag_t tag;
    int count;
} kCopiedChromaticities[] = {{"WhitePoint", TIFFTAG_WHITEPOINT, 2},
                             {"PrimaryChromaticities", TIFFTAG_PRIMARYCHROMATICITIES, 6}};

std::vector<double> Numbers(const QVariant& value)
{
    std::vector<double> numbers;
    if (value.userType() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList())
            numbers.push_back(element.toDouble());
    } else if (value.isValid()) {
        numbers.push_back(value.toDouble());
    }
    return numbers;
}

} // namespace

bool TiffFileStruct::KeepsFirstDirectoryTag(const QByteArray& name)
{
    // Keep in step with WriteCommonTags, SetImageTags and the page writer:
    // what they copy, and what they write a value of the save's own for (the
    // pages are the save's, and so are their numbers).
    for (const auto& text : kCopiedTexts)
        if (name == text.key) return true;
    for (const auto& chromaticities : kCopiedChromaticities)
        if (name == chromaticities.key) return true;
    for (const char* own : {"Artist", "Copyright", "DateTime", "Software", "Orientation", "XResolution",
                            "YResolution", "ResolutionUnit", "PageNumber"})
        if (name == own) return true;
    return false;
}

void TiffFileStruct::WriteCommonTags(const MetaDataPtr& metadata)
{
    QByteArray artist, copyright;
    if (metadata) {
        if (const MetaDataSection::Ptr& ifd0 = metadata->GetSection("/TMP/IFD0")) {
            for (const auto& text : kCopiedTexts)
                if (ifd0->IsExistValue(text.key))
                    TIFFSetField(m_tiff, text.tag, Text(ifd0->GetValue(text.key)).constData());
            if (ifd0->IsExistValue("Artist")) artist = Text(ifd0->GetValue("Artist"));
            if (ifd0->IsExistValue("Copyright")) copyright = Text(ifd0->GetValue("Copyright"));
            for (const auto& chromaticities : kCopiedChromaticities) {
                const std::vector<double> numbers = Numbers(ifd0->GetValue(chromaticities.key));
                if (int(numbers.size()) != chromaticities.count) continue;
                const std::vector<float> floats(numbers.begin(), numbers.end());
                TIFFSetField(m_tiff, chromaticities.tag, floats.data());
                m_exactRationals[quint16(chromaticities.tag)] = numbers;
            }
        }
        if (const MetaDataSection::Ptr& standard = metadata->GetSection("/STD")) {
            if (standard->IsExistValue("Author")) artist = Text(standard->GetValue("Author"));
            if (standard->IsExistValue("Copyright")) copyright = Text(standard->GetValue("Copyright"));
        }
    }
    if (!artist.isEmpty()) TIFFSetField(m_tiff, TIFFTAG_ARTIST, artist.constData());
    if (!copyright.isEmpty()) TIFFSetField(m_tiff, TIFFTAG_COPYRIGHT, copyright.constData());
    m_savedAt = QDateTime::currentDateTime();
    const QByteArray now = m_savedAt.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    TIFFSetField(m_tiff, TIFFTAG_DATETIME, now.constData());
    TIFFSetField(m_tiff, TIFFTAG_SOFTWARE, QorvaSoftware);
}

void TiffFileStruct::WriteXMP(const MetaDataPtr& metadata, int width, int height, int samples, int bits,
                              DataStorage::ColorSpace space, const SmartPtr<CMM::cProfile>& profile,
                              int compression)
{
    if (!metadata) return;
    // From another format the packet stands in "/XMP"; a TIFF read keeps it
    // among its first directory's tags.
    QByteArray packet;
    if (metadata->IsExistSection("/XMP"))
        packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    if (packet.isEmpty() && metadata->IsExistSection("/TMP/IFD0"))
        packet = metadata->GetSection("/TMP/IFD0")->GetValue("XMLPacket").toByteArray();
    // A TIFF holds the whole packet in one tag: a note of an extension can
    // only be that of parts the reader could not join, which this file lacks.
    XmpSaveFacts facts{width, height, m_savedAt, TurnedOnLoading(metadata)};
    facts.format = "image/tiff";
    facts.bitsPerSample = SampleBits(samples, bits);
    TakeColour(facts, space, profile);
    // The JPEG codec stores three RGB samples as YCbCr (WriteImage).
    if (space == ColorSpaceRGB && samples == 3 && compression == COMPRESSION_JPEG) facts.photometric = "6";
    TakeInstance(facts, metadata, "TIFF");
    TakeExifCopies(facts, SectionTree(metadata, "/EXIF", "EXIF"), m_xResolution, m_yResolution,
                   m_resolutionUnit);
    packet = XmpMatchingSave(WithoutExtendedXmpNote(XmpAsUtf8(packet)), facts);
    if (!packet.isEmpty())
        TIFFSetField(m_tiff, TIFFTAG_XMLPACKET, quint32(packet.size()), packet.constData());
}

void TiffFileStruct::WriteIPTC(const MetaDataPtr& metadata)
{
    if (!metadata) return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        // IPTC-IIM is big-endian whatever the file's order.
        TagsFileStruct writer(&buffer, 0x4D4D);
        writer.TagsFileStruct::WriteIPTC(metadata);
    }
    if (bytes.isEmpty()) return;
    while (bytes.size() % 4)
        bytes.append('\0');
    // Readers take the digest over the tag's bytes as stored, padding included.
    m_iptcDigest = TagsFileStruct::IptcDigestResource(bytes);
    // The library keeps the records as bytes (UNDEFINED), in their own order
    // whatever the file's; the padding makes them the whole LONGs that
    // WriteExactEntries declares them as.
    TIFFSetField(m_tiff, TIFFTAG_RICHTIFFIPTC, quint32(bytes.size()), bytes.constData());
}

void TiffFileStruct::WritePhotoshopResources(const MetaDataPtr& metadata)
{
    const QByteArray block = TagsFileStruct::PhotoshopResources(metadata) + m_iptcDigest;
    if (!block.isEmpty()) TIFFSetField(m_tiff, TIFFTAG_PHOTOSHOP, quint32(block.size()), block.constData());
}

int TiffFileStruct::WriteSubDirectory(const MetaDataSection::Ptr& section, int reserve, bool gps)
{
    if (!section) return 0;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct writer(&buffer, ByteOrder());
    const QByteArray zeros(reserve, '\0');
    writer.WriteBuffer(reinterpret_cast<const quint8*>(zeros.constData()), zeros.size());
    std::vector<unsigned> offsets;
    try {
        const int written = gps ? TagsFileStruct::SaveGpsIfd(section, writer, offsets)
                                : TagsFileStruct::SaveTiffIfd(section, writer, offsets, 0);
        if (written == 0) return 0;
    } catch (const FileFormatError&) {
        return 0;
    }
    const quint32 start = quint32(Position());
    for (unsigned at : offsets) {
        quint64 cursor = at;
        const quint32 value = writer.ReadLong(cursor);
        writer.Seek(at);
        writer.WriteLong(value + start);
    }
    buffer.close();
    WriteBuffer(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    return bytes.size() - reserve;
}

void TiffFileStruct::SetImageTags(const FileSaveOptionsBase& options, const PixelPlane& plane, bool alpha)
{
    const FileSaveOptionsTiff& tiff = TiffOptions(&options);
    TIFFSetField(m_tiff, TIFFTAG_IMAGEWIDTH, quint32(plane.width()));
    TIFFSetField(m_tiff, TIFFTAG_IMAGELENGTH, quint32(plane.height()));
    TIFFSetField(m_tiff, TIFFTAG_BITSPERSAMPLE, quint16(tiff.bitsPerSample));
    TIFFSetField(m_tiff, TIFFTAG_COMPRESSION, quint16(tiff.compression));
    TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, quint16(ORIENTATION_TOPLEFT));
    TIFFSetField(m_tiff, TIFFTAG_XRESOLUTION, m_xResolution);
    TIFFSetField(m_tiff, TIFFTAG_YRESOLUTION, m_yResolution);
    TIFFSetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, m_resolutionUnit);
    const bool jpeg = tiff.compression == COMPRESSION_JPEG;
    if (jpeg) TIFFSetField(m_tiff, TIFFTAG_JPEGQUALITY, int(tiff.quality));

    quint16 photometric = 0;
    switch (plane.channelSet(ChannelFilterColor).colorSpace()) {
    case ColorSpaceGray:
        photometric = PHOTOMETRIC_MINISBLACK;
        break;
    case ColorSpaceRGB:
        // The JPEG codec's colour conversion takes three samples only; with
        // alpha the samples are compressed as they are.
        photometric = jpeg && !alpha ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB;
        break;
    case ColorSpaceCMYK:
        photometric = PHOTOMETRIC_SEPARATED;
        break;
    case ColorSpaceLab:
        photometric = PHOTOMETRIC_CIELAB;
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
    }
    TIFFSetField(m_tiff, TIFFTAG_PHOTOMETRIC, photometric);
    if (photometric == PHOTOMETRIC_YCBCR) TIFFSetField(m_tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (plane.colorChannelType() == ChannelTypeFloat)
        TIFFSetField(m_tiff, TIFFTAG_SAMPLEFORMAT, quint16(SAMPLEFORMAT_IEEEFP));

    const quint16 samples = quint16(plane.pixelFormat(alpha ? 3 : 1).count);
    TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    m_extraSample = alpha;
    SetExtraSample();
}

// Writing a byte-swapped directory turns the library's own ExtraSamples
// array in place, and the tag may not be set again once data are written: so
// the array is turned back here, else the final write would store it turned
// twice. A library that leaves the array alone is left alone.
void TiffFileStruct::RestoreExtraSample()
{
    if (!m_extraSample) return;
    quint16 count = 0;
    quint16* kinds = nullptr;
    if (!TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count != 1 || !kinds) return;
    if (kinds[0] != EXTRASAMPLE_UNASSALPHA && kinds[0] == quint16(EXTRASAMPLE_UNASSALPHA << 8))
        TIFFSwabArrayOfShort(kinds, count);
}

void TiffFileStruct::SetPageNumber(quint16 index, quint16 count)
{
    m_pageNumber = std::make_pair(index, count);
    TIFFSetField(m_tiff, TIFFTAG_PAGENUMBER, index, count);
}

void TiffFileStruct::SetExtraSample()
{
    // The planes hold straight alpha.
    const quint16 kind = EXTRASAMPLE_UNASSALPHA;
    if (m_extraSample) TIFFSetField(m_tiff, TIFFTAG_EXTRASAMPLES, quint16(1), &kind);
}

void TiffFileStruct::WritePixels(const FileSaveOptionsBase& options, const PixelPlane& plane, bool alpha,
                                 ProgressData* progress)
{
    const FileSaveOptionsTiff& tiff = TiffOptions(&options);
    WriteImageData(plane, alpha, ImageDivision(tiff.division), tiff.planar, tiff.rowsPerStrip,
                   SizeT<int>(int(tiff.tileWidth), int(tiff.tileHeight)), progress);
}

void TiffFileStruct::AlignDevice()
{
    if (Position() & 1) PutChar(0);
}

void TiffFileStruct::FinishDirectory(const OptionsPtr& options, bool first, bool privateDirectory)
{
    if (!TIFFFlushData(m_tiff) || !TIFFCheckpointDirectory(m_tiff)) throw WriteError();
    RestoreExtraSample();
    if (m_pageNumber) TIFFSetField(m_tiff, TIFFTAG_PAGENUMBER, m_pageNumber->first, m_pageNumber->second);
    if (first) {
        // The checkpoint left the device at the end of the file. The final
        // directory write rewrites the directory where it stands, 12 bytes
        // longer with the EXIF pointer: those bytes are the block's zeros.
        if (Used(*options) & FileSaveOptionsBase::UsedExif) {
            const MetaDataPtr& metadata = options->Metadata();
            const bool gps = metadata && metadata->IsExistSection("/GPS");
            AlignDevice();
            // Each pointer grows the directory by 12 bytes where it stands:
            // those bytes are these zeros.
            const QByteArray zeros(12 * (1 + int(gps)), '\0');
            WriteBuffer(reinterpret_cast<const quint8*>(zeros.constData()), zeros.size());
            quint64 position = quint64(Position());
            if (metadata && WriteSubDirectory(metadata->GetSection("/EXIF"), 0))
                TIFFSetField(m_tiff, TIFFTAG_EXIFIFD, quint64(position));
            if (gps) {
                AlignDevice();
                position = quint64(Position());
                if (WriteSubDirectory(metadata->GetSection("/GPS"), 0, /*gps=*/true))
                    TIFFSetField(m_tiff, TIFFTAG_GPSIFD, quint64(position));
            }
        }
        if (privateDirectory) {
            AlignDevice();
            WriteQorvaInfo(options);
        }
    }
    if (!TIFFWriteDirectory(m_tiff)) throw WriteError();
    m_pageNumber.reset();
}

void TiffFileStruct::WriteImage(const OptionsPtr& options, const PixelPlane& plane, ProgressData* progress)
{
    const FileSaveOptionsTiff& tiff = TiffOptions(options.get());
    const uint32_t used = Used(tiff);
    const bool privateDirectory =
        (used & FileSaveOptionsBase::UsedQorvaSpecific) && Records(tiff).size() == 1;
    if (privateDirectory) TIFFSetField(m_tiff, PrivateDirectoryTag, quint64(0));
    TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, quint32(0));
    // A source that numbered its pages becomes the one page of this file.
    const MetaDataPtr& metadata = options->Metadata();
    const MetaDataSection::Ptr& ifd0 =
        metadata ? metadata->GetSection("/TMP/IFD0") : MetaDataSection::EmptyPtr();
    if (ifd0 && ifd0->IsExistValue("PageNumber")) SetPageNumber(0, 1);
    const bool alpha = (used & FileSaveOptionsBase::UsedAlpha) && plane.hasChannel(ChannelAlpha);
    SetImageTags(tiff, plane, alpha);
    WritePixels(tiff, plane, alpha, progress);
    FinishDirectory(options, /*first=*/true, privateDirectory);
}

void TiffFileStruct::WriteLayerData(const OptionsPtr& options, ProgressData* progress)
{
    const FileSaveOptionsTiff& tiff = TiffOptions(options.get());
    const std::vector<TIFFLayerStruct>& records = Records(tiff);
    const auto isPage = [](const TIFFLayerStruct& record) {
        return TIFFLayerStruct::IfPage(record) && record.plane;
    };
    const quint16 pageCount = quint16(std::count_if(records.begin(), records.end(), isPage));
    const bool privateDirectory = (Used(tiff) & FileSaveOptionsBase::UsedQorvaSpecific) && !records.empty();
    if (privateDirectory) TIFFSetField(m_tiff, PrivateDirectoryTag, quint64(0));
    const ChannelType type = TypeOfBits(tiff.bitsPerSample);

    quint16 index = 0;
    for (const TIFFLayerStruct& record : records) {
        if (!isPage(record)) continue;
        PixelPlane page = *record.plane.constData();
        // BitsPerSample describes every page: a layer of another depth is
        // converted (on the copy; the record keeps sharing the layer's tiles).
        if (page.colorChannelType() != type) page.setDataType(type, /*convert=*/true);
        TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, record.newSubfileType);
        SetPageNumber(index, pageCount);
        const DataChannel* alphaChannel = page.channelReadOnly(ChannelAlpha);
        const bool alpha = alphaChannel && !UniformlyOpaque(*alphaChannel);
        SetImageTags(tiff, page, alpha);
        WritePixels(tiff, page, alpha, progress);
        FinishDirectory(options, index == 0, index == 0 && privateDirectory);
        ++index;
    }
}

void TiffFileStruct::WriteThumbnail(const OptionsPtr& options, const PixelPlane& plane)
{
    QImage image;
    if (!ThumbnailToQImage(image, plane, ThumbnailSide) || image.isNull()) return;
    const bool alpha = Used(*options) & FileSaveOptionsBase::UsedAlpha;
    PixelPlane thumbnail(ChannelSet::standardChannels(ColorSpaceRGB, alpha), ChannelTypeUInt8,
                         SizeT<int>(image.width(), image.height()));
    QImage2DataStorage(thumbnail, image, /*intoPlane=*/true, /*addAlpha=*/false);

    TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, quint32(FILETYPE_REDUCEDIMAGE));
    TIFFSetField(m_tiff, TIFFTAG_IMAGEWIDTH, quint32(thumbnail.width()));
    TIFFSetField(m_tiff, TIFFTAG_IMAGELENGTH, quint32(thumbnail.height()));
    TIFFSetField(m_tiff, TIFFTAG_BITSPERSAMPLE, quint16(8));
    TIFFSetField(m_tiff, TIFFTAG_COMPRESSION, quint16(COMPRESSION_ADOBE_DEFLATE));
    TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, quint16(ORIENTATION_TOPLEFT));
    TIFFSetField(m_tiff, TIFFTAG_XRESOLUTION, m_xResolution);
    TIFFSetField(m_tiff, TIFFTAG_YRESOLUTION, m_yResolution);
    TIFFSetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, m_resolutionUnit);
    TIFFSetField(m_tiff, TIFFTAG_PHOTOMETRIC, quint16(PHOTOMETRIC_RGB));
    TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(alpha ? 4 : 3));
    m_extraSample = alpha;
    SetExtraSample();
    WriteImageData(thumbnail, alpha, ImageDivisionWhole, PLANARCONFIG_CONTIG, 0, SizeT<int>(), nullptr);
    if (!TIFFFlushData(m_tiff) || !TIFFWriteDirectory(m_tiff)) throw WriteError();
}

void TiffFileStruct::Close()
{
    if (!m_tiff) return;
    // Closing reports nothing: a failed last write shows only here.
    const int flushed = TIFFFlush(m_tiff);
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    if (!flushed) throw WriteError();
    WriteExactEntries();
}

void TiffFileStruct::WriteExactEntries()
{
    try {
        quint64 cursor = 4;
        quint32 directory = ReadLong(cursor);
        std::vector<quint32> seen;
        // The chain is the library's own, a few directories long.
        while (directory >= 8 && seen.size() < 64 &&
               std::find(seen.begin(), seen.end(), directory) == seen.end()) {
            const bool first = seen.empty();
            seen.push_back(directory);
            quint64 at = directory;
            const quint16 count = ReadWord(at);
            for (quint16 i = 0; i < count; ++i) {
                const quint64 entry = quint64(directory) + 2 + 12 * quint64(i);
                quint64 field = entry;
                const quint16 tag = ReadWord(field);
                const quint16 type = ReadWord(field);
                const quint32 values = ReadLong(field);
                const quint32 offset = ReadLong(field);
                if (first && tag == TIFFTAG_RICHTIFFIPTC && type == TIFF_UNDEFINED && values > 4 &&
                    values % 4 == 0) {
                    // The count first: cut short, the entry still holds
                    // bytes that lie where it says.
                    if (!Seek(entry + 4)) throw WriteError();
                    WriteLong(values / 4);
                    if (!Seek(entry + 2)) throw WriteError();
                    WriteWord(TIFF_LONG);
                }
                const auto exact = m_exactRationals.find(tag);
                if (type != TIFF_RATIONAL || exact == m_exactRationals.end() ||
                    exact->second.size() != values)
                    continue;
                if (!Seek(offset)) throw WriteError();
                for (const double value : exact->second) {
                    const URational r = WrittenURational(value > 0 ? value : 0);
                    WriteLong(r.numerator);
                    WriteLong(r.denominator);
                }
            }
            cursor = quint64(directory) + 2 + 12 * quint64(count);
            directory = ReadLong(cursor);
        }
    } catch (const FileFormatError&) {
        // A device that cannot be read back keeps the library's entries.
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
