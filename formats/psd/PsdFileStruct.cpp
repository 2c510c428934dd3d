// The fixed parts of a PSD or PSB file: header, colour-mode data and the
// row codec chosen by a compression code.
#include "formats/psd/PsdFileStruct.h"

#include "formats/core/DeclaredSize.h"

#include "formats/psd/PsdProgressEngine.h"

#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/ZipPredCodec.h"
#include "pixels/core/ChannelSet.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {
using namespace DataStorage;

namespace {
constexpr quint32 Signature8BPS = 0x38425053; // "8BPS"

// The PackBits codec, taking whole rows from the merged image's read-ahead
// buffer when there is one instead of a byte at a time.
class PsdPackBitsCodec : public Codecs::PackBitsCodec
{
public:
    explicit PsdPackBitsCodec(PsdFileStruct* file) : PackBitsCodec(file), m_file(file) {}
    using PackBitsCodec::DecodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override
    {
        if (count <= 0) return 0;
        qint32 stored = 0;
        if (m_file->DecodePackBitsAhead(row, count, stored)) return stored;
        return PackBitsCodec::DecodeRow(row, count);
    }

private:
    PsdFileStruct* m_file;
};

QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create PsdFileStruct!"));
    return device;
}
} // namespace

PsdFileStruct::PsdFileStruct(QIODevice* device, quint16 version)
    : BaseReadWrite(checkedDevice(device), 0x4D4D), m_version(version),
      m_progressEngine(new BaseProgressEngine)
{
    Seek(0);
}

PsdFileStruct::~PsdFileStruct() = default;

ColorSpace PsdFileStruct::GetColorSpace(quint16 colorMode)
{
    switch (colorMode) {
    case 0: // Bitmap
    case 1: // Grayscale
    case 8: // Duotone
        return ColorSpaceGray;
    case 2: // Indexed
    case 3:
        return ColorSpaceRGB;
    case 4:
        return ColorSpaceCMYK;
    case 9:
        return ColorSpaceLab;
    default:
        return ColorSpaceNone;
    }
}

ChannelType PsdFileStruct::GetChannelType(quint16 depth)
{
    switch (depth) {
    case 1:
    case 8:
        return ChannelTypeUInt8;
    case 16:
        return ChannelTypeUInt16;
    case 32:
        return ChannelTypeFloat;
    default:
        return ChannelTypeInvalid;
    }
}

void PsdFileStruct::ReadFileHeader()
{
    Seek(0);
    if (ReadLong() != Signature8BPS)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad File Format"));
    m_version = ReadWord();
    if (!Skip(6)) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    m_channels = ReadWord();
    m_height = ReadLong();
    m_width = ReadLong();
    m_depth = ReadWord();
    m_colorMode = ReadWord();
    // Every later size is computed from these two, so a zero or oversized side
    // is refused before anything is allocated from it. A side the format
    // cannot have is damage; sides it can have whose area a plane cannot
    // take make a picture too large to open.
    const quint32 maxSide = MaxSide(m_version);
    if (m_width == 0 || m_height == 0 || m_width > maxSide || m_height > maxSide)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    if (!DeclaredSizeAllowed(m_width, m_height, maxSide))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    m_colorSpace = GetColorSpace(m_colorMode);
    if (m_colorSpace == ColorSpaceNone)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
    m_channelType = GetChannelType(m_depth);
    if (m_channelType == ChannelTypeInvalid)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
}

void PsdFileStruct::WriteHeader()
{
    WriteLong(Signature8BPS);
    WriteWord(m_version);
    WriteWord(0);
    WriteWord(0);
    WriteWord(0);
    WriteWord(m_channels);
    WriteLong(m_height);
    WriteLong(m_width);
    WriteWord(m_depth);
    WriteWord(m_colorMode);
}

