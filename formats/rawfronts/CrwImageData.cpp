// The CRW structure's pixels: the choice of the raw decoder, the Bayer and
// four-colour readers at full and half size with the levels and balance
// found on the way, the summary and the embedded previews.
#include "formats/rawfronts/CrwFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/raw/RawGeometry.h"
#include "formats/rawdecode/CRWHuffmanCodec.h"
#include "formats/rawdecode/Canon10Bit.h"
#include "formats/rawfronts/RawPipelineFront.h"
#include "formats/rawfronts/RawStructHelpers.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Turns the raw data of one opened file into planes, and says beforehand how large the pictures
// are and which preview will do. A raw read needs the metadata pass first and then SetCodec; after
// that rows are pulled strictly in order through ReadScanline, spread into pixels by the colour
// codes of cfaPattern, counted in histograms and handed to the plane through a BandedRows. The
// black levels, and for four-colour sensors without a known balance the gains, are then worked out
// from those histograms. GetImageInfo runs the metadata pass itself, while the other methods
// expect it done.
ProgressData* usable(ProgressData* progress)
{
    return progress && !progress->disabled ? progress : nullptr;
}

// The order matches the colour codes 0 to 3 in channelOf, so histogram k, blackLevels[k] and
// multipliers[k] all belong to channel k. Changing it here alone would send samples to the wrong
// plane.
DataStorage::ChannelSet gcmyChannels()
{
    return DataStorage::ChannelSet(4, DataStorage::ChannelGreen, DataStorage::ChannelCyan,
                                   DataStorage::ChannelMagenta, DataStorage::ChannelYellow);
}

// Has no alpha, to match the three samples of an RGBstruct. ReadImage writes rows in this format
// into a plane that does have alpha, so no alpha value goes along with them.
DataStorage::PixelFormat rgb16()
{
    return DataStorage::PixelFormat(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false),
        DataStorage::ChannelTypeUInt16);
}

DataStorage::PixelFormat gcmy16()
{
    return DataStorage::PixelFormat(gcmyChannels(), DataStorage::ChannelTypeUInt16);
}

unsigned short& channelOf(RGBstruct<unsigned short>& pixel, int k)
{
    return k == 0 ? pixel.red : k == 1 ? pixel.green : pixel.blue;
}

// Only the low two bits of k count, so a code taken straight from the pattern can not miss a
// channel.
unsigned short& channelOf(GCMYstruct<unsigned short>& pixel, int k)
{
    switch (k & 3) {
    case 0:
        return pixel.green;
    case 1:
        return pixel.cyan;
    case 2:
        return pixel.magenta;
    default:
        return pixel.yellow;
    }
}

// Owns the rows written and not yet in the plane. Rows written one after
// another reach the plane by bands of one tile row (the store is tiled, so
// each tile is entered once per band instead of once per row), and the rows
// written so far reach it when the writer goes, by any way out: a decode
// that fails keeps the rows read before it.
template <class Pixel> class BandedRows
{
public:
    BandedRows(PixelPlane& plane, const DataStorage::PixelFormat& format) : m_plane(plane), m_format(format)
    {
    }
    // Two writers holding the same pending rows would both flush them, so copying is off.
    BandedRows(const BandedRows&) = delete;
    BandedRows& operator=(const BandedRows&) = delete;
    ~BandedRows()
    {
        // An exception leaving a destructor while another one unwinds would end the program, so a
        // failed last flush is dropped. The readers call Flush themselves when their loop ends,
        // and there its error does reach the caller.
        try {
            Flush();
        } catch (...) {
        }
    }

    void Write(int y, const std::vector<Pixel>& row)
    {
        if (row.empty()) return;
        // The buffer holds one solid rectangle, so a gap, a step back or a new width starts
        // another band. After rows 0 to 9, a row 12 first sends those ten out.
        if (m_count > 0 && (y != m_top + m_count || row.size() != m_width)) Flush();
        if (m_count == 0) {
            m_top = y;
            m_width = row.size();
            // Room for a full band is made when its first row arrives. The flush at the end of
            // Write keeps m_count from passing 64, so the copy stays inside.
            m_rows.resize(m_width * std::size_t(kRows));
        }
        std::copy(row.begin(), row.end(), m_rows.begin() + std::ptrdiff_t(std::size_t(m_count) * m_width));
        ++m_count;
        // Bands end on multiples of 64 and not after 64 rows: one begun at row 10 is sent after
        // row 63 with 54 rows, and the next one starts in line with the tiles.
        if ((m_top + m_count) % kRows == 0) Flush();
    }

    void Flush()
    {
        if (m_count == 0) return;
        const int count = m_count;
        // Cleared before the write so that, if setData throws, the destructor does not try the
        // same rows again.
        m_count = 0;
        DataStorage::setData(m_plane, RectT<int>(0, m_top, int(m_width), m_top + count), m_rows.data(),
                             unsigned(m_width * sizeof(Pixel)), m_format);
    }

private:
    // Should stay the tile height of the plane's store. Another value would still give the right
    // pixels, but would enter tiles more often.
    static constexpr int kRows = 64;
    PixelPlane& m_plane;
    const DataStorage::PixelFormat m_format;
    std::vector<Pixel> m_rows;
    std::size_t m_width = 0;
    int m_top = 0;
    int m_count = 0;
};

} // namespace

