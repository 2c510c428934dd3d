// The CR2 structure's pixels: the lossless-JPEG header of the raw data, the
// sample stream cut into slices, the Bayer and the reduced-size decoders
// with the levels found on the way, and the embedded previews.
#include "formats/rawfronts/Cr2FileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawdecode/CanonHuffmanCodec.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

FileFormatError damaged()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// The stream's byte order, put back however the header read ends.
class ByteOrderScope
{
public:
    // The old order is stored by the initializers, before the body sets the new one. The stream is
    // held by reference and has to outlive the scope.
    ByteOrderScope(BaseReadWrite& stream, quint16 order) : m_stream(stream), m_order(stream.ByteOrder())
    {
        stream.SetByteOrder(order);
    }
    ~ByteOrderScope() { m_stream.SetByteOrder(m_order); }
    // A copy would put the old byte order back a second time, possibly in the middle of a later
    // read.
    ByteOrderScope(const ByteOrderScope&) = delete;
    ByteOrderScope& operator=(const ByteOrderScope&) = delete;

private:
    BaseReadWrite& m_stream;
    quint16 m_order;
};

// Folds a disabled progress object into null, so the decoders have one case to pass on to
// ProgressHelper.
ProgressData* usable(ProgressData* progress)
{
    return progress && !progress->disabled ? progress : nullptr;
}

PixelPlane newRgbPlane(int width, int height)
{
    return PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true),
                      DataStorage::ChannelTypeUInt16, SizeT<int>(width, height));
}

// Describes the rows of RGBstruct<unsigned short> that both decoders hand to setData.
DataStorage::PixelFormat rgb16()
{
    return DataStorage::PixelFormat(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false),
        DataStorage::ChannelTypeUInt16);
}

} // namespace

// Collects what the decoder needs from the JPEG segments and stops behind the scan header, where
// the coded samples begin. JPEG words are big-endian whatever the TIFF file uses. The frame header
// has to come before the scan header, which lowers the precision the former sets. A malformed
// segment gives false, a payload cut short throws.
bool Cr2FileStruct::ReadHeader()
{
    const ByteOrderScope bigEndian(*this, 0x4D4D);
    if (ReadWord() != 0xFFD8) return false;
    for (;;) {
        const quint16 marker = ReadWord();
        if ((marker >> 8) != 0xFF) return false;
        const quint16 length = ReadWord();
        // The length counts its own two bytes, so anything below 2 would make the payload
        // negative.
        if (length < 2) return false;
        const int payload = int(length) - 2;
        const auto readPayload = [&] {
            std::vector<unsigned char> bytes(std::size_t(payload), 0);
            if (payload > 0 && ReadBuffer(bytes.data(), payload) != payload)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            return bytes;
        };
        switch (marker) {
        case 0xFFC4:
            // Kept as raw bytes; SetCodec passes them to the codec.
            huffmanTableBytes = readPayload();
            break;
        case 0xFFC3: {
            const std::vector<unsigned char> p = readPayload();
            if (p.size() < 8) return false;
            samplePrecision = p[0];
            groupSize = p[5];
            const int s = p[7];
            // Byte 7 holds the first component's sampling factors, one in each half. 0x21 gives 2
            // * 1 - 1 = 1 extra luma sample, 0x22 gives 3, and 0x11 gives 0 for Bayer data. With
            // three components the group then has 4 or 6 samples.
            extraLumaCount = ((s & 0x0F) * (s >> 4) - 1) & 3;
            groupSize += extraLumaCount;
            break;
        }
        case 0xFFDA: {
            const std::vector<unsigned char> p = readPayload();
            if (p.empty()) return false;
            const std::size_t n = p[0];
            // A count byte, two bytes per component and three closing bytes have to be there. With
            // n = 2 that makes 8 bytes, with the predictor in byte 5 and the point transform in
            // the low half of byte 7.
            if (p.size() < 2 * n + 4) return false;
            jpegPredictor = p[2 * n + 1];
            // The point transform is the number of low bits dropped before coding, so the decoded
            // samples are that much narrower than the frame header says.
            samplePrecision -= p[2 * n + 3] & 0x0F;
            return true;
        }
        default:
            if (!Seek(quint64(Position() + payload))) return false;
            break;
        }
    }
}

