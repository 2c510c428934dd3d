// Moving pixels between PSD image data and the pixel store: the merged image
// into a plane (with a reduced copy, or reduced alone), one layer channel into
// a channel, and both written back row by row through the row codec.
#include "formats/psd/PsdFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/psd/PsdProgressEngine.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/BaseCodec.h"
#include "formats/stream/ByteSwap.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QIODevice>
#include <cstring>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

[[noreturn]] void ThrowDamaged()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// The tiles that the channels and planes of a file's layers may hold
// whatever its size: a 65,536-pixel square.
constexpr quint64 MinLayerTilesAllowed = quint64(1) << 20;
// The bytes that what the layers cost beside their own channels may hold
// together whatever the file's size: 2 GiB, or 64 masked layers of a larger
// document. That is each mask raster's table of the whole document, a
// layer's thumbnail and a mask's, and the composite's caches of the
// document: a mask's table costs a 512th of an 8-bit plane of the document
// and a thumbnail up to 256 KiB however little either holds, and a small
// valid file may hold many small layers and masks: a document past this is
// too large to open, not damaged.
constexpr quint64 MinLayerExtrasAllowed = quint64(1) << 31;
constexpr quint64 DocumentRastersAllowed = 64;
// What one tile costs in a channel's table, and what a layer's and a
// mask's thumbnail are: the document fitted into a square of this side, four
// bytes a pixel.
constexpr quint64 TileReferenceBytes = sizeof(DataChannel::TilePtr);
constexpr quint64 LayerThumbnailSide = 256;

[[noreturn]] void ThrowTooLarge()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
}

[[noreturn]] void ThrowReadError()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

// The inverting converters invert only the ink positions of a pixel; the
// alpha after them goes through the plain converter of the same width.
template <class C> struct PlainOf
{
    using type = C;
};
template <> struct PlainOf<LoadArray8Inv>
{
    using type = LoadArray8;
};
template <> struct PlainOf<LoadArray16Inv>
{
    using type = LoadArray16;
};
template <> struct PlainOf<SaveArray8Inv>
{
    using type = SaveArray8;
};
template <> struct PlainOf<SaveArray16Inv>
{
    using type = SaveArray16;
};

template <typename T> constexpr ChannelType TypeOf();
template <> constexpr ChannelType TypeOf<quint8>()
{
    return ChannelTypeUInt8;
}
template <> constexpr ChannelType TypeOf<quint16>()
{
    return ChannelTypeUInt16;
}
template <> constexpr ChannelType TypeOf<float>()
{
    return ChannelTypeFloat;
}

template <typename T> constexpr T MaxSample()
{
    return std::numeric_limits<T>::is_integer ? std::numeric_limits<T>::max() : T(1);
}

template <typename T> void FillAlpha(PixelPlane* plane)
{
    if (!plane) return;
    DataChannel* alpha = plane->channelWriteOnly(ChannelAlpha);
    if (!alpha) return;
    const T max = MaxSample<T>();
    alpha->fillRect(plane->bounds(), &max);
}

PixelPlane MakePlane(ColorSpace space, ChannelType type, quint32 width, quint32 height, unsigned factor)
{
    const quint64 w = (quint64(width) + factor - 1) / factor;
    const quint64 h = (quint64(height) + factor - 1) / factor;
    return PixelPlane(ChannelSet::standardChannels(space, true), type, SizeT<int>(int(w), int(h)));
}

// Bytes of one decoded row of the file.
quint64 RowBytes(quint32 width, quint16 depth)
{
    return (quint64(width) * depth + 7) / 8;
}

// The merged image of an RGB, grey or CMYK document with transparency is
// stored composited over white, as readers without transparency show it:
// stored = c·a + white·(1 − a). White is the top value in RGB and grey and no
// ink in CMYK, whose planes hold ink. Apply makes the stored values from the
// plane's, remove takes them back; pixels of alpha 0 keep what they hold.
// Lab and multichannel merged images are taken as stored in both directions.
template <typename T> void WhiteMatte(PixelPlane& plane, ColorSpace space, bool apply)
{
    if (space != ColorSpaceRGB && space != ColorSpaceGray && space != ColorSpaceCMYK) return;
    if (!plane.hasChannel(ChannelAlpha)) return;
    const PixelFormat format = plane.pixelFormat(3);
    int alphaAt = -1;
    for (int i = 0; i < format.count; ++i)
        if (format.descriptors[i].channel == ChannelAlpha) alphaAt = i;
    if (alphaAt < 0) return;
    const double top = std::is_floating_point<T>::value ? 1.0 : double(std::numeric_limits<T>::max());
    const double white = space == ColorSpaceCMYK ? 0.0 : top;
    const int n = format.count;
    const int W = plane.width();
    const int H = plane.height();
    const int band = qMin(H, 64);
    std::vector<T> rows(size_t(W) * size_t(qMax(band, 1)) * size_t(n) + 1, T(0));
    for (int y0 = 0; y0 < H; y0 += band) {
        const RectT<int> rect(0, y0, W, qMin(H, y0 + band));
        const unsigned stride = unsigned(size_t(W) * size_t(n) * sizeof(T));
        getData(plane, rect, rows.data(), stride, format);
        const size_t pixels = size_t(W) * size_t(rect.bottom - rect.top);
        for (size_t p = 0; p < pixels; ++p) {
            T* px = rows.data() + p * size_t(n);
            const double a = double(px[alphaAt]) / top;
            if (a >= 1.0 || (!apply && a <= 0.0)) continue;
            for (int c = 0; c < n; ++c) {
                if (c == alphaAt) continue;
                const double v = double(px[c]);
                double out = apply ? v * a + white * (1.0 - a) : (v - white * (1.0 - a)) / a;
                out = qBound(0.0, out, top);
                px[c] = std::is_floating_point<T>::value ? T(out) : T(out + 0.5);
            }
        }
        setData(plane, rect, rows.data(), stride, format);
    }
}

