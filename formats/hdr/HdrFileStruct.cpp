#include "formats/hdr/HdrFileStruct.h"

#include "color/cmm/WhitePoint.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/TileRowWriter.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "formats/core/ProgressHelper.h"
#include "formats/options/OptionsSettings.h"
#include "formats/raw/CameraSensor.h"
#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/NewRleCodec.h"
#include "formats/stream/OldRleCodec.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/identity/Software.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"
#include "pixels/store/DataChannel.h"

#include <QIODevice>

#include <boost/unordered_map.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The most bytes of the rows gathered for the tiles at a time: a band of a
// narrow picture, wider rows going to the tiles one by one.
constexpr std::size_t kMostBandBytes = std::size_t(64) << 20;

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

quint32 Bits(float v)
{
    quint32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

float FromBits(quint32 b)
{
    float v;
    std::memcpy(&v, &b, 4);
    return v;
}

// The sample histogram, keyed by the float's bit pattern.
struct ihash
{
    size_t operator()(quint32 bits) const { return boost::hash<quint32>()(bits); }
};
struct iequal_to
{
    bool operator()(quint32 a, quint32 b) const { return a == b; }
};
using Histogram = boost::unordered_map<quint32, quint64, ihash, iequal_to>;

// Orders samples by value through their bit patterns, which works because
// decoded samples are never negative.
struct Greater
{
    bool operator()(const std::pair<quint32, quint64>& a, const std::pair<quint32, quint64>& b) const
    {
        return qint32(a.first) < qint32(b.first);
    }
};

struct Levels
{
    float low, mid, high;
};

Levels ComputeLevels(const Histogram& histogram, quint64 total, float sum)
{
    std::vector<std::pair<quint32, quint64>> sorted(histogram.begin(), histogram.end());
    std::sort(sorted.begin(), sorted.end(), Greater());
    const float mean = float(sum / double(total));
    Levels levels{FromBits(sorted.front().first), mean, FromBits(sorted.back().first)};
    quint64 running = 0;
    for (const auto& entry : sorted) {
        const float v = FromBits(entry.first);
        levels.low = v;
        if (v >= mean) break;
        running += entry.second;
        if (running * 128 / total >= 1) break;
    }
    running = 0;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const float v = FromBits(it->first);
        levels.high = v;
        if (v <= mean) break;
        running += it->second;
        if (running * 128 / total >= 1) break;
    }
    double weighted = 0;
    quint64 count = 0;
    for (const auto& entry : sorted) {
        const float v = FromBits(entry.first);
        if (v >= levels.low && v <= levels.high) {
            weighted += double(v) * double(entry.second);
            count += entry.second;
        }
    }
    levels.mid = count ? float(weighted / double(count)) : mean;
    return levels;
}

void AddPixel(Histogram& histogram, float& sum, const RGBEstruct<quint8>& pixel, const float rgb[3])
{
    if (pixel.exponent == 0) {
        histogram[Bits(0.0f)] += 3;
    } else {
        for (int c = 0; c < 3; ++c)
            ++histogram[Bits(rgb[c])];
    }
    sum = sum + (rgb[0] + rgb[1] + rgb[2]);
}

PixelPlane MakePlane(int width, int height)
{
    return PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat,
                      SizeT<int>(width, height));
}

void FillAlpha(PixelPlane& plane)
{
    const float one = 1.0f;
    DataChannel* alpha = plane.channelWriteOnly(ChannelAlpha);
    if (alpha) alpha->fillRect(plane.bounds(), &one);
}

PixelFormat RGBFloat()
{
    return PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat);
}

// Within two thousandths, counted as whole thousandths toward zero; compared
// as a float, since a primary from the file may be far outside any integer
// (or not a number, which is not standard).
bool Standard(float value, float reference)
{
    const float difference = (value - reference) * 1000.0f;
    return difference > -3.0f && difference < 3.0f;
}

} // namespace

void DecodeRGBE(const RGBEstruct<quint8>& pixel, float out[3])
{
    if (pixel.exponent == 0) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    const float scale = std::ldexp(1.0f, int(pixel.exponent) - 136);
    out[0] = (float(pixel.red) + 0.5f) * scale;
    out[1] = (float(pixel.green) + 0.5f) * scale;
    out[2] = (float(pixel.blue) + 0.5f) * scale;
}

RGBEstruct<quint8> EncodeRGBE(float red, float green, float blue)
{
    const float v = std::max(red, std::max(green, blue));
    if (!(v > 1e-32f)) return RGBEstruct<quint8>{0, 0, 0, 0};
    int n = 0;
    const double f = std::frexp(double(v), &n);
    const double scale = f * 255.9999 / double(v);
    auto mantissa = [scale](float c) {
        return c > 0 ? quint8(std::min(255.0, double(c) * scale)) : quint8(0);
    };
    return RGBEstruct<quint8>{mantissa(red), mantissa(green), mantissa(blue), quint8((n + 128) & 0xFF)};
}

