/*
 * Reads and writes the headers of a bitmap field by field, in the order in which they lie in the
 * file. GetFileHeader takes the first 14 bytes; GetInfoHeader reads as many fields as the declared
 * header size covers, checks the sides, then loads the palette and derives the colour space from
 * it. LoadICCProfile relies on those fields and on colorSpace, so it comes after GetInfoHeader.
 * WriteHeader stores the fields as they stand, so they must be filled in first. Errors in the
 * headers or the palette are thrown, while a profile that cannot be had only gives false.
 */
#include "formats/bmp/BmpFileStruct.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/xform/cProfile.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/FileFormatBase.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>

#include <climits>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

// The quoted letters run from the high byte down. In the little-endian file the bytes stand the
// other way round: 44 45 42 4D for the first.
constexpr quint32 kEmbedded = 0x4D424544; // "MBED"
constexpr quint32 kSRGB = 0x73524742;     // "sRGB"

} // namespace

BmpFileStruct::BmpFileStruct(QIODevice* device) : FlatFileStruct(device, 0x4949)
{
    if (device) device->seek(0);
}

BmpFileStruct::~BmpFileStruct() = default;

// The fields take 2 + 4 + 2 + 2 + 4 = 14 bytes, which is why the info header is sought at 14.
void BmpFileStruct::GetFileHeader()
{
    if (!Seek(0)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    bfType = ReadWord();
    bfSize = ReadLong();
    bfReserved1 = ReadWord();
    bfReserved2 = ReadWord();
    bfOffBits = ReadLong();
}

// biSize decides which groups of fields are read; those of a group it does not reach keep their
// initial 0. A 56-byte header, for instance, fills the fields up to biClrImportant, and its masks
// are fetched later by BitFieldMasks.
void BmpFileStruct::GetInfoHeader()
{
    if (!Seek(14)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    biSize = ReadLong();
    if (biSize < 16) {
        // The older 12-byte header: 16-bit sizes, planes and bit count.
        biWidth = ReadWord();
        // The height is signed, as a negative one marks rows stored from the top down: 0xFF38
        // becomes -200. The width stays unsigned, up to 65535.
        biHeight = qint16(ReadWord());
        biPlanes = ReadWord();
        biBitCount = ReadWord();
    } else {
        biWidth = qint32(ReadLong());
        biHeight = qint32(ReadLong());
        biPlanes = ReadWord();
        biBitCount = ReadWord();
    }
    if (biSize >= 40) {
        biCompression = ReadLong();
        biSizeImage = ReadLong();
        biXPelsPerMeter = ReadLong();
        biYPelsPerMeter = ReadLong();
        biClrUsed = ReadLong();
        biClrImportant = ReadLong();
    }
    if (biSize >= 108) {
        bV4RedMask = ReadLong();
        bV4GreenMask = ReadLong();
        bV4BlueMask = ReadLong();
        bV4AlphaMask = ReadLong();
        bV4CSType = ReadLong();
        for (qint32& v : bV4Endpoints)
            v = qint32(ReadLong());
        bV4GammaRed = ReadLong();
        bV4GammaGreen = ReadLong();
        bV4GammaBlue = ReadLong();
    }
    // The fourth word of this group, which completes the 124 bytes, is not read; WriteHeader
    // writes it as 0.
    if (biSize >= 124) {
        bV5Intent = ReadLong();
        bV5ProfileData = ReadLong();
        bV5ProfileSize = ReadLong();
    }
    // Sizes are checked before anything is made from them. Sides the format
    // cannot have are damage; an area past what a plane takes is a picture
    // too large to open.
    if (biWidth <= 0 || biHeight == 0 || biHeight == INT_MIN)
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    // The height is widened before its sign is turned, and the size check gets the number of rows
    // whichever way they are stored.
    if (!DeclaredSizeAllowed(quint64(biWidth), quint64(biHeight < 0 ? -qint64(biHeight) : qint64(biHeight)),
                             quint64(std::numeric_limits<qint32>::max())))
        Fail(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    // The palette comes first because GetColorSpace judges it through IsGray.
    GetPalette();
    colorSpace = GetColorSpace(biBitCount);
    channelType = GetChannelType(biBitCount);
}

void BmpFileStruct::GetPalette()
{
    palette.clear();
    // An empty palette is also the mark of true colour for the row conversion, so a palette
    // declared at these depths is left unread.
    if (biBitCount > 8) return;
    const quint32 most = 1u << biBitCount;
    // A count of 0 stands for all the depth can index, such as 16 entries at 4 bits.
    const quint32 declared = biClrUsed ? biClrUsed : most;
    const bool old = biSize < 16;
    const int entrySize = old ? 3 : 4;
    const quint64 start = 14ull + biSize;
    // A declared palette that the file cannot hold is refused before any
    // allocation; a longer one than the depth can index is cut to its use.
    const qint64 size = Size();
    // The whole declared palette must fit, not just the part that is kept: 300 entries of 4 bytes
    // after a 40-byte header need 54 + 1200 = 1254 bytes, though only 256 are read at 8 bits. The
    // sum is made in 64 bits, so a huge count cannot wrap round.
    if (qint64(start) + qint64(declared) * entrySize > size)
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    const quint32 count = std::min(declared, most);
    std::vector<quint8> bytes(size_t(count) * entrySize);
    if (!Seek(start)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    if (ReadBuffer(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    palette.resize(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint8* e = &bytes[size_t(i) * entrySize];
        // Entries are stored blue, green, red; the 3-byte ones have no fourth byte, so it is set
        // to 0.
        palette[i] = Private::RGBQUAD{e[0], e[1], e[2], old ? quint8(0) : e[3]};
    }
}

// Only a full palette of 256 neutral entries counts as grey, so a black and white 1-bit image is
// RGB. The entries need not rise in order, because the row conversion looks each index up in the
// palette.
bool BmpFileStruct::IsGray() const
{
    if (palette.size() < 256) return false;
    for (const Private::RGBQUAD& e : palette)
        if (e.rgbBlue != e.rgbGreen || e.rgbGreen != e.rgbRed) return false;
    return true;
}

ColorSpace BmpFileStruct::GetColorSpace(unsigned short) const
{
    return IsGray() ? ColorSpaceGray : ColorSpaceRGB;
}

// This holds for 16-bit pixels too, which the codec widens to 8 bits a channel.
ChannelType BmpFileStruct::GetChannelType(unsigned short) const
{
    return ChannelTypeUInt8;
}

// Goes by the return value alone: when Load fails, profile already points to the new object.
// Exceptions end as false, so a bad profile does not stop the picture from being read.
bool BmpFileStruct::LoadICCProfile(ProfilePtr& profile)
{
    if (biSize < 124) return false;
    try {
        if (bV4CSType == kEmbedded) {
            // The stored offset counts from the info header, 14 bytes into the file: 1000 means
            // position 1014.
            const quint64 start = 14ull + bV5ProfileData;
            // A profile larger than the file is not read.
            if (qint64(start) + qint64(bV5ProfileSize) > Size() || bV5ProfileSize == 0) return false;
            std::vector<quint8> bytes(bV5ProfileSize, 0);
            if (!Seek(start)) return false;
            ReadBuffer(bytes.data(), qint64(bytes.size()));
            profile = ProfilePtr(new CMM::cProfile);
            if (!profile->Load(bytes.data(), bytes.size())) return false;
            // Judged as every reader judges the profile it reads: one of
            // sRGB's colours is the standard profile, whatever its name.
            FileFormatBase::VerificationProfile(profile, colorSpace);
            return true;
        }
        if (bV4CSType == kSRGB) {
            const ProfilePtr shared = ManagerCMM_Profile()->Get("*sRGB");
            if (!shared) return false;
            // The manager's profile is shared, so the intent is set on a copy; setting it on the
            // original would change it for its other users.
            ProfilePtr copy(new CMM::cProfile(*shared));
            copy->SetRenderingIntent(CMM::icRenderingIntent(bV5Intent));
            profile = copy;
            return true;
        }
    } catch (...) {
    }
    return false;
}

void BmpFileStruct::WriteHeader()
{
    if (!Seek(0)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    // Stored low byte first, this gives the letters "BM".
    WriteWord(0x4D42);
    WriteLong(bfSize);
    WriteWord(0);
    WriteWord(0);
    WriteLong(bfOffBits);
    WriteLong(biSize);
    WriteLong(quint32(biWidth));
    // The cast keeps the bits of a negative height, so -200 is read back as -200.
    WriteLong(quint32(biHeight));
    WriteWord(biPlanes);
    WriteWord(biBitCount);
    WriteLong(biCompression);
    WriteLong(biSizeImage);
    WriteLong(biXPelsPerMeter);
    WriteLong(biYPelsPerMeter);
    WriteLong(biClrUsed);
    WriteLong(biClrImportant);
    if (biSize >= 108) {
        for (quint32 v : {bV4RedMask, bV4GreenMask, bV4BlueMask, bV4AlphaMask, bV4CSType})
            WriteLong(v);
        for (qint32 v : bV4Endpoints)
            WriteLong(quint32(v));
        for (quint32 v : {bV4GammaRed, bV4GammaGreen, bV4GammaBlue})
            WriteLong(v);
    }
    if (biSize >= 124) {
        // The closing 0 fills the last field, bringing the header from 108 to 124 bytes.
        for (quint32 v : {bV5Intent, bV5ProfileData, bV5ProfileSize, 0u})
            WriteLong(v);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
