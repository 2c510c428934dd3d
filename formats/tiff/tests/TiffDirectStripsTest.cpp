// Uncompressed strips read from the file by the bands themselves: the strips
// come out as the library decodes them, a page loads from a file as it does
// from a buffer of the same bytes (which takes the library's path), and
// strips whose stored count is short or which reach past the end of the file
// are left to the library.
#include "formats/tiff/TiffDirectStrips.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// Several bands of tile rows.
constexpr quint32 Width = 45, Height = 300;

struct Depth
{
    const char* name;
    quint16 bits, format;
};
const Depth Depths[] = {{"8", 8, SAMPLEFORMAT_UINT},
                        {"16", 16, SAMPLEFORMAT_UINT},
                        {"32", 32, SAMPLEFORMAT_UINT},
                        {"float", 32, SAMPLEFORMAT_IEEEFP},
                        {"half", 16, SAMPLEFORMAT_IEEEFP}};

// What is done to the last strip of the file (of each sample plane's last
// strip, the very last one).
enum class LastStrip
{
    Intact,
    ShortCount, // its StripByteCounts entry one below its decoded length
    PastEnd,    // its data run out halfway through by the end of the file
};

struct Case
{
    Depth depth;
    bool bigEndian;
    quint16 planar;
    quint32 rowsPerStrip;
    LastStrip last;

    std::string Name() const
    {
        const char* lasts[] = {"intact", "short count", "past end"};
        return std::string(depth.name) + (bigEndian ? " MM" : " II") +
               (planar == PLANARCONFIG_SEPARATE ? " separate" : " contiguous") + ", strips of " +
               std::to_string(rowsPerStrip) + ", last strip " + lasts[int(last)];
    }
    // The library swaps the bytes of wider samples of the other byte order.
    bool Direct() const { return !bigEndian || depth.bits == 8; }
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Depth& depth : Depths)
        for (bool bigEndian : {false, true})
            for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
                for (quint32 rows : {1u, 7u, Height})
                    for (LastStrip last : {LastStrip::Intact, LastStrip::ShortCount, LastStrip::PastEnd})
                        cases.push_back({depth, bigEndian, planar, rows, last});
    return cases;
}

// The values of a SHORT or LONG field of the first directory: where each sits.
struct FieldValues
{
    std::vector<int> at;
    int size = 4;
};

quint32 Get(const QByteArray& bytes, int at, int size, bool big)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    if (size == 2) return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

void Put(QByteArray& bytes, int at, int size, bool big, quint32 value)
{
    auto* p = reinterpret_cast<uchar*>(bytes.data()) + at;
    if (size == 2)
        big ? qToBigEndian<quint16>(quint16(value), p) : qToLittleEndian<quint16>(quint16(value), p);
    else
        big ? qToBigEndian<quint32>(value, p) : qToLittleEndian<quint32>(value, p);
}

FieldValues Field(const QByteArray& bytes, quint16 tag, bool big)
{
    FieldValues field;
    const int ifd = int(Get(bytes, 4, 4, big));
    const int entries = int(Get(bytes, ifd, 2, big));
    for (int e = 0; e < entries; ++e) {
        const int entry = ifd + 2 + 12 * e;
        if (Get(bytes, entry, 2, big) != tag) continue;
        field.size = Get(bytes, entry + 2, 2, big) == TIFF_SHORT ? 2 : 4;
        const int count = int(Get(bytes, entry + 4, 4, big));
        const int first = count * field.size <= 4 ? entry + 8 : int(Get(bytes, entry + 8, 4, big));
        for (int i = 0; i < count; ++i)
            field.at.push_back(first + i * field.size);
    }
    return field;
}

QByteArray MakeFile(const Case& c)
{
    GeneratedPage page;
    page.spec.width = Width;
    page.spec.height = Height;
    page.spec.bits = c.depth.bits;
    page.spec.sampleFormat = c.depth.format;
    page.spec.samples = 3;
    page.spec.photometric = PHOTOMETRIC_RGB;
    page.spec.planar = c.planar;
    page.spec.rowsPerStrip = c.rowsPerStrip;
    page.spec.bigEndian = c.bigEndian;
    const quint64 mask = c.depth.bits == 64 ? ~quint64(0) : (quint64(1) << c.depth.bits) - 1;
    for (quint32 i = 0; i < Width * Height * 3; ++i)
        page.samples.push_back((quint64(i) * 0x9E3779B97F4A7C15ull >> 23) & mask);
    QByteArray bytes = GenerateTiff(page);

    const FieldValues offsets = Field(bytes, TIFFTAG_STRIPOFFSETS, c.bigEndian);
    const FieldValues counts = Field(bytes, TIFFTAG_STRIPBYTECOUNTS, c.bigEndian);
    EXPECT_FALSE(offsets.at.empty());
    EXPECT_EQ(offsets.at.size(), counts.at.size());
    if (offsets.at.empty() || counts.at.size() != offsets.at.size()) return bytes;
    const int lastCount = counts.at.back();
    const quint32 length = Get(bytes, lastCount, counts.size, c.bigEndian);
    if (c.last == LastStrip::ShortCount) Put(bytes, lastCount, counts.size, c.bigEndian, length - 1);
    if (c.last == LastStrip::PastEnd)
        Put(bytes, offsets.at.back(), offsets.size, c.bigEndian, quint32(bytes.size()) - length / 2);
    return bytes;
}

