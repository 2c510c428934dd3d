// The fixed parts of a PSD or PSB file: header, colour-mode data and the
// row codec chosen by a compression code.
#include "formats/psd/PsdFileStruct.h"

#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/ZipPredCodec.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {
using namespace DataStorage;

namespace {
constexpr quint32 Signature8BPS = 0x38425053; // "8BPS"

QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create PsdFileStruct!"));
    return device;
}
} // namespace

PsdFileStruct::PsdFileStruct(QIODevice* device, quint16 version)
    : BaseReadWrite(checkedDevice(device), 0x4D4D), m_version(version)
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
    // is refused before anything is allocated from it.
    const quint32 maxSide = MaxSide(m_version);
    if (m_width == 0 || m_height == 0 || m_width > maxSide || m_height > maxSide)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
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
        codec.reset(new Codecs::PackBitsCodec(this));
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

void PsdFileStruct::SkipLayerAndMaskInfo(quint64 position)
{
    Seek(position);
    if (m_version == 2)
        m_mergedImagePosition = position + 8 + ReadLongLong();
    else
        m_mergedImagePosition = position + 4 + ReadLong();
}

bool PsdFileStruct::HasMergedTransparency() const
{
    return m_transparencyIndex >= 0 || m_alphaIdentifiers.count(0) != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