void WhiteMatte(PixelPlane* plane, ColorSpace space, bool apply)
{
    if (!plane) return;
    switch (plane->colorChannelType()) {
    case ChannelTypeUInt8:
        WhiteMatte<quint8>(*plane, space, apply);
        break;
    case ChannelTypeUInt16:
        WhiteMatte<quint16>(*plane, space, apply);
        break;
    case ChannelTypeFloat:
        WhiteMatte<float>(*plane, space, apply);
        break;
    default:
        break;
    }
}

} // namespace

// Reads ahead for the lifetime of one merged-image read, and gives the device
// back at the logical position however the read ends.
class ReadAheadScope
{
public:
    ReadAheadScope(PsdFileStruct& file, bool on) : m_file(file), m_on(on)
    {
        if (m_on) m_file.StartReadAhead();
    }
    ~ReadAheadScope()
    {
        if (m_on) m_file.StopReadAhead();
    }
    ReadAheadScope(const ReadAheadScope&) = delete;
    ReadAheadScope& operator=(const ReadAheadScope&) = delete;

private:
    PsdFileStruct& m_file;
    bool m_on;
};

// Writes behind while PackBits rows are written, through which only the
// codec's single bytes pass. On an error the pending bytes are dropped: the
// save has failed and its file is discarded anyway.
class WriteBehindScope
{
public:
    WriteBehindScope(PsdFileStruct& file, bool on) : m_file(file)
    {
        if (on) m_file.StartWriteBehind();
    }
    ~WriteBehindScope()
    {
        m_file.m_behind.clear();
        m_file.m_behindOn = false;
    }
    // The normal end, where a failed write must be seen.
    void Finish() { m_file.StopWriteBehind(); }
    WriteBehindScope(const WriteBehindScope&) = delete;
    WriteBehindScope& operator=(const WriteBehindScope&) = delete;

private:
    PsdFileStruct& m_file;
};

void PsdFileStruct::StartWriteBehind()
{
    m_behind.clear();
    m_behind.reserve(1 << 16);
    m_behindOn = true;
}

void PsdFileStruct::StopWriteBehind()
{
    FlushWriteBehind();
    m_behindOn = false;
}

void PsdFileStruct::FlushWriteBehind()
{
    if (m_behind.empty()) return;
    const qint64 size = qint64(m_behind.size());
    const qint64 written = m_device->write(reinterpret_cast<const char*>(m_behind.data()), size);
    m_behind.clear();
    if (written != size) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

qint64 PsdFileStruct::PutChar(quint8 byte)
{
    if (!m_behindOn) return BaseReadWrite::PutChar(byte);
    m_behind.push_back(byte);
    if (m_behind.size() >= (1 << 16)) FlushWriteBehind();
    return 1;
}

void PsdFileStruct::StartReadAhead()
{
    if (m_ahead.empty()) m_ahead.resize(1 << 16);
    m_aheadPos = m_aheadEnd = 0;
    m_aheadOn = true;
}

void PsdFileStruct::StopReadAhead()
{
    if (!m_aheadOn) return;
    const qint64 logical = Position();
    m_aheadOn = false;
    m_aheadPos = m_aheadEnd = 0;
    m_device->seek(logical);
}

bool PsdFileStruct::FillReadAhead()
{
    const qint64 got = m_device->read(reinterpret_cast<char*>(m_ahead.data()), qint64(m_ahead.size()));
    m_aheadPos = 0;
    m_aheadEnd = got > 0 ? size_t(got) : 0;
    return m_aheadEnd > 0;
}

qint64 PsdFileStruct::ReadAheadBytes(quint8* data, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        if (m_aheadPos == m_aheadEnd) {
            // Long reads bypass the buffer.
            if (count - done >= qint64(m_ahead.size())) {
                const qint64 got = m_device->read(reinterpret_cast<char*>(data + done), count - done);
                if (got > 0) done += got;
                break;
            }
            if (!FillReadAhead()) break;
        }
        const qint64 n = qMin(count - done, qint64(m_aheadEnd - m_aheadPos));
        std::memcpy(data + done, m_ahead.data() + m_aheadPos, size_t(n));
        m_aheadPos += size_t(n);
        done += n;
    }
    return done;
}