// Call it after ReadHeader, whose tables and group layout it passes on.
void Cr2FileStruct::SetCodec()
{
    // The first prediction is half of the sample range, for example 8192 at 14 bits. A depth
    // outside 1 to 16 gives 0 instead of an invalid shift.
    const qint32 initial = bitsPerSample >= 1 && bitsPerSample <= 16 ? qint32(1) << (bitsPerSample - 1) : 0;
    const std::vector<quint8> tables(huffmanTableBytes.begin(), huffmanTableBytes.end());
    // The base class is named because this method hides the base's SetCodec. Negative counts are
    // raised to 0 before they become unsigned.
    TagsFileStruct::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::CanonHuffmanCodec(
        this, tables, initial, quint32(std::max(groupSize, 0)), quint32(std::max(extraLumaCount, 0)))));
}

// Makes a continuous stream out of decoded rows. Slices are not as wide as a coded row, so what
// one call leaves in rowBuffer is served by the next. With rows of 5000 and requests of 1700, the
// third request takes the last 1600 samples, decodes a row and takes 100 more.
bool Cr2FileStruct::ReadScanline(unsigned short* buffer, unsigned count)
{
    bool ok = true;
    const uint32_t width = uint32_t(rowBuffer.size());
    while (count > 0) {
        // A new row is decoded once rowReadIndex has reached the width, so that is where the index
        // has to stand for reading to begin with a fresh row.
        if (rowReadIndex >= width) {
            // An empty row buffer would let the loop copy nothing for ever.
            if (width == 0) return NoteRawRead(false);
            const qint32 got = ReadDecoded(rowBuffer.data(), width);
            ok = got == qint32(width);
            rowReadIndex = 0;
        }
        const uint32_t n = std::min<uint32_t>(count, width - rowReadIndex);
        std::memcpy(buffer, rowBuffer.data() + rowReadIndex, n * sizeof(unsigned short));
        buffer += n;
        rowReadIndex += n;
        count -= n;
    }
    return NoteRawRead(ok);
}

void Cr2FileStruct::CheckDataPresent() const
{
    CheckRawGeometry(*this, int(imageWidth), int(imageHeight));
    // Every coded sample takes at least one bit. A file that holds less than
    // a quarter of that is no photograph cut short: decoding its declared
    // frame would cost the memory of a full plane for blank rows.
    const quint64 size = quint64(std::max<qint64>(const_cast<Cr2FileStruct*>(this)->Size(), 0));
    // An offset behind the end of the file counts as no data instead of wrapping to a huge number.
    const quint64 held = size > rawDataOffset ? size - rawDataOffset : 0;
    const quint64 samples = quint64(sensorWidth) * quint64(sensorHeight);
    // Held bytes times 8 bits times 4, against one bit per sample: a frame of 6000 x 4000 needs at
    // least 750,000 bytes behind rawDataOffset.
    if (held * 8 * 4 < samples) throw damaged();
}

