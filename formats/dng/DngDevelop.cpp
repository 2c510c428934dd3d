// The DNG structure's own development entry points: the reader choice of the
// file's layout, the check of the data present against the declared size,
// the level steps, and the summary, preview sizes and preview image that the
// format front hands to the file dialog.
#include "formats/dng/DngFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/store/DataChannel.h"

#include <QIODevice>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

FileFormatError damagedFile()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

DataStorage::ChannelSet rgbChannels()
{
    return DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
}

// The most samples one byte of coded data can stand for, in the densest
// form each coding has: uncompressed data packs 8 / bits samples a byte; a
// lossless JPEG Huffman code takes at least one bit a sample; a PackBits
// repeat gives 129 bytes for 2; a lossy JPEG spends at least one bit on
// each 8 x 8 block of each component, and sampling factors as odd as 4 x 1
// against 1 x 4 let one bit stand for 128 pixels.
double samplesPerByte(unsigned compression, unsigned bits, int samplesPerPixel)
{
    switch (compression) {
    case 1:
        return 8.0 / double(std::max(1u, std::min(bits, 32u)));
    case 7:
        return 8.0;
    case 32773:
        return bits > 8 ? 129.0 / 4.0 : 129.0 / 2.0;
    case 34892:
        return 8.0 * 128.0 * double(std::max(samplesPerPixel, 1));
    default:
        return 0.0;
    }
}

// Truncated scaled side, as float arithmetic gives it; negatives are 0.
int scaledSide(int side, float scale)
{
    const float v = float(unsigned(std::max(side, 0))) * scale + 0.5f;
    if (!(v > 0.0f)) return 0;
    return v >= 2147483647.0f ? 2147483647 : int(v);
}

void fillOpaque(PixelPlane& plane)
{
    DataStorage::DataChannel* alpha = plane.channelWriteOnly(DataStorage::ChannelAlpha);
    if (!alpha) return;
    const unsigned short opaque = 65535;
    alpha->fillRect(RectT<int>(0, 0, plane.width(), plane.height()), &opaque);
}

} // namespace

void DngFileStruct::ReadRawImage(PixelPlane& plane, ProgressData* progress)
{
    const auto rgb = rgbChannels();
    const auto four = FourColorChannels();
    // Anything deeper than a byte (10, 12, 14 bits) is unpacked into 16-bit
    // samples: the 8-bit reader would keep only the low byte.
    const bool wide = bitsPerSample > 8;
    const int spp = samplesPerPixel;
    if (spp == 4 && wide)
        ReadImage<unsigned short, 4, SensorColor4>(plane, four, progress);
    else if (spp == 4)
        ReadImage<unsigned char, 4, SensorColor4>(plane, four, progress);
    else if (spp == 3 && wide)
        ReadImage<unsigned short, 3, SensorColor3>(plane, rgb, progress);
    else if (spp == 3)
        ReadImage<unsigned char, 3, SensorColor3>(plane, rgb, progress);
    else if (spp == 2 && cfaLayout == 2)
        ReadImage<unsigned short, 3, SensorColor2>(plane, rgb, progress);
    else if (spp == 2)
        ReadImage<unsigned short, 3, SensorColor>(plane, rgb, progress);
    else if (fourColors)
        ReadImage<unsigned short, 4, SensorColor>(plane, four, progress);
    else if (cfa6x6)
        ReadImage<unsigned short, 3, SensorColor6x6>(plane, rgb, progress);
    else if (exrLayout)
        ReadImage<unsigned short, 3, SensorColorEXR>(plane, rgb, progress);
    else if (cfaLayout == 2)
        ReadImage<unsigned short, 3, SensorColor2>(plane, rgb, progress);
    else
        ReadImage<unsigned short, 3, SensorColor>(plane, rgb, progress);
}

