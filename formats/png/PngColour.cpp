// The colour chunks of a PNG file: the profile read from iCCP, sRGB or cHRM
// with gAMA, and the iCCP chunk written with every saved file.
#include "formats/png/PngFileStruct.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/cmm/WhitePoint.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "formats/core/FileFormatBase.h"
#include "formats/png/PngCrc.h"
#include "formats/stream/FileFormatError.h"

#include <QBuffer>

#include <zlib.h>

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

// A profile that inflates beyond this is taken as not decompressing: no ICC
// profile comes near it, and a small chunk must not make a huge allocation.
constexpr size_t kMaxProfileBytes = size_t(64) << 20;

// The product is cut toward zero, so differences just under 0.003 still pass: 0.3150 against
// 0.3127 gives 2 and passes, 0.3160 gives 3 and does not.
bool WithinTolerance(float value, float reference)
{
    const int difference = int(1000.0f * (value - reference));
    return difference >= -2 && difference <= 2;
}

} // namespace

// Appends the inflated bytes to out in pieces of 4096. With raw set, the data is bare deflate
// without zlib's header and checksum, which ReadProfile expects of CgBI files. On false, out may
// already hold part of the data.
bool PngFileStruct::InflateProfile(std::vector<quint8>& out, const quint8* data, size_t size, bool raw)
{
    z_stream stream;
    // The zeroed allocator fields make zlib use its own allocation functions.
    std::memset(&stream, 0, sizeof stream);
    if ((raw ? inflateInit2(&stream, -15) : inflateInit(&stream)) != Z_OK) return false;
    quint8 buffer[4096];
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    bool ok = true;
    while (stream.avail_in > 0) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int rc = inflate(&stream, Z_SYNC_FLUSH);
        const size_t produced = sizeof buffer - stream.avail_out;
        // The stream marks its own end; input bytes after it are ignored.
        if (rc == Z_STREAM_END) {
            out.insert(out.end(), buffer, buffer + produced);
            break;
        }
        // Before the end of the stream a good step fills the whole buffer. Z_OK with room left
        // means that the input ran out early.
        if (rc != Z_OK || stream.avail_out != 0 || out.size() + produced > kMaxProfileBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + produced);
    }
    inflateEnd(&stream);
    return ok;
}