// The stream holds one vertical slice after another, each from top to bottom. Rows go into a
// sensor-wide work line, their uncropped part goes into the plane, and masked pixels are summed
// for the black level on the way. The slice widths must not add up to more than sensorWidth, the
// length of the work line.
void Cr2FileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    CheckDataPresent();
    const int width = int(imageWidth);
    const int height = int(imageHeight);
    PixelPlane mosaic = newRgbPlane(width, height);
    // Handed over before decoding, so a return in the middle leaves the caller a plane with the
    // rows stored so far.
    plane.swap(mosaic);
    const QByteArray pattern = cfaPattern;
    const char* codes = pattern.constData();
    // One bin per 16-bit value, so a sample can be used as an index without a test.
    histograms.assign(3, std::vector<unsigned int>(65536, 0));
    std::vector<unsigned short> work(std::size_t(sensorWidth), 0);

    // Output width of each slice; a crop wider than its slice gives none.
    const std::size_t slices = sliceWidths.size();
    std::vector<int> outWidths(slices, 0);
    int widest = 0;
    for (std::size_t s = 0; s < slices; ++s) {
        // Signed and wide, so that a crop can take it below zero without wrapping. Two slices of
        // 1000 with crops of 100 and 20 give 900 and 980 columns.
        long long f = sliceWidths[s];
        if (s == 0) f -= cropLeft;
        if (s + 1 == slices) f -= cropRight;
        outWidths[s] = int(std::max<long long>(f, 0));
        widest = std::max(widest, outWidths[s]);
    }
    // A slice's rows reach the store by bands of one tile row: the store is
    // tiled, so each tile is entered once per band instead of once per row.
    constexpr int kBandRows = 64;
    std::vector<RGBstruct<unsigned short>> band(std::size_t(std::max(widest, 1)) * kBandRows);
    const DataStorage::PixelFormat format = rgb16();

    ProgressHelper helper(usable(progress), int(slices) * height);
    uint32_t sums[3] = {0, 0, 0};
    uint32_t counts[3] = {0, 0, 0};
    uint32_t x0 = 0;
    int column = 0;
    for (std::size_t s = 0; s < slices; ++s) {
        const uint32_t w = sliceWidths[s];
        const uint32_t x1 = x0 + w;
        const int f = outWidths[s];
        unsigned short* at = work.data() + x0;
        for (int r = 0; r < cropTop; ++r) {
            // The rows above the picture have to be decoded even if nothing is taken from them,
            // because the stream has no other way to reach the first picture row.
            if (!ReadScanline(at, w)) return;
            if (blackMaskTop < uint32_t(cropTop)) {
                const uint32_t from = std::max(x0, blackMaskLeft);
                const uint32_t to = std::min(x1, blackMaskRight);
                for (uint32_t i = from; i < to; ++i) {
                    // Rows and columns are counted from the picture's corner. Row cropTop - 1
                    // gives -1, which & 7 turns into 7, so the pattern continues upwards. Adding
                    // cropLeft gives the same parity as subtracting it and cannot go below zero.
                    const int c = codes[((r - cropTop) & 7) * 2 + ((i + uint32_t(cropLeft)) & 1)] % 3;
                    sums[c] += work[i];
                    ++counts[c];
                }
            }
        }
        // The mask at the left is summed only in a slice that holds it whole, so the work line has
        // fresh samples for all of its columns.
        const bool maskInSlice =
            blackMaskLeft < uint32_t(cropLeft) && x0 < blackMaskLeft && blackMaskRight < x1;
        const uint32_t start = x0 + (s == 0 ? uint32_t(cropLeft) : 0u);
        int bandTop = 0;
        // Stores the rows from bandTop up to bottom and starts the next band there. An empty band
        // or a slice without output columns stores nothing.
        auto flush = [&](int bottom) {
            if (f > 0 && bottom > bandTop)
                DataStorage::setData(plane, RectT<int>(column, bandTop, column + f, bottom), band.data(),
                                     unsigned(f) * sizeof(RGBstruct<unsigned short>), format);
            bandTop = bottom;
        };
        for (int j = 0; j < height; ++j) {
            if (!ReadScanline(at, w)) {
                // Keeps the complete rows of the unfinished band. The return leaves the levels
                // alone, since they would come from part of the frame.
                flush(j);
                return;
            }
            if (maskInSlice) {
                for (uint32_t i = blackMaskLeft; i < blackMaskRight; ++i) {
                    const int c = codes[(j & 7) * 2 + ((i + uint32_t(cropLeft)) & 1)] % 3;
                    sums[c] += work[i];
                    ++counts[c];
                }
            }
            // The colour follows the output column: a slice that starts at
            // an odd column must not swap the pattern's columns.
            const char* rowCodes = codes + (j & 7) * 2;
            // Rows are packed at this slice's own width f, not at the widest one, and flush gives
            // setData the same stride.
            RGBstruct<unsigned short>* row = band.data() + std::size_t(j - bandTop) * std::size_t(f);
            for (int k = 0; k < f; ++k) {
                const unsigned short v = work[start + uint32_t(k)];
                const int c = rowCodes[(column + k) & 1] % 3;
                ++histograms[std::size_t(c)][v];
                RGBstruct<unsigned short>& pixel = row[k];
                // The pixel gets its one measured colour and 0 in the others. The band is reused,
                // so values of earlier rows have to be cleared.
                pixel = {0, 0, 0};
                (c == 0 ? pixel.red : c == 1 ? pixel.green : pixel.blue) = v;
            }
            if (j + 1 - bandTop == kBandRows || j + 1 == height) flush(j + 1);
            helper.NextStep();
        }
        // The rows below the picture are read and dropped; otherwise the next slice would start
        // too early in the stream.
        for (int r = 0; r < cropBottom; ++r)
            if (!ReadScanline(at, w)) return;
        // Two positions advance side by side: x0 by the full slice on the sensor, column by the
        // cropped width in the plane.
        x0 = x1;
        column += f;
    }

    // Black levels that are already known are kept, and whiteLevel stays as it is with them.
    if (!blackLevels.empty()) return;
    RGBstruct<unsigned short> black{0, 0, 0};
    // The mean of the masked pixels is used if all three colours were seen there, which also rules
    // out a division by zero. Otherwise the level is estimated from the histograms, with the
    // counts of a Bayer mosaic: a quarter of the pixels red, half green, a quarter blue.
    if (counts[0] != 0 && counts[1] != 0 && counts[2] != 0) {
        black = {static_cast<unsigned short>(sums[0] / counts[0]),
                 static_cast<unsigned short>(sums[1] / counts[1]),
                 static_cast<unsigned short>(sums[2] / counts[2])};
    } else {
        const uint32_t n = imageWidth * imageHeight;
        black = {static_cast<unsigned short>(GetMinimum(histograms[0], n / 4)),
                 static_cast<unsigned short>(GetMinimum(histograms[1], n / 2)),
                 static_cast<unsigned short>(GetMinimum(histograms[2], n / 4))};
    }
    // A coloured black would tint the shadows: keep its lightness only.
    LabStruct<float> lab{0, 0, 0};
    RGBtoLAB(lab, black);
    lab.a = 0;
    lab.b = 0;
    RGBstruct<unsigned short> neutral{0, 0, 0};
    LABtoRGB(neutral, lab);
    blackLevels = {neutral.red, neutral.green, neutral.blue};
    const unsigned short lowest = *std::min_element(blackLevels.begin(), blackLevels.end());
    // The white level becomes a range above the lowest black: 15000 with a black of 1000 gives
    // 14000. At or below the black it is 0 instead of wrapping.
    whiteLevel = whiteLevel > lowest ? static_cast<unsigned short>(whiteLevel - lowest) : 0;
}