// The file's bytes on disk, open for reading.
struct OnDisk
{
    explicit OnDisk(const QByteArray& bytes) : file(dir.filePath("page.tif"))
    {
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        file.open(QIODevice::ReadOnly);
    }
    QTemporaryDir dir;
    QFile file;
};

// The samples of a plane, byte for byte (NaNs included).
QByteArray PlaneBytes(const PixelPlane& plane)
{
    auto bytesOf = [](const auto& samples) {
        return QByteArray(reinterpret_cast<const char*>(samples.data()),
                          int(samples.size() * sizeof(samples[0])));
    };
    switch (plane.colorChannelType()) {
    case ChannelTypeUInt8:
        return bytesOf(Samples<quint8>(plane));
    case ChannelTypeUInt16:
        return bytesOf(Samples<quint16>(plane));
    default:
        return bytesOf(Samples<float>(plane));
    }
}

// A load's planes and its errors, "" where there was none.
struct Loaded
{
    QString error, scaledError;
    PixelPlane full, preview, scaled;
};

Loaded Load(QIODevice& device)
{
    Loaded out;
    out.error = ErrorOf([&] {
        TiffFileStruct file(&device);
        file.ReadImage(out.full, out.preview, 16, nullptr);
    });
    out.scaledError = ErrorOf([&] {
        TiffFileStruct file(&device);
        file.ReadScaledImage(out.scaled, 3, 1, nullptr);
    });
    return out;
}

TEST(TiffDirectStrips, StripsComeOutAsTheLibraryDecodesThem)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Name());
        const QByteArray bytes = MakeFile(c);
        OnDisk disk(bytes);
        TiffFileStruct onDisk(&disk.file);
        const TiffDirectStrips direct(onDisk.Handle(), &disk.file);
        ASSERT_EQ(direct.Empty(), !c.Direct());

        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct inMemory(&buffer);
        EXPECT_TRUE(TiffDirectStrips(inMemory.Handle(), &buffer).Empty()) << "not a file";

        TIFF* tiff = inMemory.Handle();
        const quint64 size = TIFFStripSize64(tiff);
        const quint32 strips = TIFFNumberOfStrips(tiff);
        std::vector<char> ours(size + 1, '\x55'), theirs(size + 1, '\x55');
        quint32 read = 0;
        for (quint32 strip = 0; strip <= strips; ++strip) {
            const quint64 length = direct.Read(strip, ours.data(), size);
            if (length == 0) continue;
            ++read;
            ASSERT_EQ(TIFFReadEncodedStrip(tiff, strip, theirs.data(), tmsize_t(size)), tmsize_t(length))
                << "strip " << strip;
            ASSERT_EQ(std::memcmp(ours.data(), theirs.data(), size + 1), 0) << "strip " << strip;
        }
        // The library cuts a single contiguous strip into strips of a few
        // rows as it opens the page; the damage then reaches several of them.
        if (!c.Direct())
            EXPECT_EQ(read, 0u);
        else if (c.last == LastStrip::Intact)
            EXPECT_EQ(read, strips);
        else if (c.last == LastStrip::ShortCount && c.rowsPerStrip == Height &&
                 c.planar == PLANARCONFIG_CONTIG)
            EXPECT_EQ(read, strips) << "the library recomputes a lone strip's short count";
        else
            EXPECT_TRUE(read > 0 && read < strips && direct.Read(strips - 1, ours.data(), size) == 0)
                << read << " of " << strips;
        // A buffer too small for the strip leaves it to the library.
        if (c.Direct()) {
            EXPECT_EQ(direct.Read(0, ours.data(), TIFFVStripSize64(tiff, 1) - 1), 0u);
        }
    }
}

TEST(BandedStrips, PagesLoadFromAFileAsFromABufferOfTheSameBytes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Name());
        const QByteArray bytes = MakeFile(c);
        OnDisk disk(bytes);
        const Loaded fromFile = Load(disk.file);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const Loaded fromBuffer = Load(buffer);

        EXPECT_EQ(fromFile.error, fromBuffer.error);
        EXPECT_EQ(fromFile.scaledError, fromBuffer.scaledError);
        if (c.last == LastStrip::PastEnd) {
            // Which rows the other bands finish before the error stops them varies.
            EXPECT_EQ(fromFile.error, "Read error!");
            EXPECT_EQ(fromFile.full.height(), int(Height));
            continue;
        }
        ASSERT_EQ(fromFile.error, "");
        ASSERT_EQ(fromFile.scaledError, "");
        ASSERT_EQ(fromFile.full.width(), int(Width));
        ASSERT_EQ(fromFile.full.height(), int(Height));
        EXPECT_TRUE(PlaneBytes(fromFile.full) == PlaneBytes(fromBuffer.full));
        EXPECT_TRUE(PlaneBytes(fromFile.preview) == PlaneBytes(fromBuffer.preview));
        EXPECT_TRUE(PlaneBytes(fromFile.scaled) == PlaneBytes(fromBuffer.scaled));
    }
}

} // namespace