void PsdFileStruct::ReadColorModeData(quint64 offset)
{
    Seek(offset);
    const quint32 length = ReadLong();
    m_resourcesPosition = offset + 4 + length;
    if (length == 0) return;
    // Sized from the file only after checking the file can hold it.
    const qint64 left = Size() - Position();
    if (qint64(length) > left)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    if (length == 768) {
        for (std::vector<quint8>* table : {&m_paletteRed, &m_paletteGreen, &m_paletteBlue}) {
            table->assign(256, 0);
            if (ReadBuffer(table->data(), 256) != 256)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        }
        return;
    }
    m_colorModeData.assign(length, 0);
    if (ReadBuffer(m_colorModeData.data(), length) != qint64(length))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

void PsdFileStruct::WriteColorModeData()
{
    if (m_depth != 32) {
        WriteLong(0);
        return;
    }
    // The HDR toning block that 32-bit documents carry: default settings,
    // which readers expect to find even though nothing here uses them.
    WriteLong(74);
    WriteLong(0x68647274); // "hdrt"
    WriteLong(3);
    WriteFloat(0.5f);
    WriteLong(2);
    WriteLong(8);
    for (const char c : {'D', 'e', 'f', 'a', 'u', 'l', 't', '\0'})
        WriteWord(quint16(c));
    WriteWord(2);
    WriteWord(2);
    WriteLong(0);
    WriteWord(255);
    WriteWord(255);
    WriteWord(257);
    WriteLong(0);
    WriteLong(0);
    WriteFloat(16.0f);
    WriteLong(1);
    WriteFloat(0.0f);
    WriteFloat(1.0f);
}

bool PsdFileStruct::SetCodec(quint32 compression)
{
    boost::shared_ptr<Codecs::BaseCodec> codec;
    bool known = true;
    switch (compression) {
    case PSDCompressionPackBits:
        codec.reset(new PsdPackBitsCodec(this));
        break;
    case PSDCompressionZip:
        codec.reset(new Codecs::ZipCodec(this));
        break;
    case PSDCompressionZipPred:
        codec.reset(new Codecs::ZipPredCodec(this));
        break;
    default:
        known = compression == PSDCompressionRaw;
        codec.reset(new Codecs::BaseCodec(this));
        break;
    }
    BaseReadWrite::SetCodec(codec);
    return known;
}

bool PsdFileStruct::SkipLayerAndMaskInfo(quint64 position)
{
    Seek(position);
    const quint64 length = ReadWide();
    m_mergedImagePosition = position + WideSize() + length;
    if (length != 0) FindMergedTransparency(length);
    return true;
}

quint64 PsdFileStruct::ReadWide()
{
    return m_version == 2 ? ReadLongLong() : ReadLong();
}

qint64 PsdFileStruct::WriteWide(quint64 value)
{
    return m_version == 2 ? WriteLongLong(value) : WriteLong(quint32(value));
}

Channel PsdFileStruct::GetChannelId(qint16 psdId) const
{
    if (psdId == -1) return ChannelAlpha;
    if (psdId == -2) return ChannelMask;
    if (psdId < 0) return ChannelNone;
    switch (m_colorSpace) {
    case ColorSpaceGray:
        return psdId == 0 ? ChannelGray : ChannelNone;
    case ColorSpaceRGB:
        return psdId < 3 ? Channel(ChannelRed + psdId) : ChannelNone;
    case ColorSpaceCMYK:
        return psdId < 4 ? Channel(ChannelCyan + psdId) : ChannelNone;
    case ColorSpaceLab:
        return psdId < 3 ? Channel(ChannelL + psdId) : ChannelNone;
    default:
        return ChannelNone;
    }
}

namespace {
constexpr quint32 Key(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

struct BlendKey
{
    quint32 key;
    LayerCombiner::eMode mode;
};
// Read and written alike; "lbrn" (Linear Burn, which the combiner lacks) is
// only read, as the nearest mode.
const BlendKey kBlendKeys[] = {
    {Key("pass"), LayerCombiner::PassThrough}, {Key("norm"), LayerCombiner::Normal},
    {Key("diss"), LayerCombiner::Dissolve},    {Key("dark"), LayerCombiner::Darken},
    {Key("mul "), LayerCombiner::Multiply},    {Key("idiv"), LayerCombiner::ColorBurn},
    {Key("lite"), LayerCombiner::Lighten},     {Key("scrn"), LayerCombiner::Screen},
    {Key("div "), LayerCombiner::ColorDodge},  {Key("lddg"), LayerCombiner::LinearDodge},
    {Key("over"), LayerCombiner::Overlay},     {Key("sLit"), LayerCombiner::SoftLight},
    {Key("hLit"), LayerCombiner::HardLight},   {Key("diff"), LayerCombiner::Difference},
    {Key("smud"), LayerCombiner::Exclusion},   {Key("fsub"), LayerCombiner::Subtract},
    {Key("fdiv"), LayerCombiner::Divide},
};
} // namespace

LayerCombiner::eMode PsdFileStruct::GetBlendMode(quint32 key)
{
    if (key == Key("lbrn")) return LayerCombiner::ColorBurn;
    for (const BlendKey& entry : kBlendKeys)
        if (entry.key == key) return entry.mode;
    return LayerCombiner::Normal;
}

quint32 PsdFileStruct::SetBlendMode(LayerCombiner::eMode mode)
{
    for (const BlendKey& entry : kBlendKeys)
        if (entry.mode == mode) return entry.key;
    return Key("norm");
}

void PsdFileStruct::StartProgress(ProgressData* progress)
{
    // The old engine closes its range before the new one opens its own.
    m_progressEngine.reset();
    if (progress)
        m_progressEngine.reset(new ProgressEngine(m_device, progress));
    else
        m_progressEngine.reset(new BaseProgressEngine);
}

void PsdFileStruct::EndProgress()
{
    StartProgress(nullptr);
}

// An Indexed image takes its alpha from the palette index, never from a
// channel; any other image needs a channel after its colour channels, so a
// file that announces transparency without storing it reads opaque.
bool PsdFileStruct::HasMergedTransparency() const
{
    if (m_colorMode == 2) return m_transparencyIndex >= 0 || m_alphaIdentifiers.count(0) != 0;
    if (m_channels <= ChannelSet::standardChannels(m_colorSpace, false).count) return false;
    if (m_mergedTransparency) return true;
    if (!m_alphaIdentifiers.empty()) return m_alphaIdentifiers.count(0) != 0;
    return !m_extraChannelNames;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