// Takes up to 16384 steps from rawDataOffset, a step being one byte, or an FF together with the
// byte after it. The first FF followed by something other than 0 gives true at once. If each FF
// seen had a 0 behind it, as where a coder stuffs a zero after FF, the answer is false; with no FF
// at all it is true. The stream is left where the scan ended, which is one reason why SetCodec
// seeks again.
bool CrwFileStruct::HasLowbits()
{
    if (!Seek(rawDataOffset))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    bool sawMarker = false;
    for (int token = 0; token < 16384; ++token) {
        if (GetChar() != 0xFF) continue;
        if (GetChar() != 0) return true;
        sawMarker = true;
    }
    return !sawMarker;
}

// Twelve-bit data goes to the Huffman codec, which then also gets the sensor height. Of the
// ten-bit files, the Pro70 and the headerless dumps use Canon10Bit and the rest the Huffman codec
// without a height. ReadCiff and ReadHeaderless set ten bits for those two, so the first test does
// not catch them. Has to come before the first ReadScanline.
void CrwFileStruct::SetCodec()
{
    // A file without raw data has no offset to read from: nothing to decode.
    if (!m_rawDataKnown) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    if (!Seek(rawDataOffset))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    // A negative width would turn into a huge unsigned one (-1 into 4294967295), so it is held at
    // 0.
    const quint32 rowWidth = quint32(std::max(sensorWidth, 0));
    Codecs::BaseCodec* codec = nullptr;
    if (bitsPerSample == 12)
        codec = new Codecs::CRWHuffmanCodec(this, rowWidth, quint32(std::max(sensorHeight, 0)), huffmanTable);
    else if (model == QLatin1String("Canon PowerShot Pro70") || headerless)
        codec = new Codecs::Canon10Bit(this);
    else
        codec = new Codecs::CRWHuffmanCodec(this, rowWidth, huffmanTable);
    // The base class is named because this method hides its SetCodec. The shared pointer takes
    // ownership of the codec, which itself works on this object as its stream.
    BaseReadWrite::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(codec));
}

// A row that arrives short counts as failed as a whole. Each result, good or bad, goes through
// NoteRawRead, so raw rows should be read here and not by calling ReadDecoded.
bool CrwFileStruct::ReadScanline(unsigned short* buffer, unsigned count)
{
    return NoteRawRead(ReadDecoded(buffer, count) == qint32(count));
}

// Throws when the declared frame is refused. The readers call it before they make their plane, so
// a refused file leaves the caller's plane as it was.
void CrwFileStruct::CheckPlaneGeometry()
{
    CheckRawGeometry(*this, int(width), int(height));
    // Even a flat frame costs its coded blocks some bits: a file that holds
    // far less than that is no photograph cut short, and its declared frame
    // must not cost the memory of a full plane.
    RawStruct::CheckHeldData(*this, rawDataOffset, sensorWidth, sensorHeight, 1.0 / 64);
}