bool PsdFileStruct::DecodePackBitsAhead(quint8* row, qint32 count, qint32& stored)
{
    if (!m_aheadOn) return false;
    stored = 0;
    auto available = [&] {
        if (m_aheadPos == m_aheadEnd && !FillReadAhead()) ThrowReadError();
        return qint32(qMin<size_t>(m_aheadEnd - m_aheadPos, size_t(std::numeric_limits<qint32>::max())));
    };
    while (stored < count) {
        available();
        const qint8 header = qint8(m_ahead[m_aheadPos++]);
        if (header >= 0) {
            qint32 left = qMin(qint32(header) + 1, count - stored);
            while (left > 0) {
                const qint32 n = qMin(left, available());
                std::memcpy(row + stored, m_ahead.data() + m_aheadPos, size_t(n));
                m_aheadPos += size_t(n);
                stored += n;
                left -= n;
            }
        } else if (header != -128) {
            available();
            const quint8 value = m_ahead[m_aheadPos++];
            const qint32 n = qMin(1 - qint32(header), count - stored);
            std::memset(row + stored, value, size_t(n));
            stored += n;
        }
    }
    return true;
}

void PsdFileStruct::ungetChar(quint8 byte)
{
    if (m_aheadOn && m_aheadPos > 0) {
        m_ahead[--m_aheadPos] = byte;
        return;
    }
    BaseReadWrite::ungetChar(byte);
}

bool PsdFileStruct::Seek(quint64 offset)
{
    if (m_aheadOn) m_aheadPos = m_aheadEnd = 0;
    if (m_behindOn) FlushWriteBehind();
    return BaseReadWrite::Seek(offset);
}

qint64 PsdFileStruct::Position()
{
    const qint64 device = BaseReadWrite::Position();
    if (m_aheadOn) return device - qint64(m_aheadEnd - m_aheadPos);
    if (m_behindOn) return device + qint64(m_behind.size());
    return device;
}

bool PsdFileStruct::MergedImageStored()
{
    if (m_mergedImagePosition == 0 || !Seek(m_mergedImagePosition)) return false;
    const qint64 size = Size();
    if (qint64(m_mergedImagePosition) + 2 > size) return false;
    const quint16 compression = ReadWord();
    const quint64 left = quint64(size - Position());
    const quint64 channels =
        m_colorMode == 2
            ? 1
            : quint64(ChannelSet::standardChannels(m_colorSpace, false).count) + HasMergedTransparency();
    if (compression == PSDCompressionRaw) return RowBytes(m_width, m_depth) * m_height * channels <= left;
    if (compression == PSDCompressionPackBits) {
        const unsigned entry = m_version == 2 ? 4 : 2;
        const quint64 rows = quint64(m_height) * channels;
        if (rows * entry > left) return false;
        quint64 stored = rows * entry;
        for (quint64 r = 0; r < rows; ++r)
            stored += entry == 4 ? ReadLong() : ReadWord();
        return stored <= left;
    }
    return left > 0;
}

void PsdFileStruct::StartMergedImage()
{
    if (m_mergedImagePosition == 0) ThrowReadError();
    if (m_colorMode == 2) {
        if (m_depth != 8)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
        if (m_paletteRed.size() != 256) ThrowDamaged();
    }
    if (!Seek(m_mergedImagePosition)) ThrowReadError();
    const quint16 compression = ReadWord();
    SetCodec(compression);
    m_mergedCompression = compression;
    const qint64 left = Size() - Position();
    const quint64 channels =
        m_colorMode == 2
            ? 1
            : quint64(ChannelSet::standardChannels(m_colorSpace, false).count) + HasMergedTransparency();
    const quint64 rowBytes = RowBytes(m_width, m_depth);
    const quint64 stored = quint64(qMax<qint64>(left, 0));
    if (compression == PSDCompressionPackBits) {
        const quint64 table = quint64(m_height) * m_channels * (m_version == 2 ? 4 : 2);
        // Each run of PackBits codes at most 128 bytes in two.
        const quint64 least = quint64(m_height) * channels * 2 * ((rowBytes + 127) / 128);
        if (table > stored || least > stored - table) ThrowDamaged();
        if (!Skip(qint64(table))) ThrowReadError();
    } else if (compression == PSDCompressionRaw) {
        if (rowBytes * m_height * channels > stored) ThrowDamaged();
    } else if (rowBytes * m_height > MostDecodedBytes(stored, DeflateMostRatio)) {
        ThrowDamaged();
    }
}