void DngFileStruct::CheckDataPresent()
{
    QIODevice* device = Device();
    if (!device || device->isSequential()) return;
    const qint64 fileBytes = std::max<qint64>(device->size(), 0);
    // The samples the strips or tiles can hold, each by its own bytes (its
    // count, or the rest of the file where a writer left the count 0; a
    // segment left out at offset 0 holds nothing: no DNG writer leaves one
    // out, and a file of such segments would cost a whole plane of zeros), and
    // never more than one segment's samples: segments that name one stored
    // segment each decode it again, and no other part of the file counts for
    // them. Segments that start past the end hold nothing. A file that ends
    // inside its data still opens with the rows read where the file is large
    // enough to have held them: the part of the data cut off counts once, up
    // to the bytes of the file that no segment's own bytes already counted.
    const double spp = double(std::max(samplesPerPixel, 1));
    const bool tiled = tileWidth != 0 && tileLength != 0;
    const double segmentSamples = tiled ? double(tileWidth) * double(tileLength) * spp
                                        : double(std::max(std::min(rowsPerSegment, sensorHeight), 1)) *
                                              double(std::max(sensorWidth, 0)) * spp;
    const double perByte = samplesPerByte(compression, bitsPerSample, samplesPerPixel);
    double fillable = 0.0;
    qint64 cut = 0;
    qint64 storedBytes = 0;
    for (std::size_t i = 0; i < segmentOffsets.size(); ++i) {
        const qint64 offset = segmentOffsets[i];
        if (SegmentLeftOut(i)) continue;
        if (offset >= fileBytes) continue;
        const bool counted = i < segmentByteCounts.size() && segmentByteCounts[i] != 0;
        const qint64 declaredBytes = counted ? qint64(segmentByteCounts[i]) : fileBytes - offset;
        const qint64 stored = std::min(declaredBytes, fileBytes - offset);
        cut = std::max(cut, declaredBytes - stored);
        storedBytes = std::min(storedBytes + stored, fileBytes);
        fillable += std::min(segmentSamples, double(stored) * perByte);
    }
    fillable += std::min(segmentSamples, double(std::min(cut, fileBytes - storedBytes)) * perByte);
    const double declared = double(std::max(activeWidth, 0)) * double(std::max(activeHeight, 0)) * spp;
    if (declared > fillable) throw damagedFile();
}

bool DngFileStruct::SegmentLeftOut(std::size_t segment) const
{
    return segment < segmentOffsets.size() && segment < segmentByteCounts.size() &&
           segmentOffsets[segment] == 0 && segmentByteCounts[segment] == 0;
}

double DngFileStruct::MostSegmentSamples(std::size_t segment) const
{
    QIODevice* device = Device();
    if (!device || segment >= segmentOffsets.size()) return 0.0;
    // A device that cannot tell its size holds what the counts declare.
    const bool sized = !device->isSequential();
    const qint64 fileBytes = sized ? std::max<qint64>(device->size(), 0) : 0;
    if (SegmentLeftOut(segment)) return std::numeric_limits<double>::max();
    const qint64 offset = segmentOffsets[segment];
    const qint64 count = segment < segmentByteCounts.size() ? qint64(segmentByteCounts[segment]) : 0;
    qint64 stored = count;
    if (sized)
        stored = offset >= fileBytes ? 0
                 : count != 0        ? std::min(count, fileBytes - offset)
                                     : fileBytes - offset;
    return double(stored) * samplesPerByte(compression, bitsPerSample, samplesPerPixel);
}

void DngFileStruct::Levels(PixelPlane& plane, ProgressData* progress)
{
    if (samplesPerPixel == 4)
        LinearLevels<4, SensorColor3, 4>(plane, progress);
    else if (samplesPerPixel == 3)
        LinearLevels<3, SensorColor3, 3>(plane, progress);
    else if (exrLayout)
        LinearLevels<3, SensorColorEXR, 1>(plane, progress);
    else if (fourColors)
        LinearLevels<4, SensorColor, 1>(plane, progress);
    else if (cfa6x6)
        LinearLevels<3, SensorColor6x6, 1>(plane, progress);
    else if (cfaLayout == 2)
        LinearLevels<3, SensorColor2, 1>(plane, progress);
    else
        LinearLevels<3, SensorColor, 1>(plane, progress);
}

void DngFileStruct::SubtractLinearBlack(PixelPlane& plane, ProgressData* progress)
{
    if (std::none_of(blackLevels.begin(), blackLevels.end(), [](unsigned short b) { return b != 0; })) return;
    // The range above the black level stretched to the white level, without
    // the white balance of the multipliers.
    const float white = float(std::max<unsigned short>(whiteLevel, 1));
    float gains[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t c = 0; c < 4 && c < blackLevels.size(); ++c)
        if (float(blackLevels[c]) < white) gains[c] = white / (white - float(blackLevels[c]));
    SetWhiteBalance(plane, blackLevels, gains, progress);
}

SizeT<int> DngFileStruct::ScaledSize() const
{
    SizeT<int> size(scaledSide(activeWidth, defaultScaleH), scaledSide(activeHeight, defaultScaleV));
    if (orientation > 4) std::swap(size.width, size.height);
    return size;
}

