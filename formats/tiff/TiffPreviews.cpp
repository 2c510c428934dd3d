// Metadata and previews of TIFF files: the standard values added to a tag
// tree, and the choice and reading of the best embedded picture, measured
// from its tags (or a JPEG header) before anything is decoded.
#include "formats/core/DeclaredSize.h"
#include "formats/core/FileFormatBase.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/tags/MakerNoteOrientation.h"
#include "formats/tiff/TiffDensestCoding.h"
#include "formats/tiff/TiffFileStruct.h"

#include "color/planes/PixelPlane.h"

#include <QBuffer>

#include <tiffio.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

bool Present(const PContainerNode& container, const char* name)
{
    return !container.GetDataNode(QByteArray(name)).isEmpty();
}

unsigned First(const PContainerNode& container, const char* name)
{
    return container.GetDataNode(QByteArray(name)).GetUIntValue(0);
}

// The lossy JPEG compression of camera raw files.
constexpr quint16 LossyRawJpeg = 34892;

// a * b, or the most a quint64 holds where that is more.
quint64 Saturated(quint64 a, quint64 b)
{
    return a != 0 && b > ~quint64(0) / a ? ~quint64(0) : a * b;
}

// The whole bytes of `bits` bits, without wrapping.
quint64 BytesOf(quint64 bits)
{
    return bits / 8 + (bits % 8 != 0);
}

// A JPEG reader on the picture's bytes: the embedded array, or the file at
// the picture's offset. The buffer outlives the reader.
struct JpegSource
{
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<JpegFileStruct> jpeg;

    JpegSource(TiffFileStruct& file, const PContainerNode& container)
    {
        if (Present(container, "JPEGInterchangeFormatArray")) {
            bytes = container.GetDataNode("JPEGInterchangeFormatArray").GetValue(0).toByteArray();
            buffer.setBuffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            jpeg.reset(new JpegFileStruct(&buffer, false));
            // The array's scans are the file's.
            jpeg->ShareAccount(file.Account());
        } else {
            jpeg.reset(new JpegFileStruct(&file, First(container, "JPEGInterchangeFormat")));
        }
    }
};

// Whether the strips or tiles of a directory can hold the samples its size
// declares: a damaged or hostile directory must not become a plane of
// millions of rows read from a few bytes, nor make a preview of that size
// look like the picture's. Each stored byte is taken to stand for at most a
// thousand (deflate's limit), or what the densest form of the directory's
// compression gives for each sample where that is more (LZW, JPEG with odd
// sampling), each chunk weighed by its own bytes (none past the end of the
// file) up to what one chunk decodes to. The codings of flat areas are
// bounded by the sides and the file's budget alone, which the caller weighs.
// Chunks that name the same bytes count once.
bool DirectoryDataFits(const PContainerNode& container, unsigned width, unsigned height, quint64 fileSize)
{
    if (width == 0 || height == 0) return false;
    const bool tiled = Present(container, "TileOffsets");
    const PDataNode offsets =
        container.GetDataNode(tiled ? QByteArray("TileOffsets") : QByteArray("StripOffsets"));
    const PDataNode counts =
        container.GetDataNode(tiled ? QByteArray("TileByteCounts") : QByteArray("StripByteCounts"));
    if (offsets.isEmpty() || counts.isEmpty()) return false;
    const unsigned spp =
        Present(container, "SamplesPerPixel") ? std::max(First(container, "SamplesPerPixel"), 1u) : 1u;
    const unsigned bits =
        Present(container, "BitsPerSample") ? std::max(First(container, "BitsPerSample"), 1u) : 1u;
    const bool separate = Present(container, "PlanarConfiguration") &&
                          First(container, "PlanarConfiguration") == PLANARCONFIG_SEPARATE;
    const quint64 declared = BytesOf(Saturated(Saturated(Saturated(width, height), spp), bits));
    quint16 compression = Present(container, "Compression") ? quint16(First(container, "Compression"))
                                                            : quint16(COMPRESSION_NONE);
    // The old JPEG form and the lossy JPEG of camera raw files code their
    // blocks as the library's JPEG does.
    if (compression == COMPRESSION_OJPEG || compression == LossyRawJpeg) compression = COMPRESSION_JPEG;
    const DecodedBound densest =
        DensestCoding(compression, quint16(std::min(bits, 64u)), 1, (quint64(width) * bits + 7) / 8);
    const quint64 ratio = densest.ratio > NoByteBound / spp
                              ? NoByteBound
                              : std::max<quint64>(DeflateMostRatio, densest.ratio * spp);
    // What one chunk decodes to: a tile, or a strip of RowsPerStrip rows
    // (the whole page without the tag), of one sample plane or all of them.
    const quint64 chunkWidth = tiled ? First(container, "TileWidth") : width;
    const quint64 chunkRows = tiled ? First(container, "TileLength")
                              : Present(container, "RowsPerStrip")
                                  ? std::min<quint64>(First(container, "RowsPerStrip"), height)
                                  : height;
    const quint64 chunkBytes =
        Saturated(chunkRows, BytesOf(Saturated(Saturated(chunkWidth, separate ? 1 : spp), bits)));
    // A chunk named by many strips or tiles decodes the same rows for each:
    // it holds once what it decodes to, and the page holds what its
    // distinct chunks do. A page of a few bytes named over and over is no
    // picture a preview of its size could stand for. Chunks a sparse file
    // leaves out (offset and count 0) are no shared bytes: each holds its
    // own zeros, so none of them is merged with another.
    const int n = std::min(offsets->values.size(), counts->values.size());
    std::vector<std::pair<quint64, quint64>> chunks;
    chunks.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        chunks.emplace_back(quint64(offsets.GetUIntValue(i)), quint64(counts.GetUIntValue(i)));
    std::sort(chunks.begin(), chunks.end());
    const auto sameBytes = [](const std::pair<quint64, quint64>& a, const std::pair<quint64, quint64>& b) {
        return a == b && (a.first != 0 || a.second != 0);
    };
    chunks.erase(std::unique(chunks.begin(), chunks.end(), sameBytes), chunks.end());
    return declared <= MostPageBytes(
                           quint64(chunks.size()), [&](quint64 i) { return chunks[std::size_t(i)].first; },
                           [&](quint64 i) { return chunks[std::size_t(i)].second; }, fileSize, chunkBytes,
                           DecodedBound{ratio, densest.slack});
}