template <class L>
void PsdFileStruct::ReadMerged(PixelPlane* full, PixelPlane* reduced, unsigned factor, bool withAlpha)
{
    using T = typename L::SampleType;
    using P = typename PlainOf<L>::type;
    const unsigned f = qMax(1u, factor);
    const int W = int(m_width);
    const int H = int(m_height);
    const int Wr = reduced ? reduced->width() : 0;
    PixelPlane& layoutPlane = full ? *full : *reduced;
    const PixelFormat format = layoutPlane.pixelFormat(withAlpha ? 3 : 1);
    const int n = format.count;
    const quint64 rowSamples64 = RowBytes(m_width, m_depth) / sizeof(T);
    if (rowSamples64 > quint64(std::numeric_limits<qint32>::max())) ThrowDamaged();
    const quint32 rowSamples = quint32(rowSamples64);

    // The zlib codecs push unused input back by the byte, which may reach
    // before a refilled buffer; they read the device directly.
    ReadAheadScope ahead(*this, m_mergedCompression == PSDCompressionRaw ||
                                    m_mergedCompression == PSDCompressionPackBits);
    std::vector<T> line(rowSamples + 1, T(0));
    auto decode = [&] {
        if (ReadDecoded(line.data(), rowSamples) < qint32(rowSamples)) ThrowReadError();
    };

    if (m_colorMode == 2) {
        // One channel of palette indices becomes red, green, blue and alpha.
        std::vector<T> out(size_t(W) * n + 1, T(0));
        std::vector<T> small(size_t(Wr) * n + 1, T(0));
        const bool keyed = m_transparencyIndex >= 0;
        const auto pixel = [&](T* dst, unsigned k) {
            dst[0] = T(m_paletteRed[k]);
            dst[1] = T(m_paletteGreen[k]);
            dst[2] = T(m_paletteBlue[k]);
            if (n > 3) dst[3] = keyed && int(k) == m_transparencyIndex ? T(0) : MaxSample<T>();
        };
        for (int y = 0; y < H; ++y) {
            decode();
            if (full) {
                for (int x = 0; x < W; ++x)
                    pixel(out.data() + size_t(x) * n, unsigned(line[size_t(x)]) & 0xFF);
                setData(*full, RectT<int>(0, y, W, y + 1), out.data(), unsigned(size_t(W) * n * sizeof(T)),
                        format);
            }
            if (reduced && unsigned(y) % f == 0) {
                for (int x = 0; x < Wr; ++x)
                    pixel(small.data() + size_t(x) * n, unsigned(line[size_t(x) * f]) & 0xFF);
                const int ry = y / int(f);
                setData(*reduced, RectT<int>(0, ry, Wr, ry + 1), small.data(),
                        unsigned(size_t(Wr) * n * sizeof(T)), format);
            }
            m_progressEngine->Next();
        }
    } else {
        // Planar in the file: each channel's rows go straight into that
        // channel of the plane, so no interleaved row is read back. Rows are
        // stored a band at a time, since every store visits the band's tiles.
        const int band = qMin(H, 64);
        std::vector<T> out(size_t(W) * size_t(qMax(band, 1)) + 1, T(0));
        std::vector<T> small(size_t(Wr) + 1, T(0));
        for (int i = 0; i < n; ++i) {
            const Channel id = format.descriptors[i].channel;
            DataChannel* target = full ? full->channelWriteOnly(id) : nullptr;
            DataChannel* reducedTarget = reduced ? reduced->channelWriteOnly(id) : nullptr;
            const bool ink = i < 4;
            int bandStart = 0;
            for (int y = 0; y < H; ++y) {
                decode();
                if (target) {
                    T* row = out.data() + size_t(y - bandStart) * size_t(W);
                    if (ink) {
                        for (int x = 0; x < W; ++x)
                            row[x] = L::Value(line.data(), size_t(x));
                    } else {
                        for (int x = 0; x < W; ++x)
                            row[x] = P::Value(line.data(), size_t(x));
                    }
                    if (y - bandStart == band - 1 || y == H - 1) {
                        setData(*target, RectT<int>(0, bandStart, W, y + 1), out.data(),
                                unsigned(size_t(W) * sizeof(T)));
                        bandStart = y + 1;
                    }
                }
                if (reducedTarget && unsigned(y) % f == 0) {
                    for (int x = 0; x < Wr; ++x)
                        small[size_t(x)] =
                            ink ? L::Value(line.data(), size_t(x) * f) : P::Value(line.data(), size_t(x) * f);
                    const int ry = y / int(f);
                    setData(*reducedTarget, RectT<int>(0, ry, Wr, ry + 1), small.data(),
                            unsigned(size_t(Wr) * sizeof(T)));
                }
                m_progressEngine->Next();
            }
        }
    }
    // An Indexed image without a transparency index is opaque as well.
    if (!withAlpha || (m_colorMode == 2 && m_transparencyIndex < 0)) {
        FillAlpha<T>(full);
        FillAlpha<T>(reduced);
    } else if (m_colorMode != 2) {
        WhiteMatte(full, m_colorSpace, /*apply=*/false);
        WhiteMatte(reduced, m_colorSpace, /*apply=*/false);
    }
}

template <class L>
void PsdFileStruct::Processing(PixelPlane& plane, PixelPlane& reduced, unsigned factor, bool withAlpha)
{
    ReadMerged<L>(&plane, &reduced, factor, withAlpha);
}

template <class L> void PsdFileStruct::Processing(PixelPlane& plane, unsigned factor, bool withAlpha)
{
    ReadMerged<L>(nullptr, &plane, factor, withAlpha);
}