template <int Type> int HdrCorrection<Type>::ArgumentType(int) const
{
    return Type;
}

template <int Type> void HdrCorrection<Type>::Do(void* dst, const void* s1, const SizeT<int>& size, int) const
{
    float* d = static_cast<float*>(dst);
    const float* a = static_cast<const float*>(s1);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const float t = std::min(1.0f, std::max(0.0f, (a[x] - low) / range));
            d[x] = std::pow(t, power);
        }
        d += kTileRowElements;
        a += kTileRowElements;
    }
}

template class HdrCorrection<-3>;

HdrFileStruct::HdrFileStruct(QIODevice* device) : FlatFileStruct(device, 0x4D4D)
{
    const OptionsSettings settings;
    xResolution = yResolution = double(settings.Read().Integer("Units/ScreenResolution", 72));
}

QByteArray HdrFileStruct::ReadLine()
{
    QByteArray line;
    for (;;) {
        const quint8 c = GetChar();
        if (c == '\n') return line;
        line.append(char(c));
    }
}

void HdrFileStruct::ReadFileHeader(PContainerNode root)
{
    if (!Seek(11)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    PContainerNode ifd0 = root.GetSubContainer("IFD0");
    if (!ifd0) {
        ifd0 = PContainerNode("IFD0");
        root.AddNode(ifd0);
    }
    for (;;) {
        const QByteArray line = ReadLine();
        if (line.isEmpty()) break;
        const int equals = line.indexOf('=');
        if (equals < 0) {
            ifd0.AddNode(PDataNode("Comment", line));
            continue;
        }
        const QByteArray key = line.left(equals);
        QByteArray raw = line.mid(equals + 1);
        const int zero = raw.indexOf('\0');
        if (zero >= 0) raw.truncate(zero);
        const QString value = QString::fromLatin1(raw);
        if (key == "FORMAT") {
            ifd0.AddNode(PDataNode("FORMAT", value));
        } else if (key == "EXPOSURE") {
            ifd0.AddNode(PDataNode("Exposure", value.toDouble()));
        } else if (key == "PRIMARIES") {
            const QStringList parts = value.split(' ', Qt::SkipEmptyParts);
            if (parts.size() < 8) continue;
            float v[8];
            bool all = true;
            for (int i = 0; i < 8 && all; ++i)
                v[i] = parts[i].toFloat(&all);
            if (!all) continue;
            PDataNode node("Primaries", v[0]);
            for (int i = 1; i < 8; ++i)
                node.AddValue(v[i]);
            ifd0.AddNode(node);
            const CMM::sCIExyYTriple read{{v[0], v[1], 1.0f}, {v[2], v[3], 1.0f}, {v[4], v[5], 1.0f}};
            const CMM::sCIExyY white{v[6], v[7], 1.0f};
            // Numbers that are no colour space keep the format's own
            // primaries, as other readers, which ignore the line, show the file.
            primariesIgnored = !CMM::IsRGBColorSpace(white, read);
            if (!primariesIgnored) {
                primaries = read;
                whitePoint = white;
            }
        } else {
            ifd0.AddNode(PDataNode(key, value));
        }
    }
}

bool HdrFileStruct::ReadResolutionString()
{
    QByteArray tokens[4];
    for (int i = 0; i < 4; ++i) {
        for (;;) {
            const quint8 c = GetChar();
            if (c == ' ') break;
            if (c == '\n') {
                if (i < 3) return false;
                break;
            }
            if (tokens[i].size() > 16) return false;
            tokens[i].append(char(c));
        }
    }
    static const struct
    {
        const char* first;
        const char* third;
        quint16 code;
    } table[] = {{"-Y", "+X", 1}, {"-Y", "-X", 2}, {"+Y", "-X", 3}, {"+Y", "+X", 4},
                 {"+X", "-Y", 5}, {"+X", "+Y", 6}, {"-X", "+Y", 7}, {"-X", "-Y", 8}};
    quint16 code = 0;
    for (const auto& row : table)
        if (tokens[0] == row.first && tokens[2] == row.third) code = row.code;
    if (!code) return false;
    bool ok1 = false, ok2 = false;
    const qlonglong first = tokens[1].toLongLong(&ok1);
    const qlonglong second = tokens[3].toLongLong(&ok2);
    if (!ok1 || !ok2 || first < 1 || second < 1) return false;
    // Counts past what a run-length scanline header carries are a picture
    // larger than this reader opens, not a line it cannot read.
    if (first > 32767 || second > 32767)
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    if (code <= 4) {
        width = int(second);
        height = int(first);
    } else {
        width = int(first);
        height = int(second);
    }
    orientation = code;
    return true;
}

namespace {
// The file's scanlines: for orientations 5 to 8 the first count gives the
// scanlines and the second their pixels, which the turn then exchanges.
void StoredSize(const HdrFileStruct& file, int& columns, int& rows)
{
    columns = file.orientation >= 5 ? file.height : file.width;
    rows = file.orientation >= 5 ? file.width : file.height;
}
} // namespace

void HdrFileStruct::SetCodec()
{
    int columns, rows;
    StoredSize(*this, columns, rows);
    const qint64 remaining = Size() - Position();
    boost::shared_ptr<Codecs::BaseCodec> codec;
    if (remaining == qint64(columns) * rows * 4) {
        codec.reset(new Codecs::BaseCodec(this));
    } else {
        const QByteArray head = m_device->peek(2);
        if (head.size() == 2 && head[0] == 2 && head[1] == 2)
            codec.reset(new Codecs::NewRleCodec(this));
        else
            codec.reset(new Codecs::OldRleCodec(this));
    }
    BaseReadWrite::SetCodec(codec);
}

bool HdrFileStruct::DataCanHold()
{
    int columns, rows;
    StoredSize(*this, columns, rows);
    const qint64 remaining = Size() - Position();
    if (remaining <= 0) return false;
    const QByteArray head = m_device->peek(2);
    quint64 least;
    if (head.size() == 2 && head[0] == 2 && head[1] == 2) {
        // A run-length scanline is at least its four-byte header and, in each
        // of its four components, one two-byte run per 127 pixels.
        const quint64 runs = (quint64(columns) + 126) / 127;
        least = quint64(rows) * (4 + 4 * 2 * runs);
    } else {
        // Flat and old-style scanlines are passed on as four bytes a pixel.
        least = quint64(columns) * quint64(rows) * 4;
    }
    return quint64(remaining) >= least;
}

void HdrFileStruct::SetProfile(ProfilePtr& profile) const
{
    const float values[8] = {primaries.Red.x,  primaries.Red.y,  primaries.Green.x, primaries.Green.y,
                             primaries.Blue.x, primaries.Blue.y, whitePoint.x,      whitePoint.y};
    const float standard[8] = {0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, 0.333f, 0.333f};
    bool all = true;
    for (int i = 0; i < 8; ++i)
        all = all && Standard(values[i], standard[i]);
    if (all) return;
    const float parameters[5] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f};
    CMM::cGammaTable curve;
    curve.Build(1024, 4, parameters);
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    profile = CMM::cProfile::CreateRGB(&whitePoint, &primaries, curves);
}

