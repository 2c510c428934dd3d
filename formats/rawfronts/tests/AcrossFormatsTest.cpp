// Every camera raw format on files of its test writer. Cut short: a load
// either fails with a message the user is shown, or opens; what opens of a
// cut file other than the whole picture opens with the damage warning, and
// a file whose image data lies beyond the cut is refused. With an
// orientation outside 1 to 8: the summary and the load agree on the size.
#include "formats/dng/tests/DngWriter.h"
#include "formats/rawfronts/tests/CrwWriter.h"
#include "formats/rawfronts/tests/MakerRawWriters.h"
#include "formats/rawfronts/tests/RafMosWriters.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

// Runs the raw readers over files built in memory and checks what the user would be told about
// damage. A helper turns one load into a plain record of success, pixels, error and warning, so
// that a damaged load can be compared with a whole one. Files are damaged in two ways: by cutting
// them short, or by walking their TIFF directories and patching entries in place, which leaves the
// length and the offsets unchanged. Tables pair a reader factory with a file, and the tests loop
// over them. The last test compares the size in the summary with the size of the loaded plane.
struct Loaded
{
    bool ok = false;
    std::vector<unsigned short> rgb;
    QString error, warning;
};

// The bytes come in by value because QBuffer needs an array that outlives it and can be changed.
// Error and warning are fetched from the reader straight after the load, before another load
// through the same reader can replace them. On failure rgb stays empty.
Loaded load(const FileFormatBase& format, QByteArray bytes)
{
    Loaded l;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
    l.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    l.error = format.LastError();
    l.warning = format.LoadWarning();
    if (l.ok) {
        const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
        l.rgb.resize(std::size_t(plane.width()) * plane.height() * 3);
        // The stride is in bytes: three channels of two bytes make 6 per pixel, so a row of 64
        // pixels takes 384.
        getData(plane, plane.bounds(), l.rgb.data(), unsigned(plane.width() * 6),
                PixelFormat(set, ChannelTypeUInt16));
    }
    return l;
}

struct Format
{
    const char* name;
    std::function<std::unique_ptr<FileFormatBase>()> make;
    QByteArray file;
    // Whether a file cut in its image data still holds a part worth showing:
    // an uncompressed DNG cut anywhere fails the check of its data against
    // its size, and CRW and MOS files keep their directories at the end.
    bool partial = true;
};

// Returns a factory instead of a reader, so the tables can be copied and a test creates its reader
// when it reaches the case, with no message left over from the case before.
template <class F> std::function<std::unique_ptr<FileFormatBase>()> maker()
{
    return [] { return std::unique_ptr<FileFormatBase>(new F); };
}

// Calls change(entry offset, tag, type) for each entry of IFD0 and of its
// sub-IFDs in a TIFF-structured file, in either byte order.
void forEachEntry(QByteArray& file, const std::function<void(int, quint16, quint16)>& change)
{
    const bool big = file.startsWith("MM");
    auto u16 = [&](int at) {
        return big ? qFromBigEndian<quint16>(file.constData() + at)
                   : qFromLittleEndian<quint16>(file.constData() + at);
    };
    auto u32 = [&](int at) {
        return big ? qFromBigEndian<quint32>(file.constData() + at)
                   : qFromLittleEndian<quint32>(file.constData() + at);
    };
    // A work list that grows while it is walked, hence the index loop: push_back may move the
    // storage and would invalidate iterators. The limit of 16 directories also ends the walk when
    // sub-IFD offsets lead back to a directory already seen.
    std::vector<quint32> ifds = {u32(4)};
    for (std::size_t k = 0; k < ifds.size() && k < 16; ++k) {
        const int ifd = int(ifds[k]);
        // Skips an offset of 0, one that turns negative as an int, and one whose two-byte entry
        // count would lie past the end.
        if (ifd <= 0 || ifd + 2 > file.size()) continue;
        const int n = u16(ifd);
        // Entries are 12 bytes long and follow the two-byte count. With a directory at 8, entry 0
        // starts at 10 and is visited only if the file has at least 22 bytes.
        for (int i = 0; i < n && ifd + 2 + 12 * (i + 1) <= file.size(); ++i) {
            const int at = ifd + 2 + 12 * i;
            const quint16 tag = u16(at), type = u16(at + 2);
            // Tag 330 holds the sub-IFD offsets. One offset fits into the value field itself, at +
            // 8; with more than one, that field points to an array of four-byte offsets, which is
            // read until the file ends.
            if (tag == 330) {
                const quint32 count = u32(at + 4);
                if (count == 1) ifds.push_back(u32(at + 8));
                for (quint32 j = 0; count > 1 && j < count && int(u32(at + 8) + 4 * j + 4) <= file.size();
                     ++j)
                    ifds.push_back(u32(int(u32(at + 8) + 4 * j)));
            }
            // Called after the entry has been read, so the callback may overwrite it without
            // disturbing the walk. It must keep the file's length, or the offsets already
            // collected would point elsewhere.
            change(at, tag, type);
        }
    }
}

