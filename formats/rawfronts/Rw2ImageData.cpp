// The RW2 structure's pixels: the codec chosen by the compression key, the
// sensor lines into a mosaic plane at full size or combined 2 x 2 at half
// size, and the JpgFromRaw preview for thumbnails and the list of sizes.
#include "formats/rawfronts/Rw2FileStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/rawdecode/PackedRaw.h"
#include "formats/rawdecode/PanasonicCodec.h"
#include "formats/rawdecode/PanasonicUnpacked.h"
#include "formats/rawfronts/MosaicRows.h"

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// The file offset of IFD0's JpgFromRaw, or -1 when the file has none.
qint64 previewOffset(const PContainerNode& node)
{
    // Every missing piece gives -1: no IFD0, an empty tag or no Offset attribute. Both callers
    // also refuse offsets above 32 bits, because JpegFileStruct is given an unsigned one.
    const PContainerNode ifd0 = node.FindContainer("TMP/IFD0");
    if (!ifd0) return -1;
    const PDataNode preview = ifd0.GetDataNode("JpgFromRaw");
    if (preview.isEmpty()) return -1;
    const QVariant offset = preview.GetAttribute("Offset");
    return offset.isValid() ? qint64(offset.toULongLong()) : -1;
}

} // namespace

// Needs codecKey and bitsPerSample from ReadMetaData and must run before lines are read. An
// unknown key is not an error: it selects the unpacked reader, which is told the bit depth.
void Rw2FileStruct::SetCodec()
{
    Codecs::BaseCodec* codec = nullptr;
    switch (codecKey) {
    case 343162:
        codec = new Codecs::PackedRaw(this);
        break;
    case 343163:
        codec = new Codecs::PanasonicCodec(this, 0);
        break;
    case 343164:
        codec = new Codecs::PanasonicCodec(this, 8200);
        break;
    default:
        codec = new Codecs::PanasonicUnpacked(this, qint32(bitsPerSample));
        break;
    }
    // The shared pointer takes over the codec created above. The base class has to be named
    // because this class's own SetCodec hides the one with a parameter.
    TagsFileStruct::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(codec));
}

void Rw2FileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadMosaicLines(plane, progress);
}

// Expects the codec to be set and the strip walk to be at its start. An odd last visible column or
// row is dropped by the halving.
void Rw2FileStruct::ReadScaledImage(PixelPlane& plane, ProgressData* progress)
{
    const int width = int(visibleWidth / 2);
    const int height = int(visibleHeight / 2);
    MosaicRows rows(plane, *this, width, height, /*withAlpha=*/false);
    ProgressHelper helper(progress, height);
    // The buffers hold a full sensor line, margins included, because lines are read whole and
    // cropped afterwards by index.
    std::vector<unsigned short> a(static_cast<std::size_t>(sensorWidth));
    std::vector<unsigned short> b(static_cast<std::size_t>(sensorWidth));

    // Lines come only in sequence, so the top margin is read and thrown away.
    for (int i = 0; i < cropTop; ++i)
        if (!ReadScanline(a.data(), unsigned(sensorWidth))) return;

    for (int r = 0; r < height; ++r) {
        // A line that can't be read ends the loop, but the rows already written stay and the black
        // levels are still estimated.
        if (!ReadScanline(a.data(), unsigned(sensorWidth)) || !ReadScanline(b.data(), unsigned(sensorWidth)))
            break;
        // The pattern repeats every eight rows and counts from the first visible line, not from
        // the first sensor line. For r = 5 the rows are 10 and 11, which wrap to 2 and 3 and start
        // at entries 4 and 6.
        const char* top = cfaPattern.constData() + ((2 * r) & 7) * 2;
        const char* bottom = cfaPattern.constData() + ((2 * r + 1) & 7) * 2;
        // The two greens of a cell lie on a diagonal, so the first entry tells where all four
        // samples are. For 1, 0 above 2, 1 green comes first, c1 is 0 and c2 is 2; for 0, 1 above
        // 1, 2 it does not, with the same c1 and c2.
        const bool greenFirst = top[0] == 1;
        const int c1 = greenFirst ? top[1] : top[0];
        const int c2 = greenFirst ? bottom[0] : bottom[1];
        for (int x = 0; x < width; ++x) {
            // The highest index read is cropLeft + 2 * width - 1, so the visible area must lie
            // within the sensor line.
            const std::size_t i = std::size_t(cropLeft + 2 * x);
            unsigned short va, vb, green;
            if (greenFirst) {
                va = a[i + 1];
                vb = b[i];
                // The sum of two 16-bit samples can need 17 bits, so it is formed as unsigned; the
                // halving rounds down, 100 and 101 giving 100.
                green = (unsigned short)((unsigned(b[i + 1]) + a[i]) >> 1);
            } else {
                va = a[i];
                vb = b[i + 1];
                green = (unsigned short)((unsigned(a[i + 1]) + b[i]) >> 1);
            }
            RGBstruct<unsigned short>& pixel = rows.Pixel(x);
            pixel = {0, 0, 0};
            rows.Add(pixel, 1, green);
            rows.Add(pixel, c1, va);
            rows.Add(pixel, c2, vb);
        }
        rows.Write(r);
        helper.NextStep();
    }
    EstimateBlackLevels(*this, visibleWidth, visibleHeight);
}