template <class L> void PsdFileStruct::Processing(DataChannel& channel)
{
    using T = typename L::SampleType;
    const int W = channel.width();
    const int H = channel.height();
    std::vector<T> line(size_t(W) + 1, T(0));
    std::vector<T> out(size_t(W) + 1, T(0));
    for (int y = 0; y < H; ++y) {
        if (ReadDecoded(line.data(), quint32(W)) < W) ThrowReadError();
        for (int x = 0; x < W; ++x)
            out[size_t(x)] = L::Value(line.data(), size_t(x));
        setData(channel, RectT<int>(0, y, W, y + 1), out.data(), unsigned(size_t(W) * sizeof(T)));
        m_progressEngine->Next();
    }
}

template <class L> void PsdFileStruct::ReadMergedAs(PixelPlane* full, PixelPlane* reduced, unsigned factor)
{
    const bool alpha = HasMergedTransparency();
    if (full)
        Processing<L>(*full, *reduced, factor, alpha);
    else
        Processing<L>(*reduced, factor, alpha);
}

void PsdFileStruct::ReadMergedByDepth(PixelPlane* full, PixelPlane* reduced, unsigned factor)
{
    const bool cmyk = m_colorSpace == ColorSpaceCMYK;
    switch (m_depth) {
    case 1:
        ReadMergedAs<LoadArray1pixelInv>(full, reduced, factor);
        break;
    case 8:
        if (cmyk)
            ReadMergedAs<LoadArray8Inv>(full, reduced, factor);
        else
            ReadMergedAs<LoadArray8>(full, reduced, factor);
        break;
    case 16:
        if (cmyk)
            ReadMergedAs<LoadArray16Inv>(full, reduced, factor);
        else
            ReadMergedAs<LoadArray16>(full, reduced, factor);
        break;
    case 32:
        ReadMergedAs<LoadArrayFloat>(full, reduced, factor);
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
    }
}

bool PsdFileStruct::PastReadLimit(qint64 count)
{
    return m_readLimit >= 0 && Position() + count > m_readLimit;
}

quint8 PsdFileStruct::GetChar()
{
    if (m_aheadOn) {
        if (m_aheadPos == m_aheadEnd && !FillReadAhead()) ThrowReadError();
        return m_ahead[m_aheadPos++];
    }
    if (PastReadLimit(1)) ThrowReadError();
    return BaseReadWrite::GetChar();
}

template <typename T> qint64 PsdFileStruct::LimitedRead(T* data, qint64 count)
{
    if (m_aheadOn) {
        if (count <= 0 || count > std::numeric_limits<qint64>::max() / qint64(sizeof(T))) return 0;
        const qint64 got = ReadAheadBytes(reinterpret_cast<quint8*>(data), count * qint64(sizeof(T)));
        const qint64 whole = got / qint64(sizeof(T));
        if (sizeof(T) > 1 && NeedsSwap(IsBigEndian())) ReverseInPlace(data, whole);
        return whole;
    }
    if (m_readLimit >= 0) {
        const qint64 left = qMax<qint64>(m_readLimit - Position(), 0) / qint64(sizeof(T));
        count = qMin(count, left);
        if (count == 0) return 0;
    }
    return BaseReadWrite::ReadBuffer(data, count);
}

qint64 PsdFileStruct::ReadBuffer(quint8* data, qint64 count)
{
    return LimitedRead(data, count);
}

qint64 PsdFileStruct::ReadBuffer(quint16* data, qint64 count)
{
    return LimitedRead(data, count);
}

qint64 PsdFileStruct::ReadBuffer(float* data, qint64 count)
{
    return LimitedRead(data, count);
}

void PsdFileStruct::ReadImage(PixelPlane& plane)
{
    ReadScaledImage(plane, 1);
}

unsigned PsdFileStruct::PreviewFactor(quint32 width, quint32 height, unsigned minSide)
{
    unsigned f = 32;
    for (int i = 0; i < 5 && width / f < minSide && height / f < minSide; ++i)
        f /= 2;
    return f;
}

void PsdFileStruct::ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned minSide)
{
    StartMergedImage();
    const unsigned f = PreviewFactor(m_width, m_height, minSide);
    PixelPlane full = MakePlane(m_colorSpace, m_channelType, m_width, m_height, 1);
    plane.swap(full);
    PixelPlane small = MakePlane(m_colorSpace, m_channelType, m_width, m_height, f);
    preview.swap(small);
    ReadMergedByDepth(&plane, &preview, f);
}

void PsdFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor)
{
    const unsigned f = qMax(1u, factor);
    StartMergedImage();
    PixelPlane fresh = MakePlane(m_colorSpace, m_channelType, m_width, m_height, f);
    plane.swap(fresh);
    ReadMergedByDepth(nullptr, &plane, f);
}