// Each pixel gets its one sample in the channel its colour code names and 0 in the other two; the
// gaps are not filled here. If a row can not be read, the rows before it stay and the levels are
// still taken from what was counted. Only a failure above the crop returns before that.
void CrwFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    CheckPlaneGeometry();
    const int w = int(width);
    const int h = int(height);
    PixelPlane fresh(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true),
                     DataStorage::ChannelTypeUInt16, SizeT<int>(w, h));
    // The new plane goes in before a row is read, so a read that breaks off still leaves a plane
    // of the full size.
    plane.swap(fresh);
    histograms.assign(3, std::vector<unsigned int>(65536, 0));
    ProgressHelper helper(usable(progress), h);
    const char* codes = cfaPattern.constData();
    std::vector<unsigned short> raw(std::size_t(sensorWidth), 0);
    std::vector<RGBstruct<unsigned short>> row(static_cast<std::size_t>(w));
    const DataStorage::PixelFormat format = rgb16();
    BandedRows<RGBstruct<unsigned short>> rows(plane, format);
    // Rows are decoded at full sensor width and looked at from cropLeft on, so cropLeft + w must
    // not pass sensorWidth.
    const unsigned short* image = raw.data() + cropLeft;

    // The rows above the crop have to be decoded to get past them, as the codec delivers rows in
    // order. Here they count in the histograms too, while the four-colour and half-size readers
    // only pass over them.
    for (int r = 0; r < cropTop; ++r) {
        if (!ReadScanline(raw.data(), unsigned(sensorWidth))) return;
        const char* rowCodes = codes + (r & 7) * 2;
        for (int i = 0; i < w; ++i)
            ++histograms[std::size_t(rowCodes[i & 1] % 3)][image[i]];
    }
    for (int j = 0; j < h; ++j) {
        if (!ReadScanline(raw.data(), unsigned(sensorWidth))) break;
        // The pattern holds eight rows of two codes and counts from the first pixel inside the
        // crop. For row 9, column 5 the code is at (9 & 7) * 2 + 1 = 3.
        const char* rowCodes = codes + (j & 7) * 2;
        for (int i = 0; i < w; ++i) {
            const unsigned short v = image[i];
            const int k = rowCodes[i & 1] % 3;
            ++histograms[std::size_t(k)][v];
            RGBstruct<unsigned short>& pixel = row[std::size_t(i)];
            pixel = {0, 0, 0};
            channelOf(pixel, k) = v;
        }
        rows.Write(j, row);
        helper.NextStep();
    }
    rows.Flush();
    // A Bayer frame has a quarter of its samples in red, half in green and a quarter in blue: for
    // 4000 x 3000 GetMinimum is given 3000000, 6000000 and 3000000. These are the counts of a full
    // frame, even when reading stopped early.
    const unsigned total = unsigned(w) * unsigned(h);
    blackLevels = {static_cast<unsigned short>(GetMinimum(histograms[0], total / 4)),
                   static_cast<unsigned short>(GetMinimum(histograms[1], total / 2)),
                   static_cast<unsigned short>(GetMinimum(histograms[2], total / 4))};
}

