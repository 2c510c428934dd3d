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

#include "document/metadata/MetaData.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/planes/PixelPlane.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

struct Loaded
{
    bool ok = false;
    std::vector<unsigned short> rgb;
    QString error, warning;
};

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

template <class F> std::function<std::unique_ptr<FileFormatBase>()> maker()
{
    return [] { return std::unique_ptr<FileFormatBase>(new F); };
}

} // namespace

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
        const Loaded whole = load(*format, f.file);
        ASSERT_TRUE(whole.ok) << whole.error.toStdString();
        EXPECT_TRUE(whole.warning.isEmpty());
        int warned = 0;
        for (int percent : {1, 10, 30, 50, 70, 90, 99}) {
            SCOPED_TRACE(percent);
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
    for (int code : {0, 9, 65535}) {
        SCOPED_TRACE(code);
        const std::vector<Format> formats = {
            {"DNG", maker<FileFormatDng>(),
             [&] {
                 DngTestFiles::DngSpec s;
                 s.width = 16;
                 s.height = 10;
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
            ASSERT_TRUE(format->LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
                << format->LastError().toStdString();
            EXPECT_EQ(info.width, plane.width());
            EXPECT_EQ(info.height, plane.height());
            // Unturned: landscape as written.
            EXPECT_GT(plane.width(), plane.height());
        }
    }
}