unsigned FallbackOrientation(const PContainerNode& root)
{
    unsigned orientation = 1;
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0 && Present(ifd0, "Orientation")) orientation = First(ifd0, "Orientation");
    const PContainerNode makerNote = root.FindContainer("/TMP/MakerNote");
    if (makerNote) {
        const PContainerNode info = makerNote.GetSubContainer("CameraInfo");
        if (info && Present(info, "CameraOrientation"))
            orientation = OrientationOfCameraInfo(First(info, "CameraOrientation"), orientation);
    }
    return orientation;
}

} // namespace

void TiffFileStruct::AddStdContainer(PContainerNode root)
{
    // The library holds the resolution as a float; the tag engine read the
    // directory's own fraction, the same number exactly (28.35 where the
    // library has 28.35000038).
    const PContainerNode first = root.FindContainer("/TMP/IFD0");
    for (auto [name, held] : {std::pair<const char*, double*>{"XResolution", &m_xResolution},
                              std::pair<const char*, double*>{"YResolution", &m_yResolution}}) {
        const PDataNode node = first ? first.GetDataNode(name) : PDataNode();
        if (node.isEmpty()) continue;
        const double read = node.GetValue(0).toDouble();
        if (read > 0 && float(read) == float(*held)) *held = read;
    }
    // Per axis of the pixels as read, upright, as Width() and Height() are.
    quint16 orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool quarter = orientation > 4;
    PContainerNode std = TakeContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", quarter ? m_yResolution : m_xResolution));
    std.AddNode(PDataNode("YResolution", quarter ? m_xResolution : m_yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(m_resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(Width())));
    std.AddNode(PDataNode("Height", uint(Height())));
    TakeContainer(TakeContainer(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QString("TIFF")));

    // The first directory's XMP packet stands where the other readers put
    // theirs, where every writer looks for it; among the directory's tags it
    // would reach only TIFF files.
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (!ifd0 || !Present(ifd0, "XMLPacket") || root.GetSubContainer("XMP")) return;
    const PDataNode node = ifd0.GetDataNode("XMLPacket");
    QByteArray packet = node.GetValue(0).toByteArray();
    const QVariant length = node.GetAttribute("Length");
    if (length.isValid() && length.toUInt() < unsigned(packet.size())) packet.truncate(int(length.toUInt()));
    if (!packet.isEmpty()) TakeContainer(root, "XMP").AddNode(PDataNode("XMP", packet));
}

bool TiffFileStruct::ChooseThumbnail(PContainerNode root, unsigned kindMask, unsigned minSize,
                                     ThumbnailChoice& choice)
{
    try {
        // The picture the previews stand for: the largest that a directory
        // of the file declares with its own sides and whose strips or tiles
        // can hold it. A directory of sides over a few bytes is no picture
        // that a preview of its size could cost less than.
        const quint64 fileSize = quint64(std::max<qint64>(Size(), 0));
        unsigned pictureWidth = 0, pictureHeight = 0;
        std::list<QByteArray> candidates;
        for (const EmbeddedImageList::ImageData_t& record :
             EmbeddedImageList::GetImageDataList(*this, root)) {
            if (EmbeddedImageList::Serves(record.kind, kindMask)) candidates.push_back(record.path);
            const PContainerNode directory = root.FindContainer(record.path);
            if (!directory || !Present(directory, "ImageWidth") || !Present(directory, "ImageLength") ||
                !DirectoryDataFits(directory, record.width, record.height, fileSize))
                continue;
            if (quint64(record.width) * record.height > quint64(pictureWidth) * pictureHeight)
                pictureWidth = record.width, pictureHeight = record.height;
        }
        if (candidates.empty()) return false;
        const unsigned fallback = FallbackOrientation(root);

        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const PContainerNode container = root.FindContainer(*it);
            if (!container) continue;
            const bool jpegData = Present(container, "JPEGInterchangeFormat") &&
                                  Present(container, "JPEGInterchangeFormatLength");
            unsigned width = 0, height = 0;
            if (Present(container, "ImageWidth") && Present(container, "ImageLength")) {
                width = First(container, "ImageWidth");
                height = First(container, "ImageLength");
            } else if (jpegData) {
                try {
                    JpegSource source(*this, container);
                    source.jpeg->ReadHeader(true, false);
                    width = source.jpeg->Width();
                    height = source.jpeg->Height();
                } catch (...) {
                    continue;
                }
            } else {
                continue;
            }
            if (std::max(width, height) < minSize && *it != candidates.front()) continue;
            // A JPEG larger than the picture it stands for is no preview of
            // it: it would cost more than the picture; nor is one of a file
            // that holds no picture at all.
            if (jpegData && (pictureWidth == 0 ||
                             !JpegFileStruct::PreviewFits(width, height, pictureWidth, pictureHeight)))
                continue;

            choice = ThumbnailChoice();
            choice.path = *it;
            if (jpegData) {
                choice.orientation =
                    Present(container, "Orientation") ? First(container, "Orientation") : fallback;
                return true;
            }
            if (!DeclaredSizeAllowed(width, height, 65535) ||
                !DirectoryDataFits(container, width, height, fileSize))
                continue;
            const toff_t directory = toff_t(container.GetAttribute("IFD").toULongLong());
            if (!SetDirectory(directory)) continue;
            choice.directory = directory;
            quint16 tagged = 0;
            choice.orientation = TIFFGetField(m_tiff, TIFFTAG_ORIENTATION, &tagged) ? tagged : fallback;
            return true;
        }
    } catch (...) {
    }
    return false;
}