// The histograms are sized before the first call of block, because the blocks count into them.
// Halving drops an odd last row or column: 2345 x 1755 gives 1172 x 877. A row pair that can not
// be read ends the loop but still returns true, so the caller works out its levels from the pairs
// before it.
template <class Pixel, class Block>
bool CrwFileStruct::ReadHalfSizeRows(PixelPlane& plane, const DataStorage::ChannelSet& channels,
                                     std::size_t colours, const DataStorage::PixelFormat& format,
                                     ProgressData* progress, Block&& block)
{
    CheckPlaneGeometry();
    const int w = int(width) / 2;
    const int h = int(height) / 2;
    PixelPlane fresh(channels, DataStorage::ChannelTypeUInt16, SizeT<int>(w, h));
    plane.swap(fresh);
    histograms.assign(colours, std::vector<unsigned int>(65536, 0));
    ProgressHelper helper(usable(progress), h);
    const char* codes = cfaPattern.constData();
    std::vector<unsigned short> a(std::size_t(sensorWidth), 0), b(std::size_t(sensorWidth), 0);
    std::vector<Pixel> row(static_cast<std::size_t>(w));
    BandedRows<Pixel> rows(plane, format);

    for (int r = 0; r < cropTop; ++r)
        if (!ReadScanline(a.data(), unsigned(sensorWidth))) return false;
    for (int y = 0; y < h; ++y) {
        if (!ReadScanline(a.data(), unsigned(sensorWidth)) || !ReadScanline(b.data(), unsigned(sensorWidth)))
            break;
        // One y covers two pattern rows: y = 3 uses rows 6 and 7, and y = 4 starts over at 0 and
        // 1.
        const char* p = codes + ((2 * y) & 7) * 2;
        const char* q = codes + ((2 * y + 1) & 7) * 2;
        for (int x = 0; x < w; ++x)
            block(row[std::size_t(x)], p, q, a, b, std::size_t(cropLeft) + 2 * std::size_t(x));
        rows.Write(y, row);
        helper.NextStep();
    }
    rows.Flush();
    return true;
}

void CrwFileStruct::ReadScaledImage(PixelPlane& plane, ProgressData* progress)
{
    const auto block = [this](RGBstruct<unsigned short>& pixel, const char* p, const char* q,
                              const std::vector<unsigned short>& a, const std::vector<unsigned short>& b,
                              std::size_t s) {
        // The two greens of a Bayer block lie on a diagonal, and this picks which one. With codes
        // 1, 0 over 2, 1 the greens are a[s] and b[s + 1], red is a[s + 1] and blue b[s]. With 0,
        // 1 over 1, 2 the greens are a[s + 1] and b[s].
        const bool greenFirst = p[0] == 1;
        const int c1 = (greenFirst ? p[1] : p[0]) % 3;
        const int c2 = (greenFirst ? q[0] : q[1]) % 3;
        unsigned short e, o, green;
        if (greenFirst) {
            e = a[s + 1];
            o = b[s];
            green = static_cast<unsigned short>((unsigned(a[s]) + b[s + 1]) / 2);
        } else {
            e = a[s];
            o = b[s + 1];
            green = static_cast<unsigned short>((unsigned(a[s + 1]) + b[s]) / 2);
        }
        // The average is counted and not the two greens, so each block adds one entry to each
        // histogram.
        ++histograms[1][green];
        ++histograms[std::size_t(c1)][e];
        ++histograms[std::size_t(c2)][o];
        pixel = {0, green, 0};
        channelOf(pixel, c1) = e;
        channelOf(pixel, c2) = o;
    };
    if (!ReadHalfSizeRows<RGBstruct<unsigned short>>(
            plane, DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false), 3, rgb16(),
            progress, block))
        return;
    const unsigned total = width * height;
    blackLevels = {static_cast<unsigned short>(GetMinimum(histograms[0], total / 8)),
                   static_cast<unsigned short>(GetMinimum(histograms[1], total / 4)),
                   static_cast<unsigned short>(GetMinimum(histograms[2], total / 8))};
}

