// The raw fronts' identity, their probes on crafted containers, and the
// refusing fronts of the makers whose files are not read.
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/rawfronts/RawFormats.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace RawTestFiles;

namespace {

// One row of expected answers for a front. The caps value is compared with BaseCaps() converted to
// int, so it holds the whole flag set rather than a single flag to look for.
struct Identity
{
    // Hands out a newly allocated front that the caller owns. The test puts it into a unique_ptr
    // at once, so a failed expectation leaks nothing.
    std::function<FileFormatBase*()> make;
    const char* extension;
    const char* filter;
    eFileType type;
    int caps;
};

// The filter may name more patterns than the extension does: the "rw2" row also lists *.raw and
// the "nef" row also lists *.nrw, while Extension() gives just the first. A change to a front's
// filter text or caps has to be repeated here, because both are compared exactly.
const Identity kIdentities[] = {
    {[] { return new FileFormatKdc; }, "kdc", "Kodak raw format(*.kdc)", FileTypeKDC, 0},
    {[] { return new FileFormatMos; }, "mos", "Mamiya RAW format(*.mos)", FileTypeMOS, 8},
    {[] { return new FileFormatRaf; }, "raf", "Fujifilm raw format(*.raf)", FileTypeRAF, 8},
    {[] { return new FileFormatRw2; }, "rw2", "Panasonic raw format(*.rw2 *.raw)", FileTypeRW2, 8},
    {[] { return new FileFormatSRW; }, "srw", "Samsung raw format(*.srw)", FileTypeSRW, 0},
    {[] { return new FileFormatNef; }, "nef", "Nikon raw format(*.nef *.nrw)", FileTypeNEF, 8},
    {[] { return new FileFormatArw; }, "arw", "Sony raw format(*.arw)", FileTypeARW, 8},
    {[] { return new FileFormatOrf; }, "orf", "Olympus raw format(*.orf)", FileTypeORF, 8},
    {[] { return new FileFormatPef; }, "pef", "Pentax raw format(*.pef)", FileTypePEF, 0},
};

// Checks each front against its row, then shows that saving is refused quietly: Save returns false
// and both option factories return null.
TEST(RawFronts, IdentityTableAndNoSaving)
{
    for (const Identity& id : kIdentities) {
        std::unique_ptr<FileFormatBase> format(id.make());
        SCOPED_TRACE(id.extension);
        EXPECT_STREQ(format->Extension(), id.extension);
        EXPECT_STREQ(format->SupportedExtensions(), id.filter);
        EXPECT_EQ(format->FileFormatType(), id.type);
        EXPECT_EQ(int(format->BaseCaps()), id.caps);
        EXPECT_EQ(format->Priority(), 0);
        EXPECT_FALSE(format->Save(FileFormatBase::OptionsPtr(), nullptr));
        const Qorva::SizeT<int> size(10, 10);
        EXPECT_TRUE(format->CreateNativeSaveOptions(Qorva::DataStorage::ColorSpaceRGB,
                                                    Qorva::DataStorage::ChannelTypeUInt16, size,
                                                    BaseCapsFlags(), LostFeaturesFlags()) == nullptr);
        EXPECT_TRUE(format->CreateSaveOptions(Qorva::DataStorage::ColorSpaceRGB,
                                              Qorva::DataStorage::ChannelTypeUInt16, size, BaseCapsFlags(),
                                              LostFeaturesFlags()) == nullptr);
        // Checked after the save attempts on purpose: refusing to save is a plain "no" and must
        // not leave an error message behind.
        EXPECT_TRUE(format->LastError().isEmpty());
    }
}

// A TIFF whose IFD0 holds Make and Model and, when asked, an EXIF directory
// with a maker note.
QByteArray makerTiff(bool big, const QByteArray& make, const QByteArray& model, bool makerNote)
{
    TiffRawWriter tiff(big);
    // The EXIF directory holds this entry in either case, so leaving out the maker note removes
    // one entry and not the directory itself.
    std::vector<Entry> exif = {Entry::Short(34855, {100})};
    // 37500 is the EXIF MakerNote tag and type 7 is TIFF's UNDEFINED; the count 4 is the length of
    // "note" and must follow it if the text changes.
    if (makerNote) exif.push_back(Entry::Block(37500, 7, 4, tiff.Append("note")));
    // The EXIF directory is written before IFD0, because tag 34665 in IFD0 needs its offset as a
    // value.
    const uint32_t exifAt = tiff.WriteIfd(exif);
    return tiff.Finish({Entry::Ascii(271, make), Entry::Ascii(272, model), Entry::Long(34665, {exifAt})});
}

// Takes the bytes by value because QBuffer wants a pointer to a modifiable array. The copy
// outlives the buffer, and each probe starts at position 0 of an open device.
bool probe(const FileFormatBase& format, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return format.CanLoadFile(&buffer);
}

// One container shown to both fronts, with the answer expected from each. Both flags false means
// that neither may claim it.
struct ProbeCase
{
    const char* name;
    QByteArray bytes;
    bool kdc;
    bool srw;
};

// Each refused row departs from an accepted one in a small way, so together the rows fix the rule:
// the KDC front wants a maker note and a Model starting with upper-case KODAK, and the SRW front
// goes by a Make starting with SAMSUNG, not by the Model.
TEST(RawFronts, TiffProbesOfKodakAndSamsung)
{
    QByteArray pastEnd = makerTiff(false, "KODAK", "KODAK DC", true);
    // A TIFF header keeps the IFD0 offset in bytes 4 to 7, low byte first in a little-endian file.
    // Byte 7 is already 0 in so small a file, so the three bytes set here give 0x00FFFFF0, about
    // 16 million.
    pastEnd[4] = char(0xF0); // IFD0 offset far past the end
    pastEnd[5] = char(0xFF);
    pastEnd[6] = char(0xFF);
    const ProbeCase cases[] = {
        {"KDC little-endian", makerTiff(false, "Eastman Kodak", "KODAK EASYSHARE Z980", true), true, false},
        {"KDC big-endian, any text after KODAK", makerTiff(true, "Eastman Kodak", "KODAK!", true), true,
         false},
        {"KDC without maker note", makerTiff(false, "Eastman Kodak", "KODAK Z980", false), false, false},
        {"KDC model in mixed case", makerTiff(false, "Eastman Kodak", "Kodak Z980", true), false, false},
        {"KDC model shorter than KODAK", makerTiff(false, "Eastman Kodak", "KODA", true), false, false},
        {"SRW little-endian", makerTiff(false, "SAMSUNG", "NX100", true), false, true},
        {"SRW big-endian", makerTiff(true, "SAMSUNG TECHWIN", "NX10", true), false, true},
        {"Samsung model but not make", makerTiff(false, "Other", "SAMSUNG NX", true), false, false},
        {"Make shorter than SAMSUNG", makerTiff(false, "SAMSUN", "NX100", true), false, false},
        {"IFD0 offset past the end", pastEnd, false, false},
        {"not TIFF", QByteArray("GIF89a......"), false, false},
        {"empty", QByteArray(), false, false},
    };
    FileFormatKdc kdc;
    FileFormatSRW srw;
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two fronts serve all rows, so their messages are cleared first; otherwise the
        // text left by an earlier refusal could be taken for this row's.
        kdc.SetLastError(QString());
        srw.SetLastError(QString());
        EXPECT_EQ(probe(kdc, c.bytes), c.kdc);
        EXPECT_EQ(probe(srw, c.bytes), c.srw);
        // Each front is judged alone: a file the KDC front accepts must still leave the bad-format
        // text in the SRW front, and the other way round.
        EXPECT_EQ(kdc.LastError(), c.kdc ? QString() : FileFormatBase::BadFileFormatText());
        EXPECT_EQ(srw.LastError(), c.srw ? QString() : FileFormatBase::BadFileFormatText());
    }
}