bool TiffFileStruct::ReadThumbnail(PContainerNode root, const ThumbnailChoice& choice, PixelPlane& plane,
                                   ProgressData* progress)
{
    try {
        const PContainerNode container = root.FindContainer(choice.path);
        if (!container) return false;
        if (!choice.directory) {
            JpegSource source(*this, container);
            source.jpeg->ReadHeader(true, true);
            source.jpeg->ReadScaledImage(plane, 1, false, choice.orientation, progress);
            return true;
        }
        if (!SetDirectory(choice.directory)) return false;
        const bool fills = FillsMissingAlpha();
        SetFillsMissingAlpha(false);
        try {
            ReadScaledImage(plane, 1, choice.orientation, progress);
        } catch (...) {
            SetFillsMissingAlpha(fills);
            throw;
        }
        SetFillsMissingAlpha(fills);
        SmartPtr<CMM::cProfile> profile;
        if (!LoadICCProfile(profile))
            profile = FileFormatBase::StandardProfile(plane.channelSet(3).colorSpace());
        plane.setProfile(profile);
        return true;
    } catch (...) {
    }
    return false;
}

bool TiffFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned kindMask,
                                   unsigned minSize, ProgressData* progress)
{
    ThumbnailChoice choice;
    return ChooseThumbnail(root, kindMask, minSize, choice) && ReadThumbnail(root, choice, plane, progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