// Works like ReadImage with four channels, but each colour has a quarter of the samples, so one
// total serves them all. The black levels must be filled before AutoBalance, which subtracts them.
// A balance found in the metadata is left alone.
void CrwFileStruct::ReadGCMYImage(PixelPlane& plane, ProgressData* progress)
{
    CheckPlaneGeometry();
    const int w = int(width);
    const int h = int(height);
    PixelPlane fresh(gcmyChannels(), DataStorage::ChannelTypeUInt16, SizeT<int>(w, h));
    plane.swap(fresh);
    histograms.assign(4, std::vector<unsigned int>(65536, 0));
    ProgressHelper helper(usable(progress), h);
    const char* codes = cfaPattern.constData();
    std::vector<unsigned short> raw(std::size_t(sensorWidth), 0);
    std::vector<GCMYstruct<unsigned short>> row(static_cast<std::size_t>(w));
    const DataStorage::PixelFormat format = gcmy16();
    BandedRows<GCMYstruct<unsigned short>> rows(plane, format);
    const unsigned short* image = raw.data() + cropLeft;

    for (int r = 0; r < cropTop; ++r)
        if (!ReadScanline(raw.data(), unsigned(sensorWidth))) return;
    for (int j = 0; j < h; ++j) {
        if (!ReadScanline(raw.data(), unsigned(sensorWidth))) break;
        const char* rowCodes = codes + (j & 7) * 2;
        for (int i = 0; i < w; ++i) {
            const unsigned short v = image[i];
            const int k = rowCodes[i & 1] & 3;
            ++histograms[std::size_t(k)][v];
            GCMYstruct<unsigned short>& pixel = row[std::size_t(i)];
            pixel = {0, 0, 0, 0};
            channelOf(pixel, k) = v;
        }
        rows.Write(j, row);
        helper.NextStep();
    }
    rows.Flush();
    const unsigned total = unsigned(w) * unsigned(h) / 4;
    blackLevels.clear();
    for (std::size_t k = 0; k < 4; ++k)
        blackLevels.push_back(static_cast<unsigned short>(GetMinimum(histograms[k], total)));
    if (autoWhiteBalance) AutoBalance(total);
}

void CrwFileStruct::ReadScaledGCMYImage(PixelPlane& plane, ProgressData* progress)
{
    const auto block = [this](GCMYstruct<unsigned short>& pixel, const char* p, const char* q,
                              const std::vector<unsigned short>& a, const std::vector<unsigned short>& b,
                              std::size_t s) {
        // Each sample has a channel of its own and nothing is averaged. This counts on the four
        // codes of a block being different, as in 0, 2 over 3, 1; a repeated code would overwrite
        // one sample and leave another channel at 0.
        pixel = {0, 0, 0, 0};
        channelOf(pixel, p[0]) = a[s];
        channelOf(pixel, p[1]) = a[s + 1];
        channelOf(pixel, q[0]) = b[s];
        channelOf(pixel, q[1]) = b[s + 1];
        ++histograms[0][pixel.green];
        ++histograms[1][pixel.cyan];
        ++histograms[2][pixel.magenta];
        ++histograms[3][pixel.yellow];
    };
    if (!ReadHalfSizeRows<GCMYstruct<unsigned short>>(plane, gcmyChannels(), 4, gcmy16(), progress, block))
        return;
    const unsigned total = width * height / 4;
    blackLevels.clear();
    for (std::size_t k = 0; k < 4; ++k)
        blackLevels.push_back(static_cast<unsigned short>(GetMinimum(histograms[k], total)));
    if (autoWhiteBalance) AutoBalance(total);
}

// Stretches the span of each channel, from its black level to its maximum, to that of the widest
// one. Spans of 800, 400, 500 and 1000 give multipliers 1.25, 2.5, 2 and 1, so none falls below 1,
// and asShotNeutral 0.8, 0.4, 0.5 and 1.
void CrwFileStruct::AutoBalance(unsigned int total)
{
    long long range[4];
    long long widest = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        // Signed, so that a maximum below the black level shows as a negative span and is caught
        // before the division.
        range[k] = (long long)GetMaximum(histograms[k], total) - blackLevels[k];
        widest = std::max(widest, range[k]);
    }
    asShotNeutral.assign(4, 1.0);
    // A channel without spread (a flat or saturated frame) gives no ratio:
    // this read's balance stays neutral.
    if (std::any_of(std::begin(range), std::end(range), [](long long r) { return r <= 0; })) {
        std::fill(std::begin(multipliers), std::end(multipliers), 1.0f);
        return;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        multipliers[k] = float(widest) / float(range[k]);
        asShotNeutral[k] = double(float(range[k]) / float(widest));
    }
}

// Fills a tree that is dropped afterwards; only the fields it sets on the way are used.
// Orientations above 4 include a quarter turn, hence the swapped sides: 3072 x 2048 is reported as
// 2048 x 3072. A frame without area counts as a failure.
bool CrwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root)) return false;
    info.width = int32_t(width);
    info.height = int32_t(height);
    if (orientation > 4) std::swap(info.width, info.height);
    info.bitsPerSample = int32_t(bitsPerSample);
    info.samplesPerPixel = 1;
    info.colorSpace = 2;
    return width != 0 && height != 0;
}