// Takes the first source present, in the order iCCP, sRGB, cHRM, and leaves the caller's profile
// alone if none is there. A bad checksum throws. ReadHeader must have run, as it fills the chunk
// table, isCgBI and colorSpace.
void PngFileStruct::ReadProfile(ProfilePtr& profile)
{
    if (SeekChunk(ChunkiCCP)) {
        const quint32 length = ReadLong();
        // SeekChunk lands on the length field. The checksum covers the type and the data but not
        // the length, so it starts with the word after it.
        quint32 crc = Crc32UpdateLong(0, ReadLong());
        quint32 nameLength = 0;
        for (;;) {
            // A name without its zero byte must not run on into the next chunk.
            if (nameLength >= length) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
            const quint8 c = GetChar();
            crc = Crc32UpdateByte(crc, c);
            ++nameLength;
            if (c == 0) break;
        }
        if (nameLength + 1 > length) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        const quint8 method = GetChar();
        crc = Crc32UpdateByte(crc, method);
        if (method != 0) Fail(QT_TRANSLATE_NOOP("FileFormat", "Unknown profile compression method!"));
        // nameLength counts the zero byte, and one more goes for the method: a chunk of 3000 bytes
        // named "sRGB" leaves 3000 - 5 - 1 = 2994.
        const quint32 compressedLength = length - nameLength - 1;
        // Checked before the allocation, so a false length cannot claim more memory than the file
        // has bytes left.
        if (qint64(compressedLength) > Size() - Position())
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        std::vector<quint8> compressed(compressedLength);
        if (ReadBuffer(compressed.data(), qint64(compressedLength)) != qint64(compressedLength))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        crc = Crc32UpdateBytes(crc, compressed.data(), compressed.size());
        if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
        std::vector<quint8> bytes;
        if (InflateProfile(bytes, compressed.data(), compressed.size(), isCgBI)) {
            ProfilePtr loaded(new CMM::cProfile);
            // Bytes that Load refuses clear the caller's profile, while a failed inflation leaves
            // it as it was.
            profile = loaded->Load(bytes.data(), bytes.size()) ? loaded : ProfilePtr();
            // Judged as every reader judges the profile it reads: one of
            // sRGB's colours is the standard profile, whatever its name.
            if (profile) FileFormatBase::VerificationProfile(profile, colorSpace);
        }
        // An iCCP chunk settles the matter even if its profile was unusable: sRGB and cHRM are not
        // tried after it.
        return;
    }
    if (SeekChunk(ChunksRGB)) {
        ReadLong();
        quint32 crc = Crc32UpdateLong(0, ReadLong());
        const quint8 intent = GetChar();
        crc = Crc32UpdateByte(crc, intent);
        if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
        const ProfilePtr shared = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(ColorSpaceRGB));
        if (shared) {
            // The registry's object is shared with every user: the file gets a copy.
            ProfilePtr copy(new CMM::cProfile(*shared));
            copy->SetRenderingIntent(CMM::icRenderingIntent(intent));
            profile = copy;
        }
        return;
    }
    if (SeekChunk(ChunkcHRM)) {
        ReadLong();
        quint32 crc = Crc32UpdateLong(0, ReadLong());
        float v[8];
        for (float& value : v) {
            const quint32 word = ReadLong();
            crc = Crc32UpdateLong(crc, word);
            // Chromaticities are stored times 100000: 31270 is 0.3127. The order is white, red,
            // green, blue, x before y.
            value = float(word) / 100000.0f;
        }
        if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
        CMM::sCIExyY reference{};
        reference.SetWhitePointFromTemp(6504);
        const float references[8] = {reference.x, reference.y, 0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f};
        bool standard = true;
        for (int i = 0; i < 8; ++i)
            standard = standard && WithinTolerance(v[i], references[i]);
        // The primaries and white of sRGB need no profile built, so the caller's stays untouched
        // and gAMA is not read.
        if (standard) return;
        CMM::cGammaTable curve;
        if (SeekChunk(ChunkgAMA)) {
            ReadLong();
            quint32 gammaCrc = Crc32UpdateLong(0, ReadLong());
            const quint32 word = ReadLong();
            gammaCrc = Crc32UpdateLong(gammaCrc, word);
            if (ReadLong() != gammaCrc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
            // Same scale as cHRM: 45455 is 0.45455, about 1/2.2.
            const float gamma = float(word) / 100000.0f;
            curve.Build(1024, -1, &gamma);
        } else {
            // The sRGB curve: x / 12.92 below 0.04045, ((x + 0.055) / 1.055) to the power 2.4
            // above.
            const float parameters[5] = {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f};
            curve.Build(1024, 4, parameters);
        }
        const CMM::sCIExyY white{v[0], v[1], 1.0f};
        const CMM::sCIExyYTriple primaries{{v[2], v[3], 1.0f}, {v[4], v[5], 1.0f}, {v[6], v[7], 1.0f}};
        if (!CMM::IsRGBColorSpace(white, primaries)) {
            // Unusable chromaticities do not fail the load; the flag records that they were
            // dropped.
            chromaticitiesIgnored = true;
            return;
        }
        const CMM::cGammaTable curves[3] = {curve, curve, curve};
        profile = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    }
}

// Makes a valid PNG keyword of the description: printable Latin-1, 1 to 79 bytes, no leading,
// trailing or doubled spaces.
QByteArray PngFileStruct::ProfileKeyword(const QString& description)
{
    const QByteArray latin1 = description.toLatin1();
    QByteArray keyword;
    for (char ch : latin1) {
        const quint8 c = quint8(ch);
        const bool printable = (c >= 32 && c <= 126) || c >= 161;
        if (!printable) continue;
        // Tested against the result, not the source, so a dropped character between two spaces
        // leaves only one of them.
        if (c == ' ' && (keyword.isEmpty() || keyword.endsWith(' '))) continue;
        keyword.append(ch);
    }
    keyword.truncate(79);
    // Comes after the cut, which can itself leave a space at the end.
    while (keyword.endsWith(' '))
        keyword.chop(1);
    if (keyword.isEmpty()) keyword = "P";
    return keyword;
}

// Writes nothing, and reports nothing, if there is no profile, it has no bytes, or zlib fails. The
// chunk lands where the device stands, and PNG wants iCCP before PLTE and IDAT.
void PngFileStruct::WriteProfile(const ProfilePtr& profile)
{
    if (!profile) return;
    const QString* description = profile->Tag<QString>(CMM::Tags::desc);
    const QByteArray name = ProfileKeyword(description ? *description : QString());
    const QByteArray icc = profile->EmbeddedBytes();
    if (icc.isEmpty()) return;

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return;
    QByteArray compressed;
    quint8 out[4096];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(icc.constData()));
    stream.avail_in = uInt(icc.size());
    bool ok = false;
    for (;;) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        // All the input is there from the start, so each call asks to finish; Z_OK only means that
        // the buffer filled and another round is due.
        const int rc = deflate(&stream, Z_FINISH);
        compressed.append(reinterpret_cast<const char*>(out), int(sizeof out - stream.avail_out));
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc != Z_OK) break;
    }
    deflateEnd(&stream);
    if (!ok) return;
    QByteArray data = name;
    // The first zero ends the name, the second is compression method 0, the one ReadProfile
    // accepts.
    data.append('\0').append('\0').append(compressed);
    WriteChunk(ChunkiCCP, data);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