// The entries of the tag renamed to an unknown tag: as if the file had none.
QByteArray withoutTag(QByteArray file, quint16 tag)
{
    const bool big = file.startsWith("MM");
    forEachEntry(file, [&](int at, quint16 t, quint16) {
        if (t != tag) return;
        char word[2];
        if (big)
            qToBigEndian<quint16>(0xFFF0, word);
        else
            qToLittleEndian<quint16>(0xFFF0, word);
        // Two bytes replace two bytes: the entry count and the offsets in the file stay valid, and
        // only the lookup by tag fails.
        file.replace(at, 2, QByteArray(word, 2));
    });
    return file;
}

// The image width and length entries set to value.
QByteArray withSize(QByteArray file, quint32 value)
{
    const bool big = file.startsWith("MM");
    forEachEntry(file, [&](int at, quint16 t, quint16 type) {
        if (t != 256 && t != 257) return;
        char bytes[4] = {0, 0, 0, 0};
        // Type 3 is a 16-bit value and sits in the first two bytes of the four-byte value field.
        // Writing it as 32 bits in a big-endian file would put the zero high half where the reader
        // looks.
        if (type == 3 && big)
            qToBigEndian<quint16>(quint16(value), bytes);
        else if (type == 3)
            qToLittleEndian<quint16>(quint16(value), bytes);
        else if (big)
            qToBigEndian<quint32>(value, bytes);
        else
            qToLittleEndian<quint32>(value, bytes);
        file.replace(at + 8, 4, QByteArray(bytes, 4));
    });
    return file;
}

} // namespace

TEST(RawDataCheck, MissingStripsAndSizesBeyondTheDataAreRefusedBeforeAnyPlane)
{
    // The size cases leave the sample data as it was: 16383 x 16383 declares about 268 million
    // samples, while the KDC file holds 48. The RW2 case loses both tags 273 and 280 before it
    // counts as having no strip offsets.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<FileFormatBase>()> make;
        QByteArray file;
    } const cases[] = {
        {"KDC without strip offsets", maker<FileFormatKdc>(), withoutTag(MakeKdc(KdcSpec()), 273)},
        {"RW2 without strip offsets", maker<FileFormatRw2>(),
         withoutTag(withoutTag(MakeRw2(Rw2Spec()), 273), 280)},
        {"SRW without strip offsets", maker<FileFormatSRW>(), withoutTag(MakeSrw(SrwSpec()), 273)},
        {"MOS of 16383 x 16383 over its 16 x 12 samples", maker<FileFormatMos>(),
         withSize(MakeMos(MosSpec()), 16383)},
        {"KDC of 16383 x 16383 over its 8 x 6 samples", maker<FileFormatKdc>(),
         withSize(MakeKdc(KdcSpec()), 16383)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<FileFormatBase> format = c.make();
        const Loaded l = load(*format, c.file);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error, "Damaged file!");
        // The summary and the previews answer from the same pass.
        QByteArray bytes = c.file;
        // The same reader goes on to the summary, which has to refuse the file too instead of
        // reporting a size that cannot be loaded.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        EXPECT_FALSE(format->GetImageInfo(&buffer, info));
    }
}

