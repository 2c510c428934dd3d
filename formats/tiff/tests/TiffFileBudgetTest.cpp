// What one TIFF file may cost: every sample a page decodes is weighed
// against the page's stored bytes, the pages of a file share one budget of
// samples, and pages past it are named rather than opened. The pages are
// written by the library's own encoder, flat so that they stay small.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

using namespace Qorva::Document::FileFormat::LibtiffBytes;

namespace {

struct Layout
{
    quint32 width, height;
    quint16 samples = 1;
    int photometric = PHOTOMETRIC_MINISBLACK;
    quint32 rowsPerStrip = 1;
    quint16 compression = COMPRESSION_ZSTD;
    quint16 bits = 8;
    // A private-directory pointer in the first page, for WithPrivateDirectory.
    bool privateDirectory = false;
    quint16 planar = PLANARCONFIG_CONTIG;
};

void Tags(TIFF* tiff, const Layout& layout, quint32 height, bool first = false)
{
    if (first && layout.privateDirectory) {
        static const TIFFFieldInfo field = {51071,        1, 1, TIFF_LONG,
                                            FIELD_CUSTOM, 1, 0, const_cast<char*>("Private")};
        TIFFMergeFieldInfo(tiff, &field, 1);
        TIFFSetField(tiff, 51071, quint32(0xFFFFFFFF));
    }
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::min(layout.rowsPerStrip, height));
    if (layout.compression == COMPRESSION_WEBP) TIFFSetField(tiff, TIFFTAG_WEBP_LOSSLESS, 1);
    const quint16 colours = layout.photometric == PHOTOMETRIC_RGB         ? 3
                            : layout.photometric == PHOTOMETRIC_SEPARATED ? 4
                                                                          : 1;
    if (layout.samples > colours) {
        const std::vector<quint16> extra(layout.samples - colours, EXTRASAMPLE_UNSPECIFIED);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, quint16(extra.size()), extra.data());
    }
}

// Flat pages, one of each layout, whose strips the library encodes once a
// page and writes again for every strip of the page, as it would encode
// them each; with `shared`, every strip of a page names its first one's
// bytes.
QByteArray FlatPages(const std::vector<Layout>& layouts, bool shared = false)
{
    std::vector<QByteArray> strips;
    for (const Layout& layout : layouts) {
        // A strip of separate planes holds one sample of each pixel.
        const quint16 samples = layout.planar == PLANARCONFIG_SEPARATE ? 1 : layout.samples;
        const quint64 rowBytes = (quint64(layout.width) * samples * layout.bits + 7) / 8;
        const quint32 rows = std::min(layout.rowsPerStrip, layout.height);
        strips.push_back(RawStrip(Written([&](TIFF* tiff) {
            Tags(tiff, layout, rows);
            // White: 1-bit pages say white is zero.
            std::vector<quint8> white(size_t(rowBytes) * rows, layout.bits == 1 ? 0x00 : 0xFF);
            TIFFWriteEncodedStrip(tiff, 0, white.data(), tmsize_t(white.size()));
        })));
        if (strips.back().isEmpty()) return {};
    }
    QByteArray file = Written([&](TIFF* tiff) {
        for (size_t page = 0; page < layouts.size(); ++page) {
            const QByteArray& strip = strips[page];
            Tags(tiff, layouts[page], layouts[page].height, page == 0);
            const quint32 count = TIFFNumberOfStrips(tiff);
            // A shared strip gets one byte of its own, aimed at the first
            // strip's afterwards.
            for (quint32 s = 0; s < count; ++s)
                TIFFWriteRawStrip(tiff, s, const_cast<char*>(strip.constData()),
                                  shared && s > 0 ? 1 : strip.size());
            TIFFWriteDirectory(tiff);
        }
    });
    if (shared) NameTheFirstChunk(file, TIFFTAG_STRIPOFFSETS, TIFFTAG_STRIPBYTECOUNTS);
    return file;
}

QByteArray FlatPages(const Layout& layout, int pages = 1, bool shared = false)
{
    return FlatPages(std::vector<Layout>(size_t(pages), layout), shared);
}

struct Opened
{
    bool ok = false;
    QString error, warning;
    int layers = 0;
};

Opened Open(QByteArray bytes)
{
    QBuffer device(&bytes);
    FileFormatTiff format;
    snapshots_t snapshots;
    Opened out;
    out.ok = format.LoadData(&device, snapshots, nullptr);
    out.error = format.LastError();
    out.warning = format.LoadWarning();
    if (out.ok) out.layers = int(snapshots.snapshots.front().document.get()->root()->children().size());
    return out;
}

// Whether the first page fits an untouched budget.
bool FitsTheBudget(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    return file.BudgetHolds(file.CurrentPageSamples());
}

} // namespace