void PsdFileStruct::ReadChannel(DataChannel& channel, Channel id)
{
    const bool invert = m_colorSpace == ColorSpaceCMYK && id != ChannelAlpha && id != ChannelMask;
    try {
        const quint16 compression = ReadWord();
        SetCodec(compression);
        if (compression == PSDCompressionPackBits &&
            !Skip(qint64(channel.height()) * (m_version == 2 ? 4 : 2)))
            ThrowReadError();
        switch (m_channelType) {
        case ChannelTypeUInt8:
            if (invert)
                Processing<LoadArray8Inv>(channel);
            else
                Processing<LoadArray8>(channel);
            break;
        case ChannelTypeUInt16:
            if (invert)
                Processing<LoadArray16Inv>(channel);
            else
                Processing<LoadArray16>(channel);
            break;
        case ChannelTypeFloat:
            Processing<LoadArrayFloat>(channel);
            break;
        default:
            break;
        }
    } catch (...) {
        // A damaged channel keeps the rows decoded so far; the rest of the
        // file is still read.
    }
    try {
        GetCodec()->FlushData();
    } catch (...) {
    }
    // A stop request raised inside the channel was dropped with its other
    // errors above; asking again here ends the load at this channel.
    m_progressEngine->Next();
}

namespace {

// The raster of one channel entry: the layer's bounds, or the mask's own.
RectT<int> EntryArea(const PSDLayerStruct& record, const ChannelStruct& entry)
{
    if (entry.channel != ChannelMask) return record.bounds;
    const bool maskEmpty = record.maskBounds.right <= record.maskBounds.left ||
                           record.maskBounds.bottom <= record.maskBounds.top;
    if (!maskEmpty) return record.maskBounds;
    return entry.length <= 2 ? RectT<int>() : record.bounds;
}

quint64 TilesOf(const RectT<int>& area)
{
    const qint64 w = std::max<qint64>(0, qint64(area.right) - area.left);
    const qint64 h = std::max<qint64>(0, qint64(area.bottom) - area.top);
    const qint64 side = DataChannel::TileSide;
    return quint64((w + side - 1) / side) * quint64((h + side - 1) / side);
}

// The first mask entry of a record, the one its layer's mask is read from.
const ChannelStruct* MaskEntry(const PSDLayerStruct& record)
{
    const auto mask = std::find_if(record.channels.begin(), record.channels.end(),
                                   [](const ChannelStruct& c) { return c.channel == ChannelMask; });
    return mask == record.channels.end() ? nullptr : &*mask;
}

// The tiles of the mask raster that a record's mask entry gives its layer:
// the larger of the document and the mask's rectangle, whatever the entry
// holds (ReadMask).
quint64 MaskRasterTiles(const PSDLayerStruct& record, const ChannelStruct& mask, quint64 width,
                        quint64 height)
{
    RectT<int> r = record.maskBounds;
    const auto empty = [](const RectT<int>& a) { return a.right <= a.left || a.bottom <= a.top; };
    if (mask.length > 2 && empty(r)) r = record.bounds;
    const quint64 w = empty(r) ? 0 : quint64(qint64(r.right) - r.left);
    const quint64 h = empty(r) ? 0 : quint64(qint64(r.bottom) - r.top);
    const quint64 side = DataChannel::TileSide;
    return ((std::max(width, w) + side - 1) / side) * ((std::max(height, h) + side - 1) / side);
}

// The bytes of a thumbnail of the document: fitted into the square of
// LayerThumbnailSide, never enlarged, a side rounded up, four bytes a pixel.
quint64 ThumbnailBytes(quint64 width, quint64 height)
{
    const quint64 longer = std::max(width, height);
    if (longer == 0) return 0;
    if (longer <= LayerThumbnailSide) return 4 * width * height;
    const auto fitted = [&](quint64 side) {
        return std::max<quint64>(1, (side * LayerThumbnailSide + longer - 1) / longer);
    };
    return 4 * fitted(width) * fitted(height);
}

// Whether the compositing graph gives the record's layer a cache of the
// whole document, a plane of its colour channels and alpha: a group that
// does not pass through or has a mask, a layer on the document that
// dissolves, has blend-if ranges, an idle mask or one that may hide some of
// it. A mask
// without rows is its colour around zeros over its rectangle: where the
// layer lies all inside or all outside that rectangle, the mask holds 0 or
// its colour over it, and at 0 or 255 the composite needs no cache for it.
bool CachedInComposite(const PSDLayerStruct& record, const ChannelStruct* mask, quint64 width, quint64 height)
{
    if (record.sectionType == 1 || record.sectionType == 2)
        return record.blendMode != LayerCombiner::PassThrough || (mask && !(record.maskFlags & 0x2));
    if (record.sectionType != 0) return false;
    const RectT<int>& b = record.bounds;
    if (b.right <= 0 || b.bottom <= 0 || b.right <= b.left || b.bottom <= b.top || quint64(b.left) >= width ||
        quint64(b.top) >= height)
        return false;
    if (record.blendMode == LayerCombiner::Dissolve || record.grayRanges != BlendingRanges()) return true;
    // An idle mask keeps its cache, as a mask that applies may need one.
    if (!mask) return false;
    if (mask->length > 2 || (record.maskFlags & 0x2)) return true;
    const RectT<int>& r = record.maskBounds;
    const bool none = r.right <= r.left || r.bottom <= r.top;
    // A rectangle further left or up than the document moves the raster's
    // origin off the document's corner: left to the composite to weigh.
    if (!none && (r.left < 0 || r.top < 0)) return true;
    const RectT<int> shown(std::max(b.left, 0), std::max(b.top, 0), b.right, b.bottom);
    const bool inside = !none && r.left <= shown.left && r.top <= shown.top && shown.right <= r.right &&
                        shown.bottom <= r.bottom;
    const bool outside = none || r.right <= shown.left || shown.right <= r.left || r.bottom <= shown.top ||
                         shown.bottom <= r.top;
    if (inside) return false;
    return !(outside && (record.maskColor == 0 || record.maskColor == 255));
}

} // namespace