// Looks at the JPEG headers at the offsets kept in "TMP", the thumbnail first. A preview that is
// missing or can not be read is passed over without ending the search. Sizes are given as stored,
// not turned by orientation, and the list is never empty.
std::list<SizeT<int>> CrwFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<SizeT<int>> sizes;
    PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp) {
        for (const char* name : {"ThumbnailImage", "JpgFromRaw"}) {
            const PDataNode preview = tmp.GetDataNode(name);
            if (preview.isEmpty()) continue;
            try {
                JpegFileStruct jpeg(this, unsigned(preview.GetAttribute("Offset").toUInt()));
                if (jpeg.ReadHeader(false, false) != JPEG_HEADER_OK) continue;
                sizes.emplace_back(int(jpeg.Width()), int(jpeg.Height()));
            } catch (...) {
            }
        }
    }
    if (sizes.empty()) sizes.emplace_back(int(width / 2), int(height / 2));
    return sizes;
}

// Tries the sources from cheap to costly: ThumbnailImage if it is large enough, then JpgFromRaw,
// then the raw data. An exception in a preview only leads on to the next source; after the check
// at the top, false comes from the raw step alone.
bool CrwFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size,
                                  ProgressData* progress)
{
    // The previews stand for the raw frame: a file whose raw data cannot
    // hold the frame it declares has no picture for them to stand for.
    try {
        CheckPlaneGeometry();
    } catch (...) {
        return false;
    }
    PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp) {
        const PDataNode thumbnail = tmp.GetDataNode("ThumbnailImage");
        if (!thumbnail.isEmpty()) {
            try {
                JpegFileStruct jpeg(this, unsigned(thumbnail.GetAttribute("Offset").toUInt()));
                if (jpeg.ReadHeader(true, false) == JPEG_HEADER_OK &&
                    std::max(jpeg.Width(), jpeg.Height()) >= size) {
                    jpeg.ReadScaledImage(plane, 1, false, orientation, progress);
                    return true;
                }
            } catch (...) {
            }
        }
        const PDataNode large = tmp.GetDataNode("JpgFromRaw");
        if (!large.isEmpty()) {
            try {
                JpegFileStruct jpeg(this, unsigned(large.GetAttribute("Offset").toUInt()));
                if (jpeg.ReadHeader(true, false) == JPEG_HEADER_OK) {
                    const unsigned side = std::max(jpeg.Width(), jpeg.Height());
                    unsigned divisor = 1;
                    // Takes the strongest reduction that still reaches size. A side of 2048 with
                    // size 600 gives 256 and 512, both too small, then 1024, so the divisor is 2.
                    // When none fits it stays 1 and the preview is read whole.
                    for (unsigned n : {8u, 4u, 2u})
                        if (side / n >= size) {
                            divisor = n;
                            break;
                        }
                    jpeg.ReadScaledImage(plane, divisor, false, orientation, progress);
                    return true;
                }
            } catch (...) {
            }
        }
    }
    try {
        // Reading the previews may have moved the stream; SetCodec seeks to the raw data before
        // decoding starts.
        SetCodec();
        if (fourColors) {
            ReadScaledGCMYImage(plane, progress);
            // Levels and gains are listed by sensor channel, so they are applied while the plane
            // still holds those channels, before GCMYDeMosaic works on it.
            SetWhiteBalance(plane, blackLevels, multipliers, progress);
            GCMYDeMosaic(plane, cfaPattern, progress);
            RawPipeline::FillOpaqueAlpha(plane);
        } else {
            ReadScaledImage(plane, progress);
            SetWhiteBalance(plane, blackLevels, multipliers, progress);
        }
        // Turned only after the pattern has been used, because cfaPattern describes the rows as
        // the sensor gives them. The JPEG branches hand orientation to their own ReadScaledImage
        // instead.
        Rotate(plane, orientation);
        SetToneCurve(plane, progress);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