TEST(RawFronts, SignatureProbesOfPanasonicFujifilmAndLeaf)
{
    TiffRawWriter mos(false);
    // Tag 34310 is the one difference between this file and the plain TIFF below, so the MOS
    // probe's answer on the two can depend on nothing else.
    const QByteArray mosFile = mos.Finish({Entry::Short(256, {8}), Entry::Bytes(34310, "Leaf", 7)});
    TiffRawWriter plain(false);
    const QByteArray plainTiff = plain.Finish({Entry::Short(256, {8})});
    // The byte strings with zeros inside pass their length, 8, since QByteArray would otherwise
    // stop at the first zero and keep just "IIU". RW2 has 0x55 where TIFF has 42: "U\0" after II
    // and "\0U" after MM both read as 0x0055, whereas "RO" after II reads as 0x4F52 and is
    // refused.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool rw2, raf, mos;
    } const cases[] = {
        {"RW2 little-endian", QByteArray("IIU\0\x08\0\0\0", 8), true, false, false},
        {"RW2 big-endian", QByteArray("MM\0U\0\0\0\x08", 8), true, false, false},
        {"Olympus IIRO", QByteArray("IIRO\x08\0\0\0", 8), false, false, false},
        {"RAF", QByteArray("FUJIFILMCCD-RAW 0201"), false, true, false},
        {"RAF shorter than 8 bytes", QByteArray("FUJIFIL"), false, false, false},
        {"MOS with tag 34310", mosFile, false, false, true},
        {"plain TIFF", plainTiff, false, false, false},
    };
    FileFormatRw2 rw2;
    FileFormatRaf raf;
    FileFormatMos mosFormat;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(probe(rw2, c.bytes), c.rw2);
        EXPECT_EQ(probe(raf, c.bytes), c.raf);
        EXPECT_EQ(probe(mosFormat, c.bytes), c.mos);
    }
    // The loop compares results alone. Clearing the message here proves that the text checked
    // below was set by this very refusal.
    rw2.SetLastError(QString());
    EXPECT_FALSE(probe(rw2, QByteArray("IIRO\x08\0\0\0", 8)));
    EXPECT_EQ(rw2.LastError(), FileFormatBase::BadFileFormatText());
}