// Each group holds the luma samples first and one cb and one cr at its end, and makes two pixels
// in each of rowsPerDecode rows. The result is full RGB, written row by row for one slice after
// another.
void Cr2FileStruct::ReadImage15(PixelPlane& plane, ProgressData* progress)
{
    // Without subsampled chroma no group makes a pixel pair: such a frame
    // would be read to its end for nothing.
    if (groupSize < 4) throw damaged();
    CheckDataPresent();
    const int width = int(imageWidth);
    const int height = int(imageHeight);
    PixelPlane fresh = newRgbPlane(width, height);
    plane.swap(fresh);
    histograms.assign(3, std::vector<unsigned int>(65536, 0));

    const std::size_t slices = sliceWidths.size();
    const uint32_t g = uint32_t(groupSize);
    std::vector<int> outWidths(slices, 0);
    int widest = 0;
    for (std::size_t s = 0; s < slices; ++s) {
        // Two pixels per group: a slice of 1200 samples gives 600 columns with groups of 4 and 400
        // with groups of 6.
        long long w = (long long)(sliceWidths[s] * 2u / g);
        if (s == 0) w -= cropLeft;
        outWidths[s] = int(std::max<long long>(w, 0));
        widest = std::max(widest, outWidths[s]);
    }
    // Pixels are written in pairs, so with an odd width the last pair reaches one past it.
    std::vector<RGBstruct<unsigned short>> row(std::size_t(widest) + 2);
    const DataStorage::PixelFormat format = rgb16();
    // Groups of 4 give one picture row per decoded line, groups of 6 give two.
    const int rowsPerDecode = groupSize / 2 - 1;
    const bool newer = modelId > 0x80000217u;
    const int hue = 4 * (extraLumaCount + 1);

    // Turns luma and chroma into RGB and counts the result in the histograms. Chroma is centred on
    // 16384, and the model id picks one of two formulas. In the older one, y 1000 with cb 16384
    // and cr 16484 gives red 588, green 438 and blue 488.
    const auto convert = [&](int y, int cb, int cr, RGBstruct<unsigned short>& out) {
        int red, green, blue;
        if (newer) {
            const int cbp = qint16(quint16(hue + 4 * (cb - 16384)));
            const int crp = qint16(quint16(hue + 4 * (cr - 16384)));
            red = y + (22929 * crp + 200 * cbp) / 16384;
            green = y + (-5640 * cbp - 11751 * crp) / 16384;
            blue = y + (29040 * cbp - 101 * crp) / 16384;
            // The larger factors of this formula can leave the 16-bit range at both ends, so both
            // are cut before the values index the histograms.
            red = std::min(std::max(red, 0), 65535);
            green = std::min(std::max(green, 0), 65535);
            blue = std::min(std::max(blue, 0), 65535);
        } else {
            const int cbo = qint16(quint16(cb - 16384));
            const int cro = qint16(quint16(cr - 16384));
            const int t = (cro * 2048 + cbo * 778) / 4096;
            // A lower bound is enough here: y and the chroma offsets are at most 32767, and their
            // sum less 512 still fits into 16 bits.
            red = std::max(y + cro - 512, 0);
            green = std::max(y - t - 512, 0);
            blue = std::max(y + cbo - 512, 0);
        }
        out = {static_cast<unsigned short>(red), static_cast<unsigned short>(green),
               static_cast<unsigned short>(blue)};
        ++histograms[0][out.red];
        ++histograms[1][out.green];
        ++histograms[2][out.blue];
    };

    ProgressHelper helper(usable(progress), int(slices) * height);
    int column = 0;
    for (std::size_t s = 0; s < slices; ++s) {
        const uint32_t n = sliceWidths[s];
        const int w = outWidths[s];
        std::vector<unsigned short> work(std::size_t(n), 0);
        for (int r = 0; r < cropTop; ++r)
            if (!ReadScanline(work.data(), n)) return;
        int y = 0;
        while (y < height) {
            if (!ReadScanline(work.data(), n)) break;
            for (int r = 0; r < rowsPerDecode; ++r) {
                int produced = 0;
                // Stops at the slice's output width or when no whole group is left, so a partial
                // group at the end is not read past.
                for (uint32_t at = s == 0 ? uint32_t(cropLeft) : 0u; produced < w && at + g <= n; at += g) {
                    const unsigned short* group = work.data() + at;
                    // With g = 6 and r = 1, the luma samples are 2 and 3, while cb and cr are 4
                    // and 5 for both rows.
                    const int y0 = qint16(group[2 * r]);
                    const int y1 = qint16(group[2 * r + 1]);
                    const int cb = group[g - 2];
                    const int cr = group[g - 1];
                    convert(y0, cb, cr, row[std::size_t(produced)]);
                    convert(y1, cb, cr, row[std::size_t(produced) + 1]);
                    produced += 2;
                }
                // Leaves out the extra pixel of a last pair when the width is odd.
                const int stored = std::min(produced, w);
                if (stored > 0)
                    DataStorage::setData(plane, RectT<int>(column, y, column + stored, y + 1), row.data(),
                                         unsigned(stored) * sizeof(RGBstruct<unsigned short>), format);
                helper.NextStep();
                ++y;
            }
        }
        for (int r = 0; r < cropBottom; ++r)
            if (!ReadScanline(work.data(), n)) return;
        column += w;
    }

    // Every pixel already has three colours, so the plane must not be interpolated like a mosaic.
    demosaiced = true;
    const uint32_t total = imageWidth * imageHeight;
    if (blackLevels.empty()) {
        // The largest of the three estimates serves all channels, so taking off the black does not
        // shift the colours.
        const unsigned b =
            std::max({GetMinimum(histograms[0], total / 4), GetMinimum(histograms[1], total / 2),
                      GetMinimum(histograms[2], total / 4)});
        const auto level = static_cast<unsigned short>(b);
        blackLevels = {level, level, level};
    }
    uint32_t widestRange = 0;
    for (int c = 0; c < 3; ++c)
        widestRange = std::max(widestRange, GetMaximum(histograms[std::size_t(c)], total / 4) -
                                                uint32_t(blackLevels[std::size_t(c)]));
    // The range found in the picture can lower the white level but not raise it.
    whiteLevel = static_cast<unsigned short>(std::min<uint32_t>(whiteLevel, widestRange));
}