bool DngFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root)) return false;
    const SizeT<int> size = ScaledSize();
    info.width = size.width;
    info.height = size.height;
    info.bitsPerSample = int32_t(bitsPerSample);
    info.samplesPerPixel = 1;
    info.colorSpace = DataStorage::ColorSpaceRGB;
    return activeWidth != 0 && activeHeight != 0;
}

std::list<SizeT<int>> DngFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<SizeT<int>> sizes;
    for (const auto& entry : EmbeddedImageList::GetImageDataList(*this, root)) {
        if (!EmbeddedImageList::Serves(entry.kind, EmbeddedImageList::KindReduced)) continue;
        SizeT<int> size(int(entry.width), int(entry.height));
        if (orientation > 4) std::swap(size.width, size.height);
        sizes.push_back(size);
    }
    SizeT<int> reduced(scaledSide(activeWidth, defaultScaleH) / (cfaLayout == 2 ? 4 : 2),
                       scaledSide(activeHeight, defaultScaleV) / 2);
    if (orientation > 4) std::swap(reduced.width, reduced.height);
    sizes.push_front(reduced);
    return sizes;
}

bool DngFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size,
                                  ProgressData* progress)
{
    const auto images = EmbeddedImageList::GetImageDataList(*this, root);
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        if (!EmbeddedImageList::Serves(it->kind, EmbeddedImageList::KindReduced)) continue;
        if (std::max(it->width, it->height) < size) continue;
        // A preview that cannot be read (its data cannot fill its size, say)
        // leaves the raw data to make one.
        if (!it->path.isEmpty() && TiffFileStruct::LoadThumbnail(root, plane, 1, size, progress)) return true;
        break;
    }

    SetCodec();
    CheckDataPresent();
    const auto rgb = rgbChannels();
    const auto four = FourColorChannels();
    const bool wide = bitsPerSample > 8;
    const int spp = samplesPerPixel;
    // The reduced reads place colours by the 8 x 2 form; a 6 x 6 sensor is
    // read whole and demosaiced with its own pattern instead.
    const bool whole6x6 = spp < 2 && cfa6x6 && !fourColors;
    if (whole6x6) {
        ReadImage<unsigned short, 3, SensorColor6x6>(plane, rgb, progress);
    } else if (spp == 4 && wide) {
        ReadReducedImage<unsigned short, 4, SensorColor4, 2>(plane, four, progress);
    } else if (spp == 4) {
        ReadReducedImage<unsigned char, 4, SensorColor4, 2>(plane, four, progress);
    } else if (spp == 3 && wide) {
        ReadReducedImage<unsigned short, 3, SensorColor3, 2>(plane, rgb, progress);
    } else if (spp == 3) {
        ReadReducedImage<unsigned char, 3, SensorColor3, 2>(plane, rgb, progress);
    } else if (spp == 2) {
        if (cfaLayout == 2)
            ReadReducedImage<unsigned short, 3, SensorColor2, 4>(plane, rgb, progress);
        else
            ReadReducedImage<unsigned short, 3, SensorColor, 2>(plane, rgb, progress);
    } else if (fourColors) {
        ReadReducedImage<unsigned short, 4, SensorColor, 2>(plane, four, progress);
    } else if (cfaLayout == 2) {
        ReadReducedImage<unsigned short, 3, SensorColor2, 4>(plane, rgb, progress);
    } else {
        ReadReducedImage<unsigned short, 3, SensorColor, 2>(plane, rgb, progress);
    }

    // No row of the raw data could be read: a black thumbnail would pass
    // for the picture.
    if (rawRowsRead <= 0) throw damagedFile();
    ApplyOpcodeList(plane, opcodeList1);
    if (whole6x6)
        LinearLevels<3, SensorColor6x6, 1>(plane, progress);
    else if (spp == 4 || fourColors)
        LinearLevels<4, SensorColor3, 4>(plane, progress);
    else
        LinearLevels<3, SensorColor3, 3>(plane, progress);
    PreTransform();
    if (!demosaiced) {
        float gains[4];
        WhiteBalanceGains(gains, 4);
        SetWhiteBalance(plane, blackLevels, gains, progress);
    } else
        SubtractLinearBlack(plane, progress);
    if (whole6x6) FujiDeMosaic6x6(plane, cfaPattern, progress);
    ApplyOpcodeList(plane, opcodeList3);
    Rotate(plane, orientation);
    Transform(plane);
    fillOpaque(plane);
    SetToneCurve(plane, progress);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