TEST(TruncatedRaw, EveryFormatFailsWithATextOrOpensWithTheDamageWarning)
{
    const std::vector<Format> formats = {
        {"DNG", maker<FileFormatDng>(),
         [] {
             DngTestFiles::DngSpec s;
             s.width = 64;
             s.height = 48;
             s.rowsPerStrip = 8;
             return DngTestFiles::MakeDng(s);
         }(),
         false},
        {"CR2", maker<FileFormatCr2>(),
         [] {
             Cr2Spec s;
             s.sensorWidth = 64;
             s.sensorHeight = 48;
             return MakeCr2(s);
         }()},
        {"CRW", maker<FileFormatCRW>(), MakeCrw(CrwSpec()), false},
        {"KDC", maker<FileFormatKdc>(),
         [] {
             KdcSpec s;
             s.width = 64;
             s.height = 48;
             return MakeKdc(s);
         }()},
        {"RW2", maker<FileFormatRw2>(),
         [] {
             Rw2Spec s;
             s.width = 56;
             s.height = 40;
             return MakeRw2(s);
         }()},
        {"SRW", maker<FileFormatSRW>(),
         [] {
             SrwSpec s;
             s.width = 64;
             s.height = 48;
             return MakeSrw(s);
         }()},
        {"RAF", maker<FileFormatRaf>(),
         [] {
             RafSpec s;
             s.rawWidth = 64;
             s.rawHeight = 48;
             return MakeRaf(s);
         }()},
        {"MOS", maker<FileFormatMos>(),
         [] {
             MosSpec s;
             s.width = 64;
             s.height = 48;
             return MakeMos(s);
         }(),
         false},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<FileFormatBase> format = f.make();
        // The uncut load is the reference for the pixels, so the test stops here if it fails or
        // already carries a warning.
        const Loaded whole = load(*format, f.file);
        ASSERT_TRUE(whole.ok) << whole.error.toStdString();
        EXPECT_TRUE(whole.warning.isEmpty());
        int warned = 0;
        for (int percent : {1, 10, 30, 50, 70, 90, 99}) {
            SCOPED_TRACE(percent);
            // The product is formed in 64 bits, since an int would overflow at 99 percent for
            // files above about 21 MB. A file of 1000 bytes cut to 30 percent keeps its first 300.
            const Loaded cut = load(*format, f.file.left(int(qint64(f.file.size()) * percent / 100)));
            if (!cut.ok) {
                EXPECT_FALSE(cut.error.isEmpty());
                continue;
            }
            // A cut that left the picture whole may open silently; any
            // other picture is damage the user must be told of.
            if (cut.rgb != whole.rgb) {
                EXPECT_EQ(cut.warning, FileFormatBase::IncompleteImageText());
            }
            // Counts the warnings of loads that opened, whether or not their pixels differ from
            // the whole picture.
            warned += !cut.warning.isEmpty();
        }
        // The image data fills most of these files: some cuts fall into it.
        if (f.partial) {
            EXPECT_GT(warned, 0);
        }
    }
}

TEST(RawOrientation, OutOfRangeCountsAsUnturnedInTheSummaryAndTheLoad)
{
    // 0 and 9 are the nearest values on either side of the valid range, and 65535 is the largest a
    // 16-bit entry can hold.
    for (int code : {0, 9, 65535}) {
        SCOPED_TRACE(code);
        const std::vector<Format> formats = {
            {"DNG", maker<FileFormatDng>(),
             [&] {
                 DngTestFiles::DngSpec s;
                 s.width = 16;
                 s.height = 10;
                 // The orientation goes in as an additional IFD0 entry with tag 274, where the
                 // other specs have a field for it.
                 s.ifd0Extra.push_back(DngTestFiles::Tag::Short(274, {double(code)}));
                 return DngTestFiles::MakeDng(s);
             }()},
            {"CR2", maker<FileFormatCr2>(),
             [&] {
                 Cr2Spec s;
                 s.orientation = code;
                 return MakeCr2(s);
             }()},
            {"KDC", maker<FileFormatKdc>(),
             [&] {
                 KdcSpec s;
                 s.orientation = code;
                 return MakeKdc(s);
             }()},
            {"RW2", maker<FileFormatRw2>(),
             [&] {
                 Rw2Spec s;
                 s.orientation = code;
                 return MakeRw2(s);
             }()},
            {"SRW", maker<FileFormatSRW>(),
             [&] {
                 SrwSpec s;
                 s.orientation = code;
                 return MakeSrw(s);
             }()},
            {"RAF", maker<FileFormatRaf>(),
             [&] {
                 RafSpec s;
                 s.orientation = code;
                 return MakeRaf(s);
             }()},
        };
        for (const Format& f : formats) {
            SCOPED_TRACE(f.name);
            const std::unique_ptr<FileFormatBase> format = f.make();
            QByteArray bytes = f.file;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            ImageInfoStruct info;
            ASSERT_TRUE(format->GetImageInfo(&buffer, info)) << format->LastError().toStdString();
            PixelPlane plane;
            FileFormatBase::ProfilePtr profile;
            FileFormatBase::MetaDataPtr metadata;
            // The load gets the device as the summary left it, without a rewind, and a null
            // metadata pointer. Neither may change the size of the plane.
            ASSERT_TRUE(format->LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
                << format->LastError().toStdString();
            EXPECT_EQ(info.width, plane.width());
            EXPECT_EQ(info.height, plane.height());
            // Unturned: landscape as written.
            EXPECT_GT(plane.width(), plane.height());
        }
    }
}