// A contiguous strip decodes every sample of its pixels: 256 samples a pixel
// in strips that all name one frame cut to 16 bytes cannot come from that
// frame, whatever the first sample plane alone would need. The same page
// opens with a frame of its own in every strip, as the encoder writes it,
// and with every strip naming one whole frame, which each decodes again as
// the library reads it.
TEST(TiffFileBudget, EverySampleOfAPixelIsWeighedAgainstTheStoredBytes)
{
    const Layout layout{8192, 64, 256};
    QByteArray cut = FlatPages(layout, 1, true);
    ASSERT_FALSE(cut.isEmpty());
    NameTheFirstChunk(cut, TIFFTAG_STRIPOFFSETS, TIFFTAG_STRIPBYTECOUNTS, 16);
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { ReadOne(cut, plane); }), "Bad TIFF tag!");
    EXPECT_EQ(plane.width(), 0);

    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one frame for every strip" : "a frame a strip");
        EXPECT_EQ(ErrorOf([&] { ReadOne(FlatPages(layout, 1, shared), plane); }), QString());
        EXPECT_EQ(plane.width(), 8192);
        EXPECT_EQ(Samples<quint8>(plane)[0], 255);
    }
}

// The budget is what a CMYK page with alpha at the largest size a plane
// takes decodes to: such a page fits it, a valid page of one sample a pixel
// more is refused before anything of it is decoded, and so is a page whose
// extra samples make it cost more than that. A page of one sample a pixel a
// row past what a plane takes fits the budget but no plane: it is too large
// to open as well, not a bad tag.
TEST(TiffFileBudget, APagePastTheFileBudgetIsRefusedBeforeItIsDecoded)
{
    const quint32 side = 65536, rows = 32768; // 2^31 pixels, the most a plane takes
    Layout cmyka{side, rows, 5, PHOTOMETRIC_SEPARATED, 64};
    EXPECT_TRUE(FitsTheBudget(FlatPages(cmyka)));

    struct Case
    {
        Layout layout;
        const char* what;
        bool fitsTheBudget = false;
    } cases[] = {
        {{side, rows, 6, PHOTOMETRIC_SEPARATED, 64}, "CMYK and two extra samples at the size limit"},
        {{8192, 5121, 256, PHOTOMETRIC_MINISBLACK, 16}, "256 samples a pixel of 42 megapixels"},
        {{side, rows + 1, 1, PHOTOMETRIC_MINISBLACK, 64}, "one sample a pixel, a row past a plane", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = FlatPages(c.layout);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(FitsTheBudget(bytes), c.fitsTheBudget);
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, plane); }), "The picture is too large to open!");
        EXPECT_EQ(plane.width(), 0);
        const Opened opened = Open(bytes);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.error, "The picture is too large to open!");
    }
}

// Pages of one size become layers of one document, and all of them spend
// from the file's one budget: three pages that each cost two fifths of it
// open as two layers, and the third is named.
TEST(TiffFileBudget, PagesPastTheFileBudgetAreNamedNotOpened)
{
    const Opened opened = Open(FlatPages({8192, 2048, 256, PHOTOMETRIC_MINISBLACK, 16}, 3));
    ASSERT_TRUE(opened.ok) << qPrintable(opened.error);
    EXPECT_EQ(opened.layers, 2);
    EXPECT_EQ(opened.warning, "Pages past the most one file may open were not opened: 3");
}

// A page of separate planes costs its plane's channels however many extra
// samples it keeps, and the walk weighs it as the page loader spends it: a
// first page of 252 samples a pixel, then one of separate RGB planes and two
// extra samples, fill the budget exactly at 5,120 rows and open as two
// layers; a row more and the second page is named past the budget, the
// file still opening with the first.
TEST(TiffFileBudget, ASeparatePlanesPageJustPastTheBudgetIsNamed)
{
    for (const quint32 rows : {5120u, 5121u}) {
        SCOPED_TRACE(rows);
        Layout many{8192, rows, 252, PHOTOMETRIC_RGB, 16};
        Layout planes{8192, rows, 5, PHOTOMETRIC_RGB, 64};
        planes.planar = PLANARCONFIG_SEPARATE;
        const QByteArray bytes = FlatPages(std::vector<Layout>{many, planes});
        ASSERT_FALSE(bytes.isEmpty());
        const Opened opened = Open(bytes);
        ASSERT_TRUE(opened.ok) << qPrintable(opened.error);
        EXPECT_EQ(opened.layers, rows == 5120 ? 2 : 1);
        EXPECT_EQ(opened.warning, rows == 5120
                                      ? QString()
                                      : QString("Pages past the most one file may open were not opened: 2"));
    }
}