// Gives at most one size, that of the preview; a missing or damaged preview gives an empty list,
// not an exception.
std::list<SizeT<int>> Rw2FileStruct::GetSizesOfImages(PContainerNode node)
{
    std::list<SizeT<int>> sizes;
    const qint64 offset = previewOffset(node);
    if (offset < 0 || offset > 0xFFFFFFFFll) return sizes;
    try {
        JpegFileStruct jpeg(this, unsigned(offset));
        if (jpeg.ReadHeader(false, false) == JPEG_HEADER_OK)
            sizes.push_back(SizeT<int>(int(jpeg.Width()), int(jpeg.Height())));
    } catch (...) {
        sizes.clear();
    }
    return sizes;
}

// Tries the embedded preview first and develops the raw data only if that fails. maxSize steers
// the preview's scale alone: the raw path gives half the visible size whatever was asked. False is
// returned only when the raw path throws.
bool Rw2FileStruct::LoadThumbnail(PContainerNode node, PixelPlane& plane, unsigned int maxSize,
                                  ProgressData* progress)
{
    const qint64 offset = previewOffset(node);
    if (offset >= 0 && offset <= 0xFFFFFFFFll) {
        try {
            JpegFileStruct jpeg(this, unsigned(offset));
            if (jpeg.ReadHeader(true, false) == JPEG_HEADER_OK) {
                const unsigned w = jpeg.Width();
                const unsigned h = jpeg.Height();
                // The coarsest DCT scale at which one side still reaches maxSize.
                unsigned n = 8;
                // n divides the preview's size and goes 8, 4, 2, 1. For 1920 x 1440 and a maxSize
                // of 500, 240 and 480 are too small but 960 is enough, so n is 2. If no step
                // reaches maxSize, n ends at 1, the full size.
                for (int i = 0; i < 3; ++i) {
                    if (maxSize <= w / n || maxSize <= h / n) break;
                    n /= 2;
                }
                jpeg.ReadScaledImage(plane, n, /*withAlpha=*/false, orientation, progress);
                return true;
            }
        } catch (...) {
            // A damaged preview leaves the thumbnail to the raw data.
        }
    }
    try {
        // Develop the raw data at half size; the cells are already full
        // colour, so no demosaicing runs.
        stripIndex = 0;
        // Together with stripIndex this restores the state that ReadMetaData left, so that reading
        // begins at the first strip again.
        rowsReadInStrip = rowsPerStrip;
        SetCodec();
        ReadScaledImage(plane, progress);
        SetMatrix();
        PreTransform();
        // Has to follow ReadScaledImage, which runs the black level estimate at its end, and
        // precede Transform, while the channels are still the sensor's own.
        SetWhiteBalance(plane, blackLevels, multipliers, progress);
        Rotate(plane, orientation);
        Transform(plane);
        SetToneCurve(plane, progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