bool HdrFileStruct::ReadScanline(quint8* row, unsigned length)
{
    return ReadDecoded(row, length) == qint32(length);
}

unsigned HdrFileStruct::StepFor(unsigned size) const
{
    return PreviewFactor(unsigned(width), unsigned(height), size);
}

void HdrFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadScaledImage(plane, 1, progress);
}

void HdrFileStruct::ReadScaledImage(PixelPlane& plane, unsigned divisor, ProgressData* progress)
{
    const unsigned n = std::max(1u, divisor);
    int columns, rows;
    StoredSize(*this, columns, rows);
    const int outW = int((unsigned(columns) + n - 1) / n);
    const int outH = int((unsigned(rows) + n - 1) / n);
    PixelPlane fresh = MakePlane(outW, outH);
    plane.swap(fresh);
    const PixelFormat format = RGBFloat();
    std::vector<quint8> line(size_t(columns) * 4);
    // Rows go to the tiles a band at a time (TileRowBands), also when a
    // read fails, so that the plane keeps every row decoded.
    TileRowBands band(plane, format, kMostBandBytes);
    Histogram histogram;
    float sum = 0;
    quint64 sampled = 0;
    ProgressHelper helper(progress, outH);
    try {
        for (int y = 0; y < outH; ++y) {
            if (!ReadScanline(line.data(), unsigned(line.size())))
                Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            float* const out = static_cast<float*>(band.row(y));
            for (int x = 0; x < outW; ++x) {
                RGBEstruct<quint8> pixel;
                std::memcpy(&pixel, &line[size_t(x) * n * 4], 4);
                DecodeRGBE(pixel, &out[size_t(x) * 3]);
                AddPixel(histogram, sum, pixel, &out[size_t(x) * 3]);
                ++sampled;
            }
            if (n > 1 && y < outH - 1) {
                for (unsigned k = 1; k < n; ++k)
                    if (!ReadScanline(line.data(), unsigned(line.size())))
                        Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            }
            helper.NextStep();
        }
    } catch (...) {
        band.flush();
        throw;
    }
    band.flush();
    if (histogram.size() > 1) {
        const Levels levels = ComputeLevels(histogram, sampled * 3, sum);
        Correction(plane, levels.low, levels.mid, levels.high);
    }
    CameraSensor::Rotate(plane, orientation);
    FillAlpha(plane);
}

void HdrFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned size, ProgressData* progress)
{
    int columns, rows;
    StoredSize(*this, columns, rows);
    const unsigned step = StepFor(size);
    PixelPlane full = MakePlane(columns, rows);
    image.swap(full);
    const int pw = int((unsigned(columns) + step - 1) / step);
    PixelPlane small = MakePlane(pw, int((unsigned(rows) + step - 1) / step));
    preview.swap(small);
    const PixelFormat format = RGBFloat();
    std::vector<quint8> line(size_t(columns) * 4);
    // Rows of both go to the tiles a band at a time, as in ReadScaledImage.
    TileRowBands band(image, format, kMostBandBytes), smallBand(preview, format, kMostBandBytes);
    Histogram histogram;
    float sum = 0;
    ProgressHelper helper(progress, rows);
    try {
        for (int r = 0; r < rows; ++r) {
            if (!ReadScanline(line.data(), unsigned(line.size())))
                Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            float* const out = static_cast<float*>(band.row(r));
            for (int x = 0; x < columns; ++x) {
                RGBEstruct<quint8> pixel;
                std::memcpy(&pixel, &line[size_t(x) * 4], 4);
                DecodeRGBE(pixel, &out[size_t(x) * 3]);
                AddPixel(histogram, sum, pixel, &out[size_t(x) * 3]);
            }
            if (unsigned(r) % step == 0) {
                float* const reduced = static_cast<float*>(smallBand.row(int(unsigned(r) / step)));
                for (int x = 0; x < pw; ++x)
                    std::copy_n(&out[size_t(x) * step * 3], 3, &reduced[size_t(x) * 3]);
            }
            helper.NextStep();
        }
    } catch (...) {
        band.flush();
        smallBand.flush();
        throw;
    }
    band.flush();
    smallBand.flush();
    if (histogram.size() > 1) {
        const Levels levels = ComputeLevels(histogram, quint64(columns) * quint64(rows) * 3, sum);
        Correction(image, levels.low, levels.mid, levels.high);
        Correction(preview, levels.low, levels.mid, levels.high);
    }
    CameraSensor::Rotate(image, orientation);
    CameraSensor::Rotate(preview, orientation);
    FillAlpha(image);
    FillAlpha(preview);
}

void HdrFileStruct::Correction(PixelPlane& plane, float low, float mid, float high)
{
    // Equal levels leave nothing to stretch; an exponent that is not a
    // number or infinite (mid at high) counts as 1.
    if (!(high > low)) return;
    float power = 1.0f;
    if (mid - low > 0) power = float(std::log(2.0f) / std::log((high - low) / (mid - low)));
    if (!std::isfinite(power)) power = 1.0f;
    const HdrCorrection<-3> processor(low, high - low, power);
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue}) {
        DataChannel* channel = plane.channelReadWrite(id);
        if (!channel) continue;
        DataProcessingResult result;
        result.channel = channel;
        result.region.Include(plane.bounds());
        DataProcessingArgument argument;
        argument.channel = channel;
        DataProcessing(processor, result, argument, nullptr);
    }
}

void HdrFileStruct::WriteHeader(int planeWidth, int planeHeight)
{
    QByteArray header("#?RADIANCE\n");
    header.append("SOFTWARE=").append(QorvaSoftware).append('\n');
    header.append("FORMAT=32-bit_rle_rgbe\n\n");
    header.append("-Y ")
        .append(QByteArray::number(planeHeight))
        .append(" +X ")
        .append(QByteArray::number(planeWidth));
    header.append('\n');
    BaseReadWrite::WriteBuffer(reinterpret_cast<const quint8*>(header.constData()), header.size());
}

void HdrFileStruct::WriteImage(const PixelPlane& plane, ProgressData* progress)
{
    BaseReadWrite::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::NewRleCodec(this)));
    const int W = plane.width();
    const int H = plane.height();
    const PixelFormat format = RGBFloat();
    std::vector<float> row(size_t(W) * 3);
    std::vector<quint8> bytes(size_t(W) * 4);
    ProgressHelper helper(progress, H);
    for (int y = 0; y < H; ++y) {
        getData(plane, RectT<int>(0, y, W, y + 1), row.data(), unsigned(row.size() * sizeof(float)), format);
        for (int x = 0; x < W; ++x) {
            const RGBEstruct<quint8> pixel =
                EncodeRGBE(row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2]);
            std::memcpy(&bytes[size_t(x) * 4], &pixel, 4);
        }
        // The codec answers a failed write with no bytes, where a row takes
        // at least two a component.
        if (WriteEncoded(bytes.data(), unsigned(bytes.size())) == 0 && W > 0)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
        helper.NextStep();
    }
    BaseReadWrite::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::BaseCodec(this)));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