quint64 PsdFileStruct::ReadLayerData()
{
    const quint64 base = quint64(Position());
    quint64 offset = 0;
    const ChannelType type = m_channelType;
    // Every entry is a channel of its raster, and every layer a plane of its
    // bounds, whatever data the file has for them: their tile tables are
    // weighed against the file before any is made. The densest coding needs
    // a few bytes for a tile, so a file holding its channels has more bytes
    // than they have tiles; thousands of entries of a huge raster in a small
    // file would cost gigabytes of tables for no pixels. The blocks of
    // records of one section count together. Each mask entry also makes a
    // raster of the whole document when the layers are built, once for the
    // section, so those are counted over all records read so far: a table
    // each, whose tiles other than the mask's colour are the entry's own,
    // counted above. Masks without rows share one raster per colour and
    // rectangle, so a document's masks that reveal all cost one table. The
    // composite that shows the document then gives each layer that a mask,
    // blend-if ranges or dissolving shape, and each group that does not
    // pass through, a cache of the whole document, a table for each of its
    // channels: those count with the masks' tables, so that a file whose
    // composite would hold more is refused before any of it is made.
    // Each layer also keeps a thumbnail of itself on the document, and each
    // mask raster one of its own, shared as the raster is: those count too,
    // in bytes, with the tables.
    const quint64 documentTiles = TilesOf(RectT<int>(0, 0, int(m_width), int(m_height)));
    const quint64 cacheTiles =
        quint64(ChannelSet::standardChannels(m_colorSpace, true).count) * documentTiles;
    const quint64 thumbnail = ThumbnailBytes(m_width, m_height);
    quint64 extras = 0;
    std::set<RowlessMaskKey> rowless;
    for (const PSDLayerStruct& record : m_layers) {
        m_layerTiles += TilesOf(record.bounds);
        for (const ChannelStruct& entry : record.channels)
            m_layerTiles += TilesOf(EntryArea(record, entry));
        if (record.sectionType == 0) extras += thumbnail;
        const ChannelStruct* mask = MaskEntry(record);
        if (CachedInComposite(record, mask, m_width, m_height)) extras += cacheTiles * TileReferenceBytes;
        if (!mask) continue;
        RowlessMaskKey key;
        if (IsRowlessMask(record, *mask, key) && !rowless.insert(key).second) continue;
        extras += MaskRasterTiles(record, *mask, m_width, m_height) * TileReferenceBytes + thumbnail;
    }
    const quint64 allowed = std::max<quint64>(MinLayerTilesAllowed, quint64(Size()));
    if (m_layerTiles > allowed) ThrowDamaged();
    const quint64 maskedLayer = documentTiles * TileReferenceBytes + 2 * thumbnail;
    if (extras >
        std::max({allowed * TileReferenceBytes, MinLayerExtrasAllowed, DocumentRastersAllowed * maskedLayer}))
        ThrowTooLarge();
    for (PSDLayerStruct& record : m_layers) {
        for (ChannelStruct& entry : record.channels) {
            const quint64 start = base + offset;
            offset += entry.length;
            entry.data = SmartPtr<DataChannel>(new DataChannel(RasterSize(EntryArea(record, entry)), type));
            if (entry.length < 2 || start >= quint64(Size())) continue;
            // The codec sees the end of the data at the channel's stated end
            // and never takes the next channel's bytes as its own rows.
            Seek(start);
            m_readLimit =
                qint64(qMin<quint64>(start + entry.length, quint64(std::numeric_limits<qint64>::max())));
            try {
                ReadChannel(*entry.data, entry.channel);
            } catch (...) {
                m_readLimit = -1;
                throw;
            }
            m_readLimit = -1;
        }
    }
    Seek(base + offset);
    return offset;
}

template <class S>
quint64 PsdFileStruct::WriteChannel(const DataChannel& channel, ePSDCompression compression)
{
    using T = typename S::SampleType;
    SetCodec(compression);
    WriteWord(compression);
    const quint64 start = quint64(Position());
    const int W = channel.width();
    const int H = channel.height();
    const unsigned entry = m_version == 2 ? 4 : 2;
    quint64 table = 0;
    if (compression == PSDCompressionPackBits) {
        for (int y = 0; y < H; ++y)
            entry == 4 ? WriteLong(0) : WriteWord(0);
        table = quint64(H) * entry;
    }
    std::vector<T> fetched(size_t(W) + 1, T(0));
    std::vector<T> row(size_t(W) + 1, T(0));
    std::vector<quint32> counts(size_t(H), 0);
    quint64 total = 0;
    WriteBehindScope behind(*this, compression == PSDCompressionPackBits);
    for (int y = 0; y < H && W > 0; ++y) {
        getData(channel, RectT<int>(0, y, W, y + 1), fetched.data(), unsigned(size_t(W) * sizeof(T)));
        for (int x = 0; x < W; ++x)
            S::Store(row.data(), size_t(x), fetched[size_t(x)]);
        const qint32 written = WriteEncoded(row.data(), quint32(W));
        counts[size_t(y)] = quint32(written);
        total += quint64(written);
    }
    behind.Finish();
    total += quint64(GetCodec()->FlushData());
    if (compression == PSDCompressionPackBits) {
        Seek(start);
        for (quint32 count : counts)
            entry == 4 ? WriteLong(count) : WriteWord(quint16(count));
        Seek(start + table + total);
        total += table;
    }
    return total + 2;
}