// Lists reduced and full-size previews. It leaves out "/TMP/IFD2" and filters by kind just as
// LoadThumbnail does, so the two have to be changed together.
std::list<SizeT<int>> Cr2FileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<SizeT<int>> sizes;
    for (const auto& entry : EmbeddedImageList::GetImageDataList(*this, root)) {
        if (entry.path == "/TMP/IFD2") continue;
        if (!EmbeddedImageList::Serves(entry.kind,
                                       EmbeddedImageList::KindReduced | EmbeddedImageList::KindFullSize))
            continue;
        sizes.emplace_back(int(entry.width), int(entry.height));
    }
    return sizes;
}

bool Cr2FileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size,
                                  ProgressData* progress)
{
    // The previews stand for the raw frame: a file whose raw data cannot
    // hold the frame it declares has no picture for them to stand for.
    try {
        CheckDataPresent();
    } catch (...) {
        // The damage that CheckDataPresent throws for becomes a plain false here.
        return false;
    }
    const auto list = EmbeddedImageList::GetImageDataList(*this, root);
    // Goes through the list from its end and takes the first preview whose longer side reaches the
    // size asked for; smaller ones are passed over.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->path == "/TMP/IFD2") continue;
        if (!EmbeddedImageList::Serves(it->kind,
                                       EmbeddedImageList::KindReduced | EmbeddedImageList::KindFullSize))
            continue;
        if (std::max(it->width, it->height) < size) continue;
        // Compression 6 means a JPEG stream, which is decoded below; any other preview is left to
        // the TIFF base class.
        if (it->compression != 6) return TiffFileStruct::LoadThumbnail(root, plane, 3, size, progress);
        if (it->offset == 0) return true;
        // Decodes from this structure's own stream at the preview's offset.
        JpegFileStruct jpeg(this, it->offset);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        jpeg.ReadScaledImage(plane, 1, /*withAlpha=*/false, orientation, progress);
        return true;
    }
    // No preview was large enough: the plane is untouched and the result is still true, so true
    // alone does not mean that a picture was loaded.
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