// An artistic layer reads nothing of its page but renders a plane of the
// document's size, which it spends: past the budget, it is named too.
TEST(TiffFileBudget, AnArtisticLayerPastTheBudgetIsNamedNotRendered)
{
    // The raster page costs all but 2 M samples of the budget, a plane of
    // its size far more.
    Layout layout{8192, 5119, 256, PHOTOMETRIC_MINISBLACK, 16};
    layout.privateDirectory = true;
    TIFFLayerRecordFields raster, artistic;
    raster.layerId = 1;
    raster.name = "Raster";
    artistic.layerId = 2;
    artistic.layerType = 6;
    artistic.name = "Paint";
    const Opened opened =
        Open(WithPrivateDirectory(FlatPages(layout, 2), {RecordTags(raster), RecordTags(artistic)}));
    ASSERT_TRUE(opened.ok) << qPrintable(opened.error);
    EXPECT_EQ(opened.layers, 1);
    EXPECT_EQ(opened.warning, "Pages past the most one file may open were not opened: 2");
}

// Codings that make a flat strip of any size from a few bytes open within
// the file's budget as any page of their size does: flat pages in one strip
// just past what 65,536 bytes a stored byte and 64 MiB more would allow.
TEST(TiffFileBudget, FlatPagesOfTheRasterWebAndBitonalCodingsOpen)
{
    const struct
    {
        Layout layout;
        const char* what;
    } cases[] = {
        {{12000, 12000, 1, PHOTOMETRIC_MINISBLACK, 12000, COMPRESSION_LERC}, "raster coder"},
        {{12000, 12000, 3, PHOTOMETRIC_RGB, 12000, COMPRESSION_WEBP}, "lossless web coder"},
        {{65536, 10000, 1, PHOTOMETRIC_MINISWHITE, 10000, COMPRESSION_JBIG, 1}, "bitonal coder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!TIFFIsCODECConfigured(c.layout.compression)) {
            ADD_FAILURE() << "the library was built without the coder";
            continue;
        }
        const QByteArray bytes = FlatPages(c.layout);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_LT(bytes.size(), 100000) << "a flat page of any size takes a few bytes";
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, plane); }), QString());
        EXPECT_EQ(plane.width(), int(c.layout.width));
        EXPECT_EQ(plane.height(), int(c.layout.height));
    }
}

namespace {

// The first page of `bytes` as the library reads it, tile by tile, as RGBA
// with full alpha.
std::vector<quint8> LibraryPixels(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("read.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    quint32 width = 0, length = 0, tileWidth = 0, tileLength = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    std::vector<quint8> out(size_t(width) * length * 4, 255);
    std::vector<quint8> buffer(size_t(TIFFTileSize(tiff)));
    bool read = true;
    for (quint32 y = 0; y < length && read; y += tileLength)
        for (quint32 x = 0; x < width && read; x += tileWidth) {
            read = TIFFReadTile(tiff, buffer.data(), x, y, 0, 0) >= 0;
            for (quint32 j = 0; j < tileLength && y + j < length; ++j)
                for (quint32 i = 0; i < tileWidth && x + i < width; ++i)
                    std::memcpy(&out[((size_t(y) + j) * width + x + i) * 4],
                                &buffer[(size_t(j) * tileWidth + i) * 3], 3);
        }
    TIFFClose(tiff);
    return read ? out : std::vector<quint8>();
}

} // namespace

// Tiles that all name one stored JPEG tile each decode it, as the library
// reads them: each is weighed by what that tile's own bytes decode to, and
// a page by its own tiles alone. A 4,096² page over one tile opens, alone in
// its file or among 15 more such pages, equal to the library's reading; a
// page whose tiles share a tile cut to a few bytes, which no tile's worth
// can come from, is still refused.
TEST(TiffFileBudget, TilesNamingOneStoredTileEachCountWhatItDecodesTo)
{
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "gradient");
        const QByteArray one = PagesOfOneJpegTile(1, 4096, flat);
        ASSERT_FALSE(one.isEmpty());
        ASSERT_LT(one.size(), 16 * 1024);
        PixelPlane plane;
        ASSERT_EQ(ErrorOf([&] { ReadOne(one, plane); }), QString());
        ASSERT_EQ(plane.width(), 4096);
        const std::vector<quint8> expected = LibraryPixels(one);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(Samples<quint8>(plane) == expected);
    }

    const QByteArray sixteen = PagesOfOneJpegTile(16, 4096, true);
    const Opened opened = Open(sixteen);
    ASSERT_TRUE(opened.ok) << qPrintable(opened.error);
    EXPECT_EQ(opened.layers, 16);
    PixelPlane first;
    ASSERT_EQ(ErrorOf([&] { ReadOne(sixteen, first); }), QString());
    EXPECT_TRUE(Samples<quint8>(first) == LibraryPixels(sixteen));

    // The shared tile cut to 8 bytes.
    QByteArray cut = PagesOfOneJpegTile(1, 4096, false);
    NameTheFirstChunk(cut, TIFFTAG_TILEOFFSETS, TIFFTAG_TILEBYTECOUNTS, 8);
    PixelPlane refused;
    EXPECT_EQ(ErrorOf([&] { ReadOne(cut, refused); }), "Bad TIFF tag!");
    EXPECT_EQ(refused.width(), 0);
}