template <class S>
void PsdFileStruct::WriteImage(const PixelPlane& original, bool withAlpha, ePSDCompression compression,
                               ProgressData* progress)
{
    using T = typename S::SampleType;
    using P = typename PlainOf<S>::type;
    SetCodec(compression);
    WriteWord(compression);
    // A copy sharing the tiles until the matte changes them: the caller's
    // plane stays as it is.
    PixelPlane matted(original);
    if (withAlpha) WhiteMatte(&matted, original.channelSet(ChannelFilterColor).colorSpace(), /*apply=*/true);
    const PixelPlane& plane = matted;
    const int W = plane.width();
    const int H = plane.height();
    const ChannelSet selected =
        plane.channelSet(withAlpha ? ChannelFilterColor | ChannelFilterExtra : ChannelFilterColor);
    std::vector<Channel> ids;
    for (Channel id : selected)
        ids.push_back(id);
    for (Channel id : ids)
        if (plane.channelType(id) != TypeOf<T>())
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
    const size_t n = ids.size();
    ProgressHelper helper(
        progress, int(qMin<quint64>(quint64(n) * quint64(H), quint64(std::numeric_limits<int>::max()))));
    const quint64 start = quint64(Position());
    const unsigned entry = m_version == 2 ? 4 : 2;
    const bool packBits = compression == PSDCompressionPackBits;
    if (packBits) {
        for (quint64 k = 0; k < quint64(n) * quint64(H); ++k)
            entry == 4 ? WriteLong(0) : WriteWord(0);
    }
    std::vector<quint32> counts;
    if (packBits) counts.reserve(n * size_t(H));
    // Rows are fetched a band at a time: every fetch visits the band's tiles.
    const int band = qMax(1, qMin(H, 64));
    std::vector<T> fetched(size_t(W) * size_t(band) + 1, T(0));
    std::vector<T> row(size_t(W) + 1, T(0));
    WriteBehindScope behind(*this, packBits);
    for (size_t i = 0; i < n; ++i) {
        const DataChannel* source = plane.channelReadOnly(ids[i]);
        const bool ink = i < 4;
        for (int y = 0; y < H; ++y) {
            if (y % band == 0)
                getData(*source, RectT<int>(0, y, W, qMin(H, y + band)), fetched.data(),
                        unsigned(size_t(W) * sizeof(T)));
            const T* line = fetched.data() + size_t(y % band) * size_t(W);
            if (ink) {
                for (int x = 0; x < W; ++x)
                    S::Store(row.data(), size_t(x), line[x]);
            } else {
                for (int x = 0; x < W; ++x)
                    P::Store(row.data(), size_t(x), line[x]);
            }
            const qint32 written = WriteEncoded(row.data(), quint32(W));
            if (packBits) counts.push_back(quint32(written));
            helper.NextStep();
        }
    }
    behind.Finish();
    if (packBits) {
        const qint64 end = Position();
        Seek(start);
        for (quint32 count : counts)
            entry == 4 ? WriteLong(count) : WriteWord(quint16(count));
        Seek(quint64(end));
    }
}

template quint64 PsdFileStruct::WriteChannel<SaveArray8>(const DataChannel&, ePSDCompression);
template quint64 PsdFileStruct::WriteChannel<SaveArray8Inv>(const DataChannel&, ePSDCompression);
template quint64 PsdFileStruct::WriteChannel<SaveArray16>(const DataChannel&, ePSDCompression);
template quint64 PsdFileStruct::WriteChannel<SaveArray16Inv>(const DataChannel&, ePSDCompression);
template quint64 PsdFileStruct::WriteChannel<SaveArrayFloat>(const DataChannel&, ePSDCompression);
template void PsdFileStruct::WriteImage<SaveArray8>(const PixelPlane&, bool, ePSDCompression, ProgressData*);
template void PsdFileStruct::WriteImage<SaveArray8Inv>(const PixelPlane&, bool, ePSDCompression,
                                                       ProgressData*);
template void PsdFileStruct::WriteImage<SaveArray16>(const PixelPlane&, bool, ePSDCompression, ProgressData*);
template void PsdFileStruct::WriteImage<SaveArray16Inv>(const PixelPlane&, bool, ePSDCompression,
                                                        ProgressData*);
template void PsdFileStruct::WriteImage<SaveArrayFloat>(const PixelPlane&, bool, ePSDCompression,
                                                        ProgressData*);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