// Takes the probe through three states of its device: closed but present, impossible to open, and
// null.
TEST(RawFronts, ClosedFileIsOpenedReadOnlyAndLeftOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kdc");
    {
        // The inner scope matters: destroying the QFile flushes and closes it, so the whole file
        // is on disk before the probe reads it.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(MakeKdc(KdcSpec()));
    }
    QFile file(path);
    FileFormatKdc kdc;
    // The file is deliberately not opened here. The probe has to open it, and leaves it open so
    // that a caller can go on to load from it.
    EXPECT_TRUE(kdc.CanLoadFile(&file));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.openMode(), QIODevice::ReadOnly);

    // A file that cannot be opened gets its own message, distinct from the bad-format text used
    // when the contents are wrong.
    QFile missing(dir.filePath("missing.kdc"));
    EXPECT_FALSE(kdc.CanLoadFile(&missing));
    EXPECT_EQ(kdc.LastError(), RawFormatFront::CanNotOpenFileText());

    // A null device is refused without touching the last error, so a text set beforehand must
    // survive the call.
    kdc.SetLastError("kept");
    EXPECT_FALSE(kdc.CanLoadFile(nullptr));
    EXPECT_EQ(kdc.LastError(), "kept");
}

TEST(RawFronts, RefusingFrontsRefuseEveryEntryWithBadFileFormat)
{
    // A real KDC file, which the refusing fronts must not take either.
    QByteArray bytes = MakeKdc(KdcSpec());
    // Fronts that have an extension and a filter but read nothing. A front that learns to load its
    // files has to leave this list.
    const std::function<FileFormatBase*()> makers[] = {
        [] { return new FileFormatNef; }, [] { return new FileFormatArw; }, [] { return new FileFormatOrf; },
        [] { return new FileFormatPef; }};
    for (const auto& make : makers) {
        std::unique_ptr<FileFormatBase> format(make());
        SCOPED_TRACE(format->Extension());
        // Wraps each loading call as "true means it took the file", so one loop can check them
        // all. GetThumbnailSizes returns a list and no flag, so an empty list counts as refusal.
        // The lambdas hold a reference to this pass's format and must not outlive it.
        const std::function<bool(QIODevice*)> entries[] = {
            [&](QIODevice* d) { return format->CanLoadFile(d); },
            [&](QIODevice* d) {
                Qorva::DataStorage::PixelPlane plane;
                FileFormatBase::ProfilePtr profile;
                FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
                QImage image;
                return format->LoadPlane(d, plane, profile, metadata, &image, nullptr);
            },
            [&](QIODevice* d) {
                FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
                return format->LoadMetaInfo(d, metadata);
            },
            [&](QIODevice* d) {
                ImageInfoStruct info;
                return format->GetImageInfo(d, info);
            },
            [&](QIODevice* d) {
                QImage image;
                return format->LoadThumbnail(d, image, 160, nullptr);
            },
            [&](QIODevice* d) { return !format->GetThumbnailSizes(d).empty(); },
        };
        for (const auto& entry : entries) {
            // Each entry gets a new buffer, so a call that moved the read position cannot
            // influence the next one.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // Without this reset the message of the previous entry would satisfy the check below
            // even if this entry set none.
            format->SetLastError(QString());
            EXPECT_FALSE(entry(&buffer));
            EXPECT_EQ(format->LastError(), FileFormatBase::BadFileFormatText());
        }
    }
}

} // namespace
